// The run-time outline of toon shaders (render/toonOutline.h).
#include "render/toonOutline.h"

namespace {

// Reads, overrides and restores a toon shader's outline through the general parameter calls, with
// the names hashed once on first use. Call readToonLine before setToonLine overrides the shader,
// because restoreToonLine can only write back what was read.
struct OutlineNames
{
   U32 toonShader = hashNameNoCase("ToonShader");
   U32 forceLines = hashNameNoCase("forceLines");
   U32 lineColor = hashNameNoCase("lineColor");
   U32 lineWidth = hashNameNoCase("lineWidth");
};

const OutlineNames& outlineNames()
{
   static const OutlineNames names;
   return names;
}

} // namespace

U32 toonShaderTypeId() { return outlineNames().toonShader; }

ToonLine readToonLine(Shader* shader)
{
   const OutlineNames& n = outlineNames();
   ToonLine line;
   line.shader = shader;
   ShaderParameter p;
   p.type = ShaderParameter::Float4;
   // The caller must set the type before asking; on false the line keeps its default colour.
   if (shader->getParameter(p, n.lineColor))
      for (S32 c = 0; c < 4; ++c)
         line.lineColor[c] = p.floats[c];
   p.type = ShaderParameter::Float;
   if (shader->getParameter(p, n.lineWidth))
      line.lineWidth = p.floatValue;
   return line;
}

void setToonLine(Shader* shader, bool force, const F32 color[4], F32 width)
{
   const OutlineNames& n = outlineNames();
   ShaderParameter p;
   p.type = ShaderParameter::Bool;
   // The values share one union, so each must be sent before the next overwrites it.
   p.boolValue = force;
   shader->setParameter(n.forceLines, p);
   p.type = ShaderParameter::Float4;
   for (S32 i = 0; i < 4; ++i)
      p.floats[i] = color[i];
   shader->setParameter(n.lineColor, p);
   p.type = ShaderParameter::Float;
   p.floatValue = width;
   shader->setParameter(n.lineWidth, p);
}

void restoreToonLine(const ToonLine& line) { setToonLine(line.shader, false, line.lineColor, line.lineWidth); }
