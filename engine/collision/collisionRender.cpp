// Debug drawing of collision volumes, poly lists and GJK states through the
// render device.  Everything is drawn in the current world matrix: callers
// that hold object-space volumes push the world matrix and multiply in the
// object's transform and scale first.  The volumes and poly lists push the
// render state and pop it, leaving the device as it found it; a GJK state
// draws in whatever state is current.
#include "collision/bspVolume.h"
#include "collision/clippedPolyList.h"
#include "collision/collision.h"
#include "collision/extrudedPolyList.h"
#include "collision/gjk.h"
#include "collision/polyhedron.h"
#include "render/renderDevice.h"

// The caller-array drawings point the device at the lists' own records:
// a position followed by one 32-bit word.
static_assert(sizeof(PolyListVertex) == 16);
static_assert(sizeof(BspVolume::Vertex) == 16);

namespace {

constexpr U32 RecordStride = 16;

void vertexColored(const Point3F& p, U8 r, U8 g, U8 b)
{
   vertex3f(p.x, p.y, p.z);
   color4ub(r, g, b, 255);
}

/// Lines drawn over the scene: no culling, depth tested but written,
/// opaque, untextured.
void setLineState()
{
   setCullMode(0);
   setDepthFunc(4);
   setDepthWrite(1);
   setBlendMode(0);
   setTextureCombineMode(2);
}

/// Three segments 0.2 long through the point along x, y and z, drawn at
/// once.
void drawCross(const Point3F& p, U8 r, U8 g, U8 b)
{
   const F32 half = 0.1f;
   for (S32 axis = 0; axis < 3; ++axis)
   {
      Point3F offset(0.0f, 0.0f, 0.0f);
      offset[axis] = half;
      vertexColored(p - offset, r, g, b);
      vertexColored(p + offset, r, g, b);
   }
   flushPrimitive();
}

} // namespace

void Polyhedron::render() const
{
   pushRenderState();
   setLineState();

   beginPrimitive(PrimLines, VertexPC, edgeList.size() * 2);
   for (const Edge& edge : edgeList)
   {
      vertexColored(pointList[edge.vertex[0]], 255, 0, 255);
      vertexColored(pointList[edge.vertex[1]], 255, 0, 255);
   }
   endPrimitive();

   beginPrimitive(PrimLines, VertexPC, planeList.size() * 2);
   for (U32 i = 0; i < planeList.size(); ++i)
   {
      Point3F centre(0.0f, 0.0f, 0.0f);
      U32 count = 0;
      for (const Edge& edge : edgeList)
         if (edge.face[0] == i || edge.face[1] == i)
         {
            centre += pointList[edge.vertex[0]] + pointList[edge.vertex[1]];
            count += 2;
         }
      // A plane that no edge bounds has no face to mark.
      if (count == 0)
         continue;
      centre /= F32(count);
      vertexColored(centre, 255, 255, 255);
      vertexColored(centre + planeList[i].getNormal() * 0.2f, 255, 255, 255);
   }
   endPrimitive();

   popRenderState();
}

void Polyhedron::renderExtruded(const Point3F& v, F32 t) const
{
   pushRenderState();
   setLineState();

   for (const Edge& edge : edgeList)
   {
      if (mDot(planeList[edge.face[0]].getNormal(), v) <= 0.0f &&
          mDot(planeList[edge.face[1]].getNormal(), v) <= 0.0f)
         continue;
      const Point3F& a = pointList[edge.vertex[0]];
      const Point3F& b = pointList[edge.vertex[1]];
      beginPrimitive(PrimLineStrip, VertexPC, 5);
      vertexColored(a, 127, 127, 127);
      vertexColored(b, 127, 127, 127);
      vertexColored(b + v, 127, 127, 127);
      vertexColored(a + v, 127, 127, 127);
      vertexColored(a, 127, 127, 127);
      endPrimitive();
      if (t <= 1.0f)
      {
         beginPrimitive(PrimLines, VertexPC, 2);
         vertexColored(a + v * t, 127, 127, 0);
         vertexColored(b + v * t, 127, 127, 0);
         endPrimitive();
      }
   }

   popRenderState();
}

void ClippedPolyList::render() const
{
   pushRenderState();
   setUserVertexArrays(VertexP, mVertexList.address(), mVertexList.size(), RecordStride);

   auto drawPolygons = [this](S32 fillMode, S32 blendMode, const ColorF& color) {
      setFillMode(fillMode);
      setBlendMode(blendMode);
      setTextureEnvColor(color);
      for (const Poly& poly : mPolyList)
         drawIndexedUserArrays(PrimTriangleFan, Index32, mIndexList.address(), poly.vertexStart,
                               poly.vertexCount);
   };
   setTextureCombineMode(0);
   drawPolygons(2, 1, ColorF(1.0f, 0.0f, 0.0f, 0.25f));  // translucent red faces
   drawPolygons(1, 0, ColorF(0.6f, 0.6f, 0.6f, 1.0f));   // grey outlines

   resetVertexSource();
   popRenderState();
}

void ExtrudedPolyList::render() const
{
   if (!mCollisionList || mCollisionList->count == 0)
      return;
   beginPrimitive(PrimLines, VertexPC, mCollisionList->count * 2);
   for (U32 i = 0; i < mCollisionList->count; ++i)
   {
      const Collision& c = mCollisionList->collision[i];
      vertexColored(c.point, 255, 255, 0);
      vertexColored(c.point + c.normal, 255, 255, 0);
   }
   endPrimitive();
}

void BspVolume::render() const
{
   pushRenderState();
   setUserVertexArrays(VertexP, mVertexList.address(), mVertexList.size(), RecordStride);
   setTextureCombineMode(0);
   setTextureEnvColor(ColorF(0.5f, 0.5f, 0.5f, 1.0f));
   for (const Volume& volume : mVolumeList)
      for (S32 e = volume.firstEdge; e != -1; e = mEdgeList[e].next)
         drawIndexedUserArrays(PrimLines, Index32, mEdgeList[e].vertex, 0, 2);
   resetVertexSource();
   popRenderState();
}

void GjkCollisionState::renderDebug() const
{
   // One cross at a time: the largest draw is a cross of 6 vertices.
   beginPrimitive(PrimLines, VertexPC, 6);
   const MatrixF& aToWorld = convexA->getTransform();
   const MatrixF& bToWorld = convexB->getTransform();
   for (S32 i = 0; i < 4; ++i)
      if (mSimplexBits & (1 << i))
      {
         drawCross(aToWorld.mulP(mSupportA[i]), 255, 255, 0);
         drawCross(bToWorld.mulP(mSupportB[i]), 255, 255, 0);
      }

   Point3F onA = mSupportA[0], onB = mSupportB[0];
   if (mSimplexBits)
      closestPoints(&onA, &onB);
   onA = aToWorld.mulP(onA);
   onB = bToWorld.mulP(onB);
   drawCross(onA, 255, 255, 0);
   drawCross(onB, 255, 255, 0);
   vertexColored(onA, 255, 255, 0);
   vertexColored(onB, 255, 255, 0);
   endPrimitive();
}
