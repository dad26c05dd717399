/*
 * Sweeps a polyhedron along a vector and records the polygons it meets first. extrude() turns each
 * face that looks along the vector into a prism of clip planes. Points fed in afterwards get a
 * mask against those planes, and end() has testPoly() clip the finished polygon to each prism and
 * turn its nearest distance into a sweep time. Call extrude(), setVelocity() and
 * setCollisionList() before feeding polygons, since masks, culling and the time limit depend on
 * them, and adjustCollisionTime() after the last one.
 */
#include "collision/extrudedPolyList.h"

#include "collision/collision.h"
#include "collision/polyClip_local.h"
#include "collision/polyhedron.h"
#include "platform/platformAssert.h"

ExtrudedPolyList::ExtrudedPolyList()
{
   mVertexList.reserve(64);
   mIndexList.reserve(128);
   mPlaneList.reserve(64);
   mPolyPlaneList.reserve(64);
}

void ExtrudedPolyList::extrude(const Polyhedron& polyhedron, const Point3F& vector)
{
   mVertexList.clear();
   mIndexList.clear();
   mPlaneList.clear();
   mPolyPlaneList.clear();
   mFaceShift = 0.0f;
   mExtrudedList.setSize(polyhedron.planeList.size());

   bool tooManyPlanes = false;
   for (U32 f = 0; f < polyhedron.planeList.size(); ++f)
   {
      ExtrudedFace& face = mExtrudedList[f];
      const PlaneF& plane = polyhedron.planeList[f];
      const F32 dot = mDot(plane.getNormal(), vector);
      face.planeMask = 0;
      face.active = dot > EqualEpsilon;
      if (!face.active)
         continue;
      if (mPlaneList.size() + 2 > MaxClipPlanes)
      {
         face.active = false;
         tooManyPlanes = true;
         continue;
      }
      // With a unit plane normal, dot is how far the face travels along its own normal, so
      // faceShift is FaceEpsilon as a fraction of the sweep: FaceEpsilon / 4 for a face that
      // travels 4 units.
      face.maxDistance = dot;
      face.faceShift = FaceEpsilon / dot;
      face.plane = plane;
      // The bit names the inverted plane pushed next, whose positive side lies behind the face, so
      // a set bit means outside the prism. The plane itself fills the odd slot, because addPoint()
      // walks the list in pairs.
      face.planeMask = 1u << mPlaneList.size();
      mPlaneList.push_back(PlaneF(-plane.x, -plane.y, -plane.z, -plane.d));
      mPlaneList.push_back(plane);
   }

   for (const Polyhedron::Edge& edge : polyhedron.edgeList)
   {
      ExtrudedFace& face0 = mExtrudedList[edge.face[0]];
      ExtrudedFace& face1 = mExtrudedList[edge.face[1]];
      if (!face0.active && !face1.active)
         continue;
      if (mPlaneList.size() + 2 > MaxClipPlanes)
      {
         // A face whose prism cannot be closed on this side would take
         // polygons beside it for hits: leave it out.
         face0.active = false;
         face1.active = false;
         tooManyPlanes = true;
         continue;
      }
      const Point3F& a = polyhedron.pointList[edge.vertex[0]];
      const Point3F& b = polyhedron.pointList[edge.vertex[1]];
      const PlaneF side = planeFromPoints(a + vector, a, b);
      mPlaneList.push_back(side);
      mPlaneList.push_back(PlaneF(-side.x, -side.y, -side.z, -side.d));
      // The two faces share the swept edge's planes with opposite senses. If the pair sits at 6
      // and 7, face0 gets bit 6 and face1 bit 7, so the order of edge.face decides which side is
      // outside for which face.
      const U32 bit = 1u << (mPlaneList.size() - 2);
      face0.planeMask |= bit;
      face1.planeMask |= bit << 1;
   }
   AssertWarn(!tooManyPlanes,
              formatAssertText("ExtrudedPolyList: a sweep needs more than %u clip planes; faces "
                               "beyond them are left out",
                               MaxClipPlanes));
}

void ExtrudedPolyList::setVelocity(const Point3F& velocity)
{
   mVelocity = velocity;
   if (velocity.x * velocity.x > EqualEpsilon || velocity.y * velocity.y > EqualEpsilon ||
       velocity.z * velocity.z > EqualEpsilon)
   {
      mNormalVelocity = velocity;
      mNormalVelocity.normalize();
      setInterestNormal(mNormalVelocity);
   }
   else
   {
      // A zero direction makes the facing test in end() compare 0 with 0, so no polygon is culled
      // there.
      mNormalVelocity.zero();
      clearInterestNormal();
   }
}

void ExtrudedPolyList::setCollisionList(CollisionList* list)
{
   mCollisionList = list;
   if (!list)
      return;
   list->count = 0;
   // Time 1 is the whole vector, so 2 stands for no hit yet; a first hit below it takes the branch
   // in end() that sets maxHeight and mFaceShift.
   list->t = 2.0f;
}

void ExtrudedPolyList::adjustCollisionTime()
{
   if (!mCollisionList || mCollisionList->count == 0)
      return;
   // Stops the sweep FaceEpsilon short of the surface: t 0.5 with a shift of 0.02 gives 0.48, and
   // t 0.01 gives 0. Each call subtracts the shift again.
   const F32 t = mCollisionList->t - mFaceShift;
   mCollisionList->t = t > 0.0f ? (t < 1.0f ? t : 1.0f) : 0.0f;
}

bool ExtrudedPolyList::isEmpty() const
{
   return !mCollisionList || mCollisionList->count == 0;
}

U32 ExtrudedPolyList::addPoint(const Point3F& p)
{
   PolyListVertex v;
   v.point = toListSpace(p);
   // One bit of every pair: the plane when the point is on its near side,
   // else its inverse.
   v.mask = 0;
   for (U32 i = 0; i < mPlaneList.size(); i += 2)
      v.mask |= mPlaneList[i].distToPlane(v.point) >= FaceEpsilon ? 1u << i : 1u << (i + 1);
   mVertexList.push_back(v);
   return mVertexList.size() - 1;
}

U32 ExtrudedPolyList::addPlane(const PlaneF& plane)
{
   mPolyPlaneList.push_back(toListSpace(plane));
   return mPolyPlaneList.size() - 1;
}

void ExtrudedPolyList::begin(U32 material, U32)
{
   mPoly.object = mCurrObject;
   mPoly.material = material;
   // Only the ring starts over; the vertices stay, so polygons can share points.
   mIndexList.clear();
}

void ExtrudedPolyList::plane(U32 v1, U32 v2, U32 v3)
{
   mPoly.plane =
      planeFromPoints(mVertexList[v1].point, mVertexList[v2].point, mVertexList[v3].point);
}

void ExtrudedPolyList::plane(const PlaneF& p)
{
   mPoly.plane = toListSpace(p);
}

void ExtrudedPolyList::plane(U32 index)
{
   mPoly.plane = mPolyPlaneList[index];
}

void ExtrudedPolyList::vertex(U32 vi)
{
   mIndexList.push_back(vi);
}

const PlaneF& ExtrudedPolyList::getIndexedPlane(U32 index)
{
   return mPolyPlaneList[index];
}

void ExtrudedPolyList::end()
{
   if (!mCollisionList || mCollisionList->count >= CollisionList::MaxCollisions)
      return;
   const Point3F polyNormal = mPoly.plane.getNormal();
   if (mDot(polyNormal, mNormalVelocity) > 0.0f)
      return;

   // Faces that meet the polygon from the front are tried first; only when
   // none of them touches it are the others.
   U32 candidates[MaxClipPlanes];
   U32 candidateCount = 0;
   for (U32 f = 0; f < mExtrudedList.size(); ++f)
   {
      ExtrudedFace& face = mExtrudedList[f];
      if (!face.active)
         continue;
      // With unit normals this is 1 for a head-on meeting and 0 for a polygon edge-on to the face.
      // The second pass and the choice of best reuse the stored value.
      face.faceDot = -mDot(face.plane.getNormal(), polyNormal);
      if (face.faceDot > 0.0f && testPoly(face))
         candidates[candidateCount++] = f;
   }
   if (candidateCount == 0)
      for (U32 f = 0; f < mExtrudedList.size(); ++f)
      {
         ExtrudedFace& face = mExtrudedList[f];
         if (face.active && !(face.faceDot > 0.0f) && testPoly(face))
            candidates[candidateCount++] = f;
      }
   if (candidateCount == 0)
      return;

   // The most head-on face wins, even if another candidate has an earlier time; on a tie the lower
   // face index stays.
   U32 best = candidates[0];
   for (U32 i = 1; i < candidateCount; ++i)
      if (mExtrudedList[candidates[i]].faceDot > mExtrudedList[best].faceDot)
         best = candidates[i];
   const ExtrudedFace& face = mExtrudedList[best];

   CollisionList& list = *mCollisionList;
   if (face.time > list.t + EqualEpsilon)
      return;
   // Hits within EqualEpsilon of the current time join the list and leave t alone; a clearly
   // earlier one restarts it. For an epsilon below 0.3, hits at 0.6, 0.3 and 0.3 leave the last
   // two.
   if (face.time >= list.t - EqualEpsilon)
   {
      if (face.height > list.maxHeight)
         list.maxHeight = face.height;
      if (face.faceShift > mFaceShift)
         mFaceShift = face.faceShift;
   }
   else
   {
      mFaceShift = face.faceShift;
      list.t = face.time;
      list.count = 0;
      list.maxHeight = face.height;
   }

   Collision& collision = list.collision[list.count++];
   collision.object = mPoly.object;
   collision.material = mPoly.material;
   collision.normal = polyNormal;
   collision.point = face.point;
   collision.faceDot = face.faceDot;
   collision.face = best;
}

bool ExtrudedPolyList::testPoly(ExtrudedFace& face)
{
   const U32 vertexCount = mVertexList.size();
   const U32 indexCount = mIndexList.size();

   U32 frontMask = 0;
   U32 backMask = 0;
   for (U32 i = 0; i < indexCount; ++i)
   {
      const U32 mask = mVertexList[mIndexList[i]].mask & face.planeMask;
      frontMask |= mask;
      backMask |= ~mask;
   }

   U32 ringStart = 0;
   if (frontMask != 0)
   {
      // A plane in both masks has vertices on either side and needs clipping. One in frontMask
      // alone has the whole polygon outside, which rejects it without clipping.
      const U32 crossMask = frontMask & backMask;
      if ((frontMask & ~crossMask) ||
          !PolyClip::clipRing(mVertexList, mIndexList, mPlaneList, crossMask, face.planeMask,
                              &ringStart))
      {
         mVertexList.setSize(vertexCount);
         mIndexList.setSize(indexCount);
         return false;
      }
   }

   F32 nearest = 1e30f;
   F32 height = -1e30f;
   Point3F point;
   for (U32 i = ringStart; i < mIndexList.size(); ++i)
   {
      const Point3F& p = mVertexList[mIndexList[i]].point;
      const F32 distance = face.plane.distToPlane(p);
      // A vertex slightly behind the face counts as distance 0, which keeps the time from going
      // negative. Among equal distances the last vertex gives the contact point.
      if (distance <= nearest)
      {
         nearest = distance > 0.0f ? distance : 0.0f;
         point = p;
      }
      if (p.z > height && distance < face.maxDistance)
         height = p.z;
   }
   // Drops what clipping appended, so the next face starts from the original ring and vertex
   // indices stay valid.
   mVertexList.setSize(vertexCount);
   mIndexList.setSize(indexCount);

   // An empty ring leaves nearest at 1e30 and fails here. A face travelling 2 units with a vertex
   // 0.5 ahead gets time 0.25; the epsilon can let a time pass 1, which adjustCollisionTime()
   // clamps.
   if (!(nearest < face.maxDistance + FaceEpsilon))
      return false;
   face.time = nearest / face.maxDistance;
   face.point = point;
   face.height = height;
   return true;
}
