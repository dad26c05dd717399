#pragma once
// ClippedPolyList: keeps every polygon it is given, clipped to a convex set
// of planes and culled against one normal.
//
// The asker fills mPlaneList (list space, at most MaxClipPlanes: one mask bit
// each; a point is outside a plane when normal . point + d > 0) and may set
// mNormal; a polygon whose plane normal has a positive dot product with
// mNormal is dropped.  Kept polygons are compacted, so mIndexList holds the
// index ranges of kept polygons only; vertices made by clipping stay in
// mVertexList.  clear() keeps the capacities, the clip planes and the normal.

#include "collision/abstractPolyList.h"
#include "platform/tVector.h"

class ClippedPolyList : public AbstractPolyList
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
      /// 1 while clipping is allowed (always), else 0.
      U32 polyFlags;
   };

   /// On, and nothing turns it off: stamped into every polygon's flags.
   static bool allowClipping;

   ClippedPolyList();

   /// Forgets every polygon, vertex, index and indexed plane.
   void clear();
   /// Debug drawing of the polygons kept (list space in the current world
   /// matrix): translucent red faces, then grey outlines.
   void render() const;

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
   Vector<PlaneF> mPolyPlaneList;
   /// Set by the asker.
   Vector<PlaneF> mPlaneList;
   /// Culling normal, set by the asker; (0, 0, 0) keeps every facing.
   Point3F mNormal;

private:
   void dropLastPoly();
};
