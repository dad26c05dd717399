// GameTSCtrl: construction, drawing, the click, the mouse and the right
// button.  The per-frame pick is in gameTSCtrlPick.cpp, the script methods
// in gameTSCtrlMethods.cpp.
#include "game/gameTSCtrl.h"

#include "audio/soundSystem.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "game/combatHooks.h"
#include "game/controlPlayer.h"
#include "game/player.h"
#include "game/presentationHooks.h"
#include "gui/core/guiCanvas.h"
#include "platform/gameInterface.h"
#include "platformSDL/platformInput.h"
#include "platformSDL/platformVideo.h"
#include "render/draw2D.h"
#include "sim/gameConnection.h"

#include <cstdio>

// Draws the world view and turns clicks and right-button events into script callbacks. A click
// acts on the references the per-frame pick left behind (context object, player, prop), not on a
// fresh look at what lies under its coordinates, which are merely passed on to script. It tries
// the context, then the player, then the prop, and stops once a callback reports false, because
// the view may then be gone. Camera and world drawing come from two installed functions that all
// views share; without them the camera query answers false and no world is drawn.
IMPLEMENT_CONOBJECT(GameTSCtrl);

namespace {
GameTSCtrl::CameraQueryFiller sCameraQueryFiller = nullptr;
GameTSCtrl::WorldDrawer sWorldDrawer = nullptr;

constexpr U16 RightButtonCode = INPUT_BUTTON0 + 1;

/// Right-button pass-through also needs the player's preference.
bool rightMousePassThroughAllowed() { return Con::getBoolVariable("$pref::enableRightMousePassThrough"); }

} // namespace

void GameTSCtrl::setCameraQueryFiller(CameraQueryFiller filler) { sCameraQueryFiller = filler; }

void GameTSCtrl::setWorldDrawer(WorldDrawer drawer) { sWorldDrawer = drawer; }

// onInputEvent releases the mouse grab only while this flag is set, in addition to the player's
// preference.
GameTSCtrl::GameTSCtrl() { mRightMousePassThru = true; }

void GameTSCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addGroup("Misc");
   addField("allowContextPopup", TypeBool, Offset(mAllowContextPopup, GameTSCtrl));
   endGroup("Misc");
}

// --- drawing ---------------------------------------------------------------------------------

void GameTSCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   GameConnection* connection = GameConnection::getConnectionToServer();
   // A level of 1.0 or more skips the child controls too, since this returns before either path
   // that draws them.
   if (!connection || connection->getDamageFlash() >= 1.0f || connection->getWhiteOut() >= 1.0f ||
       connection->getBlackOut() >= 1.0f)
      return;
   Parent::onRender(offset, updateRect);
   CombatHooks::renderDirectorDebug();
   // The base leaves the children to us when the filter is off.
   if (!mApplyFilterToChildren)
      renderChildControls(offset, updateRect);
}

bool GameTSCtrl::processCameraQuery(CameraQuery* query)
{
   return sCameraQueryFiller && sCameraQueryFiller(query);
}

void GameTSCtrl::renderWorld(const RectF& updateRect)
{
   if (sWorldDrawer)
      sWorldDrawer();
   // Set again after the drawer has run, so that drawing which follows is clipped to this
   // rectangle whatever the drawer left behind.
   setClipRect(updateRect);
}

Player* GameTSCtrl::getSelectedPlayer() const { return mSelectedPlayer; }

// --- the click -------------------------------------------------------------------------------

bool GameTSCtrl::openContextPopup(S32 x, S32 y)
{
   SimObjectPtr<SceneObject> object = mCurrentContextSceneObject.getObject();
   // True tells the caller to carry on with the click, not that a pop-up was opened.
   if (!object || !mAllowContextPopup)
      return true;
   const Point3F position = object->getPosition();
   const Box3F& box = object->getWorldBox();
   char px[32], py[32], height[32], mx[16], my[16], id[16];
   std::snprintf(px, sizeof(px), "%g", position.x);
   std::snprintf(py, sizeof(py), "%g", position.y);
   std::snprintf(height, sizeof(height), "%g", box.max.z - box.min.z);
   std::snprintf(mx, sizeof(mx), "%d", x);
   std::snprintf(my, sizeof(my), "%d", y);
   std::snprintf(id, sizeof(id), "%d", object->getId());
   if (!raiseCallback("enableContext", px, py, height, mx, my, id))
      return false;
   // Stored only after the callback, through the local safe pointer: if script deleted the object
   // this becomes null, and onMouseMove then has no pop-up to close.
   mPopupContextSceneObject = object.getObject();
   SoundSystem::playEvent(ClickSound);
   return true;
}

bool GameTSCtrl::clickProp(S32 x, S32 y)
{
   if (!mSelectedProp)
      return true;
   char id[16], mx[16], my[16];
   std::snprintf(id, sizeof(id), "%d", mSelectedProp->getId());
   std::snprintf(mx, sizeof(mx), "%d", x);
   std::snprintf(my, sizeof(my), "%d", y);
   return raiseCallback("onPropClicked", id, mx, my);
}

void GameTSCtrl::click(S32 x, S32 y)
{
   if (!openContextPopup(x, y))
      return;
   // Tested after the context callback, which may have deleted the player or changed the
   // selection.
   if (mSelectedPlayer)
   {
      char id[16], mx[16], my[16];
      std::snprintf(id, sizeof(id), "%d", mSelectedPlayer->getId());
      std::snprintf(mx, sizeof(mx), "%d", x);
      std::snprintf(my, sizeof(my), "%d", y);
      if (!raiseCallback("onPlayerClicked", id, mx, my))
         return;
   }
   clickProp(x, y);
}

void GameTSCtrl::onMouseUp(const GuiEvent& event) { click(S32(event.mousePoint.x), S32(event.mousePoint.y)); }

void GameTSCtrl::altContextClick()
{
   Player* player = dynamic_cast<Player*>(getControlPlayer());
   // Without a controlled Player, or with its movement locked, the context step is skipped and the
   // prop is still clicked. The early return is taken only when the context callback failed.
   if (player && !player->isMovementLocked() && !openContextPopup(0, 0))
      return;
   clickProp(0, 0);
}

void GameTSCtrl::clickSelectedPlayer()
{
   GuiCanvas* canvas = getCanvas();
   if (!canvas || !mSelectedPlayer)
      return;
   const Point2F point = Video::screenToGlobalCoord(canvas->getCursorPos());
   char id[16], mx[16], my[16];
   std::snprintf(id, sizeof(id), "%d", mSelectedPlayer->getId());
   std::snprintf(mx, sizeof(mx), "%d", S32(point.x));
   std::snprintf(my, sizeof(my), "%d", S32(point.y));
   raiseCallback("onPlayerClicked", id, mx, my);
}

void GameTSCtrl::setCharacterInteraction(bool enabled)
{
   mAllowContextPopup = enabled;
   PresentationHooks::setClickingDisabled(!enabled);
}

// --- the mouse and the right button ------------------------------------------------------------

void GameTSCtrl::onMouseMove(const GuiEvent&)
{
   GuiCanvas* canvas = getCanvas();
   GuiControl* mouseControl = canvas ? canvas->getMouseControl() : nullptr;
   // While the cursor is over a control that refuses right-button pass-through, an open pop-up
   // stays open.
   if (mouseControl && !mouseControl->getRightMousePassThru())
      return;
   if (mPopupContextSceneObject && mPopupContextSceneObject != mCurrentContextSceneObject)
   {
      // Cleared before the callback, which may delete the view; it also keeps the next move from
      // raising "disableContext" a second time.
      mPopupContextSceneObject = nullptr;
      raiseCallback("disableContext");
   }
}

void GameTSCtrl::onRightMouseDown(const GuiEvent& event)
{
   if (rightMousePassThroughAllowed())
      Parent::onRightMouseDown(event);
   SceneObject* object = mCurrentContextSceneObject;
   // Script hears of the right click outside combat only, whether or not the pass-through
   // preference is set.
   if (object && CombatHooks::directorState() != CombatHooks::InCombat)
      Con::executefObject(object, "onRightClicked");
}

bool GameTSCtrl::onInputEvent(const InputEvent& event)
{
   // The grab of a right-button press ends with the button's release.
   if (mRightMousePassThru && event.deviceType == MouseDeviceType && event.objInst == RightButtonCode &&
       event.action == InputActionBreak && rightMousePassThroughAllowed())
   {
      lockMouseInput(false);
      if (GuiCanvas* canvas = getCanvas())
         canvas->setCursorON(true);
   }
   // False even after the grab was released, so this handler does not claim the event.
   return false;
}
