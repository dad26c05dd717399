// The loading screen's thread, its count of starts, the GL-context lock over
// GLX, and its script functions.
#include "platformSDL/loadingAdjunct.h"

#include "console/console.h"
#include "platform/platform.h"
#include "platform/platformMutex.h"
#include "platform/platformTime.h"

#include <GL/glx.h>
#include <SDL/SDL.h>

#include <cmath>
#include <thread>

namespace {

constexpr F64 Pi = 3.14159265358979323846;
/// Milliseconds between frames.
constexpr U32 FramePause = 30;

struct LoadingAdjunct
{
   LoadingScreenPainter painter;
   S32 count = 0;
   /// The thread's record: from the first start to the last end.
   bool exists = false;
   std::thread thread;
   /// Held by the main thread while the thread runs; the thread's successful
   /// try is its signal to stop.
   PlatformMutex* stopMutex = nullptr;
   /// The GL-context lock; none outside the thread's life.
   PlatformMutex* contextMutex = nullptr;
   Display* display = nullptr;
   GLXDrawable drawable = 0;
   GLXContext context = nullptr;
};

LoadingAdjunct sAdjunct;

/// One frame under the lock, swapped onto the window.
void drawFrame(F32 angle, F32 alpha)
{
   lockGLContext();
   if (sAdjunct.painter.drawFrame)
      sAdjunct.painter.drawFrame(angle, alpha);
   glXSwapBuffers(sAdjunct.display, sAdjunct.drawable);
   unlockGLContext();
}

void runLoadingThread()
{
   bool stopping = false;
   F32 angle = 0.0f;
   F32 alpha = 1.0f;
   F64 last = getRealMicroseconds();
   for (;;)
   {
      const F64 now = getRealMicroseconds();
      if (stopping)
      {
         if (alpha <= 0.0f)
            break;
      }
      else if (mutexLock(sAdjunct.stopMutex, false))
      {
         // The main thread let go: the signal.  The mutex is not kept.
         mutexUnlock(sAdjunct.stopMutex);
         stopping = true;
      }
      const F64 seconds = (now - last) / 1000000.0;
      // One turn every 8 seconds.
      angle = F32(std::fmod(angle - seconds * Pi / 4.0, 2.0 * Pi));
      if (stopping && alpha > 0.0f)
         alpha = std::max(0.0f, alpha - F32(3.0 * seconds));
      drawFrame(angle, alpha);
      SDL_Delay(FramePause);
      last = now;
   }
   drawFrame(angle, alpha);
}

} // namespace

void setLoadingScreenPainter(const LoadingScreenPainter& painter) { sAdjunct.painter = painter; }

bool isLoadingAdjunctRunning() { return sAdjunct.exists; }

void beginLoadingAdjunct(const char* background, bool showText)
{
   ++sAdjunct.count;
   if (sAdjunct.exists)
      return;
   sAdjunct.exists = true;
   if (sAdjunct.painter.prepare)
      sAdjunct.painter.prepare(background, showText);

   // Without a window there is nothing to draw on: the record alone counts.
   GLXContext context = glXGetCurrentContext();
   if (!context)
      return;
   glFinish();
   sAdjunct.display = glXGetCurrentDisplay();
   sAdjunct.drawable = glXGetCurrentDrawable();
   sAdjunct.context = context;
   sAdjunct.stopMutex = mutexCreate();
   sAdjunct.contextMutex = mutexCreate();
   mutexLock(sAdjunct.stopMutex);
   glXMakeCurrent(sAdjunct.display, None, nullptr);
   sAdjunct.thread = std::thread(runLoadingThread);
}

void stopLoadingAdjunct()
{
   if (!sAdjunct.thread.joinable())
      return;
   mutexUnlock(sAdjunct.stopMutex);
   sAdjunct.thread.join();
   mutexDestroy(sAdjunct.stopMutex);
   mutexDestroy(sAdjunct.contextMutex);
   sAdjunct.stopMutex = nullptr;
   sAdjunct.contextMutex = nullptr;
   glXMakeCurrent(sAdjunct.display, sAdjunct.drawable, sAdjunct.context);
   if (sAdjunct.painter.handBack)
      sAdjunct.painter.handBack();
}

void releaseLoadingAdjunct(bool force)
{
   if (!force && sAdjunct.count >= 2)
   {
      --sAdjunct.count;
      return;
   }
   sAdjunct.count = 0;
   if (!sAdjunct.exists)
      return;
   stopLoadingAdjunct();
   sAdjunct.exists = false;
   if (sAdjunct.painter.release)
      sAdjunct.painter.release();
}

void lockGLContext()
{
   if (!sAdjunct.contextMutex)
      return;
   mutexLock(sAdjunct.contextMutex);
   glXMakeCurrent(sAdjunct.display, sAdjunct.drawable, sAdjunct.context);
}

void unlockGLContext()
{
   if (!sAdjunct.contextMutex)
      return;
   glXMakeCurrent(sAdjunct.display, None, nullptr);
   mutexUnlock(sAdjunct.contextMutex);
}

// --- script functions -------------------------------------------------------------------

ConsoleFunction(startLoadingAdjunct, void, 1, 3,
                "startLoadingAdjunct([background], [\"loading\"]) - shows the loading screen")
{
   const char* background = argc > 1 && argv[1][0] ? argv[1] : nullptr;
   const bool showText = argc > 2 && strCompareNoCase(argv[2], "loading") == 0;
   beginLoadingAdjunct(background, showText);
}

ConsoleFunction(hideLoadingAdjunctProgress, void, 0, 0, "hideLoadingAdjunctProgress()")
{
   stopLoadingAdjunct();
}

ConsoleFunction(endLoadingAdjunct, void, 0, 0, "endLoadingAdjunct()")
{
   releaseLoadingAdjunct(false);
}
