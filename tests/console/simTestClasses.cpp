/*
 * Implements the object classes that the object-model tests register, watch and delete.
 * SimTestThing counts field changes and joins on the object itself, and writes removals, delete
 * notices and destruction to one program-wide log. That log outlives a single test, so a test
 * clears it before comparing lines. The function members let a test act in the middle of an engine
 * hook.
 */
#include "simTestClasses.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/typeValidators.h"

std::vector<std::string>& simTestLog()
{
   static std::vector<std::string> log;
   return log;
}

namespace {
IRangeValidator sLevelValidator(0, 10);
}

IMPLEMENT_CONOBJECT(SimTestThing);

void SimTestThing::initPersistFields()
{
   Parent::initPersistFields();
   addField("values", TypeS32, Offset(values, SimTestThing), 4, nullptr);
   addValidatedField("level", TypeS32, Offset(level, SimTestThing), &sLevelValidator);
}

SimTestThing::~SimTestThing() { simTestLog().push_back("free " + std::to_string(getId())); }

bool SimTestThing::onAdd()
{
   // A set failAdd refuses before the parent is asked. The whileAdding function runs only once the
   // parent has accepted the object.
   if (failAdd || !Parent::onAdd())
      return false;
   if (whileAdding)
      whileAdding(this);
   return true;
}

void SimTestThing::onRemove()
{
   // Logged first, so lines caused by whileRemoving follow it.
   simTestLog().push_back("remove " + std::to_string(getId()));
   if (whileRemoving)
      whileRemoving(this);
   Parent::onRemove();
}

void SimTestThing::onStaticModified(const char*) { staticChanges++; }

void SimTestThing::onDynamicModified(const char*) { dynamicChanges++; }

void SimTestThing::onGroupMemberAdded()
{
   groupMemberAdds++;
   if (whileHearing)
      whileHearing(this, true);
}

void SimTestThing::onGroupMemberRemoved()
{
   if (whileHearing)
      whileHearing(this, false);
}

void SimTestThing::onDeleteNotify(SimObject* object)
{
   simTestLog().push_back("notice " + std::to_string(getId()) + " of " +
                          std::to_string(object->getId()));
   Parent::onDeleteNotify(object);
}

// Not a network class: the network class ids of this test program stay those of the engine.
IMPLEMENT_CONOBJECT(SimTestDataBlock);

void SimTestDataBlock::initPersistFields()
{
   Parent::initPersistFields();
   addField("size", TypeS32, Offset(size, SimTestDataBlock));
}
