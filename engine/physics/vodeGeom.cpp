// The geometry scene objects own: the holder of their default geom and the
// body-carrying geoms of rigid bodies.
//
// Sizes, places, masses, velocities and forces come from the owner's box,
// scale and transform, or from its own physics, which script can make
// anything.  ODE ends the process on some values (a number that is not
// finite, a flat rotation for a body, a mass that is not positive), so each
// is checked before it reaches ODE: one that would not do is refused with
// one console error, and the geom or body keeps its last good state.  A box
// of any sign has the size of its extents; a scale of 0 is a size of 0.
#include "physics/vode_local.h"

#include "console/console.h"
#include "sim/sceneObject.h"

#include <algorithm>
#include <cmath>

namespace vode {

namespace {

/// The owner's box scaled, per axis: the size whatever its sign; false when
/// a number of it is not finite.
bool scaledExtents(const SceneObject* object, Point3F* e)
{
   const Box3F& box = object->getObjBox();
   const Point3F& scale = object->getScale();
   e->set(std::fabs((box.max.x - box.min.x) * scale.x), std::fabs((box.max.y - box.min.y) * scale.y),
          std::fabs((box.max.z - box.min.z) * scale.z));
   return isUsableVector(*e);
}

F32 largest(const Point3F& e) { return std::max(e.x, std::max(e.y, e.z)); }

/// A geom to the owner's world box centre and rotation.
void placeGeom(dGeomID geom, const SceneObject* object, bool hasBody)
{
   const Point3F centre = object->getWorldBox().getCenter();
   dReal position[4];
   dReal rotation[12];
   matrixToOdeRotation(position, rotation, object->getTransform(), false);
   if (!isUsableVector(centre) || !isUsableRotation(rotation, hasBody))
   {
      refuseValue(object, "place");
      return;
   }
   dGeomSetPosition(geom, centre.x, centre.y, centre.z);
   dGeomSetRotation(geom, rotation);
   noteStandingChange(geom);
}

/// The owner's category bits into the geom (nothing without a geom).
void takeCategoryBits(dGeomID geom)
{
   if (!geom)
      return;
   dGeomSetCategoryBits(geom, ownerOf(geom)->getCategoryBits());
   shareStandingBits(geom);
}

/// The owner's collide bits into the geom, which moves to its space.
void takeCollideBits(dGeomID geom)
{
   if (!geom)
      return;
   dGeomSetCollideBits(geom, ownerOf(geom)->getCollisionBits());
   updateGeomSpace(geom);
}

/// Gives the geom the owner's bits and puts it into its space.
void fileGeom(dGeomID geom)
{
   takeCategoryBits(geom);
   takeCollideBits(geom);
}

/// A mass ODE accepts: positive, finite, with a positive definite inertia.
bool isUsableMass(const dMass& mass)
{
   if (!(mass.mass > 0) || !std::isfinite(mass.mass))
      return false;
   const dReal* I = mass.I;
   for (S32 row = 0; row < 3; ++row)
      for (S32 col = 0; col < 3; ++col)
         if (!std::isfinite(I[row * 4 + col]))
            return false;
   // Sylvester: every leading minor positive.
   const dReal minor1 = I[0];
   const dReal minor2 = I[0] * I[5] - I[1] * I[4];
   const dReal minor3 = I[0] * (I[5] * I[10] - I[6] * I[9]) - I[1] * (I[4] * I[10] - I[6] * I[8]) +
                        I[2] * (I[4] * I[9] - I[5] * I[8]);
   return minor1 > 0 && minor2 > 0 && minor3 > 0;
}

/// A sphere of radius 1, a box of 1 x 1 x 1 or a capsule of radius and
/// length 1 (kinds 0 to 2 of both holders), in no space.
dGeomID createUnitGeom(U32 kind)
{
   switch (kind)
   {
   case BodyGeom::Sphere:
      return dCreateSphere(CreationSpace, 1);
   case BodyGeom::Box:
      return dCreateBox(CreationSpace, 1, 1, 1);
   default:
      return dCreateCapsule(CreationSpace, 1, 1);
   }
}

} // namespace

// --- GeomHolder -----------------------------------------------------------------------

void GeomHolder::create(SceneObject* object, U32 kind)
{
   destroy();
   if (!gState.world || !object || kind > Box)
      return;
   mGeom = createUnitGeom(kind);
   dGeomSetData(mGeom, object);
   updateSize();
   updateTransform();
   fileGeom(mGeom);
}

void GeomHolder::destroy()
{
   if (!mGeom)
      return;
   dGeomDestroy(mGeom);
   mGeom = nullptr;
}

void GeomHolder::updateTransform()
{
   if (mGeom)
      placeGeom(mGeom, ownerOf(mGeom), false);
}

void GeomHolder::updateSize()
{
   if (!mGeom)
      return;
   Point3F e;
   if (!scaledExtents(ownerOf(mGeom), &e))
   {
      refuseValue(ownerOf(mGeom), "size");
      return;
   }
   if (dGeomGetClass(mGeom) == dSphereClass)
      dGeomSphereSetRadius(mGeom, largest(e) / 2);
   else
      dGeomBoxSetLengths(mGeom, e.x, e.y, e.z);
   noteStandingChange(mGeom);
}

void GeomHolder::updateCategoryBits() { takeCategoryBits(mGeom); }

void GeomHolder::updateCollideBits() { takeCollideBits(mGeom); }

// --- BodyGeom -------------------------------------------------------------------------

void BodyGeom::create(SceneObject* object, U32 kind, F32 density)
{
   destroy();
   if (!gState.world || !object || kind > Capsule)
      return;
   mGeom = createUnitGeom(kind);
   mBody = dBodyCreate(gState.world);
   dGeomSetBody(mGeom, mBody);
   dGeomSetData(mGeom, object);
   updateSize(density);
   updateTransform();
   fileGeom(mGeom);
}

void BodyGeom::destroy()
{
   destroyGeomAndBody(mGeom, mBody);
   mParked = false;
}

void BodyGeom::parkBody()
{
   if (!mBody || !gState.world)
      return;
   if (mGeom && dGeomGetBody(mGeom) == mBody)
      dGeomSetBody(mGeom, nullptr);
   dBodyGetMass(mBody, &mParkedMass);
   const dReal* at = dBodyGetPosition(mBody);
   for (int i = 0; i < 3; ++i)
      mParkedPosition[i] = at[i];
   dBodyDestroy(mBody);
   mBody = nullptr;
   mParked = true;
}

void BodyGeom::unparkBody()
{
   if (!mParked || !gState.world)
      return;
   mParked = false;
   mBody = dBodyCreate(gState.world);
   dBodySetMass(mBody, &mParkedMass);
   dBodySetPosition(mBody, mParkedPosition[0], mParkedPosition[1], mParkedPosition[2]);
   dBodySetGravityMode(mBody, 0);
}

void BodyGeom::updateTransform()
{
   if (mGeom)
      placeGeom(mGeom, ownerOf(mGeom), hasBody());
}

void BodyGeom::updateSize(F32 density)
{
   if (!mGeom)
      return;
   const SceneObject* object = ownerOf(mGeom);
   Point3F e;
   if (!scaledExtents(object, &e))
   {
      refuseValue(object, "size");
      return;
   }
   const bool setMass = density != KeepMass && (mBody || mParked);
   // ODE's mass setters complain of a mass that is not positive themselves:
   // such sizes and densities are not given to them.
   bool massable = density > 0 && std::isfinite(density);
   dMass mass;
   dMassSetZero(&mass);
   switch (dGeomGetClass(mGeom))
   {
   case dSphereClass:
   {
      const dReal radius = largest(e) / 2;
      dGeomSphereSetRadius(mGeom, radius);
      massable = massable && radius > 0;
      if (setMass && massable)
         dMassSetSphere(&mass, density, radius);
      break;
   }
   case dBoxClass:
      dGeomBoxSetLengths(mGeom, e.x, e.y, e.z);
      massable = massable && e.x > 0 && e.y > 0 && e.z > 0;
      if (setMass && massable)
         dMassSetBox(&mass, density, e.x, e.y, e.z);
      break;
   case dCapsuleClass:
   {
      // The longest extent is the length; the larger of the others the width.
      F32 sorted[3] = {e.x, e.y, e.z};
      std::sort(sorted, sorted + 3);
      const dReal radius = sorted[1] / 2;
      const dReal length = sorted[2] - sorted[1];
      dGeomCapsuleSetParams(mGeom, radius, length);
      massable = massable && radius > 0;
      if (setMass && massable)
         dMassSetCapsule(&mass, density, 3, radius, length);
      break;
   }
   default:
      return;
   }
   noteStandingChange(mGeom);
   if (!setMass)
      return;
   if (!massable || !storeMass(mass))
      Con::warnf("Physics body of object %d: its mass of density %g would not be positive; it "
                 "keeps its mass",
                 object ? S32(object->getId()) : 0, density);
}

void BodyGeom::updateCategoryBits() { takeCategoryBits(mGeom); }

void BodyGeom::updateCollideBits() { takeCollideBits(mGeom); }

void BodyGeom::render(const ColorF& lineColor, bool drawFilled, const ColorF& fillColor) const
{
   renderOdeGeom(mGeom, true, lineColor, drawFilled, fillColor);
}

bool BodyGeom::storeMass(const dMass& mass)
{
   if (!isUsableMass(mass))
      return false;
   if (mBody)
      dBodySetMass(mBody, &mass);
   else
      mParkedMass = mass;
   return true;
}

void BodyGeom::setCapsule(F32 radius, F32 length, F32 density)
{
   if (!mGeom || dGeomGetClass(mGeom) != dCapsuleClass)
      return;
   if (!std::isfinite(radius) || !std::isfinite(length))
   {
      refuseValue(ownerOf(mGeom), "size");
      return;
   }
   // A capsule of no size stands as the smallest one.
   const dReal r = radius > 0 ? radius : 0.001;
   const dReal l = length > 0 ? length : 0.001;
   dGeomCapsuleSetParams(mGeom, r, l);
   noteStandingChange(mGeom);
   if (!hasBody() || !(density > 0) || !std::isfinite(density))
      return;
   dMass mass;
   dMassSetCapsule(&mass, density, 3, r, l);
   if (!storeMass(mass))
      refuseValue(ownerOf(mGeom), "mass");
}

void BodyGeom::setSphere(F32 radius, F32 density)
{
   if (!mGeom || dGeomGetClass(mGeom) != dSphereClass)
      return;
   if (!(radius > 0) || !std::isfinite(radius) || !(density > 0) || !std::isfinite(density))
   {
      refuseValue(ownerOf(mGeom), "size");
      return;
   }
   dMass mass;
   dMassSetSphere(&mass, density, radius);
   if (hasBody() && !storeMass(mass))
   {
      refuseValue(ownerOf(mGeom), "size");
      return;
   }
   dGeomSphereSetRadius(mGeom, radius);
   noteStandingChange(mGeom);
}

void BodyGeom::setBodyPose(const Point3F& position, const dReal* rotation)
{
   const dReal at[3] = {position.x, position.y, position.z};
   setBodyPose(at, rotation);
}

void BodyGeom::setBodyPose(const dReal* position, const dReal* rotation)
{
   if (!mBody)
      return;
   if (!isUsablePosition(position) || !isUsableRotation(rotation, true))
   {
      refuseValue(ownerOf(mGeom), "place");
      return;
   }
   dBodySetPosition(mBody, position[0], position[1], position[2]);
   dBodySetRotation(mBody, rotation);
}

void BodyGeom::setBodyRotation(const dReal* rotation)
{
   if (mBody)
      setBodyPose(dBodyGetPosition(mBody), rotation);
}

void BodyGeom::setBodyPose(const MatrixF& transform)
{
   dReal position[4];
   dReal rotation[12];
   matrixToOdeRotation(position, rotation, transform, true);
   setBodyPose(transform.getPosition(), rotation);
}

void BodyGeom::setGeomPose(const Point3F& position, const dReal* rotation)
{
   if (!mGeom)
      return;
   if (!isUsableVector(position) || !isUsableRotation(rotation, dGeomGetBody(mGeom) != nullptr))
   {
      refuseValue(ownerOf(mGeom), "place");
      return;
   }
   dGeomSetPosition(mGeom, position.x, position.y, position.z);
   dGeomSetRotation(mGeom, rotation);
   noteStandingChange(mGeom);
}

void BodyGeom::stop()
{
   if (!mBody)
      return;
   dBodySetForce(mBody, 0, 0, 0);
   dBodySetTorque(mBody, 0, 0, 0);
   dBodySetLinearVel(mBody, 0, 0, 0);
   dBodySetAngularVel(mBody, 0, 0, 0);
}

namespace {

Point3F toPoint(const dReal* v) { return Point3F(F32(v[0]), F32(v[1]), F32(v[2])); }

} // namespace

/// Hands a vector to one of ODE's body setters, or refuses it.
template <typename Setter>
void BodyGeom::giveVector(const Point3F& v, const char* what, Setter set)
{
   if (!mBody)
      return;
   if (isUsableVector(v))
      set(mBody, v.x, v.y, v.z);
   else
      refuseValue(ownerOf(mGeom), what);
}

void BodyGeom::setForce(const Point3F& force) { giveVector(force, "force", dBodySetForce); }

Point3F BodyGeom::getForce() const { return mBody ? toPoint(dBodyGetForce(mBody)) : Point3F(0, 0, 0); }

void BodyGeom::setTorque(const Point3F& torque) { giveVector(torque, "force", dBodySetTorque); }

Point3F BodyGeom::getTorque() const { return mBody ? toPoint(dBodyGetTorque(mBody)) : Point3F(0, 0, 0); }

void BodyGeom::setGravityMode(bool on)
{
   if (mBody)
      dBodySetGravityMode(mBody, on ? 1 : 0);
}

bool BodyGeom::getGravityMode() const { return mBody && dBodyGetGravityMode(mBody) != 0; }

void BodyGeom::setSphereRadius(F32 radius)
{
   if (!mGeom || dGeomGetClass(mGeom) != dSphereClass)
      return;
   if (!std::isfinite(radius))
      refuseValue(ownerOf(mGeom), "size");
   else if (radius > 0)
   {
      dGeomSphereSetRadius(mGeom, radius);
      noteStandingChange(mGeom);
   }
}

Point3F BodyGeom::getLinearVelocity() const
{
   return mBody ? toPoint(dBodyGetLinearVel(mBody)) : Point3F(0, 0, 0);
}

void BodyGeom::setLinearVelocity(const Point3F& velocity)
{
   giveVector(velocity, "velocity", dBodySetLinearVel);
}

Point3F BodyGeom::getAngularVelocity() const
{
   return mBody ? toPoint(dBodyGetAngularVel(mBody)) : Point3F(0, 0, 0);
}

void BodyGeom::setAngularVelocity(const Point3F& velocity)
{
   giveVector(velocity, "velocity", dBodySetAngularVel);
}

void BodyGeom::addForce(const Point3F& force) { giveVector(force, "force", dBodyAddForce); }

F32 BodyGeom::getMass() const
{
   if (mParked)
      return F32(mParkedMass.mass);
   if (!mBody)
      return 0.0f;
   dMass mass;
   dBodyGetMass(mBody, &mass);
   return F32(mass.mass);
}

void BodyGeom::sleep()
{
   if (mBody)
      dBodyDisable(mBody);
}

void BodyGeom::wake()
{
   if (mBody)
      dBodyEnable(mBody);
}

bool BodyGeom::isAwake() const { return mBody && dBodyIsEnabled(mBody) != 0; }

} // namespace vode
