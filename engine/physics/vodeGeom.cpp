// The geometry scene objects own: the holder of their default geom and the
// body-carrying geoms of rigid bodies.
//
// Sizes, places and masses come from the owner's box, scale and transform,
// which script can make anything.  ODE ends the process on some values
// (a negative or not-a-number length, a flat rotation for a body, a mass that
// is not positive), so what reaches it is made harmless first: an extent is
// the size of the scaled box whatever its sign, and 0 when it is not a
// finite number; a position coordinate that is not finite is 0; a rotation
// with a number that is not finite (or, for a body, one ODE cannot turn into
// an orientation) is the identity; a body keeps its mass when the new one
// would not be positive.
#include "physics/vode_local.h"

#include "console/console.h"
#include "sim/sceneObject.h"

#include <algorithm>
#include <cmath>

namespace vode {

namespace {

/// The owner's box scaled, per axis: the size whatever its sign, 0 when it
/// is not a finite number.
Point3F scaledExtents(const SceneObject* object)
{
   const Box3F& box = object->getObjBox();
   const Point3F& scale = object->getScale();
   Point3F e((box.max.x - box.min.x) * scale.x, (box.max.y - box.min.y) * scale.y,
             (box.max.z - box.min.z) * scale.z);
   for (S32 axis = 0; axis < 3; ++axis)
      e[axis] = std::isfinite(e[axis]) ? std::fabs(e[axis]) : 0.0f;
   return e;
}

F32 largest(const Point3F& e) { return std::max(e.x, std::max(e.y, e.z)); }

/// Whether ODE can make a body's orientation of the rotation: its first two
/// rows must span a plane.
bool isBodyRotation(const dReal* r)
{
   const dReal cx = r[1] * r[6] - r[2] * r[5];
   const dReal cy = r[2] * r[4] - r[0] * r[6];
   const dReal cz = r[0] * r[5] - r[1] * r[4];
   const dReal cross = cx * cx + cy * cy + cz * cz;
   const dReal rows = (r[0] * r[0] + r[1] * r[1] + r[2] * r[2]) *
                      (r[4] * r[4] + r[5] * r[5] + r[6] * r[6]);
   return cross > rows * 1e-12 && cross > 0;
}

/// A geom to the owner's world box centre and rotation.
void placeGeom(dGeomID geom, const SceneObject* object, bool hasBody)
{
   const Point3F centre = object->getWorldBox().getCenter();
   dReal position[4];
   dReal rotation[12];
   matrixToOdeRotation(position, rotation, object->getTransform(), false);
   for (S32 axis = 0; axis < 3; ++axis)
      position[axis] = std::isfinite(centre[axis]) ? centre[axis] : 0.0;
   bool finite = true;
   for (dReal value : rotation)
      finite = finite && std::isfinite(value);
   if (!finite || (hasBody && !isBodyRotation(rotation)))
      setIdentityRotation(rotation);
   dGeomSetPosition(geom, position[0], position[1], position[2]);
   dGeomSetRotation(geom, rotation);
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

void setIdentityRotation(dReal* rotation)
{
   for (S32 i = 0; i < 12; ++i)
      rotation[i] = (i % 5 == 0) ? 1.0 : 0.0;
}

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
   const Point3F e = scaledExtents(ownerOf(mGeom));
   if (dGeomGetClass(mGeom) == dSphereClass)
      dGeomSphereSetRadius(mGeom, largest(e) / 2);
   else
      dGeomBoxSetLengths(mGeom, e.x, e.y, e.z);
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
   const Point3F e = scaledExtents(object);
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
   if (!setMass)
      return;
   if (!massable || !isUsableMass(mass))
   {
      Con::warnf("Physics body of object %d: its mass of density %g would not be positive; it "
                 "keeps its mass",
                 object ? S32(object->getId()) : 0, density);
      return;
   }
   if (mBody)
      dBodySetMass(mBody, &mass);
   else
      mParkedMass = mass;
}

void BodyGeom::updateCategoryBits() { takeCategoryBits(mGeom); }

void BodyGeom::updateCollideBits() { takeCollideBits(mGeom); }

void BodyGeom::render(const ColorF& lineColor, bool drawFilled, const ColorF& fillColor) const
{
   renderOdeGeom(mGeom, true, lineColor, drawFilled, fillColor);
}

void BodyGeom::setCapsule(F32 radius, F32 length, F32 density)
{
   if (!mGeom || dGeomGetClass(mGeom) != dCapsuleClass)
      return;
   const dReal r = std::isfinite(radius) && radius > 0 ? radius : 0.001;
   const dReal l = std::isfinite(length) && length > 0 ? length : 0.001;
   dGeomCapsuleSetParams(mGeom, r, l);
   if (!hasBody() || !(density > 0) || !std::isfinite(density))
      return;
   dMass mass;
   dMassSetCapsule(&mass, density, 3, r, l);
   if (mBody)
      dBodySetMass(mBody, &mass);
   else
      mParkedMass = mass;
}

namespace {

Point3F toPoint(const dReal* v) { return Point3F(F32(v[0]), F32(v[1]), F32(v[2])); }

bool finite(const Point3F& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

void BodyGeom::setForce(const Point3F& force)
{
   if (mBody && finite(force))
      dBodySetForce(mBody, force.x, force.y, force.z);
}

Point3F BodyGeom::getForce() const { return mBody ? toPoint(dBodyGetForce(mBody)) : Point3F(0, 0, 0); }

void BodyGeom::setTorque(const Point3F& torque)
{
   if (mBody && finite(torque))
      dBodySetTorque(mBody, torque.x, torque.y, torque.z);
}

Point3F BodyGeom::getTorque() const { return mBody ? toPoint(dBodyGetTorque(mBody)) : Point3F(0, 0, 0); }

void BodyGeom::setGravityMode(bool on)
{
   if (mBody)
      dBodySetGravityMode(mBody, on ? 1 : 0);
}

bool BodyGeom::getGravityMode() const { return mBody && dBodyGetGravityMode(mBody) != 0; }

void BodyGeom::setSphereRadius(F32 radius)
{
   if (mGeom && dGeomGetClass(mGeom) == dSphereClass && radius > 0 && std::isfinite(radius))
      dGeomSphereSetRadius(mGeom, radius);
}

Point3F BodyGeom::getLinearVelocity() const
{
   return mBody ? toPoint(dBodyGetLinearVel(mBody)) : Point3F(0, 0, 0);
}

void BodyGeom::setLinearVelocity(const Point3F& velocity)
{
   if (mBody && finite(velocity))
      dBodySetLinearVel(mBody, velocity.x, velocity.y, velocity.z);
}

Point3F BodyGeom::getAngularVelocity() const
{
   return mBody ? toPoint(dBodyGetAngularVel(mBody)) : Point3F(0, 0, 0);
}

void BodyGeom::setAngularVelocity(const Point3F& velocity)
{
   if (mBody && finite(velocity))
      dBodySetAngularVel(mBody, velocity.x, velocity.y, velocity.z);
}

void BodyGeom::addForce(const Point3F& force)
{
   if (mBody && finite(force))
      dBodyAddForce(mBody, force.x, force.y, force.z);
}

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
