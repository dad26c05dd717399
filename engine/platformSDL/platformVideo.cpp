// The video manager's state and operations, and the display-device base.
#include "platformSDL/platformVideo.h"

#include "console/console.h"
#include "platform/gameInterface.h"
#include "platform/platform.h"
#include "platformSDL/loadingAdjunct.h"


// Video::init resets the current mode and the full-screen flag but leaves the desktop mode as it
// is.
VideoState gVideoState;

namespace {

struct VideoManager
{
   Vector<DisplayDevice*> devices;
   DisplayDevice* current = nullptr;
   bool verticalSync = false;
   U32 frameCount = 0;
   F32 aspectRatio = 1.6f;
   F32 safeFrame = 1.0f;
   F32 resolutionScale = 1.0f;
   F32 gammaBase = -1.0f;  ///< -1 until the device was asked
   F32 lastGamma = 0.5f;
   Video::ShaderHooks shaders;
   bool texturesKilled = false;
};
VideoManager gVideo;

F32 clampValue(F32 value, F32 low, F32 high)
{
   // A value that is not a number keeps the low end.
   if (!(value >= low))
      return low;
   return value > high ? high : value;
}

/// Picks the entry nextResolution or prevResolution moves to: the first
/// candidate of the current depth whose width does not go the wrong way and
/// whose height differs, looking from one end and never at the other end's
/// entry, which is the fall-back.
bool stepResolution(bool forward)
{
   DisplayDevice* device = Video::getDevice();
   if (!device || isLoadingAdjunctRunning())
      return false;
   const Vector<Resolution>& list = device->getResolutionList();
   if (list.empty())
      return false;
   const Resolution& current = gVideoState.current;
   U32 count = list.size();
   const Resolution* chosen = nullptr;
   if (count == 1)
      chosen = &list[0];
   else
   {
      // With 800x600, 1024x768 and 1280x1024 at one depth and 1024x768 current, a forward step
      // rejects the first for its width and the second for its equal height. The loop stops before
      // the last entry, which the fall-back then picks.
      for (U32 n = 0; n + 1 < count && !chosen; ++n)
      {
         const Resolution& entry = list[forward ? n : count - 1 - n];
         bool widthFits = forward ? entry.w >= current.w : entry.w <= current.w;
         if (entry.bpp == current.bpp && widthFits && entry.h != current.h)
            chosen = &entry;
      }
      if (!chosen)
         chosen = &list[forward ? count - 1 : 0];
   }
   // The single entry and the fall-back were taken without a depth check, so a step that would
   // change the depth is refused here.
   if (chosen->bpp != current.bpp)
      return false;
   Resolution target = *chosen;
   return device->setResolution(target.w, target.h, target.bpp);
}

void removeEntries(Vector<Resolution>& list, bool (*drop)(const Resolution&))
{
   // Going from the back, an erase shifts only entries already tested. The test before the
   // decrement also ends the unsigned loop correctly for an empty list.
   for (U32 i = list.size(); i-- > 0;)
      if (drop(list[i]))
         list.erase(i);
}

} // namespace

// --- DisplayDevice ---------------------------------------------------------------

bool DisplayDevice::setResolution(S32 width, S32 height, S32 bpp)
{
   return setScreenMode(width, height, bpp, gVideoState.fullScreen, false, true, true);
}

bool DisplayDevice::toggleFullScreen()
{
   const Resolution& current = gVideoState.current;
   return setScreenMode(current.w, current.h, current.bpp, !gVideoState.fullScreen, false, true,
                        true);
}

// --- Video -----------------------------------------------------------------------

namespace Video {

void init()
{
   gVideoState.current = Resolution();
   gVideoState.fullScreen = false;
}

void destroy()
{
   // The shader hook runs while the device is still up, because shutdown comes after it.
   if (gVideo.current)
   {
      releaseShaders();
      gVideo.current->shutdown();
   }
   for (DisplayDevice* device : gVideo.devices)
      delete device;
   gVideo.devices.clear();
   gVideo.devices.compact();
   gVideo.current = nullptr;
   gVideo.texturesKilled = false;
}

bool installDevice(DisplayDevice* device)
{
   if (!device)
      return false;
   gVideo.devices.push_back(device);
   return true;
}

DisplayDevice* findDevice(const char* name)
{
   // The comparison is exact, case included; a null name matches nothing.
   for (DisplayDevice* device : gVideo.devices)
      if (name && strCompare(device->getName(), name) == 0)
         return device;
   return nullptr;
}

bool setDevice(const char* name)
{
   DisplayDevice* device = findDevice(name);
   if (!device)
   {
      Con::warnf("\"%s\" display device not found!", name);
      return false;
   }

   // True only if this call took the textures down. If an outer caller had already done so, it
   // stays false and bringing them back is left to that caller.
   bool texturesKilled = false;
   if (gVideo.current)
   {
      Con::printf("Deactivating the previous display device...");
      texturesKilled = killTextures();
      gVideo.current->shutdown();
   }

   Con::printf("Activating the %s display device...", name);
   // The device is current before it is activated, so code reached from the activation finds it
   // through getDevice. It remains current when activation fails.
   gVideo.current = device;
   // A small desktop gets the smaller first window, each side judged alone.
   const Resolution& desktop = gVideoState.desktop;
   // A 1280 x 600 desktop, for example, gets an 800 x 480 window.
   S32 width = desktop.w <= 800 ? 640 : 800;
   S32 height = desktop.h <= 600 ? 480 : 600;
   const bool activated = device->activate(width, height, 32, false);
   // The activation's own mode change found the textures down and left them
   // so; they come back here, whether or not it succeeded.
   if (texturesKilled)
      resurrectTextures();
   if (!activated)
      return false;
   Con::evaluate("resetCanvas();");
   return true;
}

bool killTextures()
{
   if (gVideo.texturesKilled)
      return false;
   // The flag is set before the game is called, so a nested kill made from there returns false
   // instead of running twice.
   gVideo.texturesKilled = true;
   if (Game)
      Game->killTextures();
   return true;
}

bool areTexturesKilled() { return gVideo.texturesKilled; }

void resurrectTextures()
{
   if (!gVideo.texturesKilled)
      return;
   // Cleared before the game is called, so a kill requested during the reload takes effect.
   gVideo.texturesKilled = false;
   if (Game)
      Game->resurrectTextures();
}

DisplayDevice* getDevice() { return gVideo.current; }

bool setScreenMode(S32 width, S32 height, S32 bpp, bool fullScreen)
{
   return !isLoadingAdjunctRunning() && gVideo.current &&
          gVideo.current->setScreenMode(width, height, bpp, fullScreen, false, true, true);
}

bool setResolution(S32 width, S32 height, S32 bpp)
{
   if (!gVideo.current || isLoadingAdjunctRunning())
      return false;
   if (bpp == 0)
      bpp = gVideoState.current.bpp;
   return gVideo.current->setResolution(width, height, bpp);
}

bool toggleFullScreen()
{
   return !isLoadingAdjunctRunning() && gVideo.current && gVideo.current->toggleFullScreen();
}

bool nextResolution() { return stepResolution(true); }

bool prevResolution() { return stepResolution(false); }

bool isFullScreen() { return gVideoState.fullScreen; }

Resolution getResolution() { return gVideoState.current; }

Resolution getDesktopResolution() { return gVideoState.desktop; }

Resolution getInitialResolution()
{
   const Resolution& desktop = gVideoState.desktop;
   // Without a desktop height there is no ratio to compare, and the 800 x 600 default is used.
   if (gVideo.current && desktop.h > 0)
   {
      for (const Resolution& entry : gVideo.current->getResolutionList())
      {
         // w / h within 1/100 of the desktop's ratio, in whole numbers.
         S64 difference = S64(entry.w) * desktop.h * 100 - S64(desktop.w) * entry.h * 100;
         if (difference < 0)
            difference = -difference;
         // This is |w/h - W/H| <= 1/100 multiplied by 100*h*H. For a 1920x1080 desktop, 1366x768
         // differs by 720 * 100 = 72000 against a limit of 829440 and passes; 1280x800 gives
         // 15360000 against 864000 and fails. The 64-bit products keep large desktops from
         // overflowing.
         if (entry.w >= 1024 && entry.h <= 1440 && difference <= S64(entry.h) * desktop.h)
            return entry;
      }
   }
   return Resolution{800, 600, 32};
}

Point2I getWindowSize() { return Point2I(gVideoState.current.w, gVideoState.current.h); }

void swapBuffers()
{
   if (gVideo.current)
      gVideo.current->swapBuffers();
   // Counted even without a device, so anything stamped with the frame number still sees it
   // advance.
   ++gVideo.frameCount;
}

U32 getFrameCount() { return gVideo.frameCount; }

bool setVerticalSync(bool on)
{
   if (!gVideo.current)
      return false;
   if (!gVideo.current->setVerticalSync(on))
      return false;
   // Stored only after the device accepts, so getVerticalSync reports the last setting that took
   // effect.
   gVideo.verticalSync = on;
   return true;
}

bool getVerticalSync() { return gVideo.verticalSync; }

bool getGammaCorrection(F32& gamma)
{
   return gVideo.current && gVideo.current->getGammaCorrection(gamma);
}

bool setGammaCorrection(F32 gamma)
{
   return gVideo.current && gVideo.current->setGammaCorrection(gamma);
}

void setGammaSlider(F32 value)
{
   F32 gamma = 0.5f;
   if (value > 1.0f)
      gamma = -0.5f;
   else if (value > 0.0f)
      gamma = 0.5f - value;
   // The device's own gamma is read once, at the first change, and later values are offsets from
   // it. With a base of 1.0, a slider at 0.25 sends 0.25 + 1.0 = 1.25. As lastGamma starts at 0.5,
   // a first value of 0 or less sends nothing.
   if (gamma != gVideo.lastGamma &&
       (gVideo.gammaBase != -1.0f || getGammaCorrection(gVideo.gammaBase)))
      setGammaCorrection(gamma + gVideo.gammaBase);
   gVideo.lastGamma = gamma;
}

const char* getDriverInfo() { return gVideo.current ? gVideo.current->getDriverInfo() : nullptr; }

bool lowResDisplayDevice() { return gVideo.current && gVideo.current->lowResDisplayDevice(); }

const char* getResolutionList(DisplayDevice* device)
{
   if (!device)
      return nullptr;
   // The preferences shorten the device's own list: what they drop stays
   // dropped.
   Vector<Resolution>& list = device->getResolutionList();
   if (Con::getBoolVariable("$pref::Video::clipHigh"))
      removeEntries(list, [](const Resolution& r) { return r.w > 1152 || r.h > 864; });
   if (Con::getBoolVariable("$pref::Video::only16"))
      removeEntries(list, [](const Resolution& r) { return r.bpp == 32; });
   if (list.empty())
      return nullptr;

   // Each entry is written through a 16-byte piece, so 48 bytes apiece is ample; "1920 1080 32"
   // with its tab takes 13.
   char* text = Con::getReturnBuffer(list.size() * 48 + 1);
   U32 length = 0;
   for (const Resolution& entry : list)
   {
      char piece[16];
      strFormat(piece, sizeof(piece), "%d %d %d\t", entry.w, entry.h, entry.bpp);
      strCopy(text + length, piece);
      length += U32(strLength(piece));
   }
   // The list is not empty here, so length is at least 1 and the index cannot wrap.
   text[length - 1] = 0;  // the last tab
   return text;
}

const char* getDeviceList()
{
   if (gVideo.devices.empty())
      return nullptr;
   // One byte for the terminator, plus each name with a tab. Names of 3 and 5 characters reserve
   // 11 bytes and use 10, as the last has no tab.
   U32 size = 1;
   for (DisplayDevice* device : gVideo.devices)
      size += U32(strLength(device->getName())) + 1;
   char* text = Con::getReturnBuffer(size);
   // strAppend needs a terminated string to start from.
   text[0] = 0;
   for (U32 i = 0; i < gVideo.devices.size(); ++i)
   {
      if (i)
         strAppend(text, "\t");
      strAppend(text, gVideo.devices[i]->getName());
   }
   return text;
}

F32 getAspectRatio() { return gVideo.aspectRatio; }

void setAspectRatio(F32 ratio) { gVideo.aspectRatio = clampValue(ratio, 1.0f, 2.5f); }

F32 getSafeFrame() { return gVideo.safeFrame; }

void setSafeFrame(F32 frame) { gVideo.safeFrame = clampValue(frame, 0.0f, 1.0f); }

F32 getResolutionScale() { return gVideo.resolutionScale; }

void setResolutionScale(F32 scale) { gVideo.resolutionScale = scale; }

RectF getGuiViewport()
{
   const Point2I window = getWindowSize();
   F32 vw = F32(window.x) * gVideo.safeFrame;
   F32 vh = F32(window.y) * gVideo.safeFrame;
   // A 1920x1080 window at ratio 1.6 and full safe frame is wider than the GUI, so the width
   // becomes 1728 with 96 pixels left at each side. A 1280x1024 window is narrower, so the height
   // becomes 800 with 112 above and below. The height test avoids dividing by zero.
   const F32 a = gVideo.aspectRatio;
   if (vh > 0.0f && a > vw / vh)
      vh = vw / a;
   else if (vh > 0.0f && a < vw / vh)
      vw = vh * a;
   return RectF((F32(window.x) - vw) * 0.5f, (F32(window.y) - vh) * 0.5f, vw, vh);
}

Point2F screenToGlobalCoord(const Point2F& p)
{
   const RectF v = getGuiViewport();
   // The viewport is empty before a mode is set or with a safe frame of 0; dividing by its extent
   // must be avoided.
   if (v.extent.x <= 0.0f || v.extent.y <= 0.0f)
      return GuiCanvasRect.point;
   // With the viewport at (96, 0) sized 1728x1080, pixel (960, 540) is halfway along both sides
   // and maps to (640, 400).
   return Point2F((p.x - v.point.x) / v.extent.x * GuiCanvasRect.extent.x + GuiCanvasRect.point.x,
                  (p.y - v.point.y) / v.extent.y * GuiCanvasRect.extent.y + GuiCanvasRect.point.y);
}

Point2F globalToScreenCoord(const Point2F& q)
{
   const RectF v = getGuiViewport();
   // The inverse of screenToGlobalCoord. It divides only by the constant canvas size, so an empty
   // viewport needs no test and sends points to its corner.
   return Point2F((q.x - GuiCanvasRect.point.x) / GuiCanvasRect.extent.x * v.extent.x + v.point.x,
                  (q.y - GuiCanvasRect.point.y) / GuiCanvasRect.extent.y * v.extent.y + v.point.y);
}

// The pair is copied, so the caller's struct may go away; passing a default one removes the hooks.
void setShaderHooks(const ShaderHooks& hooks) { gVideo.shaders = hooks; }

bool initShaders() { return gVideo.shaders.init ? gVideo.shaders.init() : true; }

void releaseShaders()
{
   if (gVideo.shaders.release)
      gVideo.shaders.release();
}

} // namespace Video
