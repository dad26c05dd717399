// The sphere mesh: the three base solids and their refinement.
#include "game/sphereMesh.h"

#include "console/console.h"

#include <bit>

namespace {

// The single-precision constants the base solids are made of.
constexpr F32 TetraA = std::bit_cast<F32>(0x3F13CD3Au);   // 0.57735
// Each icosahedron vertex has one short, one long and one zero coordinate. 0.525731 squared plus
// 0.8506508 squared is about 0.2764 + 0.7236 = 1, which puts the vertices on the unit sphere.
constexpr F32 IcosaS = std::bit_cast<F32>(0x3F069650u);   // 0.525731
constexpr F32 IcosaL = std::bit_cast<F32>(0x3F59C440u);   // 0.8506508

SphereMesh::Triangle makeTriangle(const Point3F* v, U32 a, U32 b, U32 c)
{
   SphereMesh::Triangle t;
   t.pnt[0] = v[a];
   t.pnt[1] = v[b];
   t.pnt[2] = v[c];
   // Only a starting value; calcNormals fills it in when a SphereMesh takes the solid.
   t.normal = Point3F(0.0f, 0.0f, 0.0f);
   return t;
}

// Holds the triangles and a TriangleMesh that points into the same object, so a copy's mesh would
// still point at the original's array. The index table arrives as a pointer without its length:
// Count must match its rows.
template <U32 Count>
struct BaseMesh
{
   SphereMesh::Triangle triangles[Count];
   SphereMesh::TriangleMesh mesh{Count, triangles};

   BaseMesh(const Point3F* vertices, const U32 (*indices)[3])
   {
      for (U32 i = 0; i < Count; ++i)
         triangles[i] = makeTriangle(vertices, indices[i][0], indices[i][1], indices[i][2]);
   }
};

constexpr Point3F TetraVertices[4] = {
    Point3F(TetraA, TetraA, TetraA), Point3F(-TetraA, -TetraA, TetraA),
    Point3F(-TetraA, TetraA, -TetraA), Point3F(TetraA, -TetraA, -TetraA)};
constexpr U32 TetraIndices[4][3] = {{0, 1, 2}, {0, 3, 1}, {2, 1, 3}, {3, 0, 2}};

constexpr Point3F OctaVertices[6] = {Point3F(1, 0, 0),  Point3F(-1, 0, 0), Point3F(0, 1, 0),
                                 Point3F(0, -1, 0), Point3F(0, 0, 1),  Point3F(0, 0, -1)};
// The order of the corners decides the normal's side. For {0, 4, 2} the cross product is (-1, 0,
// 1) x (-1, 1, 0) = (-1, -1, -1), which points to the centre.
constexpr U32 OctaIndices[8][3] = {{0, 4, 2}, {2, 4, 1}, {1, 4, 3}, {3, 4, 0},
                               {0, 2, 5}, {2, 1, 5}, {1, 3, 5}, {3, 0, 5}};

constexpr Point3F IcosaVertices[12] = {
    Point3F(IcosaL, IcosaS, 0),  Point3F(-IcosaL, IcosaS, 0), Point3F(-IcosaL, -IcosaS, 0),
    Point3F(IcosaL, -IcosaS, 0), Point3F(IcosaS, 0, IcosaL),  Point3F(IcosaS, 0, -IcosaL),
    Point3F(-IcosaS, 0, -IcosaL), Point3F(-IcosaS, 0, IcosaL), Point3F(0, IcosaL, IcosaS),
    Point3F(0, -IcosaL, IcosaS), Point3F(0, -IcosaL, -IcosaS), Point3F(0, IcosaL, -IcosaS)};
constexpr U32 IcosaIndices[20][3] = {
    {4, 8, 7},  {4, 7, 9},   {5, 6, 11}, {5, 10, 6}, {0, 4, 3},  {0, 3, 5}, {2, 7, 1},
    {2, 1, 6},  {8, 0, 11},  {8, 11, 1}, {9, 10, 3}, {9, 2, 10}, {8, 4, 0}, {11, 0, 5},
    {4, 9, 3},  {5, 3, 10},  {7, 8, 1},  {6, 1, 11}, {7, 2, 9},  {6, 10, 2}};

/// The shared base solid of a kind, or null for another kind.
SphereMesh::TriangleMesh* baseMesh(U32 kind)
{
   // Built on the first call and shared by the sphere meshes that use the kind, which is why the
   // destructor leaves level 0 alone.
   static BaseMesh<4> tetra(TetraVertices, TetraIndices);
   static BaseMesh<8> octa(OctaVertices, OctaIndices);
   static BaseMesh<20> icosa(IcosaVertices, IcosaIndices);
   switch (kind)
   {
   case 4: return &tetra.mesh;
   case 8: return &octa.mesh;
   case 20: return &icosa.mesh;
   default: return nullptr;
   }
}

Point3F unitMidpoint(const Point3F& a, const Point3F& b)
{
   // The middle of (1, 0, 0) and (0, 1, 0) is (0.5, 0.5, 0), inside the sphere; normalising moves
   // it to about (0.707, 0.707, 0). The sum does not depend on the order of the two points, so
   // triangles sharing an edge get the same new corner.
   Point3F m = (a + b) * 0.5f;
   m.normalize();
   return m;
}

} // namespace

SphereMesh::SphereMesh(U32 baseType)
{
   TriangleMesh* base = baseMesh(baseType);
   if (!base)
   {
      Con::errorf("SphereMesh: no base mesh of %u triangles (4, 8 or 20)", baseType);
      // Leaves mDetails empty, which getMesh answers with null.
      return;
   }
   calcNormals(base);
   mDetails.push_back(base);
}

SphereMesh::~SphereMesh()
{
   for (U32 i = 1; i < mDetails.size(); ++i)
   {
      delete[] mDetails[i]->poly;
      delete mDetails[i];
   }
}

void SphereMesh::calcNormals(TriangleMesh* mesh)
{
   for (U32 i = 0; i < mesh->numPoly; ++i)
   {
      Triangle& t = mesh->poly[i];
      // The length is twice the triangle's area, so normals shrink as the levels get finer.
      t.normal = mCross(t.pnt[1] - t.pnt[0], t.pnt[2] - t.pnt[0]);
   }
}

SphereMesh::TriangleMesh* SphereMesh::subdivideMesh(const TriangleMesh* prev)
{
   TriangleMesh* mesh = new TriangleMesh;
   // Starting from 8 triangles, the levels have 32, 128, 512, 2048 and 8192.
   mesh->numPoly = prev->numPoly * 4;
   mesh->poly = new Triangle[mesh->numPoly];
   for (U32 i = 0; i < prev->numPoly; ++i)
   {
      const Point3F& p0 = prev->poly[i].pnt[0];
      const Point3F& p1 = prev->poly[i].pnt[1];
      const Point3F& p2 = prev->poly[i].pnt[2];
      const Point3F a = unitMidpoint(p0, p2);
      const Point3F b = unitMidpoint(p0, p1);
      const Point3F c = unitMidpoint(p1, p2);
      // Three corner triangles and {a, b, c} in the middle, listed in the parent's turning
      // direction. Triangle i becomes entries 4i to 4i + 3.
      const Point3F corners[4][3] = {{p0, b, a}, {b, p1, c}, {a, b, c}, {a, c, p2}};
      for (U32 k = 0; k < 4; ++k)
      {
         Triangle& t = mesh->poly[i * 4 + k];
         for (U32 j = 0; j < 3; ++j)
            t.pnt[j] = corners[k][j];
      }
   }
   calcNormals(mesh);
   return mesh;
}

const SphereMesh::TriangleMesh* SphereMesh::getMesh(U32 level)
{
   if (mDetails.empty())
      return nullptr;
   if (level > MaxLevel)
      level = MaxLevel;
   // Asking a new mesh for level 3 builds levels 1, 2 and 3 in turn. The list stores pointers, so
   // meshes returned earlier stay valid when it grows.
   while (mDetails.size() <= level)
      mDetails.push_back(subdivideMesh(mDetails.last()));
   return mDetails[level];
}
