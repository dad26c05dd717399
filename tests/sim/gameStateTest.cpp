// What scripts cannot see of the story-progress record: the update-mask bit
// a change by name sets, the registered instance and a ghost's name.
#include "console/console.h"
#include "console/sim.h"
#include "core/stringTable.h"
#include "game/combat/attack.h"
#include "game/combat/gameState.h"
#include "game/combat/levelStats.h"

#include <gtest/gtest.h>

namespace {

/// A game state that stands for a client's copy.
struct GhostGameState : GameState
{
   // Set in the constructor so the flag is already there when registerObject runs, since
   // registration decides both the name and GameState::instance.
   GhostGameState() { mNetFlags |= IsGhost; }
};

// Without a name the object is registered anonymously. The caller owns the result and ends it with
// deleteObject. The check is an EXPECT because a fatal gtest assertion cannot be used in a
// function that returns a value.
GameState* addGameState(const char* name = nullptr)
{
   auto* state = new GameState;
   EXPECT_TRUE(name ? state->registerObject(name) : state->registerObject());
   return state;
}

TEST(GameStateTest, ChangesByNameSetTheDirtyFlagAndTheBitOfTheirPrefix)
{
   // The bit is the mask value the change must add. Zero, as for GameDifficulty, means that the
   // change marks the state dirty but adds no update bit.
   struct Case
   {
      const char* field;
      const char* value;
      U32 bit;
   } cases[] = {
      {"movie_intro", "1", 8},        {"GameDifficulty", "2", 0},   {"Miss_Fair", "1", 1},
      {"Pos_Vorn", "1 2 3", 2},       {"CurrentMission", "a", 2},   {"NPC_Guard", "1", 128},
      {"collect_BonusComic", "1", 32}, {"adv_hobomeat", "2", 64},   {"MKY_card1", "3", 256},
      {"DLG_selectedChoices", "1 2", 512}, {"stats_GRsKilled", "4", 1024},
      {"Tutorial_Level_Up", "1", 2048}, {"Crap_Parts", "5", 16},
   };
   for (const Case& c : cases)
   {
      GameState* state = addGameState();
      // Taken after registration, so bits already set on a new object do not count. Masking with
      // ~before leaves just what the assignment added, and a fresh state per case keeps bits from
      // piling up.
      U32 before = state->getDirtyMask();
      state->setDataField(StringTable->insert(c.field), nullptr, c.value);
      EXPECT_TRUE(state->dirty) << c.field;
      EXPECT_EQ(state->getDirtyMask() & ~before, c.bit) << c.field;
      state->deleteObject();
   }
}

TEST(GameStateTest, CodeHelpersTouchOnlyTheBitsTheyName)
{
   GameState* state = addGameState();
   U32 before = state->getDirtyMask();
   state->unlockMap();
   EXPECT_EQ(state->getDirtyMask(), before);
   // Adds 16, the same bit that setting Crap_Parts by name adds, but leaves dirty false: the
   // helper bypasses the path by name that sets the flag.
   state->updateCrap("1 2");
   EXPECT_EQ(state->getDirtyMask() & ~before, 16u);
   EXPECT_FALSE(state->dirty);

   CrapColor red{0.5f, 0.25f, 1.0f, 1.0f};
   // The first color goes to the R slot of index 15, so its s of 0.25 is read back there. A
   // default CrapColor leaves -1 as the h of the G slot.
   state->setCrapColors(15, red, CrapColor(), CrapColor());
   EXPECT_EQ(state->Crap_ColorR[15].s, 0.25f);
   EXPECT_EQ(state->Crap_ColorG[15].h, -1.0f);
   state->deleteObject();
}

TEST(GameStateTest, TheLastServerObjectIsRegisteredAndAnyRemovalClearsIt)
{
   GameState* first = addGameState();
   EXPECT_EQ(GameState::instance, first);
   GameState* second = addGameState();
   EXPECT_EQ(GameState::instance, second);
   // The first state is no longer the registered instance, yet its removal resets the pointer,
   // even though the second state is still alive.
   first->deleteObject();
   EXPECT_EQ(GameState::instance, nullptr);
   second->deleteObject();
}

TEST(GameStateTest, AGhostTakesTheGameStateNameOnlyWhenItIsFree)
{
   auto* ghost = new GhostGameState;
   ASSERT_TRUE(ghost->registerObject());
   EXPECT_STREQ(ghost->getName(), "KXAGameState");
   EXPECT_EQ(GameState::instance, nullptr);
   ghost->setDataField(StringTable->insert("movie_intro"), nullptr, "1");
   EXPECT_FALSE(ghost->dirty);

   auto* second = new GhostGameState;
   ASSERT_TRUE(second->registerObject());
   // The first ghost still holds the name, so the second stays nameless instead of failing to
   // register.
   EXPECT_EQ(second->getName(), nullptr);
   second->deleteObject();
   ghost->deleteObject();
}

} // namespace

namespace {

TEST(StatBonusTest, SumsTheEntriesOfTheCategoryWhoseFlagHoldsAndAsksNothingForCategoryZero)
{
   // The script function answers for a flag and counts its calls, so the test can tell how often
   // getStatBonus asked as well as what it summed.
   Con::evaluate("$flagAsked = 0;"
                 "function TestGameStateFlag(%flag) { $flagAsked++; return %flag $= \"On\" ? \"1\" : \"0\"; }");
   auto* bonus = new GameStateBonusCalculator;
   ASSERT_TRUE(bonus->registerObject());
   const char* flags[] = {"On", "Off", "On"};
   const S32 amounts[] = {5, 7, 11};
   for (U32 i = 0; i < 3; ++i)
   {
      bonus->gameStateField[i] = StringTable->insert(flags[i]);
      bonus->statBonusCategory[i] = GameStateBonusCalculator::Combat;
      bonus->bonusAmount[i] = amounts[i];
   }
   // The entries flagged On give 5 + 11 = 16, and the 7 behind Off is left out. The count of 3
   // shows one question per filled entry.
   EXPECT_EQ(bonus->getStatBonus(GameStateBonusCalculator::Combat), 16);
   EXPECT_EQ(Con::getIntVariable("$flagAsked"), 3);
   EXPECT_EQ(bonus->getStatBonus(GameStateBonusCalculator::HP), 0);
   EXPECT_EQ(bonus->getStatBonus(GameStateBonusCalculator::Toughness), 0);
   EXPECT_EQ(bonus->getStatBonus(GameStateBonusCalculator::Undefined), 0);
   EXPECT_EQ(Con::getIntVariable("$flagAsked"), 3);
   bonus->deleteObject();
}

} // namespace

namespace {

TEST(LevelStatsTest, GetAttackReadsTheFieldOfItsIndexAndFindsOnlyAttacks)
{
   auto* punch = new Attack;
   ASSERT_TRUE(punch->registerObject("LevelPunch"));
   auto* notAttack = new GameStateBonusCalculator;
   ASSERT_TRUE(notAttack->registerObject("LevelNotAttack"));
   auto* entry = new LevelStats;
   ASSERT_TRUE(entry->registerObject());
   // The slots hold object names, which getAttack resolves. Slot 1 names an object of another
   // class and slot 2 names nothing, so both give null, as do slots left unset. Index -1 gives the
   // punch rather than null.
   entry->attack[0] = StringTable->insert("LevelPunch");
   entry->moreAttacks[1] = StringTable->insert("LevelPunch");
   entry->attack[1] = StringTable->insert("LevelNotAttack");
   entry->attack[2] = StringTable->insert("NoSuchObject");
   struct Case
   {
      S32 index;
      Attack* expected;
   } cases[] = {{0, punch}, {9, punch}, {-1, punch}, {5, punch}, {1, nullptr}, {2, nullptr},
                {3, nullptr}, {4, nullptr}};
   for (const Case& c : cases)
      EXPECT_EQ(entry->getAttack(c.index), c.expected) << c.index;
   entry->deleteObject();
   notAttack->deleteObject();
   punch->deleteObject();
}

} // namespace
