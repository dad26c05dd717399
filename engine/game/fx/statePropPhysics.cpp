// StatePropInstance's physics: the three kinds behind the scene object's
// physics hooks, the rigid body driving the transform, and the contacts.
//
// Only the server copy owns physics.  Its kind is chosen when physics is
// made: a collision shape when the prop's shape has "collision-" details
// (the prop's hasRigidBody is then switched off in the datablock itself, for
// every later instance too), nothing with noCollision, the simple geom of
// every scene object without hasRigidBody, else a rigid body (a sphere, a
// capsule or a box by geometryType) of density 1.
//
// Contacts with static world geometry (a triangle mesh without body) make
// the prop's impact sound and decal, bounce it, put it to sleep at rest and
// end a state that has nextStateOnCollision; contacts with anything else
// are only kept.  While the collision wait lasts every contact is dropped.
#include "game/fx/statePropInstance.h"

#include "audio/soundSystem.h"
#include "console/console.h"
#include "console/sim.h"
#include "game/fx/stateProp.h"
#include "math/mRandom.h"
#include "sceneGraph/decalData.h"
#include "sceneGraph/decalManager.h"
#include "ts/tsShapeInstance.h"

#include <cfloat>
#include <cmath>
#include <ode/ode.h>

namespace {

/// Removed with the body: the actor, prop and bounds collide bits.
constexpr U32 BodyCollideBits = 0x7CFF;
/// Impact effects of one prop are at least this far apart (seconds), unless
/// the prop's threshold is 0.
constexpr F32 ImpactInterval = 0.5f;
/// A velocity component whose square stays at or below this counts as rest.
constexpr F32 RestSquare = 1e-4f;
/// The decal stands this far off the surface beyond the contact depth.
constexpr F32 DecalLift = 0.1f;
/// Rolling resistance on the ground: this much of mass x angular velocity,
/// against it, as a linear force.
constexpr F32 RollingResistance = -0.1f;

bool isSet(StringTableEntry text) { return text && text[0]; }

bool atRest(const Point3F& v)
{
   return v.x * v.x <= RestSquare && v.y * v.y <= RestSquare && v.z * v.z <= RestSquare;
}

/// Static world geometry: a triangle mesh that no body carries.
bool isStaticWorld(dGeomID geom)
{
   return geom && dGeomGetClass(geom) == dTriMeshClass && !dGeomGetBody(geom);
}

U32 bodyKindOf(StringTableEntry geometryType)
{
   if (geometryType && !strCompareNoCase(geometryType, "sphere"))
      return vode::BodyGeom::Sphere;
   if (geometryType && !strCompareNoCase(geometryType, "capsule"))
      return vode::BodyGeom::Capsule;
   return vode::BodyGeom::Box;
}

/// A unit direction perpendicular to the unit normal, at a random angle
/// around it.
Point3F randomTangent(const Point3F& normal)
{
   Point3F side = std::fabs(normal.z) < 0.9f ? Point3F(0.0f, 0.0f, 1.0f) : Point3F(1.0f, 0.0f, 0.0f);
   Point3F u = mCross(normal, side);
   u.normalize();
   const Point3F w = mCross(normal, u);
   const F32 angle = globalRandom.randF() * 2.0f * F32(M_PI);
   return u * std::cos(angle) + w * std::sin(angle);
}

} // namespace

// --- making and dropping -----------------------------------------------------------------

void StatePropInstance::createPhysics()
{
   if (isGhost() || mPhysicsActive)
      return;
   mPhysicsTime = 0.0f;
   if (!mProp)
      return;

   TSShape* shape = mShapeInstance ? mShapeInstance->getShape() : nullptr;
   if (!mProp->noCollision && shape && shape->hasCollisionDetail())
   {
      mCollisionShape.build(this, mShapeInstance.get(), true, false);
      mPhysicsActive = true;
      mUsesCollisionShape = true;
      // The shape's own meshes collide: no instance of this prop gets a body.
      mProp->hasRigidBody = false;
      return;
   }
   if (mProp->noCollision)
      return;
   mUsesCollisionShape = false;
   if (!mProp->hasRigidBody)
   {
      Parent::createPhysics();
      return;
   }

   const U32 kind = bodyKindOf(mProp->geometryType);
   mBody.create(this, kind, 1.0f);
   if (!mBody.body())
      return;
   mBodyKind = S32(kind);
   sizeBody(vode::BodyGeom::KeepMass);
   mSinceImpact = FLT_MAX;
   mPhysicsActive = true;
   vode::addCollider(this);
   // Dropping the body took its collide bits: a body made again (the prop
   // shown after hiding) would otherwise pass through the world.
   takeStateCollideBits();
}

void StatePropInstance::destroyPhysics()
{
   if (!mPhysicsActive)
      return;
   if (mUsesCollisionShape)
   {
      mUsesCollisionShape = false;
      mPhysicsActive = false;
      mCollisionShape.clear();
      return;
   }
   if (!mBody.body())
   {
      Parent::destroyPhysics();
      return;
   }
   mBody.destroy();
   removeCollisionBits(BodyCollideBits);
   mPhysicsActive = false;
   vode::removeCollider(this);
}

void StatePropInstance::sizeBody(F32 density)
{
   mBody.updateSize(density);
   // The override sets the sphere's size alone: the mass stays the box's.
   if (mBodyKind == vode::BodyGeom::Sphere && mProp && mProp->overrideCollisionRadius != 0.0f)
      mBody.setSphereRadius(mProp->overrideCollisionRadius);
}

void StatePropInstance::placePhysics()
{
   if (!mPhysicsActive)
      return;
   if (mBody.body())
      sizeBody(1.0f);
   else if (!mUsesCollisionShape)
      Parent::updatePhysicsSize();
   updatePhysicsTransform();
}

// --- the hooks, by kind ------------------------------------------------------------------

void StatePropInstance::updatePhysicsTransform()
{
   if (mUsesCollisionShape)
      mCollisionShape.updateTransforms();
   else if (mBody.geom())
      mBody.updateTransform();
   else
      Parent::updatePhysicsTransform();
}

void StatePropInstance::updatePhysicsSize()
{
   if (mUsesCollisionShape)
      Con::errorf("%s had scale changed, ode collision shape doesn't support scale change.",
                  getObjectLabel(this).c_str());
   else if (mBody.geom())
      sizeBody(vode::BodyGeom::KeepMass);
   else
      Parent::updatePhysicsSize();
}

void StatePropInstance::updatePhysicsCategory()
{
   if (mUsesCollisionShape)
      mCollisionShape.updateCategoryBits();
   else if (mBody.geom())
      mBody.updateCategoryBits();
   else
      Parent::updatePhysicsCategory();
}

void StatePropInstance::updatePhysicsCollide()
{
   // Only a body's geom meets what its collide bits name.
   if (!mUsesCollisionShape && mBody.geom())
      mBody.updateCollideBits();
}

dxGeom* StatePropInstance::getPhysicsGeom() const
{
   return mBody.geom() ? mBody.geom() : Parent::getPhysicsGeom();
}

void StatePropInstance::renderPhysicsDebug(const ColorF& lineColor, bool drawFilled, const ColorF& fillColor)
{
   StatePropInstance* server = getServerCopy();
   if (!server)
      return;
   if (server->mUsesCollisionShape)
      server->mCollisionShape.render(lineColor, drawFilled, fillColor);
   else if (server->mBody.geom())
      server->mBody.render(lineColor, drawFilled, fillColor);
   else
      vode::renderGeom(server->mPhysicsGeom, lineColor, drawFilled, fillColor);
}

// --- velocities --------------------------------------------------------------------------

Point3F StatePropInstance::getVelocity() const
{
   const StatePropInstance* server = const_cast<StatePropInstance*>(this)->getServerCopy();
   return server ? server->mBody.getLinearVelocity() : Point3F(0.0f, 0.0f, 0.0f);
}

void StatePropInstance::setVelocity(const Point3F& velocity) { mBody.setLinearVelocity(velocity); }

Point3F StatePropInstance::getAngularVelocity() const
{
   const StatePropInstance* server = const_cast<StatePropInstance*>(this)->getServerCopy();
   return server ? server->mBody.getAngularVelocity() : Point3F(0.0f, 0.0f, 0.0f);
}

void StatePropInstance::setAngularVelocity(const Point3F& velocity)
{
   if (!isGhost())
      mBody.setAngularVelocity(velocity);
}

// --- the body drives the transform -------------------------------------------------------

bool StatePropInstance::followBody(F32 dt)
{
   StatePropInstance* server = getServerCopy();
   vode::BodyGeom* body = server && server->mBody.body() ? &server->mBody : nullptr;
   if (Con::getBoolVariable("$editingMission"))
   {
      // Frozen while the mission is edited: no motion, no events.
      if (body)
         body->sleep();
      return false;
   }
   if (!body)
      return true;
   MatrixF transform;
   vode::makeTransform(&transform, dBodyGetPosition(body->body()), dBodyGetRotation(body->body()));
   setTransformFromPhysics(transform);
   if (mSinceImpact < FLT_MAX)
      mSinceImpact += dt;
   return true;
}

// --- contacts ----------------------------------------------------------------------------

bool StatePropInstance::onPhysicsContact(dContact* contact, dxGeom* other, bool isFirst)
{
   dBodyID body = mBody.body();
   const bool staticWorld = isStaticWorld(other);
   if (staticWorld && body && (mBodyKind == vode::BodyGeom::Sphere || mBodyKind == vode::BodyGeom::Capsule))
      mBody.addForce(mBody.getAngularVelocity() * (mBody.getMass() * RollingResistance));

   if (mPhysicsTime < mCollisionWaitTime)
      return false;
   if (!staticWorld || !body || !mProp)
      return true;

   const Point3F velocity = mBody.getLinearVelocity();
   Point3F normal(F32(contact->geom.normal[0]), F32(contact->geom.normal[1]), F32(contact->geom.normal[2]));
   // From the surface into the prop.
   if (!isFirst)
      normal = -normal;

   if (mProp->disableBodyAtRest && atRest(velocity) && mBody.isAwake() && atRest(mBody.getAngularVelocity()))
      mBody.sleep();

   const F32 impactSpeed = -mDot(velocity, normal);
   const U32 now = U32(Sim::getCurrentTime());
   const F32 threshold = mProp->substantialImpactThreshold;
   if ((threshold == 0.0f && now != mLastStaticContact) ||
       (impactSpeed > threshold && mSinceImpact > ImpactInterval))
      playImpact(*contact, normal);

   if (mState && isSet(mState->nextStateOnCollision))
      mCollided = true;
   if (mProp->bouncyThreshold > 0.0f)
   {
      contact->surface.bounce_vel = mProp->bouncyThreshold;
      contact->surface.bounce = mProp->bouncyness;
   }
   mLastStaticContact = now;
   return true;
}

void StatePropInstance::playImpact(const dContact& contact, const Point3F& normal)
{
   Point3F position(F32(contact.geom.pos[0]), F32(contact.geom.pos[1]), F32(contact.geom.pos[2]));
   if (isSet(mProp->collisionSound))
      SoundSystem::playEvent(mProp->collisionSound, &position);
   if (isSet(mProp->collisionDecal))
   {
      auto* decal = dynamic_cast<DecalData*>(Sim::findObject(mProp->collisionDecal));
      if (decal && gDecalManager)
      {
         position += normal * (F32(contact.geom.depth) + DecalLift);
         gDecalManager->addDecal(position, randomTangent(normal), normal, decal, mProp->collisionDecalColor);
      }
   }
   mSinceImpact = 0.0f;
}
