// The combat-victory screen (states 46-74).  The experience is awarded once,
// in state 46, to every hero below the top level; the panels then only
// replay it: each hero's bar fills while the earned experience counts up,
// level-ups are stamped with their stat gains, the weapon bonus gained from
// the battle's overkill splats pip by pip, the awarded items drop into a bar
// that shakes after each, and clicks lead through the new special attacks
// and the first-time item popups back to the game or to a queued movie.
// A click outside the click waits makes the rest of the screen run 20 times
// faster until the next victory.
//
// Heroes are found in the party by name on every use: script runs in the
// middle of this (experience and level-up callbacks, the first-time tests,
// the popups, the evaluated texts) and may remove one.  For the same reason
// a step moves the state on only while no script started something else.
#include "game/presentation/presentationManager.h"

#include "audio/soundSystem.h"
#include "console/console.h"
#include "console/sim.h"
#include "game/combat/gameState.h"
#include "game/combat/party.h"
#include "game/player.h"
#include "game/presentation/guiShakeSplatCtrls.h"
#include "gui/controls/guiBitmapCtrl.h"
#include "gui/controls/guiLevelCtrl.h"
#include "gui/controls/guiTextCtrl.h"
#include "gui/core/guiTypes.h"
#include "gui/markup/guiMLTextCtrl.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* BarLoopSound = "dovik_ep2/permanent/Global/combatvictory_bar_loop";
constexpr const char* LevelUpSound = "dovik_ep2/permanent/Global/combatvictory_levelup";
constexpr const char* NewAttackSound = "dovik_ep2/permanent/Music_Score/global_newattack";
constexpr const char* PipSound = "dovik_ep2/permanent/Global/combatvictory_weap_dam_bonus";
constexpr const char* ItemSplatSound = "dovik_ep2/permanent/Global/hud_combat_item_splat";
constexpr const char* FadeInPrompt =
   "schedule( 16, 0, \"FadeTextInML\", CombatVictoryClickToContinue, 0.0, 1000.0 / 2000 * 0.0167  );";
constexpr const char* ClearWorldPopups = "schedule( 32, 0, \"xbContextPopupWorldClear\");";
// Five pips for each of the weapon levels 1 to 3. The control names number them 0 to 14, and
// setUpWeaponPips and stepWeaponPips both rely on that numbering.
constexpr S32 PipCount = 15;
// These index mHeroBound and victoryMembers. Their order also matters to stepVictory, which gets
// the hero of states 53 to 55 by subtracting 53 from the state.
constexpr S32 Oskel = 0, Vorn = 1, Prane = 2;

// Null both when nothing has that name and when the object found is of another type, so one test
// by the caller covers both.
template <class T> T* findNamed(const char* name) { return dynamic_cast<T*>(Sim::findObject(name)); }

/// The weapon level the game state holds for the hero (0 without one).
S32 weaponLevel(S32 hero)
{
   // Without a game state the level is 0, which the pip code takes as no weapon: no bonus text and
   // no pips.
   const GameState* game = GameState::instance;
   if (!game)
      return 0;
   return hero == Oskel ? game->OskelCurrentWeapon
                        : hero == Vorn ? game->PlayerCurrentWeapon : game->PraneCurrentWeapon;
}

/// Where xp lies between the level thresholds, 0 to 1 (1 for no span).
F32 barFraction(F32 xp, S32 lo, S32 hi)
{
   // An empty or reversed span counts as full, which also keeps the division below from dividing
   // by zero. With thresholds 100 and 300, an xp of 150 gives 50 / 200 = 0.25.
   if (hi <= lo)
      return 1.0f;
   return std::clamp((xp - F32(lo)) / F32(hi - lo), 0.0f, 1.0f);
}

/// The whole part of an experience figure (which may exceed the integers).
S32 wholePart(F32 value)
{
   // The comparisons are written negated so that a NaN, which fails every ordering test, leaves
   // here instead of reaching the cast. F32(S32_MAX) rounds up to 2 to the power 31, so the strict
   // test below keeps out the values a cast to S32 cannot hold.
   if (!(value > F32(S32_MIN)))
      return S32_MIN;
   if (!(value < F32(S32_MAX)))
      return S32_MAX;
   return S32(value);
}

void setText(GuiTextCtrl* text, const char* value)
{
   // A null control is accepted, so the result of needHero or findNamed can be passed straight in;
   // a missing control then costs its text and not the whole screen.
   if (text)
      text->setText(value);
}

void show(GuiControl* control, bool visible, bool children = false)
{
   if (control)
      control->setVisible(visible, children);
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

/// The next blank-separated token of text from *cursor into token (cut to
/// its size); false at the end.
bool nextToken(const char** cursor, char* token, U32 size)
{
   // The cursor is moved past the token, so repeated calls walk the text: "sword 2" gives "sword",
   // then "2", then false.
   const char* p = *cursor;
   while (*p && isBlank(*p))
      p++;
   if (!*p)
   {
      *cursor = p;
      return false;
   }
   // A token longer than the buffer is still consumed whole; the characters beyond size - 1 are
   // dropped, so the rest of it does not turn up as the next token. The size must be at least 1
   // for the closing zero.
   U32 n = 0;
   while (*p && !isBlank(*p))
   {
      if (n + 1 < size)
         token[n++] = *p;
      p++;
   }
   token[n] = '\0';
   *cursor = p;
   return true;
}

} // namespace

// Looks up one of the hero's bound controls and reports its name when it is missing or of the
// wrong type. Use it where the hero is known to be in the party; the resets cast mHeroBound
// directly, since there a missing control is no news.
template <class T> T* GuiPresentationManager::needHero(S32 hero, HeroBound which)
{
   T* object = dynamic_cast<T*>(mHeroBound[hero][which].getObject());
   if (!object)
   {
      char name[64];
      warnMissing(heroBoundName(hero, which, name, sizeof(name)));
   }
   return object;
}

// Null without a party or when the hero is not in it. The pointer is good only until script runs
// next, so look the member up again after such a call.
Player* GuiPresentationManager::victoryMember(S32 hero) const
{
   const Party* party = bound<Party>(PlayerParty);
   return party ? party->getPlayerByName(heroName(hero)) : nullptr;
}

// --- script entry points ------------------------------------------------------------------

void GuiPresentationManager::beginCombatVictory(S32 experience, const char* items)
{
   // The combat transition is ended before anything of the new victory is stored, because that
   // ending runs script. The state is set last, so stepVictory finds the experience and the item
   // list in place when it enters 46.
   endTakenOverCombat();
   startRun();
   victoryXP = experience;
   storeText(itemList, sizeof(itemList), items, "the victory item list");
   fastForward = false;
   state = 46;
}

// In the four click waits a click steps to the following state, for example from 59 to 60, where
// the hero panels are put away. In other states it leaves the state alone and speeds up the rest.
void GuiPresentationManager::combatVictoryClick()
{
   switch (state)
   {
   case 59:
   case 63:
   case 66:
   case 69:
      state++;
      break;
   default:
      fastForward = true;
      break;
   }
}

// Going back to 72 makes the next step show the following first-time item, or move on to 74 when
// the names are used up. Clicking is enabled again whatever the state is.
void GuiPresentationManager::adventureItemPopupClicked()
{
   clickingDisabled = false;
   if (state == 73)
      state = 72;
}

// Takes the screen down at once from whichever state it is in. It goes straight to 0 and not
// through 74, so combatEndPresentationDone is not called and a queued movie is not started from
// here. Missing controls are passed over without a warning.
void GuiPresentationManager::interruptCombatVictory()
{
   if (GuiMLTextCtrl* prompt = bound<GuiMLTextCtrl>(CombatVictoryClickToContinue))
   {
      prompt->setVisible(false);
      prompt->setAlpha(0.0f);
   }
   for (S32 hero = 0; hero < HeroCount; hero++)
      show(dynamic_cast<GuiControl*>(mHeroBound[hero][HeroGui].getObject()), false);
   resetVictoryPanels();
   show(bound<GuiControl>(CombatVictoryGuiSpecialAttackInfo), false, true);
   show(bound<GuiControl>(CombatVictoryGui), false);
   // The loop would sound on after the screen has gone.
   SoundSystem::stopEventByName(BarLoopSound);
   state = 0;
}

// --- panels -------------------------------------------------------------------------------

void GuiPresentationManager::resetVictoryPanels()
{
   // All three heroes, present or not: a hero's controls may be missing
   // where the hero is not in the party, so this says nothing about them.
   static const HeroBound hidden[] = {HeroLevelUpStamp, HeroMaxLevelBmp, HeroLevelupBackground,
                                      HeroHitPointsBackground, HeroNewAttackSplat, HeroPips};
   for (S32 hero = 0; hero < HeroCount; hero++)
   {
      for (HeroBound which : hidden)
         show(dynamic_cast<GuiControl*>(mHeroBound[hero][which].getObject()), false);
      // With no pips left, stepWeaponPips passes straight over the hero. This matters for a hero
      // who is not in the party, whose record setUpWeaponPips will not fill in.
      victoryMembers[hero].pipsLeft = 0;
   }
   show(bound<GuiControl>(CombatVictoryGuiItems), false, true);
   show(bound<GuiControl>(CombatVictoryGuiSpecialAttackInfo), false, true);
   currentAttackPanel = nullptr;
}

// Writes the panel as it stood before the battle's award and then gives the award. The order
// matters: xp, level and thresholds are read before addXP, so the count-up has an old value to
// start from.
void GuiPresentationManager::initVictoryPanel(S32 hero)
{
   Player* member = victoryMember(hero);
   if (!member)
      return;
   VictoryMember& record = victoryMembers[hero];
   const S32 xp = member->getXP();
   const S32 level = member->getLevel();
   const S32 lo = member->getXPForLevel(level);
   const S32 hi = member->getXPForLevel(level + 1);
   // A threshold of -1 for the next level means there is none. Such a hero gets no experience,
   // shows "--" as earned and has the max-level bitmap in place of the bar.
   record.atMaxLevel = hi == -1;

   char text[64];
   snprintf(text, sizeof(text), "Experience: %d", xp);
   setText(needHero<GuiTextCtrl>(hero, HeroExperience), text);
   if (record.atMaxLevel)
      strCopy(text, "Earned: --");
   else
      snprintf(text, sizeof(text), "Earned: %d", victoryXP);
   setText(needHero<GuiTextCtrl>(hero, HeroEarnedText), text);
   snprintf(text, sizeof(text), "Level %d", level);
   setText(needHero<GuiTextCtrl>(hero, HeroLevel), text);

   if (hero == Vorn && GameState::instance)
      if (GuiTextCtrl* name = need<GuiTextCtrl>(CombatVictoryVornName))
      {
         const char* vornName = GameState::instance->VornName ? GameState::instance->VornName : "";
         name->setText(vornName);
         // A name of up to 9 characters keeps the normal profile; from 10 on the small one is
         // used.
         const char* profileName = strLength(vornName) > 9 ? "CombatVictoryGuiNameTextProfileSmall"
                                                           : "CombatVictoryGuiNameTextProfile";
         if (GuiControlProfile* profile = findNamed<GuiControlProfile>(profileName))
            name->setControlProfile(profile);
      }

   GuiLevelCtrl* bar = needHero<GuiLevelCtrl>(hero, HeroExperienceBar);
   if (record.atMaxLevel)
   {
      show(bar, false);
      show(needHero<GuiControl>(hero, HeroMaxLevelBmp), true);
   }
   else if (bar)
   {
      bar->setVisible(true);
      bar->setValue(barFraction(F32(xp), lo, hi));
   }

   // The replay's own copy of the hero's progress. The member already has the new total after the
   // addXP below, so the count-up must advance these two and not read the member's xp or level.
   record.shownXP = F32(xp);
   record.shownLevel = level;
   if (!record.atMaxLevel)
      member->addXP(victoryXP);
   record.newAttackName = nullptr;
}

// Awards the whole weapon bonus at once and leaves the pips looking as they did before;
// stepWeaponPips then reveals the gain one at a time from pipsLeft.
void GuiPresentationManager::setUpWeaponPips(S32 hero)
{
   Player* member = victoryMember(hero);
   if (!member)
      return;
   const S32 current = member->getCurrentWeaponDamageBonus();
   S32 overkill = member->getPerfectSpecialKills();
   const S32 level = weaponLevel(hero);
   if (level >= 1 && level <= 3)
   {
      // The bonus is capped at 5 per weapon level. At level 1 with a bonus of 3 and 4 overkills, 7
      // exceeds 5, so 2 are awarded. A bonus already above the cap makes the figure negative,
      // which the later tests treat as nothing to award.
      const S32 cap = 5 * level;
      if (S64(current) + overkill > cap)
         overkill = cap - current;
   }
   else
      overkill = 0;
   victoryMembers[hero].pipsLeft = overkill;

   GuiTextCtrl* bonusText = needHero<GuiTextCtrl>(hero, HeroWeaponDamageBonus);
   if (level <= 0)
   {
      setText(bonusText, "");
      return;
   }
   // The text shows the final figure from the start, with the new pips included, although they
   // have yet to splat.
   const S32 bonus = overkill > 0 ? member->addWeaponDamageBonus(overkill)
                                  : member->getCurrentWeaponDamageBonus();
   const S64 damage = S64(bonus) * Con::getIntVariable("$DOVIK::Combat::OverKillBonus");
   char text[128];
   snprintf(text, sizeof(text), "Overkill Bonus: +%d damage", S32(damage));
   setText(bonusText, text);
   show(needHero<GuiControl>(hero, HeroPips), true);

   if (level > 3)
      return;
   for (S32 i = 0; i < PipCount; i++)
   {
      char name[64];
      snprintf(name, sizeof(name), "CombatVictory%sWeaponPip%d", heroName(hero), i);
      GuiBitmapCtrl* pip = findNamed<GuiBitmapCtrl>(name);
      if (!pip)
      {
         warnMissing(name);
         continue;
      }
      // Level 1 shows pips 0 to 4, level 2 shows 0 to 9 and level 3 all 15.
      if ((level == 1 && i > 4) || (level == 2 && i > 9))
         pip->setVisible(false);
      else
      {
         pip->setVisible(true);
         // current is the bonus from before the award, so the pips about to be splatted start out
         // in the dot_i look.
         pip->setBitmap(i < current ? "dovik/data/ui/agency/dot_n" : "dovik/data/ui/agency/dot_i");
      }
   }
}

// --- count-up -----------------------------------------------------------------------------

S32 GuiPresentationManager::countUpExperience(F32 dt)
{
   // The record of a hero outside the party is not refreshed in state 46 and may hold this back.
   // That does no harm: the count then simply runs until xpLeft is used up.
   bool allAtTop = true;
   for (const VictoryMember& record : victoryMembers)
      allAtTop = allAtTop && record.atMaxLevel;
   if (allAtTop || xpLeft <= 0.0f)
      return 51;
   // One step is taken from xpLeft and added to each hero's bar, as each earns the full amount.
   // With 300 xp and an xpCountTime of 2 the rate is 150 a second, so a dt of 0.1 moves 15; the
   // last step is cut to what is left.
   F32 step = dt * xpRate;
   if (xpLeft >= step)
      xpLeft -= step;
   else
   {
      step = xpLeft;
      xpLeft = 0.0f;
   }
   S32 next = 49;
   for (S32 hero = 0; hero < HeroCount; hero++)
   {
      // Tested anew for each hero, because the script that showLevelUp evaluates for the hero
      // before may have removed this one. fillExperienceBar and showLevelUp use the member without
      // a test of their own.
      if (!victoryMember(hero) || victoryMembers[hero].atMaxLevel)
         continue;
      if (fillExperienceBar(hero, step))
      {
         showLevelUp(hero);
         // Starts the pause of state 50 from zero. When several heroes rise in the same step they
         // share one pause.
         victoryTimer = 0.0f;
         next = 50;
      }
   }
   return next;
}

// Moves the hero's replay on by step and returns true when it reaches a new level. The caller must
// have made sure that the hero is in the party and not at the top level, so hi is a real threshold
// here.
bool GuiPresentationManager::fillExperienceBar(S32 hero, F32 step)
{
   Player* member = victoryMember(hero);
   VictoryMember& record = victoryMembers[hero];
   const S32 lo = member->getXPForLevel(record.shownLevel);
   const S32 hi = member->getXPForLevel(record.shownLevel + 1);
   record.shownXP += step;
   bool levelUp = false;
   F32 value;
   // At most one level is gained per call, and the surplus stays in shownXP. With a threshold of
   // 500, 480 plus a step of 30 gives 510: the bar shows full, and the next call measures 510
   // against the next level's thresholds.
   if (record.shownXP >= F32(hi))
   {
      record.shownLevel++;
      if (member->getXPForLevel(record.shownLevel + 1) == -1)
         record.atMaxLevel = true;
      levelUp = true;
      value = 1.0f;
   }
   else
      value = barFraction(record.shownXP, lo, hi);

   GuiLevelCtrl* bar = needHero<GuiLevelCtrl>(hero, HeroExperienceBar);
   char experience[64], earned[64];
   if (record.atMaxLevel)
   {
      show(bar, false);
      show(needHero<GuiControl>(hero, HeroMaxLevelBmp), true);
      // At the top level the replay ends for this hero, so the text jumps to the member's real
      // total instead of the partly counted shownXP.
      snprintf(experience, sizeof(experience), "Experience: %d", member->getXP());
      strCopy(earned, "Earned: --");
   }
   else
   {
      if (bar)
         bar->setValue(value);
      snprintf(experience, sizeof(experience), "Experience: %d", wholePart(record.shownXP));
      snprintf(earned, sizeof(earned), "Earned: %d", wholePart(xpLeft));
   }
   setText(needHero<GuiTextCtrl>(hero, HeroExperience), experience);
   setText(needHero<GuiTextCtrl>(hero, HeroEarnedText), earned);
   return levelUp;
}

// Fills in the level-up part of the hero's panel. Lines without a gain are hidden again, since an
// earlier level-up in the same count may have shown them; the background appears only if at least
// one stat rose.
void GuiPresentationManager::showLevelUp(S32 hero)
{
   Player* member = victoryMember(hero);
   VictoryMember& record = victoryMembers[hero];
   // The gains of the member's last real level-up: hit points, combat as
   // attack, toughness as defence, speed.
   struct Gain
   {
      HeroBound text;
      const char* format;
      S32 amount;
   };
   const Gain gains[] = {
      {HeroHitPointsText, "Hit Points +%d", member->getIncreaseAmount(0)},
      {HeroAttackText, "Attack +%d", member->getIncreaseAmount(1)},
      {HeroDefenceText, "Defense +%d", member->getIncreaseAmount(3)},
      {HeroSpeedText, "Speed +%d", member->getIncreaseAmount(4)},
   };
   bool anyGain = false;
   for (const Gain& gain : gains)
      anyGain = anyGain || gain.amount > 0;
   show(needHero<GuiControl>(hero, HeroLevelupBackground), anyGain);
   show(needHero<GuiControl>(hero, HeroLevelUpStamp), true);
   for (const Gain& gain : gains)
   {
      const bool hitPoints = gain.text == HeroHitPointsText;
      if (gain.amount > 0)
      {
         if (hitPoints)
            show(needHero<GuiControl>(hero, HeroHitPointsBackground), true);
         char text[128];
         snprintf(text, sizeof(text), gain.format, gain.amount);
         GuiTextCtrl* control = needHero<GuiTextCtrl>(hero, gain.text);
         setText(control, text);
         show(control, true);
      }
      else if (hitPoints)
         show(needHero<GuiControl>(hero, HeroHitPointsBackground), false);
      else
         show(needHero<GuiControl>(hero, gain.text), false);
   }

   if (member->getIncreaseFlags() & ShapeBase::MoreAttacks)
   {
      // The string table keeps the name alive on its own, so showAttackPanel can use it many
      // states later. A further level-up with a new attack overwrites it, and only the last one
      // gets a panel.
      record.newAttackName = StringTable->insert(member->getHighestAttackName());
      if (GuiSplatCtrl* splat = needHero<GuiSplatCtrl>(hero, HeroNewAttackSplat))
      {
         splat->setVisible(true, true);
         splat->splat();
      }
   }
   char text[128];
   snprintf(text, sizeof(text), "Level %d", record.shownLevel);
   setText(needHero<GuiTextCtrl>(hero, HeroLevel), text);

   if (hero == Oskel)
   {
      if (GuiBitmapCtrl* icon = need<GuiBitmapCtrl>(CombatVictoryOskelIcon))
         icon->setBitmap("dovik/data/ui/dialog/Dialog_Oskel_happy");
   }
   else if (hero == Prane)
   {
      if (GuiBitmapCtrl* icon = need<GuiBitmapCtrl>(CombatVictoryPraneIcon))
         icon->setBitmap("dovik/data/ui/dialog/Dialog_Prane_happy");
   }
   else
      evaluateScript("CombatVictorySetHappyCrap();");
   SoundSystem::playEvent(LevelUpSound);
}

// --- special attacks and prompts ----------------------------------------------------------

bool GuiPresentationManager::showAttackPanel(S32 hero)
{
   const StringTableEntry attack = victoryMembers[hero].newAttackName;
   if (!victoryMember(hero) || !attack)
      return false;
   // The attack name is cut to 127 characters. With the 16 of the prefix that leaves room for a
   // hero name of up to 16 and the closing zero.
   char name[160];
   snprintf(name, sizeof(name), "CombatVictoryGui%s%.127s", heroName(hero), attack);
   GuiControl* panel = findNamed<GuiControl>(name);
   if (!panel)
      panel = findNamed<GuiControl>("CombatVictoryGuiDEFAULT");
   if (!panel)
      warnMissing("CombatVictoryGuiDEFAULT");
   // Remembered so that the next hero's state can hide it. It may be null when the default panel
   // is missing too; the result is still true, so the screen stops for the click as usual.
   currentAttackPanel = panel;
   show(panel, true, true);
   SoundSystem::playEvent(NewAttackSound);
   return true;
}

// Makes the prompt visible but fully transparent, so that the scheduled fade has something to
// bring up.
void GuiPresentationManager::showClickPrompt()
{
   if (GuiMLTextCtrl* prompt = need<GuiMLTextCtrl>(CombatVictoryClickToContinue))
   {
      prompt->setVisible(true);
      prompt->setOpacity(0.0f, true);
   }
   evaluateScript(FadeInPrompt);
}

// --- weapon pips --------------------------------------------------------------------------

void GuiPresentationManager::stepWeaponPips(S32 hero, S32 next, F32 dt)
{
   // Sets the state itself when the hero has nothing left to splat, which is why stepVictory
   // returns after calling it and does not apply a next state of its own.
   Player* member = victoryMember(hero);
   VictoryMember& record = victoryMembers[hero];
   if (!member || record.pipsLeft <= 0 || weaponLevel(hero) <= 0)
   {
      state = next;
      return;
   }
   if (victoryTimer < victoryBeat)
   {
      victoryTimer += dt;
      return;
   }
   // The member's bonus already contains the award, so subtracting what is left gives the next pip
   // in order. A bonus raised from 3 to 5 has pipsLeft 2: pip 3 lands first, then pip 4.
   const S32 index = member->getCurrentWeaponDamageBonus() - record.pipsLeft;
   record.pipsLeft--;
   char name[64];
   snprintf(name, sizeof(name), "CombatVictory%sWeaponPip%d", heroName(hero), index);
   if (GuiBitmapCtrl* pip = findNamed<GuiBitmapCtrl>(name))
      pip->setBitmap("dovik/data/ui/agency/dot_splat");
   else
      warnMissing(name);
   SoundSystem::playEvent(PipSound);
   // Makes the next pip wait a full beat, even when it belongs to the next hero.
   victoryTimer = 0.0f;
}

// --- awarded items ------------------------------------------------------------------------

S32 GuiPresentationManager::beginAwardItems()
{
   // Cleared before the early returns below, because state 70 uses this text to decide whether
   // popups follow. Names from an earlier victory would otherwise come up again.
   firstTimeItems[0] = '\0';
   nextFirstTimeItem = 0;
   if (!itemList[0])
      return 58;
   // The first-time test is script: walk a copy, and stop when it started
   // something else.
   char list[sizeof(itemList)];
   strCopy(list, itemList);
   const char* cursor = list;
   itemCount = 0;
   while (itemCount < MaxItemKinds)
   {
      char name[sizeof(itemList)], count[sizeof(itemList)];
      // A name without a count after it ends the list.
      if (!nextToken(&cursor, name, sizeof(name)) || !nextToken(&cursor, count, sizeof(count)))
         break;
      // A name that is no item is skipped with its count.
      if (!findNamed<ShapeBaseData>(name))
         continue;
      char asked[65];
      strCopyN(asked, name, sizeof(asked) - 1);
      asked[sizeof(asked) - 1] = '\0';
      if (Con::executef("testAndSetForFirstTimeReceivingItem", asked)[0] == '1')
      {
         // Names are kept separated by blanks, the form showNextItemPopup reads back. One that
         // does not fit with its blank and closing zero is left out whole and so gets no popup.
         const size_t used = strLength(firstTimeItems);
         const size_t length = strLength(name);
         if (used + length + 1 < sizeof(firstTimeItems))
         {
            memcpy(firstTimeItems + used, name, length);
            firstTimeItems[used + length] = ' ';
            firstTimeItems[used + length + 1] = '\0';
         }
      }
      if (state != 56)
         return state;
      // Looked up a second time on purpose: the script just run may have deleted the datablock
      // found above.
      ShapeBaseData* data = findNamed<ShapeBaseData>(name);
      if (!data)
         continue;
      const bool isMax = strcmp(count, "MAX") == 0;
      S32 entry = -1;
      // Repeats of an item share one slot, so "sword 2 sword 3" becomes a single entry of 5. The
      // sum is made in 64 bits and clamped, so large counts cannot overflow.
      for (S32 i = 0; i < itemCount; i++)
         if (itemData[i] && itemData[i]->getName() && strcmp(itemData[i]->getName(), name) == 0)
            entry = i;
      if (entry >= 0)
      {
         if (!isMax)
            itemCounts[entry] =
               S32(std::clamp<S64>(S64(itemCounts[entry]) + strToInt(count), S32_MIN, S32_MAX));
         continue;
      }
      itemData[itemCount] = data;
      // A count of 0 stands for MAX: dropNextItem then shows the overlay in place of a number.
      itemCounts[itemCount] = isMax ? 0 : strToInt(count);
      itemCount++;
   }
   if (itemCount == 0)
      return 58;

   char barName[64];
   // There is one bar per number of kinds: three different items use CombatVictoryGuiItemBar3.
   snprintf(barName, sizeof(barName), "CombatVictoryGuiItemBar%d", itemCount);
   itemBar = findNamed<GuiControl>(barName);
   // Without its bar no item can land: the items are left out.
   if (!itemBar)
   {
      warnMissing(barName);
      return 58;
   }
   setVisible(CombatVictoryGuiItems, true);
   itemBar->setVisible(true);
   itemsLeft = itemCount;
   // dropNextItem wants the timer above the beat, so the first item falls after one more tick and
   // not after a whole beat.
   victoryTimer = victoryBeat;
   // Marks the shake as already over, so the bar rests until the first item lands.
   barShakeTimer = barShakeTime;
   // The rest position is taken once, before any shake. stepAwardItems adds its offsets to this
   // and not to the current position, so the bar cannot drift.
   barRestX = S32(itemBar->getPosition().x);
   barRestY = S32(itemBar->getPosition().y);
   splatInProgress = false;
   mCurrentSplatCtrl = nullptr;
   startBarShake();
   return 57;
}

// Does one of three things per call: starts the next item's splat when its beat is up, waits for
// the running splat to land, or lets the timer run. The timer stands still during a splat, so the
// beat between items counts from the landing.
void GuiPresentationManager::dropNextItem(F32 dt)
{
   if (victoryTimer > victoryBeat && itemsLeft > 0)
   {
      // The item's slot. The bar's children come in pairs, background first: item 1 uses child 2
      // for the background and child 3 for the icon splat. The icon splat in turn holds the icon
      // as child 0 and the count text as child 1.
      const S32 i = itemCount - itemsLeft;
      GuiControl* bar = itemBar;
      auto child = [](GuiControl* parent, U32 index) -> SimObject* {
         // A null parent gives a null child, so the lookups can be chained and one missing control
         // shows up in the test below. If the bar itself has gone, each remaining item is skipped
         // the same way.
         return parent && index < parent->size() ? parent->at(index) : nullptr;
      };
      GuiSplatCtrl* iconSplat = dynamic_cast<GuiSplatCtrl*>(child(bar, 2 * i + 1));
      GuiSplatCtrl* background = dynamic_cast<GuiSplatCtrl*>(child(bar, 2 * i));
      GuiTextCtrl* countText = dynamic_cast<GuiTextCtrl*>(child(iconSplat, 1));
      GuiBitmapCtrl* icon = dynamic_cast<GuiBitmapCtrl*>(child(iconSplat, 0));
      const char* missing = !iconSplat    ? "icon splat"
                            : !background ? "background splat"
                            : !countText  ? "icon text"
                            : !icon       ? "icon image"
                                          : nullptr;
      // An item whose slot lacks a control is left out (waiting for the
      // control would hold the screen for good); the next comes a beat later.
      if (missing)
      {
         char text[96];
         snprintf(text, sizeof(text), "AwardItemsSplat: can't find %s control!", missing);
         warnOnce(text);
         victoryTimer = 0.0f;
         itemsLeft--;
         return;
      }
      if (const ShapeBaseData* data = itemData[i])
      {
         char bitmap[300];
         snprintf(bitmap, sizeof(bitmap), "%s_n", data->iconBitmap ? data->iconBitmap : "");
         icon->setBitmap(bitmap);
         icon->lookUpTooltipID(U32(data->tooltipStringID));
      }
      icon->setVisible(true);
      iconSplat->setVisible(true);
      GuiBitmapCtrl* maxOverlay = dynamic_cast<GuiBitmapCtrl*>(child(icon, 0));
      if (itemCounts[i] != 0)
      {
         char text[32];
         snprintf(text, sizeof(text), "x%d", itemCounts[i]);
         countText->setText(text);
         countText->setVisible(true);
         show(maxOverlay, false);
      }
      else
      {
         countText->setVisible(false);
         show(maxOverlay, true);
      }
      background->setVisible(true);
      if (GuiControl* first = dynamic_cast<GuiControl*>(child(background, 0)))
         first->setVisible(true);
      // When fast-forwarding, the controls just appear; the next call treats the item as landed
      // without waiting for a splat.
      if (!fastForward)
      {
         iconSplat->splat();
         background->splat();
      }
      mCurrentSplatCtrl = iconSplat;
      victoryTimer = 0.0f;
      itemsLeft--;
      splatInProgress = true;
      SoundSystem::playEvent(ItemSplatSound);
   }
   else if (splatInProgress)
   {
      GuiSplatCtrl* splat = mCurrentSplatCtrl;
      if (!splat)
      {
         // The control went during its splat: the item has landed all the
         // same, and waiting for it would hold the screen for good.
         warnOnce("AwardItemsSplat: can't find mCurrentSplatCtrl!");
         splatInProgress = false;
         return;
      }
      if (splat->isSplatting() && !fastForward)
         return;
      // Starts the shake: stepAwardItems moves the bar while this timer is below barShakeTime.
      barShakeTimer = 0.0f;
      barShake.init();
      splatInProgress = false;
   }
   else
      victoryTimer += dt;
}

// Runs the item drop and the bar's shake side by side, and sets the state itself when both are
// done.
void GuiPresentationManager::stepAwardItems(F32 dt)
{
   dropNextItem(dt);
   GuiControl* bar = itemBar;
   barShakeTimer += dt;
   if (barShakeTimer >= barShakeTime)
   {
      if (bar)
         bar->setPosition(Point2F(F32(barRestX), F32(barRestY)));
      // Reached only when no shake is running, so the shake of the last item finishes and the bar
      // is back at rest before the prompt comes up.
      if (itemsLeft == 0 && !splatInProgress)
         state = 58;
      return;
   }
   barShake.update(dt);
   const Point3F offset = barShake.getTransform().getPosition();
   if (bar)
      bar->setPosition(Point2F(F32(barRestX + S32(offset.x)), F32(barRestY + S32(offset.y))));
}

// Shows the popup for the next queued name and returns false when none is left. The offset is
// limited to the text's length, so it cannot point past the end.
bool GuiPresentationManager::showNextItemPopup()
{
   char name[sizeof(firstTimeItems)];
   const char* cursor = firstTimeItems + std::min<size_t>(nextFirstTimeItem, strLength(firstTimeItems));
   if (!nextToken(&cursor, name, sizeof(name)))
      return false;
   // Kept as an offset just after the name, so the next call goes on with the one behind it.
   nextFirstTimeItem = U32(cursor - firstTimeItems);
   Con::executef("ShowAdventureItemPopup", name);
   return true;
}

// --- the states ---------------------------------------------------------------------------

void GuiPresentationManager::stepVictory(F32 dt)
{
   // Scales all the timers below together, count-up and bar shake included: a tick of 0.02 counts
   // as 0.4. Waits for a click are not shortened, as they do not look at dt.
   if (fastForward)
      dt *= 20.0f;
   // Script called from a step may start another sequence or end this one:
   // the step's next state counts only while the state is still its own.
   const S32 current = state;
   S32 next = current;
   switch (current)
   {
   case 46:
      SoundSystem::setAmbienceVolume(1.0f);
      resetVictoryPanels();
      SoundSystem::pauseInGameCombatEntry(false);
      if (need<Party>(PlayerParty))
         for (S32 hero = 0; hero < HeroCount; hero++)
            if (victoryMember(hero))
            {
               // This is where the awards are really given; the later states only show them.
               // Entering 46 twice for one battle would give the experience and the weapon bonus
               // twice.
               initVictoryPanel(hero);
               setUpWeaponPips(hero);
            }
      for (S32 i = 0; i < MaxItemKinds; i++)
      {
         itemData[i] = nullptr;
         itemCounts[i] = 0;
      }
      itemCount = itemsLeft = 0;
      itemBar = nullptr;
      xpLeft = F32(victoryXP);
      // Sets the rate so that the count-up takes xpCountTime in all, however much was earned;
      // pauses for level-ups come on top.
      xpRate = F32(victoryXP) / xpCountTime;
      next = 47;
      break;
   case 47:
      setVisible(CombatVictoryGui, true);
      for (S32 hero = 0; hero < HeroCount; hero++)
         if (victoryMember(hero))
            show(needHero<GuiControl>(hero, HeroGui), true);
      victoryTimer = 0.0f;
      // A click this early skips the opening pause of three beats and, with it, the start of the
      // loop sound.
      next = fastForward ? 49 : 48;
      break;
   case 48:
      victoryTimer += dt;
      if (victoryTimer > 3.0f * victoryBeat)
      {
         SoundSystem::playEvent(BarLoopSound);
         next = 49;
      }
      break;
   case 49:
      next = countUpExperience(dt);
      break;
   case 50:
      SoundSystem::stopEventByName(BarLoopSound);
      if (fastForward)
         next = 49;
      else
      {
         victoryTimer += dt;
         if (victoryTimer > 2.0f * victoryBeat)
         {
            SoundSystem::playEvent(BarLoopSound);
            next = 49;
         }
      }
      break;
   case 51:
      SoundSystem::stopEventByName(BarLoopSound);
      // victoryTimer goes on from where the count-up left it.
      if (fastForward)
         next = 52;
      else
      {
         victoryTimer += dt;
         if (victoryTimer > 2.0f * victoryBeat)
            next = 52;
      }
      break;
   case 52:
      // A full beat on the timer lets the first pip land at once.
      victoryTimer = victoryBeat;
      next = 53;
      break;
   case 53:
   case 54:
   case 55:
      // States 53, 54 and 55 serve Oskel, Vorn and Prane in turn, and the last one leads on to the
      // items in 56.
      stepWeaponPips(current - 53, current == 55 ? 56 : current + 1, dt);
      return;
   case 56:
      next = beginAwardItems();
      break;
   case 57:
      stepAwardItems(dt);
      return;
   case 58:
      if (GuiMLTextCtrl* prompt = need<GuiMLTextCtrl>(CombatVictoryClickToContinue))
      {
         prompt->setVisible(true);
         prompt->setAlpha(0.0f);
      }
      next = 59;
      evaluateScript(FadeInPrompt);
      evaluateScript(ClearWorldPopups);
      break;
   case 59:
   case 63:
   case 66:
   case 69:
      // The click moves these on (combatVictoryClick).
      break;
   case 60:
      setVisible(CombatVictoryClickToContinue, false);
      for (S32 hero = 0; hero < HeroCount; hero++)
         show(dynamic_cast<GuiControl*>(mHeroBound[hero][HeroGui].getObject()), false);
      resetVictoryPanels();
      if (GuiBitmapCtrl* icon = need<GuiBitmapCtrl>(CombatVictoryOskelIcon))
         icon->setBitmap("dovik/data/ui/dialog/Dialog_Oskel_angry");
      if (GuiBitmapCtrl* icon = need<GuiBitmapCtrl>(CombatVictoryPraneIcon))
         icon->setBitmap("dovik/data/ui/dialog/Dialog_Prane_angry");
      next = 61;
      evaluateScript("CombatVictorySetNormalCrap();");
      // The script just evaluated may have started another sequence; the attack info must not be
      // shown over that.
      if (state == current)
         setVisible(CombatVictoryGuiSpecialAttackInfo, true);
      break;
   case 61:
      // Each hero has three states: show the panel, bring up the prompt, wait for the click.
      // Without a new attack all three are skipped, here from 61 to 64.
      next = showAttackPanel(Oskel) ? 62 : 64;
      break;
   case 64:
   case 67:
      // Hides the panel of the hero before. It is null when no panel has been shown yet, since
      // state 60 cleared it.
      if (GuiControl* panel = currentAttackPanel)
         panel->setVisible(false);
      // From 64 this leads to 65 with a panel for Vorn and to 67 without; from 67 to 68 with one
      // for Prane and to 70 without.
      next = showAttackPanel(current == 64 ? Vorn : Prane) ? current + 1 : current + 3;
      break;
   case 62:
   case 65:
   case 68:
      next = current + 1;
      showClickPrompt();
      break;
   case 70:
      if (GuiControl* info = need<GuiControl>(CombatVictoryGuiSpecialAttackInfo))
         info->setVisible(false, true);
      setVisible(CombatVictoryGui, false);
      // First-time items get their popups only after the victory screen is down; without such
      // items the end follows directly.
      next = firstTimeItems[0] ? 71 : 74;
      break;
   case 71:
      nextFirstTimeItem = 0;
      [[fallthrough]];
   case 72:
      // 73 is set before the popup's script runs, which may click at once.
      state = 73;
      // The second test leaves alone a state that the popup's script has changed. A click from
      // inside that script has already set 72, and the next step then shows the following popup.
      if (!showNextItemPopup() && state == 73)
         state = 74;
      return;
   case 73:
      break;
   case 74:
      setVisible(CombatVictoryClickToContinue, false);
      // Set to 0 before the callback, so that any other value afterwards shows that the callback
      // started a sequence.
      state = 0;
      Con::executef("combatEndPresentationDone", "1");
      // The callback may have started a sequence of its own: it keeps the
      // screen, and a queued movie stays queued.
      if (state != 0)
         return;
      // Either the queued movie takes the screen or the main interface is enabled again, not both.
      if (nisPending)
         beginQueuedNIS();
      else
         evaluateScript("PlayGUI::enableMainGUI();");
      return;
   default:
      break;
   }
   // Applies the step's result only if no script changed the state meanwhile. The cases that set
   // the state themselves return before this line.
   if (state == current)
      state = next;
}
