#pragma once
// What the benchmarks that draw in the game's window share: a dispatch table
// that counts the render device's OpenGL calls (and its draws apart) on the
// way to the real driver, the drawing thread's CPU clock, and a loop that
// times whole frames.  Include it in one source of a benchmark only.
//
// The window comes from tools/scenes (openSceneWindow); install the counting
// table after it opened, so that it forwards to the driver's table.
#include "platformSDL/platformVideo.h"
#include "render/glDispatch.h"
#include "render/renderDevice.h"

#include "benchBest.h"

#include <chrono>
#include <ctime>

/// OpenGL calls and draws (glDrawArrays, glDrawElements) counted so far.
inline U64 gGLCalls = 0;
inline U64 gGLDraws = 0;
/// The table the counting one forwards to.
inline GLDispatch gForwardedGL;

#define GAME_GL_COUNT(result, name, params, args)                                                 \
   inline result count##name params                                                               \
   {                                                                                              \
      ++gGLCalls;                                                                                 \
      return gForwardedGL.name args;                                                              \
   }
GAME_GL_FUNCTIONS(GAME_GL_COUNT)
GAME_GLU_FUNCTIONS(GAME_GL_COUNT)
#undef GAME_GL_COUNT

inline void countAsDrawArrays(GLenum mode, GLint first, GLsizei count)
{
   ++gGLCalls;
   ++gGLDraws;
   gForwardedGL.DrawArrays(mode, first, count);
}

inline void countAsDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
   ++gGLCalls;
   ++gGLDraws;
   gForwardedGL.DrawElements(mode, count, type, indices);
}

/// From now on the device's OpenGL calls are counted.
inline void startCountingGL()
{
#define GAME_GL_COUNT_ENTRY(result, name, params, args) count##name,
   static const GLDispatch counting = {GAME_GL_FUNCTIONS(GAME_GL_COUNT_ENTRY)
                                           GAME_GLU_FUNCTIONS(GAME_GL_COUNT_ENTRY)};
#undef GAME_GL_COUNT_ENTRY
   gForwardedGL = gGL;
   gGL = counting;
   gGL.DrawArrays = countAsDrawArrays;
   gGL.DrawElements = countAsDrawElements;
}

inline void stopCountingGL() { gGL = gForwardedGL; }

/// A frame of the 800 x 600 window looking along +y from the origin (z up,
/// 90 degrees across, the far plane at farDist), cleared to black.
inline void lookAlongY(F32 farDist)
{
   setViewportRect(RectF(0, 0, 800, 600));
   loadFrustumProjection(-0.1f, 0.1f, -0.075f, 0.075f, 0.1f, farDist);
   MatrixF view;
   view.identity();
   view(1, 1) = 0.0f;
   view(1, 2) = 1.0f;
   view(2, 1) = -1.0f;
   view(2, 2) = 0.0f;
   setMatrix(MatrixView, &view);
   loadIdentityMatrix(MatrixWorld);
   clearBuffers(ClearColorBuffer | ClearDepthBuffer, 0, 0, 0, 1);
}

struct FrameMeasure
{
   double framesPerSecond = 0;
   double cpuMsPerFrame = 0;   ///< the drawing thread's
   double callsPerFrame = 0;   ///< counted OpenGL calls, when counting
   double drawsPerFrame = 0;
};

/// Whole frames (begin, the body, end, finish, swap) for about the given time.
template <class Body>
FrameMeasure measureFrames(double seconds, Body body)
{
   using Clock = std::chrono::steady_clock;
   U64 frames = 0;
   gGLCalls = gGLDraws = 0;
   const Clock::time_point start = Clock::now();
   const double cpuStart = threadCpuSeconds();
   double elapsed = 0;
   while (elapsed < seconds)
   {
      beginFrame();
      body();
      endFrame();
      finishGL();
      Video::swapBuffers();
      ++frames;
      elapsed = std::chrono::duration<double>(Clock::now() - start).count();
   }
   FrameMeasure m;
   m.framesPerSecond = double(frames) / elapsed;
   m.cpuMsPerFrame = (threadCpuSeconds() - cpuStart) * 1000.0 / double(frames);
   m.callsPerFrame = double(gGLCalls) / double(frames);
   m.drawsPerFrame = double(gGLDraws) / double(frames);
   return m;
}
