#pragma once
// ExtrudedPolyList: which polygons does a convex volume touch first as it
// moves along a sweep vector, at what fraction of the sweep, where, and with
// which of its faces?
//
//    list.extrude(polyhedron, sweep);        volume placed at the start
//    list.setVelocity(velocity);
//    list.setCollisionList(&collisions);     count 0, t 2.0
//    ... objects feed their polygons ...
//    list.adjustCollisionTime();             backs t off by the face gap
//
// Each face of the volume that moves forward (face normal . sweep above
// EqualEpsilon) sweeps a prism, bounded by the face's own plane turned
// inwards and by one plane per edge swept along the vector; the planes come
// in pairs (a plane, then its inverse), at most MaxClipPlanes in all.  A
// vertex is on the near side of a plane when its distance is at least
// FaceEpsilon; its side mask holds one bit of every pair.  A polygon is
// clipped to each face's prism; the nearest remaining vertex along the face
// normal gives the face's time (distance / distance the face travels).  The
// face that meets the polygon most squarely wins; the collision list keeps
// every contact within EqualEpsilon of the earliest time.

#include "collision/abstractPolyList.h"
#include "platform/tVector.h"

struct CollisionList;
struct Polyhedron;

class ExtrudedPolyList : public AbstractPolyList
{
public:
   /// Times within this count as equal; also the least face normal . sweep
   /// for a face to take part.
   static constexpr F32 EqualEpsilon = 0.0001f;
   /// The gap kept between the moving volume and the polygons it meets.
   static constexpr F32 FaceEpsilon = 0.01f;

   struct ExtrudedFace
   {
      bool active;
      PlaneF plane;
      /// face normal . sweep: the distance the face travels along its normal.
      F32 maxDistance;
      /// The clip planes that bound the prism this face sweeps.
      U32 planeMask;
      /// -(face normal . polygon normal) for the polygon under test.
      F32 faceDot;
      /// FaceEpsilon / maxDistance: the gap as a fraction of the sweep.
      F32 faceShift;
      F32 time;
      Point3F point;
      /// The highest z of the polygon's vertices that the face reaches.
      F32 height;
   };

   ExtrudedPolyList();

   /// Builds the faces' prisms for the volume swept along the vector and
   /// forgets every earlier polygon.  A face whose planes would pass
   /// MaxClipPlanes stays out, with a warning.
   void extrude(const Polyhedron& polyhedron, const Point3F& vector);
   /// Polygons facing along the velocity are never recorded; the velocity is
   /// also the interest normal (cleared for a velocity of about zero).
   void setVelocity(const Point3F& velocity);
   /// Binds the asker's result record: count 0, t 2.0.
   void setCollisionList(CollisionList* list);
   /// Backs the time held off by the face gap, clamped to [0, 1]; nothing
   /// when no collision is held.
   void adjustCollisionTime();
   /// Debug drawing: a yellow line from each collision's point along its
   /// normal.
   void render() const;

   const Vector<ExtrudedFace>& getExtrudedFaces() const { return mExtrudedList; }
   const Vector<PlaneF>& getClipPlanes() const { return mPlaneList; }

   /// True while no collision is held (or no collision list is bound).
   bool isEmpty() const override;
   U32 addPoint(const Point3F& p) override;
   U32 addPlane(const PlaneF& plane) override;
   void begin(U32 material, U32 surfaceKey) override;
   void plane(U32 v1, U32 v2, U32 v3) override;
   void plane(const PlaneF& p) override;
   void plane(U32 index) override;
   void vertex(U32 vi) override;
   void end() override;
   const PlaneF& getIndexedPlane(U32 index) override;

private:
   /// Clips the current polygon to the face's prism; on success stores the
   /// face's time, point and height.  Leaves the vertex and index lists as it
   /// found them.
   bool testPoly(ExtrudedFace& face);

   Vector<PolyListVertex> mVertexList;
   /// The current polygon's vertex indices only (emptied by begin).
   Vector<U32> mIndexList;
   Vector<ExtrudedFace> mExtrudedList;
   Vector<PlaneF> mPlaneList;
   Point3F mVelocity;
   /// The velocity normalised, or zero.
   Point3F mNormalVelocity;
   /// The face shift of the collisions held.
   F32 mFaceShift = 0.0f;
   struct
   {
      PlaneF plane;
      SceneObject* object = nullptr;
      U32 material = 0;
   } mPoly;
   /// Borrowed from the asker.
   CollisionList* mCollisionList = nullptr;
   Vector<PlaneF> mPolyPlaneList;
};
