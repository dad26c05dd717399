// Scene objects: what script cannot see of them (the render transform,
// update bits, contexts, the collision counter, the lighting blend) and the
// default answers of the operations subclasses override.
#include "console/console.h"
#include "console/sim.h"
#include "core/stringTable.h"
#include "math/mQuat.h"
#include "platform/assertCounter.h"
#include "platform/platformAssert.h"
#include "platform/platformTime.h"
#include "sim/contextInterface.h"
#include "sim/sceneObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

/// An object with a click-context list, as the game's objects have.
class ContextObject : public SceneObject
{
public:
   ContextInterface contexts;
   bool hasContext() override { return true; }
   ContextInterface* getContextInterface() override { return &contexts; }
};

// Counts how often the list stands in the shared instance list, not just whether it does, so a
// double registration would show as 2. Each comparison adds 0 or 1.
U32 registrations(const ContextInterface* list)
{
   U32 count = 0;
   for (ContextInterface* entry : ContextInterface::getInstances())
      count += entry == list;
   return count;
}

constexpr F32 QuarterTurn = 1.57079633f;

MatrixF turnedAboutZ(F32 angle, const Point3F& position)
{
   MatrixF m;
   AngAxisF(Point3F(0, 0, 1), angle).setMatrix(&m);
   m.setPosition(position);
   return m;
}

TEST(SceneObject, PositionsOutsideTheWorldGoToZeroButDrawWhereGiven)
{
   SceneObject object;
   // The three axes cover three cases: 5000 is already outside, -4999.9 is still inside, and -7000
   // is far out. Each axis is judged by itself, so only x and z go to zero.
   MatrixF far = turnedAboutZ(0.5f, Point3F(5000.0f, -4999.9f, -7000.0f));
   object.setTransform(far);
   EXPECT_EQ(object.getPosition(), Point3F(0.0f, -4999.9f, 0.0f));
   EXPECT_EQ(object.getRenderPosition(), Point3F(5000.0f, -4999.9f, -7000.0f));
   EXPECT_EQ(object.getTransform().getColumn3(1), far.getColumn3(1)) << "the rotation stays";
   // The inverse belongs to the clamped transform.
   const Point3F back = object.getWorldTransform().mulP(Point3F(0.0f, -4999.9f, 0.0f));
   // The inverse must take the clamped position back to the origin. Had it been built from the
   // given position, the result would be thousands of units off; the tolerance is only for float
   // rounding.
   EXPECT_LT(back.len(), 1e-3f);

   // Numbers that are no numbers are outside too.
   const F32 nan = std::numeric_limits<F32>::quiet_NaN();
   const F32 inf = std::numeric_limits<F32>::infinity();
   MatrixF bad;
   bad.setPosition(Point3F(nan, inf, -inf));
   object.setTransform(bad);
   EXPECT_EQ(object.getPosition(), Point3F(0, 0, 0));
}

TEST(SceneObject, CollisionCounterNeverGoesBelowZero)
{
   SceneObject object;
   // Calls that disable are counted: two of them need two that enable. The count runs 2, 1, 0, and
   // the surplus enable leaves it at 0 instead of wrapping the unsigned value.
   object.disableCollision();
   object.disableCollision();
   object.enableCollision();
   EXPECT_EQ(object.getCollisionCount(), 1u);
   object.enableCollision();
   object.enableCollision();
   EXPECT_EQ(object.getCollisionCount(), 0u);
}

TEST(SceneObject, CollideBoxIsARayAgainstTheObjectBox)
{
   // The object box is set by subclasses.
   struct Boxed : SceneObject
   {
      Boxed() { mObjBox = Box3F(-1, -1, -1, 1, 1, 1); }
   } box;
   // The ray is given in object space: it runs past the origin and still hits, although the object
   // stands at (5, 5, 5). The quarter turn makes the world normal differ from the local one.
   box.setTransform(turnedAboutZ(QuarterTurn, Point3F(5, 5, 5)));

   RayHit hit;
   ASSERT_TRUE(box.collideBox(Point3F(3, 0, 0), Point3F(-3, 0, 0), &hit));
   // The hit is a fraction of the ray. From x = 3 to x = -3 the length is 6, and the face at x = 1
   // lies 2 along it, so t is 1/3.
   EXPECT_FLOAT_EQ(hit.t, 2.0f / 6.0f);
   EXPECT_EQ(hit.object, &box);
   EXPECT_EQ(hit.material, 0u);
   // The +x face's normal, turned with the object.
   EXPECT_EQ(hit.normal, box.getTransform().getColumn3(0));

   // Rays in object space against the box from -1 to 1, each with whether it should hit.
   struct Case
   {
      Point3F start, end;
      bool hits;
   };
   const Case cases[] = {
       {{0, 0, 0}, {3, 0, 0}, false},     // from inside
       {{3, 0, 0}, {1.5f, 0, 0}, false},  // stops short
       {{3, 2, 0}, {-3, 2, 0}, false},    // passes beside
       {{0, 0, 3}, {0, 0, -3}, true},     // down through the top
       {{3, 3, 3}, {-3, -3, -3}, true},   // corner to corner
       {{2, 0, 0}, {2, 0, 0}, false},     // no length, outside
   };
   for (const Case& c : cases)
      EXPECT_EQ(box.collideBox(c.start, c.end, &hit), c.hits) << c.start.x << " " << c.start.z;
}

TEST(SceneObject, ChangesThatClientsMustHearMarkUpdateBits)
{
   SceneObject object;
   // Clears the bits left from before. It is repeated between the steps, so that each mask read
   // below holds only what the latest change marked.
   NetObject::collapseDirtyList();
   EXPECT_EQ(object.getDirtyMask(), 0u);
   object.setTransform(turnedAboutZ(1.0f, Point3F(1, 2, 3)));
   EXPECT_EQ(object.getDirtyMask(), 0u) << "setTransform marks nothing";
   object.setScale(Point3F(2, 2, 2));
   EXPECT_EQ(object.getDirtyMask(), U32(SceneObject::ScaleMask));
   NetObject::collapseDirtyList();
   object.setHidden(true);
   EXPECT_EQ(object.getDirtyMask(), U32(SceneObject::HiddenMask));
   EXPECT_TRUE(object.isHidden());
   NetObject::collapseDirtyList();

   // Turning towards another object is sent as the scale is.
   Con::evaluate("new SceneObject(Mover); new SceneObject(Goal) { position = \"5 0 0\"; };");
   SceneObject* mover = dynamic_cast<SceneObject*>(Sim::findObject("Mover"));
   ASSERT_TRUE(mover);
   NetObject::collapseDirtyList();
   // The turn has no bit of its own: it goes out under the scale bit, unlike the plain
   // setTransform above, which marks nothing.
   Con::evaluate("Mover.orientTowardsObjectNoZ(Goal);");
   EXPECT_EQ(mover->getDirtyMask(), U32(SceneObject::ScaleMask));
   // Column 1 is the object's y axis, which is the one turned to the goal; the goal lies at x = 5,
   // so the axis becomes +x.
   EXPECT_EQ(mover->getTransform().getColumn3(1), Point3F(1, 0, 0));

   // So is facing the local player's camera, once there is one to face.
   NetObject::collapseDirtyList();
   Con::evaluate("Mover.faceCameraIndirect();");
   EXPECT_EQ(mover->getDirtyMask(), 0u) << "no local client";
   // Sets up a local connection and gives it an object to control, which supplies the camera that
   // was missing in the call before.
   Con::evaluate("new GameConnection(FaceServer); FaceServer.connectLocal();"
                 "datablock ShapeBaseData(FaceEyeData) { category = \"test\"; };"
                 "new ShapeBase(FaceEye) { dataBlock = FaceEyeData; rotation = \"0 -1 0 1 0 0 0 0 1\"; };"
                 "LocalClientConnection.setControlObject(FaceEye);"
                 "Mover.faceCameraIndirect();");
   EXPECT_EQ(mover->getDirtyMask(), U32(SceneObject::ScaleMask));
   // The axis was +x until now, so this shows that the object really turned and not just that a
   // bit was set.
   EXPECT_EQ(mover->getTransform().getColumn3(1), Point3F(-1, 0, 0));
   // Named objects stay in the simulation after the test body ends, so they are deleted by hand.
   Con::evaluate("LocalClientConnection.delete(); FaceServer.delete(); FaceEye.delete();"
                 "Mover.delete(); Goal.delete();");
   NetObject::collapseDirtyList();
}

TEST(SceneObject, HidingAServerObjectTakesItsContextsOutOfTheList)
{
   ContextObject object;
   object.contexts.registerInstance();
   object.contexts.registerInstance();
   EXPECT_EQ(registrations(&object.contexts), 1u) << "a second register changes nothing";

   object.setHidden(true);
   EXPECT_EQ(registrations(&object.contexts), 0u);
   // Hiding or showing a second time must change nothing: the count stays 0 while hidden and 1
   // while shown.
   object.setHidden(true);
   EXPECT_EQ(registrations(&object.contexts), 0u);
   object.setHidden(false);
   EXPECT_EQ(registrations(&object.contexts), 1u);
   object.setHidden(false);
   EXPECT_EQ(registrations(&object.contexts), 1u);
   NetObject::collapseDirtyList();
}

TEST(SceneObject, LightingBlendStepsWithTheSimulationClock)
{
   SceneObject object;
   ColorF color;
   // The call succeeds even with the blend off, so a caller gets a usable colour in either case.
   ASSERT_TRUE(object.getLightingColor(&color));
   EXPECT_EQ(color, ColorF(0.5f, 0.5f, 0.5f, 1.0f)) << "off: the default colour";

   LightingBlend& blend = object.getLightingBlend();
   blend.enabled = true;
   blend.targetColor = ColorF(1.0f, 0.0f, 0.5f, 0.25f);
   object.getLightingColor(&color);
   EXPECT_EQ(color, blend.targetColor) << "nothing blended yet: the target at once";

   blend.targetColor = ColorF(0.0f, 1.0f, 0.5f, 0.75f);
   // The blend follows virtual time, so the test sets the step itself. In 100 ms red falls from
   // 1.0 to 0.8 and green rises from 0 to 0.2; blue is already there, and alpha takes its target
   // at once.
   advanceVirtualTime(100);
   object.getLightingColor(&color);
   EXPECT_FLOAT_EQ(color.red, 0.8f);
   EXPECT_FLOAT_EQ(color.green, 0.2f);
   EXPECT_FLOAT_EQ(color.blue, 0.5f);
   EXPECT_FLOAT_EQ(color.alpha, 0.75f);
   // At that pace 1000 ms would move a channel by 2.0 when only 0.8 is left, so the step has to
   // stop at the target.
   advanceVirtualTime(1000);
   object.getLightingColor(&color);
   EXPECT_EQ(color, blend.targetColor) << "no overshoot";

   // A client copy's move tells the lighting; asking clears it.
   object.setTransform(MatrixF());
   EXPECT_FALSE(blend.changed) << "a server object";
   struct ClientCopy : SceneObject
   {
      // Setting the flag by hand makes the object count as a client copy without a connection.
      ClientCopy() { mNetFlags |= IsGhost; }
   } copy;
   copy.setTransform(MatrixF());
   EXPECT_TRUE(copy.getLightingBlend().changed);
   // Reading the colour uses up the change flag, so a second reader would no longer see that the
   // object had moved.
   copy.getLightingColor(&color);
   EXPECT_FALSE(copy.getLightingBlend().changed);

   // Without lightmap lighting the blend aims at black.
   struct Unlit : SceneObject
   {
      Unlit() { mReceiveLMLighting = false; }
   } unlit;
   unlit.getLightingBlend().enabled = true;
   // The target colour is not used here. As this is the first query, black with full alpha comes
   // at once, without a blend towards it.
   unlit.getLightingColor(&color);
   EXPECT_EQ(color, ColorF(0.0f, 0.0f, 0.0f, 1.0f));
}

TEST(SceneObject, ZoneManagerOperationsAreFatalOnAnOrdinaryObject)
{
   // Counts the asserts and keeps their texts, so the calls below return and their results can be
   // checked.
   AssertCounter asserts;
   SceneObject object;
   U32 zones[SceneObject::MaxObjectZones];
   // Starts at 7 so that the 0 checked below must have been written by the call.
   U32 count = 7;
   EXPECT_FALSE(object.findOverlappingZones(&object, zones, count));
   EXPECT_EQ(count, 0u);
   EXPECT_EQ(object.findPointZone(Point3F(0, 0, 0)), 0u);
   EXPECT_EQ(asserts.others, 2) << "both fatal";
   ASSERT_EQ(asserts.messages.size(), 2u);
   EXPECT_EQ(asserts.messages[0],
             "Pure virtual (essentially) function called.  Should never execute this");
   EXPECT_EQ(asserts.messages[1], "Error, (essentially) pure virtual function called.  Any "
                                  "object this is called on should override this function");
   EXPECT_FALSE(object.scopeZones(Point3F(0, 0, 0), 1.0f, nullptr)) << "not fatal";
}

}  // namespace
