// The fixed-function form of the toon shader, and its derived "dot3"
// texture.
//
// Three texture units: unit 0 gives the surface (the base texture, or in
// the tinted way the dot product of the dot3 texture with one tint colour),
// unit 1 mixes in the environment cube by the material's weight (its
// coordinates generated as reflections, turned to world orientation by its
// texture matrix), unit 2 multiplies by the per-vertex lighting.
//
// The tinted way draws three passes, one per colour channel c, writing only
// that channel.  The dot3 texture holds base x 0.5 + 127/255, so DOT3_RGB of
// it with the constant (tint[c] x 0.5 + 0.5) for the three tints gives
// base.r x red[c] + base.g x green[c] + base.b x blue[c]: the program form's
// tint, one channel at a time.
#include "console/console.h"
#include "core/fileStream.h"
#include "dgl/gBitmap.h"
#include "platform/platform.h"
#include "platformSDL/glCapabilities.h"
#include "render/lightManager.h"
#include "render/toonShader_local.h"

#include <initializer_list>

namespace {

constexpr GLenum BaseUnit = GL_TEXTURE0_ARB;
constexpr GLenum EnvironmentUnit = GL_TEXTURE1_ARB;
constexpr GLenum LightingUnit = GL_TEXTURE2_ARB;

const U32 sTypeId = hashNameNoCase("FixedFunctionToonShader");

struct SharedState
{
   TextureRef environment;
   MatrixSerials loaded;
   bool environmentMatrixLoaded = false;  ///< since the last activation
   bool vertexColors = false;  ///< the last material drew with vertex colours
};
SharedState sShared;

void setTexEnv(GLenum name, GLint value)
{
   gGL.TexEnvi(GL_TEXTURE_ENV, name, value);
}

void setMaterialColor(GLenum name, F32 r, F32 g, F32 b, F32 a)
{
   const F32 color[4] = {r, g, b, a};
   gGL.Materialfv(GL_FRONT_AND_BACK, name, color);
}

bool hasLighting()
{
   const Lighting::Manager* lights = toonLightManager();
   return lights && !lights->hasNoLighting();
}

void enableLighting()
{
   if (Lighting::Manager* lights = toonLightManager())
      lights->setupGLLights();
   gGL.Enable(GL_LIGHTING);
}

/// The dot3 texture's name: the base's without the extension of its last
/// part, and "_dot3.png".  A dot in a folder name is not an extension.
void makeDot3Name(char* out, U32 size, const char* base)
{
   const char* dot = strFindLastCharConst(base, '.');
   const char* slash = strFindLastCharConst(base, '/');
   const U32 length = dot && (!slash || dot > slash) ? U32(dot - base) : U32(strLength(base));
   strFormat(out, size, "%.*s_dot3.png", int(length), base);
}

} // namespace

FixedFunctionToonShader::~FixedFunctionToonShader()
{
   unbindIfBound();
}

bool FixedFunctionToonShader::init()
{
   Con::printf("  > Initializing fixed-function toon shader.");
   if (!gGLCaps.ARB_multitexture || !gGLCaps.ARB_texture_env_combine ||
       !gGLCaps.ARB_texture_env_dot3)
   {
      Con::errorf("  ! Missing required extension(s).");
      return false;
   }
   if (gGLCaps.textureUnits < 3)
      Con::warnf("  ! Not enough texture units, 3 required.");
   sShared.environment.load(ToonEnvironmentTextureName, MeshTexture, TextureObject::ClampFlag);
   sShared.loaded = MatrixSerials();
   sShared.vertexColors = false;
   return true;
}

void FixedFunctionToonShader::shutdown()
{
   Con::printf("  > Terminating fixed-function toon shader.");
   sShared.environment.release();
}

FixedFunctionToonShader* FixedFunctionToonShader::clone(const FixedFunctionToonShader& prototype,
                                                        ToonShader* owner)
{
   FixedFunctionToonShader* copy = new FixedFunctionToonShader(owner);
   copy->mMaterial = prototype.mMaterial;
   copy->mDot3Texture = prototype.mDot3Texture;
   copy->mForceLines = prototype.mForceLines;
   return copy;
}

const char* FixedFunctionToonShader::getName() const
{
   return "FixedFunctionToonShader";
}

U32 FixedFunctionToonShader::getTypeId() const
{
   return sTypeId;
}

S32 FixedFunctionToonShader::getPassCount() const
{
   if (mMaterial.crapShader)
      return 3;
   return mMaterial.useVertexColors && hasLighting() ? 2 : 1;
}

void FixedFunctionToonShader::activate()
{
   // This form has no outline: back faces are always culled.
   applyToonFaceWinding();
   gGL.Enable(GL_CULL_FACE);

   // The environment's matrix goes onto a copy of unit 1's texture matrix,
   // which the pop at deactivation throws away: the next applyState must
   // load it again even when the view has not changed since.
   gGL.ActiveTextureARB(EnvironmentUnit);
   gGL.MatrixMode(GL_TEXTURE);
   gGL.PushMatrix();
   gGL.MatrixMode(GL_MODELVIEW);
   sShared.environmentMatrixLoaded = false;
   gGL.Enable(GL_NORMALIZE);
   setMaterialColor(GL_EMISSION, 0, 0, 0, 1);
   setMaterialColor(GL_SPECULAR, 0, 0, 0, 1);
   setMaterialColor(GL_AMBIENT_AND_DIFFUSE, 1, 1, 1, 1);

   // Unit 1: environment x weight + surface x (1 - weight), the weight being
   // the constant colour's alpha; coordinates are reflections.
   setTexEnv(GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
   setTexEnv(GL_COMBINE_RGB_ARB, GL_INTERPOLATE_ARB);
   setTexEnv(GL_SOURCE0_RGB_ARB, GL_TEXTURE);
   setTexEnv(GL_OPERAND0_RGB_ARB, GL_SRC_COLOR);
   setTexEnv(GL_SOURCE1_RGB_ARB, GL_PREVIOUS_ARB);
   setTexEnv(GL_OPERAND1_RGB_ARB, GL_SRC_COLOR);
   setTexEnv(GL_SOURCE2_RGB_ARB, GL_CONSTANT_ARB);
   setTexEnv(GL_OPERAND2_RGB_ARB, GL_SRC_ALPHA);
   setTexEnv(GL_COMBINE_ALPHA_ARB, GL_REPLACE);
   setTexEnv(GL_SOURCE0_ALPHA_ARB, GL_PREVIOUS_ARB);
   setTexEnv(GL_OPERAND0_ALPHA_ARB, GL_SRC_ALPHA);
   for (GLenum coord : {GL_S, GL_T, GL_R})
      gGL.TexGeni(coord, GL_TEXTURE_GEN_MODE, GL_REFLECTION_MAP_ARB);
   for (GLenum gen : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R})
      gGL.Enable(gen);

   // Unit 2: surface x the vertex lighting.
   gGL.ActiveTextureARB(LightingUnit);
   setTexEnv(GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
   setTexEnv(GL_COMBINE_RGB_ARB, GL_MODULATE);
   setTexEnv(GL_SOURCE0_RGB_ARB, GL_PREVIOUS_ARB);
   setTexEnv(GL_OPERAND0_RGB_ARB, GL_SRC_COLOR);
   setTexEnv(GL_SOURCE1_RGB_ARB, GL_PRIMARY_COLOR_ARB);
   setTexEnv(GL_OPERAND1_RGB_ARB, GL_SRC_COLOR);
   setTexEnv(GL_COMBINE_ALPHA_ARB, GL_REPLACE);
   setTexEnv(GL_SOURCE0_ALPHA_ARB, GL_PREVIOUS_ARB);
   setTexEnv(GL_OPERAND0_ALPHA_ARB, GL_SRC_ALPHA);
   gGL.ActiveTextureARB(BaseUnit);

   gGL.Enable(GL_ALPHA_TEST);
   gGL.Color4f(0, 0, 0, 1);
   sShared.vertexColors = false;
}

void FixedFunctionToonShader::applyState(S32 pass)
{
   const Shader* previous = getBoundShader();  // still the one drawn before
   const U32 projection = getMatrixSerial(MatrixProjection);
   const U32 view = getMatrixSerial(MatrixView);
   const U32 world = getMatrixSerial(MatrixWorld);
   if (projection != sShared.loaded.projection)
   {
      loadGLProjection();
      sShared.loaded.projection = projection;
   }
   const bool viewChanged = view != sShared.loaded.view;
   if (viewChanged || world != sShared.loaded.world)
   {
      loadGLModelview();
      sShared.loaded.view = view;
      sShared.loaded.world = world;
   }
   if (viewChanged || !sShared.environmentMatrixLoaded)
   {
      sShared.environmentMatrixLoaded = true;
      gGL.ActiveTextureARB(EnvironmentUnit);
      loadGLMatrix(GL_TEXTURE, toonEnvironmentMatrix());
      gGL.MatrixMode(GL_MODELVIEW);
      gGL.ActiveTextureARB(BaseUnit);
   }

   if (previous != mOwner)
   {
      if (mMaterial.crapShader)
         setUpTintedMaterial();
      else
         setUpPlainMaterial();
   }
   if (mMaterial.crapShader)
      setUpTintedPass(pass);
   else
      setUpPlainPass(pass);

   if (mMaterial.useVertexColors)
      sShared.vertexColors = true;
   else if (sShared.vertexColors)
   {
      // Drawing with vertex colours left OpenGL's current colour undefined.
      gGL.Color4f(0, 0, 0, 1);
      sShared.vertexColors = false;
   }
}

void FixedFunctionToonShader::bindEnvironment()
{
   gGL.ActiveTextureARB(EnvironmentUnit);
   const F32 weight[4] = {0.0f, 0.0f, 0.0f, mMaterial.envContribution};
   gGL.TexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, weight);
   U32 environment = sShared.environment.getHandle();
   if (mMaterial.envTexture)
   {
      mMaterial.envTexture.setAnisotropy(1.0f);
      environment = mMaterial.envTexture.getHandle();
   }
   bindTexture(environment);
}

void FixedFunctionToonShader::setUpPlainMaterial()
{
   gGL.ActiveTextureARB(BaseUnit);
   setTexEnv(GL_TEXTURE_ENV_MODE, GL_REPLACE);
   mMaterial.baseTexture.setAnisotropy(1.0f);
   bindTexture(mMaterial.baseTexture.getHandle());
   bindEnvironment();
   // The lighting unit runs only with a texture bound.
   bindTextureOnUnit(LightingUnit, mMaterial.baseTexture.getHandle());
   gGL.ActiveTextureARB(BaseUnit);
   applyToonAlphaTest(mMaterial.useAlphaTest);
   gGL.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void FixedFunctionToonShader::setUpTintedMaterial()
{
   enableLighting();
   gGL.ActiveTextureARB(BaseUnit);
   setTexEnv(GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
   setTexEnv(GL_COMBINE_RGB_ARB, GL_DOT3_RGB_ARB);
   setTexEnv(GL_SOURCE0_RGB_ARB, GL_TEXTURE);
   setTexEnv(GL_OPERAND0_RGB_ARB, GL_SRC_COLOR);
   setTexEnv(GL_SOURCE1_RGB_ARB, GL_CONSTANT_ARB);
   setTexEnv(GL_OPERAND1_RGB_ARB, GL_SRC_COLOR);
   setTexEnv(GL_COMBINE_ALPHA_ARB, GL_REPLACE);
   setTexEnv(GL_SOURCE0_ALPHA_ARB, GL_TEXTURE);
   setTexEnv(GL_OPERAND0_ALPHA_ARB, GL_SRC_ALPHA);
   mDot3Texture.setAnisotropy(1.0f);
   bindTexture(mDot3Texture.getHandle());
   bindEnvironment();
   bindTextureOnUnit(LightingUnit, mDot3Texture.getHandle());
   gGL.ActiveTextureARB(BaseUnit);
   // Additive blending would add each channel's pass to the others'.
   applyToonBlending(mMaterial.useBlending, false);
   applyToonAlphaTest(mMaterial.useAlphaTest);
}

void FixedFunctionToonShader::setUpPlainPass(S32 pass)
{
   const ToonMaterial& m = mMaterial;
   if (m.useVertexColors && getPassCount() == 1)
   {
      // Nothing lights it: the vertex colours alone.
      gGL.Disable(GL_LIGHTING);
      applyToonBlending(m.useBlending, m.useAdditive);
   }
   else if (pass == 0)
   {
      enableLighting();
      applyToonBlending(m.useBlending, m.useAdditive);
   }
   else if (pass == 1)
   {
      // The vertex colours add to the lit pass.
      gGL.Disable(GL_LIGHTING);
      gGL.BlendFunc(GL_SRC_ALPHA, GL_ONE);
      if (!m.useBlending)
      {
         gGL.Enable(GL_BLEND);
         gGL.DepthMask(GL_FALSE);
      }
   }
}

void FixedFunctionToonShader::setUpTintedPass(S32 pass)
{
   const ToonMaterial& m = mMaterial;
   const S32 c = pass >= 0 && pass < 3 ? pass : 0;
   gGL.ActiveTextureARB(BaseUnit);
   const F32 constant[4] = {m.redColor[c] * 0.5f + 0.5f, m.greenColor[c] * 0.5f + 0.5f,
                            m.blueColor[c] * 0.5f + 0.5f, 1.0f};
   gGL.TexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, constant);
   gGL.ColorMask(GLboolean(c == 0), GLboolean(c == 1), GLboolean(c == 2), GL_TRUE);
   // The first pass lays the depth down; the others draw on it.
   if (!m.useBlending && pass == 0)
      gGL.DepthMask(GL_TRUE);
   else if (!m.useBlending && pass == 1)
      gGL.DepthMask(GL_FALSE);
}

void FixedFunctionToonShader::deactivate()
{
   gGL.Disable(GL_LIGHTING);
   gGL.ActiveTextureARB(BaseUnit);
   gGL.BindTexture(GL_TEXTURE_2D, 0);
   gGL.Disable(GL_TEXTURE_2D);
   gGL.ActiveTextureARB(EnvironmentUnit);
   gGL.BindTexture(GL_TEXTURE_CUBE_MAP_ARB, 0);
   gGL.Disable(GL_TEXTURE_CUBE_MAP_ARB);
   gGL.BindTexture(GL_TEXTURE_2D, 0);
   gGL.Disable(GL_TEXTURE_2D);
   gGL.MatrixMode(GL_TEXTURE);
   gGL.PopMatrix();
   gGL.MatrixMode(GL_MODELVIEW);
   for (GLenum gen : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R})
      gGL.Disable(gen);
   gGL.ActiveTextureARB(LightingUnit);
   gGL.BindTexture(GL_TEXTURE_2D, 0);
   gGL.Disable(GL_TEXTURE_2D);
   gGL.ActiveTextureARB(BaseUnit);
   gGL.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
   gGL.Disable(GL_BLEND);
   gGL.DepthMask(GL_TRUE);
   gGL.Disable(GL_ALPHA_TEST);
   gGL.Disable(GL_SCISSOR_TEST);
   gGL.Disable(GL_NORMALIZE);
}

void FixedFunctionToonShader::setParameter(U32 nameHash, const ShaderParameter& parameter)
{
   const ToonParameterNames& n = toonParameterNames();
   // The outline is the program form's alone.
   if (nameHash == n.lineColor || nameHash == n.lineWidth || nameHash == n.lineOn)
      return;
   if (nameHash == n.forceLines)
   {
      if (parameter.type == ShaderParameter::Bool)
         mForceLines = parameter.boolValue;
      return;
   }
   const TextureObject* heldBase = mMaterial.baseTexture.getObject();
   if (!mMaterial.set(nameHash, parameter))
      return;
   if (nameHash == n.baseTexture && mMaterial.crapShader &&
       (!heldBase || mMaterial.baseTexture.getObject() != heldBase))
      buildDot3Texture();
   else if (nameHash == n.crapShader && mMaterial.crapShader && mMaterial.baseTexture &&
            !mDot3Texture)
      buildDot3Texture();
}

bool FixedFunctionToonShader::getParameter(ShaderParameter& parameter, U32 nameHash)
{
   const ToonParameterNames& n = toonParameterNames();
   if (nameHash == n.useAdditive)
      return false;
   if (nameHash == n.forceLines)
   {
      if (parameter.type != ShaderParameter::Bool)
         return false;
      parameter.boolValue = mForceLines;
      return true;
   }
   return mMaterial.get(parameter, nameHash);
}

void FixedFunctionToonShader::buildDot3Texture()
{
   const GBitmap* base = mMaterial.baseTexture.getBitmap();
   if (!base)
   {
      Con::errorf("FixedFunctionToonShader base texture is not valid.");
      return;
   }
   char name[TextureManager::MaxNameLength + 16];
   makeDot3Name(name, sizeof(name), mMaterial.baseTexture.getName());
   const U32 type = base->getNumMipLevels() < 2 ? BitmapTexture : MeshTexture;
   // The base's key byte: the dot3 texture is found under the same clamp,
   // and a new one starts with the base's clamp, filter and mip flags.
   const U32 flags = mMaterial.baseTexture.getObject()->flags & TextureObject::KeyFlagsMask;
   if (mDot3Texture.load(name, type, flags))
      return;

   Con::printf("Building toon shader dot3 texture for %s.", mMaterial.baseTexture.getName());
   const U32 width = base->getWidth() ? base->getWidth() : 1;
   const U32 height = base->getHeight() ? base->getHeight() : 1;
   GBitmap* dot3 = new GBitmap(width, height, false, GBitmap::RGBA);
   const bool compressed = base->getFormat() == GBitmap::DXT1 || base->getFormat() == GBitmap::DXT5;
   for (U32 y = 0; y < height; ++y)
      for (U32 x = 0; x < width; ++x)
      {
         ColorI color(127, 127, 127, 255);
         if (!compressed)
         {
            ColorI read(0, 0, 0, 255);
            base->getPixelColor(x, y, read);
            color.set(U8(read.red / 2 + 127), U8(read.green / 2 + 127), U8(read.blue / 2 + 127),
                      read.alpha);
         }
         dot3->setPixelColor(x, y, color);
      }

   FileStream stream;
   if (stream.open(name, FileStream::ModeWrite))
      dot3->writePNG(stream);
   stream.close();
   mDot3Texture.set(name, dot3, type, flags);
   mDot3Texture.setMipmapping(true);
   mDot3Texture.setAnisotropy(1.0f);
}
