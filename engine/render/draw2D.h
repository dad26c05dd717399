#pragma once
// The 2-D drawing layer: lines, rectangles, textured quads, text, circular
// wipes and rotated squares, written as immediate primitives of the render
// device; the 2-D clip rectangle, the drawing colour and depth; and the
// viewport and projection frustum of 3-D views.  Every GUI control, the
// canvas and the cursor draw through it.
//
// Coordinates are those of the current projection (the GUI draws in canvas
// units, y downward); only the clip rectangle and the viewport are mapped to
// window pixels here.  Rectangles are position plus extent.
//
// State: lines, rectangles and text set the blend and texture-combine modes
// they need and leave them set; only the textured quad pushes and pops the
// render state, so its stencil, alpha-test and write-mask settings end with
// the call.  Filled rectangles, bitmaps, text and rotated squares lie at the
// drawing depth; lines, outlines and wipes at z 0.
//
// Text: a run is one quad list, sent to the device only when the glyph page
// changes, so a run from one page is one draw.  Units without a glyph are
// skipped and close up; a tab advances three spaces.  Main thread only.

#include "math/mColor.h"
#include "math/mPoint.h"
#include "math/mRect.h"
#include "platform/types.h"

class GFont;
struct TextureObject;

/// How text is decorated; passed to the text operations by their callers.
struct TextStyle
{
   F32 rotation = 0.0f;        ///< degrees; text turns about its start point
   Point2F shadowOffset{0, 0}; ///< drop shadow offset; only positive axes draw one
   ColorI shadowColor{0, 0, 0, 255};
   F32 outlineWidth = 0.0f;    ///< above 0: six outline passes around the text
   ColorI outlineColor{0, 0, 0, 255};
   F32 strikeWidth = 0.0f;     ///< above 0: a strike-through line of this width
   ColorI strikeColor{255, 0, 0, 255};  ///< used only when opaque, else red
};

/// Value codes of the flip, mask, blend-operation and blend-factor
/// enumerations (the cursor and bitmap controls name them in script).
enum BitmapFlip : U32
{
   FlipNone = 0,
   FlipX = 1,
   FlipY = 2,
   FlipXY = 3,
};
enum BitmapMask : U32
{
   MaskNone = 0,
   MaskSilhouette = 1,  ///< draws like MaskNone
   MaskSetStencil = 2,  ///< writes the quad's shape into a stencil bit
   MaskTestStencil = 3, ///< draws only where that bit is set
};
enum BlendOperation : U32
{
   BlendOpAdd = 0,
   BlendOpSubtract = 1,
   BlendOpReverseSubtract = 2,
   BlendOpMin = 3,
   BlendOpMax = 4,
};
enum BlendFactor : U32
{
   BlendZero = 0,
   BlendOne = 1,
   BlendSrcAlpha = 2,
   BlendOneMinusSrcAlpha = 3,
   BlendDstAlpha = 4,
   BlendOneMinusDstAlpha = 5,
   BlendSrcColor = 6,
   BlendOneMinusSrcColor = 7,
   BlendDstColor = 8,
   BlendOneMinusDstColor = 9,
};

// --- colour, depth, clipping -----------------------------------------------------

ColorI getDrawColor();
ColorF getDrawColorF();
/// Each channel clamped to [0, 1], times 255, truncated.
void setDrawColorF(const ColorF& color);
void setDrawColor(const ColorI& color);
/// Opaque white.
void resetDrawColor();
void setDrawDepth(F32 depth);
F32 getDrawDepth();

/// Maps the rectangle (canvas units) to window pixels, turns the scissor
/// test on with it, and with resetWorld loads the identity world matrix.
void setClipRect(const RectF& rect, bool resetWorld = true);
RectF getClipRect();

// --- lines and rectangles (blend 1, texturing off, left set) ----------------------
//
// Lines and outlines are drawn through the unit cells they name, both end
// cells included: the vertices sit at the cells' centres, and a line's end
// goes one cell further along it, since OpenGL leaves out a line's last
// pixel.

void drawLine(S32 x1, S32 y1, S32 x2, S32 y2, const ColorI& color);
/// The coordinates truncated to integers.
void drawLinePoints(const Point2F& p1, const Point2F& p2, const ColorI& color);
/// A closed line strip through the four corner cells.
void drawRectOutlinePoints(const Point2F& corner1, const Point2F& corner2, const ColorI& color);
/// Outline from (x, y) to (x + w - 1, y + h - 1).
void drawRect(const RectF& rect, const ColorI& color);
void drawRectFillPoints(const Point2F& corner1, const Point2F& corner2, const ColorI& color);
/// Filled from (x, y) to (x + w, y + h).
void drawRectFill(const RectF& rect, const ColorI& color);
/// A filled triangle in one colour.
void drawTriangleFill(const Point2F& a, const Point2F& b, const Point2F& c, const ColorI& color);
/// Filled with a colour per corner, interpolated across the rectangle.
void drawRectFillCorners(const RectF& rect, const ColorI& topLeft, const ColorI& topRight,
                         const ColorI& bottomRight, const ColorI& bottomLeft);

// --- textured quads (a null colour means the drawing colour) ------------------------

namespace GSurface {
/// The one textured-quad routine: source in texels of the bitmap, flip bits,
/// angle in degrees about the destination's centre (positive turns the image
/// counter-clockwise), a BitmapMask and a device blend mode.
void drawBitmapBlend(const TextureObject* texture, const RectF& destination, const RectF& source,
                     U32 flip, F32 angle, U32 mask, S32 blendMode, const ColorI* color);
} // namespace GSurface

/// The device blend mode of a blend operation and its two factors.
S32 chooseBlendMode(U32 operation, U32 sourceFactor, U32 destinationFactor);
void drawBitmapBlendChoose(const TextureObject* texture, const RectF& destination,
                           const RectF& source, U32 flip, F32 angle, U32 mask, U32 operation,
                           U32 sourceFactor, U32 destinationFactor, const ColorI* color);
/// The whole bitmap at its own size.
void drawBitmap(const TextureObject* texture, const Point2F& point, U32 flip = FlipNone);
/// A source rectangle at its own size.
void drawBitmapSubRegion(const TextureObject* texture, const Point2F& point, const RectF& source,
                         U32 flip = FlipNone);
/// The whole bitmap stretched; factor code 1 additive, 0 multiply, else alpha.
void drawBitmapStretch(const TextureObject* texture, const RectF& destination,
                       U32 flip = FlipNone, F32 angle = 0.0f, bool silhouette = false,
                       S32 factorCode = -1, const ColorI* color = nullptr);
void drawBitmapStretchSubRegion(const TextureObject* texture, const RectF& destination,
                                const RectF& source, U32 flip = FlipNone, F32 angle = 0.0f,
                                U8 mask = MaskNone, S32 factorCode = -1,
                                const ColorI* color = nullptr);

// --- other shapes -------------------------------------------------------------------

/// The part of a turn from start to end (fractions of a turn, at most one
/// turn) of the texture, as a fan of segments per turn from the rectangle's
/// centre; angle 0 is the bottom centre, increasing counter-clockwise.
void drawCircularWipe(const TextureObject* texture, const RectF& rect, F32 start, F32 end,
                      U32 segments, F32 angleOffset, S32 blendMode, const ColorI* color);
void drawCircularWipeChoose(const TextureObject* texture, const RectF& rect, F32 start, F32 end,
                            U32 segments, F32 angleOffset, U32 operation, U32 sourceFactor,
                            U32 destinationFactor, const ColorI* color);
/// A square turned by angle (radians) about its centre, in the caller's
/// texture and blend state, without colour.
void drawRotatedSquare(const Point2F& centre, F32 size, F32 angle);
/// A square in the ground plane turned about the y axis and carried through
/// the view-world matrix.
void drawGroundSquare(const Point3F& point, F32 size, F32 angle);

// --- text (a null colour means the drawing colour; the style may be null) ------------
// Each gives the run's advance in pixels (the point's x when nothing is drawn).

U32 drawTextUTF16N(GFont* font, const Point2F& point, const UTF16* text, U32 n,
                   const ColorI* color = nullptr, const TextStyle* style = nullptr);
U32 drawTextUTF16(GFont* font, const Point2F& point, const UTF16* text,
                  const ColorI* color = nullptr, const TextStyle* style = nullptr);
/// UTF-8 text is converted in frame-temporary memory.
U32 drawTextN(GFont* font, const Point2F& point, const UTF8* text, U32 n,
              const ColorI* color = nullptr, const TextStyle* style = nullptr);
U32 drawText(GFont* font, const Point2F& point, const UTF8* text, const ColorI* color = nullptr,
             const TextStyle* style = nullptr);

/// Sees every UTF-8 run drawText and drawTextN are given (its first n bytes)
/// with its point and colour, before it is drawn: how tests read what an
/// overlay wrote.  Null removes it.
typedef void (*TextDrawObserver)(const Point2F& point, const UTF8* text, U32 n, const ColorI& color);
void setTextDrawObserver(TextDrawObserver observer);

// --- projection and viewport ---------------------------------------------------------

/// Loads the projection and multiplies the axis matrix onto it (the world's
/// z axis points up, OpenGL's y axis does).
void setFrustum(F32 left, F32 right, F32 bottom, F32 top, F32 nearDist, F32 farDist,
                bool ortho = false);
void setOrthoFrustum(F32 left, F32 right, F32 bottom, F32 top, F32 nearDist, F32 farDist);
void setPerspectiveFrustum(F32 left, F32 right, F32 bottom, F32 top, F32 nearDist, F32 farDist);
void getFrustum(F32* left, F32* right, F32* bottom, F32* top, F32* nearDist, F32* farDist);
bool isOrthoProjection();
/// Maps the rectangle (canvas units) to window pixels for the device viewport.
void setViewport(const RectF& rect);
RectF getViewport();
/// The viewport's width / 640.
F32 getViewportScale();
F32 getPixelsPerUnit();
/// radius / distance x pixels per unit.
F32 projectRadius(F32 distance, F32 radius);
