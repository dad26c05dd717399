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

void SimDataBlock::resetCounters() { counters() = DataBlockCounters(); }

U32 SimDataBlock::getLastObjectKey() { return counters().lastKey; }

void SimDataBlock::deleteDataBlocks()
{
   if (SimDataBlockGroup* group = Sim::getDataBlockGroup())
   {
      while (!group->empty())
      {
         U32 before = group->size();
         group->last()->deleteObject();
         // A member that stays put (it never left the group) ends the loop.
         if (group->size() >= before)
            break;
      }
   }
   resetCounters();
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
