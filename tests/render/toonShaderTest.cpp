// The toon system's start-up and shutdown, the front end and the parameters
// both forms take.
#include "toonTest.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <regex>

namespace {

using Lines = std::vector<std::string>;

// Five rows are common to both kinds. A vertex program adds one and a fragment program three, so a
// report has 6 or 8 rows. The counts are all 0/0 under the fake OpenGL.
Lines countRows(const char* kind, bool vertex)
{
   Lines rows = {std::string("  > ") + kind + " program counts:", "     instructions: 0/0",
                 "     temporaries: 0/0", "     parameters: 0/0", "     attribs: 0/0"};
   if (vertex)
      rows.push_back("     address registers: 0/0");
   else
      for (const char* row : {"alu instructions", "tex instructions", "tex indirections"})
         rows.push_back(std::string("     ") + row + ": 0/0");
   return rows;
}

// Follows the toon system through a shutdown, a restart and its first draws, checking the console
// text line by line. The call record is cleared just before the restart, so the later program
// counts cover everything since then.
TEST_F(ToonTest, StartUpAndShutdownReportEachForm)
{
   ConsoleCapture capture;
   shutdownToonShaders();
   EXPECT_EQ(capture.texts(),
             (Lines{"Terminating toon shader:", "  > Terminating fixed-function toon shader.",
                    "  > Terminating ARB program toon shader.", "  Done."}));
   // One vertex program and six fragment programs, for 0 to 5 lights.
   EXPECT_EQ(rec.count("glDeleteProgramsARB"), 7u);
   EXPECT_FALSE(isARBProgramToonShaderStarted());

   capture.clear();
   rec.clear();
   ASSERT_TRUE(initToonShaders());
   EXPECT_EQ(capture.texts(),
             (Lines{"Initializing toon shader:", "  > Initializing fixed-function toon shader.",
                    "  > Initializing ARB program toon shader."}));
   EXPECT_TRUE(isARBProgramToonShaderStarted());
   // The mode is offered as soon as the form has started, although its programs have not been
   // tried yet.
   EXPECT_TRUE(isShadingModeAvailable(ShadingARBPrograms));
   // No program is made before the program form draws.
   EXPECT_EQ(rec.count("glGenProgramsARB"), 0u);
   ToonShader toon;
   bindShader(&toon, 0);
   unbindShader();
   EXPECT_EQ(rec.count("glGenProgramsARB"), 0u);

   // Its first draw makes them all, reporting each; later draws make none.
   setShadingModeHint(ShadingARBPrograms);
   capture.clear();
   bindShader(&toon, 0);
   // The expected report is 6 rows for the vertex program and then 6 times 8 for the fragment
   // programs, 54 in all, in the order the programs are made.
   Lines expected = countRows("Vertex", true);
   for (int i = 0; i < 6; ++i)
   {
      const Lines fragment = countRows("Fragment", false);
      expected.insert(expected.end(), fragment.begin(), fragment.end());
   }
   EXPECT_EQ(capture.texts(), expected);
   EXPECT_TRUE(contains(rec.calls, gl("glEnable", GL_VERTEX_PROGRAM_ARB)));
   unbindShader();
   bindShader(&toon, 0);
   unbindShader();
   // Still seven after two draws, counted from before initToonShaders, so the second draw used the
   // programs of the first.
   EXPECT_EQ(rec.count("glGenProgramsARB"), 7u);
}

TEST_F(ToonTest, TheFixedFunctionFormNeedsCombinersAndDot3)
{
   struct Case
   {
      const char* name;
      // A pointer to the capability's member, so that one loop can switch off each extension in
      // turn.
      bool GLCapabilities::*flag;
   } cases[] = {
      {"multitexture", &GLCapabilities::ARB_multitexture},
      {"combine", &GLCapabilities::ARB_texture_env_combine},
      {"dot3", &GLCapabilities::ARB_texture_env_dot3},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      gGLCaps.*c.flag = false;
      ConsoleCapture capture;
      shutdownToonShaders();
      // Drops the text of the shutdown, so the capture holds only what the failing start prints.
      capture.clear();
      EXPECT_FALSE(initToonShaders());
      // The form cleans up after itself, and the program form is not even tried: there is no line
      // about starting it.
      EXPECT_EQ(capture.texts(), (Lines{"Initializing toon shader:",
                                        "  > Initializing fixed-function toon shader.",
                                        "  ! Missing required extension(s).",
                                        "  > Terminating fixed-function toon shader."}));
      EXPECT_EQ(ConsoleCapture::lines()[2].level, U32(Con::Error));
      // The whole shader system, and with it the video start-up, fails.
      capture.clear();
      EXPECT_FALSE(initShaders());
      // Put back before the next round, so each case lacks exactly one extension.
      gGLCaps.*c.flag = true;
   }

   // Too few units only warn.
   gGLCaps.textureUnits = 2;
   ConsoleCapture capture;
   shutdownToonShaders();
   capture.clear();
   // Two units are fewer than the three asked for, yet the start succeeds. Compare the missing
   // extensions above, which stop it and are logged as errors.
   EXPECT_TRUE(initToonShaders());
   ASSERT_GE(capture.texts().size(), 3u);
   EXPECT_EQ(capture.texts()[2], "  ! Not enough texture units, 3 required.");
   EXPECT_EQ(ConsoleCapture::lines()[2].level, U32(Con::Warning));
}

// A program that can't be made is found only at the first draw. That draw then falls back to the
// fixed-function form, the programs made so far are deleted and the mode is withdrawn until the
// toon system starts again.
TEST_F(ToonTest, ABrokenProgramLeavesTheFixedFunctionFormAlone)
{
   // Breaks the fourth fragment program, the one for three lights, so some programs have already
   // been made when the failure comes.
   toonProgramTexts()[ToonFragmentProgram0 + 3] = "!!ARBfp1.0\nBROKEN\nEND\n";
   ConsoleCapture capture;
   shutdownToonShaders();
   // The preference asks for the programs; nothing has tried them yet.
   Con::setVariable("$pref::Video::shading", "1");
   // Succeeds, and the hint is accepted, because starting the system doesn't hand the program
   // texts to OpenGL.
   ASSERT_TRUE(initShaders());
   Con::setVariable("$pref::Video::shading", "");
   EXPECT_EQ(getShadingModeHint(), ShadingARBPrograms);
   ToonShader early;
   ASSERT_NE(early.getARBProgram(), nullptr);

   // The first draw finds the broken one: the fixed-function form draws.
   capture.clear();
   rec.clear();
   bindShader(&early, 0);
   const Lines texts = capture.texts();
   // The four iterators stepped back below need at least four lines. The earlier lines are not
   // compared: they report the programs that did load.
   ASSERT_GE(texts.size(), 4u);
   const Lines tail(texts.end() - 4, texts.end());
   EXPECT_EQ(tail, (Lines{"  ! Failed to create fragment program, error message:",
                          "  ! (3) syntax error", "  > Terminating ARB program toon shader.",
                          "  Done."}));
   // The vertex program and the first three fragment programs went again.
   EXPECT_EQ(rec.count("glGenProgramsARB"), 5u);
   // The vertex program, three good fragment programs and the broken one: 1 + 3 + 1 = 5. The name
   // generated for the broken program has to be deleted too.
   EXPECT_EQ(rec.count("glDeleteProgramsARB"), 5u);
   // Making each program switched its target on and off again; the draw
   // switched nothing on.
   EXPECT_TRUE(contains(rec.calls, gl("glEnable", GL_NORMALIZE)));
   // Counts exact call texts. Equal numbers of enables and disables for a target mean that it was
   // not left switched on.
   const auto calls = [&](const std::string& call) {
      return std::count(rec.calls.begin(), rec.calls.end(), call);
   };
   EXPECT_EQ(calls(gl("glEnable", GL_VERTEX_PROGRAM_ARB)), calls(gl("glDisable", GL_VERTEX_PROGRAM_ARB)));
   EXPECT_EQ(calls(gl("glEnable", GL_FRAGMENT_PROGRAM_ARB)),
             calls(gl("glDisable", GL_FRAGMENT_PROGRAM_ARB)));
   unbindShader();

   // The failed draw changed the hint itself, and asking for the programs again below has no
   // effect.
   EXPECT_EQ(getShadingModeHint(), ShadingFixedFunction);
   EXPECT_FALSE(isShadingModeAvailable(ShadingARBPrograms));
   setShadingModeHint(ShadingARBPrograms);
   EXPECT_EQ(getShadingModeHint(), ShadingFixedFunction);

   // A toon shader made now has no program form.
   ToonShader late;
   // Shaders made before the failure were given a program form, so code that uses getARBProgram()
   // has to allow for null.
   EXPECT_EQ(late.getARBProgram(), nullptr);
   // Takes down everything initShaders started and then brings the toon system alone back up.
   shutdownShaders();
   ASSERT_TRUE(initToonShaders());
}

TEST_F(ToonTest, ThePreferenceChoosesTheProgramsWhenTheyStarted)
{
   // Only a value that reads as the number 1 chooses the programs. "1abc" counts because its
   // leading digit is taken, while "2", "yes" and the empty string all give 0.
   struct Case
   {
      const char* preference;
      S32 hint;
   } cases[] = {{"1", 1}, {"0", 0}, {"2", 0}, {"", 0}, {"1abc", 1}, {"yes", 0}};
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.preference);
      Con::setVariable("$pref::Video::shading", c.preference);
      ConsoleCapture quiet;
      // The toon system is already running at this point, and initShaders starts it itself, so it
      // has to be stopped first.
      shutdownToonShaders();
      ASSERT_TRUE(initShaders());
      EXPECT_EQ(getShadingModeHint(), c.hint);
      shutdownShaders();
      ASSERT_TRUE(initToonShaders());
   }
   Con::setVariable("$pref::Video::shading", "");

   // The script functions.
   Con::evaluate("setShadingModeHint(1);");
   // Script results come back as strings, hence the comparison with "1" and not with a number.
   EXPECT_STREQ(Con::evaluate("return getShadingModeHint();"), "1");
   EXPECT_STREQ(Con::evaluate("return isShadingModeSupported(1);"), "1");
   Con::evaluate("setShadingModeHint(2);");  // not a mode: nothing changes
   EXPECT_EQ(getShadingModeHint(), ShadingARBPrograms);
   Con::evaluate("setShadingModeHint(0);");
   EXPECT_EQ(getShadingModeHint(), ShadingFixedFunction);
}

TEST_F(ToonTest, TheHintChoosesTheFormThatDraws)
{
   ToonShader toon;
   ASSERT_NE(toon.getARBProgram(), nullptr);
   setFlag(toon, "crapShader", true);
   // Three passes, one for each colour channel. The program form answers 1 for the same material
   // below, so a caller must ask for the count again after the hint changes.
   EXPECT_EQ(toon.getPassCount(), 3);  // fixed-function, tinted
   setShadingModeHint(ShadingARBPrograms);
   EXPECT_EQ(toon.getPassCount(), 1);
   rec.clear();
   bindShader(&toon, 0);
   EXPECT_TRUE(contains(rec.calls, gl("glEnable", GL_VERTEX_PROGRAM_ARB)));
   unbindShader();
   EXPECT_TRUE(contains(rec.calls, gl("glDisable", GL_VERTEX_PROGRAM_ARB)));

   EXPECT_STREQ(toon.getName(), "ToonShader");
   // The type id is a hash that ignores case, so the lower-case spelling gives the same value as
   // "ToonShader".
   EXPECT_EQ(toon.getTypeId(), hashNameNoCase("toonshader"));
   EXPECT_STREQ(toon.getARBProgram()->getName(), "ARBProgramToonShader");
   EXPECT_STREQ(toon.getFixedFunction()->getName(), "FixedFunctionToonShader");
   EXPECT_EQ(toon.getFixedFunction()->clone(), nullptr);  // copies go through the front end
   EXPECT_EQ(toon.getARBProgram()->clone(), nullptr);
}

/// Reads a parameter of a type from a shader; false when it was not filled.
bool read(Shader& shader, const char* name, U32 type, ShaderParameter* out)
{
   // The type goes in with the request: a form fills the value only if both the name and the type
   // match.
   out->type = type;
   return shader.getParameter(*out, hashNameNoCase(name));
}

// Colours are clamped to 0..1 in each channel, with NaN becoming 0. The environment weight is
// treated differently: it has an upper limit only, and NaN becomes 1.
TEST_F(ToonTest, ColoursAndWeightsAreKeptInRange)
{
   ToonShader toon;
   struct Case
   {
      const char* name;
      U32 type;
      F32 in[4];
      // A Float3 colour reads back with an alpha of 1 whatever its fourth number was: {2, 0.5, -1,
      // 0} gives {1, 0.5, 0, 1}. A Float4 colour has its alpha clamped like the other channels, so
      // -2 gives 0.
      F32 out[4];
   } cases[] = {
      {"redColor", ShaderParameter::Float3, {2, 0.5f, -1, 0}, {1, 0.5f, 0, 1}},
      {"greenColor", ShaderParameter::Float4, {0.25f, NAN, 3, 0.5f}, {0.25f, 0, 1, 0.5f}},
      {"blueColor", ShaderParameter::Float4, {-INFINITY, INFINITY, 0, -2}, {0, 1, 0, 0}},
      {"lineColor", ShaderParameter::Float3, {NAN, NAN, NAN, 0}, {0, 0, 0, 1}},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      ShaderParameter p;
      p.type = c.type;
      for (int i = 0; i < 4; ++i)
         p.floats[i] = c.in[i];
      // Set through the front end, then read from the program form, so the check also covers the
      // passing on.
      toon.setParameter(hashNameNoCase(c.name), p);
      ShaderParameter got;
      ASSERT_TRUE(read(*toon.getARBProgram(), c.name, ShaderParameter::Float4, &got));
      for (int i = 0; i < 4; ++i)
         EXPECT_EQ(got.floats[i], c.out[i]) << i;
   }

   const struct
   {
      // Only the top is limited: 2 becomes 1, but -0.5 stays as it is.
      F32 in, out;
   } weights[] = {{2.0f, 1.0f}, {1.0f, 1.0f}, {0.25f, 0.25f}, {-0.5f, -0.5f}, {NAN, 1.0f}};
   for (const auto& w : weights)
   {
      setFloat(toon, "envContribution", w.in);
      for (Shader* form : {static_cast<Shader*>(toon.getFixedFunction()),
                           static_cast<Shader*>(toon.getARBProgram())})
      {
         ShaderParameter got;
         ASSERT_TRUE(read(*form, "envContribution", ShaderParameter::Float, &got));
         EXPECT_EQ(got.floatValue, w.out) << w.in << " " << form->getName();
      }
   }
}

// Values set on the front end go to both forms, whichever one draws. What can be read back
// differs, because a form may accept a value that it doesn't report.
TEST_F(ToonTest, ParametersReachBothFormsAndReadBack)
{
   registerSolid("art/rock", 4, 4, 10, 20, 30);
   ToonShader toon;  // the fixed-function form draws; both are set
   setText(toon, "name", "Rock", ShaderParameter::Text);
   setTexture(toon, "baseTexture", "art/rock.png");
   setFlag(toon, "useBlending", true);
   setFlag(toon, "useAdditive", true);
   setFloat(toon, "lineWidth", 2.5f);
   setFlag(toon, "lineOn", false);

   FixedFunctionToonShader& fixed = *toon.getFixedFunction();
   ARBProgramToonShader& program = *toon.getARBProgram();
   ShaderParameter p;
   for (Shader* form : {static_cast<Shader*>(&fixed), static_cast<Shader*>(&program)})
   {
      SCOPED_TRACE(form->getName());
      ASSERT_TRUE(read(*form, "name", ShaderParameter::Text, &p));
      EXPECT_STREQ(p.text, "Rock");
      // The texture's own name: the extension given is not kept.
      ASSERT_TRUE(read(*form, "baseTexture", ShaderParameter::TexturePath, &p));
      EXPECT_STREQ(p.text, "art/rock");
      ASSERT_TRUE(read(*form, "envTexture", ShaderParameter::TexturePath, &p));
      // The read succeeds with a null text: the name is known but no texture is set. Callers have
      // to check the pointer as well as the result.
      EXPECT_EQ(p.text, nullptr);
      ASSERT_TRUE(read(*form, "useBlending", ShaderParameter::Bool, &p));
      EXPECT_TRUE(p.boolValue);
      // Asked in another type than the name's: nothing.
      EXPECT_FALSE(read(*form, "useBlending", ShaderParameter::Int, &p));
      EXPECT_FALSE(read(*form, "noSuchName", ShaderParameter::Bool, &p));
   }
   // "useAdditive" can be set on the fixed-function form but reads false.
   EXPECT_FALSE(read(fixed, "useAdditive", ShaderParameter::Bool, &p));
   ASSERT_TRUE(read(program, "useAdditive", ShaderParameter::Bool, &p));
   EXPECT_TRUE(p.boolValue);
   // The outline belongs to the program form: the front end answers from it.
   EXPECT_FALSE(read(fixed, "lineWidth", ShaderParameter::Float, &p));
   ASSERT_TRUE(read(toon, "lineWidth", ShaderParameter::Float, &p));
   EXPECT_EQ(p.floatValue, 2.5f);
   ASSERT_TRUE(read(toon, "lineOn", ShaderParameter::Bool, &p));
   EXPECT_FALSE(p.boolValue);

   // A value of the wrong type changes nothing; an unknown texture leaves
   // the reference empty.
   setText(toon, "lineWidth", "7", ShaderParameter::Text);
   // The failed lookup replaces the earlier texture: art/rock is gone afterwards, as the null text
   // below shows.
   setTexture(toon, "baseTexture", "art/missing");
   ASSERT_TRUE(read(program, "lineWidth", ShaderParameter::Float, &p));
   EXPECT_EQ(p.floatValue, 2.5f);
   ASSERT_TRUE(read(program, "baseTexture", ShaderParameter::TexturePath, &p));
   EXPECT_EQ(p.text, nullptr);

   // A copy has both forms with the same material.
   std::unique_ptr<Shader> copy(toon.clone());
   // The cast relies on ToonShader::clone returning another ToonShader. The unique_ptr owns the
   // copy, so it is deleted at the end of the test.
   ToonShader& copied = static_cast<ToonShader&>(*copy);
   ASSERT_NE(copied.getARBProgram(), nullptr);
   ASSERT_TRUE(read(*copied.getFixedFunction(), "name", ShaderParameter::Text, &p));
   EXPECT_STREQ(p.text, "Rock");
   ASSERT_TRUE(read(*copied.getARBProgram(), "lineWidth", ShaderParameter::Float, &p));
   EXPECT_EQ(p.floatValue, 2.5f);
}

// Checks the scale for three screen sizes and the clamped width it leads to, then the width and
// offset that reach OpenGL on a real bind.
TEST_F(ToonTest, OutlinesScaleWithTheScreen)
{
   // The scale falls much faster than the sides: 320x200 has a quarter of each side of 1280x800
   // but about a sixteenth of its scale. A width of 3 then becomes 3 * 0.06874 = 0.21, which the
   // clamp lifts to 1.
   struct Case
   {
      S32 w, h;
      F32 scale;
      F32 width;  ///< for a line width of 3
   } cases[] = {
      {1280, 800, 1.1f, 3.0f},  // 3.30 before the clamp
      {800, 600, 0.482795f, 1.44838f},
      {320, 200, 0.06874f, 1.0f},
   };
   for (const Case& c : cases)
   {
      const F32 scale = toonLineWidthScale(c.w, c.h);
      EXPECT_NEAR(scale, c.scale, 1e-5f) << c.w;
      // The clamp to 1..3 is applied by the test, since toonLineWidthScale returns the bare
      // factor, which can be above 1.
      EXPECT_NEAR(mClamp(3.0f * scale, 1.0f, 3.0f), c.width, 1e-4f) << c.w;
   }
   // No screen: the width never drops below one pixel.
   ToonShader toon;
   EXPECT_EQ(toon.getARBProgram()->getOutlineWidth(), 1.0f);

   // One argument is a string and the other a number, and both have to arrive as floats in the
   // glPolygonOffset call below.
   Con::evaluate("setToonShaderPolygonOffset(\"-1.5\", 300);");
   setShadingModeHint(ShadingARBPrograms);
   rec.clear();
   bindShader(&toon, 0);
   EXPECT_TRUE(contains(rec.calls, gl("glPolygonOffset", -1.5f, 300.0f)));
   EXPECT_TRUE(contains(rec.calls, gl("glLineWidth", 1.0f)));
   // The offset belongs to the toon system and not to this shader, so -1.5 and 300 would otherwise
   // stay in force after the shader is gone.
   setToonPolygonOffset(0.0f, 200.0f);
}

} // namespace
