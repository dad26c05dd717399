#include "console/simDatablock.h"

#include "console/console.h"
#include "console/sim.h"

#include <algorithm>

IMPLEMENT_CO_DATABLOCK(SimDataBlock);

namespace {

struct DataBlockCounters
{
   SimObjectId nextId = DataBlockObjectIdFirst;
   /// The last key given (0: none yet).
   U32 lastKey = 0;
};

DataBlockCounters& counters()
{
   static DataBlockCounters c;
   return c;
}

bool inDataBlockRange(SimObjectId id)
{
   return id >= DataBlockObjectIdFirst && id <= DataBlockObjectIdLast;
}

} // namespace

SimDataBlock::SimDataBlock() = default;

void SimDataBlock::packData(BitStream*) {}

void SimDataBlock::unpackData(BitStream*) {}

bool SimDataBlock::preload(bool, char[PreloadErrorSize]) { return true; }

bool SimDataBlock::assignId()
{
   if (inDataBlockRange(getId()))
      return true;
   DataBlockCounters& c = counters();
   // Past the last datablock id would come ordinary object ids: such a
   // block would silently miss the datablock group and collide with objects.
   if (c.nextId > DataBlockObjectIdLast)
   {
      Con::errorf("SimDataBlock::assignId - all %u datablock ids are in use; datablock %s is "
                  "refused.",
                  U32(DataBlockObjectIdLast - DataBlockObjectIdFirst + 1),
                  getName() ? getName() : "<unnamed>");
      mIdRefused = true;
      return false;
   }
   setId(c.nextId++);
   return true;
}

bool SimDataBlock::onAdd()
{
   if (!Parent::onAdd())
      return false;
   mModifiedKey = ++counters().lastKey;
   SimDataBlockGroup* group = Sim::getDataBlockGroup();
   if (group && inDataBlockRange(getId()))
      group->addObject(this);
   return true;
}

void SimDataBlock::onStaticModified(const char*)
{
   // A fresh key, as at registration: a changed block must never share its
   // key with another block, or sorting by key could not order the change.
   mModifiedKey = ++counters().lastKey;
}

bool SimDataBlock::refusesDeletion()
{
   if (!mUserCount)
      return false;
   Con::errorf("Cannot delete data block %s (%d) while it is in use (users: %u).",
               getName() ? getName() : "", S32(getId()), mUserCount);
   return true;
}

void SimDataBlock::destroyAsMember()
{
   if (!mUserCount)
   {
      delete this;
      return;
   }
   // The group is going: nothing may lead back to it.
   mGroup = nullptr;
   mFreeWhenUnused = true;
}

void SimDataBlock::resetCounters() { counters() = DataBlockCounters(); }

U32 SimDataBlock::getLastObjectKey() { return counters().lastKey; }

void SimDataBlock::deleteDataBlocks()
{
   SimDataBlockGroup* group = Sim::getDataBlockGroup();
   if (group)
   {
      // From the last to the first, and again while any went: a block that
      // another uses goes once that one has gone.
      for (bool gone = true; gone && !group->empty();)
      {
         gone = false;
         for (U32 i = group->size(); i-- > 0;)
         {
            if (i >= group->size())
               continue;
            SimObject* member = (*group)[i];
            SimDataBlock* block = dynamic_cast<SimDataBlock*>(member);
            if (block && block->mUserCount)
               continue;
            const U32 before = group->size();
            member->deleteObject();
            gone = gone || group->size() < before;
         }
      }
      // What stays is in use: each refusal is reported once.
      for (U32 i = group->size(); i-- > 0;)
         if (i < group->size())
            (*group)[i]->deleteObject();
   }
   resetCounters();
   // Blocks that stayed keep their ids and keys: new ones follow them.
   if (group)
      for (SimObject* member : *group)
         if (SimDataBlock* block = dynamic_cast<SimDataBlock*>(member))
         {
            DataBlockCounters& c = counters();
            if (inDataBlockRange(block->getId()) && block->getId() >= c.nextId)
               c.nextId = block->getId() + 1;
            if (block->getModifiedKey() > c.lastKey)
               c.lastKey = block->getModifiedKey();
         }
}

void SimDataBlockGroup::sortByKey()
{
   U32 key = SimDataBlock::getLastObjectKey();
   if (key == mLastModifiedKey)
      return;
   mLastModifiedKey = key;
   // Only datablocks carry keys; anything else in the group sorts first.
   auto keyOf = [](SimObject* object) {
      SimDataBlock* block = dynamic_cast<SimDataBlock*>(object);
      return block ? block->getModifiedKey() : 0u;
   };
   std::stable_sort(mObjectList.begin(), mObjectList.end(),
                    [&](SimObject* a, SimObject* b) { return keyOf(a) < keyOf(b); });
}

ConsoleFunction(deleteDataBlocks, void, 1, 1, "")
{
   SimDataBlock::deleteDataBlocks();
}
