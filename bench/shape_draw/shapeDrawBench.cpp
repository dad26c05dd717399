// Shapes drawn through the scene traversal on a real OpenGL driver: 1,000
// static shapes of the figure (a red box on a skeleton of three nodes) a
// frame, drawn
//
//   traversal  client copies of StaticShape in a client scene graph:
//              renderScene finds them, each queues its solid and
//              translucent images, and ShapeBase draws each solid one;
//   direct     the same 1,000 shape instances drawn with the same world
//              matrices, one TSShapeInstance::render each (the floor);
//
// frames per second, CPU time and OpenGL calls per frame of each (the paths
// take turns for three rounds and each keeps its best), and the OpenGL
// calls one planar shadow takes: ten figures near the camera drawn with
// and without a shadow-casting light, the difference shared among the ten
// shadows.  The target: traversal within 1.15 x direct in frames per second.
//
//   bench_shape_draw [SECONDS_PER_PATH]
//
// It opens the game's window, so it needs a display (DISPLAY, with
// SDL_VIDEODRIVER=x11; docs/benchmarks.md).
#include "../benchCounting.h"
#include "../benchFrames.h"
#include "core/resourceManager.h"
#include "game/staticShape.h"
#include "render/draw2D.h"
#include "render/lightManager.h"
#include "sceneGraph/sceneGraph.h"
#include "scenes/renderScenes.h"
#include "shapes/shapeDesc.h"
#include "ts/tsShape.h"
#include "ts/tsShapeInstance.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kShapes = 1000;
constexpr int kShadowCasters = 10;

const char* const kFigure = R"(version 29
texture figure.png flat 200 30 30
material figure
node root
node hips parent root translate 0 0 1
node eye parent hips translate 0 0.3 0.8
object body node root
mesh box 1 1 2 at 0 0 1 material figure
detail detail1 1
)";

/// A client copy without a connection: it loads materials and draws.
struct DrawnShape : StaticShape
{
   DrawnShape() { mNetFlags |= IsGhost; }
};

/// The figures of a scene graph of their own.
struct Figures
{
   SceneGraph graph{true};
   SceneRoot root;
   std::vector<DrawnShape*> shapes;

   Figures(StaticShapeData* data, int count, const Point3F& first, F32 spacing, int perRow,
           bool castShadows)
   {
      graph.addObjectToScene(&root);
      for (int i = 0; i < count; ++i)
      {
         auto* shape = new DrawnShape;
         shape->setDataBlock(data);
         MatrixF m;
         m.setPosition(first + Point3F(F32(i % perRow) * spacing, 0.0f, F32(i / perRow) * spacing));
         shape->setTransform(m);
         if (castShadows)
            shape->setCategoryBits(0x100800);
         if (!shape->registerObject())
            std::exit(1);
         graph.addObjectToScene(shape);
         shapes.push_back(shape);
      }
   }
   ~Figures()
   {
      for (DrawnShape* shape : shapes)
      {
         graph.removeObjectFromScene(shape);
         shape->deleteObject();
      }
      graph.removeObjectFromScene(&root);
   }
};

void lookAlongY()
{
   setViewportRect(RectF(0, 0, 800, 600));
   setFrustum(-0.1f, 0.1f, -0.075f, 0.075f, 0.1f, 200.0f);
   loadIdentityMatrix(MatrixView);
   loadIdentityMatrix(MatrixWorld);
   setDepthFunc(4);
   setCullMode(0);
}

} // namespace

int main(int argc, char** argv)
{
   const double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
   openSceneWindow("bench_shape_draw");

   const std::string folder = std::filesystem::temp_directory_path() / "bench_shape_draw";
   std::filesystem::create_directories(folder);
   ShapeDesc desc;
   std::string error;
   TSShape* shape = nullptr;
   if (parseShapeDesc(kFigure, desc, error) && writeShapeContent(desc, folder.c_str(), error))
      shape = buildShape(desc, error);
   if (!shape)
   {
      std::fprintf(stderr, "bench_shape_draw: %s\n", error.c_str());
      return 1;
   }
   shape->setPath("shapes/figure.dts");
   ResourceMgr::getShared()->add(shape);
   auto* data = new StaticShapeData;
   data->shapeName = StringTable->insert("shapes/figure.dts");
   char preloadError[SimDataBlock::PreloadErrorSize] = {};
   if (!data->assignId() || !data->registerObject("BenchFigureData") ||
       !data->preload(true, preloadError))
   {
      std::fprintf(stderr, "bench_shape_draw: %s\n", preloadError);
      return 1;
   }

   // A wall of 40 x 25 figures 60 units ahead, all in view.
   TSShape::setTexturePath(folder.c_str());
   auto wall = std::make_unique<Figures>(data, kShapes, Point3F(-39.0f, 60.0f, -24.0f), 2.0f, 40,
                                         false);
   TSShape::setTexturePath(nullptr);
   std::vector<MatrixF> placements;
   for (DrawnShape* figure : wall->shapes)
      placements.push_back(figure->getRenderTransform());

   lookAlongY();
   auto traversalFrame = [&]() {
      clearBuffers(ClearColorBuffer | ClearDepthBuffer | ClearStencilBuffer, 0, 0, 0, 1);
      wall->graph.renderScene(~0u);
   };
   auto directFrame = [&]() {
      clearBuffers(ClearColorBuffer | ClearDepthBuffer | ClearStencilBuffer, 0, 0, 0, 1);
      prepareDraw(PrepareAll);
      for (int i = 0; i < kShapes; ++i)
      {
         setMatrix(MatrixWorld, &placements[size_t(i)]);
         wall->shapes[size_t(i)]->getShapeInstance()->render();
      }
      loadIdentityMatrix(MatrixWorld);
   };

   startCountingGL();
   FrameMeasure bestTraversal, bestDirect;
   double newsPerFrame = 0;
   for (int round = 0; round < 3; ++round)
   {
      const U64 newsBefore = gNews.load();
      FrameMeasure m = measureFrames(seconds, traversalFrame);
      const double frames = m.framesPerSecond * seconds;
      newsPerFrame = double(gNews.load() - newsBefore) / (frames > 0 ? frames : 1);
      if (m.framesPerSecond > bestTraversal.framesPerSecond)
         bestTraversal = m;
      m = measureFrames(seconds, directFrame);
      if (m.framesPerSecond > bestDirect.framesPerSecond)
         bestDirect = m;
   }
   wall.reset();

   // Ten casters 8 units ahead under a point light above and to the left.
   TSShape::setTexturePath(folder.c_str());
   Figures casters(data, kShadowCasters, Point3F(-9.0f, 8.0f, -1.5f), 2.0f, kShadowCasters, true);
   TSShape::setTexturePath(nullptr);
   Lighting::Light light;
   light.position = Point3F(-20.0f, 8.0f, 10.0f);
   light.radius = 100.0f;
   light.shadowCaster = true;
   auto castersFrame = [&]() {
      clearBuffers(ClearColorBuffer | ClearDepthBuffer | ClearStencilBuffer, 0, 0, 0, 1);
      casters.graph.renderScene(~0u);
   };
   const FrameMeasure unlit = measureFrames(seconds / 4, castersFrame);
   casters.graph.getLightManager().addLight(&light);
   const FrameMeasure shadowed = measureFrames(seconds / 4, castersFrame);
   casters.graph.getLightManager().removeLight(&light);
   stopCountingGL();

   auto report = [](const char* name, const FrameMeasure& m) {
      std::printf("%-15s %8.1f frames/s %8.3f ms CPU/frame %8.1f GL calls/frame %7.1f draws/frame\n",
                  name, m.framesPerSecond, m.cpuMsPerFrame, m.callsPerFrame, m.drawsPerFrame);
   };
   report("traversal", bestTraversal);
   report("direct (floor)", bestDirect);
   std::printf("direct / traversal %.3f (target 1.15 or less), allocations per frame %.2f\n",
               bestDirect.framesPerSecond / bestTraversal.framesPerSecond, newsPerFrame);
   std::printf("one planar shadow: %.1f OpenGL calls, %.1f draws\n",
               (shadowed.callsPerFrame - unlit.callsPerFrame) / kShadowCasters,
               (shadowed.drawsPerFrame - unlit.drawsPerFrame) / kShadowCasters);

   data->deleteObject();
   std::filesystem::remove_all(folder);
   closeSceneWindow();
   return 0;
}
