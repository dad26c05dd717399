// The program form of the toon shader.
//
// Everything the programs read comes from program environment parameters,
// shared by every material, and each upload is cached: the matrices by the
// render device's serials, the lights by the light manager's selection
// serial, the colour matrix by its change counter, the material only when
// another material was drawn last, the fragment program only when the light
// count changes.  A change of shader kind forces every upload once.
#include "console/console.h"
#include "render/arbProgram.h"
#include "render/lightManager.h"
#include "render/toonColor.h"
#include "render/toonPrograms.h"
#include "render/toonShader_local.h"

#include <cmath>
#include <initializer_list>

namespace {

// Program environment slots.
enum : GLuint
{
   // A matrix takes four consecutive slots, one a row: the modelview fills 1 to 4, the projection
   // 5 to 8, the environment matrix 9 to 12. The program texts have to use the same numbers.
   VertexUseVertexColors = 0,
   VertexModelview = 1,
   VertexProjection = 5,
   VertexEnvironmentMatrix = 9,

   // Fragment programs have environment parameters of their own, so numbering starts again at 0
   // without a clash. The colour matrix fills 6 to 9, just below the lights; light 2 starts at 10
   // + 4 * 2 = 18.
   FragmentAmbient = 0,
   FragmentRedColor = 1,
   FragmentGreenColor = 2,
   FragmentBlueColor = 3,
   FragmentLineColor = 4,
   FragmentEnvContribution = 5,
   FragmentColorMatrix = 6,
   FragmentLights = 10,  ///< four slots a light
};

// Texture units.
constexpr GLenum BaseUnit = GL_TEXTURE0_ARB;
constexpr GLenum RampUnit = GL_TEXTURE1_ARB;
constexpr GLenum EnvironmentUnit = GL_TEXTURE2_ARB;

const U32 sTypeId = hashNameNoCase("ARBProgramToonShader");

// GL objects and upload records common to all instances. The records mirror what the environment
// parameters hold, so code that uploads a value has to update its record too, or applyState skips
// or repeats uploads wrongly.
struct SharedState
{
   GLuint programs[ToonProgramCount] = {};
   /// The programs are made when the form first draws, not at start-up:
   /// compiling them costs a software driver tens of milliseconds that a
   /// game drawing with the fixed-function form (the default) never needs.
   bool programsMade = false;
   TextureRef ramp;
   TextureRef environment;
   MatrixSerials uploaded;
   U32 lightSerial = 0;
   U32 colorMatrixCounter = 0;
   S32 boundLights = -1;  ///< the light count whose fragment program is bound
};
SharedState sShared;

// A writable table of pointers, handed out by toonProgramTexts. makePrograms reads it while
// compiling, so a pointer changed later has no effect until the programs are made anew.
const char* sProgramTexts[ToonProgramCount] = {
   kToonProgramTexts[0], kToonProgramTexts[1], kToonProgramTexts[2], kToonProgramTexts[3],
   kToonProgramTexts[4], kToonProgramTexts[5], kToonProgramTexts[6]};

void setVertexSlot(GLuint slot, F32 x, F32 y, F32 z, F32 w)
{
   const F32 values[4] = {x, y, z, w};
   gGL.ProgramEnvParameter4fvARB(GL_VERTEX_PROGRAM_ARB, slot, values);
}

void setFragmentSlot(GLuint slot, F32 x, F32 y, F32 z, F32 w)
{
   const F32 values[4] = {x, y, z, w};
   gGL.ProgramEnvParameter4fvARB(GL_FRAGMENT_PROGRAM_ARB, slot, values);
}

/// A colour's red, green and blue with 0 in the fourth component.
void setFragmentColor(GLuint slot, const F32 color[4])
{
   setFragmentSlot(slot, color[0], color[1], color[2], 0.0f);
}

/// The four rows of a matrix into four slots.
void setMatrixSlots(GLenum target, GLuint first, const MatrixF& matrix)
{
   for (GLuint row = 0; row < 4; ++row)
      gGL.ProgramEnvParameter4fvARB(target, first + row, &matrix.m[row * 4]);
}

} // namespace

const char** toonProgramTexts()
{
   return sProgramTexts;
}

ARBProgramToonShader::~ARBProgramToonShader()
{
   unbindIfBound();
}

// Loads the shared textures and forgets the upload records; no program is compiled here. It clears
// programsMade without deleting programs, so shutdown comes before a second init.
bool ARBProgramToonShader::init()
{
   Con::printf("  > Initializing ARB program toon shader.");
   sShared.ramp.load(ToonRampTextureName, MeshTexture, TextureObject::ClampFlag);
   sShared.ramp.setMipmapping(false);
   sShared.environment.load(ToonEnvironmentTextureName, MeshTexture, TextureObject::ClampFlag);

   sShared.programsMade = false;
   sShared.uploaded = MatrixSerials();
   sShared.lightSerial = 0;
   sShared.colorMatrixCounter = 0;
   // No real count equals -1, so the first applyState binds a fragment program even with 0 lights.
   sShared.boundLights = -1;
   return true;
}

// Compiles the table once; later calls return at once. It has to succeed before activate, which
// binds a name from sShared.programs. After a failure the programs made so far stay in the table
// and programsMade stays false.
bool ARBProgramToonShader::makePrograms()
{
   if (sShared.programsMade)
      return true;
   for (S32 i = 0; i < ToonProgramCount; ++i)
   {
      const GLenum target = i == ToonVertexProgram ? GL_VERTEX_PROGRAM_ARB : GL_FRAGMENT_PROGRAM_ARB;
      U32 program = 0;
      if (!createARBProgram(&program, target, sProgramTexts[i]))
         return false;
      sShared.programs[i] = program;
   }
   sShared.programsMade = true;
   return true;
}

void ARBProgramToonShader::shutdown()
{
   Con::printf("  > Terminating ARB program toon shader.");
   // Empty entries are skipped and deleted ones set to 0, so this also works when makePrograms
   // stopped halfway or never ran.
   for (GLuint& program : sShared.programs)
   {
      if (program)
         deleteARBProgram(program);
      program = 0;
   }
   sShared.programsMade = false;
   sShared.ramp.release();
   sShared.environment.release();
   Con::printf("  Done.");
}

// Copies the material and line settings into a new instance for owner. Programs and upload records
// live in sShared, so the clone compiles nothing.
ARBProgramToonShader* ARBProgramToonShader::clone(const ARBProgramToonShader& prototype,
                                                  ToonShader* owner)
{
   ARBProgramToonShader* copy = new ARBProgramToonShader(owner);
   copy->mMaterial = prototype.mMaterial;
   for (S32 i = 0; i < 4; ++i)
      copy->mLineColor[i] = prototype.mLineColor[i];
   copy->mLineWidth = prototype.mLineWidth;
   copy->mLineOn = prototype.mLineOn;
   copy->mForceLines = prototype.mForceLines;
   return copy;
}

const char* ARBProgramToonShader::getName() const
{
   return "ARBProgramToonShader";
}

U32 ARBProgramToonShader::getTypeId() const
{
   return sTypeId;
}

F32 ARBProgramToonShader::getOutlineWidth() const
{
   const F32 width = mLineWidth * toonLineWidthScale();
   // Clamps to the range 1 to 3: 0.4 gives 1, 2.5 stays, 5 gives 3. A NaN fails the first
   // comparison and also gives 1.
   return width >= 1.0f ? (width <= 3.0f ? width : 3.0f) : 1.0f;
}

// Sets the state that toon materials have in common. The fragment program is enabled but not
// bound, since the choice depends on the light count; applyState binds it.
void ARBProgramToonShader::activate()
{
   gGL.Enable(GL_VERTEX_PROGRAM_ARB);
   gGL.Enable(GL_FRAGMENT_PROGRAM_ARB);
   gGL.BindProgramARB(GL_VERTEX_PROGRAM_ARB, sShared.programs[ToonVertexProgram]);
   // Back faces draw the outline as lines; the vertex program colours them.
   // Whether they are culled is the material's (uploadMaterial).
   applyToonFaceWinding();
   gGL.PolygonMode(GL_FRONT, GL_FILL);
   gGL.PolygonMode(GL_BACK, GL_LINE);
   // Lets the vertex program write separate front and back colours, from which GL picks by facing,
   // so the outline can differ from the surface.
   gGL.Enable(GL_VERTEX_PROGRAM_TWO_SIDE_ARB);
   gGL.PolygonOffset(toonPolygonOffsetFactor(), toonPolygonOffsetUnits());
   // This switch covers polygons drawn as lines, so the offset moves the outline's depth and not
   // that of the filled front faces.
   gGL.Enable(GL_POLYGON_OFFSET_LINE);
   bindTextureOnUnit(RampUnit, sShared.ramp.getHandle());
   gGL.ActiveTextureARB(BaseUnit);
   gGL.Enable(GL_ALPHA_TEST);
}

void ARBProgramToonShader::applyState(S32)
{
   // During applyState the bound shader is still the one drawn before.
   const Shader* previous = getBoundShader();
   // Another kind of shader may have overwritten the parameters and bindings, so the records no
   // longer count. Between two toon materials this is false, and only what differs is sent.
   const bool forced = !previous || previous->getTypeId() != mOwner->getTypeId();

   const U32 projection = getMatrixSerial(MatrixProjection);
   const U32 view = getMatrixSerial(MatrixView);
   const U32 world = getMatrixSerial(MatrixWorld);
   // Kept in a variable because the modelview branch overwrites uploaded.view; a second comparison
   // for the environment matrix would find no change.
   const bool viewChanged = view != sShared.uploaded.view;
   if (forced || viewChanged || world != sShared.uploaded.world)
   {
      setMatrixSlots(GL_VERTEX_PROGRAM_ARB, VertexModelview, *getMatrixPtr(MatrixModelview));
      sShared.uploaded.view = view;
      sShared.uploaded.world = world;
   }
   if (forced || projection != sShared.uploaded.projection)
   {
      setMatrixSlots(GL_VERTEX_PROGRAM_ARB, VertexProjection, *getMatrixPtr(MatrixProjection));
      applyGLViewport();
      sShared.uploaded.projection = projection;
   }
   // Follows the view alone: a new world matrix leaves these slots as they are.
   if (forced || viewChanged)
      setMatrixSlots(GL_VERTEX_PROGRAM_ARB, VertexEnvironmentMatrix, toonEnvironmentMatrix());

   gGL.Enable(GL_FRAGMENT_PROGRAM_ARB);
   const Lighting::Manager* lights = toonLightManager();
   const U32 selected = lights ? lights->getSelectedCount() : 0;
   // Clamped because the count picks the program at ToonFragmentProgram0 + count. With more lights
   // selected, the first ToonMaxProgramLights in selection order are used.
   const S32 count = selected < U32(ToonMaxProgramLights) ? S32(selected) : ToonMaxProgramLights;
   if (forced || count != sShared.boundLights)
   {
      gGL.BindProgramARB(GL_FRAGMENT_PROGRAM_ARB, sShared.programs[ToonFragmentProgram0 + count]);
      sShared.boundLights = count;
   }
   const U32 lightSerial = lights ? lights->getSerial() : 0;
   if (forced || lightSerial != sShared.lightSerial)
   {
      uploadLights(lights, U32(count));
      sShared.lightSerial = lightSerial;
   }
   const U32 counter = getToonColorMatrixCounter();
   if (forced || counter != sShared.colorMatrixCounter)
   {
      setMatrixSlots(GL_FRAGMENT_PROGRAM_ARB, FragmentColorMatrix, getToonColorMatrix());
      sShared.colorMatrixCounter = counter;
   }
   // Materials share the same slots, so another toon shader drawn in between has replaced this
   // one's values.
   if (forced || previous != mOwner)
      uploadMaterial();
}

void ARBProgramToonShader::uploadLights(const Lighting::Manager* lights, U32 count)
{
   if (!lights)
   {
      // Without a manager the count is 0 and no light slots need filling, but an ambient from
      // earlier draws must be cleared.
      setFragmentSlot(FragmentAmbient, 0.0f, 0.0f, 0.0f, 0.0f);
      return;
   }
   const ColorF& ambient = lights->getAmbient();
   setFragmentSlot(FragmentAmbient, ambient.red, ambient.green, ambient.blue, 0.0f);
   for (U32 i = 0; i < count; ++i)
   {
      const Lighting::Light& light = *lights->getSelected()[i];
      const GLuint slot = FragmentLights + 4 * i;
      const F32 angle = light.spotAngle * 0.017453292519943295f;
      const F32 cosAngle = std::cos(angle);
      const Point3F& position = light.viewPosition;
      const Point3F& shines = light.viewBasis[1];
      // Multiplied by a squared distance, the fourth component gives 1 at half the radius and 4 at
      // the full radius: for radius 10 it is 0.04, and 0.04 * 25 = 1.
      setFragmentSlot(slot, position.x, position.y, position.z,
                      4.0f / (light.radius * light.radius));
      // The fourth component is the inverse of the cosine gap between two thirds of the spot angle
      // and all of it. For 60 degrees that is 1 / (0.766 - 0.5), about 3.76, which scales the gap
      // to 1.
      setFragmentSlot(slot + 1, -shines.x, -shines.y, -shines.z,
                      1.0f / (std::cos(0.6667f * angle) - cosAngle));
      setFragmentSlot(slot + 2, light.color.red, light.color.green, light.color.blue, cosAngle);
      // Which terms count: direction, diffuse, cone, distance.
      if (light.type == Lighting::Light::Vector)
         setFragmentSlot(slot + 3, 1.0f, 0.0f, 0.0f, 0.0f);
      else if (light.type == Lighting::Light::Spot)
         setFragmentSlot(slot + 3, 0.0f, 1.0f, 1.0f, 1.0f);
      else
         setFragmentSlot(slot + 3, 0.0f, 1.0f, 0.0f, 1.0f);
   }
}

void ARBProgramToonShader::uploadMaterial()
{
   ToonMaterial& m = mMaterial;
   setVertexSlot(VertexUseVertexColors, m.useVertexColors ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f);
   setFragmentColor(FragmentRedColor, m.redColor);
   setFragmentColor(FragmentGreenColor, m.greenColor);
   setFragmentColor(FragmentBlueColor, m.blueColor);
   setFragmentColor(FragmentLineColor, mLineColor);
   // The contribution and its complement, ready as blend weights: 0.25 is sent as 0.25 and 0.75.
   setFragmentSlot(FragmentEnvContribution, m.envContribution, 1.0f - m.envContribution, 0.0f,
                   0.0f);
   // The outline consists of back faces, so culling must be off whenever lines are wanted; either
   // flag is enough. With culling on they are dropped and no outline appears.
   if (mLineOn || mForceLines)
   {
      gGL.Disable(GL_CULL_FACE);
      gGL.LineWidth(getOutlineWidth());
   }
   else
      gGL.Enable(GL_CULL_FACE);

   m.baseTexture.setAnisotropy(8.0f);
   m.baseTexture.setMipmapping(true);
   // The shared texture serves a material without its own, so the unit does not keep the one of
   // the material drawn before.
   U32 environment = sShared.environment.getHandle();
   if (m.envTexture)
   {
      m.envTexture.setAnisotropy(8.0f);
      environment = m.envTexture.getHandle();
   }
   bindTextureOnUnit(EnvironmentUnit, environment);
   bindTextureOnUnit(BaseUnit, m.baseTexture.getHandle());

   applyToonBlending(m.useBlending, m.useAdditive);
   applyToonAlphaTest(m.useAlphaTest);
}

void ARBProgramToonShader::deactivate()
{
   gGL.Disable(GL_VERTEX_PROGRAM_ARB);
   gGL.Disable(GL_FRAGMENT_PROGRAM_ARB);
   for (GLenum unit : {BaseUnit, RampUnit, EnvironmentUnit})
   {
      gGL.ActiveTextureARB(unit);
      // An enabled cube map takes precedence over a 2D texture on the same unit, so leaving it on
      // would hide 2D textures bound there later.
      if (unit == EnvironmentUnit)
      {
         gGL.BindTexture(GL_TEXTURE_CUBE_MAP_ARB, 0);
         gGL.Disable(GL_TEXTURE_CUBE_MAP_ARB);
      }
      gGL.BindTexture(GL_TEXTURE_2D, 0);
      gGL.Disable(GL_TEXTURE_2D);
   }
   gGL.ActiveTextureARB(BaseUnit);
   // An outlined material leaves culling off, so it is turned on again here whatever was drawn
   // last.
   gGL.Enable(GL_CULL_FACE);
   gGL.PolygonMode(GL_FRONT_AND_BACK, GL_FILL);
   gGL.Disable(GL_POLYGON_OFFSET_LINE);
   gGL.Disable(GL_BLEND);
   gGL.DepthMask(GL_TRUE);
   gGL.Disable(GL_ALPHA_TEST);
   gGL.Disable(GL_SCISSOR_TEST);
}

// The material is asked first, and the line settings see only names it declines. Unknown names are
// ignored, as are a width or switch of the wrong type. Values are just stored here; GL receives
// them in uploadMaterial.
void ARBProgramToonShader::setParameter(U32 nameHash, const ShaderParameter& parameter)
{
   if (mMaterial.set(nameHash, parameter))
      return;
   const ToonParameterNames& n = toonParameterNames();
   if (nameHash == n.lineColor)
      readToonColor(parameter, mLineColor);
   else if (nameHash == n.lineWidth && parameter.type == ShaderParameter::Float)
      mLineWidth = parameter.floatValue;
   else if (nameHash == n.lineOn && parameter.type == ShaderParameter::Bool)
      mLineOn = parameter.boolValue;
   else if (nameHash == n.forceLines && parameter.type == ShaderParameter::Bool)
      mForceLines = parameter.boolValue;
}

// For the width and the two switches parameter.type is an input: the caller sets the type it
// expects, and a mismatch returns false.
bool ARBProgramToonShader::getParameter(ShaderParameter& parameter, U32 nameHash)
{
   if (mMaterial.get(parameter, nameHash))
      return true;
   const ToonParameterNames& n = toonParameterNames();
   if (nameHash == n.lineColor)
      return writeToonColor(parameter, mLineColor);
   if (nameHash == n.lineWidth && parameter.type == ShaderParameter::Float)
   {
      // The stored width, without the scale and clamp of getOutlineWidth.
      parameter.floatValue = mLineWidth;
      return true;
   }
   if (nameHash == n.lineOn && parameter.type == ShaderParameter::Bool)
   {
      parameter.boolValue = mLineOn;
      return true;
   }
   if (nameHash == n.forceLines && parameter.type == ShaderParameter::Bool)
   {
      parameter.boolValue = mForceLines;
      return true;
   }
   return false;
}
