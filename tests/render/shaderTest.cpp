/*
 * Drives the shader layer and checks what it sends to OpenGL. A logging shader stands in for real
 * ones to show when binding activates, applies and deactivates. The other tests change render
 * state through the setters, let the fixture's applied() prepare a draw, and compare the recorded
 * calls as text. Render state is global and applied lazily, so a test first flushes what is
 * pending with applied(); otherwise leftovers would mix with the calls it wants to see. Several
 * tests are chains in which each step relies on the state left by the one before.
 */
#include "console/console.h"
#include "console/consoleCapture.h"
#include "platformSDL/glCapabilities.h"
#include "renderTest.h"
#include "render/shader.h"

#include <cstring>

namespace {

/// A shader that writes down what is asked of it.
class LogShader : public Shader
{
public:
   // Keeps both pointers as given and owns neither, so the name and the log must outlive the
   // shader, its destructor included, because unbinding there may still write a line.
   LogShader(const char* name, std::vector<std::string>* log) : mName(name), mLog(log) {}
   // Unbinds here and not in a base destructor: once this body has ended, virtual calls no longer
   // reach LogShader, and the deactivate line would never be logged.
   ~LogShader() override { unbindIfBound(); }

   Shader* clone() const override { return new LogShader(mName, mLog); }
   const char* getName() const override { return mName; }
   // The kind follows from the name without regard to case, so two objects named "ToonShader" and
   // "toonshader" count as the same kind while their log lines stay distinguishable.
   U32 getTypeId() const override { return hashNameNoCase(mName); }
   S32 getPassCount() const override { return 1; }
   void activate() override { mLog->push_back(std::string(mName) + ".activate"); }
   void applyState(S32 pass) override
   {
      mLog->push_back(std::string(mName) + ".apply" + std::to_string(pass));
   }
   void deactivate() override { mLog->push_back(std::string(mName) + ".deactivate"); }
   void setParameter(U32, const ShaderParameter&) override {}
   bool getParameter(ShaderParameter&, U32) override { return false; }

private:
   const char* mName;
   std::vector<std::string>* mLog;
};

using ShaderTest = RenderTest;
using Log = std::vector<std::string>;

// Pins the exact hash values, not just equality, since the hash serves as type id and as parameter
// key. Each step multiplies by 31 and adds the next byte.
TEST(ShaderNames, HashIgnoresCase)
{
   EXPECT_EQ(hashNameNoCase("ToonShader"), hashNameNoCase("toonshader"));
   EXPECT_NE(hashNameNoCase("ToonShader"), hashNameNoCase("ToonShader2"));
   EXPECT_EQ(hashNameNoCase(""), 0u);
   EXPECT_EQ(hashNameNoCase(nullptr), 0u);
   // Lower-case letters go in unchanged: 97 * 31 + 98 = 3105.
   EXPECT_EQ(hashNameNoCase("ab"), 97u * 31 + 98);
   EXPECT_EQ(hashNameNoCase("\xff"), 0xffffffffu);  // bytes count as signed
   // These characters lie just outside the two letter ranges, so a sloppy range check or a blanket
   // OR with 0x20 would change the result, which must be 90489.
   EXPECT_EQ(hashNameNoCase("[_]"), (91u * 31 + 95) * 31 + 93);  // only A-Z are lowered
}

// Shows that activate and deactivate run only when the kind changes, while applyState runs on
// every bind of a shader with the pass number given.
TEST_F(ShaderTest, BindingActivatesOnlyAnotherKind)
{
   Log log;
   LogShader toonA("ToonShader", &log), toonB("toonshader", &log), other("PlanarShadowShader", &log);

   bindShader(nullptr, 0);  // nothing bound: nothing happens
   EXPECT_TRUE(log.empty());

   bindShader(&toonA, 0);
   bindShader(&toonB, 1);  // same kind: only its state
   bindShader(&other, 0);
   // The deactivate line carries the lower-case name. So the second bind did replace toonA by
   // toonB as the bound shader, although it skipped the activation, and the later change of kind
   // is reported to toonB.
   EXPECT_EQ(log, (Log{"ToonShader.activate", "ToonShader.apply0", "toonshader.apply1",
                       "toonshader.deactivate", "PlanarShadowShader.activate",
                       "PlanarShadowShader.apply0"}));
   EXPECT_EQ(getBoundShader(), &other);
   log.clear();
   unbindShader();
   EXPECT_EQ(log, Log{"PlanarShadowShader.deactivate"});
   EXPECT_EQ(getBoundShader(), nullptr);
}

// A shader that dies while bound must not leave a dangling pointer behind, so its destructor both
// deactivates it and clears the binding.
TEST_F(ShaderTest, DestroyingTheBoundShaderUnbindsIt)
{
   // Declared outside the inner block so that it is still alive when the shader's destructor
   // writes its last line.
   Log log;
   {
      LogShader shader("ToonShader", &log);
      bindShader(&shader, 0);
   }
   EXPECT_EQ(log.back(), "ToonShader.deactivate");
   EXPECT_EQ(getBoundShader(), nullptr);
}

// The stack only remembers pointers. Popping it while empty is allowed and changes nothing.
TEST_F(ShaderTest, TheStackTopIsTheLastPushed)
{
   EXPECT_EQ(topShaderStack(), nullptr);
   popShaderStack();  // empty: nothing
   EXPECT_EQ(topShaderStack(), nullptr);

   Log log;
   LogShader a("A", &log), b("B", &log);
   pushShaderStack(&a);
   pushShaderStack(&b);
   EXPECT_EQ(topShaderStack(), &b);
   popShaderStack();
   EXPECT_EQ(topShaderStack(), &a);
   // Both local shaders have to be off the stack before the test returns, or it would keep
   // pointers to destroyed objects.
   popShaderStack();
   EXPECT_EQ(topShaderStack(), nullptr);
   // Neither pushing nor popping activated, applied or deactivated anything: using the stack is
   // separate from binding.
   EXPECT_TRUE(log.empty());
}

TEST_F(ShaderTest, TheGraphicsShaderKnowsItsKind)
{
   GraphicsShader& g = GraphicsShader::instance;
   EXPECT_STREQ(g.getName(), "GraphicsShader");
   EXPECT_EQ(g.getTypeId(), hashNameNoCase("graphicsshader"));
   EXPECT_EQ(g.getPassCount(), 1);
   ShaderParameter p;
   EXPECT_FALSE(g.getParameter(p, hashNameNoCase("meshIndex")));
   // The clone is a separate heap object of the same kind, and the caller has to delete it.
   Shader* copy = g.clone();
   EXPECT_EQ(copy->getTypeId(), g.getTypeId());
   delete copy;
}

TEST_F(ShaderTest, ActivationSetsTheKnownStateAndMarksEverything)
{
   // Cleared first, so that the full set of flags found afterwards can only come from activate().
   pendingApplyFlags = 0;
   GraphicsShader::instance.activate();
   EXPECT_EQ(pendingApplyFlags, U32(PendingAll));
   // An ASSERT, because the indexing below would run past the end of a shorter recording.
   ASSERT_EQ(rec.calls.size(), 4u);
   EXPECT_EQ(rec.calls[0], gl("glFrontFace", GL_CW));
   EXPECT_EQ(rec.calls[1], gl("glDisable", GL_LIGHTING));
   EXPECT_EQ(rec.calls[2], gl("glActiveTextureARB", GL_TEXTURE0_ARB));

   rec.clear();
   GraphicsShader::instance.deactivate();
   // Deactivation has to put back a fixed set of defaults, whatever was drawn before. Only the
   // presence of each call is checked, so their order may change freely.
   for (const std::string& call :
        {gl("glEnable", GL_CULL_FACE), gl("glCullFace", GL_BACK),
         gl("glPolygonMode", GL_FRONT_AND_BACK, GL_FILL), gl("glDisable", GL_POLYGON_OFFSET_LINE),
         gl("glBindTexture", GL_TEXTURE_2D, 0), gl("glDisable", GL_TEXTURE_2D),
         gl("glDisable", GL_BLEND), gl("glEnable", GL_DEPTH_TEST), gl("glDepthMask", 1),
         gl("glDepthFunc", GL_LEQUAL), gl("glDisable", GL_STENCIL_TEST),
         gl("glDisable", GL_SCISSOR_TEST), gl("glColorMask", 1, 1, 1, 1)})
      EXPECT_TRUE(contains(rec.calls, call)) << call;
}

/// Runs a setter on a pushed copy of a clean state and gives the calls the
/// next draw makes; the pop puts the state back.
std::vector<std::string> callsFor(void (*set)())
{
   // The order matters. The setter works on the pushed copy, the recording is cleared after it so
   // that only the draw's own calls are kept, and they are copied out before the pop. The second
   // prepareDraw then sends the restored state to OpenGL; without it, the restored groups would
   // still be pending and show up in the next case.
   pushRenderState();
   set();
   GLRecorder& rec = GLRecorder::active();
   rec.clear();
   prepareDraw(PrepareAll);
   std::vector<std::string> calls = rec.calls;
   popRenderState();
   prepareDraw(PrepareAll);
   rec.clear();
   return calls;
}

// Checks, for each group of render state, the complete list of calls in order. A changed setting
// resends its whole group: setting just the line width also sends the smoothing switches and the
// point size.
TEST_F(ShaderTest, StateGroupsReachOpenGL)
{
   // Flushes everything that start-up left pending, so the first case sees its own group alone.
   applied();
   struct Case
   {
      const char* name;
      // A plain function pointer, so the lambdas in the table cannot capture anything and have to
      // work on the global state.
      void (*set)();
      // The full expected list, compared for equality, so an extra call fails as well. The stencil
      // reference is 1 shifted by the bit number: bit 3 gives 8 and bit 0 gives 1, while bit 40
      // does not fit the 32-bit word and gives 0.
      std::vector<std::string> calls;
   } cases[] = {
      {"no colour writes", [] { setColorWrite(0); }, {gl("glColorMask", 0, 0, 0, 1), gl("glDisable", GL_ALPHA_TEST)}},
      {"alpha test 1", [] { setAlphaTest(1); },
       {gl("glColorMask", 1, 1, 1, 1), gl("glEnable", GL_ALPHA_TEST), gl("glAlphaFunc", GL_GREATER, 0.0f)}},
      {"alpha test 2", [] { setAlphaTest(2); },
       {gl("glColorMask", 1, 1, 1, 1), gl("glEnable", GL_ALPHA_TEST), gl("glAlphaFunc", GL_GREATER, 0.5f)}},
      {"depth off", [] { setDepthFunc(0); },
       {gl("glDepthMask", 1), gl("glDisable", GL_DEPTH_TEST), gl("glDisable", GL_POLYGON_OFFSET_FILL),
        gl("glDisable", GL_POLYGON_OFFSET_LINE), gl("glDisable", GL_POLYGON_OFFSET_POINT)}},
      {"depth greater, no writes, offset 1", [] { setDepthFunc(5); setDepthWrite(0); setPolygonOffsetMode(1); },
       {gl("glDepthMask", 0), gl("glEnable", GL_DEPTH_TEST), gl("glDepthFunc", GL_GREATER),
        gl("glEnable", GL_POLYGON_OFFSET_FILL), gl("glEnable", GL_POLYGON_OFFSET_LINE),
        gl("glEnable", GL_POLYGON_OFFSET_POINT), gl("glPolygonOffset", -1.0f, -1.0f)}},
      {"depth not-equal, offset 2", [] { setDepthFunc(8); setPolygonOffsetMode(2); },
       {gl("glDepthMask", 1), gl("glEnable", GL_DEPTH_TEST), gl("glDepthFunc", GL_NOTEQUAL),
        gl("glEnable", GL_POLYGON_OFFSET_FILL), gl("glEnable", GL_POLYGON_OFFSET_LINE),
        gl("glEnable", GL_POLYGON_OFFSET_POINT), gl("glPolygonOffset", -4.0f, 0.0f)}},
      {"stencil write bit 3", [] { setStencilMode(1); setStencilBit(3); },
       {gl("glEnable", GL_STENCIL_TEST), gl("glStencilMask", 0xff), gl("glStencilFunc", GL_ALWAYS, 8, 0xff),
        gl("glStencilOp", GL_REPLACE, GL_REPLACE, GL_REPLACE)}},
      {"stencil test bit 0", [] { setStencilMode(2); },
       {gl("glEnable", GL_STENCIL_TEST), gl("glStencilMask", 0xff), gl("glStencilFunc", GL_EQUAL, 1, 0xff),
        gl("glStencilOp", GL_KEEP, GL_KEEP, GL_KEEP)}},
      {"stencil bit beyond the word", [] { setStencilMode(2); setStencilBit(40); },
       {gl("glEnable", GL_STENCIL_TEST), gl("glStencilMask", 0xff), gl("glStencilFunc", GL_EQUAL, 0, 0xff),
        gl("glStencilOp", GL_KEEP, GL_KEEP, GL_KEEP)}},
      {"stencil off", [] { setStencilBit(1); },
       {gl("glDisable", GL_STENCIL_TEST), gl("glStencilMask", 0xff), gl("glStencilOp", GL_KEEP, GL_KEEP, GL_KEEP)}},
      {"wire frame, cull front", [] { setFillMode(1); setCullMode(1); },
       {gl("glPolygonMode", GL_FRONT_AND_BACK, GL_LINE), gl("glEnable", GL_CULL_FACE), gl("glCullFace", GL_FRONT)}},
      {"points, cull back", [] { setFillMode(0); setCullMode(2); },
       {gl("glPolygonMode", GL_FRONT_AND_BACK, GL_POINT), gl("glEnable", GL_CULL_FACE), gl("glCullFace", GL_BACK)}},
      {"line width", [] { setLineWidth(2.5f); },
       {gl("glDisable", GL_POINT_SMOOTH), gl("glDisable", GL_LINE_SMOOTH), gl("glLineWidth", 2.5f), gl("glPointSize", 1.0f)}},
      {"line flag is applied by nothing but marks its group", [] { setLineFlag(1); },
       {gl("glDisable", GL_POINT_SMOOTH), gl("glDisable", GL_LINE_SMOOTH), gl("glLineWidth", 1.0f), gl("glPointSize", 1.0f)}},
      {"blend off", [] { setBlendMode(0); }, {gl("glDisable", GL_BLEND)}},
      {"blend additive", [] { setBlendMode(2); },
       {gl("glEnable", GL_BLEND), gl("glBlendEquationEXT", GL_FUNC_ADD_EXT), gl("glBlendFunc", GL_SRC_ALPHA, GL_ONE)}},
      {"blend reverse-subtract", [] { setBlendMode(3); },
       {gl("glEnable", GL_BLEND), gl("glBlendEquationEXT", GL_FUNC_REVERSE_SUBTRACT_EXT), gl("glBlendFunc", GL_SRC_ALPHA, GL_ONE)}},
      {"blend multiply", [] { setBlendMode(4); },
       {gl("glEnable", GL_BLEND), gl("glBlendEquationEXT", GL_FUNC_ADD_EXT), gl("glBlendFunc", GL_DST_COLOR, GL_ZERO)}},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(callsFor(c.set), c.calls);
   }

   // Alpha blending is the start state: leave it, then come back.
   setBlendMode(0);
   // Sends the switch to "off" now, so that the list below holds nothing but the return to alpha
   // blending.
   applied();
   setBlendMode(1);
   EXPECT_EQ(applied(), (std::vector<std::string>{
                           gl("glEnable", GL_BLEND), gl("glBlendEquationEXT", GL_FUNC_ADD_EXT),
                           gl("glBlendFunc", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)}));
}

// Scissor rectangles count y downwards from the top of the window, OpenGL counts it upwards from
// the bottom, and the box is clipped to the viewport. For (200, 100, 50, 50) in a window 600 high,
// the lower edge is at 150, so y becomes 600 - 150 = 450.
TEST_F(ShaderTest, ScissorBoxesStayInsideTheViewport)
{
   setViewportRect(RectF(0, 0, 800, 600));
   applied();
   setScissorEnable(1);
   struct Case
   {
      // The awkward inputs must never give a negative size. (-10, -10, 60, 40) is cut to x 0 to 50
      // and y 0 to 30, which gives y 570 and size 50 x 30. Negative extents and a NaN position
      // collapse to zero size. With fractions, x from 62.5 to 93.75 widens to 62 to 94, so the
      // width is 32.
      RectF rect;
      std::string call;
   } cases[] = {
      {RectF(200, 100, 50, 50), gl("glScissor", 200, 450, 50, 50)},
      {RectF(-10, -10, 60, 40), gl("glScissor", 0, 570, 50, 30)},
      {RectF(900, 700, 50, 50), gl("glScissor", 800, 0, 0, 0)},
      {RectF(-100, -100, 50, 50), gl("glScissor", 0, 600, 0, 0)},
      {RectF(100, 100, -50, -50), gl("glScissor", 100, 550, 0, 0)},
      {RectF(std::nanf(""), 100, 10, 10), gl("glScissor", 0, 490, 0, 10)},
      // Edges inside pixels: the box holds every pixel the rectangle touches.
      {RectF(62.5f, 113.125f, 31.25f, 25), gl("glScissor", 62, 461, 32, 26)},
      {RectF(10.75f, 20.25f, 0.5f, 0.5f), gl("glScissor", 10, 579, 2, 1)},
   };
   // The test is switched on with the first box; after that a new rectangle
   // costs only its box.
   EXPECT_EQ(applied(), (std::vector<std::string>{gl("glScissor", 0, 600, 0, 0),
                                                  gl("glEnable", GL_SCISSOR_TEST)}));
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.call);
      setScissorRect(c.rect);
      EXPECT_EQ(applied(), std::vector<std::string>{c.call});
   }
   // The rectangle now covers the whole window, so the viewport alone decides the box. Its lower
   // edge is at 300, which gives y = 600 - 300 = 300.
   setViewportRect(RectF(100, 100, 200, 200));
   setScissorRect(RectF(0, 0, 800, 600));
   EXPECT_TRUE(contains(applied(), gl("glScissor", 100, 300, 200, 200)));
}

// Follows one scissor switch through a chain of changes. Each step starts from the state left by
// the previous one, so steps cannot be reordered or removed on their own.
TEST_F(ShaderTest, TheScissorTestIsSwitchedOnlyWhenOpenGLDiffers)
{
   const std::string on = gl("glEnable", GL_SCISSOR_TEST), off = gl("glDisable", GL_SCISSOR_TEST);
   // Keeps only the calls that switch the scissor test, as the box and the other groups may be
   // sent again in any step.
   auto switches = [&](const std::vector<std::string>& calls) {
      std::vector<std::string> found;
      for (const std::string& c : calls)
         if (c == on || c == off)
            found.push_back(c);
      return found;
   };
   struct Step
   {
      const char* name;
      void (*change)();
      // An empty list means that the draw must not touch the switch, because OpenGL already has
      // the wanted value. After a clear or an unbind with the test on, it has to be enabled again
      // although the render state never changed.
      std::vector<std::string> expected;
   } steps[] = {
      {"activation: the state is unknown", [] {}, {off}},
      {"on", [] { setScissorEnable(1); setScissorRect(RectF(1, 2, 3, 4)); }, {on}},
      {"a new rectangle", [] { setScissorRect(RectF(5, 6, 7, 8)); }, {}},
      {"a clear switched it off", [] { clearBuffers(ClearDepthBuffer, 0, 0, 0, 0); }, {on}},
      {"a pop re-applies the group", [] { pushRenderState(); popRenderState(); }, {}},
      {"off", [] { setScissorEnable(0); }, {off}},
      {"a clear while off", [] { clearBuffers(ClearDepthBuffer, 0, 0, 0, 0); }, {}},
      {"on again", [] { setScissorEnable(1); }, {on}},
      {"the shader was unbound", [] { unbindShader(); }, {on}},
   };
   for (const Step& step : steps)
   {
      SCOPED_TRACE(step.name);
      // Runs before applied() clears the recording, so a switch made by the change itself is not
      // counted, only what the next draw does about it.
      step.change();
      EXPECT_EQ(switches(applied()), step.expected);
   }
}

// Walks one texture through the combine modes in sequence. What is missing from a list matters as
// much as what is in it: a bind or enable is left out when the stage already has that value.
TEST_F(ShaderTest, CombineModesSetUpTextureStageZero)
{
   const U32 texture = createTexture(TexFormatRGBA, 2, 2, 1, 1);
   // The state is set with the device's own handle, while the recorded calls show the OpenGL name,
   // so the test needs both.
   const GLuint name = getTextureGLName(texture);
   const GLuint checker = GraphicsShader::getDefaultTexture();
   applied();
   setTexture(texture, 0);

   // Mode 0 draws the constant colour through the default texture, whatever
   // texture the state names.
   setTextureCombineMode(0);
   std::vector<std::string> calls = applied();
   EXPECT_EQ(calls.front(), gl("glTexEnvi", GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB));
   EXPECT_TRUE(contains(calls, gl("glTexEnvi", GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_REPLACE)));
   EXPECT_TRUE(contains(calls, gl("glTexEnvi", GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, GL_CONSTANT_ARB)));
   EXPECT_TRUE(contains(calls, gl("glTexEnvi", GL_TEXTURE_ENV, GL_SOURCE0_ALPHA_ARB, GL_CONSTANT_ARB)));
   EXPECT_TRUE(contains(calls, gl("glBindTexture", GL_TEXTURE_2D, checker)));
   EXPECT_TRUE(contains(calls, gl("glEnable", GL_TEXTURE_2D)));
   EXPECT_FALSE(contains(calls, gl("glBindTexture", GL_TEXTURE_2D, name)));
   EXPECT_FALSE(hasCallOf(calls, "glTexEnvfv"));  // the colour is still (1, 1, 1, 1)

   setTextureEnvColor(ColorF(0, 0.5f, 1, 1));
   // Only the colour changed, so a single call is expected and the combine setup of mode 0 is not
   // repeated.
   calls = applied();
   ASSERT_EQ(calls.size(), 1u);
   EXPECT_TRUE(calls[0].starts_with("glTexEnvfv("));
   setTextureEnvColor(ColorF(0, 0.5f, 1, 1));
   EXPECT_TRUE(applied().empty());  // marked, but nothing differs

   // Mode 3 with handle 0 binds nothing: the default texture stays bound.
   setTexture(0, 0);
   setTextureCombineMode(3);
   EXPECT_EQ(applied(), std::vector<std::string>{gl("glTexEnvi", GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE)});
   setTextureCombineMode(4);
   setTexture(texture, 0);
   // Mode and texture were both changed since the last draw. The bind appears here for the first
   // time, as neither mode 0 nor handle 0 could bring this texture to the stage.
   calls = applied();
   EXPECT_EQ(calls.front(), gl("glTexEnvi", GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE));
   EXPECT_TRUE(contains(calls, gl("glBindTexture", GL_TEXTURE_2D, name)));
   EXPECT_TRUE(contains(calls, gl("glEnable", GL_TEXTURE_2D)));

   // Mode 1 multiplies the texture by the constant colour.
   setTextureCombineMode(1);
   calls = applied();
   EXPECT_TRUE(contains(calls, gl("glTexEnvi", GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_MODULATE)));
   EXPECT_TRUE(contains(calls, gl("glTexEnvi", GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, GL_TEXTURE)));
   EXPECT_TRUE(contains(calls, gl("glTexEnvi", GL_TEXTURE_ENV, GL_SOURCE1_RGB_ARB, GL_CONSTANT_ARB)));
   EXPECT_TRUE(contains(calls, gl("glTexEnvi", GL_TEXTURE_ENV, GL_OPERAND1_ALPHA_ARB, GL_SRC_ALPHA)));
   EXPECT_FALSE(hasCallOf(calls, "glBindTexture"));  // already bound

   // Mode 2 turns texturing off; mode 5 is stored and applies nothing.
   setTextureCombineMode(2);
   // A single disable: the combiner settings and the bound texture are left as they are.
   EXPECT_EQ(applied(), std::vector<std::string>{gl("glDisable", GL_TEXTURE_2D)});
   setTextureCombineMode(5);
   EXPECT_EQ(getTextureCombineMode(), 5);
   EXPECT_TRUE(applied().empty());

   // An upload binds behind the cache: the next draw sets the stage up again.
   setTextureCombineMode(4);
   // Brings the stage fully up to date with the texture bound, so the bind expected after the
   // upload can only be caused by the upload.
   applied();
   U8 pixels[16] = {};
   uploadTexture(pixels, sizeof(pixels), 0, 0, texture);
   calls = applied();
   EXPECT_TRUE(contains(calls, gl("glBindTexture", GL_TEXTURE_2D, name)));
   releaseResource(texture);
}

TEST_F(ShaderTest, StartUpMakesTheCheckerTexture)
{
   // Static, so that the lambda below can write to it without a capture.
   static U8 texels[16];
   rec.fake.TexImage2D = [](GLenum, GLint, GLint, GLsizei w, GLsizei h, GLint, GLenum, GLenum,
                            const void* pixels) {
      // Other images may be uploaded during start-up, so only a 2 x 2 one is taken. Its 4 texels
      // of 4 bytes fill the 16-byte buffer, and they are copied at once because the pointer need
      // not stay valid after the call.
      if (w == 2 && h == 2)
         memcpy(texels, pixels, sizeof(texels));
   };
   // The fixture has already started the graphics shader. It is shut down here so that
   // initShaders() has to create the texture again, this time seen by the hook above.
   GraphicsShader::shutdown();
   EXPECT_EQ(GraphicsShader::getDefaultTexture(), 0u);
   Con::setVariable("$pref::Video::shading", "1");
   // A driver whose programs all fail (the recorder reports an error at
   // position 0): only the toon shader's fixed-function form starts.
   gGLCaps.ARB_multitexture = gGLCaps.ARB_texture_env_combine = true;
   gGLCaps.ARB_texture_env_dot3 = true;
   ConsoleCapture quiet;
   rec.clear();
   EXPECT_TRUE(initShaders());
   // Opaque black, white, white, black.
   const U8 expected[16] = {0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0xff,
                            0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0xff};
   EXPECT_EQ(memcmp(texels, expected, sizeof(texels)), 0);
   const GLuint checker = GraphicsShader::getDefaultTexture();
   EXPECT_NE(checker, 0u);
   EXPECT_TRUE(contains(rec.calls, gl("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE)));
   EXPECT_TRUE(contains(rec.calls, gl("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR)));
   EXPECT_EQ(pendingApplyFlags, U32(PendingAll));
   // Start-up makes no program (the toon shader's first draw with them
   // does, and finds them refused there), so the preference sets the hint.
   EXPECT_EQ(rec.count("glGenProgramsARB"), 0u);
   EXPECT_TRUE(isShadingModeAvailable(ShadingARBPrograms));
   EXPECT_TRUE(isShadingModeAvailable(ShadingFixedFunction));
   EXPECT_TRUE(isShadingModeAvailable(7));
   EXPECT_EQ(getShadingModeHint(), ShadingARBPrograms);
   setShadingModeHint(ShadingFixedFunction);

   rec.clear();
   shutdownShaders();
   // Exactly one texture goes away on shutdown, the checker, and its name reads as 0 afterwards.
   EXPECT_EQ(rec.count("glDeleteTextures"), 1u);
   EXPECT_EQ(GraphicsShader::getDefaultTexture(), 0u);
   // Started again because the fixture's TearDown shuts the graphics shader down once more.
   GraphicsShader::init();
   // The fixture does not touch console variables, so the test has to overwrite the preference
   // itself.
   Con::setVariable("$pref::Video::shading", "");
}

}  // namespace
