// Test script functions that draw the client scene graph into the window and
// read the pixels back, so golden scripts can build a scene of
// TestBoxObjects and check what it looks like (scriptrun --window).
//
//   testRenderScene(cameraTransform, fovDegrees, width, height, fileName)
//      The camera's seven-number transform (looking along its y axis) and
//      horizontal field of view, a perspective from 0.1 to the client
//      graph's visible distance over the window's top-left width x height
//      pixels cleared to black; the scene is rendered with every type bit
//      and the pixels are written as a PNG file (a game path, written to the
//      user folder).  False, with an error, without a window or a client
//      graph, for a size outside the window, or when the file cannot be
//      written.
//   testImagePixel(fileName, x, y)
//      "red green blue alpha" of a pixel of a PNG file (x right, y down from
//      the top); "" with an error when the file or the pixel is missing.
//   testImageLit(fileName, left, top, right, bottom)
//      "lit redOnly greenOnly" of the pixels of a PNG file with left <= x <
//      right and top <= y < bottom (clipped to the image): how many are not
//      black, and of those how many have only red or only green; "" with an
//      error when the file is missing.
#include "console/console.h"
#include "console/gamePath.h"
#include "console/scriptVectors.h"
#include "core/fileStream.h"
#include "dgl/gBitmap.h"
#include "math/mMathFn.h"
#include "platformSDL/platformVideo.h"
#include "render/draw2D.h"
#include "render/renderDevice.h"
#include "sceneGraph/sceneGraph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr F32 NearDistance = 0.1f;

bool writePng(const GBitmap& bitmap, const char* fileName)
{
   char path[1024];
   if (!Con::expandGamePath(path, sizeof(path), fileName, "testRenderScene"))
      return false;
   FileStream stream;
   if (!stream.open(path, FileStream::ModeWrite) || !bitmap.writePNG(stream))
   {
      Con::errorf("testRenderScene: cannot write %s", fileName);
      return false;
   }
   return true;
}

} // namespace

ConsoleFunction(testRenderScene, bool, 6, 6,
                "testRenderScene(cameraTransform, fovDegrees, width, height, fileName)")
{
   if (!Video::getDevice() || !gClientSceneGraph)
   {
      Con::errorf("testRenderScene: needs the window and the client scene graph");
      return false;
   }
   const Point2I window = Video::getWindowSize();
   const S32 width = strToInt(argv[3]), height = strToInt(argv[4]);
   if (width < 1 || height < 1 || width > window.x || height > window.y)
   {
      Con::errorf("testRenderScene: %d x %d does not fit the window", width, height);
      return false;
   }
   const F32 fov = F32(strToFloat(argv[2]));
   if (!(fov > 0.0f && fov < 180.0f))
   {
      Con::errorf("testRenderScene: a field of view of %s degrees", argv[2]);
      return false;
   }

   MatrixF view = Con::scanTransform(argv[1]);
   view.affineInverse();
   const F32 right = NearDistance * std::tan(fov * 0.5f * F32(M_PI_D / 180.0));
   const F32 top = right * F32(height) / F32(width);

   beginFrame();
   setViewportRect(RectF(0, 0, F32(width), F32(height)));
   setFrustum(-right, right, -top, top, NearDistance, gClientSceneGraph->getVisibleDistance());
   setMatrix(MatrixView, &view);
   loadIdentityMatrix(MatrixWorld);
   setScissorEnable(0);
   // The stencil too: planar shadows mark the pixels they darkened in it.
   clearBuffers(ClearColorBuffer | ClearDepthBuffer | ClearStencilBuffer, 0, 0, 0, 1);
   // As the game's frame draws the world: depth tested, both faces.
   pushRenderState();
   setDepthFunc(4);
   setCullMode(0);
   prepareDraw(PrepareAll);
   gClientSceneGraph->renderScene(0xFFFFFFFF);
   popRenderState();
   endFrame();

   // The back buffer's rows count from the bottom of the window.
   GBitmap bitmap(U32(width), U32(height), false, GBitmap::RGBA);
   if (!readFrameBuffer(0, window.y - height, width, height, bitmap.getWritableBits()))
      return false;
   return writePng(bitmap, argv[5]);
}

namespace {

/// A PNG file of the game folders read as an RGBA bitmap; false, with an
/// error naming the caller, when it cannot be.
bool readRgbaPng(const char* fileName, GBitmap& bitmap, const char* caller)
{
   char path[1024];
   if (!Con::expandGamePath(path, sizeof(path), fileName, caller))
      return false;
   FileStream stream;
   if (!stream.open(path, FileStream::ModeRead) || !bitmap.readPNG(stream) ||
       bitmap.getFormat() != GBitmap::RGBA)
   {
      Con::errorf("%s: cannot read %s as an RGBA image", caller, fileName);
      return false;
   }
   return true;
}

} // namespace

ConsoleFunction(testImagePixel, const char*, 4, 4, "testImagePixel(fileName, x, y)")
{
   GBitmap bitmap;
   if (!readRgbaPng(argv[1], bitmap, "testImagePixel"))
      return "";
   const S32 x = strToInt(argv[2]), y = strToInt(argv[3]);
   if (x < 0 || y < 0 || x >= S32(bitmap.getWidth()) || y >= S32(bitmap.getHeight()))
   {
      Con::errorf("testImagePixel: no pixel %d %d", x, y);
      return "";
   }
   const U8* pixel = bitmap.getBits() + (U32(y) * bitmap.getWidth() + U32(x)) * 4;
   char* result = Con::getReturnBuffer(32);
   std::snprintf(result, 32, "%d %d %d %d", pixel[0], pixel[1], pixel[2], pixel[3]);
   return result;
}

ConsoleFunction(testImageLit, const char*, 6, 6, "testImageLit(fileName, left, top, right, bottom)")
{
   GBitmap bitmap;
   if (!readRgbaPng(argv[1], bitmap, "testImageLit"))
      return "";
   const S32 width = S32(bitmap.getWidth()), height = S32(bitmap.getHeight());
   const S32 left = std::max(strToInt(argv[2]), 0), top = std::max(strToInt(argv[3]), 0);
   const S32 right = std::min(strToInt(argv[4]), width), bottom = std::min(strToInt(argv[5]), height);
   U32 lit = 0, redOnly = 0, greenOnly = 0;
   for (S32 y = top; y < bottom; ++y)
      for (S32 x = left; x < right; ++x)
      {
         const U8* p = bitmap.getBits() + (U32(y) * U32(width) + U32(x)) * 4;
         if (p[0] + p[1] + p[2] == 0)
            continue;
         lit++;
         redOnly += p[1] == 0 && p[2] == 0;
         greenOnly += p[0] == 0 && p[2] == 0;
      }
   char* result = Con::getReturnBuffer(48);
   std::snprintf(result, 48, "%u %u %u", lit, redOnly, greenOnly);
   return result;
}
