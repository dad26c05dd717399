// SDLDevice, the video start-up, the window title and the window commands
// scripts call (minimise, and the two that step away from the game).
#include "platformSDL/sdlGLDevice.h"

#include "console/console.h"
#include "core/stringTable.h"
#include "platform/gameInterface.h"
#include "platform/platform.h"
#include "platform/platformFile.h"
#include "platformSDL/platformInit.h"
#include "platform/platformSystem.h"
#include "platformSDL/glCapabilities.h"
#include "platformSDL/platformInput.h"

#include <GL/glew.h>
#include <GL/glx.h>
#include <SDL/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <string>

namespace {

StringTableEntry gWindowTitle = nullptr;

/// The modes every list holds, whatever SDL offers.
const Resolution StandardModes[] = {
   {640, 480, 32},
   {800, 600, 32},
   {1024, 768, 32},
   {1280, 1024, 32},
};

bool isUsableScreenMode(S32 width, S32 height)
{
   if (width < 640 || height < 480)
      return false;
   // Ratios are compared in whole numbers (width / height within 1/10 of
   // a / b), so that the edges of the ranges are kept exactly.
   const struct
   {
      S64 a, b;
   } ratios[] = {{4, 3}, {16, 10}, {16, 9}};
   for (const auto& ratio : ratios)
   {
      S64 difference = S64(width) * ratio.b * 10 - S64(height) * ratio.a * 10;
      if (difference < 0)
         difference = -difference;
      if (difference <= S64(height) * ratio.b)
         return true;
   }
   return false;
}

const char* fullScreenWord(bool fullScreen) { return fullScreen ? "fullscreen" : "window"; }

/// Marks every loaded DRI driver module (Mesa's "NAME_dri.so") to stay in
/// the process.  SDL's restart closes its X display, and with the display's
/// last screen the GL library unloads the driver, only to load and relocate
/// all of it again for the next window; a software driver is tens of
/// megabytes.  A module marked once stays until the process ends.
void keepGLDriversLoaded()
{
   dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
         const char* name = info->dlpi_name;
         const size_t length = name ? std::strlen(name) : 0;
         if (length > 7 && std::strcmp(name + length - 7, "_dri.so") == 0)
            // Taken only with a reference that is never given back.
            dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
         return 0;
      },
      nullptr);
}

/// Whether a space-separated extension list holds the name as a whole word.
bool hasExtension(const char* list, const char* name)
{
   if (!list)
      return false;
   std::size_t length = strLength(name);
   for (const char* at = list; (at = strFindStringConst(at, name)) != nullptr; at += length)
   {
      bool starts = at == list || at[-1] == ' ';
      bool ends = at[length] == ' ' || at[length] == 0;
      if (starts && ends)
         return true;
   }
   return false;
}

const char NoDisplayMessage[] =
   "Could not find a compatible display device!\n\n"
   "Make sure your desktop bit depth is at least 24bpp and your\n"
   "display device supports OpenGL 1.2 and the following extensions:\n"
   "    ARB_multitexture\n"
   "    ARB_texture_env_combine\n"
   "    ARB_texture_env_dot3\n"
   "    ARB_texture_compression\n"
   "    ARB_transpose_matrix\n"
   "    ARB_vertex_buffer_object\n"
   "    EXT_texture_compression_s3tc\n"
   "    EXT_blend_minmax\n"
   "    EXT_blend_subtract\n"
   "    EXT_blend_color\n"
   "    (EXT/SGIS)_texture_edge_clamp\n\n"
   "The console.log file should contain more information on the actual error,\n"
   "trying to open it in your web browser...";
/// The message's first line, and what a run without a display is told to do.
const char NoDisplayHeading[] = "Could not find a compatible display device!";
const char NoDisplayHint[] =
   "To watch the game without a display, run scripts/run.sh with DISPLAY unset:\n"
   "it plays the scripted demo on a private X server.";
/// The end of the message that a run without a browser replaces by the log's path.
const char TryingBrowser[] = "trying to open it in your web browser...";

} // namespace

// --- SDLDevice -------------------------------------------------------------------

SDLDevice::SDLDevice() { initDevice(); }

void SDLDevice::initDevice()
{
   gVideoState.desktop = readDesktopMode();
   mDeviceName = "OpenGL";
   mResolutionList.clear();
   mFullScreenOnly = false;
   mRestartSdl = false;

   Vector<Resolution> modes;
   listFullScreenModes(modes);
   bool present[4] = {};
   for (const Resolution& mode : modes)
   {
      if (!isUsableScreenMode(mode.w, mode.h))
         continue;
      Resolution entry = {mode.w, mode.h, 32};
      mResolutionList.push_back(entry);
      for (U32 i = 0; i < 4; ++i)
         present[i] = present[i] || entry == StandardModes[i];
   }
   for (U32 i = 0; i < 4; ++i)
      if (!present[i])
         mResolutionList.push_back(StandardModes[i]);
   std::stable_sort(mResolutionList.begin(), mResolutionList.end(),
                    [](const Resolution& a, const Resolution& b) {
                       return S64(a.w) * 100 + a.h < S64(b.w) * 100 + b.h;
                    });
}

bool SDLDevice::activate(S32 width, S32 height, S32 bpp, bool fullScreen)
{
   if (!setScreenMode(width, height, bpp, fullScreen, false, false, false))
   {
      Con::errorf("  ! Unable to set screen mode.");
      return false;
   }
   Video::setVerticalSync(Con::getIntVariable("$pref::Video::VSYNC", 0) != 0);
   Con::setVariable("$pref::Video::displayDevice", "OpenGL");
   return true;
}

bool SDLDevice::setScreenMode(S32 width, S32 height, S32 bpp, bool fullScreen, bool force,
                              bool resetCanvas, bool savePrefs)
{
   VideoState& video = gVideoState;
   Con::printf("Setting screen mode: %s %ix%ix%i", fullScreenWord(video.fullScreen), width,
               height, bpp);
   if (video.desktop.bpp < 32)
   {
      Con::errorf("  ! Desktop bit depth must be at least 32, current depth: %i.",
                  video.desktop.bpp);
      return false;
   }
   if (mResolutionList.empty())
   {
      Con::errorf("  ! No resolutions available.");
      return false;
   }

   // A window leaves room for the desktop's own bars.
   if (!fullScreen)
   {
      width = std::min(width, video.desktop.w - 100);
      height = std::min(height, video.desktop.h - 100);
   }
   const Resolution* chosen = nullptr;
   S64 best = 0;
   for (const Resolution& entry : mResolutionList)
   {
      if (entry.w == width && entry.h == height && entry.bpp == 32)
      {
         chosen = &entry;
         break;
      }
   }
   for (U32 i = 0; !chosen && i < mResolutionList.size(); ++i)
   {
      // 64 bits: any request, however far off, has a distance.
      const Resolution& entry = mResolutionList[i];
      S64 distance = std::abs(S64(entry.w) - width) + std::abs(S64(entry.h) - height);
      if (i == 0 || distance < best)
         best = distance;
   }
   for (U32 i = 0; !chosen; ++i)
   {
      const Resolution& entry = mResolutionList[i];
      if (std::abs(S64(entry.w) - width) + std::abs(S64(entry.h) - height) == best)
         chosen = &entry;
   }
   Resolution mode = *chosen;

   if (!force && fullScreen == video.fullScreen && mode == video.current)
      return true;

   Con::printf("  > Setting actual display mode: %s %ix%ix%i", fullScreenWord(video.fullScreen),
               mode.w, mode.h, mode.bpp);
   // Textures already down (the device being set again) stay down for the
   // caller to bring back.
   bool texturesKilled = false;
   if (mRestartSdl)
   {
      if (!Video::areTexturesKilled())
      {
         Con::printf("  > Killing the texture manager.");
         texturesKilled = Video::killTextures();
      }
      if (canKeepWindow(fullScreen))
         keepSdlForNewMode();
      else
         restartSdl();
   }

   const struct
   {
      S32 samples;
      const char* trying;
   } attempts[] = {
      {4, "  > Trying 4x multisample video mode."},
      {2, "  > Trying 2x multisample video mode."},
      {0, "  > Trying standard video mode."},
   };
   const S32 queuedBefore = countQueuedEvents();
   bool opened = false;
   for (const auto& attempt : attempts)
   {
      Con::printf("%s", attempt.trying);
      if (openVideoMode(mode.w, mode.h, mode.bpp, fullScreen, attempt.samples))
      {
         opened = true;
         mSamples = attempt.samples;
         break;
      }
      Con::errorf("  ! Failed. SDL error: %s", getVideoError());
   }
   // A failed change brings back what it took down.
   auto bringTexturesBack = [texturesKilled] {
      if (!texturesKilled)
         return;
      Con::printf("  > Resurrecting the texture manager.");
      Video::resurrectTextures();
   };
   if (!opened)
   {
      bringTexturesBack();
      return false;
   }

   video.current = mode;
   video.fullScreen = fullScreen;
   if (gWindowTitle)
      SDL_WM_SetCaption(gWindowTitle, gWindowTitle);
   placePointerInNewWindow(mode.w / 2, mode.h / 2, queuedBefore);

   if (!prepareOpenGL())
   {
      bringTexturesBack();
      return false;
   }
   Con::printf("  > Clearing front and back buffers.");
   clearBuffers();
   bringTexturesBack();
   if (savePrefs)
   {
      Con::setBoolVariable("$pref::Video::fullScreen", fullScreen);
      char text[48];
      strFormat(text, sizeof(text), "%d %d %d", mode.w, mode.h, mode.bpp);
      Con::setVariable("$pref::Video::resolution", text);
   }
   if (resetCanvas)
      Con::evaluate("resetCanvas();");
   mRestartSdl = true;
   mFramesAtOpen = Video::getFrameCount();
   return true;
}

bool SDLDevice::canKeepWindow(bool fullScreen) const
{
   return !fullScreen && !gVideoState.fullScreen && mSamples == 4 &&
          Video::getFrameCount() == mFramesAtOpen;
}

void SDLDevice::swapBuffers() { SDL_GL_SwapBuffers(); }

bool SDLDevice::setVerticalSync(bool on)
{
   if (!gGLCaps.initialised)
      return false;
   Display* display = glXGetCurrentDisplay();
   GLXDrawable drawable = glXGetCurrentDrawable();
   if (!display || !drawable)
      return false;
   const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
   if (hasExtension(extensions, "GLX_EXT_swap_control"))
   {
      auto swapInterval = reinterpret_cast<PFNGLXSWAPINTERVALEXTPROC>(
         glXGetProcAddress(reinterpret_cast<const GLubyte*>("glXSwapIntervalEXT")));
      if (swapInterval)
      {
         swapInterval(display, drawable, on ? 1 : 0);
         return true;
      }
   }
   if (hasExtension(extensions, "GLX_MESA_swap_control"))
   {
      auto swapInterval = reinterpret_cast<PFNGLXSWAPINTERVALMESAPROC>(
         glXGetProcAddress(reinterpret_cast<const GLubyte*>("glXSwapIntervalMESA")));
      if (swapInterval)
         return swapInterval(on ? 1 : 0) == 0;
   }
   return false;
}

bool SDLDevice::lowResDisplayDevice() { return gVideoState.current.h < 720; }

Resolution SDLDevice::readDesktopMode()
{
   // Without SDL's video services there is no desktop to use: every mode
   // change is then refused for its depth.
   if (!SDL_WasInit(SDL_INIT_VIDEO))
      return Resolution();
   const SDL_VideoInfo* info = SDL_GetVideoInfo();
   if (!info)
      return Resolution();
   return Resolution{info->current_w, info->current_h, info->vfmt ? info->vfmt->BitsPerPixel : 0};
}

void SDLDevice::listFullScreenModes(Vector<Resolution>& modes)
{
   if (!SDL_WasInit(SDL_INIT_VIDEO))
      return;
   SDL_Rect** rects = SDL_ListModes(nullptr, SDL_FULLSCREEN);
   // None, or "any size": only the standard modes are offered.
   if (!rects || rects == reinterpret_cast<SDL_Rect**>(-1))
      return;
   for (U32 i = 0; rects[i]; ++i)
      modes.push_back(Resolution{rects[i]->w, rects[i]->h, 0});
}

void SDLDevice::restartSdl()
{
   keepGLDriversLoaded();
   SDL_Quit();
   forgetInputDevices();
   initSdl();
}

void SDLDevice::keepSdlForNewMode()
{
   // What the old window left queued goes, as a restart of SDL drops it.
   SDL_PumpEvents();
   SDL_Event events[16];
   while (SDL_PeepEvents(events, 16, SDL_GETEVENT, SDL_ALLEVENTS) > 0)
   {
   }
}

bool SDLDevice::openVideoMode(S32 width, S32 height, S32 bpp, bool fullScreen, S32 samples)
{
   SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
   SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
   SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples ? 1 : 0);
   SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
   U32 flags = SDL_OPENGL | (fullScreen ? SDL_FULLSCREEN : 0);
   return SDL_SetVideoMode(width, height, bpp, flags) != nullptr;
}

const char* SDLDevice::getVideoError() { return SDL_GetError(); }

bool SDLDevice::prepareOpenGL()
{
   if (!initGLCapabilities())
      return false;
   // A new context starts with both boxes on its whole window; a context
   // kept through a change of size in place gets them so as well.
   const Resolution& mode = gVideoState.current;
   glViewport(0, 0, mode.w, mode.h);
   glScissor(0, 0, mode.w, mode.h);
   glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
   if (gGLCaps.ARB_multisample)
      glEnable(GL_MULTISAMPLE_ARB);
   return true;
}

void SDLDevice::clearBuffers()
{
   glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
   glClear(GL_COLOR_BUFFER_BIT);
   SDL_GL_SwapBuffers();
   glClear(GL_COLOR_BUFFER_BIT);
   SDL_GL_SwapBuffers();
}

// --- start-up and the window -------------------------------------------------------

void initVideo(Point2I, const char* title)
{
   Con::printf("Video Init:");
   // Without a display there is no device to test: the one message says
   // which display failed and how to play without one.  The platform's
   // start-up has waited for the display already; one more try covers a
   // display that came up since.
   if (!startVideoServices(false))
   {
      char reason[512];
      describeVideoFailure(reason, sizeof(reason));
      std::string message = std::string(NoDisplayHeading) + "\n\n" + reason + "\n" + NoDisplayHint;
      alertDialog("Error", message.c_str());
      std::exit(1);
   }
   setWindowTitle(title);
   Video::init();
   Video::destroy();
   Video::installDevice(new SDLDevice);
   if (Video::setDevice("OpenGL") && Video::initShaders())
   {
      Con::printf("%s", "");
      return;
   }

   std::string log = std::string(getUserDirectory()) + "/console.log";
   // Where no dialog can show, nobody is there to look at a browser either:
   // the message ends with the log's path instead.
   if (canShowDialogs())
   {
      alertDialog("Error", NoDisplayMessage);
      openUrl(("file://" + log).c_str());
   }
   else
   {
      std::string message(NoDisplayMessage, sizeof(NoDisplayMessage) - 1 - strLength(TryingBrowser));
      alertDialog("Error", (message + log).c_str());
   }
   std::exit(1);
}

void setWindowTitle(const char* title)
{
   gWindowTitle = StringTable->insert(title ? title : "");
   SDL_WM_SetCaption(gWindowTitle, gWindowTitle);
}

// --- script functions ----------------------------------------------------------------

namespace {

/// Leaves full screen and pauses the game before the window goes away.  The
/// desktop has no other application to hand the screen to, so the window
/// is iconified.
void stepAwayFromGame()
{
   if (Video::isFullScreen())
      Video::toggleFullScreen();
   Con::executef("togglePauseMenu", "0");
   SDL_WM_IconifyWindow();
}

} // namespace

ConsoleFunction(MacOSHideApp, void, 1, 1, "MacOSHideApp()") { stepAwayFromGame(); }

ConsoleFunction(MAcOSTABToAnotherApp, void, 1, 1, "MAcOSTABToAnotherApp()") { stepAwayFromGame(); }

ConsoleFunction(minimizeWindow, void, 1, 1, "minimizeWindow()") { SDL_WM_IconifyWindow(); }
