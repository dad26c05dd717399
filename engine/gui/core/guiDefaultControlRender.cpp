// The standard frames of controls (see the header).
#include "gui/core/guiDefaultControlRender.h"

#include "gui/core/guiTypes.h"
#include "render/draw2D.h"

namespace {

// Whole-number corners for line drawing, where x1 and y1 are the last column and row inside the
// rectangle. The sum is truncated, not its parts: x = 10.5 with width 20.5 gives x0 = 10 and x1 =
// 30, where truncating first would give 29.
struct LineCorners
{
   S32 x0, y0, x1, y1;
   explicit LineCorners(const RectF& r)
       : x0(S32(r.point.x)), y0(S32(r.point.y)), x1(S32(r.point.x + r.extent.x - 1.0f)),
         y1(S32(r.point.y + r.extent.y - 1.0f))
   {
   }
};

// Names the axes along which a cell is stretched, and so also the axes along which drawPiece
// insets its source.
enum Stretch
{
   Whole,
   Horizontal,
   Vertical,
   Both,
};

/// A cell at its own size, or stretched over the destination from its rectangle
/// inset by one texel along the stretched axes.
void drawPiece(const GuiControlProfile* profile, S32 index, const RectF& destination,
               Stretch stretch)
{
   const TextureObject* texture = profile->mTextureHandle.getObject();
   const RectF& cell = profile->mBitmapArrayRects[U32(index)];
   if (stretch == Whole)
   {
      // Only the destination's corner is used here, which is why callers pass a zero extent for
      // whole pieces.
      drawBitmapSubRegion(texture, destination.point, cell);
      return;
   }
   RectF source = cell;
   if (stretch == Horizontal || stretch == Both)
   {
      // One texel is dropped at each end: a cell 16 wide starting at texel 32 is sampled from 33
      // with width 14. A stretched cell must therefore be more than 2 texels long on that axis.
      source.point.x += 1.0f;
      source.extent.x -= 2.0f;
   }
   if (stretch == Vertical || stretch == Both)
   {
      source.point.y += 1.0f;
      source.extent.y -= 2.0f;
   }
   drawBitmapStretchSubRegion(texture, destination, source);
}

bool hasCells(const GuiControlProfile* profile, S32 first, S32 count)
{
   // drawFrame and drawPiece index the cells without checks of their own, so this test has to come
   // first. Nine cells from first = 9 need an array of at least 18. A negative first, as from
   // group 0, is refused, and so is a null profile.
   return profile && first >= 0 && S32(profile->mBitmapArrayRects.size()) >= first + count;
}

/// The frame of cells first .. first + 8, or of eight cells without the centre.
void drawFrame(const RectF& r, const GuiControlProfile* profile, S32 first, bool withCentre)
{
   resetDrawColor();
   const auto& cells = profile->mBitmapArrayRects;
   // Cell numbers within the frame.
   const S32 topLeft = first, top = first + 1, topRight = first + 2, left = first + 3;
   const S32 centre = first + 4;
   // Without a centre the later cells move down by one. From first = 0, right, bottom-left, bottom
   // and bottom-right are 5, 6, 7, 8 with a centre and 4, 5, 6, 7 without. The centre's number
   // then equals that of the right edge, so it may only be used when withCentre is true.
   const S32 right = withCentre ? first + 5 : first + 4;
   const S32 bottomLeft = right + 1, bottom = right + 2, bottomRight = right + 3;
   auto size = [&](S32 i) { return cells[U32(i)].extent; };
   const F32 x = r.point.x, y = r.point.y, w = r.extent.x, h = r.extent.y;

   // The corners are set against the outer edges of the frame: in a frame 100 wide at x = 0, a
   // right corner 8 wide starts at 92.
   drawPiece(profile, topLeft, RectF(x, y, 0, 0), Whole);
   drawPiece(profile, topRight, RectF(x + w - size(topRight).x, y, 0, 0), Whole);
   drawPiece(profile, bottomLeft, RectF(x, y + h - size(bottomLeft).y, 0, 0), Whole);
   drawPiece(profile, bottomRight,
             RectF(x + w - size(bottomRight).x, y + h - size(bottomRight).y, 0, 0), Whole);
   // The edge fills the gap between its two corners: width 100 with corners 8 wide leaves 84,
   // starting at x + 8. The frame must be at least as wide as both corners together for this width
   // not to go negative.
   drawPiece(profile, top,
             RectF(x + size(topLeft).x, y, w - size(topLeft).x - size(topRight).x, size(top).y),
             Horizontal);
   drawPiece(profile, bottom,
             RectF(x + size(bottomLeft).x, y + h - size(bottom).y,
                   w - size(bottomLeft).x - size(bottomRight).x, size(bottom).y),
             Horizontal);
   // The side edges are measured by the heights of the corners on their own side, so the left and
   // right edges may differ in length.
   drawPiece(profile, left,
             RectF(x, y + size(topLeft).y, size(left).x, h - size(topLeft).y - size(bottomLeft).y),
             Vertical);
   drawPiece(profile, right,
             RectF(x + w - size(right).x, y + size(topRight).y, size(right).x,
                   h - size(topRight).y - size(bottomRight).y),
             Vertical);
   // The centre is bounded by the edge pieces, not the corners. Where corners are larger than the
   // edges, it reaches over their inner parts, as it is drawn last.
   if (withCentre)
      drawPiece(profile, centre,
                RectF(x + size(left).x, y + size(top).y, w - size(left).x - size(right).x,
                      h - size(top).y - size(bottom).y),
                Both);
}

} // namespace

void renderFilledBorder(const RectF& bounds, const ColorI& borderColor, const ColorI& fillColor)
{
   drawRect(bounds, borderColor);
   // The fill is inset by one unit on each side to leave the outline visible: a 10 by 10 box at
   // (0, 0) is filled from (1, 1) with 8 by 8.
   drawRectFill(RectF(bounds.point.x + 1, bounds.point.y + 1, bounds.extent.x - 2,
                      bounds.extent.y - 2),
                fillColor);
}

void renderProfileFilledBorder(const RectF& bounds, const GuiControlProfile* profile)
{
   renderFilledBorder(bounds, profile->mBorderColor, profile->mFillColor);
}

void renderBorder(const RectF& bounds, const GuiControlProfile* profile)
{
   // A null profile is accepted here, but the bevel and edge box functions below read the profile
   // at once and need a valid one.
   if (!profile)
      return;
   const LineCorners c(bounds);
   const GuiControlProfile& p = *profile;
   switch (p.mBorder)
   {
   case -3:
      drawThreePieceBorder(bounds, 1, profile);
      break;
   case -2:
      drawNinePieceBorder(bounds, 1, profile);
      break;
   case -1:
      if (hasCells(profile, 0, 8))
         drawFrame(bounds, profile, 0, false);
      else
         drawNinePieceBorder(bounds, 1, profile);
      break;
   case 1:
      drawRect(bounds, p.mBorderColor);
      break;
   case 2:
      // Two one-pixel rings, one shifted by (1, 1) from the other, give an etched line. The
      // mBorderColorNA ring runs from (x0, y0) to (x1 - 1, y1 - 1), the mBevelColorHL ring from
      // (x0 + 1, y0 + 1) to (x1, y1). The lines share no pixels, so their order does not matter.
      drawLine(c.x0 + 1, c.y0 + 1, c.x0 + 1, c.y1 - 2, p.mBevelColorHL);
      drawLine(c.x0 + 2, c.y0 + 1, c.x1 - 2, c.y0 + 1, p.mBevelColorHL);
      drawLine(c.x1, c.y0, c.x1, c.y1, p.mBevelColorHL);
      drawLine(c.x0, c.y1, c.x1 - 1, c.y1, p.mBevelColorHL);
      drawLine(c.x0, c.y0, c.x1 - 1, c.y0, p.mBorderColorNA);
      drawLine(c.x0, c.y0 + 1, c.x0, c.y1 - 1, p.mBorderColorNA);
      drawLine(c.x0 + 1, c.y1 - 1, c.x1 - 1, c.y1 - 1, p.mBorderColorNA);
      drawLine(c.x1 - 1, c.y0 + 1, c.x1 - 1, c.y1 - 2, p.mBorderColorNA);
      break;
   case 3:
      // A sunken look two pixels deep: the outer ring has mBevelColorHL at the bottom and right
      // and mBorderColorNA at the top and left, and the inner ring has mFillColor and
      // mBevelColorLL in the same places. The inside is not filled.
      drawLine(c.x0, c.y1, c.x1, c.y1, p.mBevelColorHL);
      drawLine(c.x1, c.y0, c.x1, c.y1 - 1, p.mBevelColorHL);
      drawLine(c.x0 + 1, c.y1 - 1, c.x1 - 1, c.y1 - 1, p.mFillColor);
      drawLine(c.x1 - 1, c.y0 + 1, c.x1 - 1, c.y1 - 2, p.mFillColor);
      drawLine(c.x0, c.y0, c.x0, c.y1 - 1, p.mBorderColorNA);
      drawLine(c.x0 + 1, c.y0, c.x1 - 1, c.y0, p.mBorderColorNA);
      drawLine(c.x0 + 1, c.y0 + 1, c.x0 + 1, c.y1 - 2, p.mBevelColorLL);
      drawLine(c.x0 + 2, c.y0 + 1, c.x1 - 2, c.y0 + 1, p.mBevelColorLL);
      break;
   case 4:
      // A raised look: mBevelColorHL at the top and left, mBevelColorLL at the bottom and right,
      // and a second line inside the latter two only. Unlike drawRaisedBevelBox, this fills
      // nothing.
      drawLine(c.x0, c.y0, c.x0, c.y1 - 1, p.mBevelColorHL);
      drawLine(c.x0 + 1, c.y0, c.x1, c.y0, p.mBevelColorHL);
      drawLine(c.x0, c.y1, c.x1, c.y1, p.mBevelColorLL);
      drawLine(c.x1, c.y0 + 1, c.x1, c.y1 - 1, p.mBevelColorLL);
      drawLine(c.x0 + 1, c.y1 - 1, c.x1 - 1, c.y1 - 1, p.mBorderColor);
      drawLine(c.x1 - 1, c.y0 + 1, c.x1 - 1, c.y1 - 2, p.mBorderColor);
      break;
   case 5:
      renderProfileFilledBorder(bounds, profile);
      break;
   default:
      break;
   }
}

void drawRaisedBevelBox(const RectF& bounds, const GuiControlProfile* profile)
{
   const LineCorners c(bounds);
   const GuiControlProfile& p = *profile;
   // The fill covers the whole rectangle, edges included, so it must come before the lines.
   drawRectFill(bounds, p.mFillColor);
   drawLine(c.x0, c.y0, c.x0, c.y1 - 1, p.mBevelColorHL);
   drawLine(c.x0, c.y0, c.x1 - 1, c.y0, p.mBevelColorHL);
   drawLine(c.x0, c.y1, c.x1, c.y1, p.mBevelColorLL);
   drawLine(c.x1, c.y1 - 1, c.x1, c.y0, p.mBevelColorLL);
   drawLine(c.x0 + 1, c.y1 - 1, c.x1 - 1, c.y1 - 1, p.mBorderColor);
   drawLine(c.x1 - 1, c.y1 - 2, c.x1 - 1, c.y0 + 1, p.mBorderColor);
}

void drawRaisedEdgeBox(const RectF& bounds, const GuiControlProfile* profile)
{
   const LineCorners c(bounds);
   const GuiControlProfile& p = *profile;
   drawRectFill(bounds, p.mFillColor);
   // A single ring, without the inner lines of the bevel box. The top-right and bottom-left corner
   // pixels belong to the mBevelColorHL lines, as the mBorderColor lines start one pixel in.
   drawLine(c.x0, c.y0, c.x0, c.y1, p.mBevelColorHL);
   drawLine(c.x0, c.y0, c.x1, c.y0, p.mBevelColorHL);
   drawLine(c.x0 + 1, c.y1, c.x1, c.y1, p.mBorderColor);
   drawLine(c.x1, c.y0 + 1, c.x1, c.y1 - 1, p.mBorderColor);
}

void drawSunkenBevelBox(const RectF& bounds, const GuiControlProfile* profile)
{
   const LineCorners c(bounds);
   const GuiControlProfile& p = *profile;
   drawRectFill(bounds, p.mFillColor);
   // The raised bevel box turned round: mBevelColorHL is at the bottom and right, and the second,
   // inner line runs along the top and left. The fill shows along the inner bottom and right.
   drawLine(c.x0, c.y1, c.x1, c.y1, p.mBevelColorHL);
   drawLine(c.x1, c.y1 - 1, c.x1, c.y0, p.mBevelColorHL);
   drawLine(c.x0, c.y0, c.x1 - 1, c.y0, p.mBevelColorLL);
   drawLine(c.x0, c.y0 + 1, c.x0, c.y1 - 1, p.mBevelColorLL);
   drawLine(c.x0 + 1, c.y0 + 1, c.x1 - 2, c.y0 + 1, p.mBorderColor);
   drawLine(c.x0 + 1, c.y0 + 2, c.x0 + 1, c.y1 - 2, p.mBorderColor);
}

void drawSunkenEdgeBox(const RectF& bounds, const GuiControlProfile* profile)
{
   const LineCorners c(bounds);
   const GuiControlProfile& p = *profile;
   drawRectFill(bounds, p.mFillColor);
   // One ring only, with mBevelColorHL at the bottom and right, including the top-right and
   // bottom-left corner pixels.
   drawLine(c.x0, c.y1, c.x1, c.y1, p.mBevelColorHL);
   drawLine(c.x1, c.y0, c.x1, c.y1 - 1, p.mBevelColorHL);
   drawLine(c.x0, c.y0, c.x0, c.y1 - 1, p.mBorderColor);
   drawLine(c.x0 + 1, c.y0, c.x1 - 1, c.y0, p.mBorderColor);
}

void drawNinePieceBorder(const RectF& bounds, S32 group, const GuiControlProfile* profile)
{
   // Groups count from 1: group 2 starts at cell 9 and uses cells 9 to 17.
   drawNinePieceBorderAt(bounds, 9 * group - 9, profile);
}

void drawNinePieceBorderAt(const RectF& bounds, S32 first, const GuiControlProfile* profile)
{
   // All nine cells must exist, or no piece of the frame is drawn.
   if (hasCells(profile, first, 9))
      drawFrame(bounds, profile, first, true);
}

void drawThreePieceBorder(const RectF& bounds, S32 group, const GuiControlProfile* profile)
{
   // Three cells to a group: group 2 starts at cell 3 and uses cells 3 to 5.
   drawThreePieceBorderAt(bounds, 3 * group - 3, profile);
}

void drawThreePieceBorderAt(const RectF& bounds, S32 first, const GuiControlProfile* profile)
{
   if (!hasCells(profile, first, 3))
      return;
   resetDrawColor();
   const auto& cells = profile->mBitmapArrayRects;
   const Point2F leftEnd = cells[U32(first)].extent;
   const Point2F middle = cells[U32(first + 1)].extent;
   const Point2F rightEnd = cells[U32(first + 2)].extent;
   // The height of the bounds is not used: the pieces keep their cells' own heights and line up at
   // the top edge.
   const F32 x = bounds.point.x, y = bounds.point.y, w = bounds.extent.x;
   drawPiece(profile, first, RectF(x, y, 0, 0), Whole);
   drawPiece(profile, first + 2, RectF(x + w - rightEnd.x, y, 0, 0), Whole);
   // The middle takes the width that the ends leave: a bar 100 wide with ends of 10 and 12 gets a
   // middle of 78, starting at x + 10.
   drawPiece(profile, first + 1, RectF(x + leftEnd.x, y, w - leftEnd.x - rightEnd.x, middle.y),
             Horizontal);
}
