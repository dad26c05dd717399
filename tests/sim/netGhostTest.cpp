// Ghosting on a local pair: rounds and scope-always objects, the ghost part
// of a packet (index width, order, creations, updates, deletions), what a
// lost packet repeats, scoping, the limits of the tables, and damaged or
// hostile ghost parts and scope-always events.
#include "netTestHelpers.h"

#include "console/console.h"
#include "sim/netObject.h"

#include <algorithm>

namespace {

// Keeps the order in which the lines were captured, so a test can compare a whole sequence of
// output. rfind with position 0 tests only the start of the text. The inner loop does not stop at
// a match, so a line that begins with two of the prefixes is listed twice; callers pass prefixes
// that exclude each other.
std::vector<std::string> linesStartingWith(const ConsoleCapture& capture,
                                           std::initializer_list<const char*> prefixes)
{
   std::vector<std::string> out;
   for (const std::string& text : capture.texts())
      for (const char* prefix : prefixes)
         if (text.rfind(prefix, 0) == 0)
            out.push_back(text);
   return out;
}

/// A local pair whose server end sends ghosts, with a scope object that puts
/// in scope what a test lists.
struct GhostPair : LocalPair
{
   // The same two objects as client and server of the base, cast once in SetUp so that tests can
   // reach the ghost tables. They are not owned here.
   GhostConnection* gclient = nullptr;
   GhostConnection* gserver = nullptr;
   TestScopeObject* scope = nullptr;
   // Ids rather than pointers, since many tests delete their objects themselves and a pointer kept
   // here would then dangle.
   std::vector<SimObjectId> made;

   TestConnection* makeClient() override { return new GhostConnection; }

   void SetUp() override
   {
      // The base makes both connections, so it has to run before the casts below.
      LocalPair::SetUp();
      // The log is shared by all tests of the program; entries of an earlier test would break the
      // exact comparisons.
      ghostLog().clear();
      gclient = static_cast<GhostConnection*>(client);
      gserver = static_cast<GhostConnection*>(server);
      scope = make<TestScopeObject>();
      // Set before the first step, so that each round a test starts has a camera to ask what is in
      // scope.
      server->setScopeObject(scope);
      step(2);
   }
   void TearDown() override
   {
      LocalPair::TearDown();
      // An id whose object a test has already deleted finds nothing and is skipped.
      for (SimObjectId id : made)
         if (SimObject* object = Sim::findObject(id))
            object->deleteObject();
   }

   /// A registered object in the root group, deleted after the test.
   template <class T>
   T* make()
   {
      T* object = new T;
      // Registration comes first because it gives the object the id that is stored in made.
      EXPECT_TRUE(object->registerObject());
      Sim::getRootGroup()->addObject(object);
      made.push_back(object->getId());
      return object;
   }
   /// A registered SimpleNetObject (scope-always), deleted after the test.
   NetObject* makeSimple()
   {
      // Created by class name through the console's registry, as script would do it, hence the
      // cast back from ConsoleObject.
      NetObject* object = dynamic_cast<NetObject*>(ConsoleObject::create("SimpleNetObject"));
      EXPECT_NE(object, nullptr);
      EXPECT_TRUE(object->registerObject());
      Sim::getRootGroup()->addObject(object);
      made.push_back(object->getId());
      return object;
   }
   /// An object the client's camera sees.
   template <class T>
   T* seen()
   {
      T* object = make<T>();
      // The scope object reports this list whenever it is asked, so the object comes into scope
      // with the next packet written and stays there until the list is changed.
      scope->sees.push_back(object);
      return object;
   }
   /// Frames as the send passes run them: dirty state first.
   void step(U32 frames = 1)
   {
      for (U32 i = 0; i < frames; ++i)
      {
         // Bits set on an object wait in the dirty list until this call hands them to the ghost
         // records. Run after frame(), a change would miss the packet of its own step and the step
         // counts in the tests would be off by one.
         NetObject::collapseDirtyList();
         frame();
      }
   }
   void startRound()
   {
      // Activation only begins the round: the server counts as active once the client's ready
      // message has come back, which takes some frames. The limit of eight steps turns a round
      // that never becomes ready into a failure instead of an endless loop.
      server->activateGhosting();
      for (int i = 0; i < 8 && !server->isGhostingActive(); ++i)
         step();
      ASSERT_TRUE(server->isGhostingActive());
   }
   // Finds the server's record by searching the whole table for the object's address. It looks the
   // record up afresh on each call, so a test can call it again after steps that may have moved or
   // freed records.
   GhostRecord& record(NetObject* object)
   {
      for (U32 i = 0; i < NetConnection::MaxGhostCount; ++i)
         if (gserver->mGhostRecords[i].object == object)
            return gserver->mGhostRecords[i];
      // A reference has to be returned even when nothing is found; the zeroed record lets the test
      // go on to report its other checks after the failure is noted.
      static GhostRecord none = {};
      ADD_FAILURE() << "no record";
      return none;
   }
   // Records with something to send are kept in front of mGhostZeroUpdateIndex and idle ones
   // behind it, so the position alone tells whether an update waits.
   bool pending(GhostRecord& r) { return r.arrayIndex < gserver->mGhostZeroUpdateIndex; }
   /// The next packet the server sends is lost.
   void loseNextServerPacket()
   {
      // The packet about to be sent gets the present count as its index. The number is captured by
      // value, so packets sent later have other indexes and get through; exactly one is lost.
      U32 lost = U32(server->sent.size());
      server->loses = [lost](U32 index) { return index == lost; };
   }
};

/// One entry of a ghost part of test ghosts.
struct Entry
{
   U32 index;
   bool deletion;
   // Bit i is set when field i of the test ghost was in the entry. It stays 0 for a deletion,
   // which has no fields.
   U32 mask;
};

/// Writes the server's ghost part into a buffer of its own and reads it back
/// as test-ghost entries; the packet is then dropped or delivered.
struct GhostPart
{
   bool active = false;
   // The four-bit width code at the head of the part: each index in it takes code + 3 bits.
   U32 code = 0;
   // Length of the whole part as written, including the leading flag and the end flag.
   U32 bits = 0;
   std::vector<Entry> entries;
};

// The stream does not say whether an entry is a creation or an update; a real client knows from
// its own table. The caller must therefore name in creations the indexes whose entries carry a
// class id. Without that the id's bits would be read as field flags and every later entry would be
// shifted. Tests avoid the need by stepping until the creations have arrived.
GhostPart writeGhostPart(GhostPair& pair, bool delivered, std::vector<U32> creations = {})
{
   // The notify collects what this part sends, so that the verdict below can be applied to exactly
   // those records.
   NetConnection::PacketNotify* note = pair.gserver->allocNotify();
   std::vector<U8> bytes(4096, 0);
   BitStream s(bytes.data(), S32(bytes.size()));
   pair.gserver->ghostWritePacket(&s, note);
   GhostPart part;
   // Taken before the rewind, while the position still equals the number of bits written.
   part.bits = s.getCurPos();
   s.setCurPos(0);
   part.active = s.readFlag();
   if (part.active)
   {
      // Four bits give codes 0 to 15, so indexes are 3 to 18 bits wide.
      part.code = U32(s.readInt(4));
      // A true flag stands before each entry and a false one ends the list.
      while (s.readFlag())
      {
         Entry e;
         e.index = U32(s.readInt(S32(part.code + 3)));
         e.deletion = s.readFlag();
         e.mask = 0;
         if (!e.deletion)
         {
            if (std::find(creations.begin(), creations.end(), e.index) != creations.end())
               s.readInt(S32(AbstractClassRep::getNetClassBitSize(0, AbstractClassRep::NetClassTypeObject)));
            // Each of the three fields is a flag, followed by a 32-bit value when it is set. The
            // values are read only to move past them; the mask records which ones were there.
            for (U32 i = 0; i < 3; ++i)
               if (s.readFlag())
               {
                  s.readInt(32);
                  e.mask |= 1u << i;
               }
         }
         part.entries.push_back(e);
      }
   }
   // The part never travels to the client, so the server is told its fate directly. This has to
   // happen before the notify is deleted, as the records sent are reached through it.
   if (delivered)
      pair.gserver->ghostPacketReceived(note);
   else
      pair.gserver->ghostPacketDropped(note);
   delete note;
   return part;
}

// --- rounds --------------------------------------------------------------------------------

TEST_F(GhostPair, ASimpleNetObjectReachesTheClientAndFollowsItsMessage)
{
   Con::evaluate("function onGhostAlwaysStarted(%n) { echo(\"started \" @ %n); }"
                 "function onGhostAlwaysObjectReceived() { echo(\"received one\"); }"
                 "function NetConnection::onGhostAlwaysObjectsReceived(%this) { echo(\"all received\"); }");
   // Capturing begins before the object is created, so that output from any stage of the round
   // would be seen.
   ConsoleCapture capture;
   Con::evaluate("$greeter = new SimpleNetObject(Greeter);");
   // Script made this object, so its id is noted by hand; TearDown then deletes it even if the
   // test stops before its own delete.
   made.push_back(SimObjectId(Con::getIntVariable("$greeter")));
   startRound();
   // The message is printed while the object is being unpacked, which comes before script is told
   // how many objects to expect. The order of these five lines is the point of the check: the
   // callback for all objects has to come last but for the engine's own message.
   EXPECT_EQ(linesStartingWith(capture, {"started", "received", "Got", "all", "Ghost"}),
             (std::vector<std::string>{"Got message: Hello World!", "started 1", "received one",
                                       "all received", "Ghost Always objects received."}));
   EXPECT_EQ(client->getGhostsActive(), 1u);

   capture.clear();
   Con::evaluate("Greeter.setMessage(\"x\");");
   step();
   EXPECT_EQ(linesStartingWith(capture, {"Got"}), std::vector<std::string>{"Got message: x"});

   // 300 characters: the first 255 are kept.
   capture.clear();
   Con::evaluate("$s = \"\"; for ($i = 0; $i < 300; $i++) $s = $s @ \"a\"; Greeter.setMessage($s);");
   step();
   // An assertion rather than an expectation, because the next line reads element 0.
   ASSERT_EQ(linesStartingWith(capture, {"Got"}).size(), 1u);
   EXPECT_EQ(linesStartingWith(capture, {"Got"})[0], "Got message: " + std::string(255, 'a'));

   Con::evaluate("Greeter.delete();");
   step(3);
   EXPECT_EQ(client->getGhostsActive(), 0u);
   // With a single scope-always object in the round, it had the last index of the table, 4095.
   EXPECT_EQ(client->resolveGhost(4095), nullptr);
}

TEST_F(GhostPair, ScopeAlwaysObjectsTakeTheTopIndexesAndArriveFirst)
{
   TestGhost* a = make<TestGhost>();
   // TestGhost is ghostable, so this puts it in the ghost-always set; a and b enter it in this
   // order, with x between them.
   a->setScopeAlways();
   NetObject* x = make<NetObject>();
   // Added to the set directly, because setScopeAlways refuses a plain NetObject.
   Sim::getGhostAlwaysSet()->addObject(x);
   TestGhost* b = make<TestGhost>();
   b->setScopeAlways();
   TestGhost* ordinary = seen<TestGhost>();

   // Only the Ghostable members of the set count: two objects, indexes 4094
   // and 4095 in the set's order; they are made and registered on the
   // client before the first ordinary ghost.
   startRound();
   step(2);
   EXPECT_EQ(server->getGhostIndex(a), 4094);
   EXPECT_EQ(server->getGhostIndex(b), 4095);
   EXPECT_EQ(server->getGhostIndex(x), -1);
   // Ordinary ghosts fill the table from the bottom, away from the scope-always ones at the top.
   EXPECT_EQ(server->getGhostIndex(ordinary), 0);
   // Mask 7 is all three fields, as a creation sends the full state. Both scope-always objects are
   // unpacked before either is added, so in onAdd an object can count on the others being there.
   // The higher index comes first in both passes.
   EXPECT_EQ(ghostLog(), (std::vector<std::string>{"unpack 4095 7", "unpack 4094 7", "add 4095",
                                                   "add 4094", "unpack 0 7", "add 0"}));
   ASSERT_NE(client->resolveGhost(4094), nullptr);
   // Both ends live in one process, so a ghost can lead straight to the server object it copies.
   EXPECT_EQ(client->resolveGhost(4094)->getServerObject(), a);
   EXPECT_EQ(client->resolveGhost(4095)->getServerObject(), b);
   EXPECT_EQ(client->getGhostsActive(), 3u);
}

TEST_F(GhostPair, AReadyMessageOfAnOldRoundIsIgnored)
{
   server->activateGhosting();
   // Read after activateGhosting, which gives the new round its number.
   U32 sequence = server->getGhostingSequence();
   // Such a message could still be on its way when a round is restarted. Accepting it would start
   // normal ghosts before the client has the scope-always objects of the new round.
   server->handleConnectionMessage(NetConnection::ReadyForNormalGhosts, sequence - 1, 0);
   EXPECT_FALSE(server->isGhostingActive());
   server->handleConnectionMessage(NetConnection::ReadyForNormalGhosts, sequence, 0);
   EXPECT_TRUE(server->isGhostingActive());
}

TEST_F(GhostPair, ResetDeletesEveryGhostAndTheNextRoundCountsOn)
{
   // One scope-always object at index 4095 and one ordinary ghost at index 0, so the reset is
   // checked at both ends of the table.
   makeSimple();
   seen<TestGhost>();
   startRound();
   step(2);
   EXPECT_EQ(client->getGhostsActive(), 2u);
   U32 first = server->getGhostingSequence();

   server->resetGhosting();
   step(2);
   EXPECT_EQ(client->getGhostsActive(), 0u);
   EXPECT_EQ(client->resolveGhost(0), nullptr);
   EXPECT_EQ(client->resolveGhost(4095), nullptr);
   EXPECT_FALSE(server->isScoping());

   startRound();
   // The number has to grow across a reset; a repeated one would make a late ready message of the
   // old round look current.
   EXPECT_GT(server->getGhostingSequence(), first);
   EXPECT_EQ(client->getGhostingSequence(), server->getGhostingSequence());
   step(2);
   EXPECT_EQ(client->getGhostsActive(), 2u);
}

// --- the ghost part ------------------------------------------------------------------------

TEST_F(GhostPair, TheIndexWidthFollowsTheHighestPendingIndex)
{
   NetObject* always = makeSimple();
   TestGhost* low = seen<TestGhost>();
   startRound();
   // Three steps let the creations arrive and be confirmed, so that only the changes made below
   // are pending and decide the width.
   step(3);

   low->set(0, 5);
   NetObject::collapseDirtyList();
   GhostPart part = writeGhostPart(*this, true);
   // Three bits is the smallest width, so index 0 gives 3 - 3 = 0.
   EXPECT_EQ(part.code, 0u) << "index 0: 3 bits";

   low->set(0, 6);
   // The object at index 4095 is now pending along with index 0, and one wide index sets the width
   // for all entries.
   always->setMaskBits(1);
   NetObject::collapseDirtyList();
   part = writeGhostPart(*this, true);
   // 4095 needs 12 bits, so the code is 12 - 3 = 9. Only the code is checked: the entry reader
   // knows the fields of test ghosts, not the text a SimpleNetObject packs.
   EXPECT_EQ(part.code, 9u) << "index 4095: 12 bits";
}

TEST_F(GhostPair, DeletionsGoFirstThenByPriority)
{
   startRound();
   TestGhost* slow = seen<TestGhost>();
   TestGhost* fast = seen<TestGhost>();
   TestGhost* doomed = seen<TestGhost>();
   // Once the creations are confirmed, the entries below are plain updates and need no creations
   // list.
   step(3);
   slow->priority = 5.0f;
   fast->priority = 50.0f;
   slow->set(0, 1);
   fast->set(1, 1);
   // Read while the object still exists; after the deletion there is nothing left to ask by.
   S32 doomedIndex = server->getGhostIndex(doomed);
   doomed->deleteObject();
   NetObject::collapseDirtyList();

   GhostPart part = writeGhostPart(*this, true);
   ASSERT_EQ(part.entries.size(), 3u);
   // The deletion leads although fast has priority 50.
   EXPECT_EQ(part.entries[0].index, U32(doomedIndex));
   EXPECT_TRUE(part.entries[0].deletion);
   EXPECT_EQ(S32(part.entries[1].index), server->getGhostIndex(fast));
   EXPECT_EQ(S32(part.entries[2].index), server->getGhostIndex(slow));

   // The base rule: a tenth per packet waited.
   NetObject plain;
   CameraScopeQuery query;
   // Seven packets waited times 0.1 gives 0.7.
   EXPECT_FLOAT_EQ(plain.getUpdatePriority(&query, 0, 7), 0.7f);
}

TEST_F(GhostPair, EqualPrioritiesGoTheLowerIndexFirst)
{
   startRound();
   std::vector<TestGhost*> ghosts;
   for (int i = 0; i < 6; ++i)
      ghosts.push_back(seen<TestGhost>());
   step(3);
   // Changed in a scrambled order, each waiting as long: one priority.
   for (int i : {4, 1, 5, 0, 3, 2})
      ghosts[size_t(i)]->set(0, i + 1);
   NetObject::collapseDirtyList();
   GhostPart part = writeGhostPart(*this, true);
   ASSERT_EQ(part.entries.size(), 6u);
   // Strictly rising indexes also rule out one ghost being sent twice. The order of the changes, 4
   // 1 5 0 3 2, must leave no trace.
   for (size_t i = 1; i < part.entries.size(); ++i)
      EXPECT_LT(part.entries[i - 1].index, part.entries[i].index);
}

TEST_F(GhostPair, TheCameraQueryStartsFromItsDefaults)
{
   startRound();
   step();
   // Makes sure the scope object was asked at all; otherwise lastQuery would only show its own
   // initial state.
   ASSERT_GT(scope->queries, 0u);
   const CameraScopeQuery& q = scope->lastQuery;
   EXPECT_EQ(q.cameraObject, nullptr);
   EXPECT_EQ(q.cameraPosition, Point3F(0, 0, 0));
   EXPECT_EQ(q.viewDirection, Point3F(0, 1, 0));
   // 0.785398 is a quarter of pi, that is 45 degrees, and 0.7071 below is both the sine and the
   // cosine of that angle.
   EXPECT_FLOAT_EQ(q.fieldOfView, 0.785398f);
   EXPECT_FLOAT_EQ(q.viewAngleSin, 0.7071f);
   EXPECT_FLOAT_EQ(q.viewAngleCos, 0.7071f);
   EXPECT_FLOAT_EQ(q.visibleDistance, 1.0f);
}

// --- losses --------------------------------------------------------------------------------

TEST_F(GhostPair, ALostCreationIsRepeatedAsACreation)
{
   startRound();
   TestGhost* ghost = seen<TestGhost>();
   // A value other than the default, so that the check on the copy proves that the second creation
   // carried the state and not just the class.
   ghost->fields[2] = 9;
   loseNextServerPacket();
   step();
   // The creation has been sent and its fate is not known yet, so the record is still marked as
   // being created.
   EXPECT_TRUE(record(ghost).flags & GhostRecord::Ghosting);
   step(2);
   // One creation only: the lost packet left nothing on the client, and the repeat carries all
   // three fields again.
   EXPECT_EQ(ghostLog(), (std::vector<std::string>{"unpack 0 7", "add 0"}));
   TestGhost* copy = dynamic_cast<TestGhost*>(client->resolveGhost(0));
   ASSERT_NE(copy, nullptr);
   EXPECT_EQ(copy->fields[2], 9);
   step();  // the verdict on the second creation
   EXPECT_EQ(server->getGhostIndex(ghost), 0);
}

TEST_F(GhostPair, ALostDeletionIsRepeated)
{
   startRound();
   TestGhost* ghost = seen<TestGhost>();
   step(3);
   ASSERT_EQ(client->getGhostsActive(), 1u);
   loseNextServerPacket();
   ghost->deleteObject();
   step();
   // The client never saw the deletion and still has its ghost, while the server's object is
   // already gone. The record has to outlive the object for the deletion to be sent again.
   EXPECT_EQ(client->getGhostsActive(), 1u);
   step(2);
   EXPECT_EQ(client->getGhostsActive(), 0u);
   step();
   // mGhostFreeIndex is the number of records in use. It falls only when the deletion is
   // confirmed; an index freed earlier could be given to a new object while the client still holds
   // the old ghost there.
   EXPECT_EQ(gserver->mGhostFreeIndex, 0u) << "the record is free once the deletion arrived";
}

TEST_F(GhostPair, ALostUpdateResendsOnlyBitsNotSentAgain)
{
   startRound();
   TestGhost* ghost = seen<TestGhost>();
   step(3);
   ghostLog().clear();

   // Setting field 0 marks bit 1, and setting field 1 marks bit 2, so the lost packet carried mask
   // 3.
   ghost->set(0, 1);
   ghost->set(1, 1);
   loseNextServerPacket();
   step();  // carries bits 1 and 2, lost
   ghost->set(1, 2);
   step();  // carries bit 2 again
   step();  // the loss is known: only bit 1 goes again
   step();
   // The lost mask 3 less the bit 2 sent since leaves 1. Sending bit 2 once more would be a waste,
   // as the newer packet already brought the newer value.
   EXPECT_EQ(ghostLog(), (std::vector<std::string>{"unpack 0 2", "unpack 0 1"}));
}

TEST_F(GhostPair, BitsPackUpdateLeavesStayPending)
{
   startRound();
   TestGhost* ghost = seen<TestGhost>();
   step(3);
   ghostLog().clear();

   // packUpdate returns the bits it could not send, here bit 2 for field 1.
   ghost->holdBack = 2;
   ghost->set(0, 1);
   ghost->set(1, 1);
   step();
   EXPECT_EQ(ghostLog(), std::vector<std::string>{"unpack 0 1"});
   // Of mask 3, bit 1 was sent, and the returned 2 is what the record keeps. The record must also
   // stay among the pending ones, or the rest would wait for the next change of the object.
   EXPECT_EQ(record(ghost).updateMask, 2u);
   EXPECT_TRUE(pending(record(ghost)));

   ghost->holdBack = 0;
   // Nothing is changed between the steps, so the update comes from the kept bit alone.
   step();
   EXPECT_EQ(ghostLog(), (std::vector<std::string>{"unpack 0 1", "unpack 0 2"}));
   EXPECT_FALSE(pending(record(ghost)));
}

TEST_F(GhostPair, AnObjectLeavingScopeBeforeItsCreationGoesWithoutAWord)
{
   startRound();
   TestGhost* ghost = make<TestGhost>();
   // The mark lasts only until scoping is done again when the next ghost part is written, and the
   // camera does not list this object.
   server->objectInScope(ghost);  // in scope now, not for the packet
   ASSERT_EQ(gserver->mGhostFreeIndex, 1u);

   GhostPart part = writeGhostPart(*this, true);
   EXPECT_TRUE(part.active);
   EXPECT_TRUE(part.entries.empty());
   // The active flag, four bits of width code and the end flag.
   EXPECT_EQ(part.bits, 1u + 4u + 1u);
   // Freed at once, without waiting for a verdict: the client was never told of this index, so
   // nothing there can clash with its reuse.
   EXPECT_EQ(gserver->mGhostFreeIndex, 0u);
   EXPECT_EQ(server->getGhostIndex(ghost), -1);
}

TEST_F(GhostPair, ScopeAlwaysAndLocallyKeptObjectsStayInScope)
{
   NetObject* always = makeSimple();
   startRound();
   TestGhost* kept = seen<TestGhost>();
   TestGhost* plain = seen<TestGhost>();
   step(3);
   ASSERT_EQ(client->getGhostsActive(), 3u);
   // Keeps the object in scope for this one connection, whatever the camera sees.
   Con::evaluatef("%d.scopeToClient(%d);", kept->getId(), server->getId());

   // The camera sees nothing now; changed objects are scoped again.
   scope->sees.clear();
   // All three objects are marked as changed, so that the one that goes does so because of its
   // scope and not because it alone was looked at.
   kept->set(0, 1);
   plain->set(0, 1);
   always->setMaskBits(1);
   step(3);
   // The simple object and the kept one remain; the plain one was deleted on the client.
   EXPECT_EQ(client->getGhostsActive(), 2u);
   EXPECT_NE(server->getGhostIndex(always), -1);
   EXPECT_NE(server->getGhostIndex(kept), -1);
   EXPECT_EQ(server->getGhostIndex(plain), -1);

   Con::evaluatef("%d.clearScopeToClient(%d);", kept->getId(), server->getId());
   // Changed once more so that its scope is looked at again, now without the mark.
   kept->set(0, 2);
   step(3);
   EXPECT_EQ(client->getGhostsActive(), 1u);
   EXPECT_EQ(server->getGhostIndex(kept), -1);
}

// --- objects, tables and script ------------------------------------------------------------

TEST_F(GhostPair, AFullTableLeavesFurtherObjectsUnghosted)
{
   startRound();
   std::vector<TestGhost*> objects;
   // The bound is inclusive, which makes one object more than the table can hold, 4097 in all.
   for (U32 i = 0; i <= NetConnection::MaxGhostCount; ++i)
      objects.push_back(make<TestGhost>());
   ConsoleCapture capture;
   for (TestGhost* object : objects)
      server->objectInScope(object);
   EXPECT_EQ(gserver->mGhostFreeIndex, NetConnection::MaxGhostCount);
   // Records are handed out from 0 upwards, so the last object that fits sits in the last slot.
   EXPECT_EQ(record(objects[4095]).index, 4095u);
   // A second attempt on the full table: it has to change nothing and stay silent, just as the
   // first.
   server->objectInScope(objects.back());
   EXPECT_EQ(capture.texts(), std::vector<std::string>{});
   for (U32 i = 0; i < NetConnection::MaxGhostCount; ++i)
      EXPECT_NE(gserver->mGhostRecords[i].object, objects.back());
}

TEST_F(GhostPair, ScopeAlwaysNeedsAGhostableServerObject)
{
   NetObject* plain = make<NetObject>();
   plain->setScopeAlways();
   EXPECT_FALSE(plain->isScopeAlways());
   EXPECT_FALSE(Sim::getGhostAlwaysSet()->isMember(plain));

   startRound();
   seen<TestGhost>();
   step(3);
   // The client's copy is of a ghostable class but is not a server object, the other reason for a
   // refusal.
   NetObject* ghost = client->resolveGhost(0);
   ASSERT_NE(ghost, nullptr);
   ghost->setScopeAlways();
   EXPECT_FALSE(ghost->isScopeAlways());
   EXPECT_FALSE(Sim::getGhostAlwaysSet()->isMember(ghost));
}

TEST_F(GhostPair, AnObjectDeletedWhileDirtyLeavesTheDirtyList)
{
   startRound();
   TestGhost* gone = seen<TestGhost>();
   TestGhost* stays = seen<TestGhost>();
   step(3);
   ghostLog().clear();
   stays->set(0, 1);
   // Both objects are in the dirty list now. Deleting one has to unlink it without cutting off the
   // other, or collapsing would reach freed memory or lose the change to stays.
   gone->set(0, 1);
   EXPECT_TRUE(gone->isDirty());
   gone->deleteObject();
   stays->set(1, 1);
   step(2);
   // Bits 1 and 2 of stays, set before and after the deletion, come in one update with mask 3. Its
   // index is 1 because gone took 0.
   EXPECT_EQ(ghostLog(), std::vector<std::string>{"unpack 1 3"});
}

TEST_F(GhostPair, GhostIdsAndScopeToClientFromScript)
{
   startRound();
   TestGhost* ghost = seen<TestGhost>();
   step(3);
   NetObject* copy = client->resolveGhost(0);
   ASSERT_NE(copy, nullptr);

   ConsoleCapture capture;
   // Asked on the objects themselves, only the client's copy knows an index; the server's object
   // gives -1, since it may have a different index on each connection.
   Con::evaluatef("echo(%d.getGhostID() SPC %d.getGhostID());", ghost->getId(), copy->getId());
   // Asked on a connection, the index is found from the object, and the object from the index: the
   // client's end gives its copy and the server's end the original.
   Con::evaluatef("echo(%d.getGhostID(%d) SPC %d.resolveGhostID(0) SPC "
                  "%d.resolveObjectFromGhostIndex(0));",
                  server->getId(), ghost->getId(), client->getId(), server->getId());
   Con::evaluatef("%d.scopeToClient(nope); %d.clearScopeToClient(nope);", ghost->getId(),
                  ghost->getId());
   EXPECT_EQ(capture.texts(),
             (std::vector<std::string>{
                 "-1 0", "0 " + std::to_string(copy->getId()) + " " + std::to_string(ghost->getId()),
                 "NetObject::scopeToClient: Couldn't find connection nope",
                 "NetObject::clearScopeToClient: Couldn't find connection nope"}));
}

TEST_F(GhostPair, AGhostDeletedByScriptLeavesItsConnectionsTable)
{
   startRound();
   seen<TestGhost>();
   step(3);
   NetObject* copy = client->resolveGhost(0);
   ASSERT_NE(copy, nullptr);
   // The copy takes itself out of the connection's table; a slot left pointing at it would be read
   // by the next update.
   copy->deleteObject();
   EXPECT_EQ(client->resolveGhost(0), nullptr);
   EXPECT_EQ(client->getGhostsActive(), 0u);
   step(2);  // the server's updates and deletions find an empty slot
}

TEST_F(GhostPair, ReferencesComeFromThePool)
{
   startRound();
   std::vector<TestGhost*> ghosts;
   for (int i = 0; i < 50; ++i)
      ghosts.push_back(seen<TestGhost>());
   // Without deliveries no verdict comes back, so the references to what was sent stay in use.
   server->holdPackets = true;
   step(3);
   // One reference for each creation sent. The later steps have nothing new to send and add none.
   EXPECT_EQ(GhostRef::getPoolCount(), 50u);
   server->holdPackets = false;
   // The connection goes with its packets still unanswered and has to return their references to
   // the pool.
   server->deleteObject();
   EXPECT_EQ(GhostRef::getPoolCount(), 0u);
}

// --- damaged and hostile input -------------------------------------------------------------

/// Ghost parts written by hand and read by the client.
struct HostileGhosts : GhostPair
{
   // Large enough for every hand-written part; read() cuts it where a test needs a short packet.
   std::vector<U8> bytes = std::vector<U8>(512, 0);
   BitStream s;

   void SetUp() override
   {
      GhostPair::SetUp();
      startRound();
      seen<TestGhost>();  // index 0 on the client
      step(3);
      ASSERT_EQ(client->getGhostsActive(), 1u);
   }
   void begin(U32 code)
   {
      // Cleared so that bits after the written part read as false flags and nothing is left from
      // an earlier case.
      std::fill(bytes.begin(), bytes.end(), 0);
      s.setBuffer(bytes.data(), S32(bytes.size()));
      s.writeFlag(true);
      // A part whose indexes are code + 3 bits wide, so code 0 allows indexes 0 to 7.
      s.writeInt(S32(code), 4);
   }
   void classId(const char* className)
   {
      AbstractClassRep::writeClassId(
          &s, U32(AbstractClassRep::findClassRep(className)->getClassId(0)),
          AbstractClassRep::NetClassTypeObject, 0);
   }
   /// Reads the part by the client, cut at a byte boundary when asked.
   std::string read(U32 cutAtBit = 0)
   {
      // The buffer is cut, not the bits: the reader runs into the end of the stream. A cut of 0
      // means the full buffer.
      BitStream in(bytes.data(), S32(cutAtBit ? cutAtBit / 8 : bytes.size()));
      // Cleared first, so that the text returned can only come from this part.
      NetConnection::clearLastError();
      gclient->ghostReadPacket(&in);
      return NetConnection::getLastError();
   }
};

TEST_F(HostileGhosts, DamagedGhostPartsAreRefusedBeforeAnySlotIsTouched)
{
   const U32 objectBits = AbstractClassRep::getNetClassBitSize(0, AbstractClassRep::NetClassTypeObject);
   const U32 objectCount = AbstractClassRep::getNetClassCount(0, AbstractClassRep::NetClassTypeObject);
   // Each case writes a part and gives the bit to cut it at (0: whole).
   struct Case
   {
      const char* name;
      // Writes the part through the fixture and returns the bit to cut at, which often depends on
      // how far the writing has come.
      std::function<U32(HostileGhosts&)> write;
      std::string error;
   };
   const Case cases[] = {
       {"index 4096 (13 bits)",
        [](HostileGhosts& h) {
           // Code 10 makes the indexes 13 bits wide, and 4096 is the first value past the last
           // slot, 4095.
           h.begin(10);
           h.s.writeFlag(true);
           h.s.writeInt(4096, 13);
           h.s.writeFlag(true);
           return 0u;
        },
        "Invalid packet."},
       {"index past the table (18 bits)",
        [](HostileGhosts& h) {
           // Code 15 is the highest and gives 18 bits, enough for values up to 262143.
           h.begin(15);
           h.s.writeFlag(true);
           h.s.writeInt(200000, 18);
           h.s.writeFlag(false);
           return 0u;
        },
        "Invalid packet."},
       {"deletion of an empty slot",
        [](HostileGhosts& h) {
           h.begin(0);
           // Accepted without an error, because a ghost deleted on the client leaves an empty slot
           // that the server may still send a deletion for.
           h.s.writeFlag(true);
           h.s.writeInt(5, 3);
           h.s.writeFlag(true);
           h.s.writeFlag(false);
           return 0u;
        },
        ""},
       {"class id out of range",
        [&](HostileGhosts& h) {
           h.begin(0);
           h.s.writeFlag(true);
           // Slot 3 is empty, so the client takes this entry for a creation and reads a class id
           // next.
           h.s.writeInt(3, 3);
           h.s.writeFlag(false);
           // All ones is the highest id the field can hold. It is out of range unless the number
           // of classes fills the field: with 3 bits and 6 classes, 7 is refused, but with 8
           // classes it names a real one. The expected error is chosen accordingly.
           h.s.writeInt(S32((1u << objectBits) - 1), S32(objectBits));
           return 0u;
        },
        (1u << objectBits) - 1 >= objectCount ? "Invalid packet." : ""},
       {"a ghost that cannot register",
        [](HostileGhosts& h) {
           h.begin(0);
           h.s.writeFlag(true);
           h.s.writeInt(3, 3);
           h.s.writeFlag(false);
           h.classId("UnregisterableGhost");
           for (int i = 0; i < 4; ++i)
              h.s.writeFlag(false);
           return 0u;
        },
        "Invalid packet."},
       {"a creation cut short",
        [](HostileGhosts& h) {
           h.begin(0);
           h.s.writeFlag(true);
           h.s.writeInt(3, 3);
           h.s.writeFlag(false);
           h.classId("SimpleNetObject");
           // The next 24 bits, rounded down to a whole byte, so the cut falls 17 to 24 bits into
           // the text. The class id is whole and the object gets made before the data runs out.
           U32 cut = (h.s.getCurPos() + 24) / 8 * 8;
           h.s.writeString("a message cut short, well inside its text");
           return cut;
        },
        "Invalid packet."},
       {"an update cut short",
        [](HostileGhosts& h) {
           h.begin(0);
           h.s.writeFlag(true);
           h.s.writeInt(0, 3);
           h.s.writeFlag(false);
           h.s.writeFlag(true);
           // The position here is 5 + 1 + 3 + 1 + 1 = 11, so the cut is at 16 and only 5 of the 32
           // bits of the value are left.
           U32 cut = (h.s.getCurPos() + 8) / 8 * 8;
           h.s.writeInt(7, 32);
           return cut;
        },
        "Invalid packet."},
       {"no end",
        [](HostileGhosts& h) {
           h.begin(0);
           h.s.writeFlag(true);
           h.s.writeInt(0, 3);
           h.s.writeFlag(false);
           for (int i = 0; i < 3; ++i)
              h.s.writeFlag(false);
           // After 13 bits, three true flags fill the byte. The first announces another entry, and
           // the two bits behind it are too few for a 3-bit index.
           while (h.s.getCurPos() % 8)
              h.s.writeFlag(true);  // another ghost, whose index is missing
           return h.s.getCurPos();
        },
        "Invalid packet."},
   };
   // The cases share one client, so a ghost left behind by one of them would also show in those
   // that follow.
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      U32 cut = c.write(*this);
      EXPECT_EQ(read(cut), c.error);
      EXPECT_EQ(client->getGhostsActive(), 1u);
      EXPECT_NE(client->resolveGhost(0), nullptr);
      // Slots 1 to 7 are the ones a 3-bit index can reach besides 0; a creation that failed
      // halfway must not stay in any of them.
      for (S32 i = 1; i < 8; ++i)
         EXPECT_EQ(client->resolveGhost(i), nullptr);
   }
}

TEST_F(HostileGhosts, AScopeAlwaysObjectForATakenIndexIsRefused)
{
   TestGhost* object = make<TestGhost>();
   UnregisterableGhost* stuck = make<UnregisterableGhost>();

   // Index 0 holds a ghost already.
   server->postNetEvent(new GhostAlwaysObjectEvent(object, 0));
   step(2);
   EXPECT_EQ(client->errors, std::vector<std::string>{"Invalid packet."});

   // A ghost that cannot register stops the queue; a second object for an
   // index already queued behind it is refused too.
   client->errors.clear();
   // Posted straight to the event queue with an index of the test's choosing, which a normal round
   // would not hand out.
   server->postNetEvent(new GhostAlwaysObjectEvent(stuck, 100));
   step(2);
   server->postNetEvent(new GhostAlwaysObjectEvent(object, 101));
   step(2);
   server->postNetEvent(new GhostAlwaysObjectEvent(object, 101));
   step(2);
   // One error for the object that could not register and one for the repeated index 101. The
   // first object for 101 was only queued and gave none.
   EXPECT_EQ(client->errors, (std::vector<std::string>{"Invalid packet.", "Invalid packet."}));
   // Objects waiting in the queue are not counted as ghosts; only the one from SetUp is there.
   EXPECT_EQ(client->getGhostsActive(), 1u);
}

} // namespace
