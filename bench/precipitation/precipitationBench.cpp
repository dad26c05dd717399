// bench_precipitation: a client's rain, its tick and its drawing.
//
// The tick: 5,000 drops (the defaults: a box of 200 x 200 x 100 round the
// camera) over a ground of 8,192 triangles (a 64 x 64 grid of gentle hills,
// one ODE triangle mesh owned by a scene object), the camera being the
// control object of a local connection.  Each measured tick moves the camera
// one box width sideways, so that every drop wraps and finds its cut-off
// again through vode::castRay (respawns at the bottom included): the tick
// at its dearest.  The floor: the same 5,000 cut-off rays (the same start
// and end points) collided directly with the ground's geom by dCollide,
// keeping the nearest contact.  A still camera's tick (few wraps and
// respawns) is printed for information.  Times are the thread's processor
// time.  Target: the wrapping tick within 1.5x the floor.
//
// With DISPLAY set, the drawing too: one frame of the drops the camera sees
// drawn by Precipitation::renderObject (one flush per quad) against one
// glDrawArrays of the same quads from one array, with frames per second,
// OpenGL calls per frame, and whether both leave the same pixels (batching
// is only worth it if they do).
//
//   bench_precipitation [ROUNDS]      (default 5; best of the rounds)
#include "../benchFrames.h"

#include "console/console.h"
#include "console/sim.h"
#include "app/engineStartup.h"
#include "dgl/gBitmap.h"
#include "game/fx/particle.h"
#include "game/fx/precipitation.h"
#include "game/shapeBase.h"
#include "physics/vode.h"
#include "render/glDispatch.h"
#include "render/draw2D.h"
#include "sceneGraph/sceneState.h"
#include "scenes/renderScenes.h"
#include "sim/gameConnection.h"
#include "sim/netInterface.h"

#include <ode/ode.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr U32 GridCells = 64;
constexpr F32 GroundSize = 1024.0f;
constexpr U32 GroundBits = 0x8;  // grass
constexpr F32 BoxWidth = 200.0f;
constexpr U32 TicksPerRound = 20;

/// This thread's processor time since the start, so that the rest of a
/// busy machine counts little.
double since(double start) { return threadCpuSeconds() - start; }

F32 hillHeight(F32 x, F32 y) { return 3.0f * std::sin(x / 20.0f) * std::cos(y / 17.0f); }

/// The ground: one triangle mesh in the hard collidees' space, owned by
/// this object so that the rain's rays accept its hits.
class BenchGround : public SceneObject
{
public:
   BenchGround()
   {
      const U32 side = GridCells + 1;
      const F32 step = GroundSize / F32(GridCells);
      for (U32 j = 0; j < side; ++j)
         for (U32 i = 0; i < side; ++i)
         {
            const F32 x = -GroundSize / 2 + F32(i) * step, y = -GroundSize / 2 + F32(j) * step;
            mVertices.insert(mVertices.end(), {x, y, hillHeight(x, y)});
         }
      // Counter-clockwise seen from above: the faces look up.
      for (U32 j = 0; j < GridCells; ++j)
         for (U32 i = 0; i < GridCells; ++i)
         {
            const dTriIndex a = dTriIndex(j * side + i), b = a + 1, c = a + dTriIndex(side),
                            d = c + 1;
            mIndices.insert(mIndices.end(), {a, b, d, a, d, c});
         }
      mData = dGeomTriMeshDataCreate();
      dGeomTriMeshDataBuildSingle(mData, mVertices.data(), 3 * sizeof(float),
                                  int(mVertices.size() / 3), mIndices.data(), int(mIndices.size()),
                                  3 * sizeof(dTriIndex));
      mGeom = dCreateTriMesh(vode::getSpace(vode::HardCollidees), mData, nullptr, nullptr, nullptr);
      dGeomSetData(mGeom, static_cast<SceneObject*>(this));
      dGeomSetCategoryBits(mGeom, GroundBits);
      dGeomSetCollideBits(mGeom, 0);
   }
   ~BenchGround() override
   {
      dGeomDestroy(mGeom);
      dGeomTriMeshDataDestroy(mData);
   }
   dGeomID geom() const { return mGeom; }
   U32 triangleCount() const { return U32(mIndices.size() / 3); }

private:
   std::vector<float> mVertices;
   std::vector<dTriIndex> mIndices;
   dTriMeshDataID mData = nullptr;
   dGeomID mGeom = nullptr;
};

/// A client copy of the rain, as ghosting makes one.
struct BenchRain : Precipitation
{
   BenchRain() { mNetFlags |= IsGhost; }
};

/// The floor: each cut-off ray the rain casts, collided with the ground
/// alone; the number of hits.
U32 castDirectly(dGeomID ground, const std::vector<Point3F>& starts,
                 const std::vector<Point3F>& ends)
{
   dGeomID ray = dCreateRay(nullptr, 1);
   U32 hits = 0;
   for (size_t i = 0; i < starts.size(); ++i)
   {
      const Point3F delta = ends[i] - starts[i];
      const F32 length = delta.len();
      const Point3F dir = delta / length;
      dGeomRaySetLength(ray, length);
      dGeomRaySet(ray, starts[i].x, starts[i].y, starts[i].z, dir.x, dir.y, dir.z);
      dContactGeom contacts[8];
      const int count = dCollide(ray, ground, 8, contacts, sizeof(dContactGeom));
      dReal nearest = length;
      bool hit = false;
      for (int c = 0; c < count; ++c)
         if (contacts[c].depth < nearest)
         {
            nearest = contacts[c].depth;
            hit = true;
         }
      hits += hit;
   }
   dGeomDestroy(ray);
   return hits;
}

/// The cut-off ray of each drop where it stands (as the rain casts it).
void cutoffRays(const Precipitation& rain, std::vector<Point3F>& starts, std::vector<Point3F>& ends)
{
   starts.clear();
   ends.clear();
   const Point3F& wind = getWindVelocity();
   for (const Raindrop* drop = rain.getDrops(); drop; drop = drop->next)
   {
      Point3F dir(wind.x / drop->mass, wind.y / drop->mass, wind.z / drop->mass - drop->velocity);
      dir.normalize();
      starts.push_back(drop->position - dir * 500.0f);
      ends.push_back(drop->position + dir * 100.0f);
   }
}

struct TickResult
{
   double wrapping = 1e30;  ///< seconds per tick, every drop wrapped
   double still = 1e30;     ///< seconds per tick, the camera still
   double floor = 1e30;     ///< seconds for the same number of direct rays
   U32 hits = 0;            ///< of the direct rays
   U32 drops = 0;
   U32 belowGround = 0;     ///< drops whose hit point is not on the ground
};

void measureTicks(BenchRain& rain, ShapeBase* camera, BenchGround& ground, int rounds,
                  TickResult& result)
{
   std::vector<Point3F> starts, ends;
   F32 x = 0.0f;
   for (int round = 0; round < rounds; ++round)
   {
      double start = threadCpuSeconds();
      for (U32 tick = 0; tick < TicksPerRound; ++tick)
      {
         x = x > 0.0f ? 0.0f : BoxWidth;
         camera->setTransform(MatrixF(Point3F(0, 0, 0), Point3F(x, 0.0f, 20.0f)));
         rain.processTick(nullptr);
      }
      result.wrapping = std::min(result.wrapping, since(start) / TicksPerRound);

      start = threadCpuSeconds();
      for (U32 tick = 0; tick < TicksPerRound; ++tick)
         rain.processTick(nullptr);
      result.still = std::min(result.still, since(start) / TicksPerRound);

      cutoffRays(rain, starts, ends);
      start = threadCpuSeconds();
      result.hits = castDirectly(ground.geom(), starts, ends);
      result.floor = std::min(result.floor, since(start));
   }
   result.drops = rain.getDropCount();
   for (const Raindrop* drop = rain.getDrops(); drop; drop = drop->next)
      result.belowGround += drop->hitPos.z == Precipitation::NoHitHeight;
}

// --- drawing ------------------------------------------------------------------------------

struct DropVertex
{
   F32 x, y, z, u, v;
};

/// The quads renderObject draws for the drops (true billboards: the view's
/// right and up axes times the drop size) in one array.
std::vector<DropVertex> dropQuads(const Precipitation& rain, const MatrixF& view, F32 size)
{
   Point3F right = view.getRow3(0), up = view.getRow3(2);
   right.normalize();
   up.normalize();
   right *= size;
   up *= size;
   std::vector<DropVertex> vertices;
   for (const Raindrop* drop = rain.getDrops(); drop; drop = drop->next)
   {
      if (!drop->toRender)
         continue;
      const Point3F& c = drop->renderPosition;
      const F32 u = F32(drop->texCoordIndex % 4) / 4.0f, v = F32(drop->texCoordIndex / 4) / 4.0f;
      const Point3F corners[4] = {c + right + up, c - right + up, c - right - up, c + right - up};
      const Point2F coords[4] = {{u, v}, {u + 0.25f, v}, {u + 0.25f, v + 0.25f}, {u, v + 0.25f}};
      for (U32 i = 0; i < 4; ++i)
         vertices.push_back({corners[i].x, corners[i].y, corners[i].z, coords[i].x, coords[i].y});
   }
   return vertices;
}

std::vector<U8> readWindow()
{
   std::vector<U8> pixels(800 * 600 * 4);
   readFrameBuffer(0, 0, 800, 600, pixels.data());
   return pixels;
}

void measureDrawing(BenchRain& rain, ShapeBase* camera, double seconds)
{
   // A still camera at the origin looking along +y; the drops as the frame
   // between two ticks leaves them.
   camera->setTransform(MatrixF(Point3F(0, 0, 0), Point3F(0, 0, 20.0f)));
   for (U32 tick = 0; tick < 3; ++tick)
      rain.processTick(nullptr);
   rain.interpolateTick(0.5f);

   MatrixF view = camera->getTransform();
   view.affineInverse();
   const Point3F eye(0, 0, 20.0f);
   SceneState state(nullptr, 1, -0.1, 0.1, -0.075, 0.075, 0.1, 500.0, RectI(0, 0, 800, 600), eye,
                    Point3F(0, 1, 0), view, 400.0f, 500.0f, ColorF(0, 0, 0, 1), 1.0f);
   auto scene = [&] {
      setViewportRect(RectF(0, 0, 800, 600));
      setFrustum(-0.1f, 0.1f, -0.075f, 0.075f, 0.1f, 500.0f);
      setMatrix(MatrixView, &view);
      loadIdentityMatrix(MatrixWorld);
      clearBuffers(ClearColorBuffer | ClearDepthBuffer, 0, 0, 0, 1);
   };
   const F32 size = 0.5f;
   const std::vector<DropVertex> vertices = dropQuads(rain, state.getViewMatrix(), size);
   auto drawOne = [&] {
      pushRenderState();
      setBlendMode(1);
      setDepthWrite(0);
      setTextureCombineMode(3);
      setTexture(0, 0);
      setUserVertexArrays(VertexPT, vertices.data(), U32(vertices.size()), sizeof(DropVertex));
      prepareDraw(PrepareAll);
      glDrawArrays(GL_QUADS, 0, GLsizei(vertices.size()));
      ++gGLCalls;
      resetVertexSource();
      popRenderState();
   };

   scene();
   rain.renderObject(&state, nullptr);
   const std::vector<U8> perQuad = readWindow();
   scene();
   drawOne();
   const std::vector<U8> batched = readWindow();

   startCountingGL();
   const FrameMeasure flushed = measureFrames(seconds, [&] {
      scene();
      rain.renderObject(&state, nullptr);
   });
   const FrameMeasure one = measureFrames(seconds, [&] {
      scene();
      drawOne();
   });
   stopCountingGL();
   std::printf("drawing %zu drop quads on %s:\n", vertices.size() / 4,
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
   std::printf("  one flush per quad   %8.1f frames/s %8.2f ms CPU/frame %8.0f OpenGL calls/frame\n",
               flushed.framesPerSecond, flushed.cpuMsPerFrame, flushed.callsPerFrame);
   std::printf("  one glDrawArrays     %8.1f frames/s %8.2f ms CPU/frame %8.0f OpenGL calls/frame\n",
               one.framesPerSecond, one.cpuMsPerFrame, one.callsPerFrame);
   std::printf("  ratio (CPU per frame) %.2f; pixels %s\n", flushed.cpuMsPerFrame / one.cpuMsPerFrame,
               perQuad == batched ? "identical" : "DIFFER");
}

NetInterface* sNetInterface = nullptr;

} // namespace

int main(int argc, char** argv)
{
   const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
   const bool window = std::getenv("DISPLAY") != nullptr;
   if (window)
      openSceneWindow("bench_precipitation");
   else
   {
      ::setenv("SDL_VIDEODRIVER", "dummy", 1);
      if (!startEngine())
         return 1;
      Sim::init();
   }
   sNetInterface = new NetInterface;

   // The camera: the control object of the connection to a local server.
   Con::setVariable("Pref::Server::Password", "");
   Con::evaluate("new GameConnection(BenchClient); BenchClient.connectLocal();"
                 "datablock ShapeBaseData(BenchCameraData) { category = \"bench\"; };"
                 "new ShapeBase(BenchCamera) { dataBlock = BenchCameraData; };"
                 "BenchClient.setControlObject(BenchCamera);");
   auto* camera = dynamic_cast<ShapeBase*>(Sim::findObject("BenchCamera"));
   if (!camera || GameConnection::getConnectionToServer() == nullptr)
   {
      std::fprintf(stderr, "bench_precipitation: no local connection with a camera\n");
      return 1;
   }
   camera->setTransform(MatrixF(Point3F(0, 0, 0), Point3F(0, 0, 20.0f)));
   setWindVelocity(Point3F(0.5f, 0.25f, 0.0f));

   {
      BenchGround ground;
      BenchRain rain;
      rain.fillDropList();
      rain.processTick(nullptr);

      TickResult ticks;
      measureTicks(rain, camera, ground, rounds, ticks);
      std::printf("%u drops over %u ground triangles, best of %d rounds of %u ticks\n", ticks.drops,
                  ground.triangleCount(), rounds, TicksPerRound);
      std::printf("  tick, every drop wrapped  %8.3f ms\n", ticks.wrapping * 1000);
      std::printf("  tick, camera still        %8.3f ms (for information)\n", ticks.still * 1000);
      std::printf("  %u direct ODE rays (floor) %7.3f ms (%u hits)\n", ticks.drops, ticks.floor * 1000,
                  ticks.hits);
      std::printf("  ratio %.2f (target 1.5); drops cut off by nothing: %u\n",
                  ticks.wrapping / ticks.floor, ticks.belowGround);

      if (window)
         measureDrawing(rain, camera, 2.0);
      else
         std::printf("(no DISPLAY: the drawing comparison is skipped)\n");
   }

   Con::evaluate("BenchClient.delete(); BenchCamera.delete();");
   if (window)
      closeSceneWindow();
   else
   {
      Sim::shutdown();
      shutdownEngine();
   }
   delete sNetInterface;
   return 0;
}
