// A rigid-body state prop's contacts, asked directly as the physics layer
// asks them: which contacts make an impact (seen as collision decals), the
// half-second between impacts, the once-a-frame rule of threshold 0, the
// collision wait, bounce, sleep at rest, rolling resistance and the state
// a static contact ends.
#include "console/sim.h"
#include "game/fx/stateProp.h"
#include "game/fx/statePropInstance.h"
#include "physics/vode.h"
#include "sceneGraph/decalData.h"
#include "sceneGraph/decalManager.h"

#include <gtest/gtest.h>

#include <ode/ode.h>

namespace {

/// One triangle of static ground (a triangle mesh without body), a box
/// carried by a body, a decal manager and a prop with two states.
struct ContactFixture
{
   StatePropState fall;
   StatePropState landed;
   StateProp prop;
   DecalData scorch;
   DecalManager decals;
   DecalManager* previousDecals = gDecalManager;
   bool ownWorld = false;

   const float vertices[9] = {-10, -10, 0, 10, -10, 0, 0, 10, 0};
   const dTriIndex indices[3] = {0, 1, 2};
   dTriMeshDataID groundData = nullptr;
   dGeomID ground = nullptr;
   dGeomID crate = nullptr;
   dBodyID crateBody = nullptr;

   ContactFixture()
   {
      ownWorld = !vode::getWorld();
      vode::init();
      fall.name = StringTable->insert("fall");
      fall.nextStateOnCollision = StringTable->insert("landed");
      landed.name = StringTable->insert("landed");
      prop.states[0] = &fall;
      prop.states[1] = &landed;
      prop.hasRigidBody = true;
      prop.collisionDecal = StringTable->insert("ContactScorch");
      EXPECT_TRUE(fall.registerObject());
      EXPECT_TRUE(landed.registerObject());
      EXPECT_TRUE(prop.registerObject());
      EXPECT_TRUE(scorch.registerObject("ContactScorch"));
      gDecalManager = &decals;

      groundData = dGeomTriMeshDataCreate();
      dGeomTriMeshDataBuildSingle(groundData, vertices, 3 * sizeof(float), 3, indices, 3,
                                  3 * sizeof(dTriIndex));
      ground = dCreateTriMesh(nullptr, groundData, nullptr, nullptr, nullptr);
      crate = dCreateBox(nullptr, 1, 1, 1);
      crateBody = dBodyCreate(vode::getWorld());
      dGeomSetBody(crate, crateBody);
   }
   ~ContactFixture()
   {
      dGeomDestroy(crate);
      dBodyDestroy(crateBody);
      dGeomDestroy(ground);
      dGeomTriMeshDataDestroy(groundData);
      gDecalManager = previousDecals;
      scorch.unregisterObject();
      prop.unregisterObject();
      landed.unregisterObject();
      fall.unregisterObject();
      if (ownWorld)
         vode::shutdown();
   }

   /// A contact below the prop, its normal up unless told otherwise.
   static dContact contactAt(F32 depth = 0.05f, F32 normalZ = 1.0f)
   {
      dContact contact{};
      contact.geom.pos[0] = 1;
      contact.geom.pos[1] = 2;
      contact.geom.normal[2] = normalZ;
      contact.geom.depth = depth;
      contact.surface.mode = dContactBounce;
      return contact;
   }
};

struct Prop : StatePropInstance
{
   explicit Prop(StateProp* prop, const char* state = nullptr)
   {
      setProp(prop);
      if (state)
         setStateName(state);
   }
   ~Prop() override { destroyPhysics(); }
   /// As the physics layer asks, this prop's geom first.
   bool touch(dGeomID other, const Point3F& velocity, dContact contact, bool first = true)
   {
      setVelocity(velocity);
      return onPhysicsContact(&contact, other, first);
   }
};

TEST(StatePropContacts, ImpactsAboveTheThresholdAndHalfASecondApart)
{
   ContactFixture f;
   Prop prop(&f.prop);
   ASSERT_NE(prop.getBody().body(), nullptr);
   EXPECT_TRUE(prop.touch(f.ground, Point3F(0, 0, -1.9f), f.contactAt()));
   EXPECT_EQ(f.decals.getDecalCount(), 0u) << "1.9 is below the threshold of 2";
   EXPECT_TRUE(prop.touch(f.ground, Point3F(0, 0, -3.0f), f.contactAt()));
   EXPECT_EQ(f.decals.getDecalCount(), 1u);
   prop.advanceTime(0.3f);
   prop.touch(f.ground, Point3F(0, 0, -3.0f), f.contactAt());
   EXPECT_EQ(f.decals.getDecalCount(), 1u) << "0.3 s after the last impact";
   prop.advanceTime(0.25f);
   prop.touch(f.ground, Point3F(0, 0, -3.0f), f.contactAt());
   EXPECT_EQ(f.decals.getDecalCount(), 2u);

   // The decal stands off the surface by the depth and a tenth, its up
   // axis in the surface.
   const DecalInstance& decal = f.decals.getDecal(1);
   Point3F centre(0, 0, 0);
   for (const Point3F& corner : decal.corners)
      centre += corner * 0.25f;
   EXPECT_NEAR(centre.z, 0.05f + 0.1f + DecalManager::SurfaceOffset, 1e-3f);
   EXPECT_NEAR(centre.x, 1.0f, 1e-3f);
   EXPECT_NEAR(decal.corners[0].z, decal.corners[2].z, 1e-3f);
}

TEST(StatePropContacts, TheNormalPointsIntoThePropWhicheverGeomIsFirst)
{
   ContactFixture f;
   Prop prop(&f.prop);
   // Second in the contact: ODE's normal points into the ground.
   prop.touch(f.ground, Point3F(0, 0, -3.0f), f.contactAt(0.05f, -1.0f), false);
   EXPECT_EQ(f.decals.getDecalCount(), 1u);
   // Moving away from the surface is no impact.
   prop.advanceTime(0.6f);
   prop.touch(f.ground, Point3F(0, 0, 3.0f), f.contactAt());
   EXPECT_EQ(f.decals.getDecalCount(), 1u);
}

TEST(StatePropContacts, ThresholdZeroActsOncePerSimulationMillisecond)
{
   ContactFixture f;
   f.prop.substantialImpactThreshold = 0.0f;
   Prop prop(&f.prop);
   Sim::advanceTime(16);
   prop.touch(f.ground, Point3F(0, 0, 0), f.contactAt());
   prop.touch(f.ground, Point3F(0, 0, 0), f.contactAt());
   EXPECT_EQ(f.decals.getDecalCount(), 1u);
   Sim::advanceTime(16);
   prop.touch(f.ground, Point3F(0, 0, 0), f.contactAt());
   EXPECT_EQ(f.decals.getDecalCount(), 2u);
}

TEST(StatePropContacts, OtherBodiesAreKeptWithoutEffects)
{
   ContactFixture f;
   f.prop.bouncyThreshold = 1.5f;
   Prop prop(&f.prop, "fall");
   dContact contact = f.contactAt();
   prop.setVelocity(Point3F(0, 0, -5.0f));
   EXPECT_TRUE(prop.onPhysicsContact(&contact, f.crate, true));
   EXPECT_EQ(f.decals.getDecalCount(), 0u);
   EXPECT_EQ(contact.surface.bounce_vel, 0.0);
   prop.advanceTime(0.016f);
   EXPECT_EQ(prop.getState(), &f.fall);
}

TEST(StatePropContacts, AStaticContactBouncesAndEndsTheState)
{
   ContactFixture f;
   f.prop.bouncyThreshold = 1.5f;
   f.prop.bouncyness = 0.75f;
   Prop prop(&f.prop, "fall");
   dContact contact = f.contactAt();
   prop.setVelocity(Point3F(0, 0, -1.0f));
   EXPECT_TRUE(prop.onPhysicsContact(&contact, f.ground, true));
   EXPECT_FLOAT_EQ(F32(contact.surface.bounce_vel), 1.5f);
   EXPECT_FLOAT_EQ(F32(contact.surface.bounce), 0.75f);
   prop.advanceTime(0.016f);
   EXPECT_EQ(prop.getState(), &f.landed);
}

TEST(StatePropContacts, TheCollisionWaitDropsEveryContact)
{
   ContactFixture f;
   Prop prop(&f.prop);
   prop.setCollisionWaitTime(0.5f);
   EXPECT_FALSE(prop.touch(f.ground, Point3F(0, 0, -3.0f), f.contactAt()));
   EXPECT_FALSE(prop.touch(f.crate, Point3F(0, 0, -3.0f), f.contactAt()));
   EXPECT_EQ(f.decals.getDecalCount(), 0u);
   prop.advanceTime(0.5f);
   EXPECT_TRUE(prop.touch(f.ground, Point3F(0, 0, -3.0f), f.contactAt()));
   EXPECT_EQ(f.decals.getDecalCount(), 1u);
}

TEST(StatePropContacts, ARestingBodySleepsAtItsFirstContactARollingOneDoesNot)
{
   ContactFixture f;
   f.prop.disableBodyAtRest = true;
   f.prop.geometryType = StringTable->insert("sphere");
   Prop rolling(&f.prop);
   rolling.setAngularVelocity(Point3F(2.0f, 0, 0));
   rolling.touch(f.ground, Point3F(0, 0, 0), f.contactAt());
   EXPECT_TRUE(rolling.getBody().isAwake());
   // Rolling on the ground is resisted by a tenth of mass x turn, as a push.
   const F32 mass = rolling.getBody().getMass();
   EXPECT_NEAR(rolling.getBody().getForce().x, -0.2f * mass, 1e-4f);

   Prop resting(&f.prop);
   resting.touch(f.ground, Point3F(0, 0, 0.005f), f.contactAt());
   EXPECT_FALSE(resting.getBody().isAwake());

   f.prop.disableBodyAtRest = false;
   Prop keeper(&f.prop);
   keeper.touch(f.ground, Point3F(0, 0, 0), f.contactAt());
   EXPECT_TRUE(keeper.getBody().isAwake());
}

} // namespace
