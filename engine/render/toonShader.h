#pragma once
// The toon shading system's start-up and shutdown.  The toon shaders
// themselves do not exist yet: the start-up succeeds and draws nothing, and
// the program form of the shader never starts.

/// False when the fixed-function form cannot start.
bool initToonShaders();
void shutdownToonShaders();
/// Whether the program form of the toon shader started.
bool isARBProgramToonShaderStarted();
