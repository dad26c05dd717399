// Frame-level operations of the render device: the frame counter, clears,
// stencil-bit allocation, frame-buffer reads and the texture-coordinate
// planes.

#include "render/graphicsShader.h"
#include "render/renderDevice_local.h"

#include <utility>

void beginFrame()
{
   gRenderDevice.inFrame = true;
   // Binding a buffer stamps it with this number, so one bound between endFrame and the next
   // beginFrame carries the number of the frame just ended.
   ++gRenderDevice.frameCounter;
}

void endFrame()
{
   gRenderDevice.inFrame = false;
   gGL.Flush();
}

U32 getFrameCounter()
{
   return gRenderDevice.frameCounter;
}

void flushGL()
{
   gGL.Flush();
}

void finishGL()
{
   // Blocks until OpenGL has completed its commands, whereas a flush only sends them on.
   gGL.Finish();
}

void clearBuffers(U32 flags, F32 red, F32 green, F32 blue, F32 alpha)
{
   // The clear covers the whole window.  The record is left alone; the
   // graphics shader learns that the test is off, so the next draw switches
   // it back on when the record asks for it, and only then.
   gGL.Disable(GL_SCISSOR_TEST);
   GraphicsShader::noteScissorTestOff();

   // The requested buffers are gathered so that one Clear call handles them together.
   GLbitfield mask = 0;
   if (flags & ClearColorBuffer)
   {
      gGL.ClearColor(red, green, blue, alpha);
      mask |= GL_COLOR_BUFFER_BIT;
   }
   if (flags & ClearDepthBuffer)
      mask |= GL_DEPTH_BUFFER_BIT;
   if (flags & ClearStencilBuffer)
   {
      gGL.ClearStencil(0);
      mask |= GL_STENCIL_BUFFER_BIT;
   }
   if (mask)
      gGL.Clear(mask);
}

U32 allocStencilBits(U32 n)
{
   RenderDevice& d = gRenderDevice;
   if (!d.stencilBitsKnown)
   {
      GLint bits = 0;
      gGL.GetIntegerv(GL_STENCIL_BITS, &bits);
      d.stencilBits = bits > 0 ? U32(bits) : 0;
      d.stencilBitsKnown = true;
   }
   // When too few bits are left, the count starts over on a cleared stencil buffer. With 8 bits, 6
   // taken and 3 wanted, 9 exceeds 8, so the call returns 0 and the next free bit is 3. Ranges
   // handed out earlier then overlap new ones and must no longer be used.
   if (U64(d.nextStencilBit) + n > d.stencilBits)
   {
      // Clearing obeys the stencil mask, so it is opened first. It stays at 0xff afterwards.
      gGL.StencilMask(0xff);
      gGL.ClearStencil(0);
      gGL.Clear(GL_STENCIL_BUFFER_BIT);
      d.nextStencilBit = n;
      return 0;
   }
   const U32 first = d.nextStencilBit;
   d.nextStencilBit += n;
   return first;
}

void resetStencilBits()
{
   // Restarts the numbering without clearing the stencil buffer.
   gRenderDevice.nextStencilBit = 0;
}

void flipRowsOpaque(U8* pixels, U32 width, U32 height)
{
   const U32 rowBytes = width * 4;
   // The subtraction is unsigned, so height must be at least 1, which readFrameBuffer ensures. A
   // height of 5 swaps rows 0 and 4, then 1 and 3.
   for (U32 top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
   {
      U8* a = pixels + U64(top) * rowBytes;
      U8* b = pixels + U64(bottom) * rowBytes;
      for (U32 i = 0; i < rowBytes; i += 4)
      {
         std::swap(a[i], b[i]);
         std::swap(a[i + 1], b[i + 1]);
         std::swap(a[i + 2], b[i + 2]);
         a[i + 3] = 0xff;
         b[i + 3] = 0xff;
      }
   }
}

U32 readFrameBuffer(S32 x, S32 y, S32 w, S32 h, void* out)
{
   // The size limit keeps the returned byte count within a U32; 0 reports a refused request.
   if (!out || w < 1 || h < 1 || U64(w) * U64(h) * 4 > U32_MAX)
      return 0;
   gGL.ReadBuffer(GL_BACK);
   gGL.ReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8_REV, out);
   // OpenGL delivers the bottom row first, while callers get the top row first.
   flipRowsOpaque(static_cast<U8*>(out), U32(w), U32(h));
   return U32(w) * U32(h) * 4;
}

namespace {

void storePlane(F32* plane, F32 a, F32 b, F32 c, F32 d)
{
   plane[0] = a;
   plane[1] = b;
   plane[2] = c;
   plane[3] = d;
}

}  // namespace

void setTexGenPlaneS(F32 a, F32 b, F32 c, F32 d)
{
   storePlane(gRenderDevice.texGenS, a, b, c, d);
}

void setTexGenPlaneT(F32 a, F32 b, F32 c, F32 d)
{
   storePlane(gRenderDevice.texGenT, a, b, c, d);
}

Point2F evalTexGenPlanes(F32 x, F32 y, F32 z)
{
   const F32* s = gRenderDevice.texGenS;
   const F32* t = gRenderDevice.texGenT;
   // Each coordinate is the plane's first three numbers dotted with the point, plus the fourth as
   // an offset.
   return Point2F(s[0] * x + s[1] * y + s[2] * z + s[3], t[0] * x + t[1] * y + t[2] * z + t[3]);
}
