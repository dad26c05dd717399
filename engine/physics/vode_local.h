#pragma once
// The physics layer's one state record and the helpers its files share.
// Nothing outside engine/physics includes this.

#include "physics/vode.h"

#include <ode/ode.h>

namespace vode {

struct WorldState
{
   dWorldID world = nullptr;
   /// The contact joints of one step (the soft pass's live through the
   /// call's first step).
   dJointGroupID contacts = nullptr;
   dSpaceID spaces[SpaceCount] = {};
   /// The hard collidees that stand (fileStandingGeom): a quad tree made on
   /// first use, inside the hard collidees' space only while it holds geoms.
   dSpaceID standing = nullptr;
   /// A box that holds every standing geom's box (lows, then highs, per
   /// axis): ODE gives a quad tree space an unbounded box of its own, so
   /// without it every collider would search the tree every step.  It only
   /// grows while the tree holds geoms, and is empty when the tree is.
   dReal standingLow[3] = {dInfinity, dInfinity, dInfinity};
   dReal standingHigh[3] = {-dInfinity, -dInfinity, -dInfinity};
   /// Reused by every castRay; in no space, category bits 0, closest hits.
   dGeomID ray = nullptr;
   /// Seconds not yet stepped.
   F32 accumulator = 0.0f;
   Vector<SceneObject*> colliders;
   /// One byte a collider, in step with colliders: set while it rests.
   Vector<U8> resting;
   /// The collider being called while the list is walked, or -1; removals
   /// before it move it back so the walk misses no one.
   S32 visiting = -1;
};

extern WorldState gState;

/// New geoms and spaces start in no space; updateGeomSpace places them.
inline constexpr dSpaceID CreationSpace = nullptr;

/// The scene object a geom belongs to (its user data), or null.
inline SceneObject* ownerOf(dGeomID geom) { return static_cast<SceneObject*>(dGeomGetData(geom)); }

/// A geom standing in the quad tree lends its category bits to the tree,
/// which ODE tests before it looks inside: a query for any bit a standing
/// geom carries (a ray for contexts only) must find it.
void shareStandingBits(dGeomID geom);
/// A geom standing in the quad tree that moved or changed size widens the
/// standing geoms' box to its new box.  Every change of a geom's place or
/// size in this layer calls it.
void noteStandingChange(dGeomID geom);

/// Draws an ODE geom at its place: spheres, boxes and, when allowed,
/// capsules.
void renderOdeGeom(dGeomID geom, bool capsules, const ColorF& lineColor, bool drawFilled,
                   const ColorF& fillColor);

} // namespace vode
