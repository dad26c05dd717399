// Script functions that show widget state no script method reports, for
// golden scripts (scriptrun registers them; the game never does).
#include "console/console.h"
#include "console/sim.h"
#include "game/guiPlayerView.h"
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

/// "distance minimum yaw pitch / camera position / near far fov of the last
/// frame / sequence / model weapon drawn-weapon".
ConsoleFunction(testPlayerViewState, const char*, 2, 2, "testPlayerViewState(view)")
{
   GuiPlayerView* view = nullptr;
   if (!Sim::findObject(argv[1], view))
      return "";
   const Point3F& p = view->getCameraPosition();
   char* buffer = Con::getReturnBuffer(256);
   const CameraQuery& query = view->getLastCameraQuery();
   std::snprintf(buffer, 256,
                 "distance %g min %g yaw %g pitch %g / camera %g %g %g / near %g far %g fov %.7g / "
                 "seq %d / model %d weapon %d drawn %d",
                 view->getOrbitDistance(), view->getMinOrbitDistance(), view->getYaw(),
                 view->getPitch(), p.x, p.y, p.z, query.nearPlane, query.farPlane, query.fov,
                 view->getSequence(), view->getModel() ? 1 : 0, view->getWeapon() ? 1 : 0,
                 view->drawsWeapon() ? 1 : 0);
   return buffer;
}

/// The texture name a material gets under a skin; "" when it keeps its own.
ConsoleFunction(testSkinMaterialName, const char*, 3, 3, "testSkinMaterialName(material, skin)")
{
   char* buffer = Con::getReturnBuffer(GuiPlayerView::MaxTextureNameLength + 1);
   if (!GuiPlayerView::skinMaterialName(argv[1], argv[2], buffer,
                                        GuiPlayerView::MaxTextureNameLength + 1))
      buffer[0] = 0;
   return buffer;
}

ConsoleFunction(testPlayerWeapon, const char*, 2, 2, "testPlayerWeapon(shapeName)")
{
   return GuiPlayerView::weaponShapeFor(argv[1]);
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
