// The planar-shadow shader and its polygon offset.
#include "render/planarShadowShader.h"

#include "console/console.h"
#include "platform/platform.h"
#include "render/shader_local.h"

namespace {

const U32 sTypeId = hashNameNoCase("PlanarShadowShader");

// Negative units pull the shadow's depth towards the viewer, so it passes GL_LEQUAL against the
// ground it is coplanar with.
F32 sOffsetFactor = 0.0f;
F32 sOffsetUnits = -500.0f;
// Shared by every instance: the serials of the matrices this shader last loaded, so a new shader
// object does not reload unchanged ones.
MatrixSerials sLoaded;

} // namespace

// The base starts fresh instead of being copied, and members are copied by hand, so a new member
// must be added here or clones lose it.
PlanarShadowShader::PlanarShadowShader(const PlanarShadowShader& other) : Shader()
{
   for (S32 i = 0; i < 3; ++i)
      mLightPosition[i] = other.mLightPosition[i];
   for (S32 i = 0; i < 4; ++i)
      mPlane[i] = other.mPlane[i];
   mShadowStrength = other.mShadowStrength;
   mStencilBit = other.mStencilBit;
}

PlanarShadowShader::~PlanarShadowShader()
{
   unbindIfBound();
}

void PlanarShadowShader::setLightPosition(F32 x, F32 y, F32 z)
{
   mLightPosition[0] = x;
   mLightPosition[1] = y;
   mLightPosition[2] = z;
}

void PlanarShadowShader::setPlane(F32 a, F32 b, F32 c, F32 d)
{
   mPlane[0] = a;
   mPlane[1] = b;
   mPlane[2] = c;
   mPlane[3] = d;
}

void PlanarShadowShader::setShadowStrength(F32 strength)
{
   mShadowStrength = strength;
}

void PlanarShadowShader::setStencilBit(S32 bit)
{
   mStencilBit = bit;
}

MatrixF PlanarShadowShader::getShadowProjection() const
{
   const F32 light[4] = {mLightPosition[0], mLightPosition[1], mLightPosition[2], 1.0f};
   const F32 k = mPlane[0] * light[0] + mPlane[1] * light[1] + mPlane[2] * light[2] + mPlane[3];
   MatrixF p;
   // With the default light (0, 0, 100) and plane z = 0, k is 100. The point (10, 0, 50, 1)
   // becomes (1000, 0, 0, 50), which is (20, 0, 0) after the divide by w. A light on the plane
   // gives k = 0, and every point collapses onto the light.
   for (S32 i = 0; i < 4; ++i)
      for (S32 j = 0; j < 4; ++j)
         p(i, j) = (i == j ? k : 0.0f) - light[i] * mPlane[j];
   return p;
}

void PlanarShadowShader::pushShadowProjection() const
{
   const MatrixF p = getShadowProjection();
   pushMatrix(MatrixWorld);
   // The projection reaches points before the world matrix does, so light and plane must be given
   // in the space of the shape's own vertices. Each push needs its popShadowProjection.
   multMatrix(MatrixWorld, &p);
}

void PlanarShadowShader::popShadowProjection() const
{
   popMatrix(MatrixWorld);
}

Shader* PlanarShadowShader::clone() const
{
   return new PlanarShadowShader(*this);
}

const char* PlanarShadowShader::getName() const
{
   return "PlanarShadowShader";
}

U32 PlanarShadowShader::getTypeId() const
{
   return sTypeId;
}

S32 PlanarShadowShader::getPassCount() const
{
   return 1;
}

void PlanarShadowShader::activate()
{
   gGL.Enable(GL_CULL_FACE);
   gGL.FrontFace(GL_CW);
   gGL.PolygonMode(GL_FRONT_AND_BACK, GL_FILL);

   // Read only here, so a changed offset shows from the next activation.
   gGL.PolygonOffset(sOffsetFactor, sOffsetUnits);
   gGL.Enable(GL_POLYGON_OFFSET_FILL);

   gGL.ActiveTextureARB(GL_TEXTURE0_ARB);
   gGL.Disable(GL_TEXTURE_2D);

   gGL.Enable(GL_DEPTH_TEST);
   gGL.DepthFunc(GL_LEQUAL);
   gGL.DepthMask(GL_FALSE);

   // The first fragment of a pixel sets the bit; every later one fails.
   const GLuint bit = mStencilBit >= 0 && mStencilBit < 32 ? 1u << mStencilBit : 0u;
   // Bit 3 gives reference and mask 8, which passes while that bit is clear. A bit outside 0..31
   // gives mask 0, where 0 never differs from 0, so nothing is drawn.
   gGL.StencilFunc(GL_NOTEQUAL, GLint(bit), bit);
   // A fragment that fails the depth test keeps the stencil, so hidden ones do not use up the
   // pixel.
   gGL.StencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
   gGL.Enable(GL_STENCIL_TEST);
   gGL.StencilMask(0xffffffffu);

   gGL.Disable(GL_ALPHA_TEST);

   // destination x (1 - strength): the shape's own colour does not count.
   const F32 keep = 1.0f - mShadowStrength;
   gGL.Enable(GL_BLEND);
   // At strength 0.25 keep is 0.75, and a destination value of 200 becomes 150. The constant alpha
   // of 1 leaves destination alpha unchanged.
   gGL.BlendFunc(GL_ZERO, GL_CONSTANT_COLOR_EXT);
   gGL.BlendColorEXT(keep, keep, keep, 1.0f);

   gGL.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void PlanarShadowShader::applyState(S32)
{
   const U32 projection = getMatrixSerial(MatrixProjection);
   if (projection != sLoaded.projection)
   {
      loadGLProjection();
      sLoaded.projection = projection;
   }
   const U32 view = getMatrixSerial(MatrixView);
   const U32 world = getMatrixSerial(MatrixWorld);
   // OpenGL holds view and world as one modelview matrix, so a change to either reloads both.
   if (view != sLoaded.view || world != sLoaded.world)
   {
      loadGLModelview();
      sLoaded.view = view;
      sLoaded.world = world;
   }
}

void PlanarShadowShader::deactivate()
{
   gGL.Disable(GL_POLYGON_OFFSET_FILL);
   // Depth clears obey this mask too, so it must not stay off.
   gGL.DepthMask(GL_TRUE);
   gGL.Disable(GL_STENCIL_TEST);
   gGL.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
   gGL.Disable(GL_BLEND);
}

void PlanarShadowShader::setParameter(U32, const ShaderParameter&)
{
}

bool PlanarShadowShader::getParameter(ShaderParameter&, U32)
{
   return false;
}

bool initPlanarShadowShader()
{
   // Needs a current OpenGL context; a null vendor string keeps the starting offset.
   const GLubyte* vendor = gGL.GetString(GL_VENDOR);
   if (vendor && strCompareN(reinterpret_cast<const char*>(vendor), "ATI", 3) == 0)
   {
      // These drivers need a much larger offset to keep the shadow above
      // the ground it lies on.
      sOffsetFactor = 0.0f;
      sOffsetUnits = -700.0f;
   }
   sLoaded = MatrixSerials();
   return true;
}

void shutdownPlanarShadowShader()
{
}

void setPlanarShadowPolygonOffset(F32 factor, F32 units)
{
   sOffsetFactor = factor;
   sOffsetUnits = units;
}

void getPlanarShadowPolygonOffset(F32* factor, F32* units)
{
   *factor = sOffsetFactor;
   *units = sOffsetUnits;
}

// The counts of 3 include the function's name in argv[0], so scripts pass exactly factor and
// units.
ConsoleFunction(setPlanarShadowShaderPolygonOffset, void, 3, 3, "")
{
   setPlanarShadowPolygonOffset(strToFloat(argv[1]), strToFloat(argv[2]));
}
