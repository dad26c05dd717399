#pragma once
// SDLDevice ("OpenGL"): the display device of this platform, an OpenGL
// window or full screen made through SDL.
//
// Its resolution list holds the full-screen modes SDL offers that are at
// least 640 x 480 and close to 4:3, 16:10 or 16:9, plus the four standard
// modes 640x480, 800x600, 1024x768 and 1280x1024 whatever SDL says, every
// one at depth 32, ascending by width and then height.  A mode request picks
// the exact entry or the nearest one; a window keeps 100 pixels of the
// desktop free on each axis.  Opening a mode tries 4x multisampling, then
// 2x, then none, and then tests the driver (initGLCapabilities).  The first
// mode opens on the running SDL; every later real change stops SDL and
// starts it again, with the textures killed before and resurrected after.
// One change is lighter: a window that has shown no frame yet and got the
// first multisampling it was asked for becomes another window size in
// place, keeping SDL, the window and its OpenGL context (a program that
// sets its own window size at start-up builds one window, not two).  It
// still kills and resurrects the textures and tests the driver again, so
// that it reads in the log as any change does, and drops what SDL had
// queued, as a restart would.
//
// What the device asks of SDL and OpenGL goes through the protected calls
// below, one each, so that a test can stand a fake display in their place.

#include "platformSDL/platformVideo.h"

class SDLDevice : public DisplayDevice
{
public:
   SDLDevice();

   void initDevice() override;
   bool activate(S32 width, S32 height, S32 bpp, bool fullScreen) override;
   void shutdown() override {}
   bool setScreenMode(S32 width, S32 height, S32 bpp, bool fullScreen, bool force,
                      bool resetCanvas, bool savePrefs) override;
   void swapBuffers() override;
   const char* getDriverInfo() override { return "SDL DisplayDevice."; }
   /// Gamma is left to the desktop: both succeed and change nothing.
   bool getGammaCorrection(F32&) override { return true; }
   bool setGammaCorrection(F32) override { return true; }
   /// The swap interval through GLX_EXT_swap_control or GLX_MESA_swap_control;
   /// false before the driver test passed or when neither exists.
   bool setVerticalSync(bool on) override;
   /// True below 720 lines.
   bool lowResDisplayDevice() override;

protected:
   /// The desktop's size and bits per pixel.
   virtual Resolution readDesktopMode();
   /// The sizes SDL lists for full screen, in SDL's order (bpp unused).
   virtual void listFullScreenModes(Vector<Resolution>& modes);
   /// SDL stopped and started again: the old window and context are gone.
   virtual void restartSdl();
   /// SDL kept for a change in place: its queued events are dropped.
   virtual void keepSdlForNewMode();
   /// Opens the OpenGL mode with double buffering, an 8-bit stencil and the
   /// given multisample count (0: none); false with getVideoError's text.
   virtual bool openVideoMode(S32 width, S32 height, S32 bpp, bool fullScreen, S32 samples);
   virtual const char* getVideoError();
   /// The driver test on the new context and the state every frame expects.
   virtual bool prepareOpenGL();
   virtual void clearBuffers();

private:
   /// Whether the change to a mode can keep SDL and the window: both
   /// windowed, the window has shown no frame and has 4x multisampling,
   /// which a new window would ask for first.
   bool canKeepWindow(bool fullScreen) const;

   bool mRestartSdl = false;  ///< set once the first mode is open
   S32 mSamples = 0;          ///< the multisampling the window opened with
   U32 mFramesAtOpen = 0;     ///< Video::getFrameCount() when the mode was set
};
