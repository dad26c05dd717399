// Mission volumes in a real physics world: the trigger volume's text form,
// triggers and zones on the wire (round trips, updates cut short, counts and
// indices beyond the limits), enters whose object dies before they are
// announced, the ghosting switch, convexes per asker, the zone's
// containment test and switching, and the mission area's one instance.
#include "collision/abstractPolyList.h"
#include "collision/convex.h"
#include "console/consoleTypes.h"
#include "console/simSet.h"
#include "core/bitStream.h"
#include "game/contextZone.h"
#include "game/missionArea.h"
#include "game/physicalZone.h"
#include "game/staticShape.h"
#include "game/trigger.h"
#include "physics/vode.h"
#include "sim/netConnection.h"

#include "gameTestHelpers.h"

#include <gtest/gtest.h>
#include <ode/ode.h>

#include <string>
#include <vector>

namespace {

// Makes a client copy of whatever networked class a test names. The ghost flag is the only
// difference from the base, so the copy runs the same unpacking code as the real class.
template <class Base>
struct ClientCopy : Base
{
   // The this-> is required: mNetFlags belongs to a base that depends on the template parameter,
   // and a bare name would not be looked up there.
   ClientCopy() { this->mNetFlags |= NetObject::IsGhost; }
};

/// A game object whose physics geom is the default sphere of a unit box.
struct Body : InScene<GameBase>
{
   // The box reaches 0.5 from the origin on each axis, so a body placed at x = 30 spans 29.5 to
   // 30.5, far from the default trigger's -2 to 2.
   Body() { mObjBox = Box3F(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f); }
};

/// A scene object that offers one triangle at a place of the world.
struct Triangle : SceneObject
{
   // The triangle's first point in world coordinates; the other two lie 0.1 further along x and
   // along y.
   Point3F corner = Point3F(0, 0, 0);
   // Ignores the query box and sphere and offers its triangle on each call, so the result of a
   // containment test depends only on what the receiving list does with the points.
   bool buildPolyList(AbstractPolyList* list, const Box3F&, const SphereF&) override
   {
      // An identity matrix and unit scale make the points below count as world coordinates,
      // whatever transform this object has.
      list->setTransform(MatrixF(), Point3F(1, 1, 1));
      list->setObject(this);
      // Only the first index is kept. The code counts on the next two points getting base + 1 and
      // base + 2.
      const U32 base = list->addPoint(corner);
      list->addPoint(corner + Point3F(0.1f, 0, 0));
      list->addPoint(corner + Point3F(0, 0.1f, 0));
      list->begin(0, 0);
      list->vertex(base);
      list->vertex(base + 1);
      list->vertex(base + 2);
      list->plane(base, base + 1, base + 2);
      list->end();
      return true;
   }
};

/// A console type's setter with the given texts.
void setField(S32 type, void* value, std::vector<const char*> argv)
{
   // The vector is taken by value, so the setter receives a count and an array that belong to this
   // call.
   ConsoleBaseType::getType(type)->setData(value, S32(argv.size()), argv.data(), nullptr, 0);
}

// Returns the printed value as its own string, so two results can be compared in one expression
// without sharing a buffer.
std::string getField(S32 type, void* value)
{
   return ConsoleBaseType::getType(type)->getData(value, nullptr, 0);
}

// Gives each test a physics world and removes its objects afterwards. makeTrigger and makeBody
// record what they register; a test that registers an object by hand must add the id to the list
// itself.
struct Volumes : ::testing::Test
{
   // True only when SetUp created the world, so that TearDown leaves a world it found already
   // running.
   bool ownsWorld = false;
   // Ids rather than pointers, because a test may delete an object itself. The lookup in TearDown
   // then finds nothing and skips it, where a stored pointer would dangle.
   std::vector<SimObjectId> made;

   void SetUp() override
   {
      if (!vode::getWorld())
      {
         vode::init();
         ownsWorld = true;
      }
   }
   void TearDown() override
   {
      // The objects go first, while the physics world that holds their geoms still exists; the
      // world is shut down after them.
      for (SimObjectId id : made)
         if (SimObject* object = Sim::findObject(id))
            object->deleteObject();
      if (ownsWorld)
         vode::shutdown();
      // This switch and the last network error are global. Left set, they would change the
      // ghosting and error checks of the next test.
      vode::gCollisionRender = false;
      NetConnection::clearLastError();
   }

   // The text is a corner followed by three edge vectors. The default starts at (-2, -2, 0) with
   // edges of 4, so it spans -2 to 2 in x and y and 0 to 4 in z.
   Trigger* makeTrigger(const char* polyhedron = "-2 -2 0 4 0 0 0 4 0 0 0 4")
   {
      Trigger* trigger = new Trigger;
      trigger->setDataBlock(testDataBlock<TriggerData>("VolumeTriggerData"));
      // Writes the volume straight into the trigger through its const getter. This happens before
      // registerObject, so registration already sees the final shape.
      setField(TypeTriggerPolyhedron, const_cast<Polyhedron*>(&trigger->getTriggerPolyhedron()),
               {polyhedron});
      EXPECT_TRUE(trigger->registerObject());
      made.push_back(trigger->getId());
      return trigger;
   }
   Body* makeBody(const Point3F& position)
   {
      Body* body = new Body;
      body->setDataBlock(testDataBlock<GameBaseData>("VolumeBodyData"));
      // The place is set before registration, so the body enters the scene where the test wants it
      // and not at the origin.
      body->setTransform(MatrixF(Point3F(0, 0, 0), position));
      EXPECT_TRUE(body->registerObject());
      made.push_back(body->getId());
      return body;
   }
};

/// Every shortened copy of an update is read without harm.
template <class Copy>
void readEveryCut(const U8* buffer, U32 bits)
{
   // Runs from an empty stream to one bit short of the whole update; the complete update is left
   // to the round-trip checks. Each pass uses a new copy, so nothing read from one cut can hide a
   // problem in the next.
   for (U32 cut = 0; cut < bits; ++cut)
   {
      // A copy of just the needed bytes puts the end of the vector at the end of the data, instead
      // of leaving the rest of the update readable behind it. Cut 8 keeps one whole byte and needs
      // no mask; cut 9 keeps two, the second masked to its lowest bit.
      std::vector<U8> bytes(buffer, buffer + (cut + 7) / 8);
      if (cut % 8)
         bytes.back() &= U8((1u << (cut % 8)) - 1);
      BitStream stream(bytes.data(), S32(bytes.size()));
      NetConnection::clearLastError();
      Copy copy;
      copy.unpackUpdate(nullptr, &stream);
      // Whether an error is reported is left open; what counts is that the reader never stands
      // beyond the length of the full update.
      EXPECT_LE(stream.getCurPos(), bits) << cut;
   }
   // The last cut may leave an error behind, which the caller's next check would otherwise take
   // for its own.
   NetConnection::clearLastError();
}

// --- the volume's text form -----------------------------------------------------------------

TEST(TriggerPolyhedron, TextFormEdgesAndFaces)
{
   Polyhedron p;
   // What a volume lacks prints as zeros.
   EXPECT_EQ(getField(TypeTriggerPolyhedron, &p),
             "0.0000000 0.0000000 0.0000000 0.0000000 0.0000000 0.0000000 0.0000000 0.0000000 "
             "0.0000000 0.0000000 0.0000000 0.0000000");
   p.pointList.push_back(Point3F(1, 2, 3));
   p.pointList.push_back(Point3F(2, 2, 3));
   // One edge between points 1 and 0 is enough for the first vector: (2, 2, 3) - (1, 2, 3) = (1,
   // 0, 0). The two vectors without an edge still print as zeros.
   p.edgeList.push_back({{0, 0}, {1, 0}});
   EXPECT_EQ(getField(TypeTriggerPolyhedron, &p),
             "1.0000000 2.0000000 3.0000000 1.0000000 0.0000000 0.0000000 0.0000000 0.0000000 "
             "0.0000000 0.0000000 0.0000000 0.0000000");

   // Parsing replaces the two points and one edge from above with a full box of 8 corners, 6 faces
   // and 12 edges.
   setField(TypeTriggerPolyhedron, &p, {"1 2 3 2 0 0 0 3 0 0 0 4"});
   ASSERT_EQ(p.pointList.size(), 8u);
   ASSERT_EQ(p.planeList.size(), 6u);
   ASSERT_EQ(p.edgeList.size(), 12u);
   EXPECT_EQ(getField(TypeTriggerPolyhedron, &p),
             "1.0000000 2.0000000 3.0000000 2.0000000 0.0000000 0.0000000 0.0000000 3.0000000 "
             "0.0000000 0.0000000 0.0000000 4.0000000");
   // The far corner is the origin plus all three vectors: (1 + 2, 2 + 3, 3 + 4) = (3, 5, 7).
   EXPECT_EQ(triggerPolyhedronBox(p), Box3F(1, 2, 3, 3, 5, 7));

   // The planes are unit and face away from the volume when the vectors
   // are left-handed, as the mission editor writes them (B pointing down
   // y): every corner lies on or behind each plane, the centre behind all,
   // and each edge's corners on both of its faces.
   Polyhedron q;
   setField(TypeTriggerPolyhedron, &q, {"1 2 3 2 0 0 0 -3 0 0 0 4"});
   // With B = (0, -3, 0) the box runs from y = 2 down to y = -1, so its middle is y = 0.5; x runs
   // from 1 to 3 and z from 3 to 7.
   const Point3F centre(2, 0.5f, 5);
   for (const PlaneF& plane : q.planeList)
   {
      EXPECT_NEAR(plane.getNormal().len(), 1.0f, 1e-6f);
      // The centre must be strictly behind each plane, which a plane facing the wrong way would
      // fail. The corners only get a small tolerance because they lie on the planes.
      EXPECT_LT(plane.distToPlane(centre), 0.0f);
      for (const Point3F& corner : q.pointList)
         EXPECT_LE(plane.distToPlane(corner), 1e-5f);
   }
   // Checks the index tables against the geometry: 12 edges with two faces and two vertices each
   // make 48 distances, all of which must be zero.
   for (const Polyhedron::Edge& edge : q.edgeList)
      for (U32 face : edge.face)
         for (U32 vertex : edge.vertex)
            EXPECT_NEAR(q.planeList[face].distToPlane(q.pointList[vertex]), 0.0f, 1e-5f);

   // Two texts: refused with one line, the volume stays.
   ConsoleCapture capture;
   setField(TypeTriggerPolyhedron, &p, {"0 0 0 1 0 0 0 1 0 0 0 1", "x"});
   EXPECT_EQ(capture.texts(),
             std::vector<std::string>{"(TypeTriggerPolyhedron) multiple args not supported for polyhedra"});
   // Point 7 is the corner opposite the origin. Had the first of the two texts been taken, it
   // would be (1, 1, 1).
   EXPECT_EQ(p.pointList[7], Point3F(3, 5, 7));
}

// --- triggers ---------------------------------------------------------------------------------

TEST_F(Volumes, TriggerUpdatesRoundTripAndBadOnesAreRefused)
{
   Trigger* trigger = makeTrigger("1 2 3 2 0 0 0 3 0 0 0 4");
   trigger->setTransform(MatrixF(Point3F(0, 0, 1.5708f), Point3F(10, 20, 30)));
   trigger->setScale(Point3F(1, 2, 3));
   U8 buffer[2048] = {};
   BitStream stream(buffer, sizeof(buffer));
   // No connection is needed to pack; the initial mask asks for what a new ghost is sent.
   trigger->packUpdate(nullptr, GameBase::InitialUpdateMask, &stream);
   const U32 bits = stream.getCurPos();

   stream.setCurPos(0);
   ClientCopy<Trigger> copy;
   copy.unpackUpdate(nullptr, &stream);
   EXPECT_FALSE(NetConnection::hasLastError());
   // The reader has to stop on the bit where the writer stopped. A field read with another width,
   // or left out, would shift this position even when the values happen to match.
   EXPECT_EQ(stream.getCurPos(), bits);
   EXPECT_EQ(getField(TypeTriggerPolyhedron, const_cast<Polyhedron*>(&copy.getTriggerPolyhedron())),
             "1.0000000 2.0000000 3.0000000 2.0000000 0.0000000 0.0000000 0.0000000 3.0000000 "
             "0.0000000 0.0000000 0.0000000 4.0000000");
   EXPECT_EQ(copy.getObjBox(), Box3F(1, 2, 3, 3, 5, 7));
   EXPECT_EQ(copy.getScale(), Point3F(1, 2, 3));
   EXPECT_NEAR(copy.getPosition().y, 20.0f, 1e-4f);

   readEveryCut<ClientCopy<Trigger>>(buffer, bits);

   // Counts above 256, and an edge naming a point the update lacks.
   struct Case
   {
      // The three counts are written into the update as they stand. edgeVertex is the second
      // vertex index of each edge; its first vertex and both faces are 0.
      U32 points, planes, edges, edgeVertex;
      bool valid;
   };
   // The pairs sit on both sides of each limit: 256 points pass and 257 do not, and with two
   // points an edge may name vertex 1 but not vertex 2.
   const Case cases[] = {
       {256, 0, 0, 0, true},  {257, 0, 0, 0, false}, {0, 257, 0, 0, false},
       {2, 1, 257, 0, false}, {2, 1, 1, 1, true},    {2, 1, 1, 2, false},
   };
   for (const Case& c : cases)
   {
      ResizeBitStream out;
      for (U32 i = 0; i < 4; ++i)
         out.writeFlag(false);  // GameBase's groups
      // From here the update is written by hand in the order the trigger reads it: transform,
      // scale, then points, planes and edges, each list behind its own count.
      out.writeAffineTransform(MatrixF());
      for (U32 i = 0; i < 3; ++i)
         out.write(1.0f);
      out.write(c.points);
      // A count above the limit is sent without its elements, so the refusal has to come from the
      // count itself.
      for (U32 i = 0; i < c.points * 3 && c.points <= 256; ++i)
         out.write(0.0f);
      out.write(c.planes);
      for (U32 i = 0; i < c.planes * 4 && c.planes <= 256; ++i)
         out.write(0.0f);
      out.write(c.edges);
      for (U32 i = 0; i < c.edges && c.edges <= 256; ++i)
      {
         out.write(0u);
         out.write(0u);
         out.write(0u);
         out.write(c.edgeVertex);
      }
      out.setCurPos(0);
      NetConnection::clearLastError();
      ClientCopy<Trigger> bad;
      bad.unpackUpdate(nullptr, &out);
      EXPECT_EQ(NetConnection::hasLastError(), !c.valid) << c.points << " " << c.planes << " " << c.edges;
      // A refused update leaves the copy without points, also in the cases where two valid points
      // came before the bad edge list.
      EXPECT_EQ(bad.getTriggerPolyhedron().pointList.size(), c.valid ? c.points : 0u);
   }
}

TEST_F(Volumes, AnEnterWhoseObjectDiesBeforeItsTickIsDropped)
{
   Trigger* trigger = makeTrigger();
   Body* inside = makeBody(Point3F(0, 0, 1));
   Body* other = makeBody(Point3F(1, 0, 1));
   Body* far = makeBody(Point3F(30, 0, 1));
   // testObject only answers the question; the counts below show that it takes nobody in.
   EXPECT_TRUE(trigger->testObject(inside));
   EXPECT_FALSE(trigger->testObject(far));

   // With false the trigger tests for contact itself and turns the far body away. With true, two
   // lines on, it takes the caller's word and lets the same body in.
   trigger->potentialEnterObject(far, false);
   EXPECT_EQ(trigger->getNumTriggeringObjects(), 0u) << "not touching";
   trigger->potentialEnterObject(far, true);
   trigger->potentialEnterObject(inside, false);
   trigger->potentialEnterObject(other, false);
   // Entering twice adds nothing: far, inside and other make three, in the list of objects and in
   // the list of pending enters alike.
   trigger->potentialEnterObject(other, false);
   EXPECT_EQ(trigger->getNumTriggeringObjects(), 3u);
   EXPECT_EQ(trigger->getNumPendingEnters(), 3u);

   // Deleting the body takes it out of both lists at once, before any tick, so the tick that
   // announces the enters has no dead object to meet.
   inside->deleteObject();
   EXPECT_EQ(trigger->getNumTriggeringObjects(), 2u);
   EXPECT_EQ(trigger->getNumPendingEnters(), 2u);
   // The first tick announces the two enters that are left. Both objects stay in the trigger, as
   // no leave test has run yet.
   trigger->processTick(nullptr);
   EXPECT_EQ(trigger->getNumPendingEnters(), 0u);
   // The far one was taken in on the caller's word; the first leave test
   // (the fifth tick) lets it go.
   for (U32 tick = 0; tick < 4; ++tick)
      trigger->processTick(nullptr);
   EXPECT_EQ(trigger->getNumTriggeringObjects(), 1u);
   // The remaining body is the one that really touches the volume, so the leave test removed the
   // right one.
   EXPECT_EQ(trigger->getObject(0), other);
}

TEST_F(Volumes, TheCollisionDisplayDecidesWhetherTriggersAreGhosted)
{
   Trigger* trigger = makeTrigger();
   EXPECT_FALSE(trigger->isGhostable());
   // The editor's switch acts at once, but each tick sets the flags again from the collision
   // display. With the display off, the next tick undoes it.
   trigger->onEditorEnable();
   EXPECT_TRUE(trigger->isGhostable() && trigger->isScopeAlways());
   trigger->processTick(nullptr);
   EXPECT_FALSE(trigger->isGhostable() || trigger->isScopeAlways()) << "taken back within a tick";
   vode::gCollisionRender = true;
   trigger->processTick(nullptr);
   EXPECT_TRUE(trigger->isGhostable() && trigger->isScopeAlways());
   // The same rule from the other side: leaving the editor clears the flag immediately, and
   // because the display is still on, the next tick restores it.
   trigger->onEditorDisable();
   EXPECT_FALSE(trigger->isGhostable());
   trigger->processTick(nullptr);
   EXPECT_TRUE(trigger->isGhostable());
   // Its geom: a box of the volume with the item bit, centred on the box.
   dGeomID geom = trigger->getPhysicsGeom();
   ASSERT_NE(geom, nullptr);
   EXPECT_EQ(dGeomGetClass(geom), dBoxClass);
   dVector3 sides;
   dGeomBoxGetLengths(geom, sides);
   EXPECT_EQ(Point3F(F32(sides[0]), F32(sides[1]), F32(sides[2])), Point3F(4, 4, 4));
   // The volume runs from 0 to 4 in z and the trigger stands at the origin, so the box's middle is
   // at height 2, not at the trigger's own position.
   EXPECT_EQ(F32(dGeomGetPosition(geom)[2]), 2.0f);
   EXPECT_EQ(dGeomGetCategoryBits(geom), Trigger::PhysicsCategory);
}

TEST_F(Volumes, EachAskerGetsOneBoxConvexOfTheVolume)
{
   Trigger* trigger = makeTrigger("0 0 0 2 0 0 0 2 0 0 0 2");
   // The cube of side 2 now covers x from 10 to 12 in the world, while its box convex stays in
   // object space with centre and half extents of (1, 1, 1).
   trigger->setTransform(MatrixF(Point3F(0, 0, 0), Point3F(10, 0, 0)));
   auto count = [](const Convex& asker) {
      U32 n = 0;
      // The working list is a ring whose head is the asker's own entry. It holds no convex, so the
      // walk starts behind it and ends on coming back to it.
      const WorkingEntry* head = &asker.getWorkingList();
      for (const WorkingEntry* e = head->workingNext; e != head; e = e->workingNext)
      {
         EXPECT_EQ(e->convex->getKind(), ConvexKind::Box);
         const BoxConvex* box = static_cast<const BoxConvex*>(e->convex);
         EXPECT_EQ(box->getCenter(), Point3F(1, 1, 1));
         EXPECT_EQ(box->getHalfExtents(), Point3F(1, 1, 1));
         ++n;
      }
      return n;
   };
   Convex first;
   Convex second;
   trigger->buildConvex(Box3F(0, 0, 0, 1, 1, 1), &first);
   EXPECT_EQ(count(first), 0u) << "the query box misses the volume";
   trigger->buildConvex(Box3F(9, 0, 0, 11, 1, 1), &first);
   // The same query again must find the convex already in this asker's list and add no second one.
   trigger->buildConvex(Box3F(9, 0, 0, 11, 1, 1), &first);
   // A second asker gets its own entry, even though the volume was already handed to the first.
   trigger->buildConvex(Box3F(10.5f, 0.5f, 0.5f, 11, 1, 1), &second);
   EXPECT_EQ(count(first), 1u);
   EXPECT_EQ(count(second), 1u);
}

// --- physical zones ---------------------------------------------------------------------

TEST_F(Volumes, ZonesContainPolygonsInsideAndSwitchOnce)
{
   PhysicalZone* zone = new PhysicalZone;
   ASSERT_TRUE(zone->registerObject());
   made.push_back(zone->getId());
   Triangle inside;
   inside.corner = Point3F(0.1f, 0.1f, 0.1f);
   EXPECT_FALSE(zone->testObject(&inside)) << "a zone without a polyhedron holds nothing";

   Polyhedron volume;
   // Corner (0, 0, 1) with B pointing down y, so the face planes look outward. The volume spans x
   // 0 to 1, y -1 to 0 and z 1 to 2.
   setField(TypeTriggerPolyhedron, &volume, {"0 0 1 1 0 0 0 -1 0 0 0 1"});
   zone->setPolyhedron(volume);
   zone->setScale(Point3F(2, 2, 2));
   // Scale comes before position: doubled, the volume spans x 0 to 2, y -2 to 0 and z 2 to 4, and
   // moving it by 5 puts x at 5 to 7. The inner triangle near (6.5, -1.5, 3.5) fits only if both
   // are applied.
   zone->setTransform(MatrixF(Point3F(0, 0, 0), Point3F(5, 0, 0)));
   Triangle outside;
   outside.corner = Point3F(0.5f, 0.5f, 0.5f);
   inside.corner = Point3F(6.5f, -1.5f, 3.5f);
   EXPECT_TRUE(zone->testObject(&inside));
   EXPECT_FALSE(zone->testObject(&outside));
   EXPECT_FALSE(zone->testObject(nullptr));

   // Setting the polyhedron, scale and transform may have marked the zone, so the marks are
   // cleared first. What remains after deactivate() is its own doing.
   NetObject::collapseDirtyList();
   zone->deactivate();
   EXPECT_EQ(zone->getDirtyMask(), U32(PhysicalZone::ActiveMask));
   NetObject::collapseDirtyList();
   zone->deactivate();
   EXPECT_EQ(zone->getDirtyMask(), 0u) << "no change, no mark";
   EXPECT_FALSE(zone->isActive());

   // A client copy ignores the script methods.
   ClientCopy<PhysicalZone>* copy = new ClientCopy<PhysicalZone>;
   ASSERT_TRUE(copy->registerObject());
   made.push_back(copy->getId());
   // Called through the console, since it is the script method that must do nothing on a ghost.
   Con::executefObject(copy, "deactivate");
   EXPECT_TRUE(copy->isActive());
}

TEST_F(Volumes, ZoneUpdatesRoundTripAndBadOnesAreRefused)
{
   PhysicalZone zone;
   Polyhedron volume;
   setField(TypeTriggerPolyhedron, &volume, {"-1 -1 0 2 0 0 0 2 0 0 0 3"});
   zone.setPolyhedron(volume);
   zone.setScale(Point3F(1, 1, 2));
   zone.setTransform(MatrixF(Point3F(0, 0, 0), Point3F(1, 2, 3)));
   // A new zone is active, so the copy can only turn out inactive if the state was really sent.
   zone.deactivate();
   U8 buffer[2048] = {};
   BitStream stream(buffer, sizeof(buffer));
   zone.packUpdate(nullptr, PhysicalZone::InitialUpdateMask, &stream);
   const U32 bits = stream.getCurPos();
   stream.setCurPos(0);
   ClientCopy<PhysicalZone> copy;
   copy.unpackUpdate(nullptr, &stream);
   EXPECT_EQ(stream.getCurPos(), bits);
   EXPECT_FALSE(copy.isActive());
   // The volume spans -1 to 1 in x and y and 0 to 3 in z. Scaling z by 2 makes that 0 to 6, and
   // moving by (1, 2, 3) gives (0, 1, 3) to (2, 3, 9).
   EXPECT_EQ(copy.getWorldBox(), Box3F(0, 1, 3, 2, 3, 9));
   EXPECT_EQ(copy.getVelocityMod(), 1.0f);

   readEveryCut<ClientCopy<PhysicalZone>>(buffer, bits);

   ResizeBitStream big;
   big.writeFlag(true);
   for (U32 i = 0; i < 16 + 3; ++i)
      big.write(0.0f);
   // The largest count a U32 can hold, placed where the number of points is read, with no points
   // behind it.
   big.write(U32(0xFFFFFFFF));
   big.setCurPos(0);
   NetConnection::clearLastError();
   ClientCopy<PhysicalZone> bad;
   bad.unpackUpdate(nullptr, &big);
   EXPECT_STREQ(NetConnection::getLastError(), "Invalid packet PhysicalZone::unpackUpdate()");
}

// --- the mission area ---------------------------------------------------------------------

TEST_F(Volumes, ContextZoneUpdatesRebuildTheSameVolumeAndOversizedOnesAreRefused)
{
   // A zone starts as the unit cube about the origin; one without points
   // has the box -0.5..0.5 too.
   ContextZone empty;
   EXPECT_EQ(empty.getPolyhedron().pointList.size(), 8u);
   // An empty polyhedron has no corners to take a box from, so the zone falls back to the unit box
   // instead of an inverted or empty one.
   empty.setPolyhedron(Polyhedron());
   EXPECT_EQ(empty.getObjBox(), Box3F(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f));

   ContextZone* zone = new ContextZone;
   zone->setDataBlock(testDataBlock<GameBaseData>("VolumeZoneData"));
   zone->contextIconsOnMouse = true;
   // Written past setPolyhedron, directly into the member, so the box checked below can only have
   // been worked out during registration.
   setField(TypeTriggerPolyhedron, const_cast<Polyhedron*>(&zone->getPolyhedron()),
            {"1 2 3 2 0 0 0 3 0 0 0 4"});
   ASSERT_TRUE(zone->registerObject());
   made.push_back(zone->getId());
   EXPECT_EQ(zone->getObjBox(), Box3F(1, 2, 3, 3, 5, 7));
   zone->setScale(Point3F(1, 2, 4));
   zone->setTransform(MatrixF(Point3F(0, 0, 1.5708f), Point3F(10, 20, 30)));
   // World to unscaled object space: the zone's origin, then a point one
   // scaled unit up its z axis.
   EXPECT_NEAR(zone->getWorldToUnscaled().mulP(Point3F(10, 20, 30)).len(), 0.0f, 1e-4f);
   // The point lies 4 above the zone's origin and the z scale is 4, so it lands at 4 / 4 = 1. The
   // quarter turn about z leaves this height alone.
   EXPECT_NEAR(zone->getWorldToUnscaled().mulP(Point3F(10, 20, 34)).z, 1.0f, 1e-4f);

   U8 buffer[2048] = {};
   BitStream stream(buffer, sizeof(buffer));
   zone->packUpdate(nullptr, GameBase::InitialUpdateMask, &stream);
   const U32 bits = stream.getCurPos();
   stream.setCurPos(0);
   ClientCopy<ContextZone> copy;
   copy.unpackUpdate(nullptr, &stream);
   EXPECT_FALSE(NetConnection::hasLastError());
   EXPECT_EQ(stream.getCurPos(), bits);
   EXPECT_TRUE(copy.contextIconsOnMouse);
   // Comparing the printed forms checks the corner and all three edge vectors at once, without
   // relying on the order of the lists.
   EXPECT_EQ(getField(TypeTriggerPolyhedron, const_cast<Polyhedron*>(&copy.getPolyhedron())),
             getField(TypeTriggerPolyhedron, const_cast<Polyhedron*>(&zone->getPolyhedron())));
   EXPECT_EQ(copy.getPolyhedron().edgeList.size(), 12u);
   EXPECT_EQ(copy.getObjBox(), zone->getObjBox());
   EXPECT_EQ(copy.getScale(), Point3F(1, 2, 4));
   for (S32 i = 0; i < 16; ++i)
      EXPECT_NEAR(copy.getTransform()[i], zone->getTransform()[i], 1e-5f) << i;

   readEveryCut<ClientCopy<ContextZone>>(buffer, bits);

   // Up to 1024 points pass; one more is an invalid packet that builds nothing.
   for (U32 points : {1024u, 1025u})
   {
      // 1024 points of three 4-byte floats take 12,288 bytes, which fits the 16,384 asked for here
      // with room for the other fields.
      ResizeBitStream out(16384);
      for (U32 i = 0; i < 4; ++i)
         out.writeFlag(false);  // GameBase's groups
      out.writeFlag(false);
      out.writeAffineTransform(MatrixF());
      for (U32 i = 0; i < 3; ++i)
         out.write(1.0f);
      out.write(points);
      for (U32 i = 0; i < points * 3 && points <= 1024; ++i)
         out.write(0.0f);
      out.write(0u);
      out.write(0u);
      out.setCurPos(0);
      NetConnection::clearLastError();
      ClientCopy<ContextZone> bad;
      bad.unpackUpdate(nullptr, &out);
      EXPECT_EQ(NetConnection::hasLastError(), points > 1024);
      // The refused copy still has the 8 corners of the cube it was constructed with; the accepted
      // one has exactly the points sent.
      EXPECT_EQ(bad.getPolyhedron().pointList.size(), points > 1024 ? 8u : points);
   }
   // The error is cleared at the start of each pass and 1025 comes last, so this message belongs
   // to the oversized update.
   EXPECT_STREQ(NetConnection::getLastError(), "Invalid packet.");
}

TEST_F(Volumes, TheMissionAreaIsOnePerServer)
{
   // Holds only if no earlier test left an area registered, which is why this one goes into the
   // list that TearDown deletes.
   EXPECT_EQ(MissionArea::getServerObject(), nullptr);
   MissionArea* area = new MissionArea;
   ASSERT_TRUE(area->registerObject());
   made.push_back(area->getId());
   EXPECT_EQ(MissionArea::getServerObject(), area);
   area->setArea(RectI(1, 2, 3, 4));
   MissionArea* second = new MissionArea;
   // While the first area is registered, a second is refused. It never got registered, so it is
   // destroyed with a plain delete and not through deleteObject().
   EXPECT_FALSE(second->registerObject());
   delete second;

   U8 buffer[64] = {};
   BitStream stream(buffer, sizeof(buffer));
   area->packUpdate(nullptr, MissionArea::InitialUpdateMask, &stream);
   // One flag and six values of 32 bits, 193 bits in all; the four numbers of the rectangle are
   // among the six.
   EXPECT_EQ(stream.getCurPos(), 1u + 6 * 32);
   stream.setCurPos(0);
   ClientCopy<MissionArea> copy;
   copy.unpackUpdate(nullptr, &stream);
   EXPECT_EQ(copy.getArea(), RectI(1, 2, 3, 4));
   // The sender never set a ceiling, so this is the default.
   EXPECT_EQ(copy.getFlightCeiling(), 2000.0f);
}

} // namespace
