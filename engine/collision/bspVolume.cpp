/*
 * Cuts a convex volume, held as an edge list, into pieces along the planes of a BSP tree, then
 * searches the pieces for the point lying least far along a direction. Volume 0 is the source, and
 * splitByTree appends one volume for each piece that reaches a leaf. Volumes share the vertex,
 * face and edge lists; a volume is just the head of a chain of edges linked by index and ended by
 * -1. A volume has to be built before it is split, and split before nearestAlong can find
 * anything. extrudeFace instead sweeps one face of volume 0 into a second object.
 */
#include "collision/bspVolume.h"

#include "collision/polyhedron.h"
#include "math/mBox.h"
#include "math/mMatrix.h"
#include "platform/platformAssert.h"

namespace {

PlaneF inverted(const PlaneF& p)
{
   return PlaneF(-p.x, -p.y, -p.z, -p.d);
}

}  // namespace

BspVolume::BspVolume()
{
   mVertexList.reserve(100);
   mFaceList.reserve(200);
   mEdgeList.reserve(100);
   mVolumeList.reserve(20);
}

// Passing the current head of a chain as next and keeping the returned index as the new head puts
// the edge at the front of that chain, which is how the split builds its pieces.
S32 BspVolume::appendEdge(S32 v0, S32 v1, S32 face0, S32 face1, S32 next)
{
   mEdgeList.push_back({{v0, v1}, {face0, face1}, next});
   return S32(mEdgeList.size()) - 1;
}

void BspVolume::buildBox(const MatrixF& m, const Box3F& box)
{
   Point3F points[8];
   PlaneF planes[6];
   buildBoxHull(m, box, points, planes);

   mVertexList.setSize(8);
   for (U32 i = 0; i < 8; ++i)
      mVertexList[i] = {points[i], 0};
   mFaceList.setSize(6);
   for (U32 i = 0; i < 6; ++i)
      mFaceList[i] = {planes[i], 1, 0};

   // Bottom, top and upright of each side face, all twelve in one chain.
   mEdgeList.setSize(12);
   // Corner i + 4 is the other end of the upright at corner i; faces 0 to 3 are the sides, 4 the
   // bottom and 5 the top. For i = 3, next wraps to 0: bottom edge 3-0, top edge 7-4, and upright
   // 3-7 shared by sides 3 and 2.
   for (S32 i = 0; i < 4; ++i)
   {
      const S32 next = (i + 1) % 4;
      mEdgeList[i * 3 + 0] = {{i, next}, {i, 4}, i * 3 + 1};
      mEdgeList[i * 3 + 1] = {{i + 4, next + 4}, {i, 5}, i * 3 + 2};
      mEdgeList[i * 3 + 2] = {{i, i + 4}, {i, (i + 3) % 4}, i * 3 + 3};
   }
   mEdgeList.last().next = -1;

   mVolumeList.setSize(1);
   mVolumeList[0] = {0, -1, nullptr};
   mStamp = 0;
}

// Works through the tree with an explicit stack of edge chains and nodes. Pieces are written as
// new edges and the source chain is left alone, so volume 0 still describes the unsplit shape
// afterwards. A root without children yields one volume that shares volume 0's chain.
void BspVolume::splitByTree(SceneObject* object, const BspNode* root)
{
   if (!root || mVolumeList.empty())
      return;

   struct Pending
   {
      S32 chain;
      const BspNode* node;
   };
   Vector<Pending> stack(50);
   stack.push_back({mVolumeList[0].firstEdge, root});
   while (!stack.empty())
   {
      const Pending item = stack.last();
      stack.pop_back();
      const BspNode* node = item.node;
      if (!node->front && !node->back)
      {
         mVolumeList.push_back({item.chain, node->value, object});
         continue;
      }

      // The cut face seen from the front piece (F) and from the back one.
      const PlaneF& plane = node->plane;
      const S32 faceF = S32(mFaceList.size());
      // The front piece lies on the positive side, so its cut face needs the inverted plane to
      // look outwards; the back piece uses the plane as it is, at faceF + 1.
      mFaceList.push_back({inverted(plane), 0, 0});
      mFaceList.push_back({plane, 0, 0});
      const S32 vertexStart = S32(mVertexList.size());
      // Successive splits get separate pairs of tags: stamp 0 gives 2 and 3, stamp 1 gives 4 and
      // 5. Sides found by an earlier split are therefore not taken for this one's, and no tags
      // need clearing.
      const S32 base = S32(2 * mStamp + 2);
      ++mStamp;

      S32 frontChain = -1;
      S32 backChain = -1;
      for (S32 e = item.chain; e != -1;)
      {
         const Edge edge = mEdgeList[e];  // a copy: edges are appended below
         e = edge.next;

         // Vertices are classified once per split: base in front, base + 1
         // behind.  A tag left by any other operation is not a side.
         bool inFront[2];
         for (U32 k = 0; k < 2; ++k)
         {
            Vertex& v = mVertexList[edge.vertex[k]];
            if (v.tag != base && v.tag != base + 1)
               v.tag = plane.distToPlane(v.position) >= 0.0f ? base : base + 1;
            inFront[k] = v.tag == base;
         }
         if (inFront[0] == inFront[1])
         {
            S32& chain = inFront[0] ? frontChain : backChain;
            chain = appendEdge(edge.vertex[0], edge.vertex[1], edge.face[0], edge.face[1], chain);
            continue;
         }

         if (!addCutVertex(plane, mVertexList[edge.vertex[0]].position,
                           mVertexList[edge.vertex[1]].position))
            continue;
         const S32 cut = S32(mVertexList.size()) - 1;
         const S32 frontEnd = inFront[0] ? edge.vertex[0] : edge.vertex[1];
         const S32 backEnd = inFront[0] ? edge.vertex[1] : edge.vertex[0];
         backChain = appendEdge(backEnd, cut, edge.face[0], edge.face[1], backChain);
         frontChain = appendEdge(frontEnd, cut, edge.face[0], edge.face[1], frontChain);

         // The second cut found on a face closes that face's edge along the
         // cut plane, on both pieces.
         for (S32 f : edge.face)
         {
            if (f < 0 || f >= S32(mFaceList.size()))
               continue;
            // A cut index below vertexStart is left from an earlier split, or is the initial 0,
            // and counts as no cut yet. When a plane crosses four parallel edges of a box, each
            // piece gets 4 whole edges, 4 halves and 4 closing edges, 12 again.
            const S32 firstCut = mFaceList[f].firstCut;
            if (firstCut < vertexStart)
               mFaceList[f].firstCut = cut;
            else
            {
               backChain = appendEdge(firstCut, cut, f, faceF + 1, backChain);
               frontChain = appendEdge(firstCut, cut, f, faceF, frontChain);
            }
         }
      }

      // A piece on a side without a child is dropped and makes no volume.
      if (node->front && frontChain != -1)
         stack.push_back({frontChain, node->front});
      if (node->back && backChain != -1)
         stack.push_back({backChain, node->back});
   }
}

bool BspVolume::nearestAlong(const Point3F& direction, BspVolumeHit& hit)
{
   if (mVolumeList.size() < 2)
      return false;
   // With an object already in hit, its distance stands as the bound to beat, so one hit can be
   // passed through several volumes and keep the nearest result.
   if (!hit.object)
      hit.distance = 1.0e30f;
   ++mStamp;
   const S32 stamp = S32(mStamp);

   auto isSplitFace = [this](S32 f) {
      // Faces made by a split have primary 0, those of the built shape 1. Vertices count only on
      // edges that touch a split face, so a piece that was never cut gives no hit.
      return f >= 0 && f < S32(mFaceList.size()) && mFaceList[f].primary == 0;
   };

   S32 bestVertex = -1;
   U32 bestVolume = 0;
   for (U32 vol = 1; vol < mVolumeList.size(); ++vol)
      for (S32 e = mVolumeList[vol].firstEdge; e != -1; e = mEdgeList[e].next)
      {
         const Edge& edge = mEdgeList[e];
         if (!isSplitFace(edge.face[0]) && !isSplitFace(edge.face[1]))
            continue;
         for (S32 vi : edge.vertex)
         {
            Vertex& v = mVertexList[vi];
            if (v.tag == stamp)
               continue;
            v.tag = stamp;
            const F32 distance = mDot(v.position, direction);
            if (distance < hit.distance)
            {
               hit.distance = distance;
               bestVertex = vi;
               bestVolume = vol;
            }
         }
      }
   if (bestVertex < 0)
      return false;

   const Volume& volume = mVolumeList[bestVolume];
   hit.point = mVertexList[bestVertex].position;
   hit.object = volume.object;
   hit.value = volume.value;
   // Of the faces meeting at the vertex, the one turned most against the direction supplies the
   // plane. For direction (0, 0, -1), a normal of (0, 0, 1) scores -1 and beats a side face at 0.
   F32 least = 1.0f;
   for (S32 e = volume.firstEdge; e != -1; e = mEdgeList[e].next)
   {
      const Edge& edge = mEdgeList[e];
      if (edge.vertex[0] != bestVertex && edge.vertex[1] != bestVertex)
         continue;
      for (S32 f : edge.face)
      {
         if (f < 0 || f >= S32(mFaceList.size()))
            continue;
         const F32 dot = mDot(mFaceList[f].plane.getNormal(), direction);
         if (dot < least)
         {
            least = dot;
            hit.plane = mFaceList[f].plane;
         }
      }
   }
   return true;
}

// Each edge of face f yields a side face, a near edge and a far edge, and each vertex an upright
// along vector. A four-sided face gives 8 vertices, 6 faces and 12 edges. An index out of range
// leaves out empty, without a volume, because the lists are cleared first.
void BspVolume::extrudeFace(U32 f, const Point3F& vector, BspVolume& out)
{
   AssertFatal(&out != this, "BspVolume::extrudeFace: a volume cannot extrude into itself");
   if (&out == this)
      return;
   out.mEdgeList.clear();
   out.mFaceList.clear();
   out.mVertexList.clear();
   out.mVolumeList.clear();
   if (f >= mFaceList.size() || mVolumeList.empty())
      return;
   ++mStamp;

   const PlaneF plane = mFaceList[f].plane;
   out.mFaceList.push_back({inverted(plane), 1, 0});
   out.mFaceList.push_back({plane, 1, 0});

   // The upright made for each vertex of the face, so that the two edges
   // meeting at a vertex share it.  Vertex tags are stamped as well, but
   // tags left by a split can exceed this stamp, so they cannot say which
   // uprights this extrusion made.
   Vector<S32> uprightOf;
   uprightOf.setSize(mVertexList.size());
   for (S32& u : uprightOf)
      u = -1;

   for (S32 e = mVolumeList[0].firstEdge; e != -1; e = mEdgeList[e].next)
   {
      const Edge edge = mEdgeList[e];
      if (edge.face[0] != S32(f) && edge.face[1] != S32(f))
         continue;
      const S32 side = S32(out.mFaceList.size());
      out.mFaceList.push_back({plane, 1, 0});

      S32 upright[2];
      for (U32 k = 0; k < 2; ++k)
      {
         const S32 x = edge.vertex[k];
         if (uprightOf[x] < 0)
         {
            const S32 edgeIndex = S32(out.mEdgeList.size());
            mVertexList[x].tag = S32(mStamp) + edgeIndex;
            const Point3F& p = mVertexList[x].position;
            const S32 bottom = S32(out.mVertexList.size());
            out.mVertexList.push_back({p, 0});
            out.mVertexList.push_back({p + vector, 0});
            uprightOf[x] = out.appendEdge(bottom, bottom + 1, -1, -1, edgeIndex + 1);
         }
         upright[k] = uprightOf[x];
         Edge& u = out.mEdgeList[upright[k]];
         if (u.face[0] == -1)
            u.face[0] = side;
         else
            u.face[1] = side;
      }
      // Copies, because the appends below can move the edge list.
      const Edge u0 = out.mEdgeList[upright[0]];
      const Edge u1 = out.mEdgeList[upright[1]];
      // Edges are linked forwards here: size + 1 is the index following the one this edge is about
      // to take. The last link, which would point past the end, is closed after the loop.
      out.appendEdge(u0.vertex[0], u1.vertex[0], 0, side, S32(out.mEdgeList.size()) + 1);
      out.appendEdge(u0.vertex[1], u1.vertex[1], 1, side, S32(out.mEdgeList.size()) + 1);
   }

   if (!out.mEdgeList.empty())
      out.mEdgeList.last().next = -1;
   out.mVolumeList.push_back({out.mEdgeList.empty() ? -1 : 0, -1, nullptr});
}

// Appends the point where the line through p1 and p2 meets the plane; the caller finds it as the
// last vertex. From z = 2 to z = -6 against the plane z = 0, c is -8 and s is -2 / -8 = 0.25,
// which lands on z = 0. An edge parallel to the plane has c = 0 and adds nothing.
bool BspVolume::addCutVertex(const PlaneF& plane, const Point3F& p1, const Point3F& p2)
{
   const Point3F edge = p2 - p1;
   const F32 c = mDot(plane.getNormal(), edge);
   if (c == 0.0f)
      return false;
   const F32 s = -plane.distToPlane(p1) / c;
   mVertexList.push_back({p1 + edge * s, 0});
   return true;
}
