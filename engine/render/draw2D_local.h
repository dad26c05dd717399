#pragma once
// The 2-D drawing layer's module state, shared by its files.

#include "math/mColor.h"
#include "math/mPoint.h"
#include "math/mRect.h"

struct Draw2DState
{
   ColorI color{255, 255, 255, 255};  ///< used when a call passes no colour
   F32 depth = 0.0f;                  ///< z of fills, bitmaps, text and squares
   RectF clipRect;                    ///< as last given, in canvas units
   RectF viewport;                    ///< as last given, in canvas units
   F32 viewportScale = 0.0f;          ///< viewport width / 640
   F32 frustum[6] = {};               ///< left, right, bottom, top, near, far
   bool ortho = false;
   F32 pixelsPerUnit = 0.0f;
};
extern Draw2DState gDraw2D;

/// An offset turned as the textured quads turn theirs: (c dx + s dy, -s dx + c dy),
/// with s and c the sine and cosine of the angle (counter-clockwise on screen).
inline Point2F rotateOffset(const Point2F& offset, F32 s, F32 c)
{
   return Point2F(c * offset.x + s * offset.y, -s * offset.x + c * offset.y);
}
