// Debug shapes for collision and editor drawing: a box through the
// immediate writer, a sphere and a cylinder through GLU quadrics, all in the
// world stack.

#include "render/renderDevice_local.h"

#include <cmath>

namespace {

/// Pushes the world matrix moved to a point and makes the device's state
/// current, for a quadric that OpenGL draws itself.
void beginQuadric(GLUquadric* quadric, const Point3F& at, F32 r, F32 g, F32 b, F32 a)
{
   pushMatrix(MatrixWorld);
   translateMatrix(MatrixWorld, at.x, at.y, at.z);
   prepareDraw(PrepareAll);
   gGL.Color4f(r, g, b, a);
   // A wire frame either way: lines over filled state, filled over wire state.
   gGL.QuadricDrawStyle(quadric, gRenderDevice.state().fillMode == 2 ? GLU_LINE : GLU_FILL);
   gGL.QuadricNormals(quadric, GLU_SMOOTH);
}

}  // namespace

void drawDebugBox(const Point3F& lo, const Point3F& hi, F32 r, F32 g, F32 b, F32 a)
{
   const Point3F corners[8] = {
      {lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z},
      {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z},
   };
   static const U8 kFaces[6][4] = {{0, 1, 2, 3}, {3, 2, 6, 7}, {7, 6, 5, 4},
                                   {4, 5, 1, 0}, {5, 6, 2, 1}, {7, 4, 0, 3}};
   static const F32 kNormals[6][3] = {{-1, 0, 0}, {0, 1, 0},  {1, 0, 0},
                                      {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
   beginPrimitive(PrimQuads, VertexPCN, 24);
   for (U32 face = 0; face < 6; ++face)
      for (U32 k = 0; k < 4; ++k)
      {
         const Point3F& p = corners[kFaces[face][k]];
         vertex3f(p.x, p.y, p.z);
         color4f(r, g, b, a);
         normal3f(kNormals[face][0], kNormals[face][1], kNormals[face][2]);
      }
   endPrimitive();
}

void drawBillboard(const Point3F& position, F32 edge, F32 rotation)
{
   // The rows of the view-world rotation are the camera's right and up axes
   // in the world stack's space.
   MatrixF viewWorld;
   getMatrix(MatrixModelview, &viewWorld);
   Point3F right(viewWorld(0, 0), viewWorld(0, 1), viewWorld(0, 2));
   Point3F up(viewWorld(1, 0), viewWorld(1, 1), viewWorld(1, 2));
   if (right.len() > 0.0f)
      right.normalize();
   if (up.len() > 0.0f)
      up.normalize();
   const F32 angle = rotation * 0.0174532925f;
   const F32 c = std::cos(angle);
   const F32 s = std::sin(angle);
   const F32 half = edge * 0.5f;
   const Point3F x = (right * c + up * s) * half;
   const Point3F y = (up * c - right * s) * half;
   const Point3F corners[4] = {position - x - y, position + x - y, position + x + y,
                               position - x + y};
   static const F32 kTexCoords[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
   beginPrimitive(PrimQuads, VertexPCT, 4);
   for (U32 k = 0; k < 4; ++k)
   {
      vertex3f(corners[k].x, corners[k].y, corners[k].z);
      color4f(1.0f, 1.0f, 1.0f, 1.0f);
      texCoord2f(kTexCoords[k][0], kTexCoords[k][1]);
   }
   endPrimitive();
}

void drawDebugSphere(const Point3F& centre, F32 radius, F32 r, F32 g, F32 b, F32 a)
{
   RenderDevice& d = gRenderDevice;
   if (!d.sphereQuadric)
      d.sphereQuadric = gGL.NewQuadric();
   if (!d.sphereQuadric)
      return;
   beginQuadric(d.sphereQuadric, centre, r, g, b, a);
   gGL.Sphere(d.sphereQuadric, radius, 12, 8);
   popMatrix(MatrixWorld);
}

void drawDebugCylinder(const Point3F& baseCentre, F32 radius, F32 height, F32 r, F32 g, F32 b,
                       F32 a)
{
   RenderDevice& d = gRenderDevice;
   if (!d.cylinderQuadric)
      d.cylinderQuadric = gGL.NewQuadric();
   if (!d.cylinderQuadric)
      return;
   beginQuadric(d.cylinderQuadric, baseCentre, r, g, b, a);
   gGL.Cylinder(d.cylinderQuadric, radius, radius, height, 12, 4);
   popMatrix(MatrixWorld);
}
