// The physics test object: its capsule body, the righting moments after
// each step, the copies' pose from the server body, drawing, and the
// script function that drops a batch of them.
#include "game/odeTestObj.h"

#include "console/console.h"
#include "core/resourceManager.h"
#include "math/mRandom.h"
#include "physics/vode.h"
#include "platform/platform.h"
#include "render/renderDevice.h"
#include "sceneGraph/sceneGraph.h"
#include "sceneGraph/sceneState.h"
#include "sim/gameConnection.h"
#include "ts/tsShape.h"
#include "ts/tsShapeInstance.h"

#include <ode/ode.h>

#include <cmath>
#include <cstdlib>

// Simulates an upright capsule on the server and shows it on clients as a cylinder with two balls.
// The object's scale carries the capsule's size: x is the radius, z the length. createPhysics
// builds the ODE body from transform and scale, onPhysicsStep adds righting torque after each
// step, and advanceTime copies the body's pose back into the object. A client copy has no body and
// reads the server object's directly, so it follows only where getServerObject finds one.
IMPLEMENT_CO_NETOBJECT(ODETestObj);

namespace {

/// A size ODE accepts for a capsule (positive and finite).
dReal capsuleSize(F32 value)
{
   // A size of -2 becomes 2, while 0, infinity and NaN become 0.001.
   const F32 size = std::fabs(value);
   return std::isfinite(size) && size > 0.001f ? size : 0.001f;
}

/// The angular velocity that turns axis onto target within dt, no faster
/// than 1 radian per second; zero for axes (nearly) parallel or opposite.
Point3F righting(const Point3F& axis, const Point3F& target, F32 dt)
{
   const F32 c = mDot(axis, target);
   // Written as a negated range so that a NaN also lands here. The limit 0.9999 is a tilt of about
   // 0.8 degrees; for opposite axes the cross product is too short to give a direction to turn.
   if (!(c <= 0.9999f && c >= -0.9999f))
      return Point3F(0.0f, 0.0f, 0.0f);
   // The cross product's length is the sine of the angle, so the speed fades quickly near the
   // target. At 0.1 radian and dt 1/60 it is about 0.0998 * 0.1 * 60 = 0.6 radian per second; at a
   // right angle it would be 94 and is cut to 1.
   Point3F wanted = mCross(axis, target) * (std::acos(c) / dt);
   if (wanted.lenSquared() > 1.0f)
      wanted.normalize();
   return wanted;
}

/// The body's rotation and position from a transform; a rotation ODE could
/// not use becomes the identity.
void placeBody(dBodyID body, const MatrixF& transform)
{
   dReal position[4];
   dReal rotation[12];
   vode::matrixToOdeRotation(position, rotation, transform, false);
   bool finite = true;
   for (dReal value : rotation)
      finite = finite && std::isfinite(value);
   // The cross product of the matrix's first two rows; ODE pads each row to four values, so the
   // second row starts at index 4. A length near zero means that the rows are parallel or empty
   // and span no rotation.
   const dReal cx = rotation[1] * rotation[6] - rotation[2] * rotation[5];
   const dReal cy = rotation[2] * rotation[4] - rotation[0] * rotation[6];
   const dReal cz = rotation[0] * rotation[5] - rotation[1] * rotation[4];
   if (!finite || !(cx * cx + cy * cy + cz * cz > 1e-12))
      dRSetIdentity(rotation);
   dBodySetPosition(body, position[0], position[1], position[2]);
   dBodySetRotation(body, rotation);
   // A placed body starts at rest, so every call of placeBody also stops whatever motion it had.
   dBodySetLinearVel(body, 0, 0, 0);
   dBodySetAngularVel(body, 0, 0, 0);
}

TSShape* loadShape(const char* path)
{
   TSShape* shape = dynamic_cast<TSShape*>(ResourceMgr::getShared()->load(path));
   // The reference taken here is given back by the destructor's release. A resource that is
   // missing or of another type gives null and takes none.
   if (shape)
      shape->retain();
   return shape;
}

} // namespace

ODETestObj::ODETestObj()
{
   mTypeMask |= EnvironmentObjectType;
   mNetFlags |= Ghostable;
}

ODETestObj::~ODETestObj()
{
   // The instances are built on the shapes, so they go before the references to the shapes are
   // released.
   mCylinderInstance.reset();
   mSphereInstance.reset();
   if (mCylinder)
      mCylinder->release();
   if (mSphere)
      mSphere->release();
}

bool ODETestObj::onAdd()
{
   if (!Parent::onAdd())
      return false;
   mCylinder = loadShape(CylinderShape);
   if (!mCylinder)
   {
      Con::errorf("Failed to load cylinder shape.");
      return false;
   }
   mSphere = loadShape(SphereShape);
   if (!mSphere)
   {
      Con::errorf("Failed to load sphere shape.");
      return false;
   }
   if (isGhost())
   {
      mCylinder->preloadMaterialList();
      mSphere->preloadMaterialList();
   }
   // Only a client copy draws, so only it needs the materials.
   mCylinderInstance = std::make_unique<TSShapeInstance>(mCylinder, isGhost());
   mSphereInstance = std::make_unique<TSShapeInstance>(mSphere, isGhost());
   mObjBox = Box3F(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f);
   resetWorldBox();
   setRenderTransform(mObjToWorld);
   // createPhysics copies these bits into the geom, so they have to be set before it runs.
   mPhysicsCategoryBits = PhysicsCategory;
   mPhysicsCollideBits = PhysicsCollide;
   addToScene();
   return true;
}

void ODETestObj::onRemove()
{
   removeFromScene();
   Parent::onRemove();
}

void ODETestObj::onStaticModified(const char* slotName)
{
   Parent::onStaticModified(slotName);
   if (!slotName)
      return;
   // Writing a field changes the stored value without the setter's other work, so the setter is
   // run again with that value. It gets a copy because it takes a reference and writes the same
   // member.
   if (!strCompareNoCase(slotName, "position") || !strCompareNoCase(slotName, "rotation"))
      setTransform(MatrixF(mObjToWorld));
   else if (!strCompareNoCase(slotName, "scale"))
      setScale(Point3F(mObjScale));
}

U32 ODETestObj::packUpdate(NetConnection* connection, U32 mask, BitStream* stream)
{
   return Parent::packUpdate(connection, mask, stream);
}

void ODETestObj::unpackUpdate(NetConnection* connection, BitStream* stream)
{
   Parent::unpackUpdate(connection, stream);
}

void ODETestObj::setScale(const Point3F& scale)
{
   // A capsule has a round cross section, so y follows x: (2, 5, 3) becomes (2, 2, 3).
   Parent::setScale(Point3F(scale.x, scale.x, scale.z));
}

// --- physics -------------------------------------------------------------------------------

void ODETestObj::setCapsuleMass()
{
   dMass mass;
   // Density 1, with the capsule along z (direction 3). The length leaves out the round ends:
   // radius 0.5 and length 1 give a mass of about 0.785 + 0.524 = 1.31.
   dMassSetCapsule(&mass, 1, 3, capsuleSize(mObjScale.x), capsuleSize(mObjScale.z));
   dBodySetMass(mBody, &mass);
}

void ODETestObj::createPhysics()
{
   // Client copies get no body. Without a physics world nothing is made, and the other methods
   // test mBody for that.
   if (isGhost() || !vode::getWorld())
      return;
   mBody = dBodyCreate(vode::getWorld());
   setCapsuleMass();
   mCapsule = dCreateCapsule(nullptr, capsuleSize(mObjScale.x), capsuleSize(mObjScale.z));
   dGeomSetBody(mCapsule, mBody);
   // Lets code that holds only the geom find its object.
   dGeomSetData(mCapsule, this);
   dGeomSetCategoryBits(mCapsule, mPhysicsCategoryBits);
   dGeomSetCollideBits(mCapsule, mPhysicsCollideBits);
   vode::updateGeomSpace(mCapsule);
   placeBody(mBody, mObjToWorld);
   mPhysicsActive = true;
   vode::addCollider(this);
}

void ODETestObj::destroyPhysics()
{
   // Leaves the collider list first, while the geom and body still exist.
   vode::removeCollider(this);
   vode::destroyGeomAndBody(mCapsule, mBody);
   mPhysicsActive = false;
}

void ODETestObj::updatePhysicsTransform()
{
   if (mBody)
      placeBody(mBody, mObjToWorld);
}

void ODETestObj::updatePhysicsSize()
{
   if (!mBody)
      return;
   // Mass and geom are resized together so that they describe the same capsule; motion from the
   // old size is dropped.
   setCapsuleMass();
   dGeomCapsuleSetParams(mCapsule, capsuleSize(mObjScale.x), capsuleSize(mObjScale.z));
   dBodySetLinearVel(mBody, 0, 0, 0);
   dBodySetAngularVel(mBody, 0, 0, 0);
}

void ODETestObj::onPhysicsStep(F32)
{
   if (!mBody)
      return;
   // The hook runs after every fixed step of the physics layer.
   const F32 dt = 1.0f / 60.0f;
   Point3F axes[3];
   vode::axesFromRotation(dBodyGetRotation(mBody), &axes[0], &axes[1], &axes[2]);
   const dReal* w = dBodyGetAngularVel(mBody);
   const Point3F angular{F32(w[0]), F32(w[1]), F32(w[2])};
   dMass mass;
   dBodyGetMass(mBody, &mass);
   const F32 m = F32(mass.mass);

   static const Point3F worldAxes[3] = {Point3F(1, 0, 0), Point3F(0, 1, 0), Point3F(0, 0, 1)};
   Point3F torque(0.0f, 0.0f, 0.0f);
   for (S32 i = 0; i < 3; ++i)
   {
      // The torque that would close the gap between wanted and present spin in one step, with the
      // mass used in place of the inertia. With mass 2, a gap of 0.01 gives 0.01 * 2 * 60 = 1.2,
      // and a gap of 1 gives 120, cut to 2. An aligned axis wants no spin, so its share brakes the
      // body.
      Point3F moment = (righting(axes[i], worldAxes[i], dt) - angular) * (m / dt);
      if (moment.len() > m)
         moment.normalize(m);
      torque += moment;
   }
   // ODE collects torques and forces until its next step, so what is added here acts on the step
   // after this one.
   dBodyAddTorque(mBody, torque.x, torque.y, torque.z);

   // True about once in 512 calls, or every 8.5 seconds at 60 steps a second. The force of 1000
   // times the mass lasts one step, so the body gains about 1000 / 60 = 16.7 units per second in a
   // random horizontal direction.
   if ((rand() & 0x1FF) == 0)
   {
      const F32 u = globalRandom.randF();
      const F32 v = globalRandom.randF();
      Point3F push(2.0f * v - 1.0f, 2.0f * u - 1.0f, 0.0f);
      push.normalize(1000.0f * m);
      dBodyAddForce(mBody, push.x, push.y, push.z);
   }
}

void ODETestObj::advanceTime(F32)
{
   // The server copy reads its own body, a client copy that of its server object. Without a source
   // the pose stays as it was.
   const ODETestObj* source = isGhost() ? dynamic_cast<ODETestObj*>(getServerObject()) : this;
   if (!source || !source->mBody)
      return;
   MatrixF transform;
   vode::makeTransform(&transform, dBodyGetPosition(source->mBody), dBodyGetRotation(source->mBody));
   dReal radius = 0;
   dReal length = 0;
   dGeomCapsuleGetParams(source->mCapsule, &radius, &length);
   // Applied without moving the body back.
   const bool wanted = mPhysicsEnabled;
   // placeBody and updatePhysicsSize both zero the velocities, so writing the pose back to the
   // body would halt it at every call.
   mPhysicsEnabled = false;
   setTransform(transform);
   setRenderTransform(transform);
   setScale(Point3F(F32(radius), F32(radius), F32(length)));
   // Puts back the earlier setting rather than true, so an object with physics switched off stays
   // that way.
   mPhysicsEnabled = wanted;
}

// --- drawing ---------------------------------------------------------------------------------

bool ODETestObj::prepRenderImage(SceneState* state, U32 stateKey, U32, bool)
{
   state->queueOpaqueImage(this, stateKey);
   return false;
}

void ODETestObj::renderObject(SceneState* state, SceneRenderImage*)
{
   if (!mCylinderInstance || !mSphereInstance)
      return;
   if (SceneGraph* graph = getSceneManager())
      graph->getLightManager().selectLightsForObject(this);
   pushMatrix(MatrixProjection);
   state->setupObjectProjection(this);
   pushMatrix(MatrixWorld);
   // The balls' offsets below are applied on top of this matrix, in object space, so they stay at
   // the capsule's ends when it tilts.
   multMatrix(MatrixWorld, &mRenderObjToWorld);
   const F32 radius = mObjScale.x;
   const F32 length = mObjScale.z;
   const Point3F cylinderScale(radius, radius, length);
   // Scaled by the radius alone so that the balls stay round whatever the length. With radius 0.5
   // and length 2 their centres lie at 1 and -1.
   const Point3F sphereScale(radius, radius, radius);
   mCylinderInstance->render(0, 0.0f, &cylinderScale);
   for (F32 end : {length * 0.5f, -length * 0.5f})
   {
      pushMatrix(MatrixWorld);
      translateMatrix(MatrixWorld, 0.0f, 0.0f, end);
      mSphereInstance->render(0, 0.0f, &sphereScale);
      popMatrix(MatrixWorld);
   }
   popMatrix(MatrixWorld);
   popMatrix(MatrixProjection);
}

// --- script ------------------------------------------------------------------------------------

ConsoleFunction(spawnOdeTestObjs, void, 0, 0, "spawnOdeTestObjs()")
{
   GameConnection* connection = dynamic_cast<GameConnection*>(Sim::findObject("LocalClientConnection"));
   SceneObject* control = connection ? connection->getControlObject() : nullptr;
   if (!control)
      return;
   const Point3F p = control->getPosition();
   // Between 10 and 15 objects.
   const S32 count = rand() % 6 + 10;
   for (S32 i = 0; i < count; ++i)
   {
      // A capsule that does not register has said why; the others still come.
      ODETestObj* object = new ODETestObj;
      if (!object->registerObject())
      {
         delete object;
         continue;
      }
      // Steps of 0.1 from 5 units below the control object's coordinate to 5 above. Radii run from
      // 0.25 to 1 and lengths from 0.5 to 1.5.
      const F32 x = p.x - 5.0f + F32(rand() % 101) * 0.1f;
      const F32 y = p.y - 5.0f + F32(rand() % 101) * 0.1f;
      const F32 radius = F32(rand() % 11) * 0.075f + 0.25f;
      const F32 length = F32(rand() % 11) * 0.1f + 0.5f;
      // The height 25 is a world coordinate and does not depend on the control object's own
      // height.
      object->setTransform(MatrixF(Point3F(0.0f, 0.0f, 0.0f), Point3F(x, y, 25.0f)));
      object->setScale(Point3F(radius, radius, length));
   }
}
