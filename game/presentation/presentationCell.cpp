// The border blink (states 1-2), the map-cell transition (3-13) and the splash
// screens (14-15).
//
// The cell transition hides the party's jump to another map cell: the border
// closes, a screenshot of the old view covers the screen, the party is placed
// at the destination while the world stands still, and the screenshot slides
// off one edge as the live view slides in from the opposite one.
#include "game/presentation/presentationManager.h"

#include "audio/soundSystem.h"
#include "console/console.h"
#include "console/sim.h"
#include "game/combat/party.h"
#include "game/player.h"
#include "game/presentation/guiFadeBitmapCtrls.h"
#include "game/presentation/guiRevealCtrls.h"
#include "game/processList.h"
#include "gui/containers/guiPanelCtrl.h"
#include "gui/controls/guiBitmapCtrl.h"
#include "gui/core/guiCanvas.h"
#include "math/mQuat.h"
#include "platform/platform.h"

#include <cmath>

void GuiPresentationManager::beginCellTransition(const MatrixF& transform, const char* direction,
                                                 const char* sound)
{
   // Only from idle or the border blink; the pop-ups close either way.
   if (state < 3)
   {
      startRun();
      cellTransform = transform;
      storeText(cellDirection, sizeof(cellDirection), direction, "the direction");
      storeText(cellSound, sizeof(cellSound), sound, "the sound");
      setCursorShown(false);
      useBorder(RegularBorderGui, true);
      showBorder();
      state = 3;
   }
   Con::executef("ClearPopups");
}

namespace {

struct SlideEdges
{
   const char* direction;
   S32 screenShot, playGui;
};

// The old view leaves towards the edge opposite to the direction of travel;
// the new view enters from the side the party walked towards.
const SlideEdges slideEdges[] = {
   {"up", GuiSlideInCtrl::Bottom, GuiSlideInCtrl::Top},
   {"down", GuiSlideInCtrl::Top, GuiSlideInCtrl::Bottom},
   {"left", GuiSlideInCtrl::Right, GuiSlideInCtrl::Left},
};

SlideEdges edgesOf(const char* direction)
{
   for (const SlideEdges& edges : slideEdges)
      if (strCompareNoCase(direction, edges.direction) == 0)
         return edges;
   return {"right", GuiSlideInCtrl::Left, GuiSlideInCtrl::Right};
}

/// The offset of a follower from the leader, in the leader's frame.  Slots 1
/// and 2 stand on a circle of radius 3 behind the leader at 120 and 240
/// degrees from its facing; each further pair takes the same angles on a
/// circle 3 units wider (a party holds up to 12).
Point3F followerOffset(S32 slot)
{
   const S32 ring = (slot - 1) / 2;
   const F32 radius = 3.0f * F32(ring + 1);
   const F32 angle = (slot % 2 == 1 ? 120.0f : 240.0f) * F32(M_PI / 180.0);
   return Point3F(-radius * std::sin(angle), radius * std::cos(angle), 0.0f);
}

void placeCharacter(Player* player, const MatrixF& transform)
{
   player->setTransform(transform);
   player->stop();
   player->resumeNavigator();
   player->setFallResetPosition(transform.getPosition());
}

} // namespace

void GuiPresentationManager::teleportParty()
{
   Player* leader = dynamic_cast<Player*>(Sim::findObject("vorn"));
   if (leader)
      placeCharacter(leader, cellTransform);
   else
      warnMissing("vorn");

   Party* party = dynamic_cast<Party*>(Sim::findObject("PlayerParty"));
   if (!party)
      return;
   // Slot 0 is the leader, placed above.
   for (S32 slot = 1; slot < S32(party->getMemberCount()); slot++)
   {
      Player* member = party->getMember(slot);
      if (!member)
         continue;
      MatrixF transform = cellTransform;
      transform.setPosition(cellTransform.getPosition() + cellTransform.mulV(followerOffset(slot)));
      placeCharacter(member, transform);
   }
}

void GuiPresentationManager::stepCell(F32 dt)
{
   switch (state)
   {
   // The border blink: one frame of closing, then open again.
   case 1:
      closeBorder(dt);
      state = 2;
      break;
   case 2:
      if (openBorder(dt))
         state = 0;
      break;

   case 3:
      if (activeBorder)
         activeBorder->setVisible(true);
      borderTime = 0.0f;
      closeBorder(0.0f);
      processListPause(false);
      cellTimer = 0.0f;
      state = 4;
      break;
   case 4: // one frame for the closed border to be drawn
      state = 5;
      break;
   case 5:
   {
      GuiBitmapCtrl* screenShot = need<GuiBitmapCtrl>(ScreenShotGui);
      if (screenShot)
         screenShot->takeScreenShotAndSetAsTexture();
      const SlideEdges edges = edgesOf(cellDirection);
      if (GuiSlideInCtrl* slider = need<GuiSlideInCtrl>(ScreenShotGuiSlider))
         slider->setSlideFrom(edges.screenShot);
      if (GuiSlideInCtrl* slider = need<GuiSlideInCtrl>(PlayGuiSlider))
         slider->setSlideFrom(edges.playGui);
      slide(ScreenShotGuiSlider, true, 0.0f);
      if (screenShot)
         screenShot->setVisible(true);
      state = 6;
      break;
   }
   case 6:
      slide(PlayGuiSlider, false, 0.0f);
      state = 7;
      break;
   case 7:
      teleportParty();
      processListResume();
      state = 8;
      break;
   case 8:
   case 11:
      cellTimer += dt;
      if (cellTimer >= cellBeat)
      {
         cellTimer = 0.0f;
         state++;
      }
      break;
   case 9:
      processListPause(false);
      SoundSystem::playEvent(cellSound);
      slide(ScreenShotGuiSlider, false, slideTimeMs);
      slide(PlayGuiSlider, true, slideTimeMs);
      state = 10;
      break;
   case 10:
      if (slideEnded(PlayGuiSlider))
      {
         cellTimer = 0.0f;
         state = 11;
      }
      break;
   case 12:
      if (openBorder(dt))
         state = 13;
      break;
   case 13:
      processListResume();
      setCursorShown(true);
      state = 0;
      Con::executef("DoneCellTransition");
      break;
   default:
      break;
   }
}

// --- splash screens ---------------------------------------------------------------------

void GuiPresentationManager::beginSplashScreens()
{
   startRun();
   bindSplashScreens();
   setCursorShown(false);
   state = 14;
}

void GuiPresentationManager::skipSplashScreens()
{
   // Whatever is bound (nothing before the sequence first ran).
   for (SplashBound which : {TWSplashScreenGui, KXSplashScreenGui})
      if (GuiControl* screen = splash<GuiControl>(which))
      {
         screen->setActive(false);
         screen->setVisible(false);
      }
   setCursorShown(true);
   state = 0;
   Con::executef("SplashScreensDone");
}

namespace {

/// A fade-in has ended; a missing one counts as ended.
bool fadeDone(const GuiFadeinBitmapCtrl* fade) { return !fade || fade->isDone(); }

} // namespace

void GuiPresentationManager::stepSplash(F32)
{
   GuiControl* second = splash<GuiControl>(KXSplashScreenGui);
   if (state == 14)
   {
      const GuiFadeinBitmapCtrl* fade = splash<GuiFadeinBitmapCtrl>(TWSplashScreenFadeIn);
      if (!fade)
         warnMissing("TWSplashScreenFadeIn");
      if (!fadeDone(fade))
         return;
      if (second)
      {
         if (GuiCanvas* canvas = getCanvas())
            canvas->setContent(second);
         second->setActive(true);
         second->setVisible(true);
      }
      else
         warnMissing("KXSplashScreenGui");
      state = 15;
      return;
   }
   const GuiFadeinBitmapCtrl* fade = splash<GuiFadeinBitmapCtrl>(KXSplashScreenFadeIn);
   if (!fade)
      warnMissing("KXSplashScreenFadeIn");
   if (!fadeDone(fade))
      return;
   // setContent may have replaced the screen; look again.
   if ((second = splash<GuiControl>(KXSplashScreenGui)))
   {
      second->setActive(false);
      second->setVisible(false);
   }
   state = 0;
   Con::executef("SplashScreensDone");
}
