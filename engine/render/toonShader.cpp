#include "render/toonShader.h"

bool initToonShaders()
{
   return true;
}

void shutdownToonShaders()
{
}

bool isARBProgramToonShaderStarted()
{
   return false;
}
