// The toon shader and the planar-shadow shader on a real OpenGL driver
// (Mesa on the build's Xvfb): the ARB programs compile there, the scenes
// renderdemo draws read back with their tints and shadows, and a program the
// driver refuses leaves the fixed-function form drawing, and both forms cull
// the same faces and test depth whatever drew before them.
#include "window/windowFixture.h"

#include "console/console.h"
#include "core/frameAllocator.h"
#include "platform/temporaryHome.h"
#include "platformSDL/loadingAdjunct.h"
#include "platformSDL/platformVideo.h"
#include "render/lightManager.h"
#include "render/loadingScreen.h"
#include "render/shader.h"
#include "render/toonPrograms.h"
#include "render/toonShader.h"
#include "scenes/renderScenes.h"

#include <GL/glew.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <regex>

namespace {

/// The window with the shader system started as the video start-up starts
/// it, with HOME in a fresh folder whose user folder holds the toon textures
/// (mktoontex).  startUp holds what the shader start-up printed.
struct ToonWindow : WindowTest
{
   std::vector<std::string> startUp;

   void SetUp() override
   {
      SKIP_WITHOUT_DISPLAY();
      mHome = std::make_unique<TemporaryHome>();
      ASSERT_FALSE(mHome->path().empty());
      const std::string make =
         std::string("'" GAME_BINARY_DIR "/tools/mktoontex' '") + getUserDirectory() + "'";
      ASSERT_EQ(std::system(make.c_str()), 0);

      FrameAllocator::init();
      WindowTest::SetUp();
      TextureManager::create();
      TextureManager::setDevice(getRenderTextureDevice());
      registerBitmapResourceTypes(*ResourceMgr::getShared());
      installShaderHooks();
      ConsoleCapture capture;
      ASSERT_TRUE(Video::initShaders());
      startUp = capture.texts();
   }

   void TearDown() override
   {
      if (IsSkipped())
         return;
      unbindShader();
      for (int i = 0; i < ToonProgramCount; ++i)
         toonProgramTexts()[i] = kToonProgramTexts[i];
      Con::setVariable("$pref::Video::shading", "");
      setShadingModeHint(ShadingFixedFunction);
      {
         ConsoleCapture quiet;
         Video::destroy();  // the shaders let go of their textures first
      }
      TextureManager::destroy();
      TextureManager::setDevice(nullptr);
      ResourceMgr::destroyShared();
      WindowTest::TearDown();
      FrameAllocator::destroy();
      mHome.reset();
   }

   /// The shader system again, as after a change of OpenGL context.
   std::vector<std::string> restartShaders()
   {
      ConsoleCapture capture;
      Video::releaseShaders();
      EXPECT_TRUE(Video::initShaders());
      return capture.texts();
   }

   std::vector<U8> readWindow()
   {
      std::vector<U8> pixels(800 * 600 * 4);
      EXPECT_EQ(readFrameBuffer(0, 0, 800, 600, pixels.data()), pixels.size());
      return pixels;
   }

private:
   std::unique_ptr<TemporaryHome> mHome;
};

struct Sample
{
   S32 x, y;  ///< window pixels, y downward
   U8 r, g, b;
};

void expectSamples(const std::vector<U8>& pixels, const std::vector<Sample>& samples, int within)
{
   for (const Sample& s : samples)
   {
      SCOPED_TRACE(testing::Message() << "(" << s.x << ", " << s.y << ")");
      const U8* p = &pixels[(size_t(s.y) * 800 + s.x) * 4];
      EXPECT_NEAR(p[0], s.r, within);
      EXPECT_NEAR(p[1], s.g, within);
      EXPECT_NEAR(p[2], s.b, within);
   }
}

/// The quarters of the toon scenes: each quarter's tint, white their sum.
const std::vector<Sample> kTints = {
   {200, 150, 128, 26, 26},   // red
   {600, 150, 26, 102, 26},   // green
   {200, 450, 26, 26, 77},    // blue
   {600, 450, 179, 153, 128}, // white
};

/// A mesh vertex: position, colour, normal, texture coordinates.
struct QuadVertex
{
   F32 x, y, z;
   U8 r, g, b, a;
   F32 nx, ny, nz;
   F32 s, t;
};

/// Quads drawn from a vertex buffer as a mesh draws them: with the device's
/// tracking suspended and the toon shader bound for each of its passes.
void drawAsAMesh(ToonShader& toon, const QuadVertex* vertices, U32 count)
{
   const U32 buffer = createVertexBuffer(VertexPCNT, count, false);
   lockResource(buffer);
   writeBufferData(vertices, count, buffer);
   unlockResource(buffer);
   bindVertexBuffer(buffer);
   suspendStateTracking(PrepareState | PrepareMatrices);
   for (S32 pass = 0; pass < toon.getPassCount(); ++pass)
   {
      bindShader(&toon, pass);
      drawVertexBuffer(PrimQuads, 0, count);
   }
   resumeStateTracking(PrepareState | PrepareMatrices);
   unbindVertexBuffer();
   releaseResource(buffer);
}

/// The window cleared to dark blue, an orthographic projection of its
/// pixels (y downward, z from -1 far to 1 near), a white ambient light for
/// the toon shaders and the form they draw with; while it lives.
struct QuadScene
{
   Lighting::Light ambient;
   Lighting::Manager lights;

   explicit QuadScene(bool programs)
   {
      setViewportRect(RectF(0, 0, 800, 600));
      loadOrthoProjection(0, 800, 600, 0, -1, 1);
      loadIdentityMatrix(MatrixView);
      loadIdentityMatrix(MatrixWorld);
      clearBuffers(ClearColorBuffer | ClearDepthBuffer | ClearStencilBuffer, 0, 0, 0.25f, 1);

      ambient.type = Lighting::Light::Ambient;
      ambient.position = Point3F(400, 300, 0);
      ambient.radius = 1.0f;
      lights.addLight(&ambient);
      lights.selectLights(Point3F(400, 300, 0), 500.0f, 0xFFFFFFFF);
      setToonLightManager(&lights);
      setShadingModeHint(programs ? ShadingARBPrograms : ShadingFixedFunction);
   }
   ~QuadScene()
   {
      setToonLightManager(nullptr);
      setShadingModeHint(ShadingFixedFunction);
   }

   /// A toon material with a base texture of one colour and no outline.
   static void setUpMaterial(ToonShader& toon, const char* name, ColorI color)
   {
      GBitmap* bitmap = new GBitmap(8, 8, false, GBitmap::RGB);
      U8* bits = bitmap->getWritableBits();
      for (U32 i = 0; i < 8 * 8; ++i)
      {
         bits[i * 3] = color.red;
         bits[i * 3 + 1] = color.green;
         bits[i * 3 + 2] = color.blue;
      }
      TextureManager::registerTexture(name, bitmap, MeshTexture, 0);
      ShaderParameter p;
      p.type = ShaderParameter::TexturePath;
      p.text = name;
      toon.setParameter(hashNameNoCase("baseTexture"), p);
      p.type = ShaderParameter::Bool;
      p.boolValue = false;
      toon.setParameter(hashNameNoCase("lineOn"), p);
   }

   static std::vector<U8> read()
   {
      finishGL();
      std::vector<U8> pixels(800 * 600 * 4);
      EXPECT_EQ(readFrameBuffer(0, 0, 800, 600, pixels.data()), pixels.size());
      return pixels;
   }
};

/// Two quads drawn as a mesh draws, with the toon shader bound while the
/// device's tracking is suspended, over a dark blue window: the left one
/// clockwise on the screen, a front face; the right one counter-clockwise,
/// the back of an open mesh seen from behind.  White base texture, white
/// ambient light, no outline.
std::vector<U8> drawFrontAndBackQuads(bool programs)
{
   QuadScene scene(programs);
   ToonShader toon;
   QuadScene::setUpMaterial(toon, "cull/white", ColorI(255, 255, 255));
   const QuadVertex quads[8] = {
      {100, 200, 0, 255, 255, 255, 255, 0, 0, -1, 0, 0},
      {300, 200, 0, 255, 255, 255, 255, 0, 0, -1, 1, 0},
      {300, 400, 0, 255, 255, 255, 255, 0, 0, -1, 1, 1},
      {100, 400, 0, 255, 255, 255, 255, 0, 0, -1, 0, 1},
      {500, 200, 0, 255, 255, 255, 255, 0, 0, -1, 0, 0},
      {500, 400, 0, 255, 255, 255, 255, 0, 0, -1, 0, 1},
      {700, 400, 0, 255, 255, 255, 255, 0, 0, -1, 1, 1},
      {700, 200, 0, 255, 255, 255, 255, 0, 0, -1, 1, 0},
   };
   drawAsAMesh(toon, quads, 8);
   unbindShader();
   return QuadScene::read();
}

/// Two front faces that overlap between x = 300 and 500, drawn as the two
/// materials of one mesh: the red one near (z 0.5) first, the green one far
/// (z -0.5) after it.  Where they overlap the near one must show.
std::vector<U8> drawNearThenFarQuads(bool programs)
{
   QuadScene scene(programs);
   ToonShader nearMaterial, farMaterial;
   QuadScene::setUpMaterial(nearMaterial, "depth/red", ColorI(255, 0, 0));
   QuadScene::setUpMaterial(farMaterial, "depth/green", ColorI(0, 255, 0));
   const QuadVertex nearQuad[4] = {
      {100, 200, 0.5f, 255, 255, 255, 255, 0, 0, -1, 0, 0},
      {500, 200, 0.5f, 255, 255, 255, 255, 0, 0, -1, 1, 0},
      {500, 400, 0.5f, 255, 255, 255, 255, 0, 0, -1, 1, 1},
      {100, 400, 0.5f, 255, 255, 255, 255, 0, 0, -1, 0, 1},
   };
   const QuadVertex farQuad[4] = {
      {300, 200, -0.5f, 255, 255, 255, 255, 0, 0, -1, 0, 0},
      {700, 200, -0.5f, 255, 255, 255, 255, 0, 0, -1, 1, 0},
      {700, 400, -0.5f, 255, 255, 255, 255, 0, 0, -1, 1, 1},
      {300, 400, -0.5f, 255, 255, 255, 255, 0, 0, -1, 0, 1},
   };
   drawAsAMesh(nearMaterial, nearQuad, 4);
   drawAsAMesh(farMaterial, farQuad, 4);
   unbindShader();
   return QuadScene::read();
}

/// The quads drawn after each kind of draw that can come before a mesh in a
/// frame, beginning with none at all on the window's new context: each time
/// the front face shows and the back face is culled.
void expectBackFacesCulledWhateverDrewBefore(bool programs)
{
   installLoadingScreen();
   const struct
   {
      const char* before;
      std::function<void()> draw;
   } orders[] = {
      {"nothing: the context's first draw", [] {}},
      // As the world's frame begins: the graphics shader applies a record
      // that culls nothing, then the meshes bind their shaders.
      {"the graphics shader, culling off",
       [] {
          pushRenderState();
          setCullMode(0);
          prepareDraw(PrepareAll);
          popRenderState();
       }},
      // Its thread draws with culling off and leaves no shader bound.
      {"the loading screen",
       [] {
          ConsoleCapture quiet;
          beginLoadingAdjunct("cull/missing", false);
          releaseLoadingAdjunct(true);
       }},
   };
   for (const auto& order : orders)
   {
      SCOPED_TRACE(order.before);
      order.draw();
      const std::vector<U8> pixels = drawFrontAndBackQuads(programs);
      const U8* front = &pixels[(size_t(300) * 800 + 200) * 4];
      EXPECT_GT(front[0] + front[1], 200) << "the front face is drawn";
      expectSamples(pixels, {{600, 300, 0, 0, 64}}, 2);
      EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
   }
}

/// The overlapping quads drawn at each moment OpenGL holds a state no shader
/// left: the window's new context, and the main thread's first draw after
/// the loading screen's thread (hidden and not yet ended, or ended).  Each
/// time the depth test keeps the far face behind the near one.
void expectTheNearFaceShowsWhateverDrewBefore(bool programs)
{
   installLoadingScreen();
   const struct
   {
      const char* before;
      std::function<void()> draw;
      std::function<void()> after;
   } orders[] = {
      {"nothing: the context's first draw", [] {}, [] {}},
      // Its thread draws with the depth test and depth writes off.
      {"the loading screen, hidden and not yet ended",
       [] {
          ConsoleCapture quiet;
          beginLoadingAdjunct("depth/missing", false);
          stopLoadingAdjunct();
       },
       [] { releaseLoadingAdjunct(true); }},
      {"the loading screen, ended",
       [] {
          ConsoleCapture quiet;
          beginLoadingAdjunct("depth/missing", false);
          releaseLoadingAdjunct(true);
       },
       [] {}},
   };
   for (const auto& order : orders)
   {
      SCOPED_TRACE(order.before);
      order.draw();
      const std::vector<U8> pixels = drawNearThenFarQuads(programs);
      order.after();
      // Red less green at a window pixel.
      const auto redness = [&](S32 x, S32 y) {
         const U8* p = &pixels[(size_t(y) * 800 + x) * 4];
         return S32(p[0]) - S32(p[1]);
      };
      EXPECT_GT(redness(200, 300), 64) << "the near face is red";
      EXPECT_LT(redness(600, 300), -64) << "the far face is green";
      EXPECT_GT(redness(400, 300), 64) << "the near face hides the far one";
      EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
   }
}

TEST_F(ToonWindow, TheProgramsCompileAndReportTheirCounts)
{
   ASSERT_EQ(startUp.size(), 3u);
   EXPECT_EQ(startUp[0], "Initializing toon shader:");
   EXPECT_EQ(startUp[1], "  > Initializing fixed-function toon shader.");
   EXPECT_EQ(startUp[2], "  > Initializing ARB program toon shader.");

   // The programs are made by the program form's first draw.
   setShadingModeHint(ShadingARBPrograms);
   ToonShader toon;
   std::vector<std::string> made;
   {
      ConsoleCapture capture;
      bindShader(&toon, 0);
      made = capture.texts();
   }
   unbindShader();
   ASSERT_EQ(made.size(), 6u + 6 * 8);
   EXPECT_EQ(made[0], "  > Vertex program counts:");
   const std::regex vertexRow("     (instructions|temporaries|parameters|attribs|address registers)"
                              ": [0-9]+/[0-9]+");
   const std::regex fragmentRow("     (instructions|temporaries|parameters|attribs|"
                                "alu instructions|tex instructions|tex indirections): [0-9]+/[0-9]+");
   for (size_t i = 1; i < 6; ++i)
      EXPECT_TRUE(std::regex_match(made[i], vertexRow)) << made[i];
   for (size_t block = 0; block < 6; ++block)
   {
      const size_t at = 6 + block * 8;
      EXPECT_EQ(made[at], "  > Fragment program counts:");
      for (size_t i = at + 1; i < at + 8; ++i)
         EXPECT_TRUE(std::regex_match(made[i], fragmentRow)) << made[i];
   }
   for (const ConsoleCapture::Line& line : ConsoleCapture::lines())
      EXPECT_NE(line.level, U32(Con::Error)) << line.text;
   EXPECT_TRUE(isShadingModeAvailable(ShadingARBPrograms));

   // The preference asks for the programs at start-up.
   Con::setVariable("$pref::Video::shading", "1");
   restartShaders();
   EXPECT_EQ(getShadingModeHint(), ShadingARBPrograms);
}

TEST_F(ToonWindow, BothFormsTintTheQuarters)
{
   for (const char* scene : {"toon-arb", "toon-ff"})
   {
      SCOPED_TRACE(scene);
      findRenderScene(scene)->draw();
      expectSamples(readWindow(), kTints, 4);
      EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
   }
   // The fixed-function form kept its dot3 texture in the user folder.
   const std::string dot3 = std::string(getUserDirectory()) + "/renderdemo/quarters_dot3.png";
   EXPECT_EQ(std::system(("pngcheck -q '" + dot3 + "' > /dev/null").c_str()), 0);
}

TEST_F(ToonWindow, OverlappingShadowsDarkenOnce)
{
   findRenderScene("shadow")->draw();
   expectSamples(readWindow(),
                 {
                    {250, 250, 64, 64, 64},    // quad A's shadow alone
                    {470, 470, 64, 64, 64},    // quad B's shadow alone
                    {370, 370, 64, 64, 64},    // both: darkened once
                    {100, 100, 128, 128, 128}, // the ground
                    {700, 550, 128, 128, 128},
                 },
                 2);
   EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ToonWindow, OutlinesAreScaledToTheScreen)
{
   setShadingModeHint(ShadingARBPrograms);
   ToonShader toon;
   ShaderParameter width;
   width.type = ShaderParameter::Float;
   width.floatValue = 3.0f;
   toon.setParameter(hashNameNoCase("lineWidth"), width);
   bindShader(&toon, 0);
   GLfloat lineWidth = 0.0f;
   glGetFloatv(GL_LINE_WIDTH, &lineWidth);
   EXPECT_NEAR(lineWidth, 1.448f, 0.001f);  // 800 x 600
   unbindShader();
}

TEST_F(ToonWindow, ARefusedProgramLeavesTheFixedFunctionForm)
{
   toonProgramTexts()[ToonFragmentProgram0 + 2] = "!!ARBfp1.0\nMOV result.color, nothing;\nEND\n";
   Con::setVariable("$pref::Video::shading", "1");
   restartShaders();
   // Nothing has tried the programs yet.
   EXPECT_EQ(getShadingModeHint(), ShadingARBPrograms);

   // The program scene's first draw finds the refused program and draws
   // with the fixed-function form: the base texture, lit by the white
   // ambient, untinted.
   std::vector<std::string> lines;
   {
      ConsoleCapture capture;
      findRenderScene("toon-arb")->draw();
      lines = capture.texts();
   }
   expectSamples(readWindow(), {{200, 150, 255, 0, 0}, {600, 450, 255, 255, 255}}, 4);
   bool reported = false;
   for (size_t i = 0; i + 1 < lines.size(); ++i)
      if (lines[i] == "  ! Failed to create fragment program, error message:")
      {
         reported = std::regex_match(lines[i + 1], std::regex("  ! \\([0-9]+\\) [\\s\\S]+"));
         break;
      }
   EXPECT_TRUE(reported) << testing::PrintToString(lines);
   EXPECT_FALSE(isShadingModeAvailable(ShadingARBPrograms));
   EXPECT_EQ(getShadingModeHint(), ShadingFixedFunction);
   setShadingModeHint(ShadingARBPrograms);
   EXPECT_EQ(getShadingModeHint(), ShadingFixedFunction);

   // And so it draws from now on.
   findRenderScene("toon-arb")->draw();
   expectSamples(readWindow(), {{200, 150, 255, 0, 0}, {600, 450, 255, 255, 255}}, 4);
}

TEST_F(ToonWindow, TheFixedFunctionFormCullsBackFacesWhateverDrewBefore)
{
   expectBackFacesCulledWhateverDrewBefore(false);
}

TEST_F(ToonWindow, TheProgramFormCullsBackFacesWhateverDrewBefore)
{
   expectBackFacesCulledWhateverDrewBefore(true);
}

TEST_F(ToonWindow, TheFixedFunctionFormTestsDepthWhateverDrewBefore)
{
   expectTheNearFaceShowsWhateverDrewBefore(false);
}

TEST_F(ToonWindow, TheProgramFormTestsDepthWhateverDrewBefore)
{
   expectTheNearFaceShowsWhateverDrewBefore(true);
}

} // namespace
