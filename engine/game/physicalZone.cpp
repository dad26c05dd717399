// Physical zones: range checks of the modifiers, the volume and its
// containment test, switching on and off, and the ghost update.
#include "game/physicalZone.h"

#include "collision/convex.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/bitStream.h"
#include "game/trigger.h"
#include "math/mSphere.h"
#include "sim/netConnection.h"

// Keeps a volume with velocity, gravity and force modifiers, tells whether an object reaches into
// it, and copies all of this to clients. The polyhedron is stored unscaled in object space;
// setPolyhedron derives the object box and clip planes from it, and updateBaseTransform has to run
// after each change of pose or scale so that testObject clips in the same space. A server-side
// change marks update bits, and unpackUpdate rebuilds the ghost through the same setters.
IMPLEMENT_CO_NETOBJECT(PhysicalZone);

namespace {

/// Inside [-limit, limit], or the nearer limit (the upper one for a value
/// that is not a number); true when it had to change.
bool limitValue(F32& value, F32 limit)
{
   if (value >= -limit && value <= limit)
      return false;
   value = value < -limit ? -limit : limit;
   return true;
}

} // namespace

PhysicalZone::PhysicalZone() : mConvexList(new Convex)
{
   mNetFlags |= Ghostable | ScopeAlways;
   mTypeMask |= PhysicalZoneObjectType;
}

PhysicalZone::~PhysicalZone() { delete mConvexList; }

void PhysicalZone::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addGroup("Misc");
   addField("velocityMod", TypeF32, Offset(mVelocityMod, PhysicalZone));
   addField("gravityMod", TypeF32, Offset(mGravityMod, PhysicalZone));
   addField("appliedForce", TypePoint3F, Offset(mAppliedForce, PhysicalZone));
   addField("polyhedron", TypeTriggerPolyhedron, Offset(mPolyhedron, PhysicalZone));
   endGroup("Misc");
}

bool PhysicalZone::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // A value out of range is corrected and reported, but the zone is still added: 55 becomes 40.
   if (limitValue(mVelocityMod, ModLimit))
      Con::errorf("PhysicalZone: velocity mod out of range.  [-40, 40]");
   if (limitValue(mGravityMod, ModLimit))
      Con::errorf("PhysicalZone: GravityMod out of range.  [-40, 40]");
   static const char* const axes[3] = {"x", "y", "z"};
   for (S32 i = 0; i < 3; ++i)
      if (limitValue(mAppliedForce[i], ForceLimit))
         Con::errorf("PhysicalZone: applied force: %s out of range.  [-40000, 40000]", axes[i]);
   // The field may have been written directly, so the box and planes are derived now. The copy
   // keeps setPolyhedron from being handed a reference to the member it assigns.
   Polyhedron copy = mPolyhedron;
   setPolyhedron(copy);
   addToScene();
   return true;
}

void PhysicalZone::onRemove()
{
   mConvexList->deleteList();
   removeFromScene();
   Parent::onRemove();
}

void PhysicalZone::setPolyhedron(const Polyhedron& polyhedron)
{
   mPolyhedron = polyhedron;
   mObjBox = triggerPolyhedronBox(mPolyhedron);
   // Applying the pose again lets the base class work with the new object box, and on the server
   // marks the zone for sending. A copy is passed because the argument would otherwise refer to
   // the member being set.
   setTransform(MatrixF(mObjToWorld));
   mClippedList.clear();
   mClippedList.mPlaneList = mPolyhedron.planeList;
   updateBaseTransform();
}

void PhysicalZone::updateBaseTransform()
{
   MatrixF base;
   // World points go through mWorldToObj first and are then divided by the scale, which brings
   // them to the polyhedron's unscaled space. With x scale 2, an object-space x of 4 becomes 2.
   base.scale(Point3F(1.0f / mObjScale.x, 1.0f / mObjScale.y, 1.0f / mObjScale.z));
   base = base * mWorldToObj;
   mClippedList.setBaseTransform(base);
}

void PhysicalZone::setTransform(const MatrixF& transform)
{
   Parent::setTransform(transform);
   updateBaseTransform();
   // The pose has no bit of its own, so a move sends the whole initial block again.
   if (isServerObject())
      setMaskBits(InitialUpdateMask);
}

void PhysicalZone::buildConvex(const Box3F& box, Convex* convex)
{
   mConvexList->buildBoxConvex(this, box, convex);
}

bool PhysicalZone::testObject(SceneObject* object)
{
   // Without points there is no volume, so nothing is inside. Whether the zone is active plays no
   // part in this test.
   if (mPolyhedron.pointList.empty() || !object)
      return false;
   mClippedList.clear();
   const Box3F& box = getWorldBox();
   SphereF sphere;
   sphere.center = box.getCenter();
   // The sphere encloses the box, reaching from its centre to a corner: half sizes 1, 2 and 2 give
   // radius 3.
   sphere.radius = (box.max - sphere.center).len();
   object->buildPolyList(&mClippedList, box, sphere);
   // Any polygon left after clipping means that the object reaches into the volume.
   return !mClippedList.isEmpty();
}

void PhysicalZone::activate()
{
   // Only a real change marks the bit, so repeated calls cause no further updates.
   if (!mActive)
      setMaskBits(ActiveMask);
   mActive = true;
}

void PhysicalZone::deactivate()
{
   if (mActive)
      setMaskBits(ActiveMask);
   mActive = false;
}

U32 PhysicalZone::packUpdate(NetConnection* connection, U32 mask, BitStream* stream)
{
   U32 retMask = Parent::packUpdate(connection, mask, stream);
   if (stream->writeFlag(mask & InitialUpdateMask))
   {
      for (S32 i = 0; i < 16; ++i)
         stream->write(mObjToWorld[i]);
      stream->write(mObjScale.x);
      stream->write(mObjScale.y);
      stream->write(mObjScale.z);
      writeTriggerPolyhedron(stream, mPolyhedron);
      stream->write(mVelocityMod);
      stream->write(mGravityMod);
      stream->write(mAppliedForce.x);
      stream->write(mAppliedForce.y);
      stream->write(mAppliedForce.z);
   }
   // Written in every update, whatever the mask; ActiveMask only serves to get an update sent.
   stream->writeFlag(mActive);
   return retMask;
}

void PhysicalZone::unpackUpdate(NetConnection* connection, BitStream* stream)
{
   Parent::unpackUpdate(connection, stream);
   if (stream->readFlag())
   {
      // Pose, scale and polyhedron are read into locals and applied only once the whole block has
      // arrived.
      MatrixF transform;
      for (S32 i = 0; i < 16; ++i)
         stream->read(&transform[i]);
      Point3F scale;
      stream->read(&scale.x);
      stream->read(&scale.y);
      stream->read(&scale.z);
      Polyhedron polyhedron;
      if (!readTriggerPolyhedron(stream, &polyhedron))
      {
         NetConnection::setLastError("Invalid packet PhysicalZone::unpackUpdate()");
         return;
      }
      stream->read(&mVelocityMod);
      stream->read(&mGravityMod);
      stream->read(&mAppliedForce.x);
      stream->read(&mAppliedForce.y);
      stream->read(&mAppliedForce.z);
      if (!stream->isValid())
         return;
      setPolyhedron(polyhedron);
      // The scale goes before the transform, because setTransform rebuilds the clipping transform
      // from mObjScale.
      setScale(scale);
      setTransform(transform);
   }
   mActive = stream->readFlag();
}

ConsoleMethod(PhysicalZone, activate, void, 2, 2, "")
{
   // On a ghost the call does nothing, since its state comes from the server's updates.
   if (object->isServerObject())
      object->activate();
}

ConsoleMethod(PhysicalZone, deactivate, void, 2, 2, "")
{
   if (object->isServerObject())
      object->deactivate();
}
