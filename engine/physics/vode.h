#pragma once
// vode: the game's physics layer over ODE.
//
// One ODE world, one group of contact joints, five simple collision spaces
// and one reusable query ray, made by init and destroyed by shutdown; this
// layer is the only one that steps the world.  step advances it in fixed
// steps of 1/60 s, at most five per call: time below one step carries over
// to the next call, time beyond five steps is dropped.
//
// Spaces.  A geom's bits choose its space (updateGeomSpace): any collide bit
// makes it a collider; otherwise its category bits make it a hard collidee
// (static and world objects, triggers, markers, game-base, shape-base,
// camera, static-shape and player bits), a context (only the vehicle and
// vehicle-blocker bits), ignored (no bits, or the explosion bit) or a soft
// collidee (anything else: items, projectiles, corpses, debris...).  Hard
// collidees that stand still a while (stopped characters) may instead be
// filed in a quad tree nested in the hard collidees' space
// (fileStandingGeom), which a collider searches by place.  Every
// step collides the colliders against the hard collidees and against each
// other; the soft collidees meet the colliders once per call, and their
// contacts act in that call's first step only.  Contexts and ignored geoms
// never make contacts.  ODE tests two geoms only when one's category bits
// meet the other's collide bits.
//
// Colliders.  Objects whose geoms push against the world are listed as
// active colliders (addCollider): each is asked about every contact it takes
// part in (onPhysicsContact, false drops it), and, while its physics is
// enabled, hears of every step before it (stepPhysics) and after it
// (onPhysicsStep) and of the frame's steps
// together (onPhysicsStepsDone).  A collider may leave the list from those
// calls; an object leaves it when it is destroyed.  A collider that says it
// rests (setColliderResting), because those calls would change nothing for
// it, is passed over by them until it says otherwise; it keeps its place in
// the list and its contacts are asked about as before.
//
// Geometry.  Every geom carries its owning scene object as ODE user data
// (null for none).  Sizes come from an object's box and scale.
//
// What ODE takes.  ODE ends the process on a number that is not finite in a
// position, size, velocity or force, on a body rotation whose axes make no
// orientation and on a mass that is not positive.  Every such value this
// layer hands to ODE is checked first: one that would not do is refused with
// one console error naming the object (refuseValue), and the geom or body
// keeps its last good state.  Game code gives ODE such values only through
// this layer.  ODE's own contacts are checked too: a sphere centred on a
// face of a triangle mesh gets a depth ODE cannot compute (vodeWorld.cpp).
//
// ODE is double precision: positions and 3 x 4 rotations are dReal, and the
// conversions below are the seam to the engine's F32 types.  Main thread
// only.

#include "math/mColor.h"
#include "math/mMatrix.h"
#include "math/mPoint.h"
#include "platform/tVector.h"
#include "platform/types.h"

#include <ode/common.h>
#include <ode/mass.h>

class SceneObject;
struct dContact;

namespace vode {

/// The world's gravity is (0, 0, -gGravity); game objects read it.
extern F32 gGravity;
/// Objects draw their physics geometry when set (vodeToggleCollisionRender).
extern bool gCollisionRender;

// --- the world -----------------------------------------------------------------------

/// Installs ODE's message handlers and makes the world, the contact group,
/// the five spaces and the query ray.  Until it runs (and after shutdown)
/// there is no world: holders stay empty, rays hit nothing, steps do nothing.
void init();
/// Destroys what init made and closes ODE; the list of colliders empties.
/// Geoms still held keep belonging to their holders.
void shutdown();
/// Advances the world by the elapsed seconds in fixed steps (at most five);
/// a time that is not a finite number advances nothing.
void step(F32 seconds);

/// The world, or null before init.
dWorldID getWorld();

/// The five spaces, in the order the space dump lists them.
enum Space : U32
{
   Colliders,
   HardCollidees,
   SoftCollidees,
   Contexts,
   Ignored,
   SpaceCount,
};
/// The space, or null before init.
dSpaceID getSpace(Space space);
/// The space a geom with these bits belongs in.
Space selectSpace(U32 categoryBits, U32 collideBits);
/// Moves a geom (or a sub-space) into the space its bits select; nothing
/// when it is there already or there is no world.
void updateGeomSpace(dGeomID geom);

/// As updateGeomSpace, for a geom that will stand still a while (a stopped
/// character's capsule): a hard collidee goes into a quad tree nested in
/// the hard collidees' space, so that each collider meets the few standing
/// near it instead of testing every one, as a simple space does.  The dump
/// lists the nested space, not its geoms.  updateGeomSpace takes a geom out
/// again.
void fileStandingGeom(dGeomID geom);

/// Destroys a geom and its body and clears both handles; without a world the
/// body went with the world already, so only the handle is cleared.
void destroyGeomAndBody(dGeomID& geom, dBodyID& body);

/// Lists the object as an active collider (once) and sets its flag.
void addCollider(SceneObject* object);
/// Takes it off the list, keeping the order of the rest, and clears its flag.
void removeCollider(SceneObject* object);
/// Whether the step calls pass the listed object over (a new collider does
/// not rest); nothing for an object that is not listed.
void setColliderResting(SceneObject* object, bool resting);
/// The listed colliders, in the order they were added.
const Vector<SceneObject*>& getColliders();

// --- what ODE takes ------------------------------------------------------------------

/// Every number finite.
bool isUsableVector(const Point3F& v);
bool isUsablePosition(const dReal* position);
/// Every number finite and, for a body (which ODE turns into an
/// orientation), the first two rows spanning a plane.
bool isUsableRotation(const dReal* rotation, bool forBody);
/// The one console error of a value of the object ("place", "size",
/// "velocity"...) that ODE cannot take.
void refuseValue(const SceneObject* object, const char* what);

// --- rays ----------------------------------------------------------------------------

/// The nearest physics surface a ray met.
struct RayCastResult
{
   SceneObject* object = nullptr;
   dGeomID geom = nullptr;
   U32 categoryBits = 0;
   Point3F point = Point3F(0.0f, 0.0f, 0.0f);
   /// The surface normal at the hit.
   Point3F normal = Point3F(0.0f, 0.0f, 0.0f);
   /// From the ray's start along the ray.
   F32 distance = 0.0f;
};

/// The nearest surface facing the ray from start to end among the geoms
/// whose category bits meet collideBits (the ignored space is never
/// searched).  Hits on the excluded object's geoms are skipped, and so,
/// when excluded is null, are hits on geoms without an owner; a geom the
/// ray starts inside is not hit.  False, with the result untouched, when
/// nothing suitable is hit, when start equals end and when a coordinate is
/// not a finite number.
bool castRay(RayCastResult* result, const Point3F& start, const Point3F& end, U32 collideBits,
             SceneObject* excluded);

// --- conversions ---------------------------------------------------------------------

/// A transform from an ODE position and rotation (rows of four, the fourth
/// unused).
void makeTransform(MatrixF* out, const dReal* position, const dReal* rotation);
/// The matrix's translation and its upper 3 x 3 block, row by row.  With
/// normalise each column is made unit length first (a zero column becomes
/// (0, 0, 1)); without it any scale stays in the rotation.
void matrixToOdeRotation(dReal* position, dReal* rotation, const MatrixF& matrix, bool normalise);
/// A rotation whose columns are the three axes.
void rotationFromAxes(dReal* rotation, const Point3F& x, const Point3F& y, const Point3F& z);
/// The three columns of a rotation.
void axesFromRotation(const dReal* rotation, Point3F* x, Point3F* y, Point3F* z);

/// (target - current) / time x gain, no longer than maxSpeed when that is
/// above 0.
Point3F computeSeekVelocity(const Point3F& target, const Point3F& current, F32 gain, F32 time,
                            F32 maxSpeed);
Point3F computeSeekVelocity(const Point3F& target, const Point3F& current, F32 time,
                            F32 maxSpeed);
/// The angular velocity that turns axis onto targetAxis in time: the
/// (unnormalised) cross product targetAxis x axis times the angle over time,
/// no longer than maxRate when that is above 0; zero for axes (nearly)
/// parallel or opposite.
Point3F computeTurnVelocity(const Point3F& axis, const Point3F& targetAxis, F32 time,
                            F32 maxRate);

/// A server object's ghost on the local client, or null.
SceneObject* getClientGhost(SceneObject* object);

// --- geometry an object owns ---------------------------------------------------------

/// The default physics geometry of a scene object: one geom, or none.
/// Every operation does nothing while the holder is empty.
class GeomHolder
{
public:
   enum Kind : U32
   {
      Sphere = 0,
      Box = 1,
   };

   GeomHolder() = default;
   GeomHolder(const GeomHolder&) = delete;
   GeomHolder& operator=(const GeomHolder&) = delete;
   ~GeomHolder() { destroy(); }

   /// Replaces any geom held by one of the kind, sized, placed and filtered
   /// from the object and put into its space; another kind leaves the holder
   /// empty.
   void create(SceneObject* object, U32 kind);
   void destroy();
   /// The owner's world box centre and rotation.
   void updateTransform();
   /// A sphere as wide as the longest scaled extent of the owner's box, or
   /// a box of the scaled extents.
   void updateSize();
   void updateCategoryBits();
   /// Also moves the geom to the space its bits select.
   void updateCollideBits();

   dGeomID getGeom() const { return mGeom; }

private:
   dGeomID mGeom = nullptr;
};

/// A rigid body and the geom that carries it (a sphere, a box or a capsule).
class BodyGeom
{
public:
   enum Kind : U32
   {
      Sphere = 0,
      Box = 1,
      Capsule = 2,
   };
   /// A density that resizes the geom and leaves the mass alone.
   static constexpr F32 KeepMass = -1.0f;

   BodyGeom() = default;
   BodyGeom(const BodyGeom&) = delete;
   BodyGeom& operator=(const BodyGeom&) = delete;
   ~BodyGeom() { destroy(); }

   /// Replaces what is held by a geom of the kind with a body in the world,
   /// sized with the density, placed, filtered and put into its space;
   /// another kind (or no world) leaves the pair empty.
   void create(SceneObject* object, U32 kind, F32 density);
   void destroy();
   void updateTransform();
   /// The geom from the owner's scaled box (a capsule along z: the longest
   /// extent is its length, the larger other one its diameter) and, unless
   /// the density is KeepMass, the body's mass of that density.  A mass that
   /// is not positive is not given to the body (one warning).
   void updateSize(F32 density);
   void updateCategoryBits();
   void updateCollideBits();
   /// Debug drawing, capsules included.
   void render(const ColorF& lineColor, bool drawFilled, const ColorF& fillColor) const;

   /// A capsule along z of its own radius and cylinder length, and the
   /// body's mass of that capsule at the density; a size of 0 or below is
   /// the smallest capsule, one that is not finite is refused.
   void setCapsule(F32 radius, F32 length, F32 density);
   /// A sphere geom of the radius and the body's mass of a sphere of that
   /// density; a radius or density that is not positive and finite, or a
   /// mass too large, is refused.
   void setSphere(F32 radius, F32 density);
   /// The body's place (nothing without a body); the matrix form takes its
   /// translation and its rotation with each column made unit length.
   void setBodyPose(const Point3F& position, const dReal* rotation);
   void setBodyPose(const dReal* position, const dReal* rotation);
   void setBodyPose(const MatrixF& transform);
   /// The body's rotation alone.
   void setBodyRotation(const dReal* rotation);
   /// The geom's place (which moves the body that carries it).
   void setGeomPose(const Point3F& position, const dReal* rotation);
   /// No force, turning force or velocity is left on the body.
   void stop();
   /// The force and turning force gathered for the next step, and whether
   /// gravity acts on the body; nothing (zero, false) without a body.
   void setForce(const Point3F& force);
   Point3F getForce() const;
   void setTorque(const Point3F& torque);
   Point3F getTorque() const;
   void setGravityMode(bool on);
   bool getGravityMode() const;
   /// A sphere geom's radius alone (the mass stays); a radius of 0 or below,
   /// or another kind, changes nothing; one that is not finite is refused.
   void setSphereRadius(F32 radius);
   /// The body's velocities (zero without a body); a velocity with a number
   /// that is not finite is refused.
   Point3F getLinearVelocity() const;
   void setLinearVelocity(const Point3F& velocity);
   Point3F getAngularVelocity() const;
   void setAngularVelocity(const Point3F& velocity);
   /// Adds to the force gathered for the next step (a force that is not
   /// finite is refused).
   void addForce(const Point3F& force);
   /// The body's mass (0 without a body).
   F32 getMass() const;
   /// A sleeping body takes no part in the world's steps until woken (ODE's
   /// disabled state); a contact with an awake body wakes it too.
   void sleep();
   void wake();
   bool isAwake() const;

   /// Takes the body out of the world while its geom stands as a fixed
   /// obstacle: the world walks every body it holds at every step, enabled
   /// or not, so a crowd of bodies kept only for later would cost each step.
   /// The geom is detached; the body's mass and position are kept, and
   /// body() is null until unparkBody makes a body of that mass again (at
   /// rest, gravity off, at the kept position, not attached).
   void parkBody();
   void unparkBody();
   bool isParked() const { return mParked; }
   /// A body, in the world or parked.
   bool hasBody() const { return mBody || mParked; }
   /// Where the body was when it was parked.
   const dReal* parkedPosition() const { return mParkedPosition; }

   dGeomID geom() const { return mGeom; }
   dBodyID body() const { return mBody; }

private:
   /// The mass into the body (or kept for it while parked); false, changing
   /// nothing, for a mass ODE cannot take.
   bool storeMass(const dMass& mass);
   template <typename Setter>
   void giveVector(const Point3F& v, const char* what, Setter set);

   dGeomID mGeom = nullptr;
   dBodyID mBody = nullptr;
   bool mParked = false;
   dMass mParkedMass = {};
   dReal mParkedPosition[3] = {0, 0, 0};
};

// --- debug drawing -------------------------------------------------------------------
// Each pushes the render state, draws untextured with depth test less or
// equal and lines 3 pixels wide, filled first in the fill colour when asked,
// then as lines in the line colour, and pops the state.  Shapes are centred
// on the origin of the current world matrix.

void renderGeom(const GeomHolder& holder, const ColorF& lineColor, bool drawFilled,
                const ColorF& fillColor);
void renderSphere(F32 radius, const ColorF& lineColor, bool drawFilled, const ColorF& fillColor);
void renderBox(const Point3F& halfExtents, const ColorF& lineColor, bool drawFilled,
               const ColorF& fillColor);
/// Along z: two spheres at +-length / 2 joined by a cylinder.
void renderCapsule(F32 radius, F32 length, const ColorF& lineColor, bool drawFilled,
                   const ColorF& fillColor);

} // namespace vode
