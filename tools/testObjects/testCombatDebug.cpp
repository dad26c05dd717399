// Test script functions for the combat debug views and the health bar:
//
//   testRecordText(on)          starts (and empties) or stops recording the
//                               text runs drawn in 2-D
//   testRecordedText()          prints each recorded run as
//                               "  x y: r g b a: text" and empties the record
//   testRenderDirectorDebug(d)  draws the director's overlay now (needs the
//                               window: run after createCanvas)
//   testDebugRendererState(r)   "showing count box" of a renderer (any copy):
//                               the point count and its object box as six numbers
//   testDebugRendererHide(r)    hides a renderer as its removal does
#include "console/console.h"
#include "console/sim.h"
#include "game/combat/attackDebugRenderer.h"
#include "game/combat/combatDirector.h"
#include "platform/platform.h"
#include "render/draw2D.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string> sRecordedText;

void recordText(const Point2F& point, const UTF8* text, U32 n, const ColorI& color)
{
   char head[96];
   strFormat(head, sizeof(head), "  %g %g: %d %d %d %d: ", point.x, point.y, color.red, color.green, color.blue,
             color.alpha);
   sRecordedText.push_back(std::string(head) + std::string(text, n));
}

} // namespace

ConsoleFunction(testRecordText, void, 2, 2, "testRecordText(on)")
{
   sRecordedText.clear();
   setTextDrawObserver(strToBool(argv[1]) ? recordText : nullptr);
}

ConsoleFunction(testRecordedText, void, 1, 1, "testRecordedText()")
{
   for (const std::string& line : sRecordedText)
      Con::printf("%s", line.c_str());
   sRecordedText.clear();
}

ConsoleFunction(testRenderDirectorDebug, void, 2, 2, "testRenderDirectorDebug(director)")
{
   if (auto* director = dynamic_cast<CombatDirector*>(Sim::findObject(argv[1])))
      director->renderDebug();
}

ConsoleFunction(testDebugRendererState, const char*, 2, 2, "testDebugRendererState(renderer)")
{
   auto* renderer = dynamic_cast<AttackDebugRenderer*>(Sim::findObject(argv[1]));
   if (!renderer)
      return "";
   const Box3F& box = renderer->getObjBox();
   char* text = Con::getReturnBuffer(160);
   strFormat(text, 160, "%d %d %g %g %g %g %g %g", renderer->isShowing(), renderer->getPoints().size(),
             box.min.x, box.min.y, box.min.z, box.max.x, box.max.y, box.max.z);
   return text;
}

ConsoleFunction(testDebugRendererHide, void, 2, 2, "testDebugRendererHide(renderer)")
{
   if (auto* renderer = dynamic_cast<AttackDebugRenderer*>(Sim::findObject(argv[1])))
      renderer->hide();
}
