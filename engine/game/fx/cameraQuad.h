#pragma once
// The camera-facing textured quad that placed billboards and the state-prop
// billboard-quad event draw the same way: additive, modulated by a colour
// that fades to black as the camera comes near, pushed towards the camera.

#include "math/mMatrix.h"
#include "math/mPoint.h"

namespace camera_quad {

/// Distance below which a quad adds nothing; the fade is complete at twice it.
constexpr F32 FadeNear = 3.0f;

/// The colour factor at a distance d from the camera: 0 up to 3 units,
/// rising linearly to 1 at 6.
F32 fadeFactor(F32 distance);

/// The vector from a point to the camera, normalised unless every component
/// is tiny (then it is used as it is).
Point3F towardsCamera(const Point3F& from, const Point3F& camera);

struct Quad
{
   /// Turns the corners (x, 0, z) into place (its translation is ignored).
   MatrixF orientation;
   F32 halfWidth = 1.0f;
   F32 halfHeight = 1.0f;
   /// Added to every corner after the orientation.
   Point3F shift = Point3F(0.0f, 0.0f, 0.0f);
   U8 color[4] = {255, 255, 255, 255};
   /// Corner by corner: (-w, -h), (w, -h), (w, h), (-w, h).
   F32 texCoords[4][2] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
   U32 texture = 0;
   bool depthTest = true;
};

/// Draws the quad in the current world matrix: additive blending, texture
/// times vertex colour, no depth writes (the render state is restored).
void draw(const Quad& quad);

} // namespace camera_quad
