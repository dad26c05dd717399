// Zones and scoping: which zones objects are in as they come, move and go,
// what zone managers add and take away, the point query, the two errors of
// the zone walks, and what a scoping pass puts in scope.
#include "sceneTestObjects.h"

#include "console/consoleCapture.h"
#include "sceneGraph/decalManager.h"
#include "sim/netConnection.h"
#include "sim/netGhost.h"

#include <cmath>

using namespace scenetest;

namespace {

using ZoneTest = SceneTest;

TEST_F(ZoneTest, AnObjectOutdoorsIsInZoneZeroOnce)
{
   EXPECT_EQ(graph.getZoneEnd(), 1u);
   EXPECT_EQ(graph.getZoneManagers().size(), 1u);
   EXPECT_EQ(graph.getZoneHead(0)->object, &root);
   EXPECT_EQ(root.getNumCurrZones(), 0u) << "the root zones nothing of itself";

   SceneBox box("box", Point3F(10, 20, 0), Point3F(1, 1, 1));
   box.enter(graph);
   EXPECT_EQ(box.getSceneManager(), &graph);
   EXPECT_EQ(box.getNumCurrZones(), 1u);
   EXPECT_EQ(zonesOf(box), std::vector<U32>{0});
   EXPECT_EQ(membersOf(graph, 0), std::vector<SceneObject*>{&box});
}

TEST_F(ZoneTest, AMoveReturnsTheOldReferencesAndLinksNewOnesFirst)
{
   SceneBox a("a", Point3F(0, 0, 0), Point3F(1, 1, 1));
   SceneBox b("b", Point3F(5, 0, 0), Point3F(1, 1, 1));
   a.enter(graph);
   b.enter(graph);
   EXPECT_EQ(membersOf(graph, 0), (std::vector<SceneObject*>{&b, &a}));

   const SceneObjectRef* old = a.getZoneRefHead();
   a.place(Point3F(100, 0, 0));
   EXPECT_EQ(membersOf(graph, 0), (std::vector<SceneObject*>{&a, &b}));
   EXPECT_EQ(zonesOf(a), std::vector<U32>{0});
   // The freed reference is the first one taken again.
   EXPECT_EQ(a.getZoneRefHead(), old);

   const U32 pool = graph.getRefPoolSize();
   for (int i = 0; i < 10000; ++i)
      a.place(Point3F(F32(i % 100), 0, 0));
   EXPECT_EQ(graph.getRefPoolSize(), pool);
}

TEST_F(ZoneTest, RemovingAnObjectNeverAddedDoesNothing)
{
   SceneBox stray("stray", Point3F(0, 0, 0), Point3F(1, 1, 1));
   graph.removeObjectFromScene(&stray);
   EXPECT_EQ(stray.getSceneManager(), nullptr);
   EXPECT_TRUE(membersOf(graph, 0).empty());

   // One that was added leaves its zone and its records.
   SceneBox box("box", Point3F(0, 0, 0), Point3F(1, 1, 1));
   box.enter(graph);
   graph.removeObjectFromScene(&box);
   EXPECT_EQ(box.getSceneManager(), nullptr);
   EXPECT_EQ(box.getNumCurrZones(), 0u);
   EXPECT_TRUE(membersOf(graph, 0).empty());
}

TEST_F(ZoneTest, FindZoneAtGivesTheRootUnlessAManagerHoldsThePoint)
{
   U32 zone = 99;
   EXPECT_EQ(graph.findZoneAt(Point3F(1, 2, 3), zone), &root);
   EXPECT_EQ(zone, 0u);

   ZoneBox room("room", Point3F(100, 0, 0), Point3F(10, 10, 10), 2);
   room.enter(graph);
   EXPECT_EQ(graph.findZoneAt(Point3F(100, 0, 0), zone), &room);
   EXPECT_EQ(zone, 1u);
   EXPECT_EQ(graph.findZoneAt(Point3F(0, 0, 0), zone), &root);
   EXPECT_EQ(zone, 0u);

   SceneGraph empty(true);
   EXPECT_EQ(empty.findZoneAt(Point3F(0, 0, 0), zone), nullptr);
}

TEST_F(ZoneTest, AManagersZonesComeAndGoButTheirNumbersStay)
{
   SceneBox inside("inside", Point3F(100, 0, 0), Point3F(1, 1, 1));
   SceneBox outside("outside", Point3F(-100, 0, 0), Point3F(1, 1, 1));
   inside.enter(graph);
   outside.enter(graph);
   {
      ZoneBox room("room", Point3F(100, 0, 0), Point3F(10, 10, 10), 3);
      room.enter(graph);
      EXPECT_EQ(graph.getZoneEnd(), 4u);
      EXPECT_EQ(graph.getActiveZoneCount(), 4u);
      EXPECT_EQ(room.getZoneRangeStart(), 1);
      // Gathered from the newest manager back; the list runs the other way.
      EXPECT_EQ(zonesOf(inside), (std::vector<U32>{0, 3, 2, 1}));
      EXPECT_EQ(zonesOf(outside), std::vector<U32>{0});
      EXPECT_EQ(zonesOf(room), std::vector<U32>{0});
      EXPECT_EQ(membersOf(graph, 2), std::vector<SceneObject*>{&inside});
   }
   EXPECT_EQ(graph.getZoneEnd(), 4u);
   EXPECT_EQ(graph.getActiveZoneCount(), 1u);
   for (U32 zone : {1u, 2u, 3u})
      EXPECT_EQ(graph.getZoneHead(zone), nullptr);
   EXPECT_EQ(zonesOf(inside), std::vector<U32>{0});
   EXPECT_EQ(inside.getNumCurrZones(), 1u);

   // A manager that is not registered is left alone.
   ZoneBox stray("stray", Point3F(0, 0, 0), Point3F(1, 1, 1), 1);
   graph.removeZoneManager(&stray);
   EXPECT_EQ(graph.getZoneManagers().size(), 1u);

   // An object around a whole manager is in none of its zones.
   SceneBox around("around", Point3F(100, 0, 0), Point3F(50, 50, 50));
   around.enter(graph);
   ZoneBox small("small", Point3F(100, 0, 0), Point3F(2, 2, 2), 1);
   small.enter(graph);
   EXPECT_EQ(zonesOf(around), std::vector<U32>{0});
   EXPECT_EQ(zonesOf(inside), (std::vector<U32>{0, 4}));
}

TEST_F(ZoneTest, TheDecalManagerIsForgottenOnlyWhenItIsTheRecordedOne)
{
   struct Decals : DecalManager
   {
      Decals() { mTypeMask = SceneGraph::DecalManagerTypeBit; }
   } first, second;
   graph.addObjectToScene(&first);
   EXPECT_EQ(graph.getDecalManager(), &first);
   graph.addObjectToScene(&second);
   EXPECT_EQ(graph.getDecalManager(), &second);
   graph.removeObjectFromScene(&first);
   EXPECT_EQ(graph.getDecalManager(), &second);
   graph.removeObjectFromScene(&second);
   EXPECT_EQ(graph.getDecalManager(), nullptr);

   // Water and shadow casters are listed while in the graph.
   SceneBox water("water", Point3F(0, 0, 0), Point3F(1, 1, 1));
   water.setType(SceneGraph::WaterObjectTypeBit);
   water.addCategoryBits(SceneGraph::ShadowCasterCategoryBit);
   water.enter(graph);
   EXPECT_EQ(graph.getWaterObjects(), std::vector<SceneObject*>{&water});
   EXPECT_EQ(graph.getShadowCasters(), std::vector<SceneObject*>{&water});
   graph.removeObjectFromScene(&water);
   EXPECT_TRUE(graph.getWaterObjects().empty());
   EXPECT_TRUE(graph.getShadowCasters().empty());
}

TEST_F(ZoneTest, TooManyZonesAreCutAt128WithOneError)
{
   ZoneBox crowd("crowd", Point3F(0, 0, 0), Point3F(10, 10, 10), 129);
   crowd.askEarlier = false;
   crowd.enter(graph);
   crowd.replyCount = 129;
   SceneBox box("box", Point3F(0, 0, 0), Point3F(1, 1, 1));
   ConsoleCapture capture;
   box.enter(graph);
   EXPECT_EQ(capture.texts(),
             std::vector<std::string>{"Zone Overflow!  Object will NOT render correctly.  "
                                      "Copying out as many as possible"});
   EXPECT_EQ(box.getNumCurrZones(), 128u);
   EXPECT_EQ(zonesOf(box).size(), 128u);

   // Zone numbers that name no zone are not linked: 129 is the last.
   capture.clear();
   crowd.replyCount = 2;
   crowd.replyOffset = 128;
   box.place(Point3F(1, 0, 0));
   EXPECT_TRUE(capture.texts().empty());
   EXPECT_EQ(zonesOf(box), std::vector<U32>{129});
}

TEST_F(ZoneTest, ATraversalRootMustHaveOneZone)
{
   // The room stands in the hall's zone and the root's: two zones.
   ZoneBox room("room", Point3F(100, 0, 0), Point3F(10, 10, 10), 1);
   room.enter(graph);
   ZoneBox hall("hall", Point3F(115, 0, 0), Point3F(10, 10, 10), 1);
   hall.enter(graph);
   ASSERT_EQ(room.getNumCurrZones(), 2u);
   room.continueAsRoot = true;

   lookAlongY(Point3F(95, 0, 0));
   ConsoleCapture capture;
   graph.renderScene(0xFFFFFFFF);
   EXPECT_EQ(capture.texts(),
             std::vector<std::string>{"Error, must have one and only one zone to be a traversal "
                                      "root.  room has 2"});
}

TEST_F(ZoneTest, ManagersPrepareBeforeTheObjectsInTheirZones)
{
   ZoneBox room("room", Point3F(100, 20, 0), Point3F(10, 10, 10), 1);
   room.enter(graph);
   SceneBox chair("chair", Point3F(100, 20, 0), Point3F(1, 1, 1));
   chair.enter(graph);
   lookAlongY(Point3F(100, 0, 0));
   graph.renderScene(0xFFFFFFFF);
   // The search meets the chair first (the newest in its bin).
   EXPECT_EQ(sceneLog(), (std::vector<std::string>{"prep room", "prep chair"}));
}

// --- scoping ----------------------------------------------------------------------------------

/// A connection that sends ghosts with a round running: what is put in
/// scope takes a ghost record.
class ScopeConnection : public NetConnection
{
public:
   ScopeConnection()
   {
      setGhostFrom(true);
      mScoping = true;
   }
   ~ScopeConnection() override { setGhostFrom(false); }

   std::vector<NetObject*> scoped() const
   {
      std::vector<NetObject*> objects;
      for (U32 i = 0; i < mGhostFreeIndex; ++i)
         objects.push_back(mGhostArray[i]->object);
      return objects;
   }
};

class ScopeTest : public SceneTest
{
protected:
   ScopeTest() : SceneTest(false) {}
};

TEST_F(ScopeTest, AnObjectIsScopedWhenItsSphereReachesIn)
{
   // Flat boxes: the world sphere's radius is the half width in x.
   struct Case
   {
      F32 radius;
      U32 netFlagOn, netFlagOff;
      bool scoped;
   } cases[] = {
       {10.0f, 0, 0, true},                        // 1005 - 10 < 1000
       {2.0f, 0, 0, false},                        // 1005 - 2 > 1000
       {10.0f, NetObject::ScopeAlways, 0, false},  // the connection's own business
       {10.0f, 0, NetObject::Ghostable, false},    // never ghosted
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.radius);
      SceneBox far("far", Point3F(1005, 0, 0), Point3F(c.radius, 0, 0));
      if (c.netFlagOn)
         far.setNetFlag(c.netFlagOn, true);
      if (c.netFlagOff)
         far.setNetFlag(c.netFlagOff, false);
      far.enter(graph);
      ASSERT_FLOAT_EQ(far.getWorldSphereRadius(), c.radius);
      ScopeConnection connection;
      graph.scopeScene(Point3F(0, 0, 0), 1000.0f, &connection);
      EXPECT_EQ(connection.scoped().size(), c.scoped ? 1u : 0u);
   }
}

TEST_F(ScopeTest, EachObjectIsScopedOncePerPassFromTheZonesSeen)
{
   SceneBox near("near", Point3F(10, 0, 0), Point3F(1, 1, 1));
   near.enter(graph);
   ZoneBox room("room", Point3F(10, 0, 0), Point3F(5, 5, 5), 2);
   room.enter(graph);
   SceneBox outdoors("outdoors", Point3F(-10, 0, 0), Point3F(1, 1, 1));
   outdoors.enter(graph);
   ASSERT_EQ(near.getNumCurrZones(), 3u);

   // From inside the room its two zones are seen, not the outdoor one: the
   // room is put in scope as the pass's root, the box in both its zones once.
   ScopeConnection connection;
   graph.scopeScene(Point3F(10, 0, 0), 1000.0f, &connection);
   EXPECT_EQ(connection.scoped(), (std::vector<NetObject*>{&room, &near}));
   EXPECT_EQ(near.getLastRenderStateKey(), SceneGraph::getTraversalKey());

   // From outdoors everything in zone 0 is.
   ScopeConnection outside;
   graph.scopeScene(Point3F(0, 0, 0), 1000.0f, &outside);
   EXPECT_EQ(outside.scoped().size(), 3u);

   // A graph without a root scopes nothing.
   SceneGraph empty(false);
   ScopeConnection other;
   empty.scopeScene(Point3F(0, 0, 0), 1000.0f, &other);
   EXPECT_TRUE(other.scoped().empty());
}

} // namespace
