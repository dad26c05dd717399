#pragma once
// The platform's part of the program's life: the entry that reads the
// command line and hands over to the game interface, the start-up steps that
// print their sections ("Processor Init:", "Math Init:", "Platform Init:"),
// the per-frame event pump and the platform's shutdown.
//
// SDL gives the timer, video and joystick services; no window opens until a
// script asks for one, so a run without a display works with
// SDL_VIDEODRIVER=dummy.

#include "platform/types.h"

/// Command-line flags, cleared by the platform entry.
struct PlatformState
{
   /// "-nouserdir" (or an argument containing ".tmp"): user files live in the
   /// main folder.
   bool noUserDirectory = false;
   /// "-usingquorlen": running under an outside script debugger.
   bool scriptDebugger = false;
};
extern PlatformState gPlatformState;

/// What the processor start-up step found.
struct ProcessorInfo
{
   U32 type = 0;
   U32 mhz = 0;
   U32 properties = 0;
   StringTableEntry name = nullptr;
};
extern ProcessorInfo gProcessor;

/// Clears the platform state, reads the flags, and runs the game interface's
/// main operation with the unchanged arguments; gives its result.
int runPlatformEntry(int argc, const char** argv);

void initProcessor();
/// Prints "Math Init:" and installs the math routine table.
void initMath();
/// Starts SDL's timer, video and joystick services.  Video runs on SDL's X11
/// driver unless SDL_VIDEODRIVER names another.
void initSdl();
/// Starts SDL's video services when they do not run yet; false when they do
/// not start.  With waitForDisplay it tries again for a few seconds while an
/// X display may still be coming up.
bool startVideoServices(bool waitForDisplay);
/// The one-sentence reason the video services did not start: the display
/// (or that none is set) and SDL's own words.
void describeVideoFailure(char* buffer, U32 size);
/// Prints "Platform Init:", sets $platform and $isConsolePlatform, starts
/// SDL, makes and activates the input manager, and leaves the video manager
/// without a display device.
void initPlatform();
/// Once per frame: pumps SDL, lets the input manager turn its events into
/// input records, and turns every quit request into a quit event.
void pumpPlatformEvents();
/// Closes the display devices, deletes the input manager and stops SDL.
void shutdownPlatform();

/// Whether a window may be opened; always true.
bool canCreateWindow();
