// What a mesh answers to collision: its triangles for poly lists, its
// features and support point for convex tests, and ray hits against its
// convex hull.
//
// Triangles of a primitive: a triangle list gives (i0 i1 i2), (i3 i4 i5),
// ...; any other kind is walked as a strip, where triangle k is (ik, ik+1,
// ik+2) for even k and (ik+1, ik, ik+2) for odd k, so that all face the same
// way, and a strip triangle that repeats an index is skipped.  A triangle
// (a, b, c) faces the side its normal (a - b) x (c - b) points to.
#include "ts/tsMesh.h"

#include "collision/abstractPolyList.h"
#include "collision/convexFeatures.h"
#include "core/frameAllocator.h"
#include "math/mMathFn.h"
#include "sim/sceneObjectContainer.h"

#include <cmath>

// Answers collision queries in the mesh's own space from one frame's vertices. A single triangle
// walk turns primitives into vertex indices relative to a frame, and the poly list, the feature
// set and the hull builder each add their own offset to them; the support query reads the vertices
// alone. The hull is a list of planes held in parallel arrays of normals and constants, with an
// equal block of planes for every frame. Ray casts build it on first use and then clip the ray
// against the block of the frame asked for.
template <class Visit>
void TSMesh::forEachTriangle(const Primitive& primitive, Visit visit) const
{
   const U16* index = indices.address + primitive.start;
   const S32 count = primitive.numElements;
   if (!(primitive.matIndex & Primitive::TypeMask))
   {
      for (S32 k = 0; k + 2 < count; k += 3)
         visit(index[k], index[k + 1], index[k + 2]);
      return;
   }
   for (S32 k = 0; k + 2 < count; ++k)
   {
      const U32 a = (k & 1) ? index[k + 1] : index[k];
      const U32 b = (k & 1) ? index[k] : index[k + 1];
      const U32 c = index[k + 2];
      if (a != b && b != c && a != c)
         visit(a, b, c);
   }
}

// A frame number out of range falls back to the first frame instead of reading past the vertices.
// With 30 vertices per frame, frame 2 of 4 starts at 60 and frame 4 at 0.
S32 TSMesh::frameStart(S32 frame) const
{
   return frame > 0 && frame < numFrames ? frame * vertsPerFrame : 0;
}

bool TSMesh::buildPolyList(S32 frame, AbstractPolyList* polyList, U32& surfaceKey)
{
   const Point3F* first = verts.address + frameStart(frame);
   U32 base = 0;
   for (S32 v = 0; v < vertsPerFrame; ++v)
   {
      // Only the first index is kept, so the list must hand out consecutive indices: if the first
      // point gets 10, triangle (0, 2, 3) is sent as 10, 12, 13.
      const U32 index = polyList->addPoint(first[v]);
      if (v == 0)
         base = index;
   }
   for (const Primitive& primitive : primitives)
      forEachTriangle(primitive, [&](U32 a, U32 b, U32 c) {
         // The key is the caller's own counter, raised once per triangle, so a following mesh
         // given the same counter continues the numbering.
         polyList->begin(primitive.getMaterial(), surfaceKey++);
         polyList->vertex(base + a);
         polyList->vertex(base + b);
         polyList->vertex(base + c);
         polyList->plane(base + a, base + b, base + c);
         polyList->end();
      });
   return true;
}

bool TSMesh::getFeatures(S32 frame, const MatrixF& transform, const Point3F& direction,
                         FeatureSet* features, U32& surfaceKey)
{
   const Point3F* first = verts.address + frameStart(frame);
   // The set may already hold another mesh's features, so this mesh's indices are shifted by the
   // vertices present before it.
   const U32 base = features->vertexList.size();
   for (S32 v = 0; v < vertsPerFrame; ++v)
      features->vertexList.push_back(transform.mulP(first[v]));

   // Storing the smaller index first makes (a, b) and (b, a) the same edge, so a side shared by
   // two triangles is kept once: (0, 1, 2) and (2, 1, 3) give five edges, not six. The search runs
   // over the whole list, so its cost grows with the square of the edge count.
   auto addEdge = [features](U32 a, U32 b) {
      const FeatureEdge edge{{a < b ? a : b, a < b ? b : a}};
      for (const FeatureEdge& e : features->edgeList)
         if (e.vertex[0] == edge.vertex[0] && e.vertex[1] == edge.vertex[1])
            return;
      features->edgeList.push_back(edge);
   };
   for (const Primitive& primitive : primitives)
      forEachTriangle(primitive, [&](U32 a, U32 b, U32 c) {
         a += base;
         b += base;
         c += base;
         const Point3F* points = features->vertexList.address();
         Point3F normal = mCross(points[a] - points[b], points[c] - points[b]);
         // A triangle without area has no direction to normalize, so it gets a fixed unit normal
         // and the face list still has one entry per triangle visited.
         if (normal.isZero())
            normal.set(0.0f, 0.0f, 1.0f);
         else
            normal.normalize();
         features->faceList.push_back(FeatureFace{normal, {a, b, c}});
         addEdge(a, b);
         addEdge(b, c);
         addEdge(c, a);
      });
   return false;
}

// Both outputs change only when a vertex beats the incoming maxDot, so a caller can carry one
// running maximum through several meshes. On a tie the earlier vertex stays.
void TSMesh::support(S32 frame, const Point3F& direction, F32* maxDot, Point3F* supportPoint)
{
   if (vertsPerFrame <= 0)
      return;
   const Point3F* first = verts.address + frameStart(frame);
   FrameAllocatorMarker scratch;
   F32* dots = static_cast<F32*>(scratch.alloc(U32(vertsPerFrame) * sizeof(F32)));
   bulkDot(&direction, first, vertsPerFrame, sizeof(Point3F), dots);
   S32 best = -1;
   F32 bestDot = *maxDot;
   for (S32 v = 0; v < vertsPerFrame; ++v)
      if (dots[v] > bestDot)
      {
         bestDot = dots[v];
         best = v;
      }
   if (best >= 0)
   {
      *maxDot = bestDot;
      *supportPoint = first[best];
   }
}

// --- the convex hull ---------------------------------------------------------------------

bool TSMesh::addToHull(U32 a, U32 b, U32 c)
{
   const Point3F& va = verts[a];
   const Point3F& vb = verts[b];
   const Point3F& vc = verts[c];
   // The three cross products are the same vector in exact arithmetic, taken from different
   // corners, so a retry matters only through rounding. The squared length is that of twice the
   // area: legs of 0.1 and 0.1 at a right angle give 0.0001 and no plane, legs of 1 and 0.1 give
   // 0.01 and pass.
   Point3F normal = mCross(vc - va, vb - va);
   if (normal.lenSquared() < 0.001f)
   {
      normal = mCross(va - vb, vc - vb);
      if (normal.lenSquared() < 0.001f)
      {
         normal = mCross(vb - vc, va - vc);
         if (normal.lenSquared() < 0.001f)
            return false;
      }
   }
   normal.normalize();
   const F32 constant = mDot(normal, va);
   // Coplanar triangles, such as the two halves of a quad, share one plane. Normals up to about 8
   // degrees apart count as equal when the constants also differ by less than 0.01.
   for (size_t i = 0; i < planeNormals.size(); ++i)
      if (mDot(planeNormals[i], normal) > 0.99f && std::fabs(planeConstants[i] - constant) < 0.01f)
         return false;
   planeNormals.push_back(normal);
   planeConstants.push_back(constant);
   return true;
}

bool TSMesh::buildConvexHull()
{
   // Stored planes are the only sign that the hull was built, so changing vertices afterwards does
   // not rebuild it.
   if (!planeNormals.empty())
      return true;
   bool convex = true;
   planesPerFrame = 0;
   for (S32 frame = 0; frame < numFrames; ++frame)
   {
      const U32 offset = U32(frame * vertsPerFrame);
      const size_t firstPlane = planeNormals.size();
      for (const Primitive& primitive : primitives)
         forEachTriangle(primitive, [&](U32 a, U32 b, U32 c) {
            if (addToHull(a + offset, b + offset, c + offset) && frame == 0)
               planeMaterials.push_back(primitive.getMaterial());
         });

      // The normals point outward, so in a convex frame no vertex lies more than 0.01 in front of
      // a plane. One failure settles the answer, but planes are still gathered for the remaining
      // frames.
      for (S32 v = 0; v < vertsPerFrame && convex; ++v)
         for (size_t p = firstPlane; p < planeNormals.size(); ++p)
            if (mDot(planeNormals[p], verts[offset + v]) - planeConstants[p] > 0.01f)
            {
               convex = false;
               break;
            }

      if (frame == 0)
      {
         planesPerFrame = S32(planeNormals.size());
         continue;
      }
      // Every frame keeps the same number of planes: a short frame repeats
      // its last plane, a long one makes every earlier frame repeat its own.
      S32 made = S32(planeNormals.size() - firstPlane);
      while (made < planesPerFrame)
      {
         // A positive planesPerFrame means planes are already stored, so there is a last one to
         // repeat even if this frame made none.
         planeNormals.push_back(planeNormals.back());
         planeConstants.push_back(planeConstants.back());
         ++made;
      }
      while (made > planesPerFrame)
      {
         // Going from the latest earlier frame down to the first keeps the positions still to be
         // used valid, since each insertion shifts only what lies behind it. With two planes per
         // frame and three made by frame 2, the insertions go at 4 and then at 2.
         for (S32 earlier = frame - 1; earlier >= 0; --earlier)
         {
            // An earlier frame without planes takes this frame's first.
            const size_t end = size_t(earlier + 1) * planesPerFrame;
            const size_t source = planesPerFrame ? end - 1 : size_t(frame) * planesPerFrame;
            const Point3F normal = planeNormals[source];
            const F32 constant = planeConstants[source];
            planeNormals.insert(planeNormals.begin() + end, normal);
            planeConstants.insert(planeConstants.begin() + end, constant);
            // Materials are held for the first frame only, so they grow by one per added plane and
            // not once per frame.
            if (earlier == 0)
               planeMaterials.push_back(planeMaterials.empty() ? 0 : planeMaterials.back());
         }
         ++planesPerFrame;
      }
   }
   return convex;
}

bool TSMesh::castRay(S32 frame, const Point3F& start, const Point3F& end, RayHit* hit)
{
   if (planeNormals.empty())
      buildConvexHull();
   if (frame < 0 || frame >= numFrames)
      frame = 0;

   // Entry and exit times as fractions, compared by cross-multiplication.
   F32 entryNum = -0.01f, entryDen = 1.0f;
   F32 exitNum = 1.01f, exitDen = 1.0f;
   S32 entryPlane = -1, exitPlane = -1;
   bool entryFound = false, exitFound = false;
   F32 side = -1.0f;
   F32* targetNum = &entryNum;
   F32* targetDen = &entryDen;
   S32* targetPlane = &entryPlane;
   bool* targetFound = &entryFound;

   const size_t firstPlane = size_t(frame) * planesPerFrame;
   for (size_t j = firstPlane; j < firstPlane + planesPerFrame && j < planeNormals.size(); ++j)
   {
      const F32 d1 = mDot(planeNormals[j], start) - planeConstants[j];
      const F32 d2 = mDot(planeNormals[j], end) - planeConstants[j];
      // Both ends lie strictly on the same side. In front of one plane the ray misses the whole
      // hull; behind it, this plane does not limit the ray.
      if (d1 * d2 > 0.0f)
      {
         if (d1 > 0.0f)
            return false;
         continue;
      }
      // The crossing lies at num / den of the way: d1 = 3 and d2 = -1 give 3 / 4. Both are made
      // non-negative so that cross-multiplying keeps the direction of a comparison.
      const F32 num = std::fabs(d1);
      const F32 den = std::fabs(d1 - d2);
      if (side * d1 >= 0.0f)
      {
         side = -side;
         const bool toExit = targetNum == &entryNum;
         targetNum = toExit ? &exitNum : &entryNum;
         targetDen = toExit ? &exitDen : &entryDen;
         targetPlane = toExit ? &exitPlane : &entryPlane;
         targetFound = toExit ? &exitFound : &entryFound;
      }
      // With side at -1 this asks whether an entry comes after the known exit, with side at 1
      // whether an exit comes before the known entry; either way the ray is never inside all
      // planes at once.
      if (num * exitDen * side < exitNum * den * side &&
          num * entryDen * side < entryNum * den * side)
         return false;
      // The factor side lets one test serve both targets: the latest entry and the earliest exit
      // are kept.
      if (num * *targetDen * side < *targetNum * den * side)
      {
         *targetNum = num;
         *targetDen = den;
         *targetPlane = S32(j);
         *targetFound = true;
      }
   }
   // A ray that starts behind every plane crosses none inward, so a start inside the hull gives no
   // hit.
   if (!entryFound)
      return false;
   if (hit)
   {
      hit->t = entryNum / entryDen;
      hit->normal = planeNormals[entryPlane];
      hit->material = 0;
   }
   return true;
}
