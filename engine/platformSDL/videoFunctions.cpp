// The video script functions: the options screens' interface to the screen
// mode, the resolution list, vertical sync, gamma, and the GUI's aspect
// ratio and safe frame.
#include "console/console.h"
#include "platform/platform.h"
#include "platformSDL/platformVideo.h"

namespace {

/// "w h bpp" in a result buffer of the given size.
const char* formatResolution(U32 size, const Resolution& mode)
{
   // The text lives in the console's return buffer, so callers don't free it. The same size goes
   // to the request and to strFormat, so a long text is cut instead of running past the end.
   char* text = Con::getReturnBuffer(size);
   strFormat(text, size, "%d %d %d", mode.w, mode.h, mode.bpp);
   return text;
}

DisplayDevice* findNamedDevice(const char* name)
{
   // The warning is given here, so callers only have to handle the null result.
   DisplayDevice* device = Video::findDevice(name);
   if (!device)
      Con::warnf("\"%s\" display device not found!", name);
   return device;
}

} // namespace

// The argument counts include the function's own name in argv[0]: 2 to 6 means the device name and
// up to four more values, which are accepted so that such calls still run but are not read.
ConsoleFunction(setDisplayDevice, bool, 2, 6,
                "setDisplayDevice(deviceName, [width], [height], [bpp], [fullScreen])")
{
   // The device chooses its first window itself: only the name counts.
   return Video::setDevice(argv[1]);
}

ConsoleFunction(setScreenMode, bool, 5, 5, "setScreenMode(width, height, bpp, fullScreen)")
{
   return Video::setScreenMode(strToInt(argv[1]), strToInt(argv[2]), strToInt(argv[3]),
                               strToBool(argv[4]));
}

ConsoleFunction(toggleFullScreen, bool, 1, 1, "toggleFullScreen()")
{
   return Video::toggleFullScreen();
}

ConsoleFunction(isFullScreen, bool, 1, 1, "isFullScreen()") { return Video::isFullScreen(); }

ConsoleFunction(switchBitDepth, bool, 1, 1, "switchBitDepth()")
{
   // The device is checked first, so without one the function returns false with no warning about
   // full-screen mode.
   if (!Video::getDevice())
      return false;
   if (!Video::isFullScreen())
   {
      Con::warnf("Can only switch bit depth in full-screen mode!");
      return false;
   }
   Resolution mode = Video::getResolution();
   // Width and height stay as they are. A depth of 16 becomes 32, and every other value becomes
   // 16, so calling this in turn at 32 bits asks for 16 and then 32 again.
   return Video::setResolution(mode.w, mode.h, mode.bpp == 16 ? 32 : 16);
}

ConsoleFunction(prevResolution, bool, 1, 1, "prevResolution()") { return Video::prevResolution(); }

ConsoleFunction(nextResolution, bool, 1, 1, "nextResolution()") { return Video::nextResolution(); }

ConsoleFunction(getRes, const char*, 1, 1, "getRes()")
{
   // 16 bytes hold 15 characters and the terminator: "1920 1080 32" takes 12.
   return formatResolution(16, Video::getResolution());
}

ConsoleFunction(setRes, bool, 3, 4, "setRes(width, height, [bpp])")
{
   // argc counts the function name too, so the optional depth is present only when argc is 4.
   S32 bpp = argc > 3 ? strToInt(argv[3]) : 0;
   // Only 16 and 32 are passed on. A missing depth or one such as 24 becomes 0, which leaves the
   // choice to Video::setResolution.
   if (bpp != 16 && bpp != 32)
      bpp = 0;
   return Video::setResolution(strToInt(argv[1]), strToInt(argv[2]), bpp);
}

ConsoleFunction(getDesktopResolution, const char*, 1, 1, "getDesktopResolution()")
{
   return formatResolution(32, Video::getDesktopResolution());
}

ConsoleFunction(getDisplayDeviceList, const char*, 1, 1, "getDisplayDeviceList()")
{
   const char* list = Video::getDeviceList();
   // Scripts receive a string in every case: a null list becomes the empty string.
   return list ? list : "";
}

ConsoleFunction(getResolutionList, const char*, 2, 2, "getResolutionList(deviceName)")
{
   DisplayDevice* device = findNamedDevice(argv[1]);
   // An unknown name and a device without a list both give "", but only the unknown name also logs
   // a warning.
   if (!device)
      return "";
   const char* list = Video::getResolutionList(device);
   return list ? list : "";
}

ConsoleFunction(getVideoDriverInfo, const char*, 1, 1, "getVideoDriverInfo()")
{
   const char* info = Video::getDriverInfo();
   return info ? info : "";
}

ConsoleFunction(isDeviceFullScreenOnly, bool, 2, 2, "isDeviceFullScreenOnly(deviceName)")
{
   DisplayDevice* device = findNamedDevice(argv[1]);
   // The null test comes first, so an unknown device gives false, after findNamedDevice's warning,
   // instead of a call through a null pointer.
   return device && device->isFullScreenOnly();
}

ConsoleFunction(getResolutionScale, F32, 1, 1, "getResolutionScale()")
{
   return Video::getResolutionScale();
}

ConsoleFunction(getAspectRatio, F32, 1, 1, "getAspectRatio()") { return Video::getAspectRatio(); }

ConsoleFunction(setAspectRatio, void, 2, 2, "setAspectRatio(ratio)")
{
   Video::setAspectRatio(strToFloat(argv[1]));
}

ConsoleFunction(getSafeFrame, F32, 1, 1, "getSafeFrame()") { return Video::getSafeFrame(); }

ConsoleFunction(setSafeFrame, void, 2, 2, "setSafeFrame(frame)")
{
   Video::setSafeFrame(strToFloat(argv[1]));
}

ConsoleFunction(videoSetGammaCorrection, void, 2, 2, "videoSetGammaCorrection(gamma)")
{
   // The script's number is handed over unconverted and unclamped, so a change to the accepted
   // range or the gamma curve belongs in Video, not here.
   Video::setGammaSlider(strToFloat(argv[1]));
}

ConsoleFunction(getInitialRes, const char*, 1, 1, "getInitialRes()")
{
   return formatResolution(16, Video::getInitialResolution());
}

ConsoleFunction(setVerticalSync, bool, 2, 2, "setVerticalSync(enable)")
{
   // The result is what Video::setVerticalSync returns for the request; scripts that want the
   // current setting ask getVerticalSync.
   return Video::setVerticalSync(strToBool(argv[1]));
}

ConsoleFunction(getVerticalSync, bool, 1, 1, "getVerticalSync()")
{
   return Video::getVerticalSync();
}

ConsoleFunction(lowResDisplayDevice, bool, 1, 1, "lowResDisplayDevice()")
{
   return Video::lowResDisplayDevice();
}
