// The camera-facing quad shared by placed billboards and state-prop events.
#include "game/fx/cameraQuad.h"

#include "render/renderDevice.h"

namespace camera_quad {

// Works out how strongly a quad shows and which way it is shifted, then draws it corner by corner
// under a render state that is saved and put back; the negated first test gives a NaN distance a
// factor of 0.
F32 fadeFactor(F32 distance)
{
   if (!(distance > FadeNear))
      return 0.0f;
   if (distance >= FadeNear * 2.0f)
      return 1.0f;
   return (distance - FadeNear) / FadeNear;
}

Point3F towardsCamera(const Point3F& from, const Point3F& camera)
{
   Point3F u = camera - from;
   // With the camera almost on the point, normalising would divide by a length near zero.
   if (u.x * u.x > 0.0001f || u.y * u.y > 0.0001f || u.z * u.z > 0.0001f)
      u.normalize();
   return u;
}

void draw(const Quad& quad)
{
   const F32 w = quad.halfWidth;
   const F32 h = quad.halfHeight;
   const Point3F corners[4] = {Point3F(-w, 0.0f, -h), Point3F(w, 0.0f, -h), Point3F(w, 0.0f, h),
                               Point3F(-w, 0.0f, h)};
   pushRenderState();
   setBlendMode(2);
   setTextureCombineMode(4);
   setDepthWrite(0);
   // Depth writes stay off either way; the flag only chooses whether nearer geometry can hide the
   // quad.
   setDepthFunc(quad.depthTest ? 4 : 0);
   setTexture(quad.texture, 0);
   beginPrimitive(PrimQuads, VertexPCT, 4);
   for (U32 i = 0; i < 4; ++i)
   {
      const Point3F corner = quad.orientation.mulV(corners[i]) + quad.shift;
      vertex3f(corner.x, corner.y, corner.z);
      color4ub(quad.color[0], quad.color[1], quad.color[2], quad.color[3]);
      texCoord2f(quad.texCoords[i][0], quad.texCoords[i][1]);
   }
   endPrimitive();
   popRenderState();
}

} // namespace camera_quad
