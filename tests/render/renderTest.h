#pragma once
// The fixture of the render device's tests: a freshly built device, the
// graphics shader initialised as video start-up leaves it, an 800 x 600
// window, and every OpenGL call recorded (glRecorder.h).  Nothing is bound
// when a test starts and the recording is empty.

#include "core/frameAllocator.h"
#include "platform/platformAssert.h"
#include "render/graphicsShader.h"
#include "render/renderDevice_local.h"

#include "glRecorder.h"
#include "platform/assertCounter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class RenderTest : public ::testing::Test
{
protected:
   void SetUp() override
   {
      static const bool started = (FrameAllocator::init(), true);
      static const RenderDevice* const fresh = new RenderDevice;
      (void)started;
      gRenderDevice = *fresh;
      gRenderDevice.windowSize = [] { return Point2I(800, 600); };
      gGLCaps = GLCapabilities();
      while (topShaderStack())
         popShaderStack();
      unbindShader();
      GraphicsShader::init();
      rec.clear();
   }

   void TearDown() override
   {
      unbindShader();
      GraphicsShader::shutdown();
      gGLCaps = GLCapabilities();
   }

   /// The calls the draw preparation makes now (folds, binds, applies).
   std::vector<std::string> applied()
   {
      rec.clear();
      prepareDraw(PrepareAll);
      std::vector<std::string> calls = rec.calls;
      rec.clear();
      return calls;
   }

   /// Whether the calls hold one of the given text.
   static bool contains(const std::vector<std::string>& calls, const std::string& call)
   {
      for (const std::string& c : calls)
         if (c == call)
            return true;
      return false;
   }

   /// Whether the calls hold a call of the named function.
   static bool hasCallOf(const std::vector<std::string>& calls, const char* name)
   {
      const std::string prefix = std::string(name) + "(";
      for (const std::string& c : calls)
         if (c.rfind(prefix, 0) == 0)
            return true;
      return false;
   }

   GLRecorder rec;
};
