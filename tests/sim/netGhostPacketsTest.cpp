// The ghost parts a server writes for a scene of 2,000 ghosts, packet by
// packet, against a recorded stream: any change to the choice or order of
// the ghosts a packet carries, their priorities or their skip counts shows
// as a different packet.
//
// The scene: 1,800 objects kept in scope on the connection and 200 that the
// client's camera sees, each ranked by a weight of its own plus a tenth per
// packet waited; random state changes every packet, objects deleted, leaving
// and re-entering the camera's view and made anew; packets delivered three
// packets late, some lost.  Every object writes the skip count it was ranked
// with, and some hold back a bit for one packet.  No two ranked objects of
// one packet share a priority and at most one object leaves per packet, so
// the stream depends only on the ranking rules, never on how equal
// priorities happen to fall.
//
// Each line of the recording holds a packet's length in bits and an FNV-1a
// hash of its bytes.  GAME_WRITE_GHOST_PACKETS=FILE writes the stream the
// running code produces.
#include "netTestHelpers.h"

#include "console/console.h"
#include "sim/netObject.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <sstream>

namespace {

/// The scene's classes form a network class group of their own, which the
/// pair switches to once ghosting runs: their class ids, and so the
/// packets, do not change when the program's other network classes do.
constexpr U32 SceneClassGroup = 1;

/// Priorities handed out for the packet being written.
std::vector<F32>& rankedPriorities()
{
   static std::vector<F32> priorities;
   return priorities;
}

} // namespace

/// The scene's objects: four fields (bits 1, 2, 4, 8), the last one held back
/// for one packet every other time it is sent, then the skip count the
/// object was ranked with (-1 for a class that keeps the base rule).
class SceneGhost : public NetObject
{
   typedef NetObject Parent;

public:
   U32 fields[4] = {};
   U32 serial = 0;
   S32 rankedSkips = -1;
   bool heldLast = false;

   SceneGhost() { mNetFlags |= Ghostable; }

   U32 packUpdate(NetConnection*, U32 mask, BitStream* s) override
   {
      U32 left = 0;
      if ((mask & 8) && !heldLast)
         left = 8;
      heldLast = left != 0;
      for (U32 i = 0; i < 4; ++i)
         if (s->writeFlag(mask & ~left & (1u << i)))
            s->writeInt(S32(fields[i]), i == 3 ? 16 : 32);
      s->writeInt(std::min(rankedSkips, 1023), 10);
      writtenSerials().push_back(serial);
      return left;
   }
   void unpackUpdate(NetConnection*, BitStream* s) override
   {
      for (U32 i = 0; i < 4; ++i)
         if (s->readFlag())
            fields[i] = U32(s->readInt(i == 3 ? 16 : 32));
      s->readInt(10);
   }
   /// The serials of the objects written into the packet being written.
   static std::vector<U32>& writtenSerials()
   {
      static std::vector<U32> serials;
      return serials;
   }
   DECLARE_CONOBJECT(SceneGhost);
};
IMPLEMENT_CLASSREP(SceneGhost, 1u << SceneClassGroup, AbstractClassRep::NetClassTypeObject, 0);

/// Ranked by a weight of its own plus a tenth per packet waited.
class WeightedSceneGhost : public SceneGhost
{
   typedef SceneGhost Parent;

public:
   F32 weight = 0.0f;

   F32 getUpdatePriority(CameraScopeQuery*, U32, S32 skips) override
   {
      rankedSkips = skips;
      F32 priority = weight + F32(skips) * 0.1f;
      rankedPriorities().push_back(priority);
      return priority;
   }
   DECLARE_CONOBJECT(WeightedSceneGhost);
};
IMPLEMENT_CLASSREP(WeightedSceneGhost, 1u << SceneClassGroup, AbstractClassRep::NetClassTypeObject, 0);

/// The base rule, through a priority of its own.
class CopiedRuleSceneGhost : public SceneGhost
{
   typedef SceneGhost Parent;

public:
   F32 getUpdatePriority(CameraScopeQuery* query, U32 mask, S32 skips) override
   {
      return Parent::getUpdatePriority(query, mask, skips);
   }
   DECLARE_CONOBJECT(CopiedRuleSceneGhost);
};
IMPLEMENT_CLASSREP(CopiedRuleSceneGhost, 1u << SceneClassGroup, AbstractClassRep::NetClassTypeObject, 0);

namespace {

U32 nextRandom(U32& state)
{
   state ^= state << 13;
   state ^= state >> 17;
   state ^= state << 5;
   return state;
}

U64 fnv1a(const U8* bytes, size_t count)
{
   U64 hash = 0xcbf29ce484222325ull;
   for (size_t i = 0; i < count; ++i)
      hash = (hash ^ bytes[i]) * 0x100000001b3ull;
   return hash;
}

struct InFlight
{
   NetConnection::PacketNotify* note;
   std::vector<U8> bytes;
   U32 packet;
};

struct GhostScene : LocalPair
{
   GhostConnection* gclient = nullptr;
   GhostConnection* gserver = nullptr;
   TestScopeObject* scope = nullptr;
   std::vector<SceneGhost*> live;
   std::vector<SceneGhost*> unseen;  ///< alive, out of the camera's view
   U32 made = 0;
   U32 random = 0x2545F491u;

   TestConnection* makeClient() override { return new GhostConnection; }

   void SetUp() override
   {
      LocalPair::SetUp();
      gclient = static_cast<GhostConnection*>(client);
      gserver = static_cast<GhostConnection*>(server);
      scope = new TestScopeObject;
      ASSERT_TRUE(scope->registerObject());
      server->setScopeObject(scope);
      server->activateGhosting();
      for (int i = 0; i < 8 && !server->isGhostingActive(); ++i)
         frame();
      ASSERT_TRUE(server->isGhostingActive());
      server->mCurRate.packetSize = 450;
      server->setNetClassGroup(SceneClassGroup);
      client->setNetClassGroup(SceneClassGroup);
   }
   void TearDown() override
   {
      LocalPair::TearDown();
      for (SceneGhost* object : live)
         object->deleteObject();
      for (SceneGhost* object : unseen)
         object->deleteObject();
      scope->deleteObject();
   }

   U32 pick(size_t count) { return nextRandom(random) % U32(count); }

   /// The class of the scene's objects: 0 weighted, 1 the base rule, 2 the
   /// base rule through a priority of its own.
   U32 kind = 0;

   void makeObject(bool seen)
   {
      SceneGhost* object;
      if (kind == 0)
      {
         auto* weighted = new WeightedSceneGhost;
         // Distinct weights in a scrambled order of creation.
         weighted->weight = F32((made * 769u) % 2503u) * 0.7071f;
         object = weighted;
      }
      else if (kind == 1)
         object = new SceneGhost;
      else
         object = new CopiedRuleSceneGhost;
      object->serial = made++;
      ASSERT_TRUE(object->registerObject());
      for (U32 i = 0; i < 4; ++i)
         object->fields[i] = nextRandom(random) & (i == 3 ? 0xFFFFu : 0xFFFFFFFFu);
      live.push_back(object);
      if (seen)
         scope->sees.push_back(object);
      else
         server->objectLocalScopeAlways(object);
   }

   /// One of the scene's events, at most one object leaving per packet.
   void changeScene(U32 packet)
   {
      for (U32 n = 0; n < 56; ++n)
      {
         SceneGhost* object = live[pick(live.size())];
         U32 field = pick(4);
         object->fields[field] = nextRandom(random) & (field == 3 ? 0xFFFFu : 0xFFFFFFFFu);
         object->setMaskBits(1u << field);
      }
      switch (packet % 10)
      {
      case 3:
      {
         U32 at = pick(live.size());
         SceneGhost* doomed = live[at];
         live.erase(live.begin() + at);
         auto seen = std::find(scope->sees.begin(), scope->sees.end(), doomed);
         if (seen != scope->sees.end())
            scope->sees.erase(seen);
         doomed->deleteObject();
         break;
      }
      case 7:
      {
         U32 at = pick(scope->sees.size());
         NetObject* leaving = scope->sees[at];
         scope->sees.erase(scope->sees.begin() + at);
         auto it = std::find(live.begin(), live.end(), leaving);
         unseen.push_back(*it);
         live.erase(it);
         break;
      }
      case 9:
         if ((packet / 10) % 2 && !unseen.empty())
         {
            live.push_back(unseen.front());
            scope->sees.push_back(unseen.front());
            unseen.erase(unseen.begin());
         }
         else
            makeObject(packet % 20 == 9);
         break;
      default:
         break;
      }
   }

   /// Loses a packet only when that cannot make two objects leave at once.
   bool mayLose(const NetConnection::PacketNotify* note) const
   {
      for (GhostRef* ref = note->ghostList; ref; ref = ref->nextInPacket)
         if ((ref->refFlags & GhostRef::Deletion) ||
             ((ref->refFlags & GhostRef::Creation) && (ref->record->flags & GhostRecord::KillGhost)))
            return false;
      return true;
   }

   void settle(InFlight& flight, bool lose)
   {
      if (lose)
         gserver->ghostPacketDropped(flight.note);
      else
      {
         BitStream in(flight.bytes.data(), S32(flight.bytes.size()));
         gclient->ghostReadPacket(&in);
         EXPECT_FALSE(client->hasLastError()) << "packet " << flight.packet;
         gserver->ghostPacketReceived(flight.note);
      }
      delete flight.note;
   }

   /// The scene's packets, one "bits hash" line each; `order` gets the
   /// serials of the objects each packet carried, a line each.
   std::string run(U32 packets, U32 quiet, U32& ties, std::string* order = nullptr)
   {
      std::ostringstream lines;
      std::deque<InFlight> flying;
      std::vector<U8> buffer(4096);
      for (U32 packet = 0; packet < packets + quiet; ++packet)
      {
         if (packet < packets)
            changeScene(packet);
         NetObject::collapseDirtyList();

         rankedPriorities().clear();
         SceneGhost::writtenSerials().clear();
         std::fill(buffer.begin(), buffer.end(), 0);
         BitStream out(buffer.data(), S32(buffer.size()));
         InFlight flight{server->allocNotify(), {}, packet};
         gserver->ghostWritePacket(&out, flight.note);
         std::vector<F32>& ranked = rankedPriorities();
         std::sort(ranked.begin(), ranked.end());
         ties += U32(ranked.end() - std::unique(ranked.begin(), ranked.end()));

         size_t bytes = (out.getCurPos() + 7) / 8;
         char line[64];
         std::snprintf(line, sizeof(line), "%u %016" PRIx64 "\n", out.getCurPos(),
                       fnv1a(buffer.data(), bytes));
         lines << line;
         if (order)
         {
            *order += std::to_string(out.getCurPos()) + ":";
            for (U32 serial : SceneGhost::writtenSerials())
               *order += " " + std::to_string(serial);
            *order += "\n";
         }
         flight.bytes.assign(buffer.begin(), buffer.begin() + S32(bytes) + 1);
         flying.push_back(std::move(flight));

         while (!flying.empty() && flying.front().packet + 3 <= packet)
         {
            bool lose = packet < packets && nextRandom(random) % 8 == 0 && mayLose(flying.front().note);
            settle(flying.front(), lose);
            flying.pop_front();
         }
      }
      for (InFlight& flight : flying)
         settle(flight, false);
      return lines.str();
   }
};

TEST_F(GhostScene, TwoThousandGhostsWriteTheRecordedPackets)
{
   for (U32 i = 0; i < 2000; ++i)
      makeObject(i % 10 == 0);
   U32 ties = 0;
   std::string stream = run(700, 100, ties);
   EXPECT_EQ(ties, 0u) << "equal priorities make the order depend on the sort";

   if (const char* path = std::getenv("GAME_WRITE_GHOST_PACKETS"))
      std::ofstream(path, std::ios::binary) << stream;
   std::ifstream file(GAME_TEST_DATA "/sim/ghostPackets2000.txt", std::ios::binary);
   ASSERT_TRUE(file) << "no recorded stream";
   std::string recorded((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
   std::istringstream want(recorded), got(stream);
   std::string wantLine, gotLine;
   for (U32 packet = 0; std::getline(want, wantLine); ++packet)
   {
      ASSERT_TRUE(std::getline(got, gotLine)) << "the stream ends at packet " << packet;
      ASSERT_EQ(gotLine, wantLine) << "packet " << packet;
   }
   EXPECT_FALSE(std::getline(got, gotLine)) << "more packets than recorded";

   // Every ghost ends where its object is.
   for (SceneGhost* object : live)
   {
      S32 index = server->getGhostIndex(object);
      ASSERT_GE(index, 0);
      auto* ghost = dynamic_cast<SceneGhost*>(client->resolveGhost(index));
      ASSERT_NE(ghost, nullptr);
      EXPECT_TRUE(std::equal(object->fields, object->fields + 4, ghost->fields)) << index;
   }
   // Out of view, an object keeps its ghost until it has something to send.
   U32 stillGhosted = 0;
   for (SceneGhost* object : unseen)
      stillGhosted += server->getGhostIndex(object) >= 0;
   EXPECT_EQ(client->getGhostsActive(), U32(live.size()) + stillGhosted);
}

// Equal priorities fall the same way whether the base rule is the class's
// own or reached through an override: the ghost with the lower index first.
TEST(GhostSceneRules, TheBaseRuleRanksAsThroughAnOverride)
{
   std::string orders[2];
   for (U32 kind : {1u, 2u})
   {
      struct Scene : GhostScene
      {
         void TestBody() override {}
      } scene;
      scene.kind = kind;
      scene.SetUp();
      for (U32 i = 0; i < 2000; ++i)
         scene.makeObject(i % 10 == 0);
      U32 ties = 0;
      scene.run(300, 100, ties, &orders[kind - 1]);
      scene.TearDown();
   }
   EXPECT_EQ(orders[0], orders[1]);
}

} // namespace
