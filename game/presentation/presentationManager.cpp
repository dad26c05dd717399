// The manager's core: lifetime, the per-frame dispatch, the screen border and
// its blink, binding the named objects and the reset.  The sequences' steps
// live beside it (presentationCell.cpp, presentationFlash.cpp,
// presentationCombat.cpp, presentationIntro.cpp,
// presentationConversation.cpp), the script functions in
// presentationScript.cpp.
#include "game/presentation/presentationManager.h"

#include "audio/soundSystem.h"
#include "console/console.h"
#include "console/sim.h"
#include "game/combat/encounter.h"
#include "game/combat/party.h"
#include "game/controlPlayer.h"
#include "game/player.h"
#include "game/presentation/flash/guiFlash.h"
#include "game/presentation/guiFadeBitmapCtrls.h"
#include "game/presentation/guiRevealCtrls.h"
#include "game/presentation/guiShakeSplatCtrls.h"
#include "game/presentationHooks.h"
#include "game/camera.h"
#include "gui/containers/guiPanelCtrl.h"
#include "gui/controls/guiBitmapCtrl.h"
#include "gui/controls/guiLevelCtrl.h"
#include "gui/controls/guiTextCtrl.h"
#include "gui/core/guiCanvas.h"
#include "gui/markup/guiMLTextCtrl.h"
#include "platform/platform.h"
#include "sceneGraph/simPath.h"

#include <cstdio>

// Keeps the single manager and moves its state machine on: advanceTime looks the current state up
// in a table of ranges and calls the one handler that owns it. Handlers reach their GUI and scene
// objects through slots that initLevelObjects fills by name and class, and the helpers here turn
// an empty slot into a skipped step and at most one warning per run. The border helpers share
// activeBorder and borderTime, so showBorder or a finished openBorder has to come before
// closeBorder. Lower layers get at the flags through the functions registered at the end.
GuiPresentationManager* GuiPresentationManager::smInstance = nullptr;

GuiPresentationManager* GuiPresentationManager::getInstance()
{
   // The check takes no lock, which is one reason the manager belongs to the main thread.
   if (!smInstance)
      smInstance = new GuiPresentationManager;
   return smInstance;
}

void GuiPresentationManager::destroyInstance()
{
   delete smInstance;
   smInstance = nullptr;
}

GuiPresentationManager::GuiPresentationManager() = default;

// The references unregister themselves; ITickable's destructor then takes
// the manager out of the tick lists.
GuiPresentationManager::~GuiPresentationManager() = default;

// --- dispatch ------------------------------------------------------------------------

void GuiPresentationManager::advanceTime(F32 dt)
{
   // Nothing runs without the level's play screen: a sequence that runs
   // when it is not bound (deleted, with its parent or alone, or not yet
   // bound when the sequence began) ends through its end steps, so that
   // nothing it holds is kept for good (presentationEnd.cpp).
   if (!mBound[PlayGuiBase])
   {
      if (state != 0)
      {
         // The border blink is no sequence: it only closes again.
         if (isDoingPresentation())
            warnMissing("PlayGuiBase");
         endSequence();
      }
      return;
   }
   // This comes after the PlayGuiBase test, so a sequence that has lost its play screen is ended
   // even while the game is paused.
   if (pausedByPauseMenu)
      return;
   // One range of states per sequence and the handler that steps it.  Ranges
   // with no handler belong to sequences still to come: their states do
   // nothing until then.
   struct StateRange
   {
      S32 first, last;
      void (GuiPresentationManager::*step)(F32 dt);
      /// The pause menu freezes the range (the frame is skipped while it is up).
      bool frozenByPauseMenu;
   };
   // Both ends of a range are inclusive and the first match wins, so ranges must not overlap.
   // State 77, for example, goes to stepItem, and the border blink's 1 and 2 go to stepCell.
   // States in no row, such as 0, 82 or 105 to 110, do nothing.
   static const StateRange ranges[] = {
      {1, 13, &GuiPresentationManager::stepCell, false},
      {14, 15, &GuiPresentationManager::stepSplash, false},
      {16, 26, &GuiPresentationManager::stepFlash, false},
      {27, 45, &GuiPresentationManager::stepCombat, true},
      {46, 74, &GuiPresentationManager::stepVictory, false},
      {75, 81, &GuiPresentationManager::stepItem, false},
      {83, 93, &GuiPresentationManager::stepHoodIntro, false},
      {94, 104, &GuiPresentationManager::stepLevelIntro, false},
      {111, 124, &GuiPresentationManager::stepFirstTimeIntro, false},
      {125, 125, &GuiPresentationManager::advanceCameraRestore, false},
   };
   for (const StateRange& range : ranges)
   {
      if (state < range.first || state > range.last)
         continue;
      if (!range.step)
         return;
      // The script is asked only while a frozen range is running, so the other sequences do not
      // pay for the call.
      if (range.frozenByPauseMenu && isPauseMenuActive())
         return;
      (this->*range.step)(dt);
      // Leaving here keeps it to one handler a frame: if the handler moved the state into a later
      // range, going on with the loop would step that range too.
      return;
   }
}

// Only the first character of the script's answer is read, so "1" and "10" both mean yes, while
// "true" means no.
bool isPauseMenuActive() { return Con::executef("isPauseMenuActive")[0] == '1'; }

// --- missing objects -------------------------------------------------------------------

void GuiPresentationManager::warnMissing(const char* name)
{
   char text[256];
   snprintf(text, sizeof(text), "GuiPresentationManager: %s is missing in state %d", name, state);
   warnOnce(text);
}

void GuiPresentationManager::warnOnce(const char* text)
{
   // One flag covers every kind of warning. A text cut by storeText uses up the run's warning, and
   // a missing object after it stays silent until startRun clears the flag.
   if (mWarned)
      return;
   mWarned = true;
   Con::warnf("%s", text);
}

// The size must be at least 1, as the last byte is kept for the terminator, and text must not
// overlap field. In a field of 128, a text of 130 bytes keeps 127 and ends at index 127; one of
// exactly 128 is cut as well. A null text is stored as an empty one.
void GuiPresentationManager::storeText(char* field, U32 size, const char* text, const char* what)
{
   if (!text)
      text = "";
   const size_t length = strLength(text);
   if (length >= size)
   {
      char warning[128];
      snprintf(warning, sizeof(warning), "GuiPresentationManager: %s is cut to %u characters", what, size - 1);
      warnOnce(warning);
   }
   const size_t n = length < size ? length : size - 1;
   memcpy(field, text, n);
   field[n] = '\0';
}

void GuiPresentationManager::setVisible(Bound which, bool visible)
{
   if (GuiControl* control = need<GuiControl>(which))
      control->setVisible(visible);
}

void GuiPresentationManager::slide(Bound slider, bool in, F32 ms)
{
   GuiSlideInCtrl* control = need<GuiSlideInCtrl>(slider);
   if (!control)
      return;
   if (in)
      control->slideIn(ms);
   else
      control->slideOut(ms);
}

bool GuiPresentationManager::slideEnded(Bound slider)
{
   GuiSlideInCtrl* control = need<GuiSlideInCtrl>(slider);
   return !control || !control->transitioning();
}

void GuiPresentationManager::setCursorShown(bool shown)
{
   if (GuiCanvas* canvas = getCanvas())
      canvas->showCursorAndEnableMovement(shown);
}

void GuiPresentationManager::evaluateScript(const char* text)
{
   // As written: a text holding '%' (a local variable) is no format, and it
   // runs in a frame of its own, so its locals work.  A copy, since the
   // script may start the next sequence, which stores its own texts.
   char copy[256];
   // At most 255 characters are kept and the rest is dropped without a warning, so callers must
   // keep their scripts within that.
   strCopyN(copy, text, sizeof(copy) - 1);
   copy[sizeof(copy) - 1] = '\0';
   Con::evaluate(copy, false, "GuiPresentationManager");
}

// --- border ----------------------------------------------------------------------------

namespace {

// Edges and corners get the same size so that the frame's pieces meet. A null border is accepted,
// which lets the timing run on without one.
void setBorderSize(GuiPanelCtrl* border, F32 size)
{
   if (!border)
      return;
   border->setEdgeSize(Point2F(size, size));
   border->setCornerSize(Point2F(size, size));
}

} // namespace

// Sets the open end of the border's range: 0.25 seconds on the clock and size 0. The size is set
// before the border is shown, so it does not appear at its previous thickness.
void GuiPresentationManager::showBorder()
{
   borderTime = 0.25f;
   setBorderSize(activeBorder, 0.0f);
   if (activeBorder)
      activeBorder->setVisible(true);
}

bool GuiPresentationManager::closeBorder(F32 dt)
{
   borderTime -= dt;
   if (borderTime > 0.0f)
   {
      // The size grows from 0 to 16 as the time falls from 0.25 to 0. With 0.2 left it is (1 -
      // 0.8) * 16 = 3.2, and with 0.125 left it is 8.
      setBorderSize(activeBorder, (1.0f - 4.0f * borderTime) * 16.0f);
      return false;
   }
   // The exact end values are set here since a frame rarely lands on 0, and openBorder counts up
   // from this time.
   borderTime = 0.0f;
   setBorderSize(activeBorder, 16.0f);
   return true;
}

bool GuiPresentationManager::openBorder(F32 dt)
{
   borderTime += dt;
   if (borderTime < 0.25f)
   {
      // The formula is closeBorder's, so a given time means the same size in both directions and a
      // border can be reversed midway without a jump. At 0.05 seconds it is 12.8.
      setBorderSize(activeBorder, (1.0f - 4.0f * borderTime) * 16.0f);
      return false;
   }
   borderTime = 0.25f;
   setBorderSize(activeBorder, 0.0f);
   if (activeBorder)
      activeBorder->setVisible(false);
   return true;
}

void GuiPresentationManager::useBorder(Bound which, bool warn)
{
   // Either way the old border is replaced, by none when the slot is empty; it is not hidden here.
   activeBorder = warn ? need<GuiPanelCtrl>(which) : bound<GuiPanelCtrl>(which);
}

void GuiPresentationManager::startBorderBlink()
{
   // Counted before any test, so requests refused in combat or during a sequence are included.
   ++borderBlinkRequests;
   const Player* player = dynamic_cast<const Player*>(getControlPlayer());
   // Leaving before useBorder keeps activeBorder as it was, so a hover cannot replace the border
   // in use during a fight.
   if (player && player->isInCombat())
      return;
   useBorder(RegularBorderGui, false);
   if (state == 0)
   {
      showBorder();
      // A blink from idle starts with showBorder. One already in state 2 only goes back to 1,
      // keeping borderTime, so the border carries on from its present size.
      state = 1;
   }
   else if (state == 2)
      state = 1;
}

// --- binding ---------------------------------------------------------------------------

namespace {

// Gives each class a plain function that the binding tables can store. Derived classes pass as
// well, since the test is a dynamic_cast.
template <class T> bool isA(SimObject* object) { return dynamic_cast<T*>(object) != nullptr; }

struct NamedObject
{
   const char* name;
   GuiPresentationManager::Bound slot;
   bool (*hasClass)(SimObject*);
};

typedef GuiPresentationManager PM;

// Bound in this order; InGameItemPresentationClickToContinue comes last, on
// its own (its absence is reported).
const NamedObject namedObjects[] = {
   {"RegularBorderGui", PM::RegularBorderGui, isA<GuiPanelCtrl>},
   {"CombatBorderGui", PM::CombatBorderGui, isA<GuiPanelCtrl>},
   {"CombatEntryGloomOverlay", PM::CombatEntryGloomOverlay, isA<GuiFadeinAlphaBitmapCtrl>},
   {"ScreenShotGui", PM::ScreenShotGui, isA<GuiBitmapCtrl>},
   {"ScreenShotGuiSlider", PM::ScreenShotGuiSlider, isA<GuiSlideInCtrl>},
   {"PlayGuiSlider", PM::PlayGuiSlider, isA<GuiSlideInCtrl>},
   {"CombatEntryUnveilCtrl", PM::CombatEntryUnveilCtrl, isA<GuiUnveilChildCtrl>},
   {"PlayGuiBase", PM::PlayGuiBase, isA<GuiControl>},
   {"FlashSlideInMovieGuiSlider", PM::FlashSlideInMovieGuiSlider, isA<GuiSlideInCtrl>},
   {"FlashSlideInScreen", PM::FlashSlideInScreen, isA<GuiFlash>},
   {"FullScreenFadeoutBitmap", PM::FullScreenFadeoutBitmap, isA<GuiFadeoutBitmapCtrl>},
   {"LevelIntroText", PM::LevelIntroText, isA<GuiMLTextCtrl>},
   {"LevelIntroSplash", PM::LevelIntroSplash, isA<GuiFadeinAlphaBitmapCtrl>},
   {"levelStartInterpolationPath_m0", PM::LevelStartInterpolationPathM0, isA<Marker>},
   {"levelStartInterpolationPath_m1", PM::LevelStartInterpolationPathM1, isA<Marker>},
   {"levelStartInterpolationPath", PM::LevelStartInterpolationPath, isA<Path>},
   {"FEFlash", PM::FEFlash, isA<GuiFlash>},
   {"levelIntroCam", PM::LevelIntroCam, isA<Camera>},
   {"CombatVictoryGui", PM::CombatVictoryGui, isA<GuiControl>},
   {"CombatVictoryGuiItems", PM::CombatVictoryGuiItems, isA<GuiControl>},
   {"CombatVictoryGuiSpecialAttackInfo", PM::CombatVictoryGuiSpecialAttackInfo, isA<GuiControl>},
   {"CombatVictoryClickToContinue", PM::CombatVictoryClickToContinue, isA<GuiMLTextCtrl>},
   {"CombatVictoryOskelIcon", PM::CombatVictoryOskelIcon, isA<GuiBitmapCtrl>},
   {"CombatVictoryPraneIcon", PM::CombatVictoryPraneIcon, isA<GuiBitmapCtrl>},
   {"CombatVictoryVornName", PM::CombatVictoryVornName, isA<GuiTextCtrl>},
   {"PlayerParty", PM::PlayerParty, isA<Party>},
   {"InGameItemPresentationBar", PM::InGameItemPresentationBar, isA<GuiBitmapCtrl>},
   {"InGameItemPresentationBmp", PM::InGameItemPresentationBmp, isA<GuiBitmapCtrl>},
   {"InGameItemPresentationMaxBmp", PM::InGameItemPresentationMaxBmp, isA<GuiBitmapCtrl>},
   {"InGameItemPresentationBmpBackground", PM::InGameItemPresentationBmpBackground,
    isA<GuiBitmapCtrl>},
   {"InGameItemPresentationText", PM::InGameItemPresentationText, isA<GuiMLTextCtrl>},
   {"InGameItemPresentationTooltipText", PM::InGameItemPresentationTooltipText,
    isA<GuiMLTextCtrl>},
   {"InGameItemPresentationSplat", PM::InGameItemPresentationSplat, isA<GuiSplatCtrl>},
   {"InGameItemPresentationClick", PM::InGameItemPresentationClick, isA<GuiControl>},
};

struct HeroObject
{
   const char* suffix;
   GuiPresentationManager::HeroBound slot;
   bool (*hasClass)(SimObject*);
};

// A hero's index is its place in this list, and the same index picks the row of mHeroBound and the
// entry of victoryMembers, so the order must not change on its own.
const char* const heroNames[GuiPresentationManager::HeroCount] = {"Oskel", "Vorn", "Prane"};

const HeroObject heroObjects[] = {
   {"", PM::HeroGui, isA<GuiControl>},
   {"Level", PM::HeroLevel, isA<GuiTextCtrl>},
   {"Experience", PM::HeroExperience, isA<GuiTextCtrl>},
   {"EarnedText", PM::HeroEarnedText, isA<GuiTextCtrl>},
   {"ExperienceBar", PM::HeroExperienceBar, isA<GuiLevelCtrl>},
   {"MaxLevelBmp", PM::HeroMaxLevelBmp, isA<GuiBitmapCtrl>},
   {"LevelUpStamp", PM::HeroLevelUpStamp, isA<GuiBitmapCtrl>},
   {"HitPointsBackground", PM::HeroHitPointsBackground, isA<GuiBitmapCtrl>},
   {"LevelupBackground", PM::HeroLevelupBackground, isA<GuiBitmapCtrl>},
   {"HitPointsText", PM::HeroHitPointsText, isA<GuiTextCtrl>},
   {"AttackText", PM::HeroAttackText, isA<GuiTextCtrl>},
   {"DefenceText", PM::HeroDefenceText, isA<GuiTextCtrl>},
   {"SpeedText", PM::HeroSpeedText, isA<GuiTextCtrl>},
   {"NewAttackSplat", PM::HeroNewAttackSplat, isA<GuiSplatCtrl>},
   {"WeaponDamageBonus", PM::HeroWeaponDamageBonus, isA<GuiTextCtrl>},
   {"Pips", PM::HeroPips, isA<GuiControl>},
};

/// The object of the name when it has the class, else none.
SimObject* findWithClass(const char* name, bool (*hasClass)(SimObject*))
{
   SimObject* object = Sim::findObject(name);
   return object && hasClass(object) ? object : nullptr;
}

} // namespace

void GuiPresentationManager::initLevelObjects()
{
   // Every call rebinds each reference to what carries its name now.
   for (const NamedObject& entry : namedObjects)
   {
      // An object that is absent or of another class leaves the slot empty, so later steps see
      // both cases as missing.
      mBound[entry.slot] = findWithClass(entry.name, entry.hasClass);
      // This row occurs once in the table, so the heroes are bound once per call: 3 heroes times
      // 16 entries, 48 slots.
      if (entry.slot == CombatVictoryClickToContinue)
      {
         // The heroes' panels come with the victory screen's.
         for (S32 hero = 0; hero < HeroCount; hero++)
            for (const HeroObject& heroEntry : heroObjects)
            {
               // The longest name built from the tables, "CombatVictoryOskelHitPointsBackground",
               // has 37 characters and fits with room to spare.
               char name[64];
               mHeroBound[hero][heroEntry.slot] = findWithClass(
                  heroBoundName(hero, heroEntry.slot, name, sizeof(name)), heroEntry.hasClass);
            }
      }
   }
   if (!Sim::findObject("InGameItemPresentationClickToContinue"))
   {
      Con::printf("Couldn't Find InGameItemPresentationClickToContinue");
      // Returning here leaves the slot as it was, unlike the table's slots; if its object was
      // deleted, the reference has already cleared itself.
      return;
   }
   mBound[InGameItemPresentationClickToContinue] =
      findWithClass("InGameItemPresentationClickToContinue", isA<GuiMLTextCtrl>);
}

// The index is not checked: it must be 0 to HeroCount - 1, here and in heroBoundName.
const char* GuiPresentationManager::heroName(S32 hero) { return heroNames[hero]; }

const char* GuiPresentationManager::heroBoundName(S32 hero, HeroBound which, char* buffer, U32 size)
{
   const char* suffix = "";
   for (const HeroObject& entry : heroObjects)
      if (entry.slot == which)
         suffix = entry.suffix;
   // Vorn with HeroPips gives "CombatVictoryVornPips". The caller's buffer is returned so that the
   // call can stand inside another; the text lasts only as long as that buffer.
   snprintf(buffer, size, "CombatVictory%s%s", heroNames[hero], suffix);
   return buffer;
}

void GuiPresentationManager::bindSplashScreens()
{
   // The rows borrow NamedObject, whose slot is a Bound, so the SplashBound values are cast.
   // KXSplashScreenGui is 2, which as a Bound would be CombatEntryGloomOverlay; these slots may
   // therefore index mSplash only, not mBound.
   static const NamedObject splashObjects[] = {
      {"TWSplashScreenGui", Bound(TWSplashScreenGui), isA<GuiBitmapCtrl>},
      {"TWSplashScreenFadeIn", Bound(TWSplashScreenFadeIn), isA<GuiFadeinBitmapCtrl>},
      {"KXSplashScreenGui", Bound(KXSplashScreenGui), isA<GuiBitmapCtrl>},
      {"KXSplashScreenFadeIn", Bound(KXSplashScreenFadeIn), isA<GuiFadeinBitmapCtrl>},
   };
   for (const NamedObject& entry : splashObjects)
      mSplash[entry.slot] = findWithClass(entry.name, entry.hasClass);
}

void GuiPresentationManager::bindObject(Bound which)
{
   for (const NamedObject& entry : namedObjects)
      if (entry.slot == which)
         mBound[which] = findWithClass(entry.name, entry.hasClass);
   // The prompt has no row in namedObjects, so the loop above cannot bind it.
   if (which == InGameItemPresentationClickToContinue)
      mBound[which] = findWithClass(boundName(which), isA<GuiMLTextCtrl>);
}

const char* GuiPresentationManager::boundName(Bound which)
{
   for (const NamedObject& entry : namedObjects)
      if (entry.slot == which)
         return entry.name;
   // Whatever has no row ends up here. A new Bound added without a row would be reported under
   // this name, so the enum and the table must grow together.
   return "InGameItemPresentationClickToContinue";
}

// --- reset -------------------------------------------------------------------------------

void GuiPresentationManager::reset()
{
   // Goes idle at once, without the end steps that endSequence runs.
   state = 0;
   clickingDisabled = false;
   // A sequence stopped midway may have muted the game, and its own later steps will no longer run
   // to undo that.
   SoundSystem::muteInGame(false);
   if (activeBorder)
      activeBorder->setVisible(false);
}

// --- hooks -------------------------------------------------------------------------------

void installPresentationHooks()
{
   // Each function looks the manager up when it is called instead of keeping a pointer, so the
   // table stays usable after destroyInstance. Installing the hooks does not make the manager; the
   // first hook called does, if nothing else has.
   PresentationHooks::Table hooks;
   hooks.isDoingPresentation = [] { return GuiPresentationManager::getInstance()->isDoingPresentation(); };
   hooks.isPausedByPauseMenu = [] { return GuiPresentationManager::getInstance()->pausedByPauseMenu; };
   hooks.isAnimationPaused = [] { return GuiPresentationManager::getInstance()->animationsPaused; };
   hooks.isClickingDisabled = [] { return GuiPresentationManager::getInstance()->clickingDisabled; };
   hooks.setClickingDisabled = [](bool disabled) {
      GuiPresentationManager::getInstance()->clickingDisabled = disabled;
   };
   hooks.startBorderBlink = [] { GuiPresentationManager::getInstance()->startBorderBlink(); };
   // The hook asks the opposite question to getRenderWorld, hence the negation.
   hooks.isWorldHidden = [] { return !GuiPresentationManager::getInstance()->getRenderWorld(); };
   PresentationHooks::registerHooks(hooks);
}
