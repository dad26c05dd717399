#pragma once
// SphereMesh: a unit sphere approximated by triangles at up to six levels of
// detail.  Level 0 is a regular tetrahedron, octahedron or icosahedron (the
// kind is named by its triangle count: 4, 8 or 20), shared and never freed;
// each further level splits every triangle of the one before into four and
// pushes the new corners out to the unit sphere, keeping each parent's
// winding.  Levels are built on request and owned by the mesh.
//
// Normals are (p1 - p0) x (p2 - p0), not normalised: with the base windings
// the tetrahedron's and octahedron's face inwards, the icosahedron's
// outwards.

#include "math/mPoint.h"
#include "platform/tVector.h"

class SphereMesh
{
public:
   struct Triangle
   {
      Point3F pnt[3];
      Point3F normal;
   };
   struct TriangleMesh
   {
      U32 numPoly;
      Triangle* poly;
   };
   /// The deepest level; asking for more gives this one.
   static constexpr U32 MaxLevel = 5;

   /// A kind other than 4, 8 or 20 prints one error and has no mesh.
   explicit SphereMesh(U32 baseType = 8);
   ~SphereMesh();
   SphereMesh(const SphereMesh&) = delete;
   SphereMesh& operator=(const SphereMesh&) = delete;

   /// The level (above MaxLevel counts as MaxLevel), built with the missing
   /// levels before it; null for a mesh without a base.
   const TriangleMesh* getMesh(U32 level = 0);
   /// Levels built so far, level 0 included.
   U32 getLevelCount() const { return mDetails.size(); }

private:
   static void calcNormals(TriangleMesh* mesh);
   /// The next level of a mesh, allocated here.
   static TriangleMesh* subdivideMesh(const TriangleMesh* prev);

   Vector<TriangleMesh*> mDetails;
};
