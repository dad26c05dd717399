// The render device on a real OpenGL driver: 10,000 small coloured,
// textured quads a frame, drawn
//
//   - through the immediate writer (beginPrimitive ... endPrimitive) in
//     primitives of 4 quads and of 32 quads, with the quads' render state set
//     again (redundantly) before every primitive;
//   - through plain glBegin/glEnd in the same groups;
//   - through one glDrawArrays of a prepared array;
//   - not at all (the frame's clear, finish and swap alone);
//
// and for each, frames per second, the drawing thread's CPU time per frame
// and OpenGL calls per frame (the device's calls counted through its
// dispatch table, the plain paths' own calls counted where they are made).
// The paths take turns for five rounds and each keeps its best.  Then
// projectPoint and unprojectPoint against GLU's gluProject and gluUnProject
// on 10^6 points.
//
//   bench_render [SECONDS_PER_PATH [PATH]]
//
// It opens the game's window, so it needs a display (DISPLAY, with
// SDL_VIDEODRIVER=x11; docs/benchmarks.md).  PATH picks the paths whose names begin
// with it (for profiling).  With Mesa's llvmpipe, LP_NUM_THREADS=0 keeps
// rasterising on the drawing thread, so its CPU time is the whole cost.
#include "../benchFrames.h"
#include "math/mRandom.h"
#include "platformSDL/platformVideo.h"
#include "render/glDispatch.h"
#include "render/renderDevice.h"
#include "scenes/renderScenes.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const int kQuads = 10000;
const int kColumns = 100;
// Small quads (a 400 x 300 block): the paths differ in what they cost the
// driver per call and per vertex, which filling the whole window would hide.
const F32 kQuadWidth = 4, kQuadHeight = 3;

struct Vertex
{
   F32 x, y, z;
   U8 color[4];
   F32 s, t;
};
static_assert(sizeof(Vertex) == 24, "the layout of format VertexPCT");

std::vector<Vertex> gVertices;  // 4 per quad, in drawing order
U32 gTexture = 0;

void makeQuads()
{
   MRandomLCG random(7);
   const F32 w = kQuadWidth, h = kQuadHeight;
   for (int q = 0; q < kQuads; ++q)
   {
      const F32 x = F32(q % kColumns) * w, y = F32(q / kColumns) * h;
      const U8 c[4] = {U8(64 + random.randF() * 191), U8(64 + random.randF() * 191),
                       U8(64 + random.randF() * 191), 255};
      const F32 corners[4][4] = {{x, y, 0, 0}, {x + w, y, 1, 0}, {x + w, y + h, 1, 1},
                                 {x, y + h, 0, 1}};
      for (const auto& k : corners)
         gVertices.push_back({k[0], k[1], 0, {c[0], c[1], c[2], c[3]}, k[2], k[3]});
   }
}

void makeTexture()
{
   U8 texels[4 * 4 * 4];
   for (int i = 0; i < 16; ++i)
   {
      const U8 v = ((i + i / 4) & 1) ? 255 : 160;
      texels[i * 4] = texels[i * 4 + 1] = texels[i * 4 + 2] = v;
      texels[i * 4 + 3] = 255;
   }
   gTexture = createTexture(TexFormatRGBA, 4, 4, 1, 1);
   uploadTexture(texels, sizeof(texels), 0, 0, gTexture);
}

/// The quads' state: textured, modulated by the vertex colour, alpha blended.
void setQuadState()
{
   setTexture(gTexture, 0);
   setTextureCombineMode(4);
   setBlendMode(1);
   setDepthFunc(0);
   setCullMode(0);
}

void beginScene()
{
   setViewportRect(RectF(0, 0, 800, 600));
   loadOrthoProjection(0, 800, 600, 0, -1, 1);
   clearBuffers(ClearColorBuffer, 0, 0, 0, 1);
   setQuadState();
}

// --- the paths ---------------------------------------------------------------------

void drawImmediate(int quadsPerPrimitive)
{
   for (int first = 0; first < kQuads; first += quadsPerPrimitive)
   {
      setQuadState();  // redundant: costs compares, no OpenGL calls
      beginPrimitive(PrimQuads, VertexPCT, U32(quadsPerPrimitive * 4));
      const Vertex* v = &gVertices[size_t(first) * 4];
      for (int i = 0; i < quadsPerPrimitive * 4; ++i, ++v)
      {
         vertex3f(v->x, v->y, v->z);
         color4ub(v->color[0], v->color[1], v->color[2], v->color[3]);
         texCoord2f(v->s, v->t);
      }
      endPrimitive();
   }
}

void drawImmediate4() { drawImmediate(4); }
void drawImmediate32() { drawImmediate(32); }

/// glBegin/glEnd around each group; the device only applies the state.
void drawBeginEnd(int quadsPerGroup)
{
   prepareDraw(PrepareAll);
   U64 calls = 0;
   for (int first = 0; first < kQuads; first += quadsPerGroup)
   {
      glBegin(GL_QUADS);
      const Vertex* v = &gVertices[size_t(first) * 4];
      for (int i = 0; i < quadsPerGroup * 4; ++i, ++v)
      {
         glColor4ubv(v->color);
         glTexCoord2f(v->s, v->t);
         glVertex3f(v->x, v->y, v->z);
      }
      glEnd();
      calls += 2 + U64(quadsPerGroup) * 4 * 3;
   }
   gGLCalls += calls;
}

void drawBeginEnd4() { drawBeginEnd(4); }
void drawBeginEnd32() { drawBeginEnd(32); }

/// One draw of the whole prepared array.
void drawPreparedArray()
{
   setUserVertexArrays(VertexPCT, gVertices.data(), U32(gVertices.size()), sizeof(Vertex));
   prepareDraw(PrepareAll);
   glDrawArrays(GL_QUADS, 0, GLsizei(gVertices.size()));
   ++gGLCalls;
   resetVertexSource();
}

struct Path
{
   const char* name;
   void (*draw)();
};

/// Frames of one path for about the given time.
FrameMeasure runRound(const Path& path, double seconds)
{
   return measureFrames(seconds, [&] {
      beginScene();
      path.draw();
   });
}

// --- projection -----------------------------------------------------------------------

void toGLU(const MatrixF& m, GLdouble out[16])
{
   for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c)
         out[c * 4 + r] = m(r, c);
}

void benchProjection()
{
   const int count = 1000000;
   MRandomLCG random(11);
   std::vector<Point3F> points(count);
   for (Point3F& p : points)
      p.set(random.randF() * 4 - 2, random.randF() * 4 - 2, random.randF() * 4 - 2);
   MatrixF world, view, projection;
   view.setPosition(Point3F(0, 0, -20));
   makeFrustumMatrix(&projection, -0.8f, 0.8f, -0.6f, 0.6f, 1.0f, 200.0f);
   const RectF viewport(0, 0, 800, 600);
   const GLint glViewport[4] = {0, 0, 800, 600};
   GLdouble modelview[16], proj[16];
   toGLU(view * world, modelview);
   toGLU(projection, proj);

   using Clock = std::chrono::steady_clock;
   auto timeIt = [](const char* name, auto body) {
      const Clock::time_point start = Clock::now();
      double sink = body();
      const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
      std::printf("%-34s %9.1f ns/point (checksum %g)\n", name, ns / count, sink);
   };
   timeIt("projectPoint", [&] {
      double sum = 0;
      Point3F out;
      for (const Point3F& p : points)
         if (projectPoint(p, &world, &view, &projection, viewport, &out))
            sum += out.x;
      return sum;
   });
   timeIt("gluProject", [&] {
      double sum = 0;
      GLdouble x, y, z;
      for (const Point3F& p : points)
         if (gluProject(p.x, p.y, p.z, modelview, proj, glViewport, &x, &y, &z))
            sum += x;
      return sum;
   });
   timeIt("unprojectPoint", [&] {
      double sum = 0;
      Point3F out;
      for (const Point3F& p : points)
         if (unprojectPoint(p.x * 200 + 400, p.y * 150 + 300, p.z * 0.2f + 0.5f, &world, &view,
                            &projection, viewport, &out))
            sum += out.x;
      return sum;
   });
   timeIt("gluUnProject", [&] {
      double sum = 0;
      GLdouble x, y, z;
      for (const Point3F& p : points)
         if (gluUnProject(p.x * 200 + 400, 600 - (p.y * 150 + 300), p.z * 0.2f + 0.5f, modelview,
                          proj, glViewport, &x, &y, &z))
            sum += x;
      return sum;
   });
}

} // namespace

int main(int argc, char** argv)
{
   const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
   openSceneWindow("bench_render");

   makeQuads();
   makeTexture();
   startCountingGL();
   const Path paths[] = {
      {"immediate, primitives of 4 quads", drawImmediate4},
      {"immediate, primitives of 32 quads", drawImmediate32},
      {"glBegin/glEnd, groups of 4 quads", drawBeginEnd4},
      {"glBegin/glEnd, groups of 32 quads", drawBeginEnd32},
      {"one glDrawArrays", drawPreparedArray},
      {"no quads: floor (clear, finish, swap)", [] {}},
   };
   std::printf("10,000 coloured, textured quads a frame (800 x 600, %s)\n",
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
   // The paths take turns, a few rounds each, and each keeps its best round:
   // other work on the machine slows single rounds, never speeds them up.
   const char* only = argc > 2 ? argv[2] : nullptr;
   const int pathCount = int(sizeof(paths) / sizeof(paths[0]));
   FrameMeasure best[sizeof(paths) / sizeof(paths[0])];
   for (int round = 0; round < 5; ++round)
      for (int i = 0; i < pathCount; ++i)
         if (!only || std::strncmp(paths[i].name, only, std::strlen(only)) == 0)
         {
            const FrameMeasure m = runRound(paths[i], seconds / 5);
            if (m.framesPerSecond > best[i].framesPerSecond)
               best[i] = m;
         }
   for (int i = 0; i < pathCount; ++i)
      if (best[i].framesPerSecond > 0)
         std::printf("%-34s %8.1f frames/s %8.2f ms CPU/frame %9.0f OpenGL calls/frame\n",
                     paths[i].name, best[i].framesPerSecond, best[i].cpuMsPerFrame,
                     best[i].callsPerFrame);
   stopCountingGL();
   benchProjection();

   releaseResource(gTexture);
   closeSceneWindow();
   return 0;
}
