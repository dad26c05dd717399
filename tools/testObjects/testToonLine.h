#pragma once
// The test functions that read a toon line (characters' and state props')
// print it one way: the shader's "forceLines", "lineColor" and "lineWidth",
// then " / " and the colour and width the line saved.

#include "console/console.h"
#include "platform/platform.h"
#include "render/shader.h"
#include "render/toonOutline.h"

inline const char* describeToonLine(const ToonLine& line)
{
   ShaderParameter force, color, width;
   force.type = ShaderParameter::Bool;
   color.type = ShaderParameter::Float4;
   width.type = ShaderParameter::Float;
   line.shader->getParameter(force, hashNameNoCase("forceLines"));
   line.shader->getParameter(color, hashNameNoCase("lineColor"));
   line.shader->getParameter(width, hashNameNoCase("lineWidth"));
   char* out = Con::getReturnBuffer(256);
   strFormat(out, 256, "%d %g %g %g %g %g / %g %g %g %g %g", S32(force.boolValue), color.floats[0],
             color.floats[1], color.floats[2], color.floats[3], width.floatValue, line.lineColor[0],
             line.lineColor[1], line.lineColor[2], line.lineColor[3], line.lineWidth);
   return out;
}
