#pragma once
// Trigger: an invisible volume of a mission that keeps the objects inside it
// and tells script when one enters and when one leaves.
//
// Entering is reported from outside: the character's physics contact hook
// calls potentialEnterObject for a geom carrying the trigger bit.  The
// object is held at once and announced ("onEnterTrigger" on the datablock)
// on the trigger's next server tick, the latest enter first.  Leaving is
// found by the trigger itself: while it holds objects, every
// (tickPeriodMS / 32 + 2)-th tick it asks ODE whether each one still
// touches its geom, and announces those that do not ("onLeaveTrigger").
// A held object that is deleted leaves at once.  A trigger holding nothing
// costs one list check per tick and keeps its counters.
//
// The datablock's default callbacks pass each event on to every member of
// the trigger's group as "onTrigger" (trigger, object, 1 or 0).
//
// The trigger's physics geom is a box of the object box's scaled extents at
// the world box's centre, turned with the object, with the item category
// bit: the character's contact hook makes no joint with it, so characters
// walk through.  The trigger is ghosted (for drawing only) while the
// physics collision display is on; the next server tick takes back what
// the editor switched while the display is off.
//
// The volume is a Polyhedron in object space.  Its text form (the console
// type TypeTriggerPolyhedron) is an origin and three edge vectors:
// "ox oy oz ax ay az bx by bz cx cy cz".  The ghost update carries it whole:
//   (GameBase part) transform (affine), scale (3 floats),
//   point count, points (x y z), plane count, planes (x y z d),
//   edge count, edges (face0 face1 vertex0 vertex1): counts and indices
//   as 32-bit integers, every value as its four bytes.
// A count above MaxPolyhedronCount or an edge naming a point or plane the
// update does not hold makes the packet invalid.

#include "collision/polyhedron.h"
#include "game/gameBase.h"

class BitStream;
class Convex;
class SceneState;

/// The parallelepiped with corner origin and edge vectors a, b and c: 8
/// points, 6 outward planes and 12 edges.
void buildTriggerPolyhedron(Polyhedron* out, const Point3F& origin, const Point3F& a,
                            const Point3F& b, const Point3F& c);
/// The object box of a volume: its points' bounds, or -0.5 to 0.5 on every
/// axis when it has none.
Box3F triggerPolyhedronBox(const Polyhedron& polyhedron);
/// The three lists of a volume as a ghost update carries them.
void writeTriggerPolyhedron(BitStream* stream, const Polyhedron& polyhedron);
/// Reads what writeTriggerPolyhedron wrote; false (leaving out partly
/// filled) for a count above the limit (Trigger::MaxPolyhedronCount unless
/// given), an index outside the lists or a stream that ran out.
bool readTriggerPolyhedron(BitStream* stream, Polyhedron* out, U32 maxCount = 0);
/// Draws the volume's edges under the object's transform and scale.
void renderVolumeEdges(SceneObject* object, SceneState* state, const Polyhedron& polyhedron);
/// Raises a callback on a volume object with its id as the one argument
/// ("onAdd", "onRemove"); nothing for an object whose add failed early.
void raiseVolumeCallback(SimObject* object, const char* name);

class TriggerData : public GameBaseData
{
   typedef GameBaseData Parent;

public:
   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;

   static void initPersistFields();
   DECLARE_CONOBJECT(TriggerData);

   /// Governs how often held objects are tested for leaving.
   S32 tickPeriodMS = 100;
};

class Trigger : public GameBase
{
   typedef GameBase Parent;

public:
   /// Points, planes and edges an update may carry each.
   static constexpr U32 MaxPolyhedronCount = 256;
   /// The physics category of the trigger's geom ($TypeMasks::ItemObjectType).
   static constexpr U32 PhysicsCategory = ItemObjectType;

   Trigger();
   ~Trigger() override;

   bool onAdd() override;
   void onRemove() override;
   /// A held object that dies leaves (with "onLeaveTrigger"); an enter not
   /// yet announced is dropped with it.
   void onDeleteNotify(SimObject* object) override;
   void onEditorEnable() override;
   void onEditorDisable() override;
   U32 packUpdate(NetConnection* connection, U32 mask, BitStream* stream) override;
   void unpackUpdate(NetConnection* connection, BitStream* stream) override;
   /// A server trigger marks InitialUpdateMask.
   void setTransform(const MatrixF& transform) override;
   /// One BoxConvex of the object box per asker.
   void buildConvex(const Box3F& box, Convex* convex) override;
   /// The slab test of the segment against the object box.
   bool castRay(const Point3F& start, const Point3F& end, RayHit* hit) override;
   void renderObject(SceneState* state, SceneRenderImage* image) override;
   bool prepRenderImage(SceneState* state, U32 stateKey, U32 startZone,
                        bool modifyBaseZoneState) override;
   /// Takes only a TriggerData; raises "onNewDataBlock" on the server.
   bool onNewDataBlock(GameBaseData* block) override;
   void processTick(const Move* move) override;
   /// The box geom described at the top (server objects only).
   void createPhysics() override;

   /// Holds the object unless it is held; unless alreadyTouching, only when
   /// ODE finds the two geoms touching.  Announced on the next tick.
   void potentialEnterObject(GameBase* object, bool alreadyTouching);
   /// True when ODE finds at least one contact between the two geoms; false
   /// when either has none.
   bool testObject(SceneObject* object) const;

   /// Replaces the volume, sets the object box from it and applies the
   /// transform again.
   void setTriggerPolyhedron(const Polyhedron& polyhedron);
   const Polyhedron& getTriggerPolyhedron() const { return mTriggerPolyhedron; }

   /// Held objects, oldest first (those not yet announced included).
   U32 getNumTriggeringObjects() const { return mObjects.size(); }
   GameBase* getObject(U32 index) const { return index < mObjects.size() ? mObjects[index] : nullptr; }
   U32 getNumPendingEnters() const { return mPendingEnters.size(); }
   U32 getLastThink() const { return mLastThink; }
   U32 getCurrTick() const { return mCurrTick; }

   static void initPersistFields();
   DECLARE_CONOBJECT(Trigger);

private:
   /// Raises a datablock callback with the trigger and the object; false
   /// when the trigger did not survive it.
   bool raiseTriggerCallback(const char* name, GameBase* object);

   Polyhedron mTriggerPolyhedron;
   Vector<GameBase*> mObjects;
   TriggerData* mTriggerData = nullptr;
   /// Milliseconds of the leave test's clock (see processTick).
   U32 mLastThink = 0;
   U32 mCurrTick = 0;
   Vector<GameBase*> mPendingEnters;
   /// Owns the box convexes handed out by buildConvex.
   Convex* mConvexList;
};
