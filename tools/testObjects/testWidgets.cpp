// Script functions that show widget state no script method reports, for
// golden scripts (scriptrun registers them; the game never does).
#include "console/console.h"
#include "console/sim.h"
#include "gui/containers/guiMessageVectorCtrl.h"
#include "gui/controls/guiRockerCtrl.h"

#include <cstdio>
#include <cstring>
#include <string>

/// "left right focused": the two arrow state bytes and the focus flag.
ConsoleFunction(testRockerState, const char*, 2, 2, "testRockerState(rocker)")
{
   GuiRockerCtrl* rocker = nullptr;
   if (!Sim::findObject(argv[1], rocker))
      return "";
   char* buffer = Con::getReturnBuffer(32);
   std::snprintf(buffer, 32, "%d %d %d", rocker->getLeftState(), rocker->getRightState(),
                 rocker->isFocused() ? 1 : 0);
   return buffer;
}

/// One message's records: "wrap (s,e)... links p:s-e... runs [s-e] or
/// [s-e link k]..., physical lines split by |".
ConsoleFunction(testMessageViewLayout, const char*, 3, 3, "testMessageViewLayout(view, message)")
{
   GuiMessageVectorCtrl* view = nullptr;
   if (!Sim::findObject(argv[1], view))
      return "";
   const U32 message = U32(strToInt(argv[2]));
   if (!view->isAttached() || message >= view->getMessageCount())
      return "";
   std::string text = "wrap";
   char part[64];
   for (const auto& pair : view->getWrap(message).lines)
   {
      std::snprintf(part, sizeof(part), " (%d,%d)", pair.start, pair.end);
      text += part;
   }
   text += "; links";
   for (const auto& link : view->getLinks(message).links)
   {
      std::snprintf(part, sizeof(part), " %d:%d-%d", link.matchIndex, link.start, link.end);
      text += part;
   }
   text += "; runs";
   const auto& lines = view->getLayout(message).physicalLines;
   for (std::size_t l = 0; l < lines.size(); ++l)
   {
      if (l > 0)
         text += " |";
      for (const auto& run : lines[l])
      {
         if (run.linkIndex < 0)
            std::snprintf(part, sizeof(part), " [%d-%d]", run.start, run.end);
         else
            std::snprintf(part, sizeof(part), " [%d-%d link %d]", run.start, run.end, run.linkIndex);
         text += part;
      }
   }
   char* buffer = Con::getReturnBuffer(U32(text.size() + 1));
   std::memcpy(buffer, text.c_str(), text.size() + 1);
   return buffer;
}

ConsoleFunction(testMessageViewAttached, bool, 2, 2, "testMessageViewAttached(view)")
{
   GuiMessageVectorCtrl* view = nullptr;
   return Sim::findObject(argv[1], view) && view->isAttached();
}
