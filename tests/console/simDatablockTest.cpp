// Datablock ids, modification keys, the datablock group and deleteDataBlocks.

#include "console/simDatablock.h"
#include "simTestClasses.h"
#include "simTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// What a script datablock declaration does: an id from the datablock
/// range, then registration.
SimTestDataBlock* declare(const char* name)
{
   auto* block = new SimTestDataBlock;
   block->assignName(name);
   // The order matters: assignId must take an id from the datablock range before registration,
   // which otherwise gives the block an ordinary id and leaves it out of the datablock group.
   // After a failure the block is not registered, so it is freed here.
   if (!block->assignId() || !block->registerObject())
   {
      delete block;
      return nullptr;
   }
   return block;
}

TEST_F(SimTest, DataBlockIdsAndKeys)
{
   SimTestDataBlock* first = declare("FirstData");
   SimTestDataBlock* second = declare("SecondData");
   // Datablock ids start at 3 and modification keys at 1, counted separately.
   EXPECT_EQ(first->getId(), 3u);
   EXPECT_EQ(second->getId(), 4u);
   EXPECT_EQ(first->getModifiedKey(), 1u);
   EXPECT_EQ(second->getModifiedKey(), 2u);
   EXPECT_EQ(first->getGroup(), Sim::getDataBlockGroup());

   // A field change takes a fresh key; the next registration the one after.
   first->setDataField(StringTable->insert("size"), nullptr, "12");
   EXPECT_EQ(first->size, 12);
   EXPECT_EQ(first->getModifiedKey(), 3u);
   EXPECT_EQ(SimDataBlock::getLastObjectKey(), 3u);

   Sim::getDataBlockGroup()->sortByKey();
   // The change to size moved the first block's key from 1 to 3, so the second block, with key 2,
   // now sorts ahead of it.
   EXPECT_EQ(Sim::getDataBlockGroup()->first(), second);
   EXPECT_EQ(declare("ThirdData")->getModifiedKey(), 4u);

   // An id already in the range is kept.
   auto* kept = new SimTestDataBlock;
   kept->setId(100);
   EXPECT_TRUE(kept->assignId());
   EXPECT_EQ(kept->getId(), 100u);
   // The block was never registered, so plain delete is enough.
   delete kept;
}

TEST_F(SimTest, DeleteDataBlocksEmptiesTheGroupAndResetsIds)
{
   declare("OneData");
   declare("TwoData");
   // Outside the range: registered, but no member of the datablock group.
   auto* outside = new SimTestDataBlock;
   ASSERT_TRUE(outside->registerObject("LocalData"));
   sTestGroup->addObject(outside);
   EXPECT_EQ(outside->getGroup(), sTestGroup);

   call("deleteDataBlocks");
   EXPECT_TRUE(Sim::getDataBlockGroup()->empty());
   EXPECT_EQ(Sim::findObject("OneData"), nullptr);
   // Deletion goes by membership in the datablock group, not by class, so this block survives.
   EXPECT_EQ(Sim::findObject("LocalData"), outside);
   SimTestDataBlock* again = declare("AgainData");
   // Both counters start over, at id 3 and key 1.
   EXPECT_EQ(again->getId(), 3u);
   EXPECT_EQ(again->getModifiedKey(), 1u);
}

TEST_F(SimTest, DataBlockGroupRulesApply)
{
   ConsoleCapture capture;
   // A missing name is reported, but the block still registers and joins the group.
   SimTestDataBlock* anonymous = declare(nullptr);
   EXPECT_EQ(capture.texts(), std::vector<std::string>{"Adding anonymous object (3) to SimGroup "
                                                       "'DataBlockGroup'"});
   EXPECT_EQ(anonymous->getGroup(), Sim::getDataBlockGroup());

   declare("SameData");
   capture.clear();
   SimTestDataBlock* newer = declare("SameData");
   EXPECT_EQ(capture.texts(), std::vector<std::string>{"SimObject 'SameData' already exists in "
                                                       "SimGroup 'DataBlockGroup'"});
   // The first SameData had id 4. The newer block replaces it, so that id no longer finds
   // anything.
   EXPECT_EQ(Sim::findObjectById(4), nullptr);
   EXPECT_EQ(Sim::findObject("SameData"), newer);
}

TEST_F(SimTest, DataBlockIdsRunOut)
{
   for (U32 i = 0; i < 4096; ++i)
      ASSERT_NE(declare(("Block" + std::to_string(i)).c_str()), nullptr);
   // 4096 blocks starting at id 3 take the ids up to 3 + 4095 = 4098.
   EXPECT_NE(Sim::findObjectById(4098), nullptr);

   ConsoleCapture capture;
   EXPECT_EQ(declare("OneTooMany"), nullptr);
   EXPECT_EQ(capture.texts(), std::vector<std::string>{"SimDataBlock::assignId - all 4096 "
                                                       "datablock ids are in use; datablock "
                                                       "OneTooMany is refused."});
   EXPECT_EQ(Sim::findObject("OneTooMany"), nullptr);
   // The next id, 4099, belongs to a start-up object, so the range cannot grow by even one.
   EXPECT_EQ(Sim::findObjectById(4099), Sim::getActiveActionMapSet());
   EXPECT_EQ(Sim::getDataBlockGroup()->size(), 4096u);

   // A block whose id was refused cannot register, whoever ignores the refusal.
   auto* stubborn = new SimTestDataBlock;
   EXPECT_FALSE(stubborn->assignId());
   EXPECT_FALSE(stubborn->registerObject());
   // The refused block did not fall back to an ordinary id beyond the start-up objects, whose ids
   // end at 4114.
   EXPECT_EQ(Sim::findObjectById(4116), nullptr);
   delete stubborn;
}

} // namespace
