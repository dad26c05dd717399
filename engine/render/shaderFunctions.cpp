// The shader system's script functions: the shading-mode hint, the debug
// shader stack commands and the missing-shader marking switch.
//
// The debug shaders (light count, mesh, overdraw) have no instance in this
// program, so their push commands only report that they are unavailable.
#include "console/console.h"
#include "platform/platform.h"
#include "render/shader.h"

namespace {

/// Flipped by script; nothing draws differently for it.
bool sMarkMissingShaders = false;

} // namespace

ConsoleFunction(isShadingModeSupported, bool, 2, 2, "")
{
   const S32 mode = strToInt(argv[1]);
   return mode == ShadingFixedFunction ||
          (mode == ShadingARBPrograms && isShadingModeAvailable(ShadingARBPrograms));
}

ConsoleFunction(setShadingModeHint, void, 2, 2, "")
{
   setShadingModeHint(strToInt(argv[1]));
}

ConsoleFunction(getShadingModeHint, S32, 0, 0, "")
{
   return getShadingModeHint();
}

ConsoleFunction(pushLightCountShader, void, 0, 0, "")
{
   Con::errorf("Light count shader not available.");
}

ConsoleFunction(pushMeshShader, void, 0, 0, "")
{
   Con::errorf("Mesh shader not available.");
}

ConsoleFunction(pushOverDrawShader, void, 0, 0, "")
{
   Con::errorf("Overdraw shader not available.");
}

ConsoleFunction(popShader, void, 0, 0, "")
{
   popShaderStack();
}

ConsoleFunction(toggleMissingShaderMarking, void, 0, 0, "")
{
   sMarkMissingShaders = !sMarkMissingShaders;
}
