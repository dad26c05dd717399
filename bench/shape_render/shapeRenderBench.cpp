// Shape instances on a real OpenGL driver: 100 instances of one rigid shape
// of about 2,000 triangles (a textured sphere on a node) a frame, drawn
//
//   instances  each with its own world matrix and TSShapeInstance::render:
//              the render context, the node push, frustum classification,
//              the per-frame vertex-buffer fetch and the material's shader;
//   plain      the same mesh buffers bound once, then per instance the world
//              matrix, one bind of the same shader and one indexed draw;
//
// and for each, frames per second, CPU time and OpenGL calls per frame, and
// heap allocations per frame of the instance path.  The paths take turns
// for three rounds and each keeps its best.  The target: instances within
// 1.5 x plain in frames per second, and no allocation per frame.
//
//   bench_shape_render [SECONDS_PER_PATH]
//
// It opens the game's window, so it needs a display (DISPLAY, with
// SDL_VIDEODRIVER=x11; docs/benchmarks.md).
#include "../benchCounting.h"
#include "../benchFrames.h"
#include "render/draw2D.h"
#include "render/shader.h"
#include "scenes/renderScenes.h"
#include "shapes/shapeDesc.h"
#include "ts/tsMaterialList.h"
#include "ts/tsMesh.h"
#include "ts/tsShapeInstance.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kInstances = 100;

// 40 slices and 26 stacks: 2,000 triangles in one strip-free list.
const char* const kBall = R"(version 29
texture ball.png checker 4 200 80 60 240 220 200
material ball
node root
object ball node root
mesh sphere 1 40 26 material ball
detail all 64
)";

} // namespace

int main(int argc, char** argv)
{
   const double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
   openSceneWindow("bench_shape_render");

   const std::string folder = std::filesystem::temp_directory_path() / "bench_shape_render";
   std::filesystem::create_directories(folder);
   ShapeDesc desc;
   std::string error;
   std::unique_ptr<TSShape> shape;
   if (parseShapeDesc(kBall, desc, error) && writeShapeContent(desc, folder.c_str(), error))
      shape.reset(buildShape(desc, error));
   if (!shape)
   {
      std::fprintf(stderr, "bench_shape_render: %s\n", error.c_str());
      return 1;
   }
   TSShape::setTexturePath(folder.c_str());
   std::vector<std::unique_ptr<TSShapeInstance>> instances;
   for (int i = 0; i < kInstances; ++i)
      instances.push_back(std::make_unique<TSShapeInstance>(shape.get(), true));
   TSShape::setTexturePath(nullptr);
   TSMesh& mesh = *shape->meshes[0];
   std::printf("triangles per instance: %d\n", mesh.getNumPolys());

   // A 10 x 10 wall of balls 30 units ahead.
   std::vector<MatrixF> placements(kInstances);
   for (int i = 0; i < kInstances; ++i)
      placements[size_t(i)].setPosition(
         Point3F(F32(i % 10) * 2.5f - 11.25f, 30.0f, F32(i / 10) * 2.5f - 11.25f));
   setViewportRect(RectF(0, 0, 800, 600));
   setFrustum(-0.1f, 0.1f, -0.075f, 0.075f, 0.1f, 100.0f);
   loadIdentityMatrix(MatrixView);
   setDepthFunc(4);
   setCullMode(2);

   auto instancesFrame = [&]() {
      clearBuffers(ClearColorBuffer | ClearDepthBuffer, 0, 0, 0, 1);
      for (int i = 0; i < kInstances; ++i)
      {
         setMatrix(MatrixWorld, &placements[size_t(i)]);
         instances[size_t(i)]->render(0, 1.0f);
      }
   };
   // The same drawing without the instance: the node's matrix is folded into
   // each placement beforehand.
   std::vector<MatrixF> plainPlacements(kInstances);
   for (int i = 0; i < kInstances; ++i)
      plainPlacements[size_t(i)].mul(placements[size_t(i)], instances[0]->nodeTransforms[0]);
   Shader* shader = shape->materialList->getShader(mesh.primitives[0].getMaterial());
   const U32 vertexBuffer = mesh.getVertexBuffer();
   auto plainFrame = [&]() {
      clearBuffers(ClearColorBuffer | ClearDepthBuffer, 0, 0, 0, 1);
      TSMesh::beginMeshRender();
      bindVertexBuffer(vertexBuffer);
      bindIndexBuffer(mesh.indexBuffer);
      for (int i = 0; i < kInstances; ++i)
      {
         setMatrix(MatrixWorld, &plainPlacements[size_t(i)]);
         bindShader(shader, 0);
         for (const TSMesh::Primitive& primitive : mesh.primitives)
            drawVertexBuffer(primitive.getDrawType(), primitive.start, primitive.numElements);
      }
      TSMesh::endMeshRender();
   };

   startCountingGL();
   FrameMeasure bestInstances, bestPlain;
   double newsPerFrame = 0;
   for (int round = 0; round < 3; ++round)
   {
      const U64 newsBefore = gNews.load();
      FrameMeasure m = measureFrames(seconds, instancesFrame);
      const double frames = m.framesPerSecond * seconds;
      newsPerFrame = double(gNews.load() - newsBefore) / (frames > 0 ? frames : 1);
      if (m.framesPerSecond > bestInstances.framesPerSecond)
         bestInstances = m;
      m = measureFrames(seconds, plainFrame);
      if (m.framesPerSecond > bestPlain.framesPerSecond)
         bestPlain = m;
   }
   stopCountingGL();

   auto report = [](const char* name, const FrameMeasure& m) {
      std::printf("%-13s %8.1f frames/s %8.3f ms CPU/frame %8.1f GL calls/frame %6.1f draws/frame\n",
                  name, m.framesPerSecond, m.cpuMsPerFrame, m.callsPerFrame, m.drawsPerFrame);
   };
   report("instances", bestInstances);
   report("plain (floor)", bestPlain);
   std::printf("floor / instances %.2f (target 1.5 or less), allocations per frame %.2f\n",
               bestPlain.framesPerSecond / bestInstances.framesPerSecond, newsPerFrame);

   instances.clear();
   shape.reset();
   std::filesystem::remove_all(folder);
   closeSceneWindow();
   return 0;
}
