#pragma once
// EarlyOutPolyList: answers only whether any polygon lies inside a convex set
// of planes, and stops working once it knows.
//
// Polygons are culled and clipped exactly as ClippedPolyList does it; the
// first polygon kept, or the first point inside every clip plane (any point
// when there are none), sets the early-out flag.  From then on points,
// polygons and vertices are ignored (addPoint answers 0) until clear(); only
// addPlane still adds.  Triggers and zones keep one for their whole life,
// with their volume's planes, and clear it before each test.

#include "collision/abstractPolyList.h"
#include "core/tVector.h"

class EarlyOutPolyList : public AbstractPolyList
{
public:
   struct Poly
   {
      PlaneF plane;
      SceneObject* object;
      U32 material;
      /// Position of the polygon's first vertex index in mIndexList.
      U32 vertexStart;
      U32 vertexCount;
      U32 surfaceKey;
   };

   EarlyOutPolyList();

   /// Forgets every polygon, vertex, index and indexed plane and clears the
   /// early-out flag.
   void clear();

   /// True until something was found inside.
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

   Vector<Poly> mPolyList;
   Vector<PolyListVertex> mVertexList;
   Vector<U32> mIndexList;
   bool mEarlyOut = false;
   Vector<PlaneF> mPolyPlaneList;
   /// Set by the asker.
   Vector<PlaneF> mPlaneList;
   /// Culling normal, set by the asker; (0, 0, 0) keeps every facing.
   Point3F mNormal;
};
