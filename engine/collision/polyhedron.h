#pragma once
// Polyhedron: a convex volume as points, outward planes and edges.
//
// A point p lies outside plane i when normal . p + d > 0.  Each edge names
// the two faces that meet along it and its two end points.  Triggers and
// zones keep one as their volume in object space; the container keeps a
// shared box; swept queries extrude one.

#include "math/mPlane.h"
#include "math/mPoint.h"
#include "platform/tVector.h"

class MatrixF;
struct Box3F;

/// The eight corners and six outward face planes of a box under a transform,
/// in the order every hull built from a box uses:
///    p0 = m applied to box.min; ex, ey, ez = the box's extents along the
///    transform's first three columns; p1 = p0 + ey, p2 = p1 + ex,
///    p3 = p0 + ex, p4..p7 = p0..p3 + ez;
///    planes 0 -x (through p0), 1 +y (p2), 2 +x (p2), 3 -y (p0), 4 -z (p0),
///    5 +z (p4), each normal of unit length (a zero extent gives (0, 0, 1)
///    or (0, 0, -1)).
void buildBoxHull(const MatrixF& m, const Box3F& box, Point3F points[8], PlaneF planes[6]);

struct Polyhedron
{
   struct Edge
   {
      U32 face[2];
      U32 vertex[2];
   };

   Vector<Point3F> pointList;
   Vector<PlaneF> planeList;
   Vector<Edge> edgeList;

   /// Replaces the contents with the box's 8 points (buildBoxHull order), 6
   /// planes and 12 edges: for each side face i, its bottom edge (faces i, 4),
   /// its top edge (5, i) and the upright it shares with face i - 1.
   void buildBox(const MatrixF& m, const Box3F& box);

   /// Debug drawing in the current world matrix: the edges in magenta and,
   /// from the middle of each face's edges, a white stub 0.2 long along its
   /// normal.
   void render() const;
   /// Debug drawing of the sweep along v: for every edge of a face that faces
   /// v, the grey quad the edge sweeps and, when t <= 1, the edge in olive at
   /// the fraction t of the sweep.
   void renderExtruded(const Point3F& v, F32 t) const;
};
