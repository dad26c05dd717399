#include "render/planarShadowShader.h"

bool initPlanarShadowShader()
{
   return true;
}

void shutdownPlanarShadowShader()
{
}
