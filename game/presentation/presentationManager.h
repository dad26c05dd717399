#pragma once
// GuiPresentationManager: the one director of the game's scripted screen
// sequences.  A sequence is a range of numbers of one state machine that
// advanceTime moves on once per frame (state 0 is idle): 1-2 the border blink,
// 3-13 the map-cell slide, 14-15 the splash screens, 16-26 the Flash cut scene
// or mini-game, 27-45 combat entry and exit, 75-81 the in-game item
// presentation, 83-124 the level intros, 125 the conversation camera's
// return; the victory screen takes 46-74 (see dispatch in
// presentationManager.cpp).  Script starts a sequence through a global
// function (presentationScript.cpp); the manager then drives the GUI
// controls, the party and the sound system until the sequence ends and
// reports the end through a script callback.
//
// Lifetime: made on the first getInstance, ticked every frame from then on,
// destroyed by destroyInstance in the shutdown sequence after the simulation
// has gone (so that every reference below has already cleared itself and the
// tick lists still exist).  Every GUI control or scene object it holds is a
// notify-on-delete reference, bound by name in initLevelObjects.
//
// Missing objects: the game's scripts must provide every named object, but a
// level that lacks one must not crash or hang the game.  Each step tests the
// object it touches: a step on a missing object is skipped, a wait on one
// counts as finished, and the first miss of a sequence run prints one warning.
// The one exception is PlayGuiBase: nothing runs while it is unbound, and a
// sequence that runs then ends through its end steps (presentationEnd.cpp).
//
// The lower layers (the characters, the game view) reach the flags and the
// border blink through engine/game/presentationHooks.h, filled by
// installPresentationHooks at start-up; the world render asks getRenderWorld.
// Main thread only.

#include "console/simObject.h"
#include "core/stringTable.h"
#include "core/iTickable.h"
#include "game/cameraFX.h"
#include "math/mMatrix.h"
#include "platform/types.h"

class GuiControl;
class GuiPanelCtrl;
class GuiBitmapCtrl;
class GuiSlideInCtrl;
class GuiUnveilChildCtrl;
class GuiFadeinAlphaBitmapCtrl;
class GuiFadeinBitmapCtrl;
class GuiFlash;
class GuiSplatCtrl;
class SimGroup;
class Encounter;
class ShapeBase;
class Marker;
class GameConnection;
class Player;
class ShapeBaseData;

class GuiPresentationManager : public virtual ITickable
{
public:
   /// The objects bound by name at level entry, in binding order.
   enum Bound : S32
   {
      RegularBorderGui,
      CombatBorderGui,
      CombatEntryGloomOverlay,
      ScreenShotGui,
      ScreenShotGuiSlider,
      PlayGuiSlider,
      CombatEntryUnveilCtrl,
      PlayGuiBase,
      FlashSlideInMovieGuiSlider,
      FlashSlideInScreen,
      FullScreenFadeoutBitmap,
      LevelIntroText,
      LevelIntroSplash,
      LevelStartInterpolationPathM0,
      LevelStartInterpolationPathM1,
      LevelStartInterpolationPath,
      FEFlash,
      LevelIntroCam,
      CombatVictoryGui,
      CombatVictoryGuiItems,
      CombatVictoryGuiSpecialAttackInfo,
      CombatVictoryClickToContinue,
      CombatVictoryOskelIcon,
      CombatVictoryPraneIcon,
      CombatVictoryVornName,
      PlayerParty,
      InGameItemPresentationBar,
      InGameItemPresentationBmp,
      InGameItemPresentationMaxBmp,
      InGameItemPresentationBmpBackground,
      InGameItemPresentationText,
      InGameItemPresentationTooltipText,
      InGameItemPresentationSplat,
      InGameItemPresentationClick,
      InGameItemPresentationClickToContinue,
      BoundCount
   };
   /// The victory screen's objects that exist once per hero ("CombatVictory"
   /// + hero + suffix; the hero's own panel has no suffix).
   enum HeroBound : S32
   {
      HeroGui,
      HeroLevel,
      HeroExperience,
      HeroEarnedText,
      HeroExperienceBar,
      HeroMaxLevelBmp,
      HeroLevelUpStamp,
      HeroHitPointsBackground,
      HeroLevelupBackground,
      HeroHitPointsText,
      HeroAttackText,
      HeroDefenceText,
      HeroSpeedText,
      HeroNewAttackSplat,
      HeroWeaponDamageBonus,
      HeroPips,
      HeroBoundCount
   };
   static constexpr S32 HeroCount = 3;
   /// The splash screens, bound when their sequence starts.
   enum SplashBound : S32
   {
      TWSplashScreenGui,
      TWSplashScreenFadeIn,
      KXSplashScreenGui,
      KXSplashScreenFadeIn,
      SplashBoundCount
   };

   /// The one manager, made on the first call.
   static GuiPresentationManager* getInstance();
   /// Destroys the manager (shutdown, after the simulation); a later
   /// getInstance makes a new one.
   static void destroyInstance();

   ~GuiPresentationManager() override;
   void interpolateTick(F32) override {}
   void processTick() override {}
   /// The dispatch: one step of the running sequence.
   void advanceTime(F32 dt) override;

   // --- what other subsystems ask ---------------------------------------------------
   /// A sequence runs; the border blink (states 1 and 2) does not count.
   bool isDoingPresentation() const { return state > 2; }
   bool getRenderWorld() const { return renderWorld; }
   /// The game view's hover cue: a thin border flash, not in combat.
   void startBorderBlink();

   // --- border ----------------------------------------------------------------------
   void showBorder();
   /// True when closed (border time down to 0, size 16).
   bool closeBorder(F32 dt);
   /// True when open (border time up to 0.25, size 0, border hidden).
   bool openBorder(F32 dt);

   // --- binding and reset ----------------------------------------------------------
   void initLevelObjects();
   /// Binds one entry of the named-object table to what carries its name now.
   void bindObject(Bound which);
   void reset();
   SimObject* getBound(Bound which) const { return mBound[which]; }
   /// The name an entry of the table is bound by.
   static const char* boundName(Bound which);
   SimObject* getHeroBound(S32 hero, HeroBound which) const { return mHeroBound[hero][which]; }
   /// "Oskel", "Vorn" or "Prane": the hero's object name and the middle of
   /// its panel objects' names.
   static const char* heroName(S32 hero);
   /// The name a hero's panel object is bound by ("CombatVictory" + hero +
   /// suffix), written into buffer.
   static const char* heroBoundName(S32 hero, HeroBound which, char* buffer, U32 size);

   // --- sequence starts --------------------------------------------------------------
   void beginCellTransition(const MatrixF& transform, const char* direction, const char* sound);
   void beginSplashScreens();
   void skipSplashScreens();
   void beginFlashSlideTransition(const char* movie, const char* afterMovieScript,
                                  bool isMiniGame, const char* finalScript);
   void skipFlashCutScene();
   void setEndOfCombatEncounterNIS(const char* movie, const char* script);
   /// The victory screen's hand-over: plays the queued movie when one waits;
   /// false when none does.
   bool beginQueuedNIS();
   void beginCombatEncounterTransition(SimObject* script, SimObject* group, SimObject* object);
   void endOfCombatEncounterTransition(bool outcome);
   /// The level intro: with a marker name, a flight from that marker to the
   /// camera object; without (null), none.
   void beginLevelIntro(const char* markerName, const char* cameraName);
   void beginFirstTimeLevelIntro(const char* text, const char* sound, const char* markerName,
                                 const char* cameraName);
   void beginHoodIntro(S32 pathId, const char* cameraName);

   // --- conversation camera ------------------------------------------------------------
   /// Flies levelIntroCam from the current camera to the marker (no state).
   void setConversationCamera(Marker* marker);
   /// levelIntroCam is past its path's end, or there is none.
   bool conversationCamInPosition();
   /// Flies levelIntroCam back to the follow camera (state 125).
   void restoreCameraAfterConversation();
   /// Up to three characters walk to dialogue markers, the one with the
   /// furthest to go choosing first; pairs naming nothing are left out.
   static void moveCharactersIntoDialogPosition(const char* const* names, S32 pairCount);
   /// The victory screen (states 46-74) for experience earned by each
   /// member and the awarded item list; starts in any state.
   void beginCombatVictory(S32 experience, const char* items);
   /// A click on the victory screen: moves a click wait on, anywhere else
   /// makes the screen run 20 times faster.
   void combatVictoryClick();
   void adventureItemPopupClicked();
   /// Hides the whole victory screen and goes idle.
   void interruptCombatVictory();
   /// Presents a received item: only from idle or the border blink, not while
   /// the agency screen is up; a first-time item goes to script's popup.
   void triggerInGameItemPresentation(const char* name, bool hideMax);
   /// The player's click on the item presentation.
   void inGameItemPresentationClick();

   /// Copies text into a fixed-width field; a text that does not fit is cut
   /// and warned about once per sequence run.
   void storeText(char* field, U32 size, const char* text, const char* what);

   // --- core fields --------------------------------------------------------------------
   bool clickingDisabled = false;
   S32 state = 0;
   bool renderWorld = true;
   SimObjectPtr<GuiPanelCtrl> activeBorder;
   F32 borderTime = 0.0f;

   // --- map-cell transition -------------------------------------------------------------
   MatrixF cellTransform;
   char cellDirection[8] = "";
   char cellSound[128] = "";
   F32 cellTimer = 0.0f;
   F32 cellBeat = 0.3f;
   F32 slideTimeMs = 250.0f;

   // --- Flash transition -----------------------------------------------------------------
   char cutSceneMovie[128] = "";
   char afterMovieScript[128] = "";
   char finalScript[128] = "";
   bool isMiniGame = false;
   char transitionInSound[129] = "dovik_ep2/permanent/Global/cutscene_trans_in";
   char transitionOutSound[129] = "dovik_ep2/permanent/Global/cutscene_trans_out";
   F32 flashTimer = 0.0f;
   F32 flashBeat = 0.3f;
   bool nisPending = false;
   char nisMovie[128] = "";
   char nisScript[128] = "";

   // --- combat entry and exit -------------------------------------------------------------
   SimObjectPtr<SimObject> encounterScript;
   SimObjectPtr<SimGroup> encounterGroup;
   SimObjectPtr<SimObject> encounterObject;
   SimObjectPtr<Encounter> encounter;
   bool exitOutcome = true;
   StringTableEntry encounterMusic = nullptr;
   bool enteringCombat = true;

   // --- level intros ---------------------------------------------------------------------
   F32 splashTime = 0.0f;
   F32 splashTimer = 0.0f;
   SimObjectPtr<ShapeBase> introCamera;
   SimObjectPtr<Marker> introMarker;
   F32 introTimer = 0.0f;
   F32 introWait = 0.75f;
   char introSound[128] = "";
   char introText[256] = "";
   SimObjectPtr<ShapeBase> hoodCamera;
   S32 hoodPathId = 0;
   // --- in-game item presentation ----------------------------------------------------------
   bool hideMaxBitmap = false;
   SimObjectPtr<ShapeBaseData> presentedItem;
   Point2I barRest = Point2I(0, 0);
   Point2I backgroundRest = Point2I(0, 0);
   F32 itemTimer = 0.0f;
   F32 itemWait = 2.0f;
   // The bar shakes with the victory screen's barShake, barShakeTimer,
   // barShakeTime and shakeDuration.

   // --- combat victory screen (presentationVictory.cpp) -------------------------------------
   /// One per hero slot (0 Oskel, 1 Vorn, 2 Prane): what its panel shows.
   struct VictoryMember
   {
      F32 shownXP = 0.0f;
      S32 shownLevel = 0;
      S32 pipsLeft = 0;               ///< new weapon bonus pips still to splat
      StringTableEntry newAttackName = nullptr;
      bool atMaxLevel = false;
   };
   static constexpr S32 MaxItemKinds = 5;
   S32 victoryXP = 0;
   F32 xpLeft = 0.0f;
   char itemList[512] = "";
   char firstTimeItems[256] = "";
   bool fastForward = false;
   SimObjectPtr<GuiControl> currentAttackPanel;
   F32 xpRate = 0.0f;
   F32 xpCountTime = 1.5f;
   F32 victoryTimer = 0.0f;
   F32 victoryBeat = 0.5f;
   VictoryMember victoryMembers[HeroCount];
   // The awarded items: kinds in list order, a count of 0 standing for "MAX".
   F32 shakeDuration = 1.0f;
   CameraShake barShake;             ///< only read: the bar's offsets, never the camera's
   SimObjectPtr<ShapeBaseData> itemData[MaxItemKinds];
   S32 itemCounts[MaxItemKinds] = {};
   S32 itemCount = 0;
   S32 itemsLeft = 0;
   SimObjectPtr<GuiControl> itemBar;
   F32 barShakeTimer = 0.0f;
   F32 barShakeTime = 0.3f;
   S32 barRestX = 0;
   S32 barRestY = 0;
   bool splatInProgress = false;
   SimObjectPtr<GuiSplatCtrl> mCurrentSplatCtrl;
   /// Where the next first-time item popup's name starts in firstTimeItems.
   U32 nextFirstTimeItem = 0;

   // --- flags of the pause menu and the conversation camera --------------------------------
   bool pausedByPauseMenu = false;
   bool animationsPaused = false;

   /// Border blinks asked for, shown or not (the game view's tests count them).
   U32 borderBlinkRequests = 0;

private:
   GuiPresentationManager();

   template <class T> T* bound(Bound which) const
   {
      return dynamic_cast<T*>(mBound[which].getObject());
   }
   /// The bound object, or none after one warning for this sequence run.
   template <class T> T* need(Bound which)
   {
      T* object = bound<T>(which);
      if (!object)
         warnMissing(boundName(which));
      return object;
   }
   template <class T> T* splash(SplashBound which) const
   {
      return dynamic_cast<T*>(mSplash[which].getObject());
   }
   void warnMissing(const char* name);
   /// The text, when it is the first warning of this sequence run.
   void warnOnce(const char* text);
   /// activeBorder = the bound border (warning when it is missing and warn is set).
   void useBorder(Bound which, bool warn);
   void bindSplashScreens();
   /// A new sequence run: its first miss warns again.
   void startRun() { mWarned = false; }

   /// Ends the running sequence through its end steps: what it holds is
   /// let go and its last state runs (presentationEnd.cpp).
   void endSequence();
   /// A sequence that begins while the combat transition waits on the
   /// fight's start or end (states 38-44) ends that transition first.
   void endTakenOverCombat();
   /// A slider put where it belongs at once: a running slide ends first.
   void settleSlider(Bound slider, bool in);
   // The last states' steps, shared with endSequence.
   void finishFlash(bool runAfterMovie);
   void finishCombat(bool fightStarted);
   void finishCameraRestore();

   void stepCell(F32 dt);
   void teleportParty();
   void stepSplash(F32 dt);
   void stepFlash(F32 dt);
   void stepCombat(F32 dt);
   void stepHoodIntro(F32 dt);
   void stepLevelIntro(F32 dt);
   void stepFirstTimeIntro(F32 dt);
   void advanceCameraRestore(F32 dt);
   // The intros' shared steps (presentationIntro.cpp).
   void coverScreen(bool takeScreenShot);
   void revealScreen();
   /// Sets up levelIntroCam on the interpolation path from one transform to
   /// the other and makes it the local client's camera, held at the start;
   /// false (nothing done) when an object it needs is missing.
   bool prepareFlight(const MatrixF& from, const MatrixF& to);
   /// Loads the interpolation path from one transform to the other, the
   /// first marker given msToNext milliseconds; false when a part is missing.
   bool buildInterpolationPath(const MatrixF& from, const MatrixF& to, const char* msToNext);
   void startFlight();
   /// levelIntroCam is past its path's end (a missing camera counts as arrived).
   bool flightArrived();
   void enterLevel();
   void startLevelIntroRun(const char* markerName, const char* cameraName, S32 firstState);
   /// Counts a timer up; true once past introWait (the timer then restarts).
   bool introWaitOver(F32 dt);
   void stepVictory(F32 dt);
   Player* victoryMember(S32 hero) const;
   /// The hero's panel object, or none after one warning for this run.
   template <class T> T* needHero(S32 hero, HeroBound which);
   void resetVictoryPanels();
   void initVictoryPanel(S32 hero);
   void setUpWeaponPips(S32 hero);
   /// 49: one frame of the count-up; returns the next state.
   S32 countUpExperience(F32 dt);
   bool fillExperienceBar(S32 hero, F32 step);
   void showLevelUp(S32 hero);
   /// 61, 64, 67: the hero's new special attack, when it has one.
   bool showAttackPanel(S32 hero);
   void showClickPrompt();
   void stepWeaponPips(S32 hero, S32 next, F32 dt);
   /// 56: reads the item list; returns the next state.
   S32 beginAwardItems();
   void stepAwardItems(F32 dt);
   void dropNextItem(F32 dt);
   /// 71, 72: the next first-time item's popup; false when none is left.
   bool showNextItemPopup();
   void stepItem(F32 dt);
   /// barShake set up and started as the item bars shake.
   void startBarShake();
   /// Places a bound control (nothing when missing).
   void placeAt(Bound which, const Point2I& position);
   /// A bound control's position ((0, 0) when missing).
   Point2I positionOf(Bound which);
   /// Slides a slider over ms milliseconds (0: at once); nothing when missing.
   void slide(Bound slider, bool in, F32 ms);
   /// A slider's slide has ended (a missing one counts as ended).
   bool slideEnded(Bound slider);
   void setVisible(Bound which, bool visible);
   void setCursorShown(bool shown);
   void evaluateScript(const char* text);

   SimObjectPtr<SimObject> mBound[BoundCount];
   SimObjectPtr<SimObject> mHeroBound[HeroCount][HeroBoundCount];
   SimObjectPtr<SimObject> mSplash[SplashBoundCount];
   bool mWarned = false;
   /// The running intro prepared its camera flight (a marker and a camera
   /// object were found when it was due).
   bool mIntroFlight = false;

   static GuiPresentationManager* smInstance;
};

/// "isPauseMenuActive" answers text beginning with "1".
bool isPauseMenuActive();

/// The local client's connection on the server side ("LocalClientConnection"), or none.
GameConnection* localClientConnection();

/// Fills engine/game/presentationHooks.h with the manager's answers (start-up).
void installPresentationHooks();
