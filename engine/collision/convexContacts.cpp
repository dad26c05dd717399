// Contact points from facing features (the comparison is described at the
// top of convexContacts.h), and the walk of a convex's states that feeds it.
#include "collision/convexContacts.h"

#include "collision/collision.h"
#include "collision/convex.h"

#include <cmath>

namespace {

/// Room for a box's or a hull's facing features, so that gathering never
/// grows the sets.
constexpr U32 ReservedVertices = 64;
constexpr U32 ReservedEdges = 128;
constexpr U32 ReservedFaces = 64;

/// Segments whose lines are this close to parallel (the absolute value of
/// the system's determinant) give no contact.
constexpr F64 ParallelLimit = 1e-5;
constexpr F32 NoNearestPoints = 1.0e10f;
/// Edge contacts closer than this get no normal.
constexpr F32 NormalLimit = 1e-8f;

void reserveFeatures(FeatureSet& set)
{
   set.vertexList.reserve(ReservedVertices);
   set.edgeList.reserve(ReservedEdges);
   set.faceList.reserve(ReservedFaces);
}

bool isFull(const CollisionList* list) { return list->count >= CollisionList::MaxCollisions; }

void appendContact(CollisionList* list, const Point3F& point, const Point3F& normal, F32 distance,
                   const FeatureSet& f)
{
   Collision& c = list->collision[list->count++];
   c.point = point;
   c.normal = normal;
   c.distance = distance;
   c.material = U32(f.material);
   c.object = f.object;
}

} // namespace

bool Convex::gatherContacts(const MatrixF& m, const Point3F& scale, CollisionList* out,
                            F32 tolerance)
{
   MatrixF aMatrix = m;
   aMatrix.scale(scale);
   MatrixF aInverse = aMatrix;
   aInverse.inverse();

   for (StateLink* link = mStateList.next; link != &mStateList; link = link->next)
   {
      CollisionState* state = link->state;
      if (link != state->linkA)
         state->swapSides();
      if (!(tolerance >= state->dist))
         continue;

      FeatureSet featuresA, featuresB;
      reserveFeatures(featuresA);
      reserveFeatures(featuresB);

      // collectFeatures may reach code that deletes convexes and with them
      // states of this list, this state and its partner among them; the
      // walk then ends with what it found rather than follow a freed link.
      const U32 serial = mStateSerial;
      collectFeatures(aMatrix, aInverse.mulV(-state->separation), &featuresA);
      if (mStateSerial != serial)
         break;
      const Convex* b = state->convexB;
      MatrixF bMatrix = b->getTransform();
      bMatrix.scale(b->getScale());
      MatrixF bInverse = bMatrix;
      bInverse.inverse();
      b->collectFeatures(bMatrix, bInverse.mulV(state->separation), &featuresB);
      if (mStateSerial != serial)
         break;

      collideFeatures(featuresA, featuresB, out, tolerance);
   }
   return out->count != 0;
}

bool collideFeatures(const FeatureSet& a, const FeatureSet& b, CollisionList* list,
                     F32 tolerance)
{
   for (const Point3F& p : a.vertexList)
      vertexContacts(b, p, list, false, tolerance);
   for (const Point3F& p : b.vertexList)
   {
      const U32 before = list->count;
      vertexContacts(a, p, list, true, tolerance);
      if (list->count != before)
      {
         Collision& last = list->collision[list->count - 1];
         last.material = U32(b.material);
         last.object = b.object;
      }
   }
   for (const FeatureEdge& edge : a.edgeList)
      edgeContacts(b, a, a.vertexList[edge.vertex[0]], a.vertexList[edge.vertex[1]], list,
                   tolerance);
   return true;
}

void vertexContacts(const FeatureSet& f, const Point3F& p, CollisionList* list, bool flip,
                    F32 tolerance)
{
   for (const FeatureFace& face : f.faceList)
   {
      if (isFull(list))
         return;
      const Point3F& va = f.vertexList[face.vertex[0]];
      const Point3F& vb = f.vertexList[face.vertex[1]];
      const Point3F& vc = f.vertexList[face.vertex[2]];
      const Point3F& n = face.normal;
      const F32 d = mDot(n, p - va);
      if (!(-tolerance <= d && d <= tolerance))
         continue;
      if (mDot(p - va, mCross(n, vb - va)) >= 0.0f || mDot(p - vb, mCross(n, vc - vb)) >= 0.0f ||
          mDot(p - vc, mCross(n, va - vc)) >= 0.0f)
         continue;
      appendContact(list, p, flip ? -n : n, d, f);
   }
}

void edgeContacts(const FeatureSet& f, const FeatureSet& g, const Point3F& a, const Point3F& b,
                  CollisionList* list, F32 tolerance)
{
   if (f.edgeList.empty())
      return;
   for (const FeatureEdge& edge : f.edgeList)
   {
      if (isFull(list))
         return;
      Point3F onSegment, onEdge;
      const F32 sq = segmentsClosest(a, b, f.vertexList[edge.vertex[0]],
                                     f.vertexList[edge.vertex[1]], &onSegment, &onEdge);
      if (!(sq <= tolerance * tolerance))
         continue;
      F32 dist = std::sqrt(sq);
      if (containsPoint(f, onSegment) || containsPoint(g, onEdge))
         dist = -dist;
      const Point3F normal = dist <= -NormalLimit || dist >= NormalLimit
                                 ? (onSegment - onEdge) * (1.0f / dist)
                                 : Point3F(0.0f, 0.0f, 0.0f);
      appendContact(list, onSegment, normal, dist, f);
   }
}

F32 segmentsClosest(const Point3F& start1, const Point3F& end1, const Point3F& start2,
                    const Point3F& end2, Point3F* out1, Point3F* out2)
{
   const Point3F d1 = end1 - start1;
   const Point3F d2 = end2 - start2;
   const Point3F r = start1 - start2;
   const F32 a = mDot(d1, d1);
   const F32 e = mDot(d2, d2);
   const F32 b = -mDot(d1, d2);
   const F32 c = mDot(d1, r);
   const F32 f = -mDot(d2, r);
   const F32 g = mDot(r, r);

   // The nearest points of the two lines solve a 2 x 2 system of this
   // determinant (never negative for real segments).
   const F32 det = std::fabs(a * e - b * b);
   if (F64(det) < ParallelLimit)
      return NoNearestPoints;
   const F32 sn = b * f - e * c;
   const F32 tn = b * c - a * f;
   if (sn < 0.0f || sn > det || tn < 0.0f || tn > det)
      return NoNearestPoints;

   const F32 s = sn / det;
   const F32 t = tn / det;
   *out1 = start1 + d1 * s;
   *out2 = start2 + d2 * t;
   const F64 ds = s, dt = t;
   return F32(std::fabs(ds * (a * ds + b * dt + 2.0 * c) + dt * (b * ds + e * dt + 2.0 * f) + g));
}

bool containsPoint(const FeatureSet& f, const Point3F& p)
{
   for (const FeatureFace& face : f.faceList)
      if (mDot(p - f.vertexList[face.vertex[0]], face.normal) > 0.0f)
         return false;
   return true;
}
