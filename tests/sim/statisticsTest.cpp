// The statistics rules that scripts cannot reach or time exactly: block
// rolls from the seeded global generator and the difficulty tables, the
// divisor that shares damage among targets, and the buff's countdown in
// ticks of the combat director's running initiative.
#include "../console/consoleCapture.h"
#include "console/console.h"
#include "console/sim.h"
#include "game/combat/combatDirector.h"
#include "game/combat/gameState.h"
#include "game/staticShape.h"
#include "math/mRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

/// A registered static shape of a datablock without a shape or character
/// type: no level entry (no critical or block chance), toughness 1.
struct Statistics : ::testing::Test
{
   StaticShape* shape = nullptr;

   void SetUp() override
   {
      auto* data = dynamic_cast<StaticShapeData*>(Sim::findObject("StatsData"));
      if (!data)
      {
         data = new StaticShapeData;
         ASSERT_TRUE(data->assignId() && data->registerObject("StatsData"));
         char error[SimDataBlock::PreloadErrorSize] = {};
         ASSERT_TRUE(data->preload(true, error)) << error;
      }
      shape = new StaticShape;
      shape->setDataBlock(data);
      ASSERT_TRUE(shape->registerObject());
   }
   void TearDown() override
   {
      shape->deleteObject();
      ShapeBase::smBlockEverything = false;
   }
};

/// The factor the next draw of the global generator gives between the bounds.
F32 nextFactor(S32 seed, F32 min, F32 max)
{
   MRandomLCG copy(seed);
   return min + (max - min) * copy.randF();
}

TEST_F(Statistics, BlockRollsScaleTheWaitingDamageByTheirTables)
{
   struct Case
   {
      const char* what;
      F32 min, max;
      bool roundUp;
      void (*apply)(ShapeBase*);
   } cases[] = {
      {"counter-attack", 0.05f, 0.15f, false, [](ShapeBase* s) { s->applyBlockDamage(true); }},
      {"block", 0.20f, 0.35f, true, [](ShapeBase* s) { s->applyBlockDamage(false); }},
      {"partial block", 0.50f, 0.75f, false, [](ShapeBase* s) { s->applyPartialBlockDamage(); }},
   };
   for (const Case& c : cases)
      for (S32 seed : {3, 77, 1234})
      {
         shape->setPrecalculatedDamage(97, 0.0f, 0.0f);
         const F64 product = F64(nextFactor(seed, c.min, c.max) * 97.0f);
         globalRandom.setSeed(seed);
         c.apply(shape);
         EXPECT_EQ(shape->getPrecalculatedDamage(),
                   S32(c.roundUp ? std::ceil(product) : std::floor(product)))
             << c.what << ", seed " << seed;
      }
}

TEST_F(Statistics, TheBlockVariablesSetDifficultiesOneToFourOnly)
{
   Con::evaluate("$BlockDamagePCTMin_Hard = 0.9; $BlockDamagePCTMax_Hard = 0.9;"
                 "$PartialBlockDamagePCTMin_Easy = 0.1; $CounterAttackBlockDamagePCTMax_Insane = 1;");
   const ShapeBase::BlockTables& t = ShapeBase::smBlockTables;
   EXPECT_FLOAT_EQ(t.blockMin[3], 0.9f);
   EXPECT_FLOAT_EQ(t.blockMax[3], 0.9f);
   EXPECT_FLOAT_EQ(t.partialMin[1], 0.1f);
   EXPECT_FLOAT_EQ(t.counterMax[4], 1.0f);
   const std::pair<const F32*, F32> anyDifficulty[] = {
      {t.counterMin, 0.05f}, {t.counterMax, 0.15f}, {t.blockMin, 0.20f},
      {t.blockMax, 0.35f},   {t.partialMin, 0.50f}, {t.partialMax, 0.75f}};
   for (const auto& [table, value] : anyDifficulty)
      EXPECT_FLOAT_EQ(table[0], value) << "index 0 has no variable";

   // Difficulty 3 from the game state takes the hard entries.
   GameState* game = new GameState;
   game->GameDifficulty = 3;
   ASSERT_TRUE(game->registerObject());
   shape->setPrecalculatedDamage(100, 0.0f, 0.0f);
   shape->applyBlockDamage(false);
   EXPECT_EQ(shape->getPrecalculatedDamage(), 90);
   game->deleteObject();
   Con::evaluate("$BlockDamagePCTMin_Hard = 0.2; $BlockDamagePCTMax_Hard = 0.35;"
                 "$PartialBlockDamagePCTMin_Easy = 0.5; $CounterAttackBlockDamagePCTMax_Insane = 0.15;");
}

TEST_F(Statistics, BlockEverythingMakesTheEnemyBlock)
{
   shape->setPrecalculatedDamage(100, 0.0f, 0.0f);
   shape->checkForAIBlock(true);
   EXPECT_EQ(shape->getPrecalculatedDamage(), 100) << "no entry: no block chance";
   ShapeBase::smBlockEverything = true;
   ConsoleCapture capture;
   Con::evaluate("function StatsData::onAIBlock(%data, %obj, %partial) { echo(\"onAIBlock \" @ %partial); }");
   globalRandom.setSeed(5);
   shape->checkForAIBlock(true);
   // The block roll takes the first draw, the partial block's factor the second.
   MRandomLCG copy(5);
   (void)copy.randI();
   const F32 factor = 0.50f + 0.25f * copy.randF();
   EXPECT_EQ(shape->getPrecalculatedDamage(), S32(std::floor(F64(factor) * 100.0)));
   shape->checkForAIBlock(false);
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{"onAIBlock 1", "onAIBlock 0"}));
}

TEST_F(Statistics, TheDivisorSharesDamageButLeavesAtLeastOne)
{
   struct Case
   {
      S32 base;
      F32 multiplier;
      S32 divisor;
      S32 expected;
   } cases[] = {
      {3, 1.0f, 3, 1},    // 2 shared by 3
      {31, 1.0f, 3, 10},  // 30 shared by 3
      {31, 1.0f, 1, 30},  // 1 divides nothing
      {31, 1.0f, 0, 30},  // nor does 0
      {25, -2.0f, 3, 1},  // -48: a signed division, never a huge hit
   };
   for (const Case& c : cases)
   {
      shape->calculateDamage(c.base, false, false, c.multiplier, 0.0f, 0.0f, c.divisor);
      EXPECT_EQ(shape->getPrecalculatedDamage(), c.expected)
          << c.base << " x " << c.multiplier << " / " << c.divisor;
   }
}

TEST_F(Statistics, ABuffOfTwoSecondsRunsOutInThe63rdRunningTick)
{
   shape->addBuff(ShapeBase::DefenseBuff, 50, 2);
   for (U32 i = 0; i < 100; ++i)
      shape->processTick(nullptr);
   EXPECT_EQ(shape->getBuffAmount(ShapeBase::DefenseBuff), 50) << "no director";

   CombatDirector* director = new CombatDirector;
   ASSERT_TRUE(director->registerObject());
   director->setInitiativePaused(true, CombatDirector::AllBanks);
   shape->processTick(nullptr);
   director->setInitiativePaused(false, CombatDirector::AllBanks);
   for (U32 i = 0; i < 62; ++i)
      shape->processTick(nullptr);
   EXPECT_EQ(shape->getBuffAmount(ShapeBase::DefenseBuff), 50) << "62 ticks";
   shape->processTick(nullptr);
   EXPECT_EQ(shape->getBuffAmount(ShapeBase::DefenseBuff), 0) << "63 ticks";
   director->deleteObject();
   EXPECT_EQ(CombatDirector::getCurrent(), nullptr);
}

} // namespace
