// The development utilities of the physics layer: sphere meshes and their
// levels, the stand-alone rigid body, and the self-righting test capsules
// in a real physics world over a local pair.
#include "core/resourceManager.h"
#include "game/odeTestObj.h"
#include "game/rigidBody.h"
#include "game/sphereMesh.h"
#include "physics/vode.h"
#include "shapes/shapeDesc.h"
#include "ts/tsShape.h"

#include "gameTestHelpers.h"

#include <gtest/gtest.h>
#include <ode/ode.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// --- sphere meshes ---------------------------------------------------------------------

TEST(SphereMesh, LevelsAreBuiltOnceAndLieOnTheSphere)
{
   SphereMesh mesh(8);
   EXPECT_EQ(mesh.getLevelCount(), 1u);
   EXPECT_EQ(mesh.getMesh(0)->numPoly, 8u);
   // Each level splits every triangle into four, so level 3 has 8 * 4^3 = 512 triangles. Asking
   // for it also builds the levels below it.
   EXPECT_EQ(mesh.getMesh(3)->numPoly, 8u * 64);
   EXPECT_EQ(mesh.getLevelCount(), 4u) << "levels 1 to 3 built";
   const SphereMesh::TriangleMesh* two = mesh.getMesh(2);
   EXPECT_EQ(mesh.getLevelCount(), 4u) << "level 2 was there";
   EXPECT_EQ(two->numPoly, 128u);
   // A level past the finest gives the finest one: 9 falls back to 5, with 8 * 4^5 = 8192
   // triangles.
   EXPECT_EQ(mesh.getMesh(9), mesh.getMesh(5));
   EXPECT_EQ(mesh.getMesh(5)->numPoly, 8192u);

   for (U32 kind : {4u, 8u, 20u})
   {
      SphereMesh other(kind);
      for (U32 level = 0; level <= SphereMesh::MaxLevel; ++level)
      {
         const SphereMesh::TriangleMesh* m = other.getMesh(level);
         for (U32 i = 0; i < m->numPoly; ++i)
         {
            const SphereMesh::Triangle& t = m->poly[i];
            for (const Point3F& p : t.pnt)
               ASSERT_NEAR(p.len(), 1.0f, 1e-6f) << kind << " level " << level;
            // Inward for the tetrahedron and octahedron, outward for the
            // icosahedron.
            const Point3F centre = (t.pnt[0] + t.pnt[1] + t.pnt[2]) / 3.0f;
            // The sphere is centred on the origin, so a triangle's centre also points outward and
            // the sign of the dot product tells which way the normal faces.
            EXPECT_EQ(mDot(t.normal, centre) > 0.0f, kind == 20) << kind << " level " << level;
         }
      }
   }
   // The base solids are made of these exact numbers.
   SphereMesh tetra(4);
   SphereMesh icosa(20);
   // Compared as bits, because a tolerance would hide a change in the last digit of the base
   // points.
   EXPECT_EQ(std::bit_cast<U32>(tetra.getMesh(0)->poly[0].pnt[0].x), 0x3F13CD3Au);
   EXPECT_EQ(std::bit_cast<U32>(icosa.getMesh(0)->poly[0].pnt[0].x), 0x3F069650u);
   EXPECT_EQ(std::bit_cast<U32>(icosa.getMesh(0)->poly[0].pnt[0].z), 0x3F59C440u);
}

TEST(SphereMesh, AnotherKindHasNoMesh)
{
   ConsoleCapture capture;
   SphereMesh mesh(6);
   EXPECT_EQ(mesh.getMesh(0), nullptr);
   EXPECT_EQ(mesh.getMesh(3), nullptr);
   // One message in total, although the mesh was asked for twice.
   EXPECT_EQ(capture.texts().size(), 1u);
}

// --- the rigid body --------------------------------------------------------------------

void expectNear(const Point3F& a, const Point3F& b, F32 tolerance = 1e-5f)
{
   EXPECT_NEAR(a.x, b.x, tolerance);
   EXPECT_NEAR(a.y, b.y, tolerance);
   EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(RigidBody, FreeBodiesAndTurning)
{
   RigidBody body;
   for (S32 i = 0; i < 100; ++i)
      body.integrate(0.01f);
   EXPECT_EQ(body.position, Point3F(0, 0, 0));
   EXPECT_EQ(body.getKineticEnergy(), 0.0f);
   EXPECT_EQ(body.objectInertia, MatrixF()) << "starts as the identity";

   // Without turning, only the position moves and the orientation is kept
   // bit for bit.
   body.orientation = QuatF(0.1f, 0.2f, 0.3f, 0.927362f);
   // Momentum is what a caller sets and velocity is derived from it, so updateVelocity has to
   // follow before integrate or the body would move at its old speed.
   body.linearMomentum = Point3F(2, 0, 0);
   body.updateVelocity();
   body.integrate(0.5f);
   EXPECT_EQ(body.orientation, QuatF(0.1f, 0.2f, 0.3f, 0.927362f));
   // The default mass is 1: momentum 2 gives speed 2, half a second moves it by 1, and the energy
   // is 0.5 * 1 * 2^2 = 2.
   expectNear(body.position, Point3F(1, 0, 0));
   EXPECT_NEAR(body.getKineticEnergy(), 2.0f, 1e-5f);

   // A constant turn about z: a quarter turn in a second.
   RigidBody spinner;
   spinner.setBoxInertia(Point3F(1, 1, 1));
   // A unit box of mass 1 has the moment (1 + 1) / 12 = 1/6, so this angular momentum means a
   // quarter turn per second.
   spinner.angularMomentum = Point3F(0, 0, 1.5707964f / 6.0f);
   spinner.updateVelocity();
   expectNear(spinner.angularVelocity, Point3F(0, 0, 1.5707964f));
   for (S32 i = 0; i < 100; ++i)
      spinner.integrate(0.01f);
   MatrixF turned;
   spinner.getTransform(&turned);
   // The 100 steps of 0.01 make one second, which carries the x axis onto the y axis. The
   // tolerance is wider than the default because rounding adds up over the steps.
   expectNear(turned.mulV(Point3F(1, 0, 0)), Point3F(0, 1, 0), 1e-4f);
   // Half of w^2 times the unit box's moment of 1/6.
   EXPECT_NEAR(spinner.getKineticEnergy(), 0.5f * 1.5707964f * 1.5707964f / 6.0f, 1e-4f);
}

TEST(RigidBody, ContactsWithSurfacesAndBodies)
{
   // Moving away from the surface: nothing changes, still true.
   RigidBody leaving;
   leaving.linearMomentum = Point3F(0, 0, 1);
   leaving.updateVelocity();
   // The velocity along the normal is already positive, so no impulse is applied. Against a
   // surface that still counts as true, whereas the form with two bodies returns false when they
   // separate.
   EXPECT_TRUE(leaving.resolveCollision(Point3F(0, 0, -1), Point3F(0, 0, 1)));
   EXPECT_EQ(leaving.linearVelocity, Point3F(0, 0, 1));
   EXPECT_EQ(leaving.angularVelocity, Point3F(0, 0, 0));

   // Falling straight onto it: bounces back with the restitution.
   RigidBody falling;
   falling.linearMomentum = Point3F(0, 0, -2);
   falling.updateVelocity();
   // The contact is at the body's centre, so there is no lever arm and no spin. The default
   // restitution of 0.3 turns -2 into 0.6.
   EXPECT_TRUE(falling.resolveCollision(Point3F(0, 0, 0), Point3F(0, 0, 1)));
   expectNear(falling.linearVelocity, Point3F(0, 0, 2 * 0.3f));

   // Head on, equal masses, restitution 1: the normal velocities swap, by
   // equal and opposite impulses.  The normal points from the other body
   // towards this one.
   RigidBody a;
   RigidBody b;
   a.restitution = b.restitution = 1.0f;
   a.position = Point3F(-1, 0, 0);
   b.position = Point3F(1, 0, 0);
   // The positions were written directly, so each body's world centre of mass must be brought up
   // to date before contacts are resolved against it.
   a.updateCenterOfMass();
   b.updateCenterOfMass();
   a.linearMomentum = Point3F(3, 0.5f, 0);
   b.linearMomentum = Point3F(-1, 0, 0);
   a.updateVelocity();
   b.updateVelocity();
   // a approaches b at 3 - (-1) = 4 along +x. Measured along this normal that looks like
   // separating, so the call returns false and leaves the velocities alone.
   EXPECT_FALSE(a.resolveCollision(Point3F(0, 0, 0), Point3F(1, 0, 0), &b)) << "a normal the wrong way";
   EXPECT_EQ(a.linearVelocity, Point3F(3, 0.5f, 0));
   EXPECT_TRUE(a.resolveCollision(Point3F(0, 0, 0), Point3F(-1, 0, 0), &b));
   // Only the x parts swap, 3 with -1. The 0.5 along y is tangential and stays, and the summed
   // momentum (2, 0.5, 0) is the same as before.
   expectNear(a.linearVelocity, Point3F(-1, 0.5f, 0));
   expectNear(b.linearVelocity, Point3F(3, 0, 0));
   expectNear(a.linearMomentum + b.linearMomentum, Point3F(2, 0.5f, 0));
   // The relative velocity is now -4 along x, which is +4 along the normal (-1, 0, 0).
   EXPECT_FALSE(a.resolveCollision(Point3F(0, 0, 0), Point3F(-1, 0, 0), &b)) << "now separating";

   // Rest, then an impulse.
   a.setAtRest();
   EXPECT_TRUE(a.isAtRest());
   EXPECT_EQ(a.linearVelocity, Point3F(0, 0, 0));
   // An impulse also wakes a resting body. An arm of 1 along y crossed with 1 along x gives -1
   // about z.
   a.applyImpulse(Point3F(0, 1, 0), Point3F(1, 0, 0));
   EXPECT_FALSE(a.isAtRest());
   expectNear(a.angularMomentum, Point3F(0, 0, -1));
}

TEST(RigidBody, InertiaSetUps)
{
   RigidBody body;
   body.mass = 12.0f;
   body.setBoxInertia(Point3F(1, 2, 3));
   // Elements 0, 5 and 10 are the diagonal. Each is mass / 12 times the squares of the other two
   // sides: 4 + 9 = 13, 1 + 9 = 10 and 1 + 4 = 5. The inverse of the last is 0.2.
   EXPECT_NEAR(body.objectInertia[0], 13.0f, 1e-4f);
   EXPECT_NEAR(body.objectInertia[5], 10.0f, 1e-4f);
   EXPECT_NEAR(body.objectInertia[10], 5.0f, 1e-4f);
   EXPECT_NEAR(body.inverseObjectInertia[10], 0.2f, 1e-5f);
   body.setSphereInertia();
   // Two fifths of the mass for a radius of 1. The exact comparison needs the product formed in
   // double and rounded to F32 once.
   EXPECT_EQ(body.objectInertia[0], F32(12.0 * 0.4));

   // The shift subtracts m times the squared elements of the new centre's
   // cross-product matrix (here 1 at (1, 2) and (2, 1)) and keeps the
   // tensor symmetric.
   body.translateCenterOfMass(Point3F(0, 0, 0), Point3F(1, 0, 0));
   EXPECT_EQ(body.objectInertia[0], F32(12.0 * 0.4));
   EXPECT_EQ(body.objectInertia[5], F32(12.0 * 0.4));
   // Element 6 is row 1, column 2: 0 - 12 * 1^2 = -12. The diagonal stays as it was because the
   // cross-product matrix has zeros there.
   EXPECT_EQ(body.objectInertia[6], -12.0f);
   for (S32 i = 0; i < 3; ++i)
      for (S32 j = 0; j < 3; ++j)
         EXPECT_EQ(body.objectInertia[i * 4 + j], body.objectInertia[j * 4 + i]);

   const MatrixF placed(Point3F(0, 0, 1.5707964f), Point3F(1, 2, 3));
   body.setTransform(placed);
   body.setCenterOfMass(Point3F(1, 0, 0));
   expectNear(body.worldCenterOfMass, placed.mulP(Point3F(1, 0, 0)));
   // The point given is the body's own origin, so the vector from the centre of mass to it is the
   // local offset, rotated and negated.
   expectNear(body.getOriginVector(Point3F(1, 2, 3)), -placed.mulV(Point3F(1, 0, 0)));
   MatrixF back;
   body.getTransform(&back);
   // The body turns about its centre of mass, yet getTransform must give back the origin that
   // setTransform was handed, not that centre.
   expectNear(back.getPosition(), Point3F(1, 2, 3));
}

// --- the test capsules -------------------------------------------------------------------

/// The resource paths the capsules load, from descriptions.
void installCapsuleShapes()
{
   installShape(ODETestObj::CylinderShape,
                "node root\nobject body node root\nmesh cylinder 1 1 at 0 0 -0.5\ndetail detail64 64\n");
   installShape(ODETestObj::SphereShape,
                "node root\nobject body node root\nmesh sphere 1\ndetail detail64 64\n");
}

// Starts a physics world only when none exists and shuts down only one it started, so a world made
// elsewhere outlives the test.
struct TestCapsules : GamePair
{
   bool ownsWorld = false;

   void SetUp() override
   {
      GamePair::SetUp();
      if (!vode::getWorld())
      {
         vode::init();
         ownsWorld = true;
      }
   }
   void TearDown() override
   {
      // The pair goes before the world: server capsules have bodies in it, and these must be
      // released while it still exists.
      GamePair::TearDown();
      if (ownsWorld)
         vode::shutdown();
   }

   static void collect(SceneObject* object, void* key)
   {
      // The search goes by type mask, so objects of other classes can turn up and are skipped. The
      // key must be exactly the vector pointer that serverCapsules passes, as the cast from void*
      // checks nothing.
      if (ODETestObj* capsule = dynamic_cast<ODETestObj*>(object))
         static_cast<std::vector<ODETestObj*>*>(key)->push_back(capsule);
   }
   std::vector<ODETestObj*> serverCapsules()
   {
      std::vector<ODETestObj*> found;
      // Capsules outside this box are not found. Spawned ones lie within 5 of the control object
      // at (10, 20) and 25 high, well inside.
      gServerContainer.findObjects(Box3F(-100, -100, -100, 100, 100, 100), EnvironmentObjectType,
                                   collect, &found);
      return found;
   }
};

TEST_F(TestCapsules, MissingShapesAreNamed)
{
   // The first message can be provoked only while the cylinder is absent, so the test is skipped
   // if it is already there.
   if (ResourceMgr::getShared()->find(ODETestObj::CylinderShape))
      GTEST_SKIP() << "the shapes are installed already";
   ConsoleCapture capture;
   ODETestObj* first = new ODETestObj;
   EXPECT_FALSE(first->registerObject());
   // An object that failed to register still belongs to its creator, which deletes it directly.
   delete first;
   // With only the cylinder present, the second capsule gets past the first check and stops at the
   // sphere, which shows the order of loading.
   installShape(ODETestObj::CylinderShape,
                "node root\nobject body node root\nmesh cylinder 1 1\ndetail detail64 64\n");
   ODETestObj* second = new ODETestObj;
   EXPECT_FALSE(second->registerObject());
   delete second;
   EXPECT_EQ(capture.texts(),
             (std::vector<std::string>{"Failed to load cylinder shape.", "Failed to load sphere shape."}));
}

TEST_F(TestCapsules, EachCapsuleOfABatchTriesAndReportsItsFailure)
{
   if (ResourceMgr::getShared()->find(ODETestObj::CylinderShape))
      GTEST_SKIP() << "the shapes are installed already";
   TestShape* control = controlShape();
   control->setTransform(MatrixF(Point3F(0, 0, 0), Point3F(10, 20, 0)));
   // Replays the command's own draw: the same seed makes its first rand() give the same count,
   // from 10 to 15. This relies on the command drawing the count before anything else.
   srand(11);
   const size_t count = size_t(rand() % 6 + 10);
   srand(11);
   ConsoleCapture capture;
   Con::evaluate("spawnOdeTestObjs();");
   // One message per capsule, so a failure does not end the batch.
   EXPECT_EQ(capture.texts(), std::vector<std::string>(count, "Failed to load cylinder shape."));
   EXPECT_TRUE(serverCapsules().empty());
}

TEST_F(TestCapsules, SpawnedCapsulesStandUpAndTheirCopiesFollow)
{
   installCapsuleShapes();
   Con::evaluate("spawnOdeTestObjs();");
   EXPECT_TRUE(serverCapsules().empty()) << "no control object";

   TestShape* control = controlShape();
   control->setTransform(MatrixF(Point3F(0, 0, 0), Point3F(10, 20, 0)));
   // The seed makes a run repeatable, but rand() differs between C libraries, so the checks below
   // test ranges rather than exact values.
   srand(7);
   Con::evaluate("spawnOdeTestObjs(1, 2, 3);");
   std::vector<ODETestObj*> capsules = serverCapsules();
   // An assertion that stops the test, because capsules[0] is used further down.
   ASSERT_GE(capsules.size(), 10u);
   EXPECT_LE(capsules.size(), 15u);
   for (ODETestObj* capsule : capsules)
   {
      extra.push_back(capsule->getId());
      const Point3F p = capsule->getPosition();
      EXPECT_LE(std::fabs(p.x - 10.0f), 5.0f);
      EXPECT_LE(std::fabs(p.y - 20.0f), 5.0f);
      EXPECT_EQ(p.z, 25.0f);
      const Point3F s = capsule->getScale();
      EXPECT_EQ(s.x, s.y);
      EXPECT_GE(s.x, 0.25f);
      // The small slack allows for float rounding at the upper end of the range.
      EXPECT_LE(s.x, 1.0f + 1e-6f);
      EXPECT_GE(s.z, 0.5f);
      EXPECT_LE(s.z, 1.5f + 1e-6f);
      EXPECT_EQ(capsule->getGroup(), nullptr);
   }

   // The scale's y follows x; the capsule takes both.
   ODETestObj* one = capsules[0];
   one->setScale(Point3F(2, 5, 3));
   EXPECT_EQ(one->getScale(), Point3F(2, 2, 3));
   dReal radius = 0;
   dReal length = 0;
   dGeomCapsuleGetParams(one->getCapsule(), &radius, &length);
   // x becomes the radius and z the length. ODE's length is that of the cylinder part, without the
   // round caps.
   EXPECT_EQ(radius, 2.0);
   EXPECT_EQ(length, 3.0);

   // Tipped over and left alone, it rights itself as it falls.
   one->setTransform(MatrixF(Point3F(0.6f, 0.3f, 0), Point3F(0, 0, 40)));
   // Ten seconds in steps of 1/60. The world moves the body first, then advanceTime lets the
   // capsule follow it.
   for (S32 i = 0; i < 600; ++i)
   {
      vode::step(1.0f / 60.0f);
      one->advanceTime(1.0f / 60.0f);
   }
   const Point3F up = one->getTransform().mulV(Point3F(0, 0, 1));
   // up.z is the cosine of the tilt, so 0.999 allows about 2.6 degrees. A turn about the vertical
   // axis does not matter.
   EXPECT_GT(up.z, 0.999f);
   EXPECT_LT(one->getPosition().z, 40.0f);

   // The client copy takes the server body's pose every frame.
   for (U32 i = 0; i < 10; ++i)
      frame();
   ODETestObj* ghost = nullptr;
   S32 index = server->getGhostIndex(one);
   // A negative index means the capsule is not ghosted to this client; ghost then stays null and
   // the assertion below ends the test.
   if (index >= 0)
      ghost = dynamic_cast<ODETestObj*>(client->resolveGhost(index));
   ASSERT_NE(ghost, nullptr);
   vode::step(1.0f / 60.0f);
   // No frame runs after this step, so no packet can bring the new pose. The ghost advances before
   // the server object, so it has to take the pose from the body itself to match exactly.
   ghost->advanceTime(1.0f / 60.0f);
   one->advanceTime(1.0f / 60.0f);
   EXPECT_EQ(ghost->getPosition(), one->getPosition());
   EXPECT_EQ(ghost->getScale(), Point3F(2, 2, 3));
   EXPECT_EQ(ghost->getBody(), nullptr) << "only the server copy has a body";
}

} // namespace
