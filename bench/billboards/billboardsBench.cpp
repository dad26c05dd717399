// 1,000 placed billboards a frame: each quad drawn as BillboardedQuad draws
// it (the world matrix pushed and multiplied by the object's transform, the
// camera-facing turn taken from the modelview, the near-camera fade, then
// the shared camera quad: render state pushed, one four-vertex primitive,
// state popped) against one glDrawArrays of the same 4,000 vertices with
// the same texture and blending.  Frames per second, the drawing thread's
// CPU time per frame and the OpenGL calls per frame of each; the target is
// the per-quad path within 2x of the single draw.  Needs a display.
//
//   bench_billboards [SECONDS]
#include "../benchFrames.h"
#include "dgl/gBitmap.h"
#include "dgl/textureManager.h"
#include "game/fx/cameraQuad.h"
#include "math/mRandom.h"
#include "scenes/renderScenes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr U32 QuadCount = 1000;

struct Billboard
{
   MatrixF transform;
   Point3F scale;
};

struct GlVertex
{
   F32 x, y, z;
   U8 color[4];
   F32 s, t;
};
static_assert(sizeof(GlVertex) == 24, "the layout of format VertexPCT");

const Point3F kCamera(0.0f, 0.0f, 0.0f);

/// One billboard as BillboardedQuad::renderObject draws a facing quad.
void drawBillboard(const Billboard& b, U32 texture, std::vector<GlVertex>* copy)
{
   pushMatrix(MatrixWorld);
   multMatrix(MatrixWorld, &b.transform);
   camera_quad::Quad quad;
   getMatrix(MatrixModelview, &quad.orientation);
   quad.orientation.setPosition(Point3F(0.0f, 0.0f, 0.0f));
   quad.orientation.transpose();
   const Point3F position = b.transform.getPosition();
   const F32 fade = camera_quad::fadeFactor((kCamera - position).len());
   for (U32 i = 0; i < 3; ++i)
      quad.color[i] = U8(255.0f * fade);
   quad.halfWidth = b.scale.x;
   quad.halfHeight = b.scale.z;
   quad.texture = texture;
   camera_quad::draw(quad);
   popMatrix(MatrixWorld);

   if (copy)
   {
      // The same corners in world space, for the single draw.
      const F32 w = quad.halfWidth, h = quad.halfHeight;
      const Point3F corners[4] = {Point3F(-w, 0, -h), Point3F(w, 0, -h), Point3F(w, 0, h),
                                  Point3F(-w, 0, h)};
      for (U32 i = 0; i < 4; ++i)
      {
         const Point3F p = b.transform.mulP(quad.orientation.mulV(corners[i]));
         copy->push_back({p.x, p.y, p.z, {quad.color[0], quad.color[1], quad.color[2], quad.color[3]},
                          quad.texCoords[i][0], quad.texCoords[i][1]});
      }
   }
}

} // namespace

int main(int argc, char** argv)
{
   const double seconds = argc > 1 ? std::max(0.5, std::atof(argv[1])) : 3.0;
   if (!std::getenv("DISPLAY"))
   {
      std::printf("bench_billboards needs a display (DISPLAY and SDL_VIDEODRIVER=x11)\n");
      return 0;
   }
   openSceneWindow("bench_billboards");

   auto* bitmap = new GBitmap(8, 8, false, GBitmap::RGBA);
   std::fill_n(bitmap->getWritableBits(0), bitmap->getLevelSize(0), U8(200));
   TextureRef texture;
   texture.set("bench/billboards/white", bitmap, MeshTexture);

   // Spread over the view from 8 to 60 units away, half a unit to a unit wide.
   MRandomLCG random(7);
   std::vector<Billboard> billboards(QuadCount);
   for (Billboard& b : billboards)
   {
      const F32 y = 8.0f + random.randF() * 52.0f;
      b.transform.identity();
      b.transform.setPosition(Point3F((random.randF() - 0.5f) * y * 1.6f, y,
                                      (random.randF() - 0.5f) * y * 1.2f));
      const F32 size = 0.5f + random.randF() * 0.5f;
      b.scale = Point3F(size, 1.0f, size);
   }

   std::vector<GlVertex> vertices;
   lookAlongY(200.0f);
   for (const Billboard& b : billboards)
      drawBillboard(b, texture.getHandle(), &vertices);

   auto perQuad = [&] {
      lookAlongY(200.0f);
      for (const Billboard& b : billboards)
         drawBillboard(b, texture.getHandle(), nullptr);
   };
   auto single = [&] {
      lookAlongY(200.0f);
      pushRenderState();
      setTexture(texture.getHandle(), 0);
      setTextureCombineMode(4);
      setBlendMode(2);
      setDepthWrite(0);
      setDepthFunc(4);
      setUserVertexArrays(VertexPCT, vertices.data(), U32(vertices.size()), sizeof(GlVertex));
      prepareDraw(PrepareAll);
      glDrawArrays(GL_QUADS, 0, GLsizei(vertices.size()));
      ++gGLCalls;
      resetVertexSource();
      popRenderState();
   };
   // Both paths must make the same picture.
   std::vector<U8> pictures[2];
   for (int path = 0; path < 2; ++path)
   {
      beginFrame();
      path == 0 ? perQuad() : single();
      endFrame();
      finishGL();
      pictures[path].resize(800 * 600 * 4);
      readFrameBuffer(0, 0, 800, 600, pictures[path].data());
   }
   U32 differing = 0;
   for (size_t i = 0; i < pictures[0].size(); i += 4)
      differing += std::abs(pictures[0][i] - pictures[1][i]) > 2 ||
                   std::abs(pictures[0][i + 1] - pictures[1][i + 1]) > 2 ||
                   std::abs(pictures[0][i + 2] - pictures[1][i + 2]) > 2;

   startCountingGL();
   const FrameMeasure each = measureFrames(seconds, perQuad);
   const FrameMeasure one = measureFrames(seconds, single);
   stopCountingGL();

   std::printf("%u billboard quads a frame on %s:\n", QuadCount,
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
   std::printf("  one quad at a time  %8.1f frames/s %8.2f ms CPU/frame %8.0f OpenGL calls/frame\n",
               each.framesPerSecond, each.cpuMsPerFrame, each.callsPerFrame);
   std::printf("  one glDrawArrays    %8.1f frames/s %8.2f ms CPU/frame %8.0f OpenGL calls/frame\n",
               one.framesPerSecond, one.cpuMsPerFrame, one.callsPerFrame);
   std::printf("  pixels that differ between the two: %u of %u\n", differing, 800u * 600u);
   std::printf("  per-quad / single: %.2fx CPU, %.2fx frame time\n",
               each.cpuMsPerFrame / one.cpuMsPerFrame, one.framesPerSecond / each.framesPerSecond);
   texture.release();
   closeSceneWindow();
   return 0;
}
