// Physics geometry: the default geom that follows its object, body geoms
// and their masses, rays, the conversions at the seam to ODE, and what
// comes of sizes and places that are no good.
#include "physicsTestHelpers.h"

#include "math/mQuat.h"

#include <gtest/gtest.h>
#include <ode/ode.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace {

// Drives the physics layer with scene objects, body geoms and rays, then reads the outcome back
// through ODE's own getters, so expectations are set against what ODE holds. A typical test builds
// an owner object, makes a geom or body from its box, scale and bits, changes something and looks
// again. The physics world is shared by the whole process, so a geom left behind would still be
// there for later tests; objects take theirs along when they go out of scope, and one made
// directly in ODE is destroyed by hand. The two constants feed in values that are not finite,
// where the layer must keep its last good state.
constexpr F32 NaN = std::numeric_limits<F32>::quiet_NaN();
constexpr F32 Inf = std::numeric_limits<F32>::infinity();

// Narrows ODE's dReal to F32, so that a place can be compared exactly with a Point3F.
Point3F geomPosition(dGeomID geom)
{
   const dReal* p = dGeomGetPosition(geom);
   return Point3F(F32(p[0]), F32(p[1]), F32(p[2]));
}

// The axis comes by value because it is normalised here. The position is set last, so nothing
// setMatrix writes can replace it.
MatrixF turned(Point3F axis, F32 angle, const Point3F& position)
{
   axis.normalize();
   MatrixF m;
   AngAxisF(axis, angle).setMatrix(&m);
   m.setPosition(position);
   return m;
}

TEST(PhysicsGeom, TheDefaultSphereFollowsItsObject)
{
   PhysicsObject object;
   object.setTransform(turned(Point3F(0, 0, 1), 0.5f, Point3F(3, 4, 5)));
   object.setScale(Point3F(2, 1, 1));
   object.createPhysics();
   ASSERT_TRUE(object.isPhysicsActive());
   dGeomID geom = object.getPhysicsGeom();
   ASSERT_TRUE(geom);
   EXPECT_EQ(dGeomGetClass(geom), dSphereClass);
   // The default box runs from -1 to 1, so scale (2, 1, 1) gives extents 4, 2, 2 and a radius of 4
   // / 2 = 2. The turn about z does not count: it would widen the world box, but the radius comes
   // from the object's own box.
   EXPECT_EQ(dGeomSphereGetRadius(geom), 2.0) << "half the longest scaled extent";
   EXPECT_EQ(geomPosition(geom), object.getWorldBox().getCenter());
   EXPECT_EQ(dGeomGetData(geom), &object);
   EXPECT_EQ(dGeomGetSpace(geom), vode::getSpace(vode::Ignored)) << "no bits yet";

   // Scale, transform and bits reach the geom.
   object.setScale(Point3F(1, 0.5f, 3));
   // The extents are now 2, 1 and 6, so z decides the radius.
   EXPECT_EQ(dGeomSphereGetRadius(geom), 3.0);
   object.setTransform(turned(Point3F(1, 0, 0), 1.0f, Point3F(-7, 8, 9)));
   EXPECT_EQ(geomPosition(geom), Point3F(-7, 8, 9));
   const dReal* rotation = dGeomGetRotation(geom);
   // ODE keeps a rotation as three rows of four numbers, hence row * 4 + col.
   for (S32 row = 0; row < 3; ++row)
      for (S32 col = 0; col < 3; ++col)
         EXPECT_NEAR(rotation[row * 4 + col], object.getTransform()(row, col), 1e-6);
   // An object box off its origin: the geom sits at the world box's centre.
   object.setTransform(MatrixF());
   object.setBox(Box3F(2, 0, 0, 4, 2, 2));
   // setBox changes only the object box and the world box, so the geom has to be told. The scale
   // (1, 0.5, 3) is still in force, and the expected centre is therefore read from the world box.
   object.updatePhysicsTransform();
   EXPECT_EQ(geomPosition(geom), object.getWorldBox().getCenter());

   object.setCategoryBits(0x8000);
   EXPECT_EQ(dGeomGetCategoryBits(geom), 0x8000u);
   EXPECT_EQ(dGeomGetSpace(geom), vode::getSpace(vode::Ignored)) << "category alone moves nothing";
   object.setCollisionBits(0x1);
   EXPECT_EQ(dGeomGetCollideBits(geom), 0x1u);
   // Changing the collision bits files the geom anew, and a collide bit outweighs the category.
   EXPECT_EQ(dGeomGetSpace(geom), vode::getSpace(vode::Colliders));
   object.removeCollisionBits(0x1);
   // With no collide bits left the category decides, so the 0x8000 set earlier shows its effect on
   // the space only here.
   EXPECT_EQ(dGeomGetSpace(geom), vode::getSpace(vode::SoftCollidees));

   object.destroyPhysics();
   EXPECT_FALSE(object.getPhysicsGeom());
   EXPECT_FALSE(object.isPhysicsActive());

   // A client copy has no physics of its own.
   PhysicsObject copy;
   // This sets the ghost flag and nothing else; that alone must keep createPhysics from making a
   // geom.
   copy.makeClientCopy();
   copy.createPhysics();
   EXPECT_FALSE(copy.getPhysicsGeom());
   EXPECT_FALSE(copy.isPhysicsActive());
}

TEST(PhysicsGeom, ATransformReadFromTheBodyLeavesTheGeomWhereItIs)
{
   PhysicsObject object;
   object.createPhysics();
   dGeomID geom = object.getPhysicsGeom();
   ASSERT_TRUE(geom);
   MatrixF moved;
   moved.setPosition(Point3F(5, 0, 0));
   object.setTransformFromPhysics(moved);
   EXPECT_EQ(object.getPosition(), Point3F(5, 0, 0));
   // The geom staying at the origin shows that the call moved the object alone. An ordinary
   // setTransform takes the geom along, as the last step checks.
   EXPECT_EQ(geomPosition(geom), Point3F(0, 0, 0));
   // Afterwards transforms reach the geom again.
   moved.setPosition(Point3F(0, 6, 0));
   object.setTransform(moved);
   EXPECT_EQ(geomPosition(geom), Point3F(0, 6, 0));
}

TEST(PhysicsGeom, BodyGeomsTakeTheirSizeAndMassFromTheBox)
{
   PhysicsObject owner(Box3F(0, 0, 0, 1, 2, 3));
   vode::BodyGeom box;
   box.create(&owner, vode::BodyGeom::Box, 2.0f);
   ASSERT_TRUE(box.geom() && box.body());
   EXPECT_EQ(dGeomGetBody(box.geom()), box.body());
   dVector3 lengths;
   dGeomBoxGetLengths(box.geom(), lengths);
   EXPECT_EQ(Point3F(F32(lengths[0]), F32(lengths[1]), F32(lengths[2])), Point3F(1, 2, 3));
   dMass mass;
   dBodyGetMass(box.body(), &mass);
   // Sides of 1, 2 and 3 give a volume of 6, which at density 2 weighs 12.
   EXPECT_DOUBLE_EQ(mass.mass, 12.0);
   // The owner's box starts at the origin instead of being centred on it, so body and geom sit at
   // the box's centre and not at the owner's position.
   EXPECT_EQ(geomPosition(box.geom()), Point3F(0.5f, 1, 1.5f)) << "the body moves with its geom";

   // Density -1 resizes and keeps the mass.
   owner.setBox(Box3F(0, 0, 0, 2, 2, 2));
   // At density 2 the new 2 x 2 x 2 box would weigh 16, so the 12 read back below can only be the
   // old mass.
   box.updateSize(vode::BodyGeom::KeepMass);
   dGeomBoxGetLengths(box.geom(), lengths);
   EXPECT_EQ(lengths[0], 2.0);
   dBodyGetMass(box.body(), &mass);
   EXPECT_DOUBLE_EQ(mass.mass, 12.0);

   // A capsule along z: the longest extent is its length with the caps, the
   // larger of the others its diameter.
   PhysicsObject tall(Box3F(0, 0, 0, 1, 3, 0.5f));
   vode::BodyGeom capsule;
   capsule.create(&tall, vode::BodyGeom::Capsule, 1.5f);
   dReal radius, length;
   // The extents are 1, 3 and 0.5. The larger of the two short ones gives the radius 1 / 2 = 0.5,
   // and the part between the caps is 3 - 2 * 0.5 = 2. The longest side lies along y, yet the
   // capsule still runs along its own z.
   dGeomCapsuleGetParams(capsule.geom(), &radius, &length);
   EXPECT_EQ(radius, 0.5);
   EXPECT_EQ(length, 2.0);
   dMass expected;
   // The 3 after the density is ODE's code for the z axis.
   dMassSetCapsule(&expected, 1.5, 3, 0.5, 2.0);
   dBodyGetMass(capsule.body(), &mass);
   EXPECT_DOUBLE_EQ(mass.mass, expected.mass);
   // I[10] is row 2, column 2 of the inertia matrix, the moment about the capsule's long axis.
   EXPECT_DOUBLE_EQ(mass.I[10], expected.I[10]);

   PhysicsObject ball(Box3F(-1, -1, -1, 1, 1, 1));
   vode::BodyGeom sphere;
   sphere.create(&ball, vode::BodyGeom::Sphere, 3.0f);
   EXPECT_EQ(dGeomSphereGetRadius(sphere.geom()), 1.0);
   dBodyGetMass(sphere.body(), &mass);
   // Density 3 times 4/3 pi with a radius of 1, about 12.57.
   EXPECT_NEAR(mass.mass, 3.0 * 4.0 / 3.0 * M_PI, 1e-9);

   // Kinds the holders do not make leave them empty.
   vode::BodyGeom unknown;
   unknown.create(&owner, 3, 1.0f);
   EXPECT_FALSE(unknown.geom());
   EXPECT_FALSE(unknown.body());
   vode::GeomHolder holder;
   // Holders and body geoms number their kinds separately: 2 is refused here, while a body geom
   // accepts 0 to 2.
   holder.create(&owner, 2);
   EXPECT_FALSE(holder.getGeom());
   // Gives the refused call that follows a geom to remove.
   holder.create(&owner, vode::GeomHolder::Box);
   holder.create(&owner, 7);
   EXPECT_FALSE(holder.getGeom()) << "the old geom goes first";
}

TEST(PhysicsGeom, BodyVelocitiesForcesAndSleep)
{
   PhysicsObject ball(Box3F(-1, -1, -1, 1, 1, 1));
   vode::BodyGeom sphere;
   sphere.create(&ball, vode::BodyGeom::Sphere, 1.0f);
   const F32 mass = sphere.getMass();
   EXPECT_NEAR(mass, 4.0 / 3.0 * M_PI, 1e-5);
   // If the mass followed the volume, a quarter of the radius would leave 1/64 of it.
   sphere.setSphereRadius(0.25f);
   EXPECT_EQ(dGeomSphereGetRadius(sphere.geom()), 0.25);
   EXPECT_EQ(sphere.getMass(), mass) << "the radius alone";
   sphere.setSphereRadius(std::numeric_limits<F32>::quiet_NaN());
   sphere.setSphereRadius(-1.0f);
   EXPECT_EQ(dGeomSphereGetRadius(sphere.geom()), 0.25);

   // Good values go in first, so that the refused ones have something to leave untouched.
   sphere.setLinearVelocity(Point3F(1, 2, 3));
   sphere.setAngularVelocity(Point3F(0, 0, 4));
   const F32 nan = std::numeric_limits<F32>::quiet_NaN();
   sphere.setLinearVelocity(Point3F(nan, 0, 0));
   sphere.setAngularVelocity(Point3F(0, nan, 0));
   EXPECT_EQ(sphere.getLinearVelocity(), Point3F(1, 2, 3));
   EXPECT_EQ(sphere.getAngularVelocity(), Point3F(0, 0, 4));
   sphere.addForce(Point3F(1, 0, 0));
   sphere.addForce(Point3F(1, 0, 0));
   sphere.addForce(Point3F(0, nan, 0));
   // Forces add up, 1 + 1 = 2, and the refused one must not turn y into NaN. No step may run in
   // between, because ODE clears the force at the end of a step.
   EXPECT_EQ(sphere.getForce(), Point3F(2, 0, 0));

   EXPECT_TRUE(sphere.isAwake());
   sphere.sleep();
   EXPECT_FALSE(sphere.isAwake());
   sphere.wake();
   EXPECT_TRUE(sphere.isAwake());

   // Without a body: zero, asleep, nothing happens.
   vode::BodyGeom none;
   none.setLinearVelocity(Point3F(1, 0, 0));
   none.wake();
   EXPECT_EQ(none.getLinearVelocity(), Point3F(0, 0, 0));
   EXPECT_EQ(none.getMass(), 0.0f);
   EXPECT_FALSE(none.isAwake());
}

TEST(PhysicsGeom, ABodyWithoutPositiveMassKeepsItsOwnWithOneWarning)
{
   struct Case
   {
      Box3F box;
      F32 density;
   };
   const Case cases[] = {
       {Box3F(0, 0, 0, 0, 0, 0), 1.0f},  // no size
       {Box3F(0, 0, 0, 1, 1, 1), 0.0f},  // no density
       {Box3F(0, 0, 0, 1, 1, 1), -2.0f},
       {Box3F(0, 0, 0, 1, 1, 1), NaN},
       {Box3F(0, 0, 0, 1, 1, 1), Inf},
   };
   // Five cases with three kinds each make 15 bodies, every one with a fresh owner and a fresh
   // capture.
   for (const Case& c : cases)
      for (U32 kind : {vode::BodyGeom::Sphere, vode::BodyGeom::Box, vode::BodyGeom::Capsule})
      {
         PhysicsObject owner(c.box);
         vode::BodyGeom body;
         ConsoleCapture capture;
         body.create(&owner, kind, c.density);
         // A bad mass does not stop the body from being made; it is only never set, which leaves
         // the 1 that ODE gives a new body.
         ASSERT_TRUE(body.body());
         EXPECT_EQ(capture.lines.size(), 1u) << kind << " " << c.density;
         // An EXPECT goes on after it fails, so the index needs its own guard against an empty
         // list.
         EXPECT_EQ(capture.lines.empty() ? 0 : capture.lines[0].level, U32(Con::Warning));
         dMass mass;
         dBodyGetMass(body.body(), &mass);
         EXPECT_EQ(mass.mass, 1.0) << "ODE's own mass stays";
      }
}

TEST(PhysicsGeom, RaysFindTheNearestFacingSurface)
{
   // Down the z axis: a hard box with its top at z = 1, a soft sphere whose
   // top is at z = -4; beside it, a geom of no object; a context and an
   // ignored geom further out.
   PhysicsObject box(Box3F(-1, -1, -1, 1, 1, 1));
   // The category comes before createPhysics, which files the geom by its bits; changed later, the
   // category alone would not move it to another space.
   box.setCategoryBits(0x1);
   box.createPhysics();
   // Replaces the default sphere with a box, so that the top is flat.
   box.holder().create(&box, vode::GeomHolder::Box);
   PhysicsObject ball;
   ball.setCategoryBits(0x8000);
   ball.setPosition(Point3F(0, 0, -5));
   ball.createPhysics();
   PhysicsObject context;
   context.setCategoryBits(0x10000);
   context.setPosition(Point3F(5, 0, 0));
   context.createPhysics();
   PhysicsObject ignored;
   ignored.setCategoryBits(0x80000);
   ignored.setPosition(Point3F(10, 0, 0));
   ignored.createPhysics();
   dGeomID ownerless = dCreateSphere(nullptr, 0.5);
   dGeomSetPosition(ownerless, -5, 0, 0);
   dGeomSetCategoryBits(ownerless, 0x1);
   // A new ODE geom has all its collide bits set, and with them this one would be filed among the
   // colliders. Cleared, its category 0x1 puts it with the hard collidees.
   dGeomSetCollideBits(ownerless, 0);
   vode::updateGeomSpace(ownerless);

   // A row that names an object or a geom expects a hit. The geom is given only where there is no
   // object to ask for it.
   struct Case
   {
      const char* what;
      Point3F start, end;
      U32 bits;
      SceneObject* excluded;
      SceneObject* object;  // null: no hit
      dGeomID geom;
      F32 distance;
      Point3F normal;
   };
   const Point3F up(0, 0, 1), down(0, 0, -1);
   // Distances are counted from the start: 10 down to the box's top at 1 is 9, and down to the
   // ball's top at -4 is 14. A ray that starts inside a geom passes its far side, so from the
   // origin the ball is met after 4, and from the ball's centre at -5 the box's underside at -1
   // after 4. The ownerless sphere has radius 0.5, hence 9.5; it is found only when some object is
   // excluded, since with null excluded its own null owner counts as the excluded one.
   const Case cases[] = {
       {"the box's top", {0, 0, 10}, {0, 0, -10}, 0x8001, nullptr, &box, nullptr, 9, up},
       {"past the excluded box", {0, 0, 10}, {0, 0, -10}, 0x8001, &box, &ball, nullptr, 14, up},
       {"bits that skip the box", {0, 0, 10}, {0, 0, -10}, 0x8000, nullptr, &ball, nullptr, 14, up},
       {"no bits met", {0, 0, 10}, {0, 0, -10}, 0x2, nullptr, nullptr, nullptr, 0, up},
       {"too short", {0, 0, 10}, {0, 0, 2}, 0x8001, nullptr, nullptr, nullptr, 0, up},
       {"from inside the box", {0, 0, 0}, {0, 0, -10}, 0x8001, nullptr, &ball, nullptr, 4, up},
       {"from inside the ball up", {0, 0, -5}, {0, 0, 10}, 0x8001, nullptr, &box, nullptr, 4, down},
       {"ownerless, nothing excluded", {-5, 0, 10}, {-5, 0, -10}, 0x1, nullptr, nullptr, nullptr, 0, up},
       {"ownerless, another excluded", {-5, 0, 10}, {-5, 0, -10}, 0x1, &ball, nullptr, ownerless, 9.5f, up},
       {"a context", {5, 0, 10}, {5, 0, -10}, 0x10000, nullptr, &context, nullptr, 9, up},
       {"never the ignored", {10, 0, 10}, {10, 0, -10}, 0x80000, nullptr, nullptr, nullptr, 0, up},
       {"no length", {0, 0, 5}, {0, 0, 5}, 0x8001, nullptr, nullptr, nullptr, 0, up},
       {"no number", {NaN, 0, 10}, {0, 0, -10}, 0x8001, nullptr, nullptr, nullptr, 0, up},
       {"endless", {0, 0, 10}, {0, 0, -Inf}, 0x8001, nullptr, nullptr, nullptr, 0, up},
   };
   for (const Case& c : cases)
   {
      vode::RayCastResult result;
      result.distance = -99.0f;  // untouched by a miss
      const bool hit = vode::castRay(&result, c.start, c.end, c.bits, c.excluded);
      const bool wantHit = c.object || c.geom;
      ASSERT_EQ(hit, wantHit) << c.what;
      if (!hit)
      {
         EXPECT_EQ(result.distance, -99.0f) << c.what;
         EXPECT_EQ(result.object, nullptr) << c.what;
         continue;
      }
      EXPECT_EQ(result.object, c.object) << c.what;
      EXPECT_EQ(result.geom, c.geom ? c.geom : c.object->getPhysicsGeom()) << c.what;
      EXPECT_EQ(result.categoryBits, U32(dGeomGetCategoryBits(result.geom))) << c.what;
      EXPECT_NEAR(result.distance, c.distance, 1e-5) << c.what;
      EXPECT_EQ(result.normal, c.normal) << c.what;
      // The point must lie at the stated distance along the ray. For the first row along is (0, 0,
      // -20), and 9 / 20 of it leads from z = 10 to z = 1.
      const Point3F along = c.end - c.start;
      const Point3F expected = c.start + along * (c.distance / along.len());
      EXPECT_NEAR((result.point - expected).len(), 0.0f, 1e-5f) << c.what;
   }
   // No object owns this geom, so nothing else would take it out of the shared world.
   dGeomDestroy(ownerless);
}

TEST(PhysicsGeom, ConversionsAtTheSeam)
{
   // A slanted axis makes the matrix differ from its transpose, so swapped rows and columns would
   // show.
   const MatrixF m = turned(Point3F(0.3f, -0.5f, 0.8f), 2.1f, Point3F(1, -2, 3));
   dVector3 position;
   dMatrix3 rotation;
   vode::matrixToOdeRotation(position, rotation, m, false);
   // The fourth number of each row is padding and must be 0, not a piece of the position.
   for (S32 row = 0; row < 3; ++row)
      EXPECT_EQ(rotation[row * 4 + 3], 0.0);
   MatrixF back;
   vode::makeTransform(&back, position, rotation);
   // Exact equality is due, as an F32 survives the way to dReal and back unchanged.
   for (S32 i = 0; i < 16; ++i)
      EXPECT_EQ(back[i], m[i]) << i;

   // Normalising takes the scale out of the columns; a zero column points up.
   MatrixF scaled = m;
   // Columns 0 and 1 become 2 and 3 long and keep their direction; column 2 loses it altogether.
   const F32 columnScale[3] = {2, 3, 0};
   for (S32 row = 0; row < 3; ++row)
      for (S32 col = 0; col < 3; ++col)
         scaled(row, col) *= columnScale[col];
   vode::matrixToOdeRotation(position, rotation, scaled, false);
   EXPECT_NEAR(rotation[0], 2.0 * m(0, 0), 1e-6) << "without normalising the scale stays";
   vode::matrixToOdeRotation(position, rotation, scaled, true);
   for (S32 row = 0; row < 3; ++row)
   {
      EXPECT_NEAR(rotation[row * 4 + 0], m(row, 0), 1e-6);
      EXPECT_NEAR(rotation[row * 4 + 1], m(row, 1), 1e-6);
      // Nothing of the old third axis is left to restore, so the column becomes (0, 0, 1) whatever
      // the other two are. Dividing by its length of 0 would give NaN.
      EXPECT_EQ(rotation[row * 4 + 2], row == 2 ? 1.0 : 0.0);
   }

   Point3F x, y, z;
   // A quarter turn about z: x goes to y, and y to -x. Element 1 is row 0, column 1, the x part of
   // the y axis, so it is -1; with the axes as rows it would be 1.
   vode::rotationFromAxes(rotation, Point3F(0, 1, 0), Point3F(-1, 0, 0), Point3F(0, 0, 1));
   EXPECT_EQ(rotation[1], -1.0) << "the axes are columns";
   vode::axesFromRotation(rotation, &x, &y, &z);
   EXPECT_EQ(x, Point3F(0, 1, 0));
   EXPECT_EQ(y, Point3F(-1, 0, 0));
   EXPECT_EQ(z, Point3F(0, 0, 1));
}

TEST(PhysicsGeom, SteeringVelocities)
{
   // The velocity points from the second place to the first: 10 * 3 / 2 = 15. A last argument of 0
   // sets no limit.
   EXPECT_EQ(vode::computeSeekVelocity(Point3F(10, 0, 0), Point3F(0, 0, 0), 3, 2, 0),
             Point3F(15, 0, 0));
   // The same 15, cut to the limit of 5.
   EXPECT_EQ(vode::computeSeekVelocity(Point3F(10, 0, 0), Point3F(0, 0, 0), 3, 2, 5),
             Point3F(5, 0, 0));
   // The form with four arguments divides the way by the first number, 4 / 2 = 2, which is below
   // the 10.
   EXPECT_EQ(vode::computeSeekVelocity(Point3F(0, 4, 0), Point3F(0, 0, 0), 2, 10),
             Point3F(0, 2, 0));

   struct Case
   {
      Point3F axis, target;
      F32 maxRate;
      Point3F velocity;
   };
   // The result is target cross axis, times the angle between them, over the time of 1. From x to
   // y that is (0, 0, -1) times pi / 2, and a rate limit of 0 means none. Parallel and opposite
   // axes have a zero cross product and so no turn. The last row keeps the length of the cross
   // product, 2 * 2 = 4, as a factor.
   const Case cases[] = {
       {{1, 0, 0}, {1, 0, 0}, 0, {0, 0, 0}},       // parallel
       {{1, 0, 0}, {-1, 0, 0}, 0, {0, 0, 0}},      // opposite
       {{1, 0, 0}, {NaN, 0, 0}, 0, {0, 0, 0}},     // no number
       {{1, 0, 0}, {0, 1, 0}, 0, {0, 0, -F32(M_PI_2)}},
       {{1, 0, 0}, {0, 1, 0}, 1, {0, 0, -1}},      // limited
       {{0, 0, 2}, {0, 2, 0}, 0, {F32(4 * M_PI_2), 0, 0}},  // cross not normalised
   };
   for (const Case& c : cases)
   {
      const Point3F v = vode::computeTurnVelocity(c.axis, c.target, 1.0f, c.maxRate);
      EXPECT_NEAR((v - c.velocity).len(), 0.0f, 1e-5f) << c.velocity.x << " " << c.velocity.z;
   }
}

TEST(PhysicsGeom, SizesAndPlacesThatAreNoGoodStayHarmless)
{
   struct Case
   {
      Box3F box;
      Point3F scale;
   };
   // Each row spoils the size in its own way: zero, negative, inverted, huge, infinite or not a
   // number. In the last one box and scale are finite by themselves, but 1e38 * 1e30 is beyond
   // what an F32 holds.
   const Case cases[] = {
       {Box3F(-1, -1, -1, 1, 1, 1), Point3F(0, 0, 0)},
       {Box3F(-1, -1, -1, 1, 1, 1), Point3F(-2, 1, -1)},
       {Box3F(1, 1, 1, -1, -1, -1), Point3F(1, 1, 1)},  // inverted
       {Box3F(-1, -1, -1, 1, 1, 1), Point3F(1e30f, 1e30f, 1e30f)},
       {Box3F(-1, -1, -1, 1, 1, 1), Point3F(Inf, 1, 1)},
       {Box3F(-1, -1, -1, 1, 1, 1), Point3F(NaN, NaN, NaN)},
       {Box3F(NaN, 0, 0, 1, Inf, 1), Point3F(1, 1, 1)},
       {Box3F(-1e38f, -1, -1, 1e38f, 1, 1), Point3F(1e30f, 1, 1)},
   };
   // All zeros is finite and still no rotation, so a check for finite numbers alone would let it
   // through.
   MatrixF flat;
   for (S32 i = 0; i < 16; ++i)
      flat[i] = 0.0f;
   MatrixF nan;
   for (S32 i = 0; i < 16; ++i)
      nan[i] = NaN;

   PhysicsObject collider;
   // With every collide bit set this collider can pair with any category used below, so the step
   // has to test it against the odd geoms.
   collider.setCollisionBits(0xFFFFFFFF);
   collider.setCategoryBits(0x4000);
   collider.createPhysics();
   vode::addCollider(&collider);
   // Null leaves the transform alone, so each bad size is also tried at a good place.
   const MatrixF* transforms[] = {nullptr, &flat, &nan};
   for (const Case& c : cases)
      for (const MatrixF* transform : transforms)
      {
         PhysicsObject sphere(c.box), box(c.box);
         sphere.setCategoryBits(0x1);
         box.setCategoryBits(0x8000);
         for (PhysicsObject* object : {&sphere, &box})
         {
            object->setScale(c.scale);
            object->createPhysics();
         }
         box.holder().create(&box, vode::GeomHolder::Box);
         PhysicsObject bodyOwner(c.box);
         bodyOwner.setScale(c.scale);
         bodyOwner.setCategoryBits(0x1);
         vode::BodyGeom bodies[3];
         // Kinds 0 to 2 are all that body geoms make, so each of the three is covered. The array
         // is declared after its owner and is therefore destroyed before it.
         for (U32 kind = 0; kind < 3; ++kind)
            bodies[kind].create(&bodyOwner, kind, 1.0f);
         if (transform)
         {
            // The scene object keeps what it is given; the geoms do not.
            sphere.SceneObject::setTransform(*transform);
            box.SceneObject::setTransform(*transform);
            for (vode::BodyGeom& body : bodies)
               body.updateTransform();
         }

         std::vector<dGeomID> geoms = {sphere.getPhysicsGeom(), box.getPhysicsGeom()};
         for (vode::BodyGeom& body : bodies)
            geoms.push_back(body.geom());
         for (dGeomID geom : geoms)
         {
            const Point3F p = geomPosition(geom);
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
            const dReal* r = dGeomGetRotation(geom);
            // Twelve numbers take in the padding column as well.
            for (S32 i = 0; i < 12; ++i)
               EXPECT_TRUE(std::isfinite(r[i]));
         }
         EXPECT_GE(dGeomSphereGetRadius(sphere.getPhysicsGeom()), 0.0);
         // Time for two steps at most. What counts from here on is that the calls return, so the
         // ray results are not looked at.
         vode::step(2.0f / 60.0f);
         vode::RayCastResult result;
         vode::castRay(&result, Point3F(0.1f, 0.2f, 100), Point3F(0.1f, 0.2f, -100), 0xFFFFFFFF,
                       nullptr);
         // The length is finite, but its square, 1e60, overflows an F32.
         vode::castRay(&result, Point3F(0, 0, 0), Point3F(1e30f, 0, 0), 0xFFFFFFFF, nullptr);
      }
   vode::removeCollider(&collider);
}

// What game code hands a body (places, sizes, velocities, forces) ODE
// would end the process on when a number is not finite: each is refused
// with one error, and the body keeps what it had.
TEST(PhysicsGeom, ValuesOdeCannotTakeAreRefusedWithOneErrorEach)
{
   PhysicsObject owner(Box3F(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f));
   vode::BodyGeom sphere;
   sphere.create(&owner, vode::BodyGeom::Sphere, 1.0f);
   sphere.setBodyPose(turned(Point3F(0, 0, 1), 0.5f, Point3F(1, 2, 3)));
   sphere.setSphere(0.75f, 1.0f);
   sphere.setLinearVelocity(Point3F(1, 0, 0));
   // Its numbers are finite, yet zero rows make no rotation, so it must be refused like the NaN
   // one.
   const dReal flat[12] = {};
   dReal notANumber[12];
   for (dReal& value : notANumber)
      value = NaN;
   // ODE returns a pointer into the body itself. Without the copy in kept, the comparison at the
   // end would hold the body's rotation against itself and could not fail.
   const dReal* good = dBodyGetRotation(sphere.body());
   const dReal kept[12] = {good[0], good[1], good[2], good[3], good[4], good[5],
                           good[6], good[7], good[8], good[9], good[10], good[11]};
   const F32 mass = sphere.getMass();

   // Each call has one bad argument and otherwise good ones, so a refusal can only come from that
   // argument. Mass, radius, pose, velocities and forces each have at least one entry.
   const std::function<void()> refused[] = {
       [&] { sphere.setBodyPose(Point3F(NaN, 0, 0), kept); },
       [&] { sphere.setBodyPose(Point3F(0, 0, 0), flat); },
       [&] { sphere.setBodyPose(Point3F(0, 0, 0), notANumber); },
       [&] { sphere.setGeomPose(Point3F(0, Inf, 0), kept); },
       [&] { sphere.setSphere(NaN, 1.0f); },
       [&] { sphere.setSphere(1.0f, Inf); },
       [&] { sphere.setSphereRadius(Inf); },
       [&] { sphere.setLinearVelocity(Point3F(0, NaN, 0)); },
       [&] { sphere.setAngularVelocity(Point3F(Inf, 0, 0)); },
       [&] { sphere.addForce(Point3F(0, 0, NaN)); },
       [&] { sphere.setForce(Point3F(NaN, 0, 0)); },
   };
   // A capture of its own for every call keeps the counts apart; one call that logs twice cannot
   // make up for one that logs nothing.
   for (const auto& call : refused)
   {
      ConsoleCapture capture;
      call();
      // The pointer difference is the call's index in the list, as the lambdas have no names.
      ASSERT_EQ(capture.lines.size(), 1u) << &call - refused << ": " << capture.text();
      EXPECT_EQ(capture.lines[0].level, U32(Con::Error));
      EXPECT_NE(capture.lines[0].text.find("ODE cannot take"), std::string::npos) << capture.text();
   }
   // Checked once after all the calls, so a change made by any of them would still show here.
   const dReal* at = dBodyGetPosition(sphere.body());
   EXPECT_EQ(Point3F(F32(at[0]), F32(at[1]), F32(at[2])), Point3F(1, 2, 3));
   for (S32 i = 0; i < 12; ++i)
      EXPECT_EQ(dBodyGetRotation(sphere.body())[i], kept[i]);
   EXPECT_EQ(dGeomSphereGetRadius(sphere.geom()), 0.75);
   EXPECT_EQ(sphere.getMass(), mass);
   EXPECT_EQ(sphere.getLinearVelocity(), Point3F(1, 0, 0));
   // Never set with a good value, so it must still be the zero of a new body, and so must the
   // force.
   EXPECT_EQ(sphere.getAngularVelocity(), Point3F(0, 0, 0));
   EXPECT_EQ(sphere.getForce(), Point3F(0, 0, 0));

   // A default geom whose owner's scale or place is no number keeps its own.
   PhysicsObject odd(Box3F(-1, -1, -1, 1, 1, 1));
   odd.setCategoryBits(0x1);
   odd.setPosition(Point3F(4, 5, 6));
   odd.createPhysics();
   // The box alone gives radius 1 and the place is (4, 5, 6); a NaN scale spoils both, so the geom
   // must stay as createPhysics left it.
   odd.setScale(Point3F(NaN, 1, 1));
   EXPECT_EQ(dGeomSphereGetRadius(odd.getPhysicsGeom()), 1.0);
   EXPECT_EQ(geomPosition(odd.getPhysicsGeom()), Point3F(4, 5, 6));
}

TEST(PhysicsGeom, TheDumpReportsFarGeomsAsErrors)
{
   // The far box runs from 20000 to 20002 in x, so its centre, and with it the geom, is at (20001,
   // 1, 1).
   PhysicsObject near, far(Box3F(20000, 0, 0, 20002, 2, 2));
   near.setCategoryBits(0x1);
   far.setCategoryBits(0x1);
   near.createPhysics();
   far.createPhysics();
   ConsoleCapture capture;
   Con::evaluate("vodeDumpCollisionSpace();");
   std::vector<ConsoleCapture::Line> positions;
   // rfind with position 0 looks only at the start of the line, so this keeps the lines that begin
   // with the prefix.
   for (const ConsoleCapture::Line& line : capture.lines)
      if (line.text.rfind("     pos: [", 0) == 0)
         positions.push_back(line);
   // Exactly two holds only if earlier tests left no geom in the dumped spaces.
   ASSERT_EQ(positions.size(), 2u) << capture.text();
   // If the far line were printed in another form, it would land in the else branch and fail there
   // by its Error level.
   for (const ConsoleCapture::Line& line : positions)
      if (line.text == "     pos: [ 20001.0000, 1.0000 1.0000 ]")
         EXPECT_EQ(line.level, U32(Con::Error));
      else
         EXPECT_EQ(line.level, U32(Con::Normal)) << line.text;
}

} // namespace
