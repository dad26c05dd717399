#pragma once
// The fixture of the toon shader's tests: the render fixture's recorded
// OpenGL, a driver that takes every ARB program unless its text holds
// "BROKEN" (then it reports a syntax error at position 3), the capability
// record of a driver with combiners and DOT3, a texture manager over the
// render device, HOME in a fresh folder (so the dot3 textures written go
// there), and the toon system started with its programs made.  Each test ends with the system
// shut down again and the program texts restored.

#include "console/console.h"
#include "console/consoleCapture.h"
#include "core/resourceManager.h"
#include "dgl/gBitmap.h"
#include "dgl/textureManager.h"
#include "platform/platform.h"
#include "platform/temporaryHome.h"
#include "platformSDL/glCapabilities.h"
#include "render/lightManager.h"
#include "render/toonColor.h"
#include "render/toonPrograms.h"
#include "render/toonShader_local.h"
#include "math/mMathFn.h"
#include "renderTest.h"

#include <cstring>
#include <memory>
#include <string>

class ToonTest : public RenderTest
{
protected:
   void SetUp() override
   {
      RenderTest::SetUp();
      mHome = std::make_unique<TemporaryHome>();
      ASSERT_FALSE(mHome->path().empty());
      TextureManager::create();
      TextureManager::setDevice(getRenderTextureDevice());
      registerBitmapResourceTypes(*ResourceMgr::getShared());
      gGLCaps.ARB_multitexture = gGLCaps.ARB_texture_env_combine = true;
      gGLCaps.ARB_texture_env_dot3 = true;
      gGLCaps.textureUnits = 4;
      fakeDriver(rec);
      ConsoleCapture quiet;
      ASSERT_TRUE(initToonShaders());
      ASSERT_TRUE(makeToonPrograms());
      rec.clear();
   }

   void TearDown() override
   {
      setToonLightManager(nullptr);
      setShadingModeHint(ShadingFixedFunction);
      unbindShader();
      {
         ConsoleCapture quiet;
         shutdownToonShaders();
      }
      for (int i = 0; i < ToonProgramCount; ++i)
         toonProgramTexts()[i] = kToonProgramTexts[i];
      TextureManager::destroy();
      TextureManager::setDevice(nullptr);
      ResourceMgr::destroyShared();
      mHome.reset();
      RenderTest::TearDown();
   }

   /// Takes every program but those whose text holds "BROKEN"; every count
   /// and limit is 0, and the vendor is "Mesa".
   static void fakeDriver(GLRecorder& rec)
   {
      rec.fake.ProgramStringARB = [](GLenum, GLenum, GLsizei, const void* text) {
         lastProgram() = static_cast<const char*>(text);
      };
      rec.fake.GetIntegerv = [](GLenum name, GLint* out) {
         if (name == GL_PROGRAM_ERROR_POSITION_ARB)
            *out = std::strstr(lastProgram().c_str(), "BROKEN") ? 3 : -1;
         else
            *out = name == GL_STENCIL_BITS ? 8 : 0;
      };
      rec.fake.GetProgramivARB = [](GLenum, GLenum name, GLint* out) {
         *out = name == GL_PROGRAM_UNDER_NATIVE_LIMITS_ARB ? 1 : 0;
      };
      rec.fake.GetString = [](GLenum name) -> const GLubyte* {
         const char* text = name == GL_VENDOR ? "Mesa" : "syntax error";
         return reinterpret_cast<const GLubyte*>(text);
      };
   }

   /// The programs of the program form, made as its first draw makes them.
   static bool makeToonPrograms()
   {
      return !isARBProgramToonShaderStarted() || ARBProgramToonShader::makePrograms();
   }

   /// Restarts the toon system (as a change of OpenGL context does) and
   /// makes the programs.
   static bool restartToonShaders()
   {
      ConsoleCapture quiet;
      shutdownToonShaders();
      const bool started = initToonShaders();
      return makeToonPrograms() && started;
   }

   static void setFloat(Shader& shader, const char* name, F32 value)
   {
      ShaderParameter p;
      p.type = ShaderParameter::Float;
      p.floatValue = value;
      shader.setParameter(hashNameNoCase(name), p);
   }
   static void setFlag(Shader& shader, const char* name, bool value)
   {
      ShaderParameter p;
      p.type = ShaderParameter::Bool;
      p.boolValue = value;
      shader.setParameter(hashNameNoCase(name), p);
   }
   static void setText(Shader& shader, const char* name, const char* text, U32 type)
   {
      ShaderParameter p;
      p.type = type;
      p.text = text;
      shader.setParameter(hashNameNoCase(name), p);
   }
   static void setTexture(Shader& shader, const char* name, const char* path)
   {
      setText(shader, name, path, ShaderParameter::TexturePath);
   }
   static void setColor(Shader& shader, const char* name, F32 r, F32 g, F32 b)
   {
      ShaderParameter p;
      p.type = ShaderParameter::Float3;
      p.floats[0] = r;
      p.floats[1] = g;
      p.floats[2] = b;
      shader.setParameter(hashNameNoCase(name), p);
   }

   /// A bitmap of one colour registered with the texture manager (Mesh type).
   static TextureObject* registerSolid(const char* name, U32 width, U32 height, U8 r, U8 g, U8 b)
   {
      GBitmap* bitmap = new GBitmap(width, height, false, GBitmap::RGBA);
      for (U32 y = 0; y < height; ++y)
         for (U32 x = 0; x < width; ++x)
            bitmap->setPixelColor(x, y, ColorI(r, g, b, 255));
      return TextureManager::registerTexture(name, bitmap, MeshTexture, 0);
   }

private:
   static std::string& lastProgram()
   {
      static std::string text;
      return text;
   }
   std::unique_ptr<TemporaryHome> mHome;
};
