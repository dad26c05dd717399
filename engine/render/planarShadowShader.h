#pragma once
// The planar-shadow shader darkens the ground under a shape once per pixel:
// the shape is drawn flattened onto the receiving plane from the light
// (pushShadowProjection), with blending that multiplies what is there by
// 1 - strength, and with a stencil bit that the first shadow fragment of a
// pixel sets, so that later fragments there (other triangles, other shadows
// of the same bit) fail the stencil test and darken nothing more.
//
// A shader lives for one shadow draw: constructed, configured, its
// projection pushed, pushed onto the shader stack while the shape draws,
// then popped and destroyed.  The polygon offset that keeps the shadow above
// the ground is global and set by script.  Main thread only.

#include "math/mMatrix.h"
#include "render/shader.h"

class PlanarShadowShader : public Shader
{
public:
   PlanarShadowShader() = default;
   PlanarShadowShader(const PlanarShadowShader& other);
   ~PlanarShadowShader() override;

   void setLightPosition(F32 x, F32 y, F32 z);
   /// The receiving plane a x + b y + c z + d = 0.
   void setPlane(F32 a, F32 b, F32 c, F32 d);
   void setShadowStrength(F32 strength);
   /// The stencil bit that marks pixels already darkened.
   void setStencilBit(S32 bit);

   /// The projection of points onto the plane from the light: for light
   /// L = (x, y, z, 1), plane Q and k = Q . L, element (i, j) is
   /// k (i == j) - L[i] Q[j].
   MatrixF getShadowProjection() const;
   /// Pushes the world stack and multiplies the projection in.
   void pushShadowProjection() const;
   void popShadowProjection() const;

   Shader* clone() const override;
   const char* getName() const override;
   U32 getTypeId() const override;
   S32 getPassCount() const override;
   void activate() override;
   void applyState(S32 pass) override;
   void deactivate() override;
   void setParameter(U32 nameHash, const ShaderParameter& parameter) override;
   bool getParameter(ShaderParameter& parameter, U32 nameHash) override;

private:
   F32 mLightPosition[3] = {0.0f, 0.0f, 100.0f};
   F32 mPlane[4] = {0.0f, 0.0f, 1.0f, 0.0f};
   F32 mShadowStrength = 0.5f;
   S32 mStencilBit = 0;
};

/// Always true.  On drivers whose vendor begins with "ATI" the polygon
/// offset becomes (0, -700); the matrix caches are forgotten.
bool initPlanarShadowShader();
void shutdownPlanarShadowShader();

/// The polygon offset (factor, units) every shadow draws with; (0, -500) at start.
void setPlanarShadowPolygonOffset(F32 factor, F32 units);
void getPlanarShadowPolygonOffset(F32* factor, F32* units);
