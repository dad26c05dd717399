// The glue's small script functions: translucents, typed player names, the
// field of view and its zoom, what the control object is doing, screenshots,
// the server-side box search and the cameras' clean-up.
#include "app/gameGlue.h"

#include "console/console.h"
#include "console/gamePath.h"
#include "core/fileStream.h"
#include "core/resourceFacade.h"
#include "dgl/gBitmap.h"
#include "game/guiTSControl.h"
#include "gui/core/guiCanvas.h"
#include "game/cameraFX.h"
#include "gui/controls/guiMLTextMarkup.h"
#include "math/mBox.h"
#include "math/mMathFn.h"
#include "platform/platform.h"
#include "platformSDL/platformVideo.h"
#include "render/renderDevice.h"
#include "sceneGraph/pathManager.h"
#include "sim/gameConnection.h"
#include "sim/sceneObject.h"
#include "sim/sceneObjectContainer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

bool gTranslucents = true;

/// The results of the last containerFindFirst, by id: an object deleted
/// between the calls is then skipped instead of read after it is gone.
std::vector<SimObjectId> gSearchResults;
U32 gSearchPosition = 0;

const char* idText(SimObjectId id)
{
   char* buffer = Con::getReturnBuffer(16);
   std::snprintf(buffer, 16, "%d", S32(id));
   return buffer;
}

const char* nextSearchResult()
{
   while (gSearchPosition < gSearchResults.size())
   {
      const SimObjectId id = gSearchResults[gSearchPosition++];
      if (Sim::findObject(id))
         return idText(id);
   }
   return "";
}

void collectSearchResult(SceneObject* object, void*) { gSearchResults.push_back(object->getId()); }

/// Opens a file for a screenshot under the rule every script file write
/// follows (a relative path without ".."); one console line when it fails.
bool openShotFile(FileStream& stream, const char* name)
{
   char path[1024];
   if (Con::expandGamePath(path, sizeof(path), name, "screenShot") &&
       ResourceFacade::openFileForWrite(stream, path, FileStream::ModeWrite))
      return true;
   Con::errorf("Failed to open file '%s'.", name);
   return false;
}

/// Fills an RGB bitmap with the colour channels of RGBA pixels (PNG and
/// JPEG shots hold no alpha).
void copyColourChannels(const U8* rgba, GBitmap& rgb)
{
   U8* to = rgb.getWritableBits();
   for (U32 i = 0, n = rgb.getWidth() * rgb.getHeight(); i < n; ++i)
      std::memcpy(to + i * 3, rgba + size_t(i) * 4, 3);
}

} // namespace

bool areTranslucentsOn() { return gTranslucents; }

ConsoleFunction(toggleTranslucents, void, 1, 1, "toggleTranslucents()")
{
   gTranslucents = !gTranslucents;
}

const char* cleanPlayerName(const char* typed)
{
   while (*typed == ' ' || *typed == '_')
      ++typed;
   if (!*typed)
      return "";
   char name[17];
   U32 length = 0;
   for (const char* c = typed; *c && length < 16; ++c)
   {
      const unsigned char ch = static_cast<unsigned char>(*c);
      if (ch < ' ' || ch == ',' || ch == '.' || ch == '\'' || ch == '`')
         continue;
      const bool gap = ch == ' ' || ch == '_';
      if (gap && length > 0 && (name[length - 1] == ' ' || name[length - 1] == '_'))
         continue;
      name[length++] = char(ch);
   }
   name[length] = '\0';
   char* result = Con::getReturnBuffer(MLStripSize);
   stripMLControlChars(name, result, MLStripSize);
   return result;
}

ConsoleFunction(strToPlayerName, const char*, 2, 2, "strToPlayerName(name)")
{
   return cleanPlayerName(argv[1]);
}

ConsoleFunction(setZoomSpeed, void, 2, 2, "setZoomSpeed(milliseconds)")
{
   setZoomSpeed(std::atoi(argv[1]));
}

ConsoleFunction(setFov, void, 2, 2, "setFov(degrees)")
{
   setTargetFov(F32(std::atof(argv[1])));
}

ConsoleFunction(setDefaultFov, void, 2, 2, "setDefaultFov(degrees)")
{
   setDefaultFov(F32(std::atof(argv[1])));
}

ConsoleFunction(getControlObjectAltitude, const char*, 1, 1, "getControlObjectAltitude()")
{
   return "0";
}

ConsoleFunction(getControlObjectSpeed, const char*, 1, 1, "getControlObjectSpeed()")
{
   GameConnection* connection = GameConnection::getConnectionToServer();
   SceneObject* control = connection ? connection->getControlObject() : nullptr;
   if (!control || !control->isGhost())
      return "0";
   const F32 speed = control->getVelocity().len();
   const F32 whole = std::floor(speed);
   const F32 tenth = std::floor((speed - whole) * 10.0f);
   char* buffer = Con::getReturnBuffer(64);
   std::snprintf(buffer, 64, "%g.%g", whole, tenth);
   return buffer;
}

ConsoleFunction(cleanupCameraPaths, void, 1, 1, "cleanupCameraPaths()")
{
   gCameraFXManager.clear();
   // The one table of timed paths the cameras follow is the server's.
   if (gServerPathManager)
      gServerPathManager->clear();
}

ConsoleFunction(containerFindFirst, const char*, 6, 6,
                "containerFindFirst(typeMask, centre, xExtent, yExtent, zExtent)")
{
   const U32 mask = U32(std::strtoul(argv[1], nullptr, 10));
   Point3F centre(0, 0, 0);
   std::sscanf(argv[2], "%g %g %g", &centre.x, &centre.y, &centre.z);
   const Point3F extent(std::fabs(F32(std::atof(argv[3]))), std::fabs(F32(std::atof(argv[4]))),
                        std::fabs(F32(std::atof(argv[5]))));
   gSearchResults.clear();
   gSearchPosition = 0;
   gServerContainer.findObjects(Box3F(centre - extent, centre + extent), mask, collectSearchResult,
                                nullptr);
   return nextSearchResult();
}

ConsoleFunction(containerFindNext, const char*, 1, 1, "containerFindNext()")
{
   return nextSearchResult();
}

bool takeScreenShot(const char* name, const char* format)
{
   FileStream stream;
   if (!openShotFile(stream, name))
      return false;
   // The pixels the GUI was drawn on, rounded as the render device rounds
   // its viewport (a fractional corner would otherwise shift the rows).
   const RectI viewport = toViewportPixels(Video::getGuiViewport());
   const S32 width = viewport.extent.x;
   const S32 height = viewport.extent.y;
   if (width < 1 || height < 1)
      return false;
   GBitmap bitmap(U32(width), U32(height), false, GBitmap::RGBA);
   readFrameBuffer(viewport.point.x, viewport.point.y, width, height, bitmap.getWritableBits());
   if (std::strcmp(format, "JPEG") != 0)
      return bitmap.writePNG(stream);
   // JPEG holds no alpha: the writer takes the colour channels only.
   GBitmap colour(U32(width), U32(height), false, GBitmap::RGB);
   copyColourChannels(bitmap.getBits(), colour);
   return colour.writeJPEG(stream);
}

ConsoleFunction(screenShot, void, 3, 3, "screenShot(fileName, format)")
{
   takeScreenShot(argv[1], argv[2]);
}

void takePanoramaScreenShot(const char* baseName, S32 count)
{
   CameraQuery query;
   if (!fillCameraQuery(&query) || !dynamic_cast<SceneObject*>(query.object))
      return;
   // The view follows the camera object (the control object unless the
   // connection has a camera of its own), so that is the one turned.
   SceneObject* camera = GameConnection::getConnectionToServer()->getCameraObject();
   GuiCanvas* canvas = getCanvas();
   const Point2I window = Video::getWindowSize();
   if (!camera || !canvas || window.x < 1 || window.y < 1 || count < 1)
      return;
   const F32 step = 0.75f * query.fov;
   std::vector<U8> frame(size_t(window.x) * size_t(window.y) * 4);
   GBitmap bitmap(U32(window.x), U32(window.y), false, GBitmap::RGB);
   for (S32 i = 0, k = -(count / 2); i < count; ++i, ++k)
   {
      // Turned about the camera's own vertical axis, where it stands.
      camera->setTransform(query.cameraMatrix * MatrixF(Point3F(0, 0, F32(k) * step)));
      canvas->renderFrame(false, true);
      readFrameBuffer(0, 0, window.x, window.y, frame.data());
      char name[1024];
      std::snprintf(name, sizeof(name), "%s-%d.png", baseName, i);
      FileStream stream;
      if (!openShotFile(stream, name))
         return;
      copyColourChannels(frame.data(), bitmap);
      bitmap.writePNG(stream);
   }
}

ConsoleFunction(panoramaScreenShot, void, 3, 3, "panoramaScreenShot(baseName, count)")
{
   takePanoramaScreenShot(argv[1], std::atoi(argv[2]));
}
