#pragma once
// The standard frames of controls, drawn from a profile: the border styles of
// its `border` field, filled outlines, bevelled boxes, and frames built from
// the cells of its bitmap array.
//
// Lines: a rectangle (x, y, w, h) has the corners X0 = x, Y0 = y,
// X1 = x + w - 1, Y1 = y + h - 1 (truncated), and lines include both ends.
//
// Bitmap frames draw in opaque white.  Corners are drawn whole and at their
// own size; edges and centres are stretched, and a stretched piece never
// samples its outermost texel row or column along the stretched axis, so
// filtering never pulls in the separator around its cell.

#include "math/mColor.h"
#include "math/mRect.h"
#include "platform/types.h"

class GuiControlProfile;

/// By the profile's border: -3 three-piece bar, -2 nine-piece frame, -1
/// eight-piece frame (nine-piece with fewer than 8 cells), 1 outline, 2-4
/// bevels, 5 filled outline, anything else nothing.
void renderBorder(const RectF& bounds, const GuiControlProfile* profile);
/// The outline in one colour, the inside filled with the other.
void renderFilledBorder(const RectF& bounds, const ColorI& borderColor, const ColorI& fillColor);
void renderProfileFilledBorder(const RectF& bounds, const GuiControlProfile* profile);
void drawRaisedBevelBox(const RectF& bounds, const GuiControlProfile* profile);
void drawRaisedEdgeBox(const RectF& bounds, const GuiControlProfile* profile);
void drawSunkenBevelBox(const RectF& bounds, const GuiControlProfile* profile);
void drawSunkenEdgeBox(const RectF& bounds, const GuiControlProfile* profile);
/// Cells 9g - 9 .. 9g - 1 (group g from 1); nothing when they do not exist.
void drawNinePieceBorder(const RectF& bounds, S32 group, const GuiControlProfile* profile);
/// Cells first .. first + 8: top-left, top, top-right, left, centre, right,
/// bottom-left, bottom, bottom-right.
void drawNinePieceBorderAt(const RectF& bounds, S32 first, const GuiControlProfile* profile);
/// Cells 3g - 3 .. 3g - 1 (group g from 1).
void drawThreePieceBorder(const RectF& bounds, S32 group, const GuiControlProfile* profile);
/// Cells first .. first + 2: left end, middle, right end.
void drawThreePieceBorderAt(const RectF& bounds, S32 first, const GuiControlProfile* profile);
