// StatePropInstance's toon outlines and the highlight that marks a prop.
//
// The client copy's shape instance has its own copy of the material list,
// so its toon shaders are its own: the client copy keeps one ToonLine per
// toon shader with the line colour and width the material gave it.  The
// highlight lives on the server copy (combat code holds server objects) and
// is pushed into those shaders as "forceLines", "lineColor" and
// "lineWidth"; clearing it writes each line's own values back.  A highlight
// set before the client copy exists (or before it took its prop) reaches it
// when it collects its lines or links to its server copy.
#include "game/fx/statePropInstance.h"

#include "render/shader.h"
#include "ts/tsShapeInstance.h"

namespace {

constexpr S32 MaxToonLines = 256;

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

void setLine(Shader* shader, bool force, const F32 color[4], F32 width)
{
   const OutlineNames& n = outlineNames();
   ShaderParameter p;
   p.type = ShaderParameter::Bool;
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

} // namespace

void StatePropInstance::collectToonLines()
{
   mToonLines.clear();
   if (!mShapeInstance)
      return;
   const OutlineNames& n = outlineNames();
   Shader* shaders[MaxToonLines];
   const S32 count = mShapeInstance->getMaterialShaders(shaders, MaxToonLines, n.toonShader);
   mToonLines.reserve(size_t(count));
   for (S32 i = 0; i < count; ++i)
   {
      ToonLine line;
      line.shader = shaders[i];
      ShaderParameter p;
      p.type = ShaderParameter::Float4;
      if (line.shader->getParameter(p, n.lineColor))
         for (S32 c = 0; c < 4; ++c)
            line.color[c] = p.floats[c];
      p.type = ShaderParameter::Float;
      if (line.shader->getParameter(p, n.lineWidth))
         line.width = p.floatValue;
      mToonLines.push_back(line);
   }
   if (StatePropInstance* server = getServerCopy(); server && server != this)
      applyOutlineHighlight(*server);
}

void StatePropInstance::applyOutlineHighlight(const StatePropInstance& server)
{
   if (!server.mHighlightActive)
      return;
   const F32 color[4] = {server.mHighlightColor.red, server.mHighlightColor.green,
                         server.mHighlightColor.blue, server.mHighlightColor.alpha};
   // Forced too: a highlight that arrives with the lines looks as one set later.
   for (const ToonLine& line : mToonLines)
      setLine(line.shader, true, color, server.mHighlightWidth);
}

void StatePropInstance::setOutlineHighlight(const ColorF& color, F32 width)
{
   if (isGhost())
      return;
   mHighlightColor = color;
   mHighlightWidth = width;
   mHighlightActive = true;
   if (StatePropInstance* client = getClientCopy(); client && client != this)
      client->applyOutlineHighlight(*this);
}

void StatePropInstance::clearOutlineHighlight()
{
   if (isGhost())
      return;
   mHighlightActive = false;
   if (StatePropInstance* client = getClientCopy(); client && client != this)
      for (const ToonLine& line : client->mToonLines)
         setLine(line.shader, false, line.color, line.width);
}
