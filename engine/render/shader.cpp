// The shader binding, the shader stack, parameter-name hashing and the
// shader system's start-up and shutdown.

#include "render/shader.h"

#include "console/console.h"
#include "dgl/textureManager.h"
#include "platform/platform.h"
#include "platformSDL/platformVideo.h"
#include "render/graphicsShader.h"
#include "render/planarShadowShader.h"
#include "render/renderDevice.h"
#include "render/toonShader.h"

#include <vector>

namespace {

Shader* sBoundShader = nullptr;
std::vector<Shader*> sShaderStack;  // the top is the last element
S32 sShadingModeHint = ShadingFixedFunction;
DeviceResourceEntry* sDeviceResources = nullptr;

/// Brings the shaders back after the OpenGL context was re-created.
void resurrectShaders(void*)
{
   initToonShaders();
   initPlanarShadowShader();
   GraphicsShader::init();
}

/// Drops the shaders' OpenGL objects before the context goes away.
void killShaders(void*)
{
   GraphicsShader::shutdown();
   shutdownPlanarShadowShader();
   shutdownToonShaders();
}

}  // namespace

Shader::~Shader()
{
   // A derived class that did not unbind itself: forget it without calling
   // into a half-destroyed object.
   if (sBoundShader == this)
      sBoundShader = nullptr;
}

void Shader::unbindIfBound()
{
   if (sBoundShader == this)
      bindShader(nullptr, 0);
}

U32 hashNameNoCase(const char* text)
{
   if (!text)
      return 0;
   U32 h = 0;
   for (const char* p = text; *p; ++p)
   {
      S32 c = S8(*p);
      if (c >= 'A' && c <= 'Z')
         c += 'a' - 'A';
      h = h * 31 + U32(c);
   }
   return h;
}

void bindShader(Shader* shader, S32 pass)
{
   if (!shader)
   {
      if (sBoundShader)
      {
         Shader* bound = sBoundShader;
         sBoundShader = nullptr;
         bound->deactivate();
      }
      return;
   }
   if (shader != sBoundShader)
   {
      if (!sBoundShader)
         shader->activate();
      else if (sBoundShader->getTypeId() != shader->getTypeId())
      {
         sBoundShader->deactivate();
         shader->activate();
      }
   }
   shader->applyState(pass);
   sBoundShader = shader;
}

void unbindShader()
{
   bindShader(nullptr, 0);
}

Shader* getBoundShader()
{
   return sBoundShader;
}

void pushShaderStack(Shader* shader)
{
   sShaderStack.push_back(shader);
}

void popShaderStack()
{
   if (!sShaderStack.empty())
      sShaderStack.pop_back();
}

Shader* topShaderStack()
{
   return sShaderStack.empty() ? nullptr : sShaderStack.back();
}

bool initShaders()
{
   // The OpenGL device is up: textures reach it from now on (the shaders'
   // own among them).
   TextureManager::setDevice(getRenderTextureDevice());
   if (!initToonShaders())
      return false;
   initPlanarShadowShader();
   GraphicsShader::init();
   sDeviceResources = TextureManager::registerEventCallback(resurrectShaders, killShaders, nullptr);

   const bool wantPrograms = strToInt(Con::getVariable("$pref::Video::shading")) == 1;
   sShadingModeHint = wantPrograms && isShadingModeAvailable(ShadingARBPrograms)
                          ? ShadingARBPrograms
                          : ShadingFixedFunction;
   return true;
}

void shutdownShaders()
{
   // Every device texture goes while the context still exists.
   TextureManager::setDevice(nullptr);
   TextureManager::unregisterEventCallback(sDeviceResources);
   sDeviceResources = nullptr;
   GraphicsShader::shutdown();
   shutdownPlanarShadowShader();
   shutdownToonShaders();
}

void installShaderHooks()
{
   Video::ShaderHooks hooks;
   hooks.init = initShaders;
   hooks.release = shutdownShaders;
   Video::setShaderHooks(hooks);
}

bool isShadingModeAvailable(S32 mode)
{
   return mode != ShadingARBPrograms || isARBProgramToonShaderStarted();
}

S32 getShadingModeHint()
{
   return sShadingModeHint;
}

void setShadingModeHint(S32 mode)
{
   if (mode == ShadingFixedFunction ||
       (mode == ShadingARBPrograms && isShadingModeAvailable(ShadingARBPrograms)))
      sShadingModeHint = mode;
}
