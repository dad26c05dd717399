#pragma once
// The planar-shadow shader's start-up and shutdown.  The shader itself does
// not exist yet: its start-up succeeds and sets nothing up.

bool initPlanarShadowShader();
void shutdownPlanarShadowShader();
