#pragma once
// A started simulation with a font folder (tests/dgl/fontFixtures.h: the
// fallback font is there), the texture manager, and every OpenGL call of the
// render device recorded, so that drawn vertices can be read back.

#include "dgl/fontFixtures.h"
#include "render/drawCapture.h"
#include "render/renderTest.h"

#include "console/sim.h"
#include "console/simSet.h"
#include "gui/core/guiTypes.h"
#include "platformSDL/platformVideo.h"

class GuiTest : public FontFolder
{
protected:
   void SetUp() override
   {
      FontFolder::SetUp();
      static const RenderDevice* const fresh = new RenderDevice;
      gRenderDevice = *fresh;
      gRenderDevice.windowSize = [] { return Point2I(800, 600); };
      GraphicsShader::init();
      Sim::init();
      Video::setResolutionScale(1.0f);
      mountFallback();
   }

   void TearDown() override
   {
      Sim::shutdown();
      unbindShader();
      GraphicsShader::shutdown();
      Video::setResolutionScale(1.0f);
      FontFolder::TearDown();
   }

   /// Runs script text; the result of its last "return".
   static std::string run(const std::string& script) { return Con::evaluate(script.c_str()); }

   template <class T>
   static T* find(const char* name)
   {
      T* object = nullptr;
      Sim::findObject(name, object);
      return object;
   }

   static std::vector<CapturedPrimitive>& drawn() { return DrawCapture::primitives(); }

   GLRecorder rec;
};
