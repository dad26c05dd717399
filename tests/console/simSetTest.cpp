// Sets and groups: membership, the group name rules and their messages,
// ordering, removal and destruction order, internal names and the iterators.

#include "consoleEnvironment.h"
#include "simTestClasses.h"
#include "simTestFixture.h"

#include "console/knownCast.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Returns the member ids in the set's own order, so one comparison checks membership, order and
// repeats together.
std::vector<SimObjectId> idsOf(SimSet* set)
{
   std::vector<SimObjectId> ids;
   for (SimObject* member : *set)
      ids.push_back(member->getId());
   return ids;
}

TEST_F(SimTest, GroupNameRulesAndMessages)
{
   ConsoleCapture capture;
   SimObject* anonymousGui = make();
   // The GUI group takes an object without a name silently, while the client group below reports
   // it and still takes it in. The message is a notice, not a refusal.
   Sim::getGuiGroup()->addObject(anonymousGui);
   EXPECT_TRUE(capture.lines().empty());

   SimObject* anonymousClient = make();
   Sim::getClientGroup()->addObject(anonymousClient);
   EXPECT_EQ(capture.texts(), std::vector<std::string>{"Adding anonymous object (" +
                                                       idText(anonymousClient) +
                                                       ") to SimGroup 'ClientGroup'"});
   EXPECT_EQ(anonymousClient->getGroup(), Sim::getClientGroup());

   // A forbidden duplicate replaces the older member, which is deleted.
   SimGroup* doors = make<SimGroup>();
   doors->setAllowDuplicates(false);
   SimObject* firstDoor = make("Door");
   doors->addObject(firstDoor);
   // The id is kept because adding the second Door deletes the first, after which firstDoor must
   // not be used. Looking the id up later proves the deletion without touching the old pointer.
   SimObjectId firstId = firstDoor->getId();
   SimObject* secondDoor = make("Door");
   capture.clear();
   doors->addObject(secondDoor);
   EXPECT_EQ(capture.texts(),
             std::vector<std::string>{"SimObject 'Door' already exists in SimGroup '<UNKNOWN>'"});
   EXPECT_EQ(Sim::findObjectById(firstId), nullptr);
   EXPECT_EQ(method(doors, "getCount"), "1");
   // The lookup is given "door" and finds the object named "Door", so letter case does not matter.
   // It must also return the newer object, not the one it replaced.
   EXPECT_EQ(doors->findObjectByName(StringTable->insert("door")), secondDoor);

   capture.clear();
   doors->addObject(doors);
   EXPECT_EQ(capture.texts(),
             std::vector<std::string>{"SimGroup::addObject - (" + idText(doors) +
                                      ") can't add self!"});

   // Changing the switches of a group with members warns and still applies.
   capture.clear();
   method(doors, "allowDuplicateObjects", "true");
   EXPECT_EQ(capture.texts(), std::vector<std::string>{
                                  "Changing name permissions on non-empty group '<UNKNOWN>'"});
   // With duplicates allowed again the new Door joins beside the old one, so the count goes from 1
   // to 2 instead of staying at 1.
   doors->addObject(make("Door"));
   EXPECT_EQ(method(doors, "getCount"), "2");
}

TEST_F(SimTest, AGroupCannotJoinItsOwnDescendant)
{
   SimGroup* outer = make<SimGroup>("Outer");
   // Made by hand instead of with make(), so it goes straight into outer without passing through
   // the test group.
   auto* inner = new SimGroup;
   inner->registerObject("Inner");
   outer->addObject(inner);
   ConsoleCapture capture;
   // Outer already holds inner, so this join would close a cycle. It must be refused with one
   // message and leave both objects in the groups they had.
   inner->addObject(outer);
   EXPECT_EQ(capture.lines().size(), 1u);
   EXPECT_EQ(outer->getGroup(), sTestGroup);
   EXPECT_EQ(inner->getGroup(), outer);
}

TEST_F(SimTest, KeptClassAnswersFollowEachObjectsClass)
{
   // Objects of different classes in turn, each class asked about again
   // after others: every answer is the dynamic_cast's.
   SimObject* objects[] = {make(), make<SimGroup>(), make<SimSet>(), make<SimTestThing>(),
                           make<SimGroup>(), make(), make<SimSet>(), make<SimGroup>()};
   // Both casts live across the two rounds below, so whatever they keep about one class is still
   // there when the next object of another class is asked about.
   KnownCast<SimGroup> asGroup;
   KnownCast<SimSet> asSet;
   // The first round meets each class, and the second asks everything again once all the classes
   // have been seen.
   for (int round = 0; round < 2; ++round)
      for (SimObject* object : objects)
      {
         EXPECT_EQ(asGroup(object), dynamic_cast<SimGroup*>(object));
         // A SimGroup is also a SimSet, so this cast must succeed for groups as well as for plain
         // sets, while the one above must reject the plain sets.
         EXPECT_EQ(asSet(object), dynamic_cast<SimSet*>(object));
      }
   // A null object must give null. The static_cast gives the bare nullptr the pointer type that
   // the cast object expects.
   EXPECT_EQ(asGroup(static_cast<SimObject*>(nullptr)), nullptr);

   // A group holding this one is still refused after plain objects joined.
   SimGroup* outer = make<SimGroup>("Outer");
   auto* inner = new SimGroup;
   inner->registerObject("Inner");
   outer->addObject(inner);
   for (int round = 0; round < 2; ++round)
   {
      // A plain object joins just before each attempt, so the check for a cycle cannot live on an
      // answer left from an object that is not a group.
      inner->addObject(make());
      ConsoleCapture capture;
      inner->addObject(outer);
      EXPECT_EQ(capture.lines().size(), 1u);
      EXPECT_EQ(outer->getGroup(), sTestGroup);
   }
}

TEST_F(SimTest, JoiningAnotherGroupMovesTheObject)
{
   SimGroup* a = make<SimGroup>("A");
   SimGroup* b = make<SimGroup>("B");
   auto* thing = make<SimTestThing>("Thing");
   a->addObject(thing);
   // An object has one group at a time, so joining b must take it out of a, both from the member
   // list and from a's lookup by name.
   b->addObject(thing);
   EXPECT_FALSE(a->isMember(thing));
   EXPECT_EQ(method(thing, "getGroup"), idText(b));
   EXPECT_EQ(a->findObjectByName(StringTable->insert("Thing")), nullptr);
   EXPECT_EQ(Sim::findObject("B/Thing"), thing);
   // Adding a member again only repeats the member hooks.
   S32 before = thing->groupMemberAdds;
   b->addObject(thing);
   EXPECT_EQ(b->size(), 1u);
   EXPECT_EQ(thing->groupMemberAdds, before + 1);
}

// The group member hooks reach the members that listen, in the group's
// order, after every join (a repeated one too) and every leave; the member
// that left is not told.
TEST_F(SimTest, GroupMemberHooksReachTheListeningMembersInOrder)
{
   std::vector<std::string> heard;
   // Gives a thing a hook that notes "add" or "remove" and its folded name, so that "A" appears as
   // "a" in the lists below. All the listeners write to the same list, which makes their order
   // visible.
   auto hear = [&heard](SimTestThing* thing) {
      thing->whileHearing = [&heard](SimTestThing* self, bool added) {
         heard.push_back(std::string(added ? "add " : "remove ") + folded(self->getName()));
      };
   };
   SimGroup* party = make<SimGroup>("Party");
   SimGroup* other = make<SimGroup>("Other");
   auto* a = make<SimTestThing>("A");
   SimObject* p1 = make("P1");
   auto* b = make<SimTestThing>("B");
   SimObject* p2 = make("P2");
   auto* c = make<SimTestThing>("C");
   SimObject* p3 = make("P3");
   // The casts give the braced list a single element type, since a and b are SimTestThing pointers
   // and the others are SimObject pointers. C and P3 wait in the test group for their steps.
   for (SimObject* member : {static_cast<SimObject*>(a), p1, static_cast<SimObject*>(b), p2})
      party->addObject(member);
   hear(a);
   hear(b);
   hear(c);

   // One change to the groups and the lines it must cause. The steps build on each other, so
   // moving or removing one changes what the later ones hear.
   struct Step
   {
      const char* what;
      std::function<void()> act;
      std::vector<std::string> heard;
   };
   // The party starts as A, P1, B, P2 and gains C and P3. P1, B, C and P2 then go in turn, B comes
   // back at the end, and A is deleted, which leaves P3, B. When C moves, A hears the leave first
   // and C then hears its own join in the other group.
   const Step steps[] = {
       {"a listener joins", [&] { party->addObject(c); }, {"add a", "add b", "add c"}},
       {"a plain object joins", [&] { party->addObject(p3); }, {"add a", "add b", "add c"}},
       {"a member is added again", [&] { party->addObject(a); }, {"add a", "add b", "add c"}},
       {"a plain member leaves", [&] { party->removeObject(p1); }, {"remove a", "remove b", "remove c"}},
       {"a listener leaves", [&] { party->removeObject(b); }, {"remove a", "remove c"}},
       {"a listener moves to another group", [&] { other->addObject(c); }, {"remove a", "add c"}},
       {"a plain member is deleted", [&] { p2->deleteObject(); }, {"remove a"}},
       {"the listener that left joins again", [&] { party->addObject(b); }, {"add a", "add b"}},
       {"a listener is deleted", [&] { a->deleteObject(); }, {"remove b"}},
   };
   for (const Step& step : steps)
   {
      // Emptied before each step, so a step is compared only with what it caused itself.
      heard.clear();
      step.act();
      EXPECT_EQ(heard, step.heard) << step.what;
   }
   EXPECT_EQ(idsOf(party), (std::vector<SimObjectId>{p3->getId(), b->getId()}));
   // P1 left the party and has joined no group since, so the test deletes it itself.
   p1->deleteObject();
}

// A member deleted inside another's hook leaves the walk, and the walk goes
// on with the members after it; a listener handed to a group with
// pushObject (not owned) hears it too.
TEST_F(SimTest, GroupMemberHooksSurviveAMemberDeletedInAHook)
{
   std::vector<std::string> heard;
   SimGroup* party = make<SimGroup>("Party");
   auto* x = make<SimTestThing>("X");
   SimObject* q = make("Q");
   auto* y = make<SimTestThing>("Y");
   auto* z = make<SimTestThing>("Z");
   for (SimObject* member : {static_cast<SimObject*>(x), q, static_cast<SimObject*>(y), static_cast<SimObject*>(z)})
      party->addObject(member);
   // Y is deleted inside a hook, so its id is taken while the object still exists.
   SimObjectId yId = y->getId();
   bool deleted = false;
   for (SimTestThing* thing : {x, y, z})
      thing->whileHearing = [&](SimTestThing* self, bool added) {
         heard.push_back(std::string(added ? "add " : "remove ") + folded(self->getName()));
         // Only X's first join notice deletes Y. The flag is set for good, so later joins, such as
         // that of S, do not use the dead pointer again.
         if (self == x && added && !deleted)
         {
            deleted = true;
            y->deleteObject();
         }
      };
   // X hears the join of R and deletes Y. That leave is announced at once, inside X's hook, to X
   // and Z. Then the interrupted walk goes on to Z with the join, so "remove z" comes before "add
   // z" and Y hears nothing.
   party->addObject(make("R"));
   EXPECT_EQ(heard, (std::vector<std::string>{"add x", "remove x", "remove z", "add z"}));
   EXPECT_EQ(Sim::findObjectById(yId), nullptr);

   // W stays in the test group; the party only watches it.
   auto* w = make<SimTestThing>("W");
   // The copied function keeps its references to the same list and flag, so W's lines land in
   // order among the others.
   w->whileHearing = x->whileHearing;
   // This puts W on the party's list without changing its group, which the getGroup check below
   // confirms.
   party->pushObject(w);
   SimObject* s = make("S");
   heard.clear();
   // S leaves the test group (W hears that there) and joins the party.
   party->addObject(s);
   EXPECT_EQ(heard, (std::vector<std::string>{"remove w", "add x", "add z", "add w"}));
   EXPECT_EQ(w->getGroup(), sTestGroup);
   // Deleting W must also take it off the party's list, although the party is not its group.
   // Otherwise the next walk would reach a freed object.
   w->deleteObject();
   EXPECT_FALSE(party->isMember(w));
   heard.clear();
   party->removeObject(q);
   EXPECT_EQ(heard, (std::vector<std::string>{"remove x", "remove z"}));
   // Q was taken out of the party and has no other group, so it is deleted by hand.
   q->deleteObject();
}

TEST_F(SimTest, ScriptListOperations)
{
   SimSet* set = make<SimSet>("List");
   SimObject* a = make("ItemA");
   SimObject* b = make("ItemB");
   SimObject* c = make("ItemC");
   ConsoleCapture capture;
   // The name that cannot be found is reported and skipped, and ItemC after it is still added.
   method(set, "add", "ItemA", "ItemB", "Missing", "ItemC");
   EXPECT_EQ(capture.texts(),
             std::vector<std::string>{"Set::add: Object \"Missing\" doesn't exist"});
   EXPECT_EQ(idsOf(set), (std::vector<SimObjectId>{a->getId(), b->getId(), c->getId()}));

   // Moves the first object to just before the second: A, B, C becomes C, A, B.
   method(set, "reorderChild", "ItemC", "ItemA");
   EXPECT_EQ(idsOf(set), (std::vector<SimObjectId>{c->getId(), a->getId(), b->getId()}));
   // From C, A, B this gives A, B, C, and bringToFront then gives B, A, C.
   method(set, "pushToBack", "ItemC");
   method(set, "bringToFront", "ItemB");
   EXPECT_EQ(idsOf(set), (std::vector<SimObjectId>{b->getId(), a->getId(), c->getId()}));
   // TestGroup exists but is not a member of the list, so the order must stay as it was.
   method(set, "reorder", "ItemA", "TestGroup");
   EXPECT_EQ(idsOf(set), (std::vector<SimObjectId>{b->getId(), a->getId(), c->getId()}));

   capture.clear();
   // With three members the valid indices are 0 to 2. Both neighbours of that range answer "-1"
   // and log a message each.
   EXPECT_EQ(method(set, "getObject", "-1"), "-1");
   EXPECT_EQ(method(set, "getObject", "3"), "-1");
   EXPECT_EQ(method(set, "getObject", "2"), idText(c));
   EXPECT_EQ(method(set, "getObjectByName", "ItemA"), idText(a));
   // An object outside the set and a name that belongs to no object give the same "-1". Only their
   // messages tell them apart.
   EXPECT_EQ(method(set, "getObjectByName", "TestGroup"), "-1");
   EXPECT_EQ(method(set, "getObjectByName", "Nobody"), "-1");
   EXPECT_EQ(method(set, "isMember", "ItemB"), "1");
   EXPECT_EQ(method(set, "isMember", "Nobody"), "0");
   // ItemB is removed although the other name in the same call is not a member and gets a message,
   // so two of the three members remain.
   method(set, "remove", "ItemB", "TestGroup");
   EXPECT_EQ(capture.texts(),
             (std::vector<std::string>{"Set::getObject index out of range.",
                                       "Set::getObject index out of range.",
                                       "SimSet::getObjectByName: TestGroup is not a member of "
                                       "List.",
                                       "SimSet::getObjectByName: Nobody is not an object.",
                                       "SimSet::isMember: Nobody is not an object.",
                                       "Set::remove: Object \"TestGroup\" does not exist in set"}));
   EXPECT_EQ(method(set, "getCount"), "2");

   // Clearing a set leaves its members alone; clearAndDelete deletes them.
   method(set, "clear");
   EXPECT_EQ(set->size(), 0u);
   EXPECT_EQ(Sim::findObject("ItemA"), a);
   method(set, "add", "ItemA", "ItemC");
   method(set, "clearAndDelete");
   EXPECT_EQ(Sim::findObject("ItemA"), nullptr);
   EXPECT_EQ(Sim::findObject("ItemC"), nullptr);

   SimSet* empty = make<SimSet>();
   // ItemB still exists but is not in this set. Bringing it to the front of an empty set must not
   // add it.
   method(empty, "bringToFront", "ItemB");
   EXPECT_TRUE(empty->empty());
}

TEST_F(SimTest, ClearingAGroupKeepsItsMembersRegistered)
{
   SimGroup* group = make<SimGroup>("Holder");
   SimObject* member = make("Kept");
   group->addObject(member);
   // Clearing a group takes the members' group away but does not delete them, so the object can
   // still be found by name.
   method(group, "clear");
   EXPECT_TRUE(group->empty());
   EXPECT_EQ(member->getGroup(), nullptr);
   EXPECT_EQ(Sim::findObject("Kept"), member);
   // The member has no group now, so it goes back to the test group, whose contents are freed at
   // shutdown.
   sTestGroup->addObject(member);
}

TEST_F(SimTest, DeletedMembersLeaveEverySet)
{
   SimSet* first = make<SimSet>();
   SimSet* second = make<SimSet>();
   SimObject* member = make();
   SimObject* other = make();
   first->addObject(member);
   // Added twice on purpose: after the deletion no second entry may be left behind in the set.
   first->addObject(member);
   first->addObject(other);
   second->pushObject(member);
   member->deleteObject();
   EXPECT_EQ(idsOf(first), std::vector<SimObjectId>{other->getId()});
   EXPECT_TRUE(second->empty());
   EXPECT_EQ(method(first, "isMember", idText(other).c_str()), "1");
}

TEST_F(SimTest, DeletingAGroupGoesFromTheHighestIdDown)
{
   // The log is shared by the whole program, so lines from earlier tests are dropped first.
   simTestLog().clear();
   SimGroup* group = make<SimGroup>();
   auto* watcherA = make<SimTestThing>();
   auto* watcherB = make<SimTestThing>();
   // The ids are in neither rising nor falling order, so the result shows that deletion goes by id
   // and not by the order of joining.
   for (SimObjectId id : {5000u, 4200u, 4800u})
   {
      auto* member = new SimTestThing;
      member->setId(id);
      ASSERT_TRUE(member->registerObject());
      group->addObject(member);
      watcherA->deleteNotify(member);
   }
   // Object 4800 gets a second watcher, added after the first. The expected log has the later
   // watcher told first.
   watcherB->deleteNotify(Sim::findObjectById(4800));
   simTestLog().clear();
   group->deleteObject();
   const std::string a = idText(watcherA);
   const std::string b = idText(watcherB);
   // Each member logs its removal and then its notices before the next member's turn: 5000, 4800,
   // 4200. The destructors' "free" lines come only after all three removals, again from the
   // highest id down.
   EXPECT_EQ(simTestLog(),
             (std::vector<std::string>{"remove 5000", "notice " + a + " of 5000", "remove 4800",
                                       "notice " + b + " of 4800", "notice " + a + " of 4800",
                                       "remove 4200", "notice " + a + " of 4200", "free 5000",
                                       "free 4800", "free 4200"}));
}

TEST_F(SimTest, InternalNamesAndNestedSearch)
{
   SimGroup* top = make<SimGroup>();
   auto* nestedGroup = new SimGroup;
   nestedGroup->registerObject();
   top->addObject(nestedGroup);
   auto* nestedSet = new SimSet;
   nestedSet->registerObject();
   top->addObject(nestedSet);
   SimObject* inGroup = make();
   inGroup->setInternalName("deep");
   nestedGroup->addObject(inGroup);
   SimObject* inSet = make();
   inSet->setInternalName("loose");
   nestedSet->addObject(inSet);

   // Without the extra argument only direct members are searched, and a miss answers "0", unlike
   // the "-1" of getObject.
   EXPECT_EQ(method(top, "findObjectByInternalName", "deep"), "0");
   // The deep search enters nested groups and ignores letter case.
   EXPECT_EQ(method(top, "findObjectByInternalName", "DEEP", "true"), idText(inGroup));
   // The deep search does not enter a plain set, even one that is a member of the group.
   EXPECT_EQ(method(top, "findObjectByInternalName", "loose", "true"), "0");
   // An internal name given after joining must be found too.
   nestedGroup->setInternalName("box");
   EXPECT_EQ(method(top, "findObjectByInternalName", "box"), idText(nestedGroup));
}

TEST_F(SimTest, ListObjectsAndIterators)
{
   SimGroup* top = make<SimGroup>("Top");
   auto* subgroup = new SimGroup;
   subgroup->registerObject();
   top->addObject(subgroup);
   SimObject* leaf = make("Leaf");
   subgroup->addObject(leaf);
   SimSet* subset = make<SimSet>("Subset");
   // Subset moves from the test group into Top, but its member SetMember joins only the set and
   // stays in the test group.
   top->addObject(subset);
   SimObject* setMember = make("SetMember");
   subset->addObject(setMember);
   SimObject* last = make("Last");
   top->addObject(last);

   ConsoleCapture capture;
   method(top, "listObjects");
   // Only direct members are listed, so Leaf and SetMember do not appear. The quoted name is left
   // out when there is none, and the plain object's line ends in a space where the others have
   // their mark.
   EXPECT_EQ(capture.texts(),
             (std::vector<std::string>{"   " + idText(subgroup) + ": SimGroup (g)",
                                       "   " + idText(subset) + ",\"Subset\": SimSet (g)",
                                       "   " + idText(last) + ",\"Last\": SimObject "}));

   std::vector<SimObject*> walked;
   // The walk ends when the iterator yields null. It gives each container before its contents and
   // enters both groups and sets.
   for (SimSetIterator it(top); *it; ++it)
      walked.push_back(*it);
   EXPECT_EQ(walked, (std::vector<SimObject*>{subgroup, leaf, subset, setMember, last}));
   walked.clear();
   // This iterator enters groups only, so Subset itself appears but SetMember does not.
   for (SimGroupIterator it(top); *it; ++it)
      walked.push_back(*it);
   EXPECT_EQ(walked, (std::vector<SimObject*>{subgroup, leaf, subset, last}));
   // An empty set yields null at once, so a loop like those above would not run its body.
   EXPECT_EQ(*SimSetIterator(make<SimSet>()), nullptr);
}

} // namespace
