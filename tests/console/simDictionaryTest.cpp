// Start-up objects, registration, naming, lookup by id, name and path,
// watches and references.

#include "console/sim.h"
#include "console/simSet.h"
#include "simTestClasses.h"
#include "simTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Exercises the life of simulation objects: the fixed set present after start-up, registration
// under ids and names, lookups by either or by path, and the ways other code learns that an object
// is gone. The start-up test initialises and shuts down the simulation itself, while the others
// rely on the SimTest fixture. Where order matters, test objects append lines such as "remove" and
// "free" plus their id to a shared log, which tests clear before the step they examine.
struct StartupRow
{
   const char* name;
   S32 id;
   const char* className;
};

// Row i describes member i of the root group, and the ids run without a gap from 4099, so row 14
// has 4099 + 14 = 4113.
const StartupRow kStartupObjects[] = {
    {"ActiveActionMapSet", 4099, "SimSet"},   {"GhostAlwaysSet", 4100, "SimSet"},
    {"LightSet", 4101, "SimSet"},             {"WayPointSet", 4102, "SimSet"},
    {"fxReplicatorSet", 4103, "SimSet"},      {"fxFoliageSet", 4104, "SimSet"},
    {"ActionMapGroup", 4105, "SimGroup"},     {"ClientGroup", 4106, "SimGroup"},
    {"GuiGroup", 4107, "SimGroup"},           {"ScriptClassGroup", 4108, "SimGroup"},
    {"GuiDataGroup", 4109, "SimGroup"},       {"TCPGroup", 4110, "SimGroup"},
    {"ClientConnectionGroup", 4111, "SimGroup"}, {"ChunkFileGroup", 4112, "SimGroup"},
    {"DataBlockGroup", 4113, "SimGroup"},     {"sgMissionLightingFilterSet", 4114, "SimSet"},
};

TEST(SimStartup, RootGroupListsTheFixedObjectsInOrder)
{
   // This test has no fixture, so it brings up the frame allocator and the simulation here and
   // shuts the latter down at its end.
   FrameAllocator::init();
   Sim::init();
   SimGroup* root = Sim::getRootGroup();
   ASSERT_EQ(root->size(), 16u);
   for (U32 i = 0; i < 16; ++i)
   {
      SCOPED_TRACE(kStartupObjects[i].name);
      EXPECT_STREQ(root->at(i)->getName(), kStartupObjects[i].name);
      EXPECT_EQ(S32(root->at(i)->getId()), kStartupObjects[i].id);
      EXPECT_STREQ(root->at(i)->getClassName(), kStartupObjects[i].className);
      EXPECT_EQ(Con::executef("nameToID", kStartupObjects[i].name),
                std::to_string(kStartupObjects[i].id));
   }
   EXPECT_EQ(Sim::getDataBlockGroup(), root->at(14));
   EXPECT_EQ(Sim::getsgMissionLightingFilterSet(), root->at(15));

   // The root group's id read as a signed integer.
   EXPECT_EQ(std::string(Con::executef("nameToID", "RootGroup")), "-1");
   // nameToID also answers -1 for a name it does not find, so findObject has to prove that the
   // root group is really found.
   EXPECT_EQ(Sim::findObject("RootGroup"), root);

   {
      ConsoleCapture capture;
      Con::executefObject(root, "listObjects");
      ASSERT_EQ(capture.lines().size(), 16u);
      EXPECT_EQ(capture.lines()[0].text, "   4099,\"ActiveActionMapSet\": SimSet (g)");
      EXPECT_EQ(capture.lines()[15].text, "   4114,\"sgMissionLightingFilterSet\": SimSet (g)");
   }

   SimObject* first = new SimObject;
   SimObject* second = new SimObject;
   EXPECT_TRUE(first->registerObject("Next1"));
   EXPECT_TRUE(second->registerObject("Next2"));
   // Ordinary ids continue right after the last start-up object, 4114.
   EXPECT_EQ(first->getId(), 4115u);
   EXPECT_EQ(second->getId(), 4116u);
   Sim::getGuiGroup()->addObject(first);
   Sim::getGuiGroup()->addObject(second);
   Sim::shutdown();
   // After shutdown the accessor gives null, and a lookup by name still answers with null.
   EXPECT_EQ(Sim::getRootGroup(), nullptr);
   EXPECT_EQ(Sim::findObject("GuiGroup"), nullptr);
}

TEST_F(SimTest, IsObjectAndLookupFunctions)
{
   struct Case
   {
      const char* text;
      const char* isObject;
      const char* nameToID;
      const char* findObject;
   };
   // A number is read from the leading digits, so "4099abc" means 4099. Names ignore case, and a
   // leading slash starts at the root group. For an unknown object nameToID gives "-1" but
   // findObject gives "0".
   const Case cases[] = {
       {"0", "0", "-1", "0"},
       {"", "0", "-1", "0"},
       {"4099abc", "1", "4099", "4099"},
       {"4099", "1", "4099", "4099"},
       {"guigroup", "1", "4107", "4107"},
       {"NoSuchName", "0", "-1", "0"},
       {"99999", "0", "-1", "0"},
       {"/GuiGroup", "1", "4107", "4107"},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.text);
      EXPECT_EQ(call("isObject", c.text), c.isObject);
      EXPECT_EQ(call("nameToID", c.text), c.nameToID);
      EXPECT_EQ(call("findObject", c.text), c.findObject);
   }
}

TEST_F(SimTest, LastRegisteredNameWinsUntilItGoes)
{
   // Two objects may share a name. The one registered last hides the other until it is deleted.
   SimObject* first = make("Player1");
   SimObject* second = make("Player1");
   EXPECT_EQ(call("nameToID", "Player1"), idText(second));
   EXPECT_EQ(call("nameToID", "player1"), idText(second));
   second->deleteObject();
   EXPECT_EQ(call("nameToID", "PLAYER1"), idText(first));

   // Renaming enters the object again, at the head.
   SimObject* third = make("Other");
   third->assignName("Player1");
   EXPECT_EQ(Sim::findObject("Player1"), third);
   EXPECT_EQ(Sim::findObject("Other"), nullptr);
   // An empty name takes the object out of the name lookup, which uncovers the older Player1, and
   // its name then reads as null.
   third->assignName("");
   EXPECT_EQ(Sim::findObject("Player1"), first);
   EXPECT_EQ(third->getName(), nullptr);
}

TEST_F(SimTest, NameDictionaryGrowsAndKeepsSharedNamesInOrder)
{
   std::vector<SimObject*> twins;
   // The twins are entered before the 300 other names, so they are already in the dictionary when
   // it has to grow.
   for (S32 i = 0; i < 3; ++i)
      twins.push_back(make("Twin"));
   for (S32 i = 0; i < 300; ++i)
      make(("Named" + std::to_string(i)).c_str());
   // Samples every 37th name, from 0 to 296, in lower case although they were registered with a
   // capital.
   for (S32 i = 0; i < 300; i += 37)
      EXPECT_NE(Sim::findObject(("named" + std::to_string(i)).c_str()), nullptr);
   // The newest of the three is still found first, then the older ones in turn.
   for (S32 i = 2; i >= 0; --i)
   {
      // Deleting the twin just found must uncover the next older one, so the order is checked from
      // index 2 down to 0.
      EXPECT_EQ(Sim::findObject("Twin"), twins[i]);
      twins[i]->deleteObject();
   }
   EXPECT_EQ(Sim::findObject("Twin"), nullptr);
}

TEST_F(SimTest, PathsResolveThroughGroupsAndSets)
{
   SimGroup* outer = make<SimGroup>("Outer");
   SimGroup* inner = new SimGroup;
   inner->registerObject("Inner");
   outer->addObject(inner);
   SimObject* leaf = new SimObject;
   leaf->registerObject("Leaf");
   inner->addObject(leaf);
   SimSet* set = make<SimSet>("Loose");
   // The leaf is now in a group and in a set at once, and a path through either one reaches it.
   set->addObject(leaf);
   make("Plain");

   struct Case
   {
      std::string path;
      SimObject* expected;
   };
   // Each step of a path looks among the direct members of the object before it: "Outer/Leaf"
   // fails because Leaf is one level deeper, and "Plain/Leaf" because Plain holds no members. A
   // path may start with an id, but a lone slash names nothing.
   const Case cases[] = {
       {"Outer/Inner/Leaf", leaf},
       {"outer/inner", inner},
       {"/TestGroup/Outer/Inner/Leaf", leaf},
       {idText(outer) + "/Inner/Leaf", leaf},
       {"Loose/Leaf", leaf},
       {"Outer/Leaf", nullptr},
       {"Outer/NeverInterned_xyz", nullptr},
       {"Plain/Leaf", nullptr},
       {"/", nullptr},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.path);
      EXPECT_EQ(Sim::findObject(c.path.c_str()), c.expected);
   }
}

TEST_F(SimTest, TakenIdsAreRefused)
{
   SimObject* holder = make("Holder", 6000);
   ConsoleCapture capture;
   SimObject* intruder = new SimObject;
   intruder->setId(6000);
   // The refusal must also keep the name out of the dictionary, which is checked below.
   EXPECT_FALSE(intruder->registerObject("Intruder"));
   EXPECT_EQ(capture.texts(),
             std::vector<std::string>{"SimObject::registerObject - id 6000 is already taken by "
                                      "another object."});
   EXPECT_EQ(Sim::findObjectById(6000), holder);
   EXPECT_EQ(Sim::findObject("Intruder"), nullptr);
   // The object never got registered, so it still belongs to this test.
   delete intruder;

   // Moving a registered object onto a taken id is refused the same way.
   SimObject* mover = make("Mover", 6001);
   capture.clear();
   // A refused change keeps the old id and prints one line. The accepted one that follows also
   // releases 6001.
   mover->setId(6000);
   EXPECT_EQ(mover->getId(), 6001u);
   EXPECT_EQ(capture.lines().size(), 1u);
   mover->setId(6002);
   EXPECT_EQ(Sim::findObjectById(6002), mover);
   EXPECT_EQ(Sim::findObjectById(6001), nullptr);
}

TEST_F(SimTest, FailedOnAddLeavesNothingRegistered)
{
   simTestLog().clear();
   auto* thing = new SimTestThing;
   thing->failAdd = true;
   EXPECT_FALSE(thing->registerObject("Failing"));
   // The object keeps the id it was given even though registration failed, so the id can be used
   // to check that the lookup is empty.
   SimObjectId id = thing->getId();
   EXPECT_NE(id, 0u);
   EXPECT_EQ(Sim::findObjectById(id), nullptr);
   EXPECT_EQ(Sim::findObject("Failing"), nullptr);
   // Unregistration ran in full.
   EXPECT_EQ(simTestLog(), std::vector<std::string>{"remove " + std::to_string(id)});
   // A failed registration does not free the object; that is left to the caller.
   delete thing;
}

// Script called from onAdd or onRemove may delete the object (or its group):
// the step under way finishes on live memory, onRemove runs once, and the
// object is freed once, by whoever frees it after that step.
TEST_F(SimTest, DeletesAskedWhileAnObjectRegistersOrUnregistersWaitForTheStep)
{
   simTestLog().clear();
   auto* added = new SimTestThing;
   added->whileAdding = [](SimTestThing* self) {
      self->deleteObject();
      simTestLog().push_back("onAdd goes on");
   };
   // Deleted during its own onAdd, the object counts as not registered, yet its memory stays valid
   // for the reads below.
   EXPECT_FALSE(added->registerObject("Doomed"));
   const std::string id = idText(added);
   EXPECT_TRUE(added->isDeleted());
   EXPECT_EQ(Sim::findObject("Doomed"), nullptr);
   delete added;
   // "onAdd goes on" comes first because the delete request does not interrupt onAdd. "free"
   // appears only through the delete above.
   EXPECT_EQ(simTestLog(), (std::vector<std::string>{"onAdd goes on", "remove " + id, "free " + id}));

   // The group it stands in is deleted from its onAdd.
   simTestLog().clear();
   auto* group = make<SimGroup>("Doomsday");
   auto* member = new SimTestThing;
   group->addObject(member);
   // Deleting the group unregisters its members too, including this one, whose registration is
   // still under way.
   member->whileAdding = [](SimTestThing*) { Sim::findObject("Doomsday")->deleteObject(); };
   EXPECT_FALSE(member->registerObject());
   EXPECT_EQ(Sim::findObject("Doomsday"), nullptr);
   // The member is detached from the deleted group but not freed with it, so the test still has to
   // delete it.
   EXPECT_EQ(member->getGroup(), nullptr);
   // The id is copied while the object still exists, for the log comparison after the delete.
   const std::string memberId = idText(member);
   delete member;
   EXPECT_EQ(simTestLog(), (std::vector<std::string>{"remove " + memberId, "free " + memberId}));

   // Members that delete themselves again while their group is removed.
   simTestLog().clear();
   auto* stack = make<SimGroup>("Stack");
   SimTestThing* lower = make<SimTestThing>();
   SimTestThing* upper = make<SimTestThing>();
   for (SimTestThing* thing : {lower, upper})
   {
      stack->addObject(thing);
      thing->whileRemoving = [](SimTestThing* self) { self->deleteObject(); };
   }
   const std::string low = idText(lower), up = idText(upper);
   stack->deleteObject();
   // The member added last goes first, and both are removed before either is freed. The second
   // delete request adds no further "remove" or "free".
   EXPECT_EQ(simTestLog(), (std::vector<std::string>{"remove " + up, "remove " + low, "free " + up,
                                                     "free " + low}));
}

TEST_F(SimTest, ReferencesAndWatchesEndWithTheObject)
{
   simTestLog().clear();
   SimObject* target = make("Target");
   auto* watcher = make<SimTestThing>("Watcher");
   auto* quitter = make<SimTestThing>("Quitter");
   SimObjectPtr<SimObject> pointer = target;
   SimObjectPtr<SimObject> copy = pointer;
   watcher->deleteNotify(target);
   quitter->deleteNotify(target);
   quitter->clearNotify(target);
   // Clearing a watch that does not exist changes nothing.
   quitter->clearNotify(watcher);

   // Taken before the deletion, because target must not be read afterwards.
   SimObjectId targetId = target->getId();
   target->deleteObject();
   EXPECT_TRUE(pointer.isNull());
   EXPECT_TRUE(copy.isNull());
   // Just one notice arrives: quitter's watch was withdrawn before the deletion.
   EXPECT_EQ(simTestLog(), std::vector<std::string>{"notice " + idText(watcher) + " of " +
                                                    std::to_string(targetId)});

   // A watcher that goes first withdraws its watch.
   SimObject* second = make("Second");
   watcher->deleteNotify(second);
   watcher->deleteObject();
   // Clears what the watcher's own deletion logged, so that an empty log afterwards means no
   // notice was sent.
   simTestLog().clear();
   second->deleteObject();
   EXPECT_TRUE(simTestLog().empty());
}

TEST_F(SimTest, PointerHolderFollowsReassignment)
{
   SimObject* a = make("A");
   SimObject* b = make("B");
   SimObjectPtr<SimObject> pointer = a;
   pointer = b;
   // The pointer has moved on to b, so the end of a must not clear it.
   a->deleteObject();
   EXPECT_EQ(pointer.getObject(), b);
   // Assigning a pointer to itself must not lose its reference: the deletion of b still has to set
   // it to null.
   pointer = pointer;
   b->deleteObject();
   EXPECT_TRUE(pointer.isNull());
}

TEST_F(SimTest, GuardsReadObjectsGoneOnceUnregistered)
{
   SimObject* target = make("Target");
   SimObject* other = make("Other");
   SimObjectGuard<SimObject> guard = target;
   SimObjectGuard<SimObject> stays = other;
   // Another object's removal leaves both reading their objects.
   make("Passing")->deleteObject();
   EXPECT_EQ(guard.getObject(), target);
   EXPECT_EQ(stays.getObject(), other);
   target->deleteObject();
   EXPECT_EQ(guard.getObject(), nullptr);
   EXPECT_EQ(stays.getObject(), other);

   // A later object at the same address is not the guarded one.
   SimObject* first = make("First");
   SimObjectGuard<SimObject> old = first;
   first->deleteObject();
   SimObject* next = make("Next");
   EXPECT_EQ(old.getObject(), nullptr);
   // survives runs the given step and tells whether the object is still there afterwards: false
   // when the step deletes it, true for an empty step.
   EXPECT_EQ(Sim::survives(next, [&] { next->deleteObject(); }), false);
   EXPECT_EQ(Sim::survives(other, [] {}), true);

   // An object not registered is watched through its own reference: it
   // lives until it is freed.
   auto* loose = new SimObject;
   SimObjectGuard<SimObject> held = loose;
   make("Passing")->deleteObject();
   // The guard still reads the loose object after another object's removal, although no lookup by
   // id could find it.
   EXPECT_EQ(held.getObject(), loose);
   delete loose;
   EXPECT_EQ(held.getObject(), nullptr);

   // One given another id while registered reads as gone, as documented.
   SimObject* moved = make("Moved");
   SimObjectGuard<SimObject> before = moved;
   // An id 100 beyond the next one to be given out, so that it does not collide with a registered
   // object.
   moved->setId(Sim::getNextObjectId() + 100);
   EXPECT_EQ(before.getObject(), nullptr);
   EXPECT_STREQ(moved->getIdText(), std::to_string(moved->getId()).c_str());
}

TEST_F(SimTest, IdTextsFollowTheIds)
{
   SimObject* object = make();
   EXPECT_STREQ(object->getIdText(), std::to_string(object->getId()).c_str());
   EXPECT_STREQ(Sim::getRootGroup()->getIdText(), "-1");
   // An object that was never registered has the id 0, and its id text says so.
   SimObject loose;
   EXPECT_STREQ(loose.getIdText(), "0");
   // A null object is passed on as "0", the text that stands for no object.
   EXPECT_STREQ(Con::getIdArg(nullptr), "0");
   EXPECT_STREQ(Con::getIdArg(object), object->getIdText());
}

} // namespace
