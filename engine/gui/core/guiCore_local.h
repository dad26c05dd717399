#pragma once
// What the control and the canvas share inside gui/core.

#include "math/mRect.h"

/// Clips 2-D drawing to a control's rectangle (canvas units) with an
/// identity world matrix, loading the identity only when the world matrix
/// is something else, so drawing one control after another sends OpenGL no
/// matrix it already has.
void setControlClipRect(const RectF& clip);
