#pragma once
// Small object classes for the object-model tests: they record their hooks
// in one shared log.

#include "console/simDatablock.h"
#include "console/simObject.h"

#include <functional>
#include <string>
#include <vector>

/// Lines such as "remove 5000", "free 5000", "notice 4116 of 4117".
std::vector<std::string>& simTestLog();

class SimTestThing : public SimObject
{
   typedef SimObject Parent;

public:
   S32 values[4] = {};
   S32 level = 0;
   S32 staticChanges = 0;
   S32 dynamicChanges = 0;
   S32 groupMemberAdds = 0;
   bool failAdd = false;
   /// Run inside each group member hook (added: true on a join), standing
   /// for what a behaviour does there.
   std::function<void(SimTestThing*, bool added)> whileHearing;
   /// Run inside onAdd and inside onRemove, standing for the script they may call.
   std::function<void(SimTestThing*)> whileAdding;
   std::function<void(SimTestThing*)> whileRemoving;

   SimTestThing() { listenToGroupMembers(); }
   ~SimTestThing() override;
   bool onAdd() override;
   void onRemove() override;
   void onStaticModified(const char* slotName) override;
   void onDynamicModified(const char* slotName) override;
   void onDeleteNotify(SimObject* object) override;
   void onGroupMemberAdded() override;
   void onGroupMemberRemoved() override;

   static void initPersistFields();
   DECLARE_CONOBJECT(SimTestThing);
};

class SimTestDataBlock : public SimDataBlock
{
   typedef SimDataBlock Parent;

public:
   S32 size = 0;

   static void initPersistFields();
   DECLARE_CONOBJECT(SimTestDataBlock);
};
