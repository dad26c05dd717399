#pragma once
// GameTSCtrl: the game view, the 3-D view in which the world is played.
//
// Drawing.  It shows the world through the control camera of the client's
// connection to the server (with the camera effects laid over it) and draws
// nothing without that connection or while one of its flash or black-out
// levels is full.  The camera query and the world drawing belong to the
// frame glue above this layer, which installs them at start-up.
//
// Picking.  Once a frame (advanceTime, not mouse moves, so the cursor
// follows objects moving under a still mouse) the canvas cursor is cast
// into the world as one to three physics rays; what the nearest hit's
// category bits say it is (a fighter or cover prop in combat, an object
// offering contexts, walkable ground) chooses the cursor and the hover
// callbacks.  The view decides nothing: it raises script callbacks on
// itself ("onMouseOverPlayer", "clientClickedMoveTo", "enableContext" and
// their kin) and the play screen's scripts act.  Cursors are chosen by
// calling one of five script methods on the view ("setContextCursor",
// "setGroundCursor", "setAttackCursor", "setDefaultCursor",
// "setDisabledCursor"); a missing one is skipped silently.
//
// Every callback may delete the view or any object it refers to: the
// references below are safe pointers, and the view stops at once when a
// callback deleted it.
//
// The combat director and cover props (combat) and the presentation
// manager (the top layer) lie above this layer; the view reaches them
// through game/combatHooks.h and game/presentationHooks.h.

#include "core/iTickable.h"
#include "game/guiTSControl.h"
#include "sim/sceneObject.h"

class Player;
namespace vode {
struct RayCastResult;
}

class GameTSCtrl : public GuiTSCtrl, public virtual ITickable
{
   typedef GuiTSCtrl Parent;

public:
   /// The cursor a pick asks for, each applied through its script method.
   enum CursorType : S32
   {
      ContextCursor = 0,
      GroundCursor = 1,
      AttackCursor = 2,
      DefaultCursor = 3,
      DisabledCursor = 4,
   };

   /// Physics category bits the pick reads.
   static constexpr U32 FighterCategory = 0x800;
   static constexpr U32 CoverPropCategory = 0x4000;
   static constexpr U32 ContextCategory = 0x20000;
   static constexpr U32 LowPriorityContextCategory = 0x10000;
   static constexpr U32 WalkableCategory = 0x200;
   static constexpr U32 WorldGeometryCategories = 0xff;
   /// Ray masks: in combat only fighters and cover props; outside it
   /// contexts, ground and other world geometry.
   static constexpr U32 CombatPickMask = FighterCategory | CoverPropCategory;
   static constexpr U32 WorldPickMask =
      ContextCategory | LowPriorityContextCategory | WalkableCategory | WorldGeometryCategories;
   /// Contexts are offered only this near the control object (squared).
   static constexpr F32 ContextReachSquared = 169.0f;
   static constexpr const char* ClickSound = "dovik_ep2/permanent/Global/generic_item_click";

   typedef bool (*CameraQueryFiller)(CameraQuery* query);
   typedef void (*WorldDrawer)();
   static void setCameraQueryFiller(CameraQueryFiller filler);
   static void setWorldDrawer(WorldDrawer drawer);

   GameTSCtrl();

   static void initPersistFields();
   DECLARE_CONOBJECT(GameTSCtrl);

   // --- drawing and input (gameTSCtrl.cpp) ------------------------------------------------

   void onRender(Point2F offset, const RectF& updateRect) override;
   bool onInputEvent(const InputEvent& event) override;
   /// The click.
   void onMouseUp(const GuiEvent& event) override;
   /// Raises nothing: a press does its work through the per-frame pick,
   /// which it reaches even when its release comes before the next frame.
   void onMouseDown(const GuiEvent& event) override { mPressedSincePick = true; }
   /// Closes the context pop-up once the cursor has left its object; never
   /// passed on to the parent.
   void onMouseMove(const GuiEvent& event) override;
   void onRightMouseDown(const GuiEvent& event) override;
   bool processCameraQuery(CameraQuery* query) override;
   void renderWorld(const RectF& updateRect) override;

   // --- the per-frame pick (gameTSCtrlPick.cpp) -------------------------------------------

   void interpolateTick(F32) override {}
   void processTick() override {}
   /// The gate: picks only while awake, holding the mouse (or nobody does),
   /// with a controlled character and no presentation, tutorial or
   /// disabled interaction in the way.
   void advanceTime(F32 timeDelta) override;
   /// `pressed`: a press reached the view since the last frame.
   void updateCursorPick(bool pressed);
   /// The rays of one pick from start to end (one to three): the nearest
   /// hit and its category bits reduced to the mask of the ray that found
   /// it; false when nothing is hit.
   static bool castPickRays(const Point3F& start, const Point3F& end, bool inCombat, vode::RayCastResult* hit,
                            U32* bits);

   /// The selection rule: the old selection (when another) hears
   /// "onMouseLeftPlayer", the new one (also when the same)
   /// "onMouseOverPlayer".  False when a callback deleted the view.
   bool selectPlayer(Player* player);
   /// Arms the one-shot dump of the next pick that hits something.
   static void armIntersectionDump() { smDumpArmed = true; }

   // --- what the script methods do (gameTSCtrl.cpp) ---------------------------------------

   void suspendMoveToClick() { mMoveToClickSuspended = true; }
   void setPopupContext(SceneObject* object) { mPopupContextSceneObject = object; }
   Player* getSelectedPlayer() const;
   SceneObject* getSelectedProp() const { return mSelectedProp; }
   /// A click on the current context object, the selected player and the
   /// selected prop, at a point of the canvas.
   void click(S32 x, S32 y);
   /// A click without a mouse position: the context (unless the controlled
   /// character's movement is locked) and the prop, never the player.
   void altContextClick();
   /// "onPlayerClicked" at the canvas cursor, when a player is selected.
   void clickSelectedPlayer();
   /// Turns contexts and every cursor but the default on or off, and the
   /// presentation manager's interaction flag with them.
   void setCharacterInteraction(bool enabled);

private:
   /// Calls the cursor's script method (the default one while contexts are
   /// off); false when the call deleted the view.
   bool applyCursor(S32 type);
   /// AttackCursor while a combat runs and script targets an enemy, else
   /// DefaultCursor.
   static S32 attackOrDefault();
   /// The cover prop leaves the cursor ("onMouseLeftProp").
   bool leaveProp();
   /// Selection, prop and context object all let go.
   bool clearPick();
   /// The pick's branches, by the hit's category bits; each false when a
   /// callback deleted the view.
   bool pickFighter(SceneObject* object);
   bool pickCoverProp(SceneObject* object);
   bool pickContext(SceneObject* object, const Point3F& point);
   bool pickGround(const Point3F& point, bool pressed);
   /// Opens the current context object's pop-up ("enableContext").
   bool openContextPopup(S32 x, S32 y);
   /// "onPropClicked" on the selected prop.
   bool clickProp(S32 x, S32 y);

   SimObjectPtr<Player> mSelectedPlayer;
   /// A cover prop (combat's class).
   SimObjectPtr<SceneObject> mSelectedProp;
   SimObjectPtr<SceneObject> mCurrentContextSceneObject;
   SimObjectPtr<SceneObject> mPopupContextSceneObject;
   bool mAllowContextPopup = true;
   /// Set by suspendMoveToClick; cleared when a pick over ground sees the
   /// button up.
   bool mMoveToClickSuspended = false;
   /// A press reached the view since the last frame: a click whose press
   /// and release both come between two frames still walks once, as a
   /// longer one does, though the pick never sees the button down.
   bool mPressedSincePick = false;

   static bool smDumpArmed;
   static S32 smDumpCount;
};
