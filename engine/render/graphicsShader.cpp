#include "render/graphicsShader.h"

#include "math/mMathFn.h"
#include "render/shader_local.h"

#include <cmath>

GraphicsShader GraphicsShader::instance;

namespace {

const U32 sTypeId = hashNameNoCase("GraphicsShader");

// The texture stage's cache: what OpenGL was last given.
ColorF sConstantColor(1, 1, 1, 1);
U32 sBoundTexture = 0;    ///< handle last bound on stage 0
S32 sCombineMode = -1;    ///< combine set-up last made; -1 unknown
GLuint sDefaultTexture = 0;

// OpenGL's scissor test as last switched: 0 off, 1 on, -1 unknown.  The
// canvas gives every control a new scissor rectangle, so the group is applied
// once per control; only the box changes, and the test stays on.
S32 sScissorTest = -1;

const GLenum kDepthFuncs[9] = {0, GL_ALWAYS, GL_NEVER, GL_LESS, GL_LEQUAL, GL_GREATER,
                               GL_GEQUAL, GL_EQUAL, GL_NOTEQUAL};

void setPolygonOffsets(bool on)
{
   const GLenum caps[3] = {GL_POLYGON_OFFSET_FILL, GL_POLYGON_OFFSET_LINE, GL_POLYGON_OFFSET_POINT};
   for (GLenum cap : caps)
      on ? gGL.Enable(cap) : gGL.Disable(cap);
}

void applyColor(const RenderState& s)
{
   gGL.ColorMask(GLboolean(s.colorWrite), GLboolean(s.colorWrite), GLboolean(s.colorWrite),
                 GLboolean(s.alphaWrite));
   if (s.alphaTest == 0)
      gGL.Disable(GL_ALPHA_TEST);
   else
   {
      gGL.Enable(GL_ALPHA_TEST);
      gGL.AlphaFunc(GL_GREATER, s.alphaTest == 1 ? 0.0f : 0.5f);
   }
}

void applyDepth(const RenderState& s)
{
   gGL.DepthMask(GLboolean(s.depthWrite));
   if (s.depthMode == 0)
      gGL.Disable(GL_DEPTH_TEST);
   else
   {
      gGL.Enable(GL_DEPTH_TEST);
      gGL.DepthFunc(kDepthFuncs[s.depthMode]);
   }
   if (s.polygonOffset == 0)
      setPolygonOffsets(false);
   else
   {
      setPolygonOffsets(true);
      if (s.polygonOffset == 1)
         gGL.PolygonOffset(-1.0f, -1.0f);
      else
         gGL.PolygonOffset(-4.0f, 0.0f);
   }
}

void applyStencil(const RenderState& s)
{
   // A bit index outside the stencil word selects no bit.
   const GLint bit = s.stencilBit >= 0 && s.stencilBit < 32 ? GLint(1u << s.stencilBit) : 0;
   switch (s.stencilMode)
   {
   case 0:
      gGL.Disable(GL_STENCIL_TEST);
      gGL.StencilMask(0xff);
      gGL.StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
      break;
   case 1:
      gGL.Enable(GL_STENCIL_TEST);
      gGL.StencilMask(0xff);
      gGL.StencilFunc(GL_ALWAYS, bit, 0xff);
      gGL.StencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
      break;
   default:
      gGL.Enable(GL_STENCIL_TEST);
      gGL.StencilMask(0xff);
      gGL.StencilFunc(GL_EQUAL, bit, 0xff);
      gGL.StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
      break;
   }
}

void switchScissorTest(bool on)
{
   if (sScissorTest == S32(on))
      return;
   on ? gGL.Enable(GL_SCISSOR_TEST) : gGL.Disable(GL_SCISSOR_TEST);
   sScissorTest = on;
}

/// The scissor rectangle clipped to the viewport, turned to OpenGL's
/// bottom-up window coordinates.  A rectangle outside the viewport, or of a
/// negative size, gives an empty box.
///
/// Each edge becomes a pixel boundary on its own, outward, so the box holds
/// every pixel the rectangle touches.  The GUI's rectangles land on fractions
/// of a pixel whenever the window is not 1280 wide, and a 2-D outline of the
/// clip rectangle lies one canvas unit inside its right and bottom edges: in
/// the partly covered last pixel.  Truncating the box's bottom and its height
/// separately instead loses the top row, and with it a panel's top border.
void applyScissor(const RenderState& s)
{
   if (s.scissorEnable == 0)
   {
      switchScissorTest(false);
      return;
   }
   const RectF& vp = gRenderDevice.viewport();
   const RectF& r = s.scissorRect;
   const F32 x0 = vp.point.x, x1 = vp.point.x + vp.extent.x;
   const F32 y0 = vp.point.y, y1 = vp.point.y + vp.extent.y;
   const F32 left = mClamp(r.point.x, x0, x1);
   const F32 right = mClamp(r.point.x + r.extent.x, x0, x1);
   const F32 top = mClamp(r.point.y, y0, y1);
   const F32 bottom = mClamp(r.point.y + r.extent.y, y0, y1);
   const F32 height = F32(gRenderDevice.windowSize().y);
   const F32 boxLeft = std::floor(left), boxRight = std::ceil(right);
   const F32 boxBottom = std::floor(height - bottom), boxTop = std::ceil(height - top);
   const GLint w = toPixels(boxRight - boxLeft), h = toPixels(boxTop - boxBottom);
   gGL.Scissor(toPixels(boxLeft), toPixels(boxBottom), w > 0 ? w : 0, h > 0 ? h : 0);
   switchScissorTest(true);
}

void applyRaster(const RenderState& s)
{
   const GLenum fill[3] = {GL_POINT, GL_LINE, GL_FILL};
   gGL.PolygonMode(GL_FRONT_AND_BACK, fill[s.fillMode]);
   if (s.cullMode == 0)
      gGL.Disable(GL_CULL_FACE);
   else
   {
      gGL.Enable(GL_CULL_FACE);
      gGL.CullFace(s.cullMode == 1 ? GL_FRONT : GL_BACK);
   }
}

void applyLine(const RenderState& s)
{
   gGL.Disable(GL_POINT_SMOOTH);
   gGL.Disable(GL_LINE_SMOOTH);
   gGL.LineWidth(s.lineWidth);
   gGL.PointSize(s.pointSize);
}

void applyBlend(const RenderState& s)
{
   if (s.blendMode == 0)
   {
      gGL.Disable(GL_BLEND);
      return;
   }
   gGL.Enable(GL_BLEND);
   gGL.BlendEquationEXT(s.blendMode == 3 ? GL_FUNC_REVERSE_SUBTRACT_EXT : GL_FUNC_ADD_EXT);
   switch (s.blendMode)
   {
   case 1:
      gGL.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      break;
   case 2:
   case 3:
      gGL.BlendFunc(GL_SRC_ALPHA, GL_ONE);
      break;
   default:
      gGL.BlendFunc(GL_DST_COLOR, GL_ZERO);
      break;
   }
}

void setCombineSource(GLenum combine, GLenum op, GLenum source0, GLenum operand0)
{
   gGL.TexEnvi(GL_TEXTURE_ENV, combine, op);
   gGL.TexEnvi(GL_TEXTURE_ENV, combine == GL_COMBINE_RGB_ARB ? GL_SOURCE0_RGB_ARB : GL_SOURCE0_ALPHA_ARB,
               source0);
   gGL.TexEnvi(GL_TEXTURE_ENV,
               combine == GL_COMBINE_RGB_ARB ? GL_OPERAND0_RGB_ARB : GL_OPERAND0_ALPHA_ARB, operand0);
}

void applyConstantColor(const RenderState& s)
{
   if (s.constantColor == sConstantColor)
      return;
   sConstantColor = s.constantColor;
   gGL.TexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, &sConstantColor.red);
}

void applyStageTexture(const RenderState& s)
{
   if (s.textures[0] == sBoundTexture)
      return;
   bindTexture(s.textures[0]);
   sBoundTexture = s.textures[0];
}

void applyTexture(const RenderState& s)
{
   switch (s.textureCombineMode)
   {
   case 0:  // the constant colour alone, through the default texture
      if (sCombineMode != 0)
      {
         gGL.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
         setCombineSource(GL_COMBINE_RGB_ARB, GL_REPLACE, GL_CONSTANT_ARB, GL_SRC_COLOR);
         setCombineSource(GL_COMBINE_ALPHA_ARB, GL_REPLACE, GL_CONSTANT_ARB, GL_SRC_ALPHA);
         gGL.BindTexture(GL_TEXTURE_2D, sDefaultTexture);
         gGL.Enable(GL_TEXTURE_2D);
         sCombineMode = 0;
         sBoundTexture = 0;
      }
      applyConstantColor(s);
      break;
   case 1:  // texture times the constant colour
      if (sCombineMode != 1)
      {
         gGL.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
         setCombineSource(GL_COMBINE_RGB_ARB, GL_MODULATE, GL_TEXTURE, GL_SRC_COLOR);
         gGL.TexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB_ARB, GL_CONSTANT_ARB);
         gGL.TexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB_ARB, GL_SRC_COLOR);
         setCombineSource(GL_COMBINE_ALPHA_ARB, GL_MODULATE, GL_TEXTURE, GL_SRC_ALPHA);
         gGL.TexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA_ARB, GL_CONSTANT_ARB);
         gGL.TexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA_ARB, GL_SRC_ALPHA);
         sCombineMode = 1;
      }
      applyConstantColor(s);
      applyStageTexture(s);
      break;
   case 2:  // no texturing
      if (sCombineMode != 2)
      {
         gGL.Disable(GL_TEXTURE_2D);
         sCombineMode = 2;
         sBoundTexture = 0;
      }
      break;
   case 3:
   case 4:
      if (sCombineMode != s.textureCombineMode)
      {
         gGL.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE,
                     s.textureCombineMode == 3 ? GL_REPLACE : GL_MODULATE);
         sCombineMode = s.textureCombineMode;
      }
      applyStageTexture(s);
      break;
   default:
      break;
   }
}

}  // namespace

GraphicsShader::~GraphicsShader()
{
   unbindIfBound();
}

bool GraphicsShader::init()
{
   // Opaque black and white in a checker, as explicit RGBA bytes.
   static const U8 kChecker[16] = {0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0xff,
                                   0xff, 0xff, 0xff, 0xff, 0x00, 0x00, 0x00, 0xff};
   gGL.GenTextures(1, &sDefaultTexture);
   gGL.BindTexture(GL_TEXTURE_2D, sDefaultTexture);
   gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
   gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
   gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
   gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
   if (gGLCaps.EXT_texture_filter_anisotropic)
      gGL.TexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 1.0f);
   gGL.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, kChecker);
   gGL.BindTexture(GL_TEXTURE_2D, 0);

   sConstantColor = ColorF(1, 1, 1, 1);
   pendingApplyFlags = PendingAll;
   sCombineMode = -1;
   sBoundTexture = 0;
   sScissorTest = -1;
   // A new context holds OpenGL's defaults (no depth test, no culling), not
   // the state every other shader's activation builds on.
   setKnownState();
   return true;
}

void GraphicsShader::shutdown()
{
   if (sDefaultTexture)
      gGL.DeleteTextures(1, &sDefaultTexture);
   sDefaultTexture = 0;
}

U32 GraphicsShader::getDefaultTexture()
{
   return sDefaultTexture;
}

void GraphicsShader::invalidateTextureCache()
{
   sCombineMode = -1;
   sBoundTexture = 0;
   gRenderDevice.dirty[DirtyTexture] = 1;
}

void GraphicsShader::noteScissorTestOff()
{
   sScissorTest = 0;
   if (gRenderDevice.state().scissorEnable)
      gRenderDevice.dirty[DirtyScissor] = 1;
}

Shader* GraphicsShader::clone() const
{
   return new GraphicsShader;
}

const char* GraphicsShader::getName() const
{
   return "GraphicsShader";
}

U32 GraphicsShader::getTypeId() const
{
   return sTypeId;
}

S32 GraphicsShader::getPassCount() const
{
   return 1;
}

void GraphicsShader::activate()
{
   pendingApplyFlags = PendingAll;
   sCombineMode = -1;
   sBoundTexture = 0;
   sScissorTest = -1;
   gGL.FrontFace(GL_CW);
   gGL.Disable(GL_LIGHTING);
   gGL.ActiveTextureARB(GL_TEXTURE0_ARB);
   gGL.TexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, &sConstantColor.red);
}

void GraphicsShader::setKnownState()
{
   gGL.CullFace(GL_BACK);
   gGL.Enable(GL_CULL_FACE);
   gGL.PolygonMode(GL_FRONT_AND_BACK, GL_FILL);
   setPolygonOffsets(false);
   gGL.ActiveTextureARB(GL_TEXTURE0_ARB);
   gGL.BindTexture(GL_TEXTURE_2D, 0);
   gGL.Disable(GL_TEXTURE_2D);
   gGL.Disable(GL_ALPHA_TEST);
   gGL.Disable(GL_BLEND);
   gGL.Enable(GL_DEPTH_TEST);
   gGL.DepthMask(GL_TRUE);
   gGL.DepthFunc(GL_LEQUAL);
   gGL.Disable(GL_STENCIL_TEST);
   gGL.Disable(GL_SCISSOR_TEST);
   gGL.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void GraphicsShader::deactivate()
{
   setKnownState();
}

void GraphicsShader::applyState(S32)
{
   const U32 pending = pendingApplyFlags;
   if (!(pending & PendingAll))
      return;
   RenderDevice& d = gRenderDevice;
   const RenderState& s = d.state();
   if (pending & PendingColor)
      applyColor(s);
   if (pending & PendingDepth)
      applyDepth(s);
   if (pending & PendingStencil)
      applyStencil(s);
   if (pending & PendingScissor)
      applyScissor(s);
   if (pending & PendingRaster)
      applyRaster(s);
   if (pending & PendingLine)
      applyLine(s);
   if (pending & PendingBlend)
      applyBlend(s);
   if (pending & PendingTexture)
      applyTexture(s);
   if (pending & PendingProjection)
      loadGLProjection();
   if (pending & PendingModelview)
      loadGLModelview();
   if (pending & PendingTextureMatrix)
      loadGLMatrix(GL_TEXTURE, d.top(MatrixTexture));
   pendingApplyFlags = pending & ~U32(PendingAll);
}

void GraphicsShader::setParameter(U32, const ShaderParameter&)
{
}

bool GraphicsShader::getParameter(ShaderParameter&, U32)
{
   return false;
}
