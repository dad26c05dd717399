// Behaviours' choices that scripts cannot see: the table a text leaves, the
// column a roll picks, the characters a modifier holds and what a ghost
// gathers.
#include "manShape.h"

#include "game/combat/aiBehaviourModifier.h"
#include "game/combat/combatChoreographer.h"
#include "game/combat/combatMover.h"
#include "game/npcSpawnMarker.h"
#include "game/player.h"
#include "sceneGraph/simPath.h"

#include <cmath>
#include <limits>

#include <array>
#include <string>

namespace {

using Row = std::array<S32, AIBehaviourModifierData::MaxAttacks>;

Row rowOf(const AIBehaviourModifierData& data, S32 known)
{
   Row row{};
   for (S32 c = 0; c < AIBehaviourModifierData::MaxAttacks; ++c)
      row[c] = data.getProbability(known, c);
   return row;
}

TEST(AIBehaviourTable, TextsReplaceTheirRowsAndKeepWhatTheyLeaveOut)
{
   struct Case
   {
      const char* text;
      Row row;
   } cases[] = {
      {"10 20 30 40 0 0", {10, 20, 30, 40, 0, 0}},
      // Fewer numbers: the row's default values stay in the other columns.
      {"90 5", {90, 5, 25, 25, 0, 0}},
      {"", {25, 25, 25, 25, 0, 0}},
      {"7 x 9", {7, 25, 25, 25, 0, 0}},
      {" -3\t+4  12abc", {-3, 4, 12, 25, 0, 0}},
      {"1 2 3 4 5 6 7", {1, 2, 3, 4, 5, 6}},
      // Beyond 32 bits: held at the ends of the range.
      {"99999999999 -99999999999", {2147483647, -2147483647 - 1, 25, 25, 0, 0}},
   };
   for (const Case& c : cases)
   {
      AIBehaviourModifierData data;
      data.AttackProbabilities[3] = StringTable->insert(c.text);
      data.onStaticModified("AttackProbabilities");
      EXPECT_EQ(rowOf(data, 4), c.row) << '"' << c.text << '"';
      // Unset texts keep their rows.
      EXPECT_EQ(rowOf(data, 3), (Row{35, 35, 30, 0, 0, 0}));
      EXPECT_EQ(rowOf(data, 6), (Row{20, 20, 15, 15, 15, 15}));
   }
   AIBehaviourModifierData data;
   EXPECT_EQ(data.getProbability(0, 0), 0);
   EXPECT_EQ(data.getProbability(7, 0), 0);
   EXPECT_EQ(data.getProbability(1, 6), 0);
   EXPECT_EQ(data.getProbability(1, 0), 100);
}

/// How often each column is picked over the rolls 0 to 99.
Row countPicks(const AIBehaviourModifierData* table, S32 known)
{
   Row counts{};
   for (S32 roll = 0; roll < 100; ++roll)
      counts[AIBehaviourModifierData::pickColumn(table, known, roll)]++;
   return counts;
}

TEST(AIBehaviourTable, RollsPickTheFirstColumnWhoseRunningSumExceedsThem)
{
   AIBehaviourModifierData data;
   EXPECT_EQ(countPicks(&data, 3), (Row{35, 35, 30, 0, 0, 0}));
   EXPECT_EQ(countPicks(&data, 6), (Row{20, 20, 15, 15, 15, 15}));

   data.AttackProbabilities[3] = StringTable->insert("10 20 30 40 0 0");
   data.onStaticModified("AttackProbabilities");
   for (S32 roll = 0; roll < 100; ++roll)
      EXPECT_EQ(AIBehaviourModifierData::pickColumn(&data, 4, roll), roll < 10 ? 0 : roll < 30 ? 1 : roll < 60 ? 2 : 3)
          << roll;

   // A row that never reaches the roll falls back to the first column; huge
   // values do not wrap.
   data.AttackProbabilities[1] = StringTable->insert("0 50");
   data.AttackProbabilities[5] = StringTable->insert("2147483647 2147483647 2147483647 2147483647 2147483647 -5");
   data.onStaticModified("AttackProbabilities");
   EXPECT_EQ(countPicks(&data, 2), (Row{50, 50, 0, 0, 0, 0}));
   EXPECT_EQ(countPicks(&data, 6), (Row{100, 0, 0, 0, 0, 0}));

   // Without a table: 16 a column, column 0 takes the rest.
   ConsoleCapture console;
   EXPECT_EQ(countPicks(nullptr, 4), (Row{20, 16, 16, 16, 16, 16}));
   EXPECT_EQ(AIBehaviourModifierData::pickColumn(nullptr, 1, 40), 2);
   const std::vector<std::string> warnings = console.texts();
   ASSERT_FALSE(warnings.empty());
   EXPECT_EQ(warnings.back(), "Warning: couldn't find attack probabilities, using defaults");
}

struct AIBehaviourGroup : ::testing::Test
{
   ConsoleCapture console;
   SimGroup* group = nullptr;

   void SetUp() override
   {
      manPlayerData("BehaviourTestMan");
      group = new SimGroup;
      ASSERT_TRUE(group->registerObject());
   }
   void TearDown() override { group->deleteObject(); }

   Player* addPlayer(const char* name = nullptr)
   {
      auto* player = new Player;
      player->setDataBlock(manPlayerData("BehaviourTestMan"));
      EXPECT_TRUE(player->registerObject(name));
      group->addObject(player);
      return player;
   }
   AIBehaviourModifier* addModifier()
   {
      auto* data = testDataBlock<AIBehaviourModifierData>("BehaviourTestTable");
      data->activeOnStartup = true;
      auto* modifier = new AIBehaviourModifier;
      modifier->setDataBlock(data);
      EXPECT_TRUE(modifier->registerObject());
      group->addObject(modifier);
      return modifier;
   }
};

TEST_F(AIBehaviourGroup, HoldsTheFirstEightCharactersAndFollowsDeletions)
{
   Player* players[10];
   for (Player*& player : players)
      player = addPlayer();
   AIBehaviourModifier* modifier = addModifier();
   ASSERT_EQ(modifier->getTargetCount(), 8u);
   for (U32 i = 0; i < 8; ++i)
      EXPECT_EQ(modifier->getTarget(i), players[i]);
   // The ninth moves up when one of the first eight goes.
   players[2]->deleteObject();
   ASSERT_EQ(modifier->getTargetCount(), 8u);
   EXPECT_EQ(modifier->getTarget(2), players[3]);
   EXPECT_EQ(modifier->getTarget(7), players[8]);

   // A behaviour deleted while its group tells the others keeps nothing
   // dangling: the group goes on with the remaining members.
   AIBehaviourModifier* second = addModifier();
   modifier->deleteObject();
   players[0]->deleteObject();
   EXPECT_EQ(second->getTarget(0), players[1]);
}

TEST_F(AIBehaviourGroup, ACrowdOfThreeHundredKeepsTheFirstOfEachKind)
{
   AIBehaviourModifier* modifier = addModifier();
   auto* choreographer = new CombatChoreographer;
   choreographer->setDataBlock(testDataBlock<BehaviourBaseData>("BehaviourTestPlain"));
   ASSERT_TRUE(choreographer->registerObject());
   group->addObject(choreographer);
   Player* first = nullptr;
   for (int i = 0; i < 100; ++i)
   {
      Player* player = addPlayer();
      first = first ? first : player;
      auto* mark = new Marker;
      auto* spawn = new NPCSpawnMarker;
      ASSERT_TRUE(mark->registerObject());
      ASSERT_TRUE(spawn->registerObject());
      group->addObject(mark);
      group->addObject(spawn);
   }
   EXPECT_EQ(modifier->getTargetCount(), 8u);
   EXPECT_EQ(modifier->getSpawnMarkerCount(), 8u);
   EXPECT_EQ(choreographer->getCharacterCount(), 24u);
   EXPECT_EQ(choreographer->getMarkCount(), 24u);
   EXPECT_EQ(choreographer->getSpawnMarkerCount(), 24u);
   EXPECT_EQ(choreographer->getCharacter(0), first);
   // Enabled, all 24 are placed (nobody spawns: as many marks as
   // characters), and the slots are full.
   ASSERT_TRUE(choreographer->enable());
   choreographer->processTick(nullptr);
   EXPECT_TRUE(choreographer->isPlaced());
   EXPECT_NE(choreographer->getMover(CombatChoreographer::MaxSlots - 1), nullptr);
}

TEST_F(AIBehaviourGroup, AGhostGathersNothing)
{
   struct GhostModifier : AIBehaviourModifier
   {
      GhostModifier() { mNetFlags |= IsGhost; }
   };
   addPlayer("Ghosted");
   auto* ghost = new GhostModifier;
   ghost->setDataBlock(testDataBlock<AIBehaviourModifierData>("BehaviourTestTable"));
   ASSERT_TRUE(ghost->registerObject());
   group->addObject(ghost);
   addPlayer();
   EXPECT_EQ(ghost->getTargetCount(), 0u);
}

TEST_F(AIBehaviourGroup, BindingAnotherDatablockFailsAndKeepsEnabled)
{
   AIBehaviourModifier* modifier = addModifier();
   EXPECT_TRUE(modifier->isEnabled());
   modifier->setEnabled(false);
   EXPECT_FALSE(modifier->onNewDataBlock(testDataBlock<BehaviourBaseData>("BehaviourTestPlain")));
   EXPECT_FALSE(modifier->onNewDataBlock(nullptr));
   EXPECT_FALSE(modifier->isEnabled());
   EXPECT_TRUE(modifier->appliesTo(nullptr));
}

struct JumpMover : AIBehaviourGroup
{
   Player* jumper = nullptr;
   Marker* mark = nullptr;

   void SetUp() override
   {
      AIBehaviourGroup::SetUp();
      jumper = addPlayer("Jumper");
      jumper->setScale(Point3F(0.5f, 0.5f, 0.5f));
      mark = new Marker;
      ASSERT_TRUE(mark->registerObject());
      mark->setTransform(MatrixF(Point3F(0.0f, 0.0f, 0.0f), Point3F(4.0f, 0.0f, 0.0f)));
      group->addObject(mark);
   }
};

TEST_F(JumpMover, AGhostMovesTheJumpBetweenTicks)
{
   CombatJumpMover mover;
   mover.start(jumper, mark, 1.0f);
   ASSERT_TRUE(mover.isScaling());
   ASSERT_EQ(mover.getKnotCount(), 3);
   // At the tick boundary the character is at the start of the curve, then
   // half a tick on it has moved towards the mark and grown a little.
   mover.interpolateTick(0.0f);
   const F32 startX = jumper->getPosition().x;
   mover.interpolateTick(0.5f);
   EXPECT_FLOAT_EQ(mover.getRemaining(), 1.0f - 0.016f);
   const F32 halfX = jumper->getPosition().x;
   EXPECT_GT(halfX, startX);
   EXPECT_GT(jumper->getScale().x, 0.5f);
   // Later in the same tick: further, never past the tick's end.
   mover.interpolateTick(0.25f);
   EXPECT_FLOAT_EQ(mover.getRemaining(), 1.0f - 0.024f);
   EXPECT_GT(jumper->getPosition().x, halfX);
}

TEST_F(JumpMover, ReceivedDataWithoutAGhostOrWithBadNumbersIsNotUsed)
{
   CombatJumpMover sent;
   sent.start(jumper, mark, 1.0f);
   U8 buffer[256] = {};
   BitStream out(buffer, sizeof(buffer));
   // No connection: the character has no ghost there.
   sent.packData(nullptr, &out);
   sent.packProgress(&out);
   out.setCurPos(0);
   CombatJumpMover received;
   received.unpackData(nullptr, &out);
   received.unpackProgress(&out);
   EXPECT_TRUE(out.isValid());
   EXPECT_EQ(received.getCharacter(), nullptr);
   EXPECT_EQ(received.getKnotCount(), 0);
   EXPECT_FALSE(received.isMoving());
   EXPECT_FLOAT_EQ(received.getTotal(), 1.0f);
   received.interpolateTick(0.5f);

   // Progress that is no number stops the jump.
   U8 progress[8] = {};
   BitStream bad(progress, sizeof(progress));
   bad.write(std::numeric_limits<F32>::quiet_NaN());
   bad.setCurPos(0);
   received.unpackProgress(&bad);
   EXPECT_EQ(received.getRemaining(), 0.0f);
}

TEST_F(JumpMover, AJumpOfNoTimeLandsOnTheFirstTick)
{
   for (F32 time : {0.0f, -1.0f, std::numeric_limits<F32>::quiet_NaN()})
   {
      jumper->setScale(Point3F(0.5f, 0.5f, 0.5f));
      CombatJumpMover mover;
      mover.start(jumper, mark, time);
      EXPECT_TRUE(mover.isMoving());
      mover.processTick();
      EXPECT_FALSE(mover.isMoving());
      EXPECT_EQ(jumper->getScale(), Point3F(1.0f, 1.0f, 1.0f));
      EXPECT_NEAR((jumper->getPosition() - mark->getPosition()).len(), 0.0f, 1e-4f);
   }
}

using ChoreographerGhost = GamePair;

TEST_F(ChoreographerGhost, TheClientMakesTheMoversAndMovesTheJumpBetweenTicks)
{
   auto* group = new SimGroup;
   ASSERT_TRUE(group->registerObject());
   extra.push_back(group->getId());
   auto* mark = new Marker;
   ASSERT_TRUE(mark->registerObject());
   mark->setTransform(MatrixF(Point3F(0.0f, 0.0f, 0.0f), Point3F(4.0f, 0.0f, 0.0f)));
   group->addObject(mark);
   auto* jumper = new Player;
   jumper->setDataBlock(manPlayerData("BehaviourTestMan"));
   ASSERT_TRUE(jumper->registerObject("GhostJumper"));
   jumper->setScale(Point3F(0.5f, 0.5f, 0.5f));
   jumper->setScopeAlways();
   group->addObject(jumper);
   // A second fighter (teleported) keeps the choreographer busy once the
   // jumper is gone.
   auto* stander = new Player;
   stander->setDataBlock(manPlayerData("BehaviourTestMan"));
   ASSERT_TRUE(stander->registerObject("Stander"));
   group->addObject(stander);
   auto* choreographer = new CombatChoreographer;
   choreographer->setDataBlock(testDataBlock<BehaviourBaseData>("BehaviourTestPlain"));
   choreographer->setDataField(StringTable->insert("jumpPlayers"), nullptr, "ghost*");
   choreographer->setDataField(StringTable->insert("jumpTime"), nullptr, "1");
   ASSERT_TRUE(choreographer->registerObject());
   group->addObject(choreographer);

   server->activateGhosting();
   auto* ghost = ghostOf<CombatChoreographer>(choreographer);
   Player* jumperGhost = ghostOf<Player>(jumper);
   ASSERT_NE(ghost, nullptr);
   ASSERT_NE(jumperGhost, nullptr);
   ASSERT_TRUE(choreographer->enable());
   for (int i = 0; i < 4; ++i)
      frame();

   ASSERT_NE(choreographer->getMover(0), nullptr);
   auto* mover = dynamic_cast<CombatJumpMover*>(ghost->getMover(0));
   ASSERT_NE(mover, nullptr);
   EXPECT_EQ(ghost->getMoverType(0), CombatMover::JumpKind);
   EXPECT_EQ(mover->getCharacter(), jumperGhost);
   EXPECT_TRUE(mover->isScaling());
   EXPECT_EQ(mover->getKnotCount(), 3);
   // The server's progress arrived; between ticks the ghost's mover runs
   // on by the part of the tick gone.
   const F32 sent = static_cast<CombatJumpMover*>(choreographer->getMover(0))->getRemaining();
   EXPECT_LT(sent, 1.0f);
   ghost->interpolateTick(0.0f);
   const F32 atTick = mover->getRemaining();
   ghost->interpolateTick(0.5f);
   EXPECT_FLOAT_EQ(mover->getRemaining(), atTick - 0.016f);

   // The jumper's deletion in the air ends both movers.
   jumper->deleteObject();
   for (int i = 0; i < 4; ++i)
      frame();
   EXPECT_EQ(choreographer->getMover(0), nullptr);
   EXPECT_EQ(ghost->getMover(0), nullptr);
   EXPECT_TRUE(choreographer->hasAttackPhaseStarted());
}

} // namespace
