// Scene "basic": the render states one region each, in window pixels with y
// downward.  Each region is 100 x 100 unless said otherwise, drawn as
// immediate quads; later draws blend over earlier ones in the same region.
//
//   (0, 0)     red, blending off, texturing off
//   (100, 0)   blue, then green at alpha 128 blended over it
//   (200, 0)   dark grey, then blue added
//   (300, 0)   orange, then grey multiplying it
//   (400, 0)   white, then red reverse-subtracted
//   (0, 100)   64 x 64: a 2 x 2 texture, rows red, green / blue, white,
//              nearest filtering, replacing the colour
//   (100, 100) the stencil bit written over (125, 125, 50, 50) with colour
//              writes off, then yellow over the region where the bit is set
//   (200, 100) magenta through the scissor rectangle (200, 100, 50, 50)
//   (300, 100) the constant colour (0, 0.5, 1) alone

#include "render/renderDevice.h"
#include "renderScenes.h"

namespace {

void colouredQuad(F32 x, F32 y, F32 w, F32 h, U8 r, U8 g, U8 b, U8 a)
{
   beginPrimitive(PrimQuads, VertexPC, 4);
   const F32 corners[4][2] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
   for (const auto& c : corners)
   {
      vertex3f(c[0], c[1], 0);
      color4ub(r, g, b, a);
   }
   endPrimitive();
}

void texturedQuad(F32 x, F32 y, F32 w, F32 h)
{
   beginPrimitive(PrimQuads, VertexPT, 4);
   const F32 corners[4][4] = {{x, y, 0, 0}, {x + w, y, 1, 0}, {x + w, y + h, 1, 1}, {x, y + h, 0, 1}};
   for (const auto& c : corners)
   {
      vertex3f(c[0], c[1], 0);
      texCoord2f(c[2], c[3]);
   }
   endPrimitive();
}

/// The blended pairs of the first row: a base, then a colour in a blend mode.
void blendRegion(F32 x, const U8 base[4], const U8 over[4], S32 blendMode)
{
   pushRenderState();
   setBlendMode(0);
   colouredQuad(x, 0, 100, 100, base[0], base[1], base[2], base[3]);
   setBlendMode(blendMode);
   colouredQuad(x, 0, 100, 100, over[0], over[1], over[2], over[3]);
   popRenderState();
}

} // namespace

bool drawBasicScene()
{
   beginWindowPixelFrame();
   setTextureCombineMode(2);

   pushRenderState();
   setBlendMode(0);
   colouredQuad(0, 0, 100, 100, 255, 0, 0, 255);
   popRenderState();

   const U8 blue[4] = {0, 0, 255, 255}, halfGreen[4] = {0, 255, 0, 128};
   const U8 grey[4] = {64, 64, 64, 255}, orange[4] = {255, 128, 0, 255};
   const U8 midGrey[4] = {128, 128, 128, 255}, white[4] = {255, 255, 255, 255};
   const U8 red[4] = {255, 0, 0, 255};
   blendRegion(100, blue, halfGreen, 1);
   blendRegion(200, grey, blue, 2);
   blendRegion(300, orange, midGrey, 4);
   blendRegion(400, white, red, 3);

   // Rows red, green / blue, white; texture row 0 is at t = 0, the top.
   static const U8 kTexels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
   const U32 texture = createTexture(TexFormatRGBA, 2, 2, 1, 1);
   setTextureParam(texture, TexParamFilter, 3);
   uploadTexture(kTexels, sizeof(kTexels), 0, 0, texture);
   pushRenderState();
   setBlendMode(0);
   setTextureCombineMode(3);
   setTexture(texture, 0);
   texturedQuad(0, 100, 64, 64);
   popRenderState();

   pushRenderState();
   setBlendMode(0);
   setColorWrite(0);
   setAlphaWrite(0);
   setStencilMode(1);
   setStencilBit(0);
   colouredQuad(125, 125, 50, 50, 255, 255, 255, 255);
   setColorWrite(1);
   setAlphaWrite(1);
   setStencilMode(2);
   colouredQuad(100, 100, 100, 100, 255, 255, 0, 255);
   popRenderState();

   pushRenderState();
   setBlendMode(0);
   setScissorEnable(1);
   setScissorRect(RectF(200, 100, 50, 50));
   colouredQuad(200, 100, 100, 100, 255, 0, 255, 255);
   popRenderState();

   pushRenderState();
   setBlendMode(0);
   setTextureCombineMode(0);
   setTextureEnvColor(ColorF(0, 0.5f, 1, 1));
   colouredQuad(300, 100, 100, 100, 255, 255, 255, 255);
   popRenderState();

   // Whatever the next frame draws starts without the scene's texture.
   finishGL();
   releaseResource(texture);
   return true;
}
