// The 2-D drawing layer: the clip rectangle, the viewport and the projection
// frustum of 3-D views.  The clip rectangle and the viewport are given in
// canvas units and mapped to window pixels through the canvas's GUI viewport.
#include "render/draw2D.h"

#include "platformSDL/platformVideo.h"
#include "render/draw2D_local.h"
#include "render/renderDevice.h"

namespace {

/// Turns the world's z-up axes into OpenGL's y-up ones.
const MatrixF& axisMatrix()
{
   static const MatrixF axes = [] {
      MatrixF m;
      const F32 rows[16] = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1};
      for (int i = 0; i < 16; ++i)
         m[i] = rows[i];
      return m;
   }();
   return axes;
}

/// The rectangle's corners in window pixels, as a position and extent.
RectF toWindow(const RectF& rect)
{
   const Point2F a = Video::globalToScreenCoord(rect.point);
   const Point2F b = Video::globalToScreenCoord(rect.point + rect.extent);
   return RectF(a.x, a.y, b.x - a.x, b.y - a.y);
}

void updatePixelsPerUnit()
{
   Draw2DState& s = gDraw2D;
   const F32 span = s.frustum[1] - s.frustum[0];
   s.pixelsPerUnit = span != 0.0f ? s.viewport.extent.x / span : 0.0f;
   if (!s.ortho)
      s.pixelsPerUnit *= s.frustum[4];
}

void loadFrustum(F32 left, F32 right, F32 bottom, F32 top, F32 nearDist, F32 farDist, bool ortho)
{
   if (ortho)
      loadOrthoProjection(left, right, bottom, top, nearDist, farDist);
   else
      loadFrustumProjection(left, right, bottom, top, nearDist, farDist);
   Draw2DState& s = gDraw2D;
   const F32 planes[6] = {left, right, bottom, top, nearDist, farDist};
   for (int i = 0; i < 6; ++i)
      s.frustum[i] = planes[i];
   s.ortho = ortho;
   updatePixelsPerUnit();
}

} // namespace

void setClipRect(const RectF& rect, bool resetWorld)
{
   setScissorEnable(1);
   setScissorRect(toWindow(rect));
   if (resetWorld)
      loadIdentityMatrix(MatrixWorld);
   gDraw2D.clipRect = rect;
}

RectF getClipRect() { return gDraw2D.clipRect; }

void setFrustum(F32 left, F32 right, F32 bottom, F32 top, F32 nearDist, F32 farDist, bool ortho)
{
   loadFrustum(left, right, bottom, top, nearDist, farDist, ortho);
   multMatrix(MatrixProjection, &axisMatrix());
}

void setOrthoFrustum(F32 left, F32 right, F32 bottom, F32 top, F32 nearDist, F32 farDist)
{
   loadFrustum(left, right, bottom, top, nearDist, farDist, true);
}

void setPerspectiveFrustum(F32 left, F32 right, F32 bottom, F32 top, F32 nearDist, F32 farDist)
{
   loadFrustum(left, right, bottom, top, nearDist, farDist, false);
}

void getFrustum(F32* left, F32* right, F32* bottom, F32* top, F32* nearDist, F32* farDist)
{
   F32* out[6] = {left, right, bottom, top, nearDist, farDist};
   for (int i = 0; i < 6; ++i)
      if (out[i])
         *out[i] = gDraw2D.frustum[i];
}

bool isOrthoProjection() { return gDraw2D.ortho; }

void setViewport(const RectF& rect)
{
   setViewportRect(toWindow(rect));
   gDraw2D.viewport = rect;
   gDraw2D.viewportScale = rect.extent.x * 0.0015625f;
   updatePixelsPerUnit();
}

RectF getViewport() { return gDraw2D.viewport; }
F32 getViewportScale() { return gDraw2D.viewportScale; }
F32 getPixelsPerUnit() { return gDraw2D.pixelsPerUnit; }

F32 projectRadius(F32 distance, F32 radius) { return radius / distance * gDraw2D.pixelsPerUnit; }
