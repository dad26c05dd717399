// GameTSCtrl's per-frame pick: the gate, the rays and what each kind of
// hit does to the cursor, the selections and the context object.
//
// Outside combat the ray takes contexts, ground and other world geometry;
// two refinements follow.  Geometry that is not ground does not hide an
// object offering contexts behind it (a second ray for contexts only), and
// an object offering contexts at low priority (a bystander) does not hide
// one of regular priority behind it (a third ray).  In combat only
// fighters and cover props are picked: walking by click is off.
#include "game/gameTSCtrl.h"

#include "console/console.h"
#include "game/combatHooks.h"
#include "game/controlPlayer.h"
#include "game/player.h"
#include "game/presentationHooks.h"
#include "gui/core/guiCanvas.h"
#include "physics/vode.h"
#include "platform/platform.h"
#include "sim/contextInterface.h"
#include "sim/gameConnection.h"

#include <cinttypes>
#include <cstdio>

// Picks what lies under the cursor once per frame. advanceTime decides whether picking may run,
// updateCursorPick turns the cursor into a world ray, castPickRays chooses the hit that counts,
// and one pick function applies it to the cursor. The selected player, the selected prop and the
// context object persist between frames, so scripts hear of changes rather than of each frame's
// hit. Cursor and selection steps raise script callbacks; when one returns false, the functions
// above it stop and leave the remaining state alone.
bool GameTSCtrl::smDumpArmed = false;
// Numbers the printed dumps from 0 and goes up only when one is printed.
S32 GameTSCtrl::smDumpCount = 0;

namespace {

/// The first-special-attack tutorials hold the view while they show.
const char* const TutorialVariables[] = {
   "$ShowingVornsFirstSpecialAttack",
   "$ShowingOskelsFirstSpecialAttack",
   "$ShowingPranesFirstSpecialAttack",
};

// Holds the id as text by value, so it stays usable after the reference it came from is cleared.
// Null gives "0", and 16 bytes fit the longest 32-bit value, "-2147483648".
struct IdText
{
   explicit IdText(SimObject* object) { std::snprintf(text, sizeof(text), "%d", object ? object->getId() : 0); }
   char text[16];
};

/// The context's direction word blinks the border unless it is empty or "map".
bool blinksBorder(SceneObject* object)
{
   ContextInterface* contexts = object->getContextInterface();
   // Only the first context decides; later ones are not looked at.
   ContextDatablock* first = contexts ? contexts->getContextDatablock(0) : nullptr;
   return first && first->direction && first->direction[0] && strCompareNoCase(first->direction, "map") != 0;
}

/// Whether the object may offer its contexts now: it has one, is shown, and
/// a character among them is alive.
bool offersContexts(SceneObject* object)
{
   ContextInterface* contexts = object->getContextInterface();
   if (!contexts || contexts->getNumContexts() < 1 || object->isHidden())
      return false;
   Player* player = dynamic_cast<Player*>(object);
   // Objects that are not players pass without a hit point test, while a player at 0 hit points
   // offers nothing.
   return !player || player->getHitPoints() >= 1;
}

void printIntersection(S32 count, SceneObject* object, U32 bits, const Point3F& start, const Point3F& end,
                       const Point3F& point)
{
   const char* name = object && object->getName() ? object->getName() : "";
   Con::printf("Intersected object %d: 0x%016" PRIxPTR " (%s::%s)\n  mask: 0x%08x\n"
               "  ray: (%.4f, %.4f, %.4f) -> (%.4f, %.4f, %.4f)\n  pos: (%.4f, %.4f, %.4f)",
               count, uintptr_t(object), object ? object->getClassName() : "", name, bits, start.x, start.y,
               start.z, end.x, end.y, end.z, point.x, point.y, point.z);
}

} // namespace

// --- cursors and selections ----------------------------------------------------------------

bool GameTSCtrl::applyCursor(S32 type)
{
   // With popups disallowed every requested cursor becomes the default one, ground and attack
   // included.
   if (!mAllowContextPopup)
      type = DefaultCursor;
   switch (type)
   {
   case ContextCursor:
      // The script gets the id of the current context object, so that member must be set before
      // this cursor is requested.
      return raiseCallback("setContextCursor", IdText(mCurrentContextSceneObject).text);
   case GroundCursor:
      return raiseCallback("setGroundCursor");
   case AttackCursor:
      return raiseCallback("setAttackCursor");
   case DisabledCursor:
      return raiseCallback("setDisabledCursor");
   default:
      return raiseCallback("setDefaultCursor");
   }
}

S32 GameTSCtrl::attackOrDefault()
{
   return CombatHooks::directorState() == CombatHooks::InCombat && CombatHooks::enemyBeingTargeted()
             ? AttackCursor
             : DefaultCursor;
}

bool GameTSCtrl::selectPlayer(Player* player)
{
   // The tracked pointer turns null if a callback deletes the player, which a raw pointer would
   // not show.
   SimObjectPtr<Player> next = player;
   // Selecting the player already selected skips the leave callback but raises onMouseOverPlayer
   // again, so callers that repeat each frame must compare first.
   if (mSelectedPlayer && mSelectedPlayer != player)
   {
      const IdText old(mSelectedPlayer);
      // Cleared before the callback, so a script asking for the selected player while handling the
      // leave gets none.
      mSelectedPlayer = nullptr;
      if (!raiseCallback("onMouseLeftPlayer", old.text))
         return false;
   }
   if (next)
   {
      if (!raiseCallback("onMouseOverPlayer", IdText(next).text))
         return false;
      // Stored only after the callback accepted it, and null when the callback deleted the player.
      mSelectedPlayer = next.getObject();
   }
   return true;
}

bool GameTSCtrl::leaveProp()
{
   if (!mSelectedProp)
      return true;
   // The id is taken before the member is cleared, because the callback still has to name the prop
   // being left.
   const IdText old(mSelectedProp);
   mSelectedProp = nullptr;
   return raiseCallback("onMouseLeftProp", old.text);
}

bool GameTSCtrl::clearPick()
{
   if (!selectPlayer(nullptr) || !leaveProp())
      return false;
   // Reached only when both leave callbacks succeeded; otherwise the context object stays as it
   // was.
   mCurrentContextSceneObject = nullptr;
   return true;
}

// --- the gate ----------------------------------------------------------------------------------

void GameTSCtrl::advanceTime(F32)
{
   // A press counts for this frame's pick only, whatever the gate decides.
   const bool pressed = mPressedSincePick;
   mPressedSincePick = false;
   if (!isAwake())
      return;
   GuiCanvas* canvas = getCanvas();
   if (!canvas)
      return;
   GuiControl* mouseControl = canvas->getMouseControl();
   // Another control under the mouse resets the cursor but keeps the selections and the context
   // object. No mouse control at all does not block the pick.
   if (mouseControl && mouseControl != this)
   {
      applyCursor(DefaultCursor);
      return;
   }
   Player* player = dynamic_cast<Player*>(getControlPlayer());
   if (!player)
      return;
   // An attack animation still playing outside combat holds the pick, as does a tutorial variable
   // that is set.
   bool held = player->getAnimState() == Player::CombatAttackState && !player->isInCombat();
   for (const char* variable : TutorialVariables)
      held = held || Con::getBoolVariable(variable);
   if (held || PresentationHooks::isClickingDisabled() || PresentationHooks::isDoingPresentation() ||
       PresentationHooks::isWorldHidden())
   {
      applyCursor(DefaultCursor);
      return;
   }
   updateCursorPick(pressed);
}

// --- the pick ----------------------------------------------------------------------------------

bool GameTSCtrl::castPickRays(const Point3F& start, const Point3F& end, bool inCombat, vode::RayCastResult* hit,
                              U32* bits)
{
   U32 mask = inCombat ? CombatPickMask : WorldPickMask;
   if (!vode::castRay(hit, start, end, mask, nullptr))
      return false;
   if (!inCombat)
   {
      vode::RayCastResult behind;
      constexpr U32 Contexts = ContextCategory | LowPriorityContextCategory;
      // Suppose the first ray hits a wall with a bystander behind it and a regular context object
      // further on. This ray replaces the wall with the bystander, and the next test, which reads
      // the updated hit, replaces the bystander with the regular object. Walkable ground is
      // exempt, so it does hide what is behind it.
      if ((hit->categoryBits & WorldGeometryCategories) && !(hit->categoryBits & WalkableCategory) &&
          vode::castRay(&behind, start, end, Contexts, nullptr))
      {
         *hit = behind;
         // The mask narrows along with the hit, so the reported bits hold only categories the last
         // successful ray asked for.
         mask = Contexts;
      }
      if ((hit->categoryBits & LowPriorityContextCategory) &&
          vode::castRay(&behind, start, end, ContextCategory, nullptr))
      {
         *hit = behind;
         mask = ContextCategory;
      }
   }
   *bits = hit->categoryBits & mask;
   return true;
}

void GameTSCtrl::updateCursorPick(bool pressed)
{
   GuiCanvas* canvas = getCanvas();
   if (!canvas)
      return;
   const Point2F cursor = canvas->getCursorPos();
   Point3F start, end;
   // The same cursor position at depth 0 and depth 1 gives the two ends of the ray.
   const bool aimed = unproject(Point3F(cursor.x, cursor.y, 0.0f), &start) &&
                      unproject(Point3F(cursor.x, cursor.y, 1.0f), &end);

   const bool inCombat = CombatHooks::directorState() == CombatHooks::InCombat;
   vode::RayCastResult hit;
   U32 bits = 0;
   if (!aimed || !castPickRays(start, end, inCombat, &hit, &bits))
   {
      // With nothing hit, the cursor can still show an attack in combat while an enemy is
      // targeted, but the selections are dropped.
      if (applyCursor(attackOrDefault()))
         clearPick();
      return;
   }

   // One arming prints one dump. A ray that hits nothing leaves it armed for a later frame.
   if (smDumpArmed)
   {
      printIntersection(smDumpCount++, hit.object, bits, start, end, hit.point);
      smDumpArmed = false;
   }

   // The order settles hits with several bits: fighter before cover prop, before context, before
   // ground. Anything else is plain geometry and clears the pick.
   if (bits & FighterCategory)
      pickFighter(hit.object);
   else if (bits & CoverPropCategory)
      pickCoverProp(hit.object);
   else if (bits & (ContextCategory | LowPriorityContextCategory))
      pickContext(hit.object, hit.point);
   else if (bits & WalkableCategory)
      pickGround(hit.point, pressed);
   else if (applyCursor(DefaultCursor))
      clearPick();
}

bool GameTSCtrl::pickFighter(SceneObject* object)
{
   Player* player = dynamic_cast<Player*>(object);
   // The same fighter under the cursor raises no new callback. A hit that is not a Player passes
   // null, which drops the old selection.
   if (player != mSelectedPlayer || !player)
      if (!selectPlayer(player))
         return false;
   if (!applyCursor(attackOrDefault()) || !leaveProp())
      return false;
   mCurrentContextSceneObject = nullptr;
   return true;
}

bool GameTSCtrl::pickCoverProp(SceneObject* object)
{
   const bool coverProp = CombatHooks::isCoverProp(object);
   if (coverProp && object != mSelectedProp)
   {
      // leaveProp runs a script that may delete the new prop, so it is tracked and tested again
      // before use.
      SimObjectPtr<SceneObject> prop = object;
      if (!leaveProp() || !prop || !raiseCallback("onMouseOverProp", IdText(prop).text))
         return false;
      mSelectedProp = prop.getObject();
   }
   if (!applyCursor(attackOrDefault()) || !selectPlayer(nullptr))
      return false;
   // A hit that is not a cover prop now also drops the prop selected earlier.
   if (!coverProp && !leaveProp())
      return false;
   mCurrentContextSceneObject = nullptr;
   return true;
}

bool GameTSCtrl::pickContext(SceneObject* object, const Point3F& point)
{
   GameConnection* connection = GameConnection::getConnectionToServer();
   SceneObject* control = connection ? connection->getControlObject() : nullptr;
   // Measured from the hit point, not the object's own position, and compared squared to avoid a
   // root. A distance exactly at the limit counts as out of reach.
   if (!control || (point - control->getPosition()).lenSquared() >= ContextReachSquared)
      return applyCursor(DefaultCursor) && clearPick();

   SimObjectPtr<SceneObject> hit = object;
   if (offersContexts(object))
   {
      // Set before the cursor changes, because applyCursor sends this object's id to the script.
      mCurrentContextSceneObject = object;
      if (!applyCursor(ContextCursor))
         return false;
      if (hit && blinksBorder(hit))
         PresentationHooks::startBorderBlink();
   }
   // An object that offers nothing now keeps the last context object.
   else if (!applyCursor(DefaultCursor))
      return false;
   if (!leaveProp())
      return false;
   // Hitting a player keeps the present player selection without switching to the one hit; hitting
   // something else clears it.
   return dynamic_cast<Player*>(hit.getObject()) || selectPlayer(nullptr);
}

bool GameTSCtrl::pickGround(const Point3F& point, bool pressed)
{
   if (!applyCursor(GroundCursor))
      return false;
   GuiCanvas* canvas = getCanvas();
   // The pressed flag catches a click pressed and released between two frames. A button held down
   // sends a new target each frame.
   if ((canvas && canvas->mouseButtonDown()) || pressed)
   {
      // Suspension lasts until a ground pick finds the button up, so the press that was under way
      // cannot start a walk.
      if (!mMoveToClickSuspended)
      {
         char text[64];
         // Two decimals per coordinate: (1.234, 5, -0.5) is sent as "1.23 5.00 -0.50".
         std::snprintf(text, sizeof(text), "%.2f %.2f %.2f", point.x, point.y, point.z);
         if (!raiseCallback("clientClickedMoveTo", text))
            return false;
      }
   }
   else
      mMoveToClickSuspended = false;
   return clearPick();
}
