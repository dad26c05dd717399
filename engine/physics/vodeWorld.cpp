// The physics world: start and stop, the fixed steps with their collision
// passes and contact filtering, the spaces and the active colliders.
#include "physics/vode_local.h"

#include "console/console.h"
#include "sim/sceneObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vode {

F32 gGravity = 19.62f;
bool gCollisionRender = false;
WorldState gState;

namespace {

constexpr F32 StepSeconds = 1.0f / 60.0f;
/// Steps per second, a hair below 60 so that two frames of 1/120 s make one
/// step in F32 arithmetic.
constexpr F32 StepsPerSecond = 59.999996f;
constexpr U32 MaxStepsPerCall = 5;
/// What the accumulator holds when a call had more than five whole steps of time.
constexpr F32 MaxStepTime = 0.083333336f;
/// The step ODE is given (1/60 s as the world's step size).
constexpr dReal WorldStepSeconds = 0.01666667;
constexpr int MaxContactsPerPair = 16;
/// A sphere's centre this close to a contact point (as a part of its radius)
/// lies on the contact plane.
constexpr dReal SphereOnFace = 1e-4;

/// Bits of the hard collidees: static and world objects, triggers, markers
/// (0x1 to 0x80), game-base to player (0x400 to 0x4000) and 0x200000.
constexpr U32 HardCollideeBits = 0x207cff;
/// Vehicle and vehicle-blocker: alone, they make a context.
constexpr U32 ContextBits = 0x30000;
/// The explosion bit: such geoms are ignored.
constexpr U32 IgnoredBit = 0x80000;

// ODE's messages carry their number and their text; the text's own
// arguments are not substituted.
void onOdeError(int number, const char* message, va_list)
{
   Con::printf("odeErrorHandler: [%d] %s", number, message);
}

void onOdeMessage(int number, const char* message, va_list)
{
   Con::printf("odeDebugHandler: [%d] %s", number, message);
}

/// An owner that is asked about its contacts: listed and physics enabled.
bool asksAboutContacts(const SceneObject* object, U32 meetingBits)
{
   return object && meetingBits && object->isActiveCollider() && object->isPhysicsEnabled();
}

bool isFinite3(const dReal* v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

/// Mends the depth of a sphere's contact whose centre lies on the contact
/// plane: there the depth is the radius less the centre's height above the
/// plane along the normal (which points the way the first geom leaves the
/// second, hence side).
void mendSphereDepth(dGeomID sphere, dContactGeom& contact, dReal side)
{
   const dReal* centre = dGeomGetPosition(sphere);
   const dReal radius = dGeomSphereGetRadius(sphere);
   const dReal d[3] = {centre[0] - contact.pos[0], centre[1] - contact.pos[1], centre[2] - contact.pos[2]};
   const dReal offset = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
   if (std::isfinite(contact.depth) && !(offset < radius * SphereOnFace))
      return;
   const dReal along = d[0] * contact.normal[0] + d[1] * contact.normal[1] + d[2] * contact.normal[2];
   contact.depth = radius - side * along;
}

/// Whether the world can take the contact, mending the one degenerate case
/// that ODE makes in ordinary play.  Its sphere-triangle-mesh test scales the
/// depth by the direction from the contact point to the sphere's centre: for
/// a sphere centred on a face (an item or a prop placed on the floor's top,
/// z = 0) that direction is 0 / 0, and the depth comes out as 0 or as not a
/// number by rounding.  Not a number turns the bodies' motion into not a
/// number, which ends the process in ODE's next step; 0 holds nothing, and
/// the sphere sinks into the solid, where a triangle mesh makes no contacts,
/// and falls through it.  Such a depth is the sphere's own reach past the
/// face.  Any other contact with a number that is not finite, or without a
/// unit normal, is dropped.
bool mendContact(dContactGeom& contact)
{
   if (!isFinite3(contact.pos) || !isFinite3(contact.normal))
      return false;
   const dReal* n = contact.normal;
   const dReal normalSquared = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
   if (!(normalSquared > 0.81 && normalSquared < 1.21))
      return false;
   const int class1 = dGeomGetClass(contact.g1);
   const int class2 = dGeomGetClass(contact.g2);
   if (class1 == dSphereClass && class2 == dTriMeshClass)
      mendSphereDepth(contact.g1, contact, 1);
   else if (class2 == dSphereClass && class1 == dTriMeshClass)
      mendSphereDepth(contact.g2, contact, -1);
   return std::isfinite(contact.depth);
}

/// Whether a pair of a geom and the standing geoms' tree can meet any of
/// them (any other pair can): the geom's box must reach the box that holds
/// theirs.  A collider far from every standing one skips the tree's search.
bool reachesStanding(dGeomID o1, dGeomID o2)
{
   const dGeomID tree = reinterpret_cast<dGeomID>(gState.standing);
   if (!tree || (o1 != tree && o2 != tree))
      return true;
   dReal box[6];
   dGeomGetAABB(o1 == tree ? o2 : o1, box);
   for (int axis = 0; axis < 3; ++axis)
      if (box[2 * axis] > gState.standingHigh[axis] || box[2 * axis + 1] < gState.standingLow[axis])
         return false;
   return true;
}

void nearCallback(void* data, dGeomID o1, dGeomID o2)
{
   // A sub-space makes no contacts of its own: its geoms do.
   if (dGeomIsSpace(o1) || dGeomIsSpace(o2))
   {
      if (!reachesStanding(o1, o2))
         return;
      dSpaceCollide2(o1, o2, data, nearCallback);
      return;
   }

   dBodyID b1 = dGeomGetBody(o1);
   dBodyID b2 = dGeomGetBody(o2);
   if (b1 && b2 && dAreConnectedExcluding(b1, b2, dJointTypeContact))
      return;

   dContact contacts[MaxContactsPerPair];
   const int count = dCollide(o1, o2, MaxContactsPerPair, &contacts[0].geom, sizeof(dContact));
   if (count <= 0)
      return;

   SceneObject* s1 = ownerOf(o1);
   SceneObject* s2 = ownerOf(o2);
   const U32 m1 = U32(dGeomGetCollideBits(o1)) & U32(dGeomGetCategoryBits(o2));
   const U32 m2 = U32(dGeomGetCollideBits(o2)) & U32(dGeomGetCategoryBits(o1));
   for (int i = 0; i < count; ++i)
   {
      dContact& contact = contacts[i];
      if (!mendContact(contact.geom))
         continue;
      contact.surface.mode = dContactBounce;
      contact.surface.mu = dInfinity;
      contact.surface.bounce = 0;
      contact.surface.bounce_vel = 0;
      // A collider may leave the list while it is asked: look again each time.
      if (asksAboutContacts(s1, m1) && !s1->onPhysicsContact(&contact, o2, true))
         continue;
      if (asksAboutContacts(s2, m2) && !s2->onPhysicsContact(&contact, o1, false))
         continue;
      dJointID joint = dJointCreateContact(gState.world, gState.contacts, &contact);
      dJointAttach(joint, b1, b2);
   }
}

// The standing geoms' quad tree covers x and y within this many units of
// the origin (geoms beyond it are kept at its root and still found); its
// smallest cells are 8 units across.
constexpr dReal StandingExtent = 512;
constexpr int StandingDepth = 7;

void clearStandingBox()
{
   for (int axis = 0; axis < 3; ++axis)
   {
      gState.standingLow[axis] = dInfinity;
      gState.standingHigh[axis] = -dInfinity;
   }
}

/// The nested space of standing geoms leaves the hard collidees' space when
/// it is empty, so that a world without them dumps and steps as before.
void tidyStandingSpace()
{
   dSpaceID standing = gState.standing;
   if (standing && dSpaceGetNumGeoms(standing) == 0 && dGeomGetSpace(reinterpret_cast<dGeomID>(standing)))
   {
      dSpaceRemove(gState.spaces[HardCollidees], reinterpret_cast<dGeomID>(standing));
      clearStandingBox();
   }
}

/// Takes the geom out of its space, if any, into target.
void moveGeom(dGeomID geom, dSpaceID target)
{
   dSpaceID current = dGeomGetSpace(geom);
   if (current == target)
      return;
   if (current)
      dSpaceRemove(current, geom);
   dSpaceAdd(target, geom);
   if (current && current == gState.standing)
      tidyStandingSpace();
}

/// Calls every listed collider that does not rest and whose physics is
/// enabled; the list may change meanwhile (removals keep the walk's place,
/// additions are reached).  The resting bytes are searched for the next
/// collider that does not rest, so a crowd of resting ones costs next to
/// nothing.
template <typename Call>
void callColliders(Call call)
{
   Vector<SceneObject*>& list = gState.colliders;
   for (gState.visiting = 0; gState.visiting < S32(list.size()); ++gState.visiting)
   {
      const U8* bytes = gState.resting.address();
      const void* awake = std::memchr(bytes + gState.visiting, 0, list.size() - U32(gState.visiting));
      if (!awake)
         break;
      gState.visiting = S32(static_cast<const U8*>(awake) - bytes);
      SceneObject* object = list[U32(gState.visiting)];
      if (object->isPhysicsEnabled())
         call(object);
   }
   gState.visiting = -1;
}

} // namespace

// --- start and stop -------------------------------------------------------------------

void init()
{
   if (gState.world)
      return;
   dSetErrorHandler(onOdeError);
   dSetDebugHandler(onOdeMessage);
   dSetMessageHandler(onOdeMessage);

   dInitODE2(0);
   gState.world = dWorldCreate();
   gState.contacts = dJointGroupCreate(0);
   dWorldSetGravity(gState.world, 0, 0, -gGravity);

   // Created in this order; the enum orders them for the dump.
   const Space order[SpaceCount] = {Colliders, SoftCollidees, HardCollidees, Contexts, Ignored};
   for (Space space : order)
   {
      gState.spaces[space] = dSimpleSpaceCreate(CreationSpace);
      // The geoms belong to their holders: a space never destroys them.
      dSpaceSetCleanup(gState.spaces[space], 0);
   }

   gState.ray = dCreateRay(CreationSpace, 0);
   dGeomSetCategoryBits(gState.ray, 0);
   dGeomRaySetClosestHit(gState.ray, 1);
   gState.accumulator = 0.0f;
}

void shutdown()
{
   if (!gState.world)
      return;
   if (gState.standing)
      dSpaceDestroy(gState.standing);
   gState.standing = nullptr;
   clearStandingBox();
   dGeomDestroy(gState.ray);
   dJointGroupDestroy(gState.contacts);
   for (U32 space = SpaceCount; space-- > 0;)
      dSpaceDestroy(gState.spaces[space]);
   dWorldDestroy(gState.world);
   dCloseODE();

   for (SceneObject* object : gState.colliders)
      object->setActiveCollider(false);
   gState.colliders.clear();
   gState.resting.clear();
   gState.world = nullptr;
   gState.contacts = nullptr;
   for (dSpaceID& space : gState.spaces)
      space = nullptr;
   gState.ray = nullptr;
   gState.accumulator = 0.0f;
}

dWorldID getWorld() { return gState.world; }

// --- stepping -------------------------------------------------------------------------

void step(F32 seconds)
{
   if (!gState.world || !std::isfinite(seconds))
      return;

   gState.accumulator += seconds;
   const F32 due = gState.accumulator * StepsPerSecond;
   // The whole count decides: a frame of five steps and a part keeps its
   // part for the next frame; only whole steps beyond five are dropped.
   U32 steps = due >= 1.0f ? U32(std::min(due, F32(MaxStepsPerCall + 1))) : 0;
   if (steps > MaxStepsPerCall)
   {
      steps = MaxStepsPerCall;
      gState.accumulator = MaxStepTime;
   }
   if (steps == 0)
      return;
   gState.accumulator -= F32(steps) * StepSeconds;
   // Standing geoms destroyed since the last call may have emptied it.
   tidyStandingSpace();

   dGeomID colliders = reinterpret_cast<dGeomID>(gState.spaces[Colliders]);
   dSpaceCollide2(colliders, reinterpret_cast<dGeomID>(gState.spaces[SoftCollidees]), nullptr,
                  nearCallback);
   for (U32 i = 0; i < steps; ++i)
   {
      callColliders([](SceneObject* object) { object->stepPhysics(StepSeconds); });
      dSpaceCollide2(colliders, reinterpret_cast<dGeomID>(gState.spaces[HardCollidees]), nullptr,
                     nearCallback);
      dSpaceCollide(gState.spaces[Colliders], nullptr, nearCallback);
      dWorldQuickStep(gState.world, WorldStepSeconds);
      dJointGroupEmpty(gState.contacts);
      callColliders([](SceneObject* object) { object->onPhysicsStep(StepSeconds); });
   }
   const F32 stepped = F32(steps) / 60.0f;
   callColliders([stepped](SceneObject* object) { object->onPhysicsStepsDone(stepped); });
}

// --- spaces ---------------------------------------------------------------------------

dSpaceID getSpace(Space space) { return space < SpaceCount ? gState.spaces[space] : nullptr; }

Space selectSpace(U32 categoryBits, U32 collideBits)
{
   if (collideBits)
      return Colliders;
   if (categoryBits & HardCollideeBits)
      return HardCollidees;
   if ((categoryBits & ContextBits) && !(categoryBits & ~ContextBits))
      return Contexts;
   if (categoryBits == 0 || (categoryBits & IgnoredBit))
      return Ignored;
   return SoftCollidees;
}

void updateGeomSpace(dGeomID geom)
{
   if (!gState.world || !geom)
      return;
   moveGeom(geom, gState.spaces[selectSpace(U32(dGeomGetCategoryBits(geom)), U32(dGeomGetCollideBits(geom)))]);
}

void destroyGeomAndBody(dGeomID& geom, dBodyID& body)
{
   if (geom)
      dGeomDestroy(geom);
   if (body && gState.world)
      dBodyDestroy(body);
   geom = nullptr;
   body = nullptr;
}

void fileStandingGeom(dGeomID geom)
{
   if (!gState.world || !geom)
      return;
   if (selectSpace(U32(dGeomGetCategoryBits(geom)), U32(dGeomGetCollideBits(geom))) != HardCollidees)
   {
      updateGeomSpace(geom);
      return;
   }
   if (!gState.standing)
   {
      const dVector3 centre = {0, 0, 0, 0};
      const dVector3 extents = {StandingExtent, StandingExtent, StandingExtent, 0};
      gState.standing = dQuadTreeSpaceCreate(CreationSpace, centre, extents, StandingDepth);
      dSpaceSetCleanup(gState.standing, 0);
      dGeomSetCategoryBits(reinterpret_cast<dGeomID>(gState.standing), HardCollideeBits);
      dGeomSetCollideBits(reinterpret_cast<dGeomID>(gState.standing), 0);
   }
   moveGeom(geom, gState.standing);
   shareStandingBits(geom);
   noteStandingChange(geom);
   if (!dGeomGetSpace(reinterpret_cast<dGeomID>(gState.standing)))
      dSpaceAdd(gState.spaces[HardCollidees], reinterpret_cast<dGeomID>(gState.standing));
}

void noteStandingChange(dGeomID geom)
{
   if (!geom || !gState.standing || dGeomGetSpace(geom) != gState.standing)
      return;
   dReal box[6];
   dGeomGetAABB(geom, box);
   for (int axis = 0; axis < 3; ++axis)
   {
      gState.standingLow[axis] = std::min(gState.standingLow[axis], box[2 * axis]);
      gState.standingHigh[axis] = std::max(gState.standingHigh[axis], box[2 * axis + 1]);
   }
}

void shareStandingBits(dGeomID geom)
{
   if (!geom || !gState.standing || dGeomGetSpace(geom) != gState.standing)
      return;
   dGeomID tree = reinterpret_cast<dGeomID>(gState.standing);
   dGeomSetCategoryBits(tree, dGeomGetCategoryBits(tree) | dGeomGetCategoryBits(geom));
}

// --- colliders ------------------------------------------------------------------------

void addCollider(SceneObject* object)
{
   if (!object)
      return;
   for (SceneObject* listed : gState.colliders)
      if (listed == object)
         return;
   object->setActiveCollider(true);
   gState.colliders.push_back(object);
   gState.resting.push_back(0);
}

void removeCollider(SceneObject* object)
{
   Vector<SceneObject*>& list = gState.colliders;
   for (U32 i = 0; i < list.size(); ++i)
      if (list[i] == object)
      {
         object->setActiveCollider(false);
         list.erase(i);
         gState.resting.erase(i);
         if (gState.visiting >= S32(i))
            --gState.visiting;
         return;
      }
}

void setColliderResting(SceneObject* object, bool resting)
{
   Vector<SceneObject*>& list = gState.colliders;
   for (U32 i = 0; i < list.size(); ++i)
      if (list[i] == object)
      {
         gState.resting[i] = resting ? 1 : 0;
         return;
      }
}

const Vector<SceneObject*>& getColliders() { return gState.colliders; }

} // namespace vode
