// The render device's matrix stacks, the viewport stack, projections and
// point projection for picking.

#include "math/mQuat.h"
#include "render/renderDevice_local.h"

#include <cmath>
#include <utility>

namespace {

/// The stack of an index, or null for an index that names none.
inline MatrixStack* stackOf(U32 index)
{
   // The products MatrixModelview and MatrixFull have no stack, so the operations that change a
   // matrix ignore them.
   return index < RenderDevice::StackCount ? &gRenderDevice.stacks[index] : nullptr;
}

inline void markChanged(MatrixStack* stack)
{
   // Readers can compare serials to learn whether a matrix changed since they last looked.
   ++stack->serial;
   stack->changed = true;
}

}  // namespace

void pushMatrix(U32 index)
{
   RenderDevice& d = gRenderDevice;
   MatrixStack* stack = stackOf(index);
   if (!stack)
      return;
   // The copy leaves the current matrix equal to the old one, so nothing is marked as changed. A
   // push on a full stack is ignored while its pop still takes a matrix off, so nesting must stay
   // within the capacity.
   if (stack->depth < stack->capacity)
   {
      d.matrices[stack->top + 1] = d.matrices[stack->top];
      ++stack->top;
      ++stack->depth;
   }
   // The viewport stack keeps its own depth and limit, apart from the projection's.
   if (index == MatrixProjection && d.viewportDepth < S32(RenderDevice::ViewportDepth))
   {
      d.viewports[d.viewportDepth] = d.viewports[d.viewportDepth - 1];
      ++d.viewportDepth;
   }
}

void popMatrix(U32 index)
{
   RenderDevice& d = gRenderDevice;
   MatrixStack* stack = stackOf(index);
   if (!stack)
      return;
   // The bottom matrix is never popped, so there is always a current one.
   if (stack->depth > 1)
   {
      --stack->top;
      --stack->depth;
      markChanged(stack);
   }
   if (index == MatrixProjection && d.viewportDepth > 1)
   {
      --d.viewportDepth;
      stack->changed = true;  // the viewport travels with the projection
   }
}

void loadIdentityMatrix(U32 index)
{
   if (MatrixStack* stack = stackOf(index))
   {
      gRenderDevice.matrices[stack->top].identity();
      markChanged(stack);
   }
}

void setMatrix(U32 index, const MatrixF* matrix)
{
   MatrixStack* stack = stackOf(index);
   if (!stack || !matrix)
      return;
   // The matrix is copied, so the caller's need not outlive the call.
   gRenderDevice.matrices[stack->top] = *matrix;
   markChanged(stack);
}

void multMatrix(U32 index, const MatrixF* m)
{
   MatrixStack* stack = stackOf(index);
   if (!stack || !m)
      return;
   gRenderDevice.matrices[stack->top].mul(*m);
   markChanged(stack);
}

void translateMatrix(U32 index, F32 x, F32 y, F32 z)
{
   MatrixF m;
   m.setPosition(Point3F(x, y, z));
   multMatrix(index, &m);
}

void scaleMatrix(U32 index, F32 x, F32 y, F32 z)
{
   MatrixF m;
   m.scale(Point3F(x, y, z));
   multMatrix(index, &m);
}

void rotateMatrix(U32 index, F32 degrees, F32 axisX, F32 axisY, F32 axisZ)
{
   MatrixF m;
   // The angle is converted in double precision and then narrowed; 90 degrees becomes about 1.5708
   // radians.
   AngAxisF(Point3F(axisX, axisY, axisZ), F32(F64(degrees) * M_DEG2RAD_D)).setMatrix(&m);
   multMatrix(index, &m);
}

const MatrixF* getMatrixPtr(U32 index)
{
   // The result points into the device. For a stack it is the current cell, which later changes
   // overwrite; for a product it is a shared result that the next request recomputes. Copy the
   // matrix to keep it.
   RenderDevice& d = gRenderDevice;
   if (index < RenderDevice::StackCount)
      return &d.top(index);
   if (index == MatrixModelview)
   {
      d.modelview.mul(d.top(MatrixView), d.top(MatrixWorld));
      return &d.modelview;
   }
   if (index == MatrixFull)
   {
      // Recomputed on each request, so asking for the full product also refreshes the modelview
      // that an earlier caller may still point to.
      d.modelview.mul(d.top(MatrixView), d.top(MatrixWorld));
      d.full.mul(d.top(MatrixProjection), d.modelview);
      return &d.full;
   }
   return nullptr;
}

void getMatrix(U32 index, MatrixF* out)
{
   if (!out)
      return;
   // An index that names no matrix leaves out untouched.
   if (const MatrixF* m = getMatrixPtr(index))
      *out = *m;
}

S32 getMatrixDepth(U32 index)
{
   const MatrixStack* stack = stackOf(index);
   return stack ? stack->depth : -1;
}

U32 getMatrixSerial(U32 index)
{
   const MatrixStack* stacks = gRenderDevice.stacks;
   if (index < RenderDevice::StackCount)
      return stacks[index].serial;
   // Serials only count up, so a change to either part changes the sum: view 3 and world 5 give 8,
   // and one more world change gives 9.
   if (index == MatrixModelview)
      return stacks[MatrixWorld].serial + stacks[MatrixView].serial;
   if (index == MatrixFull)
      return stacks[MatrixWorld].serial + stacks[MatrixView].serial +
             stacks[MatrixProjection].serial;
   return 0;
}

void setViewportRect(const RectF& rect)
{
   gRenderDevice.viewport() = rect;
   // Flags the projection without raising its serial, since the matrix itself is the same.
   gRenderDevice.stacks[MatrixProjection].changed = true;
}

RectF getViewportRect()
{
   return gRenderDevice.viewport();
}

void getViewportRect(F32* x, F32* y, F32* w, F32* h)
{
   const RectF& v = gRenderDevice.viewport();
   if (x)
      *x = v.point.x;
   if (y)
      *y = v.point.y;
   if (w)
      *w = v.extent.x;
   if (h)
      *h = v.extent.y;
}

void loadOrthoProjection(F32 left, F32 right, F32 bottom, F32 top, F32 nearDist, F32 farDist)
{
   MatrixF m;
   makeOrthoMatrix(&m, left, right, bottom, top, nearDist, farDist);
   // Replaces the current projection instead of multiplying it; push first to get the old one back
   // later.
   setMatrix(MatrixProjection, &m);
}

void loadFrustumProjection(F32 left, F32 right, F32 bottom, F32 top, F32 nearDist, F32 farDist)
{
   MatrixF m;
   makeFrustumMatrix(&m, left, right, bottom, top, nearDist, farDist);
   setMatrix(MatrixProjection, &m);
}

namespace {

/// m x (x, y, z, 1) into out[4]: each stage of the projection starts again
/// from w = 1.  Inline, since picking projects many points.
inline void transformPoint(const F32* m, F32 x, F32 y, F32 z, F32* out)
{
   // Matrices are row-major with the translation in elements 3, 7 and 11.
   out[0] = m[0] * x + m[1] * y + m[2] * z + m[3];
   out[1] = m[4] * x + m[5] * y + m[6] * z + m[7];
   out[2] = m[8] * x + m[9] * y + m[10] * z + m[11];
   out[3] = m[12] * x + m[13] * y + m[14] * z + m[15];
}

/// out = a x b, for 4 x 4 row-major matrices.
inline void multiply(const F32* a, const F32* b, F32* out)
{
   // out must not be a or b, as its elements are written while both are still being read.
   for (S32 r = 0; r < 4; ++r)
      for (S32 c = 0; c < 4; ++c)
         out[r * 4 + c] = a[r * 4] * b[c] + a[r * 4 + 1] * b[4 + c] + a[r * 4 + 2] * b[8 + c] +
                          a[r * 4 + 3] * b[12 + c];
}

}  // namespace

bool projectPoint(const Point3F& point, const MatrixF* world, const MatrixF* view,
                  const MatrixF* projection, const RectF& viewport, Point3F* out)
{
   if (!world || !view || !projection || !out)
      return false;
   F32 a[4], b[4];
   // The two arrays take turns as input and output. The w of the world and view stages is dropped,
   // so those matrices are expected to leave w at 1.
   transformPoint(world->m, point.x, point.y, point.z, a);
   transformPoint(view->m, a[0], a[1], a[2], b);
   transformPoint(projection->m, b[0], b[1], b[2], a);
   // Only a w of exactly zero is refused; a point with a negative w still gets a position.
   if (a[3] == 0.0f)
      return false;
   // Combines the divide by w with the move from -1..1 to 0..1. With x = 1 and w = 2, k is 0.25
   // and sx is 0.75, which is pixel 600 in a viewport 800 wide starting at 0.
   const F32 k = 0.5f / a[3];
   const F32 sx = k * a[0] + 0.5f;
   const F32 sy = k * a[1] + 0.5f;
   const F32 sz = k * a[2] + 0.5f;
   out->x = viewport.point.x + viewport.extent.x * sx;
   // Clip space runs upward and the viewport downward, so y is measured from the bottom edge: sy =
   // 0.75 in a height of 600 from 0 gives 150.
   out->y = viewport.point.y + viewport.extent.y - viewport.extent.y * sy;
   out->z = sz;
   return true;
}

namespace {

/// Inverts m in place by Gauss-Jordan elimination beside the identity; false
/// for a zero or NaN pivot.  A row below the diagonal is swapped up when its
/// element is larger in magnitude than the diagonal's (the last such row).
bool invertGaussJordan(F32 m[4][4], F32 inv[4][4])
{
   // Each row operation on m is repeated on inv, so once m has become the identity, inv holds the
   // inverse.
   for (S32 r = 0; r < 4; ++r)
      for (S32 c = 0; c < 4; ++c)
         inv[r][c] = r == c ? 1.0f : 0.0f;

   for (S32 j = 0; j < 4; ++j)
   {
      // The swap also rescues a zero on the diagonal when a row below has a usable element in that
      // column.
      S32 swapRow = -1;
      for (S32 r = j + 1; r < 4; ++r)
         if (std::fabs(m[r][j]) > std::fabs(m[j][j]))
            swapRow = r;
      if (swapRow >= 0)
         for (S32 c = 0; c < 4; ++c)
         {
            std::swap(m[j][c], m[swapRow][c]);
            std::swap(inv[j][c], inv[swapRow][c]);
         }

      const F32 pivot = m[j][j];
      if (pivot == 0.0f || std::isnan(pivot))
         return false;
      // Taken before the loop, which turns the pivot itself into 1.
      const F32 scale = F32(1.0 / F64(pivot));
      for (S32 c = 0; c < 4; ++c)
      {
         m[j][c] *= scale;
         inv[j][c] *= scale;
      }
      for (S32 r = 0; r < 4; ++r)
      {
         if (r == j)
            continue;
         // Kept in a local because the first pass that reaches column j overwrites m[r][j].
         const F32 f = m[r][j];
         for (S32 c = 0; c < 4; ++c)
         {
            m[r][c] -= f * m[j][c];
            inv[r][c] -= f * inv[j][c];
         }
      }
   }
   return true;
}

}  // namespace

bool unprojectPoint(F32 x, F32 y, F32 depth, const MatrixF* world, const MatrixF* view,
                    const MatrixF* projection, const RectF& viewport, Point3F* out)
{
   if (!world || !view || !projection || !out)
      return false;
   F32 modelview[16], m[4][4], inv[4][4];
   // Builds projection x view x world, the order in which projectPoint applies them to a point.
   // The inversion then uses m up as its working space.
   multiply(view->m, world->m, modelview);
   multiply(projection->m, modelview, &m[0][0]);
   if (!invertGaussJordan(m, inv))
      return false;

   // Undoes projectPoint's viewport step: in an 800 x 600 viewport at the origin, x = 600 gives
   // 0.5 and y = 150 gives 0.5. The viewport's width and height must not be zero.
   const F32 nx = 2.0f * (x - viewport.point.x) / viewport.extent.x - 1.0f;
   const F32 ny = 2.0f * (viewport.point.y + viewport.extent.y - y) / viewport.extent.y - 1.0f;
   const F32 nz = 2.0f * depth - 1.0f;
   F32 r[4];
   for (S32 i = 0; i < 4; ++i)
      r[i] = inv[i][0] * nx + inv[i][1] * ny + inv[i][2] * nz + inv[i][3];
   if (r[3] == 0.0f)
      return false;
   // The inverse yields a point scaled by its own w, so dividing by it gives the position in the
   // space the world matrix starts from.
   out->x = r[0] / r[3];
   out->y = r[1] / r[3];
   out->z = r[2] / r[3];
   return true;
}
