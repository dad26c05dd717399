#pragma once
// The video manager and the display-device base.
//
// Video is the one way the program changes or queries the screen.  It owns
// the installed display devices (in order of installation), knows the
// current one, and keeps the GUI's aspect ratio and safe frame and the frame
// counter that light selections are stamped with.  A device knows its own
// resolution list and does the mode changes; the current mode and the
// desktop mode are one process-wide record that the device fills and every
// reader shares (gVideoState).
//
// Mode changes through Video (setScreenMode, setResolution,
// toggleFullScreen, next/prevResolution) refuse silently, with false, while
// no device is current or the loading screen's thread exists (it shares the
// context).  Every mode change after the first re-creates the
// OpenGL context: the game interface's killTextures runs before it and
// resurrectTextures after it.
//
// Main thread only.

#include "platform/tVector.h"
#include "math/mPoint.h"
#include "math/mRect.h"
#include "platform/types.h"

/// One screen mode.
struct Resolution
{
   S32 w = 0;
   S32 h = 0;
   S32 bpp = 0;

   bool operator==(const Resolution& other) const = default;
};

/// The modes every reader of the screen shares.
struct VideoState
{
   Resolution desktop;        ///< read when the device is created
   Resolution current;        ///< 0 x 0 x 0 until the first mode is set
   bool fullScreen = false;   ///< of the current mode
};
extern VideoState gVideoState;

class DisplayDevice
{
public:
   DisplayDevice() = default;
   virtual ~DisplayDevice() = default;
   DisplayDevice(const DisplayDevice&) = delete;
   DisplayDevice& operator=(const DisplayDevice&) = delete;

   virtual void initDevice() = 0;
   virtual bool activate(S32 width, S32 height, S32 bpp, bool fullScreen) = 0;
   virtual void shutdown() = 0;
   /// Chooses the nearest listed mode and sets it.  Without force a request
   /// for the current mode does nothing and succeeds; resetCanvas runs the
   /// script "resetCanvas();" afterwards and savePrefs stores the mode in
   /// $pref::Video::fullScreen and $pref::Video::resolution.
   virtual bool setScreenMode(S32 width, S32 height, S32 bpp, bool fullScreen, bool force,
                              bool resetCanvas, bool savePrefs) = 0;
   /// The mode at the current full-screen state, with the canvas reset and
   /// the preferences saved.
   virtual bool setResolution(S32 width, S32 height, S32 bpp);
   /// The current mode at the other full-screen state.
   virtual bool toggleFullScreen();
   virtual void swapBuffers() = 0;
   virtual const char* getDriverInfo() = 0;
   virtual bool getGammaCorrection(F32& gamma) = 0;
   virtual bool setGammaCorrection(F32 gamma) = 0;
   virtual bool setVerticalSync(bool on) = 0;
   virtual bool lowResDisplayDevice() { return false; }

   const char* getName() const { return mDeviceName; }
   bool isFullScreenOnly() const { return mFullScreenOnly; }
   /// The device's modes, ascending; script may shorten it (clipHigh, only16).
   Vector<Resolution>& getResolutionList() { return mResolutionList; }

protected:
   const char* mDeviceName = nullptr;
   Vector<Resolution> mResolutionList;
   bool mFullScreenOnly = false;
};

/// The video start-up, run once when the canvas is made: prints "Video
/// Init:", sets the window title, installs the display device, opens its
/// first window and starts the shader set.  A display that cannot run the
/// game gets an alert naming what the game needs, the console log is opened
/// for the player, and the process exits with status 1.  The size is not
/// used: the first window's size is the device's choice.
void initVideo(Point2I size, const char* title);
/// Keeps the title (interned) and shows it as the window's caption.
void setWindowTitle(const char* title);

namespace Video {

/// Current mode 0 x 0 x 0, windowed.
void init();
/// Shuts the current device down (after the shader set releases what it
/// holds) and deletes every installed device.
void destroy();
/// Takes ownership of a device; false for none.
bool installDevice(DisplayDevice* device);
/// Makes the named device current and opens its first window: 800 x 600 x 32,
/// or 640 x 480 on a desktop of at most 800 pixels across or 600 high.  The
/// size arguments of the script function are read but not used.  With a
/// device current (the same one too) the game's textures go down before and
/// come back after, once each, also when the activation fails.
bool setDevice(const char* name);
/// The game's textures (and the device resources riding on them, the
/// shaders among them) around a context that goes away.  killTextures does
/// nothing while they are down already and tells whether it took them down:
/// only that caller brings them back, so nested kills stay one.
bool killTextures();
void resurrectTextures();
bool areTexturesKilled();
DisplayDevice* getDevice();
/// The installed device of that name, or none.
DisplayDevice* findDevice(const char* name);

bool setScreenMode(S32 width, S32 height, S32 bpp, bool fullScreen);
/// bpp 0 keeps the current depth.
bool setResolution(S32 width, S32 height, S32 bpp);
bool toggleFullScreen();
bool nextResolution();
bool prevResolution();
bool isFullScreen();
Resolution getResolution();
Resolution getDesktopResolution();
/// The first listed mode at least 1024 wide, at most 1440 high and of the
/// desktop's aspect ratio (within 0.01); else 800 x 600 x 32.
Resolution getInitialResolution();
/// The current mode's size; valid once a mode is set.
Point2I getWindowSize();

/// Swaps through the device (when there is one) and counts the frame.
void swapBuffers();
U32 getFrameCount();

bool setVerticalSync(bool on);
bool getVerticalSync();
bool getGammaCorrection(F32& gamma);
bool setGammaCorrection(F32 gamma);
/// The gamma slider's value: above 1 gives -0.5, (0, 1] gives 0.5 - x,
/// anything else 0.5; the device hears only changes.
void setGammaSlider(F32 value);

const char* getDriverInfo();
bool lowResDisplayDevice();

/// The device's modes as "w h bpp" joined by tabs, after the $pref::Video::
/// clipHigh and only16 preferences have shortened the list for good; null
/// for an empty list.
const char* getResolutionList(DisplayDevice* device);
/// The installed devices' names joined by tabs; null without any.
const char* getDeviceList();

F32 getAspectRatio();
void setAspectRatio(F32 ratio);   ///< kept within [1, 2.5]
F32 getSafeFrame();
void setSafeFrame(F32 frame);     ///< kept within [0, 1]
/// 1.0 in the game: nothing but tests changes it.
F32 getResolutionScale();
void setResolutionScale(F32 scale);

/// The GUI's virtual space, in which the canvas lays out its controls.
constexpr RectF GuiCanvasRect{0.0f, 0.0f, 1280.0f, 800.0f};
/// The rectangle of the window (pixels, y downward) that shows the GUI's
/// space: the window shrunk by the safe frame, then narrowed or lowered to
/// the GUI aspect ratio, centred.
RectF getGuiViewport();
/// Window pixels to the GUI's space (the canvas's corner for an empty viewport).
Point2F screenToGlobalCoord(const Point2F& windowPoint);
/// The GUI's space to window pixels.
Point2F globalToScreenCoord(const Point2F& canvasPoint);

/// What the shader set does when a device opens and closes.  The graphics
/// layer, above this one, fills them at start-up; until then opening
/// succeeds and closing has nothing to release.
struct ShaderHooks
{
   bool (*init)() = nullptr;
   void (*release)() = nullptr;
};
void setShaderHooks(const ShaderHooks& hooks);
bool initShaders();
void releaseShaders();

} // namespace Video
