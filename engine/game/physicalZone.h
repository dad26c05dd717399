#pragma once
// PhysicalZone: an invisible volume of a mission that carries three movement
// modifiers for objects inside it (a velocity factor, a gravity factor and a
// constant applied force) and can be switched on and off from script.  No
// mover applies the modifiers yet; scripts find zones by container searches
// and read their fields.  The zone is a plain scene object, ghosted to every
// client, never drawn and never hit by rays.
//
// The volume is a trigger polyhedron (game/trigger.h) in object space.
// testObject asks an object for its polygons inside the volume through an
// early-out poly list that holds the volume's planes; its base transform
// takes world space into the zone's unscaled object space.
//
// Update:
//   flag (InitialUpdateMask): transform (16 floats, rows), scale (3 floats),
//     the volume as a trigger sends it, velocityMod, gravityMod,
//     appliedForce (3 floats)
//   flag: active (always)

#include "collision/earlyOutPolyList.h"
#include "collision/polyhedron.h"
#include "sim/sceneObject.h"

class Convex;

class PhysicalZone : public SceneObject
{
   typedef SceneObject Parent;

public:
   enum PhysicalZoneMasks : U32
   {
      InitialUpdateMask = 1 << 0,
      ActiveMask = 1 << 1,
   };
   /// The modifiers' limits.
   static constexpr F32 ModLimit = 40.0f;
   static constexpr F32 ForceLimit = 40000.0f;

   PhysicalZone();
   ~PhysicalZone() override;

   /// Limits the modifiers (one error each), then sets the volume.
   bool onAdd() override;
   void onRemove() override;
   U32 packUpdate(NetConnection* connection, U32 mask, BitStream* stream) override;
   void unpackUpdate(NetConnection* connection, BitStream* stream) override;
   /// Rebuilds the poly list's base transform; a server zone marks
   /// InitialUpdateMask.
   void setTransform(const MatrixF& transform) override;
   /// One BoxConvex of the object box per asker.
   void buildConvex(const Box3F& box, Convex* convex) override;

   /// Whether the object has polygons inside the volume; false for a zone
   /// without points.
   bool testObject(SceneObject* object);
   /// Mark ActiveMask when the flag changes.
   void activate();
   void deactivate();
   bool isActive() const { return mActive; }

   void setPolyhedron(const Polyhedron& polyhedron);
   F32 getVelocityMod() const { return mVelocityMod; }
   F32 getGravityMod() const { return mGravityMod; }
   const Point3F& getAppliedForce() const { return mAppliedForce; }

   static void initPersistFields();
   DECLARE_CONOBJECT(PhysicalZone);

private:
   /// Takes world space into the unscaled object space.
   void updateBaseTransform();

   F32 mVelocityMod = 1.0f;
   F32 mGravityMod = 1.0f;
   Point3F mAppliedForce = Point3F(0.0f, 0.0f, 0.0f);
   Polyhedron mPolyhedron;
   bool mActive = true;
   EarlyOutPolyList mClippedList;
   /// Owns the box convexes handed out by buildConvex.
   Convex* mConvexList;
};
