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

#include "render/toonOutline.h"
#include "ts/tsShapeInstance.h"

namespace {

constexpr S32 MaxToonLines = 256;

} // namespace

void StatePropInstance::collectToonLines()
{
   mToonLines.clear();
   if (!mShapeInstance)
      return;
   Shader* shaders[MaxToonLines];
   const S32 count = mShapeInstance->getMaterialShaders(shaders, MaxToonLines, toonShaderTypeId());
   mToonLines.reserve(size_t(count));
   for (S32 i = 0; i < count; ++i)
      mToonLines.push_back(readToonLine(shaders[i]));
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
      setToonLine(line.shader, true, color, server.mHighlightWidth);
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
         restoreToonLine(line);
}
