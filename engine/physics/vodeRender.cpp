// Debug drawing of physics geometry through the render device: every shape
// is drawn filled (when asked) and then as lines over it, untextured, depth
// tested less or equal, in the state it pushed and pops again.
#include "physics/vode_local.h"

#include "render/renderDevice.h"

namespace vode {

namespace {

constexpr S32 FillLines = 1;
constexpr S32 FillSolid = 2;
constexpr S32 TexturingOff = 2;
constexpr S32 DepthLessEqual = 4;

/// Draws one shape in each pass: filled in the fill colour when asked,
/// then as lines in the line colour.
template <typename Draw>
void drawPasses(const ColorF& lineColor, bool drawFilled, const ColorF& fillColor, Draw draw)
{
   pushRenderState();
   setTextureCombineMode(TexturingOff);
   // Less or equal lets the line pass through at the very depth the fill has just drawn; a strict
   // less would reject lines lying on the filled faces.
   setDepthFunc(DepthLessEqual);
   setLineWidth(3.0f);
   if (drawFilled)
   {
      setFillMode(FillSolid);
      draw(fillColor);
   }
   setFillMode(FillLines);
   draw(lineColor);
   popRenderState();
}

} // namespace

void renderSphere(F32 radius, const ColorF& lineColor, bool drawFilled, const ColorF& fillColor)
{
   // Centred on the origin: the world matrix in force at the call decides where the sphere
   // appears, so a caller sets it first, as renderOdeGeom does.
   drawPasses(lineColor, drawFilled, fillColor, [radius](const ColorF& c) {
      drawDebugSphere(Point3F(0.0f, 0.0f, 0.0f), radius, c.red, c.green, c.blue, c.alpha);
   });
}

void renderBox(const Point3F& halfExtents, const ColorF& lineColor, bool drawFilled,
               const ColorF& fillColor)
{
   // Capturing by reference is enough, since drawPasses runs the lambda before it returns and
   // keeps no copy.
   drawPasses(lineColor, drawFilled, fillColor, [&halfExtents](const ColorF& c) {
      drawDebugBox(-halfExtents, halfExtents, c.red, c.green, c.blue, c.alpha);
   });
}

void renderCapsule(F32 radius, F32 length, const ColorF& lineColor, bool drawFilled,
                   const ColorF& fillColor)
{
   const F32 half = length / 2.0f;
   drawPasses(lineColor, drawFilled, fillColor, [radius, length, half](const ColorF& c) {
      drawDebugSphere(Point3F(0.0f, 0.0f, half), radius, c.red, c.green, c.blue, c.alpha);
      drawDebugCylinder(Point3F(0.0f, 0.0f, -half), radius, length, c.red, c.green, c.blue,
                        c.alpha);
      drawDebugSphere(Point3F(0.0f, 0.0f, -half), radius, c.red, c.green, c.blue, c.alpha);
   });
}

void renderOdeGeom(dGeomID geom, bool capsules, const ColorF& lineColor, bool drawFilled,
                   const ColorF& fillColor)
{
   if (!geom)
      return;
   MatrixF transform;
   makeTransform(&transform, dGeomGetPosition(geom), dGeomGetRotation(geom));
   // Every path through the switch must reach the pop below, also for a class that draws nothing;
   // a return from a case would leave the matrix stack one deeper.
   pushMatrix(MatrixWorld);
   multMatrix(MatrixWorld, &transform);
   switch (dGeomGetClass(geom))
   {
   case dSphereClass:
      renderSphere(F32(dGeomSphereGetRadius(geom)), lineColor, drawFilled, fillColor);
      break;
   case dBoxClass:
   {
      dVector3 lengths;
      dGeomBoxGetLengths(geom, lengths);
      // ODE gives full side lengths and renderBox takes halves: sides 2, 4, 6 become 1, 2, 3,
      // drawn from (-1, -2, -3) to (1, 2, 3).
      renderBox(Point3F(F32(lengths[0]), F32(lengths[1]), F32(lengths[2])) * 0.5f, lineColor,
                drawFilled, fillColor);
      break;
   }
   case dCapsuleClass:
      if (capsules)
      {
         dReal radius, length;
         dGeomCapsuleGetParams(geom, &radius, &length);
         renderCapsule(F32(radius), F32(length), lineColor, drawFilled, fillColor);
      }
      break;
   default:
      break;
   }
   popMatrix(MatrixWorld);
}

// Passing false for capsules means a holder with a capsule geom draws nothing here; a holder whose
// geom is null is turned away by renderOdeGeom.
void renderGeom(const GeomHolder& holder, const ColorF& lineColor, bool drawFilled,
                const ColorF& fillColor)
{
   renderOdeGeom(holder.getGeom(), false, lineColor, drawFilled, fillColor);
}

} // namespace vode
