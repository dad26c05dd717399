#pragma once
// The loading screen ("loading adjunct"): a second thread that keeps an
// animated screen on the window while the main thread loads a mission.
//
// The two threads share one OpenGL context and take turns through the
// GL-context lock.  When the thread starts, the main thread lets go of the
// context; from then on every OpenGL use on either thread happens between
// lockGLContext and unlockGLContext, which make the context current for the
// holder (the render device brackets its resource operations with them; the
// loading screen draws every frame inside them).  Stopping the thread hands
// the context back to the main thread for good.  Outside that window both
// calls do nothing.
//
// Starts are counted: only the first starts the thread, and only the end
// that brings the count back to 0 removes the screen.  The screen is a
// background (a named texture, or a copy of the window taken at the start),
// a cog that turns once every 8 seconds and an optional "loading" text, in
// the GUI's 1280 x 800 space; it fades out over a third of a second when
// stopped.  What it draws with is the graphics layer's (a painter it
// registers at start-up): this layer owns the thread, the locks, the
// context and the timing.
//
// While the thread exists, frame-buffer captures and screen-mode changes are
// refused, and dialogs leave full screen alone.  Main thread only, except
// lockGLContext and unlockGLContext, which either thread calls.

#include "platform/types.h"

/// The graphics layer's side of the loading screen.
struct LoadingScreenPainter
{
   /// On the main thread, with the context current, before the thread
   /// starts: loads the textures (or copies the window for a background
   /// without a name) and records the viewport.
   void (*prepare)(const char* background, bool showText) = nullptr;
   /// On the loading thread, with the context current: one frame, the cog
   /// turned by angle (radians) and everything drawn with the given alpha.
   void (*drawFrame)(F32 cogAngle, F32 alpha) = nullptr;
   /// On the main thread, once the thread has ended and the context is the
   /// main thread's again (a hide, or the last end): the loading thread's
   /// state is all OpenGL holds, whatever the render device knew before.
   void (*handBack)() = nullptr;
   /// On the main thread after the last end: drops the textures and tells
   /// the render device that OpenGL's state is unknown.
   void (*release)() = nullptr;
};
void setLoadingScreenPainter(const LoadingScreenPainter& painter);

/// Counts a start; the first starts the thread.
void beginLoadingAdjunct(const char* background, bool showText);
/// Fades the screen out and waits for the thread to end (its record and
/// textures stay until the last end).
void stopLoadingAdjunct();
/// Counts an end (every end with force); at 0 the screen goes.
void releaseLoadingAdjunct(bool force);
/// Whether the thread's record exists (from the first start to the last end).
bool isLoadingAdjunctRunning();

void lockGLContext();
void unlockGLContext();
