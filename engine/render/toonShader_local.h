#pragma once
// What the two forms of the toon shader share: the material they draw with
// (one per shape material, set through named parameters) and the matrix
// that turns view-space reflections into the environment cube's space.
// Nothing outside render/ includes this.

#include "core/stringTable.h"
#include "dgl/textureManager.h"
#include "render/shader_local.h"
#include "render/toonShader.h"

namespace Lighting {
class Manager;
}

/// The parameter names both forms know, hashed once.
struct ToonParameterNames
{
   U32 name, baseTexture, envTexture, redColor, greenColor, blueColor, lineColor, lineWidth,
       envContribution, lineOn, useVertexColors, useBlending, useAlphaTest, useAdditive,
       crapShader, forceLines;
};
const ToonParameterNames& toonParameterNames();

/// A material's settings common to both forms.  Colours hold (r, g, b, a),
/// each component within [0, 1]; the environment weight is at most 1.
struct ToonMaterial
{
   StringTableEntry name = nullptr;
   TextureRef baseTexture;
   TextureRef envTexture;  ///< empty: the shared default environment map
   F32 redColor[4] = {1, 0, 0, 1};
   F32 greenColor[4] = {0, 1, 0, 1};
   F32 blueColor[4] = {0, 0, 1, 1};
   F32 envContribution = 0.0f;
   bool useVertexColors = false;
   bool useBlending = false;
   bool useAlphaTest = false;
   bool useAdditive = false;
   bool crapShader = false;

   /// Sets one of the common parameters; false when the name is not one of
   /// them or the type is not the name's.
   bool set(U32 nameHash, const ShaderParameter& parameter);
   /// Reads one of the common parameters into the caller's type; false when
   /// the name is not one of them or the type is not the name's.
   bool get(ShaderParameter& parameter, U32 nameHash) const;
};

/// A colour from a three-component (alpha 1) or four-component parameter,
/// each component clamped to [0, 1] (NaN as 0); false for other types.
bool readToonColor(const ShaderParameter& parameter, F32 color[4]);
/// A colour into a three- or four-component parameter; false for other types.
bool writeToonColor(ShaderParameter& parameter, const F32 color[4]);

/// The light manager the shaders draw with; null when none is installed.
Lighting::Manager* toonLightManager();

/// A x V^-1, with V the view matrix without its translation and A the axis
/// change that points the cube's faces the world's way: reflections in view
/// space become lookups in the world-oriented environment cube.
MatrixF toonEnvironmentMatrix();

/// The toon polygon offset (factor, units).
F32 toonPolygonOffsetFactor();
F32 toonPolygonOffsetUnits();

/// The program form: ARB vertex and fragment programs.  One instance per
/// material, made by its ToonShader; the programs, the ramp and the default
/// environment map are shared by all and live between init and shutdown.
class ARBProgramToonShader : public Shader
{
public:
   explicit ARBProgramToonShader(ToonShader* owner) : mOwner(owner) {}
   ~ARBProgramToonShader() override;

   /// Loads the ramp and the default environment map; the programs come
   /// with the first draw (makePrograms).
   static bool init();
   static void shutdown();
   /// Creates the vertex program and the fragment programs unless they
   /// exist; false as soon as one program fails (the ones made stay for
   /// shutdown to delete).
   static bool makePrograms();
   /// A copy of the prototype's material for another front end.
   static ARBProgramToonShader* clone(const ARBProgramToonShader& prototype, ToonShader* owner);

   /// Null: the front end copies its forms with the static clone.
   Shader* clone() const override { return nullptr; }
   const char* getName() const override;
   U32 getTypeId() const override;
   S32 getPassCount() const override { return 1; }
   void activate() override;
   void applyState(S32 pass) override;
   void deactivate() override;
   void setParameter(U32 nameHash, const ShaderParameter& parameter) override;
   bool getParameter(ShaderParameter& parameter, U32 nameHash) override;

   /// The outline width OpenGL gets: lineWidth x toonLineWidthScale(), within [1, 3].
   F32 getOutlineWidth() const;

private:
   void uploadLights(const Lighting::Manager* lights, U32 count);
   void uploadMaterial();

   ToonShader* mOwner;
   ToonMaterial mMaterial;
   F32 mLineColor[4] = {0, 0, 0, 1};
   F32 mLineWidth = 3.0f;
   bool mLineOn = true;
   /// Draws the outline whatever lineOn says (a highlight that comes and goes).
   bool mForceLines = false;
};

/// The fixed-function form: three texture units of combiners and OpenGL's
/// per-vertex lighting, drawn plain (the base texture as it is) or, with
/// "crapShader", tinted in three passes through a derived "dot3" texture.
/// It draws no outlines, uses no ramp and no colour matrix.
class FixedFunctionToonShader : public Shader
{
public:
   explicit FixedFunctionToonShader(ToonShader* owner) : mOwner(owner) {}
   ~FixedFunctionToonShader() override;

   /// False when the driver lacks multitexturing, combiners or DOT3.
   static bool init();
   static void shutdown();
   static FixedFunctionToonShader* clone(const FixedFunctionToonShader& prototype,
                                         ToonShader* owner);

   Shader* clone() const override { return nullptr; }
   const char* getName() const override;
   U32 getTypeId() const override;
   /// 3 tinted; 2 with vertex colours and some lighting; else 1.
   S32 getPassCount() const override;
   void activate() override;
   void applyState(S32 pass) override;
   void deactivate() override;
   void setParameter(U32 nameHash, const ShaderParameter& parameter) override;
   bool getParameter(ShaderParameter& parameter, U32 nameHash) override;

   const TextureRef& getDot3Texture() const { return mDot3Texture; }

private:
   void buildDot3Texture();
   void setUpPlainMaterial();
   void setUpTintedMaterial();
   void setUpPlainPass(S32 pass);
   void setUpTintedPass(S32 pass);
   void bindEnvironment();

   ToonShader* mOwner;
   ToonMaterial mMaterial;
   TextureRef mDot3Texture;
   /// Kept for whoever asks; this form draws no outline.
   bool mForceLines = false;
};

/// Binds a texture handle on a texture unit, which stays the active one (an
/// empty reference's handle 0 binds none).
void bindTextureOnUnit(GLenum unit, U32 handle);
/// The blending of a material that blends: alpha, or additive, with depth
/// writes off; without blending, blending off and depth writes on.
void applyToonBlending(bool blend, bool additive);
/// The alpha test's reference: 0.5 with the material's alpha test, else 0.
void applyToonAlphaTest(bool alphaTest);
/// The winding of the toon look: front faces clockwise, back faces the ones
/// culled.  Each form sets it when it is activated rather than trusting the
/// graphics shader's deactivation to have left it: on a new OpenGL context,
/// or after the loading screen's thread drew, a mesh can be the first thing
/// drawn, and OpenGL's own defaults wind the other way.
void applyToonFaceWinding();
/// The lighting ramp of the program form, and the environment map both
/// forms use where a material has none of its own.
constexpr const char* ToonRampTextureName = "dovik/data/textures/toon";
constexpr const char* ToonEnvironmentTextureName = "dovik/data/textures/env";
