// What scripts cannot see of the combat director: the queue's records (cut
// texts, the query that leaves effects out), removal limits and the comrade
// multiplier's value.
#include "console/console.h"
#include "game/combat/combatDirector.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

CombatQueueItem* item(const char* attackers, bool effect = false)
{
   auto* record = new CombatQueueItem;
   CombatQueueItem::setText(record->attackerNames, attackers);
   record->effect = effect;
   record->immediate = effect;
   return record;
}

TEST(CombatDirectorTest, TextsAreCutToTwentyFourCharacters)
{
   CombatQueueItem record;
   const std::string longText(300, 'x');
   CombatQueueItem::setText(record.auxiliaryName, longText.c_str());
   EXPECT_EQ(std::strlen(record.auxiliaryName), 24u);
   CombatQueueItem::setText(record.opponentName, nullptr);
   EXPECT_STREQ(record.opponentName, "");
}

TEST(CombatDirectorTest, PlayerAttackQueuedLeavesEffectsOut)
{
   CombatDirector director;
   director.insertQueueItem(item("7", true));
   EXPECT_FALSE(director.isPlayerAttackQueued(7));
   EXPECT_TRUE(director.isAttackInQueue(7, -1));
   director.insertQueueItem(item("5\t7\n9"));
   EXPECT_TRUE(director.isPlayerAttackQueued(7));
   EXPECT_TRUE(director.isPlayerAttackQueued(9));
   EXPECT_FALSE(director.isPlayerAttackQueued(57));
}

TEST(CombatDirectorTest, RemovalReadsTenIdsAndReportsTenAtMost)
{
   CombatQueue queue;
   // The fighter's id is the eleventh piece: not read, so the record stays.
   CombatQueueRules::insert(queue, item("1 2 3 4 5 6 7 8 9 10 99"));
   S32 ids[CombatQueueRules::MaxIds];
   EXPECT_EQ(CombatQueueRules::removeAttacker(queue, 99, ids), 0u);
   EXPECT_EQ(queue.size(), 1u);
   // Eleven distinct attackers lose their requests; the first ten are named.
   CombatQueueRules::insert(queue, item("99 11 12 13 14"));
   CombatQueueRules::insert(queue, item("1 99 15 16 17 18 19"));
   EXPECT_EQ(CombatQueueRules::removeAttacker(queue, 99, ids), CombatQueueRules::MaxIds);
   EXPECT_EQ(ids[0], 99);
   EXPECT_EQ(ids[5], 1);
   EXPECT_EQ(ids[9], 18);
   EXPECT_EQ(queue.size(), 1u);
   CombatQueueRules::clear(queue);
   EXPECT_TRUE(queue.empty());
}

TEST(CombatDirectorTest, ComradeMultiplierRisesOnceByAFifth)
{
   CombatDirector director;
   for (int i = 0; i < 3; ++i)
      director.incrementComradeInitiativeMultiplier();
   EXPECT_FLOAT_EQ(director.comradeInitiativeMultiplier, 1.2f);
}

} // namespace
