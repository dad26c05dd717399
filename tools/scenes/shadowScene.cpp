// Scene "shadow": two overlapping planar shadows on a grey ground.  The
// camera looks down the z axis (x right, y down the window) at the ground
// plane z = 0, cleared to grey (128); two 200 x 200 quads float at z = 10
// under a light high above the middle of the window, and each is drawn
// flattened onto the ground by a planar-shadow shader of strength 0.5, both
// with the same stencil bit.  Where the shadows overlap the ground is
// darkened once, to 64, as under a single shadow.
//
//   quad A: (200, 200) to (400, 400)     quad B: (300, 300) to (500, 500)

#include "render/planarShadowShader.h"
#include "render/renderDevice.h"
#include "renderScenes.h"

namespace {

void drawQuadAt(F32 x, F32 y, F32 side, F32 z)
{
   beginPrimitive(PrimQuads, VertexP, 4);
   vertex3f(x, y, z);
   vertex3f(x + side, y, z);
   vertex3f(x + side, y + side, z);
   vertex3f(x, y + side, z);
   endPrimitive();
}

} // namespace

bool drawShadowScene()
{
   setViewportRect(RectF(0, 0, 800, 600));
   loadOrthoProjection(0, 800, 600, 0, -100, 100);
   loadIdentityMatrix(MatrixView);
   loadIdentityMatrix(MatrixWorld);
   const F32 grey = 128.0f / 255.0f;
   clearBuffers(ClearColorBuffer | ClearDepthBuffer | ClearStencilBuffer, grey, grey, grey, 1);
   // Something drawn with the graphics shader first, as in a frame.
   prepareDraw(PrepareAll);

   const U32 bit = allocStencilBits(1);
   suspendStateTracking(PrepareState | PrepareMatrices);
   const F32 corners[2] = {200.0f, 300.0f};
   for (F32 corner : corners)
   {
      PlanarShadowShader shadow;
      shadow.setLightPosition(400.0f, 300.0f, 1000.0f);
      shadow.setPlane(0.0f, 0.0f, 1.0f, 0.0f);
      shadow.setShadowStrength(0.5f);
      shadow.setStencilBit(S32(bit));
      shadow.pushShadowProjection();
      pushShaderStack(&shadow);
      bindShader(topShaderStack(), 0);
      drawQuadAt(corner, corner, 200.0f, 10.0f);
      popShaderStack();
      shadow.popShadowProjection();
   }
   unbindShader();
   resumeStateTracking(PrepareState | PrepareMatrices);
   finishGL();
   return true;
}
