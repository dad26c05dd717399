// The physics world: fixed steps and what carries over, the spaces a geom's
// bits choose, which pairs make contacts and when, colliders that leave
// while the world steps, ODE's messages and the world's settings.
#include "physicsTestHelpers.h"

#include "console/console.h"

#include <gtest/gtest.h>
#include <ode/ode.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

constexpr F32 Step = 1.0f / 60.0f;

/// After a frame of a whole second the accumulator is empty (the rest of a
/// long frame is dropped): every test starts from there.
void emptyAccumulator() { vode::step(1.0f); }

/// A server object with its default sphere geom, at a place, with bits.
std::unique_ptr<PhysicsObject> makeSphere(const Point3F& at, U32 category, U32 collide,
                                          F32 radius = 1.0f)
{
   auto object = std::make_unique<PhysicsObject>(
       Box3F(-radius, -radius, -radius, radius, radius, radius));
   object->setCategoryBits(category);
   object->setCollisionBits(collide);
   object->setPosition(at);
   object->createPhysics();
   return object;
}

TEST(PhysicsWorld, StepsComeInFixedSixtiethsAtMostFivePerFrame)
{
   emptyAccumulator();
   auto collider = makeSphere(Point3F(100, 100, 100), 0, 1);
   auto disabled = makeSphere(Point3F(-100, 100, 100), 0, 1);
   vode::addCollider(collider.get());
   vode::addCollider(disabled.get());
   disabled->setPhysicsEnabled(false);

   struct Frame
   {
      F32 seconds;
      U32 steps;  // steps this frame makes
   };
   const Frame frames[] = {
       {1.0f / 120.0f, 0},  // half a step waits
       {1.0f / 120.0f, 1},  // and completes one with the next half
       {1.0f, 5},           // a long frame makes five and drops the rest
       {1.0f / 120.0f, 0},  // nothing was carried over
       {1.0f / 120.0f, 1},
       {0.06f, 3},  // the rest carries over
       {0.01f, 1},
       {std::numeric_limits<F32>::quiet_NaN(), 0},  // no time at all
       {1.0f / 60.0f, 1},
       {0.09f, 5},   // five steps and a part: the part carries over
       {0.012f, 1},  // and completes a sixth with the next frame
   };
   U32 steps = 0;
   std::vector<F32> done;
   for (const Frame& frame : frames)
   {
      vode::step(frame.seconds);
      steps += frame.steps;
      if (frame.steps)
         done.push_back(F32(frame.steps) / 60.0f);
      ASSERT_EQ(collider->stepTimes.size(), steps) << "after a frame of " << frame.seconds;
   }
   for (F32 seconds : collider->stepTimes)
      EXPECT_EQ(seconds, Step);
   ASSERT_EQ(collider->stepsDoneTimes.size(), done.size()) << "once per frame that stepped";
   for (size_t i = 0; i < done.size(); ++i)
      EXPECT_FLOAT_EQ(collider->stepsDoneTimes[i], done[i]);
   EXPECT_TRUE(disabled->stepTimes.empty());
   EXPECT_TRUE(disabled->stepsDoneTimes.empty());
}

TEST(PhysicsWorld, BitsChooseTheSpace)
{
   struct Case
   {
      U32 category, collide;
      vode::Space space;
   };
   const Case cases[] = {
       {0x10000 | 0x20000, 0, vode::Contexts},
       {0x10000, 0, vode::Contexts},
       {0x10000 | 0x20000 | 0x1, 0, vode::HardCollidees},
       {0x10000 | 0x20000 | 0x8000, 0, vode::SoftCollidees},
       {0x4000, 0, vode::HardCollidees},     // players
       {0x200000, 0, vode::HardCollidees},
       {0x8000, 0, vode::SoftCollidees},     // items
       {0x400000, 0, vode::SoftCollidees},   // debris
       {0, 0, vode::Ignored},
       {0x80000, 0, vode::Ignored},          // explosions
       {0x80000 | 0x8000, 0, vode::Ignored},
       {0x80000 | 0x1, 0, vode::HardCollidees},
       {0, 0x4000, vode::Colliders},
       {0x1, 0x80000000, vode::Colliders},
   };
   for (const Case& c : cases)
   {
      EXPECT_EQ(vode::selectSpace(c.category, c.collide), c.space)
          << std::hex << c.category << " " << c.collide;
      auto object = makeSphere(Point3F(0, 0, 0), c.category, c.collide);
      EXPECT_EQ(dGeomGetSpace(object->getPhysicsGeom()), vode::getSpace(c.space))
          << std::hex << c.category << " " << c.collide;
   }

   // A geom already in its space stays where it is among the others.
   auto first = makeSphere(Point3F(0, 0, 0), 0x8000, 0);
   auto second = makeSphere(Point3F(0, 0, 0), 0x8000, 0);
   dSpaceID soft = vode::getSpace(vode::SoftCollidees);
   const int count = dSpaceGetNumGeoms(soft);
   std::vector<dGeomID> before;
   for (int i = 0; i < count; ++i)
      before.push_back(dSpaceGetGeom(soft, i));
   vode::updateGeomSpace(first->getPhysicsGeom());
   second->setCategoryBits(0x8000 | 0x100000);  // corpse too: still soft
   for (int i = 0; i < count; ++i)
      EXPECT_EQ(dSpaceGetGeom(soft, i), before[size_t(i)]);
}

TEST(PhysicsWorld, HardCollideesMeetEveryStepSoftOnesTheFirst)
{
   emptyAccumulator();
   // A collider between a hard and a soft collidee, overlapping both, and
   // a context and an ignored geom that it overlaps as well.
   auto collider = makeSphere(Point3F(0, 0, 0), 0x4000, 0x1 | 0x8000 | 0x10000 | 0x80000);
   vode::addCollider(collider.get());
   auto hard = makeSphere(Point3F(1.5f, 0, 0), 0x1, 0);
   auto soft = makeSphere(Point3F(-1.5f, 0, 0), 0x8000, 0);
   auto context = makeSphere(Point3F(0, 1.5f, 0), 0x10000, 0);
   auto ignored = makeSphere(Point3F(0, -1.5f, 0), 0x80000, 0);

   vode::step(5.5f / 60.0f);
   ASSERT_EQ(collider->stepTimes.size(), 5u);
   // The soft pair is asked before the first step, the hard pair in each.
   EXPECT_EQ(collider->contactSteps, (std::vector<U32>{0, 0, 1, 2, 3, 4}));

   // Only a collider whose collide bits meet the other's category is asked;
   // a collider that is not listed is never asked, and its contacts stand.
   collider->contactSteps.clear();
   collider->setCollisionBits(0x8000);
   vode::step(Step);
   EXPECT_EQ(collider->contactSteps, (std::vector<U32>{5}));
   vode::removeCollider(collider.get());
   vode::step(Step);
   EXPECT_EQ(collider->contactSteps.size(), 1u);
}

TEST(PhysicsWorld, TwoCollidersMeetAndBothAreAsked)
{
   emptyAccumulator();
   auto a = makeSphere(Point3F(0, 0, 0), 0x4000, 0x4000);
   auto b = makeSphere(Point3F(1.5f, 0, 0), 0x4000, 0x4000);
   auto quiet = makeSphere(Point3F(-1.5f, 0, 0), 0x4000, 0x4000);
   vode::addCollider(a.get());
   vode::addCollider(b.get());
   vode::addCollider(quiet.get());
   quiet->setPhysicsEnabled(false);
   vode::step(Step);
   EXPECT_EQ(b->contactSteps.size(), 1u);
   EXPECT_EQ(a->contactSteps.size(), 2u) << "a meets b and the disabled collider";
   EXPECT_TRUE(quiet->contactSteps.empty()) << "physics disabled: not asked";
}

/// A body geom of its own owner, for the tests that let things fall.
struct Body
{
   PhysicsObject owner;
   vode::BodyGeom geom;
};

TEST(PhysicsWorld, ABallRestsOnABoxUnlessItRefusesTheContact)
{
   emptyAccumulator();
   PhysicsObject ground(Box3F(-10, -10, -1, 10, 10, 0));
   ground.setCategoryBits(0x1);
   ground.createPhysics();
   ground.holder().create(&ground, vode::GeomHolder::Box);

   for (bool refuse : {false, true})
   {
      Body ball;
      ball.owner.setBox(Box3F(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f));
      ball.owner.setPosition(Point3F(0, 0, 0.5f));
      ball.owner.setCategoryBits(0x4000);
      ball.owner.setCollisionBits(0x1);
      ball.geom.create(&ball.owner, vode::BodyGeom::Sphere, 1.0f);
      ball.owner.refuseContacts = refuse;
      vode::addCollider(&ball.owner);
      for (int i = 0; i < 12; ++i)
         vode::step(1.0f);  // five steps each
      const dReal z = dBodyGetPosition(ball.geom.body())[2];
      if (refuse)
         EXPECT_LT(z, -1.0);
      else
         EXPECT_GT(z, 0.45);
      vode::removeCollider(&ball.owner);
   }
}

// ODE's sphere-mesh test makes a depth that is not a number, or 0, for a
// sphere centred on a face: the first ended the process in the next step,
// the second let the sphere sink through.  Balls put with their centre on a
// mesh's face, at points over both of its triangles and on its diagonal,
// are pushed out and rest on it.
TEST(PhysicsWorld, ASphereCentredOnAMeshFaceRestsOnIt)
{
   emptyAccumulator();
   // A slab 20 x 20 x 1 whose top is at z 0, as a closed triangle mesh.
   const Point3F vertices[] = {{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0},
                               {-10, -10, -1}, {10, -10, -1}, {10, 10, -1}, {-10, 10, -1}};
   const U32 indices[] = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                          1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3, 3, 7, 4, 3, 4, 0};
   dTriMeshDataID data = dGeomTriMeshDataCreate();
   dGeomTriMeshDataBuildSingle(data, vertices, sizeof(Point3F), 8, indices, 36, 3 * sizeof(U32));
   PhysicsObject ground;
   dGeomID mesh = dCreateTriMesh(nullptr, data, nullptr, nullptr, nullptr);
   dGeomSetData(mesh, &ground);
   dGeomSetCategoryBits(mesh, 0x1);
   dGeomSetCollideBits(mesh, 0);
   vode::updateGeomSpace(mesh);

   const Point2F points[] = {{0, 0}, {-7.3f, 2.9f}, {4.1f, -6.6f}, {-2, -2}, {5.5f, 5.5f}, {8.7f, 1.3f}};
   for (const Point2F& at : points)
   {
      Body ball;
      ball.owner.setBox(Box3F(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f));
      ball.owner.setPosition(Point3F(at.x, at.y, 0));
      ball.owner.setCategoryBits(0x4000);
      ball.owner.setCollisionBits(0x1);
      ball.geom.create(&ball.owner, vode::BodyGeom::Sphere, 1.0f);
      vode::addCollider(&ball.owner);
      for (int i = 0; i < 12; ++i)
         vode::step(1.0f);
      const dReal* p = dBodyGetPosition(ball.geom.body());
      EXPECT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1])) << at.x << " " << at.y;
      EXPECT_NEAR(p[2], 0.5, 0.05) << at.x << " " << at.y;
      vode::removeCollider(&ball.owner);
   }
   dGeomDestroy(mesh);
   dGeomTriMeshDataDestroy(data);
}

TEST(PhysicsWorld, CollidersMayLeaveWhileTheWorldSteps)
{
   emptyAccumulator();
   auto first = makeSphere(Point3F(0, 0, 0), 0, 1);
   auto second = std::make_unique<PhysicsObject>();
   auto third = makeSphere(Point3F(0, 0, 0), 0, 1);
   vode::addCollider(first.get());
   vode::addCollider(second.get());
   vode::addCollider(third.get());

   // The first takes itself off the list after its first step, the second
   // is deleted during the first's second step; the third hears every step.
   static std::unique_ptr<PhysicsObject>* sSecond;
   sSecond = &second;
   first->afterStep = [](PhysicsObject* self) {
      if (self->stepTimes.size() == 1)
         vode::removeCollider(self);
   };
   third->afterStep = [](PhysicsObject* self) {
      if (self->stepTimes.size() == 2)
         sSecond->reset();
   };
   vode::step(3.5f / 60.0f);
   EXPECT_EQ(first->stepTimes.size(), 1u);
   EXPECT_FALSE(first->isActiveCollider());
   EXPECT_EQ(third->stepTimes.size(), 3u);
   EXPECT_EQ(third->stepsDoneTimes.size(), 1u);
   EXPECT_EQ(vode::getColliders().size(), 1u);
   EXPECT_EQ(vode::getColliders()[0], third.get());
}

TEST(PhysicsWorld, OdeMessagesAndTheWorldSettings)
{
   {
      ConsoleCapture capture;
      dMessage(7, "x %d");
      EXPECT_EQ(capture.text(), "odeDebugHandler: [7] x %d\n");
   }

   dVector3 gravity;
   dWorldGetGravity(vode::getWorld(), gravity);
   EXPECT_EQ(gravity[0], 0);
   EXPECT_EQ(gravity[1], 0);
   EXPECT_FLOAT_EQ(F32(gravity[2]), -19.62f);
   EXPECT_FLOAT_EQ(vode::gGravity, 19.62f);

   const dReal cfm = dWorldGetCFM(vode::getWorld());
   {
      ConsoleCapture capture;
      Con::evaluate("vodeSet_CFM_ERP(0.00001);");
      EXPECT_NE(capture.text().find("vodeSet_CFM_ERP - wrong number of arguments."),
                std::string::npos)
          << capture.text();
   }
   EXPECT_EQ(dWorldGetCFM(vode::getWorld()), cfm);
   Con::evaluate("vodeSet_CFM_ERP(0.00001, 0.5);");
   EXPECT_FLOAT_EQ(F32(dWorldGetCFM(vode::getWorld())), 0.00001f);
   EXPECT_FLOAT_EQ(F32(dWorldGetERP(vode::getWorld())), 0.5f);
   dWorldSetCFM(vode::getWorld(), cfm);
   dWorldSetERP(vode::getWorld(), 0.2);

   const bool flag = vode::gCollisionRender;
   Con::evaluate("vodeToggleCollisionRender(1, 2, 3);");
   EXPECT_EQ(vode::gCollisionRender, !flag);
   Con::evaluate("vodeToggleCollisionRender();");
   EXPECT_EQ(vode::gCollisionRender, flag);
}

TEST(PhysicsWorld, ThousandsOfGeomsInOneSpace)
{
   emptyAccumulator();
   std::vector<std::unique_ptr<PhysicsObject>> crowd;
   for (int i = 0; i < 3000; ++i)
      crowd.push_back(makeSphere(Point3F(F32(i % 50), F32(i / 50), 0), 0x1, 0, 0.4f));
   auto collider = makeSphere(Point3F(10, 10, 0), 0x4000, 0x1);
   vode::addCollider(collider.get());
   vode::step(Step);
   EXPECT_FALSE(collider->contactSteps.empty());
   vode::RayCastResult hit;
   ASSERT_TRUE(vode::castRay(&hit, Point3F(25.2f, 30.1f, 10), Point3F(25.2f, 30.1f, -10), 0x1,
                             nullptr));
   EXPECT_EQ(hit.object, crowd[30 * 50 + 25].get());
}

TEST(PhysicsWorld, RestingCollidersArePassedOverAndKeepTheirPlace)
{
   emptyAccumulator();
   auto a = makeSphere(Point3F(0, 0, 0), 0, 1);
   auto b = makeSphere(Point3F(0, 0, 0), 0, 1);
   auto c = makeSphere(Point3F(0, 0, 0), 0, 1);
   for (PhysicsObject* object : {a.get(), b.get(), c.get()})
      vode::addCollider(object);
   vode::setColliderResting(b.get(), true);
   vode::step(Step);
   EXPECT_EQ(a->stepTimes.size(), 1u);
   EXPECT_TRUE(b->stepTimes.empty());
   EXPECT_TRUE(b->stepsDoneTimes.empty());
   EXPECT_EQ(c->stepTimes.size(), 1u);

   // The resting mark stays with its collider when one before it leaves.
   vode::removeCollider(a.get());
   vode::step(Step);
   EXPECT_TRUE(b->stepTimes.empty());
   EXPECT_EQ(c->stepTimes.size(), 2u);
   vode::setColliderResting(b.get(), false);
   vode::step(Step);
   EXPECT_EQ(b->stepTimes.size(), 1u);
   EXPECT_EQ(vode::getColliders().size(), 2u);
   EXPECT_EQ(vode::getColliders()[0], b.get());
}

TEST(PhysicsWorld, AParkedBodyLeavesTheWorldAndComesBackWithItsMass)
{
   Body capsule;
   capsule.owner.setBox(Box3F(-0.5f, -0.5f, -1, 0.5f, 0.5f, 1));
   capsule.geom.create(&capsule.owner, vode::BodyGeom::Capsule, 1.0f);
   capsule.geom.setCapsule(0.5f, 1.0f, 2.0f);
   dBodySetPosition(capsule.geom.body(), 3, 4, 5);
   capsule.geom.parkBody();
   EXPECT_EQ(capsule.geom.body(), nullptr);
   EXPECT_TRUE(capsule.geom.hasBody());
   EXPECT_EQ(dGeomGetBody(capsule.geom.geom()), nullptr);
   EXPECT_EQ(capsule.geom.parkedPosition()[1], 4);
   EXPECT_FALSE(capsule.geom.isAwake());
   dMass parked;
   dMassSetCapsule(&parked, 2.0, 3, 0.5, 1.0);
   EXPECT_FLOAT_EQ(capsule.geom.getMass(), F32(parked.mass));

   // Resized while parked: the body that comes back has the new mass.
   capsule.geom.setCapsule(0.25f, 2.0f, 3.0f);
   capsule.geom.unparkBody();
   ASSERT_NE(capsule.geom.body(), nullptr);
   EXPECT_FALSE(capsule.geom.isParked());
   dMass expected, mass;
   dMassSetCapsule(&expected, 3.0, 3, 0.25, 2.0);
   dBodyGetMass(capsule.geom.body(), &mass);
   EXPECT_DOUBLE_EQ(mass.mass, expected.mass);
   EXPECT_DOUBLE_EQ(mass.I[0], expected.I[0]);
   EXPECT_EQ(dBodyGetPosition(capsule.geom.body())[2], 5);
   EXPECT_FALSE(capsule.geom.getGravityMode());
   EXPECT_EQ(dGeomGetBody(capsule.geom.geom()), nullptr) << "attaching is the owner's business";
}

TEST(PhysicsWorld, StandingGeomsMeetCollidersFromTheirOwnTree)
{
   emptyAccumulator();
   dSpaceID hard = vode::getSpace(vode::HardCollidees);
   const int before = dSpaceGetNumGeoms(hard);
   auto standing = makeSphere(Point3F(100, 50, 0), 0x1, 0);
   auto other = makeSphere(Point3F(-100, 50, 0), 0x1, 0);
   vode::fileStandingGeom(standing->getPhysicsGeom());
   vode::fileStandingGeom(other->getPhysicsGeom());
   dSpaceID tree = dGeomGetSpace(standing->getPhysicsGeom());
   ASSERT_NE(tree, hard);
   EXPECT_EQ(dGeomGetClass(reinterpret_cast<dGeomID>(tree)), dQuadTreeSpaceClass);
   EXPECT_EQ(dGeomGetSpace(reinterpret_cast<dGeomID>(tree)), hard);
   EXPECT_EQ(dSpaceGetNumGeoms(hard), before + 1) << "the two stand in one nested space";

   auto collider = makeSphere(Point3F(101, 50, 0), 0x4000, 0x1);
   vode::addCollider(collider.get());
   vode::step(Step);
   EXPECT_EQ(collider->contactSteps.size(), 1u);
   vode::RayCastResult hit;
   ASSERT_TRUE(vode::castRay(&hit, Point3F(-100, 50, 10), Point3F(-100, 50, -10), 0x1, nullptr));
   EXPECT_EQ(hit.object, other.get());
   {
      ConsoleCapture capture;
      Con::evaluate("vodeDumpCollisionSpace();");
      EXPECT_NE(capture.text().find("type: QuadTreeSpace"), std::string::npos) << capture.text();
   }

   // Filed by its bits again, or destroyed, a geom leaves the tree; the
   // empty tree leaves the hard collidees' space.
   vode::updateGeomSpace(standing->getPhysicsGeom());
   EXPECT_EQ(dGeomGetSpace(standing->getPhysicsGeom()), hard);
   other.reset();
   vode::step(Step);
   EXPECT_EQ(dSpaceGetNumGeoms(hard), before + 1) << "the first is back among the others";
   standing.reset();
   EXPECT_EQ(dSpaceGetNumGeoms(hard), before);

   // A geom that is no hard collidee is filed by its bits.
   auto soft = makeSphere(Point3F(0, 0, 0), 0x8000, 0);
   vode::fileStandingGeom(soft->getPhysicsGeom());
   EXPECT_EQ(dGeomGetSpace(soft->getPhysicsGeom()), vode::getSpace(vode::SoftCollidees));
   vode::removeCollider(collider.get());
}

TEST(PhysicsWorld, StandingGeomsMovedOrResizedInTheirTreeStillMeetColliders)
{
   // A collider away from every standing geom leaves their tree unsearched;
   // one that moves or grows while it stands must be found where it is now.
   emptyAccumulator();
   auto collider = makeSphere(Point3F(0, 0, 0), 0x4000, 0x1);
   vode::addCollider(collider.get());
   {
      auto standing = makeSphere(Point3F(200, 0, 0), 0x1, 0);
      vode::fileStandingGeom(standing->getPhysicsGeom());
      vode::step(Step);
      EXPECT_TRUE(collider->contactSteps.empty());
      standing->setPosition(Point3F(1.5f, 0, 0));
      vode::step(Step);
      EXPECT_EQ(collider->contactSteps.size(), 1u) << "moved next to the collider";
   }
   // The tree emptied: what stands next is measured afresh.
   vode::step(Step);
   collider->contactSteps.clear();
   auto small = makeSphere(Point3F(0, 5, 0), 0x1, 0, 1.0f);
   vode::fileStandingGeom(small->getPhysicsGeom());
   vode::step(Step);
   EXPECT_TRUE(collider->contactSteps.empty());
   small->setScale(Point3F(4, 4, 4));
   vode::step(Step);
   EXPECT_FALSE(collider->contactSteps.empty()) << "grown to reach the collider";
   vode::removeCollider(collider.get());
}

} // namespace
