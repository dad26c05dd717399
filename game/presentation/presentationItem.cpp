// The in-game item presentation (states 75-81): a received item's name and
// tooltip appear on a bar, its icon lands with a splat and a sound, the bar
// shakes, and a click-to-continue prompt fades in; the party stays locked
// (by script) until the player clicks.  An item received for the first time
// is shown by script in its own popup instead.  The agency screen coming up
// ends the sequence at once, leaving its controls and the party lock to the
// agency screen's script.
#include "game/presentation/presentationManager.h"

#include "audio/soundSystem.h"
#include "console/console.h"
#include "console/sim.h"
#include "game/presentation/guiShakeSplatCtrls.h"
#include "game/shapeBase.h"
#include "gui/controls/guiBitmapCtrl.h"
#include "gui/markup/guiMLTextCtrl.h"
#include "platform/platform.h"

#include <cstdio>

namespace {

// Runs the item presentation as a chain of states that the manager's advanceTime steps once a
// frame. triggerInGameItemPresentation only records the item and sets state 75; stepItem then
// fills the controls, waits, drops the icon, shakes the bar and rests in 80 until
// inGameItemPresentationClick sets 81. The item, the timers and the rest positions stay in the
// manager's fields between frames, and barShake is shared with the victory screen. Missing item
// controls are skipped through need, so the chain still reaches 80 without them.
bool agencyScreenUp() { return Con::executef("isAgencyScreenUp")[0] == '1'; }

} // namespace

void GuiPresentationManager::triggerInGameItemPresentation(const char* name, bool hideMax)
{
   // Only idle and the border blink (0 to 2) give way. In any other state, another item
   // presentation included, the call is dropped and not queued.
   if (state < 0 || state > 2)
      return;
   presentedItem = dynamic_cast<ShapeBaseData*>(Sim::findObject(name));
   if (!presentedItem || agencyScreenUp())
      return;
   // The script hears the name as the game formats it: 64 characters at most.
   char itemName[65];
   strCopyN(itemName, name, sizeof(itemName) - 1);
   itemName[sizeof(itemName) - 1] = '\0';
   if (Con::executef("testAndSetForFirstTimeReceivingItem", itemName)[0] == '1')
      Con::executef("ShowAdventureItemPopup", itemName);
   else
   {
      startRun();
      // No control is touched here: the next advanceTime finds 75 in stepItem's range and does the
      // set-up there.
      state = 75;
   }
   hideMaxBitmap = hideMax;
}

void GuiPresentationManager::inGameItemPresentationClick()
{
   // From idle, 81 still runs the hiding and unlockPlayerParty. A click during 75 to 78 leaves the
   // state alone, so it cannot cut the splat or the shake short.
   if (state == 80 || state == 0)
      state = 81;
   clickingDisabled = false;
}

void GuiPresentationManager::startBarShake()
{
   barShake.mStartAmplitude.set(15.0f, 15.0f, 0.0f);
   barShake.mFrequency.set(10.0f, 10.0f, 0.0f);
   barShake.mFalloff = 10.0f;
   // With the header's defaults the shake is set up for 1 second, but state 78 moves the bar for
   // barShakeTime, 0.3 seconds, and then stops reading it.
   barShake.mDuration = shakeDuration;
   barShake.init();
}

void GuiPresentationManager::placeAt(Bound which, const Point2I& position)
{
   if (GuiControl* control = need<GuiControl>(which))
      control->setPosition(Point2F(F32(position.x), F32(position.y)));
}

Point2I GuiPresentationManager::positionOf(Bound which)
{
   GuiControl* control = need<GuiControl>(which);
   if (!control)
      return Point2I(0, 0);
   const Point2F& position = control->getPosition();
   return Point2I(S32(position.x), S32(position.y));
}

void GuiPresentationManager::stepItem(F32 dt)
{
   // The agency screen takes over: back to idle, the controls as they are.
   if (agencyScreenUp())
   {
      state = 0;
      return;
   }
   switch (state)
   {
   case 75:
   {
      // The reference clears itself if the item is deleted after the trigger; the icon and texts
      // are then left unset and the sequence still runs on.
      ShapeBaseData* item = presentedItem;
      if (GuiBitmapCtrl* icon = need<GuiBitmapCtrl>(InGameItemPresentationBmp); icon && item)
      {
         char bitmap[256];
         std::snprintf(bitmap, sizeof(bitmap), "%s_n", item->iconBitmap ? item->iconBitmap : "");
         icon->setBitmap(bitmap);
      }
      if (GuiMLTextCtrl* text = need<GuiMLTextCtrl>(InGameItemPresentationText); text && item)
         text->setTextID(item->displayStringID);
      if (GuiMLTextCtrl* text = need<GuiMLTextCtrl>(InGameItemPresentationTooltipText); text && item)
         text->setTextID(item->tooltipStringID);
      setVisible(InGameItemPresentationBmp, false);
      setVisible(InGameItemPresentationMaxBmp, false);
      setVisible(InGameItemPresentationSplat, false);
      setVisible(InGameItemPresentationText, true);
      setVisible(InGameItemPresentationTooltipText, true);
      setVisible(InGameItemPresentationBar, true);
      setVisible(InGameItemPresentationBmpBackground, true);
      setVisible(InGameItemPresentationClickToContinue, false);
      itemTimer = 0.0f;
      itemWait = 0.2f;
      // The state moves on before script is called, so a state change made by the script is not
      // overwritten on return.
      state = 76;
      Con::executef("lockPlayerParty");
      break;
   }
   case 76:
      itemTimer += dt;
      // With frames of 0.016 seconds the timer is 0.192 after twelve and 0.208 after thirteen, so
      // the icon lands on the thirteenth.
      if (itemTimer > itemWait)
      {
         setVisible(InGameItemPresentationBmp, true);
         setVisible(InGameItemPresentationSplat, true);
         if (!hideMaxBitmap)
            setVisible(InGameItemPresentationMaxBmp, true);
         if (GuiSplatCtrl* splat = need<GuiSplatCtrl>(InGameItemPresentationSplat))
            splat->splat();
         SoundSystem::playEvent("dovik_ep2/permanent/Global/hud_combat_item_splat");
         state = 77;
      }
      break;
   case 77:
   {
      GuiSplatCtrl* splat = need<GuiSplatCtrl>(InGameItemPresentationSplat);
      if (splat && splat->isSplatting())
         break;
      barShakeTimer = 0.0f;
      // The rest positions must be read before the first shaken frame, because state 78 computes
      // each place from them and finally puts the controls back there.
      barRest = positionOf(InGameItemPresentationBar);
      backgroundRest = positionOf(InGameItemPresentationBmpBackground);
      startBarShake();
      state = 78;
      break;
   }
   case 78:
      barShakeTimer += dt;
      if (barShakeTimer < barShakeTime)
      {
         barShake.update(dt);
         const Point3F offset = barShake.getTransform().getPosition();
         // The shift is added to the rest position and not to the current one, so offsets do not
         // pile up. A rest of (100, 40) with an offset of (3.7, -2.2) is cut to a shift of (3, -2)
         // and gives (103, 38).
         const Point2I shift(S32(offset.x), S32(offset.y));
         placeAt(InGameItemPresentationBar, barRest + shift);
         placeAt(InGameItemPresentationBmpBackground, backgroundRest + shift);
         break;
      }
      placeAt(InGameItemPresentationBar, barRest);
      placeAt(InGameItemPresentationBmpBackground, backgroundRest);
      setVisible(InGameItemPresentationClick, true);
      setVisible(InGameItemPresentationClickToContinue, true);
      if (GuiMLTextCtrl* prompt = need<GuiMLTextCtrl>(InGameItemPresentationClickToContinue))
         prompt->setAlpha(0.0f);
      state = 80;
      evaluateScript("schedule( 16, 0, \"FadeTextInML\", InGameItemPresentationClickToContinue, 0.0, "
                     "1000.0 / 2000 * 0.0167  );");
      evaluateScript("schedule( 32, 0, \"xbContextPopupWorldClear\");");
      Con::executef("enableInGameItemsActionMap");
      break;
   case 80:
      break;
   case 81:
      setVisible(InGameItemPresentationClick, false);
      setVisible(InGameItemPresentationBar, false);
      setVisible(InGameItemPresentationBmpBackground, false);
      setVisible(InGameItemPresentationMaxBmp, false);
      setVisible(InGameItemPresentationClickToContinue, false);
      // Idle is set before the unlock script runs, so a presentation started from that script is
      // accepted and keeps its state 75.
      state = 0;
      Con::executef("unlockPlayerParty");
      break;
   default:
      break;
   }
}
