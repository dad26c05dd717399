#pragma once
// Outlines of toon shaders that come and go at run time: a highlight that
// marks a character or a prop is pushed into its shape instance's toon
// shaders as "forceLines", "lineColor" and "lineWidth", and taken away again
// by writing back each shader's own colour and width, kept when the shaders
// were collected.  The shaders belong to the shape instance's material list;
// a ToonLine does not own its shader.

#include "render/shader.h"

/// A toon shader and the outline its material gives it.
struct ToonLine
{
   Shader* shader = nullptr;
   F32 lineColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};
   F32 lineWidth = 0.0f;
};

/// hashNameNoCase("ToonShader"): the kind getMaterialShaders collects.
U32 toonShaderTypeId();
/// The shader with its current "lineColor" and "lineWidth" (the defaults
/// above for a parameter it does not answer).
ToonLine readToonLine(Shader* shader);
/// Sets the shader's "forceLines", "lineColor" and "lineWidth".
void setToonLine(Shader* shader, bool force, const F32 color[4], F32 width);
/// Each line back to its own colour and width, not forced.
void restoreToonLine(const ToonLine& line);
