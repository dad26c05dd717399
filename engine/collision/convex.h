#pragma once
// Convexes: small convex solids that stand for pieces of scene objects (the
// box of a trigger or a zone, one hull of a static shape) in convex
// collision, and the collision states that measure pairs of them.
//
// A moving solid, itself a Convex (the asker), puts three questions to the
// world:
//  1. Which convexes lie near me?  Its working list: refreshWorkingList drops
//     the entries that left the box and lets every object the container finds
//     in the box add its convexes through SceneObject::buildConvex.
//  2. How far is each, and which is nearest?  Its state list holds one
//     CollisionState per close pair: refreshStateList makes and drops them,
//     closestState measures them all.
//  3. Where do we touch?  gatherContacts compares the facing features of the
//     pairs within a tolerance (convexContacts.h).
//
// Ownership.  An object that answers buildConvex owns one plain Convex as the
// head of the circular list of the convexes it made (registerObject), deletes
// the ones no working list names any more (collectUnreferenced) and all of
// them when it leaves the world (deleteList).  Deleting a convex deletes
// every state it shares and takes it out of every working list that names
// it, so no list ever holds a deleted convex.
//
// Links.  Working lists are threaded through pooled WorkingEntry records,
// each in two circular lists at once: the asker's working list and the
// listed convex's reference list (which working lists name me?).  A state is
// in the state lists of both its convexes through two pooled StateLink
// records.  Every list has a head record embedded in its convex; an empty
// list's head points to itself.  The records come from one program-wide pool
// with a free list per kind: they are carved from chunks of 4096 bytes and
// never handed back before exit, so list upkeep allocates nothing once the
// pool has grown.
//
// Tags.  Every refreshWorkingList and refreshStateList takes the next value
// of one program-wide query tag and stamps the convexes it visits, which lets
// refreshStateList pass over a convex that already has a state with the
// asker in one comparison.
//
// Space.  supportPoint and collectFeatures work in the convex's own space
// (its object's space before scale); the caller supplies the matrices to the
// world.  Main thread only: the pool, the tag and the states are unguarded.

#include "collision/convexFeatures.h"
#include "math/mBox.h"
#include "math/mMatrix.h"
#include "math/mPoint.h"

class AbstractPolyList;
class CollisionState;
class Convex;
class SceneObject;
struct CollisionList;

/// What a convex is, set by its creator.
enum class ConvexKind : S32
{
   None = 0,
   Box = 1,
   /// One hull of a static shape's collision detail.
   StaticShape = 5,
};

/// One convex's place in a state's pair.  A state list's head names no
/// state; every other link names the state that holds it.
struct StateLink
{
   StateLink* next;
   StateLink* prev;
   CollisionState* state;

   /// Enters this link right after the head (the front of its list).
   void linkAfter(StateLink* head);
   /// Leaves its list, joining the neighbours; then points to itself.
   void unlink();
};

/// One convex in an asker's working list, and at the same time one entry of
/// that convex's reference list.
struct WorkingEntry
{
   WorkingEntry* workingNext;
   WorkingEntry* workingPrev;
   WorkingEntry* referenceNext;
   WorkingEntry* referencePrev;
   /// The listed convex; unused in a head.
   Convex* convex;

   void linkWorkingAfter(WorkingEntry* head);
   void linkReferenceAfter(WorkingEntry* head);
   /// Leaves both lists; then points to itself four ways.
   void unlink();
};

/// Pool records: a fresh link points to itself with no state, a fresh entry
/// to itself four ways.  Freeing unlinks the record from its lists first.
/// Running out of memory ends the program, as every allocation does.
StateLink* allocStateLink();
void freeStateLink(StateLink* link);
WorkingEntry* allocWorkingEntry();
void freeWorkingEntry(WorkingEntry* entry);
/// How many records the pool has carved, free or in use, of both kinds.
U32 getConvexPoolRecordCount();

class Convex
{
public:
   /// Points to itself in every list; no object, no kind.
   Convex();
   /// Leaves its list, deletes every state it shares and frees every
   /// working and reference entry (other askers lose it from their lists).
   virtual ~Convex();
   Convex(const Convex&) = delete;
   Convex& operator=(const Convex&) = delete;

   // --- geometry, overridden by the kinds ----------------------------------------------

   /// To the world: the object's transform (no scale).
   virtual const MatrixF& getTransform() const;
   virtual const Point3F& getScale() const;
   virtual Box3F getWorldBox() const;
   /// The object box scaled per axis, then carried by m (the axis-aligned
   /// box around the result).
   virtual Box3F getBoxUnder(const MatrixF& m, const Point3F& scale) const;
   /// The point of the solid furthest along v (own space): the origin here.
   virtual Point3F supportPoint(const Point3F& v) const;
   /// Appends the features facing v (own space), carried by m; here only
   /// clears out's object.
   virtual void collectFeatures(const MatrixF& m, const Point3F& v, FeatureSet* out) const;
   /// Feeds the solid's polygons to the list; nothing here.
   virtual void addPolygons(AbstractPolyList* list) const;

   // --- the object's list, called on its head -------------------------------------------

   /// Enters c right after this head.
   void registerObject(Convex* c);
   /// Deletes every convex of the list; the head stays.
   void deleteList();
   /// Deletes every convex of the list that no working list names.
   void collectUnreferenced();
   /// The buildConvex of an object that stands as its object box (triggers,
   /// zones): unless the box, carried into object space, misses the object
   /// box or the asker already lists a box convex of the object, makes one
   /// BoxConvex of the object box, registers it here and adds it to the
   /// asker's working list.  Unreferenced convexes go first.
   void buildBoxConvex(SceneObject* object, const Box3F& box, Convex* asker);

   // --- the asker's lists ---------------------------------------------------------------

   /// Links c at the front of this convex's working list and of c's
   /// reference list.
   void addToWorkingList(Convex* c);
   /// Drops the entries whose convex's world box misses the box (touching
   /// counts as meeting) or whose object has collision disabled, then lets
   /// every object of the mask that the container of this convex's object
   /// finds in the box add its convexes.
   void refreshWorkingList(const Box3F& box, U32 mask);
   /// Deletes the states whose partner's world box misses the box around
   /// this convex under m and scale (grown by 1 on every side and, with a
   /// displacement, stretched over the moved box too), and makes a
   /// GJK state for every listed convex in the box that has none yet.
   void refreshStateList(const MatrixF& m, const Point3F& scale, const Point3F* displacement);
   /// Refreshes the states and measures them all; the nearest (the first of
   /// equals in list order), when it is strictly nearer than dontCareDist,
   /// else null.  Every state walked is turned so that this convex is its A.
   CollisionState* closestState(const MatrixF& m, const Point3F& scale, F32 dontCareDist);
   /// Contacts with every state within the tolerance, appended to out (not
   /// cleared first); whether out holds any (convexContacts.cpp).
   bool gatherContacts(const MatrixF& m, const Point3F& scale, CollisionList* out, F32 tolerance);

   // --- fields ---------------------------------------------------------------------------

   Convex* getNext() const { return mNext; }
   Convex* getPrev() const { return mPrev; }
   U32 getTag() const { return mTag; }
   SceneObject* getObject() const { return mObject; }
   void setObject(SceneObject* object) { mObject = object; }
   ConvexKind getKind() const { return mKind; }
   void setKind(ConvexKind kind) { mKind = kind; }
   /// List heads, for walking: a list ends where it comes back to its head.
   const StateLink& getStateList() const { return mStateList; }
   const WorkingEntry& getWorkingList() const { return mWorkingList; }
   const WorkingEntry& getReferenceList() const { return mReferenceList; }
   /// Links a state's links into the state lists of its two convexes (at
   /// their fronts); the state must have been bound to them.
   static void linkState(CollisionState* state);

protected:
   friend class CollisionState;

   Convex* mNext;
   Convex* mPrev;
   /// The query tag of the last walk that visited this convex.
   U32 mTag;
   StateLink mStateList;
   WorkingEntry mWorkingList;
   WorkingEntry mReferenceList;
   /// Borrowed: the object the convex stands for.
   SceneObject* mObject = nullptr;
   ConvexKind mKind = ConvexKind::None;
   /// Counts the deletions of states this convex shares, so that a walk of
   /// the state list that calls out (gatherContacts) can tell whether the
   /// links it holds are still there.
   U32 mStateSerial = 0;
};

/// A box in its object's space before scale.
class BoxConvex : public Convex
{
public:
   /// The corner of v's octant (a component of 0 takes the plus side).
   Point3F supportPoint(const Point3F& v) const override;
   /// The vertex, edge or face around the support corner that lies within
   /// 0.1 of the plane through it facing v; nothing when all three
   /// neighbours of the corner lie that close (a box of edges below 0.1).
   void collectFeatures(const MatrixF& m, const Point3F& v, FeatureSet* out) const override;
   /// The 8 corners and 6 faces (surface keys 0 to 5) under the convex's
   /// transform and scale.
   void addPolygons(AbstractPolyList* list) const override;

   /// Centre and half extents from a box.
   void setBox(const Box3F& box);
   const Point3F& getCenter() const { return mCenter; }
   const Point3F& getHalfExtents() const { return mSize; }
   /// The corner of a 3-bit code: bit 0 +x, bit 1 +y, bit 2 +z.
   Point3F getCorner(U32 code) const;

protected:
   Point3F mCenter;
   /// Half extents.
   Point3F mSize;
};

/// A box with a rotation of its own: its transform is the rotation set here
/// (identity unless its creator sets one) at its object's position.
class OrthoBoxConvex : public BoxConvex
{
public:
   const MatrixF& getTransform() const override;
   /// The rotation part is kept; the position always follows the object.
   void setOrthoTransform(const MatrixF& transform) { mOrthoTransform = transform; }

private:
   mutable MatrixF mOrthoTransform;
};

/// The measurement of one pair of convexes: distance and separation (from
/// B's nearest point to A's, world space).  Bound to its pair by bindPair,
/// linked into both state lists by the caller, deleted when the pair
/// separates or either convex goes: the destructor frees both links.
class CollisionState
{
public:
   CollisionState() = default;
   virtual ~CollisionState();
   CollisionState(const CollisionState&) = delete;
   CollisionState& operator=(const CollisionState&) = delete;

   /// Makes B the A side and A the B side; nothing here.
   virtual void swapSides() {}
   virtual void bindPair(Convex* a, Convex* b, const MatrixF& aToWorld, const MatrixF& bToWorld)
   {
   }
   /// The distance of the pair; the inverses may be null.  0 here.
   virtual F32 distance(const MatrixF& aToWorld, const MatrixF& bToWorld, F32 dontCareDist,
                        const MatrixF* worldToA, const MatrixF* worldToB)
   {
      return 0.0f;
   }

   /// In convex A's state list.
   StateLink* linkA = nullptr;
   /// In convex B's state list.
   StateLink* linkB = nullptr;
   Convex* convexA = nullptr;
   Convex* convexB = nullptr;
   /// The last distance measured.
   F32 dist = 0.0f;
   Point3F separation;
};
