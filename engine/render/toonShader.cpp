// The toon shader's front end and the toon system: start-up and shutdown of
// both forms, the outline polygon offset and width scale, the light manager
// the forms light with, and the environment lookup matrix they share.
#include "render/toonShader.h"

#include "console/console.h"
#include "platform/platform.h"
#include "platformSDL/platformVideo.h"
#include "render/toonShader_local.h"

namespace {

// Forwards each call on a toon shader to one of its two forms. The fixed-function form is the
// fallback, and the program form is created only if it had started by the time the shader was
// constructed. The choice is made anew on each call by selected(), which can also stop the program
// form for every toon shader. Parameters go to both forms, so either can take over drawing. The
// offset, light manager and started flag are shared by all toon shaders.
const U32 sTypeId = hashNameNoCase("ToonShader");

bool sARBProgramStarted = false;
F32 sOffsetFactor = 0.0f;
F32 sOffsetUnits = 200.0f;
Lighting::Manager* sLightManager = nullptr;

} // namespace

ToonShader::ToonShader()
   : mFixedFunction(new FixedFunctionToonShader(this)),
     mARBProgram(sARBProgramStarted ? new ARBProgramToonShader(this) : nullptr)
{
}

ToonShader::ToonShader(FixedFunctionToonShader* fixedFunction, ARBProgramToonShader* program)
   : mFixedFunction(fixedFunction), mARBProgram(program)
{
}

ToonShader::~ToonShader()
{
   // Must come before the deletes: unbinding a bound shader calls deactivate(), which still needs
   // the forms.
   unbindIfBound();
   delete mFixedFunction;
   delete mARBProgram;
}

Shader* ToonShader::selected() const
{
   // The pointer is tested as well as the flag, because a shader built while the form was stopped
   // has no program form even if it starts later.
   if (getShadingModeHint() == ShadingARBPrograms && sARBProgramStarted && mARBProgram)
   {
      if (ARBProgramToonShader::makePrograms())
         return mARBProgram;
      // The driver refused a program: the form stops as a failed start-up
      // would have stopped it, and the fixed-function form draws from now on.
      ARBProgramToonShader::shutdown();
      // Cleared so that later calls skip the program form and isShadingModeAvailable refuses mode
      // 1 from here on.
      sARBProgramStarted = false;
      setShadingModeHint(ShadingFixedFunction);
   }
   return mFixedFunction;
}

Shader* ToonShader::clone() const
{
   // The copies are made before the front end that owns them.
   ToonShader* copy = new ToonShader(nullptr, nullptr);
   // Each form is given the new front end as its owner, not the one it is copied from.
   copy->mFixedFunction = FixedFunctionToonShader::clone(*mFixedFunction, copy);
   if (mARBProgram)
      copy->mARBProgram = ARBProgramToonShader::clone(*mARBProgram, copy);
   return copy;
}

const char* ToonShader::getName() const
{
   return "ToonShader";
}

U32 ToonShader::getTypeId() const
{
   return sTypeId;
}

S32 ToonShader::getPassCount() const
{
   return selected()->getPassCount();
}

void ToonShader::activate()
{
   selected()->activate();
}

void ToonShader::applyState(S32 pass)
{
   selected()->applyState(pass);
}

void ToonShader::deactivate()
{
   selected()->deactivate();
}

void ToonShader::setParameter(U32 nameHash, const ShaderParameter& parameter)
{
   mFixedFunction->setParameter(nameHash, parameter);
   if (mARBProgram)
      mARBProgram->setParameter(nameHash, parameter);
}

bool ToonShader::getParameter(ShaderParameter& parameter, U32 nameHash)
{
   // The fixed-function form answers first; the program form is asked only for what that one does
   // not answer.
   if (mFixedFunction->getParameter(parameter, nameHash))
      return true;
   return mARBProgram && mARBProgram->getParameter(parameter, nameHash);
}

bool initToonShaders()
{
   Con::printf("Initializing toon shader:");
   if (!FixedFunctionToonShader::init())
   {
      // Cleans up after a start-up that may have stopped halfway. This failure fails the whole
      // toon system, while a failed program form below only leaves its flag false.
      FixedFunctionToonShader::shutdown();
      return false;
   }
   sARBProgramStarted = ARBProgramToonShader::init();
   if (!sARBProgramStarted)
      ARBProgramToonShader::shutdown();
   return true;
}

void shutdownToonShaders()
{
   Con::printf("Terminating toon shader:");
   FixedFunctionToonShader::shutdown();
   // The form may already have been stopped, by a failed start-up or by selected(), and is then
   // not shut down again.
   if (sARBProgramStarted)
   {
      ARBProgramToonShader::shutdown();
      sARBProgramStarted = false;
   }
}

bool isARBProgramToonShaderStarted()
{
   return sARBProgramStarted;
}

F32 toonLineWidthScale(S32 width, S32 height)
{
   // The squared diagonal in pixels: 1024 x 768 gives 1638400, and so a scale of about 0.79.
   // Doubling both sides makes the scale four times as large.
   const U32 sum = U32(width) * U32(width) + U32(height) * U32(height);
   return F32(sum) * 4.827949e-7f;
}

F32 toonLineWidthScale()
{
   const Resolution mode = Video::getResolution();
   return toonLineWidthScale(mode.w, mode.h);
}

void setToonPolygonOffset(F32 factor, F32 units)
{
   sOffsetFactor = factor;
   sOffsetUnits = units;
}

F32 toonPolygonOffsetFactor()
{
   return sOffsetFactor;
}

F32 toonPolygonOffsetUnits()
{
   return sOffsetUnits;
}

void setToonLightManager(Lighting::Manager* manager)
{
   sLightManager = manager;
}

Lighting::Manager* toonLightManager()
{
   return sLightManager;
}

MatrixF toonEnvironmentMatrix()
{
   MatrixF inverseView = *getMatrixPtr(MatrixView);
   // Drops the translation, so the lookup turns with the camera but does not shift as it moves.
   inverseView.setPosition(Point3F(0, 0, 0));
   inverseView.inverse();
   MatrixF axes;
   // Maps (x, y, z) to (x, z, -y), so (1, 2, 3) becomes (1, 3, -2). It is applied after the
   // inverse view.
   const F32 change[16] = {1, 0, 0, 0,  //
                           0, 0, 1, 0,  //
                           0, -1, 0, 0, //
                           0, 0, 0, 1};
   for (S32 i = 0; i < 16; ++i)
      axes.m[i] = change[i];
   return axes * inverseView;
}

void bindTextureOnUnit(GLenum unit, U32 handle)
{
   // Must come before the bind, which acts on the active unit. The unit stays active afterwards.
   gGL.ActiveTextureARB(unit);
   bindTexture(handle);
}

void applyToonBlending(bool blend, bool additive)
{
   if (blend)
   {
      gGL.Enable(GL_BLEND);
      gGL.BlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
      // Blended surfaces leave depth alone, so they do not hide what is drawn behind them later.
      gGL.DepthMask(GL_FALSE);
   }
   else
   {
      gGL.Disable(GL_BLEND);
      gGL.DepthMask(GL_TRUE);
   }
}

void applyToonAlphaTest(bool alphaTest)
{
   // Sets only the threshold and does not enable the test. With 0, an enabled test still drops
   // pixels whose alpha is exactly zero.
   gGL.AlphaFunc(GL_GREATER, alphaTest ? 0.5f : 0.0f);
}

void applyToonFaceWinding()
{
   // Sets which side counts as front and which is culled; culling itself is not enabled here.
   gGL.FrontFace(GL_CW);
   gGL.CullFace(GL_BACK);
}

ConsoleFunction(setToonShaderPolygonOffset, void, 3, 3, "")
{
   setToonPolygonOffset(strToFloat(argv[1]), strToFloat(argv[2]));
}
