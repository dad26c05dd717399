// The 2-D drawing layer: colour and depth, lines, rectangles, textured
// quads, circular wipes and rotated squares.
#include "render/draw2D.h"

#include "dgl/textureManager.h"
#include "console/console.h"
#include "render/draw2D_local.h"
#include "render/renderDevice.h"

#include <algorithm>
#include <cmath>

// Turns shapes into vertex lists for the render device, taking colour and depth from this one
// shared state object, which the text code reads too. Most shapes set blend and combine modes,
// open a primitive with its exact vertex count, send the vertices and close it. Lines and outlines
// meet in cellLineVertices, rectangle fills in drawRectFillCorners, and the bitmap calls in
// GSurface::drawBitmapBlend, so a change to one of those reaches its whole family. The two square
// functions at the end set no modes, so their caller must have texture and blend state ready
// before calling.
Draw2DState gDraw2D;

namespace {

// Device values used here.
constexpr S32 BlendAlpha = 1;
constexpr S32 BlendAdditive = 2;
constexpr S32 BlendReverseSubtract = 3;
constexpr S32 BlendMultiply = 4;
constexpr S32 CombineOff = 2;
constexpr S32 CombineModulate = 4;

constexpr F32 DegreesToRadians = F32(M_PI / 180.0);

// Must run before beginPrimitive. Nothing restores these modes afterwards, so a textured shape
// that follows has to select CombineModulate again, as the wipe and the bitmap quad do for
// themselves.
void beginUntextured()
{
   setBlendMode(BlendAlpha);
   setTextureCombineMode(CombineOff);
}

// The position comes first and its attributes follow, the reverse of OpenGL's own immediate mode,
// where the vertex call comes last. Keep this order in new helpers, and use this one only with
// vertex formats that carry a colour.
void coloredVertex(F32 x, F32 y, F32 z, const ColorI& c)
{
   vertex3f(x, y, z);
   color4ub(c.red, c.green, c.blue, c.alpha);
}

void texturedVertex(F32 x, F32 y, F32 z, const ColorI& c, F32 u, F32 v)
{
   coloredVertex(x, y, z, c);
   texCoord2f(u, v);
}

// The clamp comes before the cast because converting an out-of-range float to U8 is undefined in
// C++. The cast drops the fraction: 0.5 gives 127.5 and is stored as 127, so getDrawColorF then
// reads back about 0.498.
U8 unitToByte(F32 value) { return U8(std::clamp(value, 0.0f, 1.0f) * 255.0f); }

// Codes 1 and 0 have the values of BlendOne and BlendZero, and lead to the modes chooseBlendMode
// picks for those destination factors, but without looking at a source factor. Any other code,
// such as the default -1, means ordinary alpha blending.
S32 blendFromFactorCode(S32 code)
{
   return code == 1 ? BlendAdditive : code == 0 ? BlendMultiply : BlendAlpha;
}

} // namespace

// --- colour and depth --------------------------------------------------------------

ColorI getDrawColor() { return gDraw2D.color; }

ColorF getDrawColorF()
{
   const F32 scale = 1.0f / 255.0f;
   const ColorI& c = gDraw2D.color;
   return ColorF(c.red * scale, c.green * scale, c.blue * scale, c.alpha * scale);
}

void setDrawColorF(const ColorF& color)
{
   gDraw2D.color = ColorI(unitToByte(color.red), unitToByte(color.green), unitToByte(color.blue),
                          unitToByte(color.alpha));
}

void setDrawColor(const ColorI& color) { gDraw2D.color = color; }
void resetDrawColor() { gDraw2D.color = ColorI(255, 255, 255, 255); }
void setDrawDepth(F32 depth) { gDraw2D.depth = depth; }
F32 getDrawDepth() { return gDraw2D.depth; }

// --- lines and rectangles --------------------------------------------------------------

namespace {

/// The two vertices of a line through the cells from (x1, y1) to (x2, y2),
/// both included.  Along its major axis the line runs from the first cell's
/// outer edge to the last cell's, so no pixel centre lies on an end (where
/// rasterizers differ, and OpenGL's own rule leaves the last pixel out);
/// across it the line keeps the cells' corner coordinates.
void cellLineVertices(F32 x1, F32 y1, F32 x2, F32 y2, const ColorI& color)
{
   const F32 dx = x2 - x1, dy = y2 - y1;
   // The longer of the two spans, so dividing by it gives a step of exactly one cell along the
   // major axis and at most one along the other.
   const F32 major = std::max(std::fabs(dx), std::fabs(dy));
   // A single cell runs one cell to the right.
   const F32 stepX = major > 0.0f ? dx / major : 1.0f;
   const F32 stepY = major > 0.0f ? dy / major : 0.0f;
   // An exact diagonal counts as running along x.
   const bool alongX = std::fabs(stepX) >= std::fabs(stepY);
   // Half a cell is added on the major axis only. For cells (2, 5) to (6, 5) the step is (1, 0)
   // and the offset (0.5, 0), so the vertices are (2, 5) and (7, 5), which span the five cells 2
   // to 6. With the ends swapped the step is -1 and the same two vertices come out in reverse
   // order.
   const F32 offsetX = 0.5f - (alongX ? 0.0f : 0.5f);
   const F32 offsetY = 0.5f - (alongX ? 0.5f : 0.0f);
   coloredVertex(x1 + offsetX - 0.5f * stepX, y1 + offsetY - 0.5f * stepY, 0.0f, color);
   coloredVertex(x2 + offsetX + 0.5f * stepX, y2 + offsetY + 0.5f * stepY, 0.0f, color);
}

} // namespace

void drawLine(S32 x1, S32 y1, S32 x2, S32 y2, const ColorI& color)
{
   beginUntextured();
   beginPrimitive(PrimLines, VertexPC, 2);
   cellLineVertices(F32(x1), F32(y1), F32(x2), F32(y2), color);
   endPrimitive();
}

void drawLinePoints(const Point2F& p1, const Point2F& p2, const ColorI& color)
{
   // The cast truncates toward zero, so 3.9 becomes cell 3 and -0.5 becomes cell 0.
   drawLine(S32(p1.x), S32(p1.y), S32(p2.x), S32(p2.y), color);
}

void drawRectOutlinePoints(const Point2F& a, const Point2F& b, const ColorI& color)
{
   // Four lines, so that each corner cell is drawn once: the top and bottom
   // rows whole, the sides between them.
   const F32 left = std::min(a.x, b.x), right = std::max(a.x, b.x);
   const F32 top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
   // Rows 10 and 11 leave nothing between them, so there are no sides. Rows 10 and 12 leave the
   // single row 11, and each side is then a line from a cell to itself, which cellLineVertices
   // makes one cell long.
   const bool sides = bottom - top >= 2.0f;
   beginUntextured();
   // Two vertices per line: the count announced here has to agree with the branch below.
   beginPrimitive(PrimLines, VertexPC, sides ? 8 : 4);
   cellLineVertices(left, top, right, top, color);
   cellLineVertices(left, bottom, right, bottom, color);
   if (sides)
   {
      cellLineVertices(left, top + 1.0f, left, bottom - 1.0f, color);
      cellLineVertices(right, top + 1.0f, right, bottom - 1.0f, color);
   }
   endPrimitive();
}

void drawRect(const RectF& rect, const ColorI& color)
{
   // The outline includes its second corner cell, hence the minus one: x 5 with width 10 covers
   // cells 5 to 14, the same columns drawRectFill covers from edge 5 to edge 15.
   drawRectOutlinePoints(rect.point,
                         Point2F(rect.point.x + rect.extent.x - 1.0f,
                                 rect.point.y + rect.extent.y - 1.0f),
                         color);
}

// Here the second corner is an outer edge and not a cell as in the outline: filling from x 10 to x
// 20 covers ten columns, 10 to 19.
void drawRectFillPoints(const Point2F& a, const Point2F& b, const ColorI& color)
{
   drawRectFillCorners(RectF(a, b - a), color, color, color, color);
}

void drawRectFillCorners(const RectF& rect, const ColorI& topLeft, const ColorI& topRight,
                         const ColorI& bottomRight, const ColorI& bottomLeft)
{
   const Point2F a = rect.point, b = rect.point + rect.extent;
   beginUntextured();
   const F32 z = gDraw2D.depth;
   beginPrimitive(PrimQuads, VertexPC, 4);
   // The corners go round the rectangle, down the left side and up the right, while the parameters
   // run the other way round; each colour must stay with its own corner.
   coloredVertex(a.x, a.y, z, topLeft);
   coloredVertex(a.x, b.y, z, bottomLeft);
   coloredVertex(b.x, b.y, z, bottomRight);
   coloredVertex(b.x, a.y, z, topRight);
   endPrimitive();
}

void drawRectFill(const RectF& rect, const ColorI& color)
{
   drawRectFillPoints(rect.point,
                      Point2F(rect.point.x + rect.extent.x, rect.point.y + rect.extent.y), color);
}

void drawTriangleFill(const Point2F& a, const Point2F& b, const Point2F& c, const ColorI& color)
{
   beginUntextured();
   const F32 z = gDraw2D.depth;
   beginPrimitive(PrimTriangles, VertexPC, 3);
   coloredVertex(a.x, a.y, z, color);
   coloredVertex(b.x, b.y, z, color);
   coloredVertex(c.x, c.y, z, color);
   endPrimitive();
}

// --- textured quads ----------------------------------------------------------------------

void GSurface::drawBitmapBlend(const TextureObject* texture, const RectF& dst, const RectF& src,
                               U32 flip, F32 angle, U32 mask, S32 blendMode, const ColorI* color)
{
   // Leaving here, before pushRenderState, keeps pushes and pops paired. This is also the null
   // check that drawBitmapSubRegion and drawBitmapStretchSubRegion rely on.
   if (!texture || dst.extent.x <= 0.0f || dst.extent.y <= 0.0f)
      return;
   // Only reports the odd source rectangle; the quad is still drawn with the coordinates it gives.
   if (src.extent.x <= 0.0f || src.extent.y <= 0.0f)
      Con::printf(" GSurface::drawBitmapBlend: routines assume normal rects for Texture: %s",
                  texture->name ? texture->name : "");

   // Texture coordinates are fractions of the texture's size, which may exceed the bitmap's: a
   // 100-texel bitmap in a 128-texel texture ends at u 0.78125. The lower bound of 1 keeps the
   // divisions valid for a texture of size zero.
   const F32 texWidth = F32(std::max(texture->texWidth, 1));
   const F32 texHeight = F32(std::max(texture->texHeight, 1));
   F32 uL = src.point.x / texWidth, uR = (src.point.x + src.extent.x) / texWidth;
   F32 vT = src.point.y / texHeight, vB = (src.point.y + src.extent.y) / texHeight;
   // Flipping exchanges texture coordinates and leaves the corners alone, so the image is mirrored
   // within its own rectangle first and the rotation then turns the mirrored image.
   if (flip & FlipX)
      std::swap(uL, uR);
   if (flip & FlipY)
      std::swap(vT, vB);

   // Corners in the order drawn: bottom-left, bottom-right, top-right, top-left.
   Point2F corners[4];
   // The unrotated case takes the edges straight from the rectangle, so no rounding from sine and
   // cosine can shift them.
   if (angle == 0.0f)
   {
      const F32 x0 = dst.point.x, y0 = dst.point.y;
      const F32 x1 = x0 + dst.extent.x, y1 = y0 + dst.extent.y;
      corners[0] = Point2F(x0, y1);
      corners[1] = Point2F(x1, y1);
      corners[2] = Point2F(x1, y0);
      corners[3] = Point2F(x0, y0);
   }
   else
   {
      const F32 a = angle * DegreesToRadians;
      const F32 s = std::sin(a), c = std::cos(a);
      const F32 hw = dst.extent.x * 0.5f, hh = dst.extent.y * 0.5f;
      const Point2F centre(dst.point.x + hw, dst.point.y + hh);
      // Same corner order as in the unrotated branch, since the u and v tables below are shared by
      // both.
      const Point2F offsets[4] = {{-hw, hh}, {hw, hh}, {hw, -hh}, {-hw, -hh}};
      for (int i = 0; i < 4; ++i)
         corners[i] = rotateOffset(offsets[i], s, c) + centre;
   }

   // Every state change from here to popRenderState is undone by it, so a new return in between
   // would leave the pushed state behind.
   pushRenderState();
   setBlendMode(blendMode);
   setTextureCombineMode(CombineModulate);
   setTexture(texture->handle, 0);
   // With colour and alpha writes off, this quad leaves no visible pixels and marks only the
   // stencil bit. MaskNone and MaskSilhouette match neither branch.
   if (mask == MaskSetStencil)
   {
      setColorWrite(0);
      setAlphaWrite(0);
      setStencilBit(S32(allocStencilBits(1)));
      setStencilMode(1);
      setAlphaTest(1);
   }
   else if (mask == MaskTestStencil)
      setStencilMode(2);

   const ColorI& c = color ? *color : gDraw2D.color;
   const F32 z = gDraw2D.depth;
   const F32 u[4] = {uL, uR, uR, uL};
   const F32 v[4] = {vB, vB, vT, vT};
   beginPrimitive(PrimQuads, VertexPCT, 4);
   for (int i = 0; i < 4; ++i)
      texturedVertex(corners[i].x, corners[i].y, z, c, u[i], v[i]);
   endPrimitive();
   popRenderState();
}

// The operation is judged first: reverse subtract ignores both factors, and subtract, min and max
// fall back to alpha. For an add, a zero destination means multiply whatever the source is, while
// a destination of one is additive only with source one or source alpha. So source alpha with one
// gives additive, but destination colour with one gives alpha.
S32 chooseBlendMode(U32 operation, U32 sourceFactor, U32 destinationFactor)
{
   if (operation == BlendOpReverseSubtract)
      return BlendReverseSubtract;
   if (operation != BlendOpAdd)
      return BlendAlpha;
   if (destinationFactor == BlendZero)
      return BlendMultiply;
   if (destinationFactor == BlendOne && (sourceFactor == BlendOne || sourceFactor == BlendSrcAlpha))
      return BlendAdditive;
   return BlendAlpha;
}

void drawBitmapBlendChoose(const TextureObject* texture, const RectF& destination,
                           const RectF& source, U32 flip, F32 angle, U32 mask, U32 operation,
                           U32 sourceFactor, U32 destinationFactor, const ColorI* color)
{
   GSurface::drawBitmapBlend(texture, destination, source, flip, angle, mask,
                             chooseBlendMode(operation, sourceFactor, destinationFactor), color);
}

void drawBitmap(const TextureObject* texture, const Point2F& point, U32 flip)
{
   // Checked here as well because the bitmap's size is read before drawBitmapBlend can make its
   // own check.
   if (!texture)
      return;
   const F32 w = F32(texture->bitmapWidth), h = F32(texture->bitmapHeight);
   GSurface::drawBitmapBlend(texture, RectF(point.x, point.y, w, h), RectF(0, 0, w, h), flip,
                             0.0f, MaskNone, BlendAlpha, nullptr);
}

void drawBitmapSubRegion(const TextureObject* texture, const Point2F& point, const RectF& source,
                         U32 flip)
{
   // Destination and source share one extent, so a texel maps to one unit of the current
   // projection.
   GSurface::drawBitmapBlend(texture, RectF(point, source.extent), source, flip, 0.0f, MaskNone,
                             BlendAlpha, nullptr);
}

void drawBitmapStretch(const TextureObject* texture, const RectF& destination, U32 flip,
                       F32 angle, bool silhouette, S32 factorCode, const ColorI* color)
{
   if (!texture)
      return;
   const RectF source(0, 0, F32(texture->bitmapWidth), F32(texture->bitmapHeight));
   GSurface::drawBitmapBlend(texture, destination, source, flip, angle,
                             silhouette ? MaskSilhouette : MaskNone,
                             blendFromFactorCode(factorCode), color);
}

void drawBitmapStretchSubRegion(const TextureObject* texture, const RectF& destination,
                                const RectF& source, U32 flip, F32 angle, U8 mask,
                                S32 factorCode, const ColorI* color)
{
   GSurface::drawBitmapBlend(texture, destination, source, flip, angle, mask,
                             blendFromFactorCode(factorCode), color);
}

// --- other shapes ----------------------------------------------------------------------------

void drawCircularWipe(const TextureObject* texture, const RectF& rect, F32 start, F32 end,
                      U32 segments, F32 angleOffset, S32 blendMode, const ColorI* color)
{
   // Zero segments would divide by zero in the step below.
   if (!texture || segments == 0)
      return;
   setBlendMode(blendMode);
   setTextureCombineMode(CombineModulate);
   setTexture(texture->handle, 0);

   const F32 turn = F32(2.0 * M_PI);
   // The step keeps its size whatever the range; only its sign follows the direction, so an end
   // below start sweeps backwards.
   const F32 step = end < start ? -turn / F32(segments) : turn / F32(segments);
   // More than one turn would lap the fan: it draws one full turn.
   const F32 k = std::min(std::fabs(end - start), 1.0f) * F32(segments);
   // Whole segments in the sweep. From 0 to 0.3 with 32 segments k is 9.6 and m is 9; a sweep
   // shorter than one segment draws nothing.
   const U32 m = U32(k);
   if (m == 0)
      return;

   const ColorI& c = color ? *color : gDraw2D.color;
   const F32 halfW = rect.extent.x * 0.5f, halfH = rect.extent.y * 0.5f;
   const F32 first = angleOffset * DegreesToRadians + start * turn;
   // Sine drives x and cosine y, which traces the ellipse inscribed in the rectangle. The texture
   // coordinates are the point's relative place in the rectangle, so the image stays still while
   // the wipe uncovers it.
   auto point = [&](F32 alpha) {
      const F32 s = std::sin(alpha), co = std::cos(alpha);
      texturedVertex(rect.point.x + halfW + s * halfW, rect.point.y + halfH + co * halfH, 0.0f, c,
                     (halfW + s * halfW) / rect.extent.x, (halfH + co * halfH) / rect.extent.y);
   };
   // One centre, m rim points and one closing point.
   beginPrimitive(PrimTriangleFan, VertexPCT, m + 2);
   texturedVertex(rect.point.x + halfW, rect.point.y + halfH, 0.0f, c, 0.5f, 0.5f);
   for (U32 i = 0; i < m; ++i)
      point(first + F32(i) * step);
   // The closing point carries the fraction: with k 9.6 the loop ends at step 8 and this point
   // lies at 9.6, so the last triangle spans 1.6 steps. For a full turn it falls on the first rim
   // point and closes the fan.
   point(first + F32(m) * step + (k - F32(m)) * step);
   endPrimitive();
}

void drawCircularWipeChoose(const TextureObject* texture, const RectF& rect, F32 start, F32 end,
                            U32 segments, F32 angleOffset, U32 operation, U32 sourceFactor,
                            U32 destinationFactor, const ColorI* color)
{
   drawCircularWipe(texture, rect, start, end, segments, angleOffset,
                    chooseBlendMode(operation, sourceFactor, destinationFactor), color);
}

// The angle goes straight to sine and cosine, in radians, unlike the degrees the bitmap calls
// take. The vertex format has no colour, so the drawing colour plays no part here.
void drawRotatedSquare(const Point2F& centre, F32 size, F32 angle)
{
   const F32 h = size * 0.5f;
   const F32 s = std::sin(angle), c = std::cos(angle);
   const Point2F offsets[4] = {{-h, -h}, {-h, h}, {h, h}, {h, -h}};
   const F32 u[4] = {0, 0, 1, 1};
   const F32 v[4] = {0, 1, 1, 0};
   beginPrimitive(PrimTriangleFan, VertexPT, 4);
   for (int i = 0; i < 4; ++i)
   {
      const Point2F p = rotateOffset(offsets[i], s, c) + centre;
      vertex3f(p.x, p.y, gDraw2D.depth);
      texCoord2f(u[i], v[i]);
   }
   endPrimitive();
}

void drawGroundSquare(const Point3F& point, F32 size, F32 angle)
{
   const F32 h = size * 0.5f;
   const F32 s = std::sin(angle), c = std::cos(angle);
   // The corners lie in the plane y = 0, and v runs against z: the edge at -h takes v 1.
   const F32 corners[4][2] = {{-h, -h}, {-h, h}, {h, h}, {h, -h}};  // (x, z)
   const F32 u[4] = {0, 0, 1, 1};
   const F32 v[4] = {1, 0, 0, 1};
   const MatrixF* modelview = getMatrixPtr(MatrixModelview);
   beginPrimitive(PrimTriangleFan, VertexPT, 4);
   for (int i = 0; i < 4; ++i)
   {
      // About the y axis: x' = c x + s z, z' = -s x + c z.
      const Point3F turned(c * corners[i][0] + s * corners[i][1], 0.0f,
                           -s * corners[i][0] + c * corners[i][1]);
      // The matrix is applied to the turned corner alone. The point's x and y are added after it,
      // so they are offsets in the transformed space, and the drawing depth takes the place of the
      // transformed z.
      const Point3F p = modelview->mulP(turned);
      vertex3f(p.x + point.x, p.y + point.y, gDraw2D.depth);
      texCoord2f(u[i], v[i]);
   }
   endPrimitive();
}
