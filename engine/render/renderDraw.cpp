// The render device's vertex sources and draws: the client-array set-up
// shared by all of them, the immediate writer, caller arrays, and vertex and
// index buffers.
//
// The client arrays always describe one source.  beginPrimitive and
// setUserVertexArrays point them elsewhere, so they also end the current
// vertex and index buffer: a later drawVertexBuffer draws nothing until a
// buffer is bound again, instead of reading the immediate area (or, with an
// index buffer object no longer bound, a stray address) as if it were the
// buffer.

#include "core/frameAllocator.h"
#include "platform/platformAssert.h"
#include "render/renderDevice_local.h"

#include <cstring>

namespace {

// Bytes per vertex, indexed by the low 16 bits of a format word. The largest entry, 36, equals
// RenderDevice::WidestVertex, which sizes staticVertices; a wider layout has to raise both.
const U32 kStrides[9] = {0, 12, 16, 20, 28, 24, 32, 36, 16};
// Types 0 and 1 both draw points.
const GLenum kPrimitiveModes[8] = {GL_POINTS,    GL_POINTS,         GL_LINES,        GL_LINE_STRIP,
                                   GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN, GL_QUADS};

/// The OpenGL mode of a primitive type; false for an unknown type.
inline bool primitiveMode(U32 type, GLenum* mode)
{
   if (type >= 8)
      return false;
   *mode = kPrimitiveModes[type];
   return true;
}

inline GLenum indexGLType(U32 indexType)
{
   // Whatever is not Index16 counts as 32-bit, so the draws first refuse index types whose size is
   // 0.
   return indexType == Index16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
}

inline const void* offsetPointer(const void* base, U64 offset)
{
   // The sum is done on integers because base may be null: with a buffer object bound, OpenGL
   // takes the pointer as a byte offset, so null plus 24 means byte 24 of the buffer.
   return reinterpret_cast<const void*>(uintptr_t(base) + uintptr_t(offset));
}

/// Unbinds the buffer object a target holds, when one is remembered there.
void unbindBufferObject(GLenum target, U32& remembered)
{
   // NoBufferObject is non-zero, so a binding that is not known is cleared as well.
   if (remembered)
   {
      gGL.BindBufferARB(target, 0);
      remembered = 0;
   }
}

/// The client arrays are about to describe another source than the buffers.
void leaveBufferSource()
{
   // Has to run before setClientArrays is given a memory address: while an array buffer is bound,
   // OpenGL would take that address as an offset into it.
   RenderDevice& d = gRenderDevice;
   unbindBufferObject(GL_ARRAY_BUFFER_ARB, d.boundArrayBuffer);
   unbindBufferObject(GL_ELEMENT_ARRAY_BUFFER_ARB, d.boundElementBuffer);
   d.currentVertexBuffer = 0;
   d.currentIndexBuffer = 0;
}

/// Room for one attribute in the open primitive, or null (reported once per
/// primitive) when it would pass what was declared.
inline U8* reserveVertexBytes(U32 bytes)
{
   // A primitive without storage has capacity 0, so each write is refused here and its null
   // vertices pointer is never written through. With 3 vertices of 16 bytes declared, the capacity
   // is 48 and the fourth position (48 + 12) is refused.
   ImmediatePrimitive& p = gRenderDevice.prim;
   if (p.offset + bytes > p.capacity)
   {
      if (!p.overflowReported)
      {
         p.overflowReported = true;
         AssertWarn(false, formatAssertText("Immediate primitive: more vertices written than the "
                                            "%u declared; the rest are dropped",
                                            p.stride ? p.capacity / p.stride : 0));
      }
      return nullptr;
   }
   U8* out = p.vertices + p.offset;
   p.offset += bytes;
   return out;
}

/// A colour channel as a byte: value x 255 truncated, clamped to 0..255
/// (NaN gives 0).
inline U8 colorByte(F32 value)
{
   // The comparison with 0 comes first because it is false for NaN, and the conversion to U8 is
   // reached only by values that fit. An input of 0.5 gives 127.5, stored as 127.
   const F32 v = value * 255.0f;
   return v > 0.0f ? (v < 255.0f ? U8(v) : 255) : 0;
}

void drawImmediate()
{
   const ImmediatePrimitive& p = gRenderDevice.prim;
   GLenum mode;
   // A stride of 0 marks an unknown format and would divide by zero below.
   if (!primitiveMode(p.type, &mode) || p.stride == 0)
      return;
   prepareDraw(PrepareAll);
   // The division drops an unfinished last vertex: 40 bytes at a stride of 16 draw 2 vertices.
   gGL.DrawArrays(mode, 0, GLsizei(p.offset / p.stride));
}

}  // namespace

U32 getVertexStride(U32 format)
{
   // Bits above the low 16 play no part in the lookup. An index above 8 gives stride 0, which
   // leaves a primitive with no capacity and nothing to draw.
   const U32 index = format & 0xffff;
   return index <= 8 ? kStrides[index] : 0;
}

void setClientArrays(const void* data, U32 format, U32 stride)
{
   RenderDevice& d = gRenderDevice;
   // When prev is 0 the state of the arrays is unknown. No flag then counts as already on, so the
   // arrays in use are enabled and the unused colour, normal and texture arrays are explicitly
   // disabled.
   const U32 prev = d.clientArrays;
   // Arrays that already point at the same vertices in the same layout need
   // no calls: OpenGL reads client memory at each draw.
   if (prev == format && prev != 0 && d.clientPointersValid && data == d.clientData &&
       stride == d.clientStride && d.boundArrayBuffer == d.clientArrayBuffer)
      return;
   d.clientPointersValid = true;
   d.clientData = data;
   d.clientStride = stride;
   // The bound buffer is part of the comparison above because data is null for each buffer object;
   // without it, two buffers of the same layout would look like the same source.
   d.clientArrayBuffer = d.boundArrayBuffer;
   // Attributes lie in the order position, colour, normal, texture coordinates, and offset steps
   // past those present. With a three-component position and all the others, colour is at 12,
   // normal at 16 and texture coordinates at 28, ending at 36.
   U32 offset = (format & VertexPosition2Flag) ? 8 : 12;

   if (format & VertexColorFlag)
   {
      if (!(prev & VertexColorFlag))
         gGL.EnableClientState(GL_COLOR_ARRAY);
      // The pointer is given again even when the array was already on, since it carries the new
      // address and stride and refers to the array buffer bound at this moment.
      gGL.ColorPointer(4, GL_UNSIGNED_BYTE, GLsizei(stride), offsetPointer(data, offset));
      offset += 4;
   }
   else if ((prev & VertexColorFlag) || prev == 0)
      gGL.DisableClientState(GL_COLOR_ARRAY);

   if (format & VertexNormalFlag)
   {
      if (!(prev & VertexNormalFlag))
         gGL.EnableClientState(GL_NORMAL_ARRAY);
      gGL.NormalPointer(GL_FLOAT, GLsizei(stride), offsetPointer(data, offset));
      offset += 12;
   }
   else if ((prev & VertexNormalFlag) || prev == 0)
      gGL.DisableClientState(GL_NORMAL_ARRAY);

   if (format & VertexTexCoordFlag)
   {
      if (!(prev & VertexTexCoordFlag))
         gGL.EnableClientState(GL_TEXTURE_COORD_ARRAY);
      gGL.TexCoordPointer(2, GL_FLOAT, GLsizei(stride), offsetPointer(data, offset));
   }
   else if ((prev & VertexTexCoordFlag) || prev == 0)
      gGL.DisableClientState(GL_TEXTURE_COORD_ARRAY);

   // Unlike the other arrays, the position array is never switched off here.
   if (!(prev & VertexPositionFlag))
      gGL.EnableClientState(GL_VERTEX_ARRAY);
   if (format & VertexPosition3Flag)
      gGL.VertexPointer(3, GL_FLOAT, GLsizei(stride), data);
   else if (format & VertexPosition2Flag)
      gGL.VertexPointer(2, GL_FLOAT, GLsizei(stride), data);
   d.clientArrays = format;
}

// --- immediate mode -------------------------------------------------------------

void beginPrimitive(U32 type, U32 format, U32 count)
{
   RenderDevice& d = gRenderDevice;
   ImmediatePrimitive& p = d.prim;
   // A non-null vertices pointer is what marks a primitive as open. The old mark is restored
   // before a new one is taken, so the dropped primitive does not keep its frame memory.
   if (p.vertices)
   {
      AssertWarn(false, "beginPrimitive: the open primitive is dropped undrawn");
      if (p.frameMemory)
         FrameAllocator::setWaterMark(p.waterMark);
   }
   p = ImmediatePrimitive();
   p.type = type;
   p.format = format;
   p.stride = getVertexStride(format);
   // Computed in 64 bits so that a huge count is noticed: 200,000,000 vertices of 36 bytes need
   // 7,200,000,000 bytes, which would wrap in a U32. Such a primitive gets no storage and its
   // writes are dropped.
   const U64 capacity = U64(count) * p.stride;
   // Up to 32 vertices fit in staticVertices whatever the format, and larger primitives borrow
   // frame memory. The mark is read before the allocation so that restoring it gives the block
   // back.
   if (count > RenderDevice::StaticVertices && capacity <= U32_MAX)
   {
      p.frameMemory = true;
      p.waterMark = FrameAllocator::getWaterMark();
      p.vertices = static_cast<U8*>(FrameAllocator::alloc(U32(capacity)));
   }
   else if (count <= RenderDevice::StaticVertices)
      p.vertices = d.staticVertices;
   p.capacity = p.vertices ? U32(capacity) : 0;
   d.sourceMode = SourceImmediate;
   leaveBufferSource();
   setClientArrays(p.vertices, format, p.stride);
}

void vertex3f(F32 x, F32 y, F32 z)
{
   // Each attribute call appends at the current offset, so calls must follow the layout: position
   // first, then colour, normal and texture coordinates. This differs from OpenGL's own immediate
   // mode, where the vertex call comes last.
   if (U8* out = reserveVertexBytes(12))
   {
      const F32 v[3] = {x, y, z};
      memcpy(out, v, sizeof(v));
   }
}

void color4f(F32 r, F32 g, F32 b, F32 a)
{
   color4ub(colorByte(r), colorByte(g), colorByte(b), colorByte(a));
}

void color4ub(U8 r, U8 g, U8 b, U8 a)
{
   if (U8* out = reserveVertexBytes(4))
   {
      out[0] = r;
      out[1] = g;
      out[2] = b;
      out[3] = a;
   }
}

void normal3f(F32 x, F32 y, F32 z)
{
   if (U8* out = reserveVertexBytes(12))
   {
      const F32 v[3] = {x, y, z};
      memcpy(out, v, sizeof(v));
   }
}

void texCoord2f(F32 s, F32 t)
{
   if (U8* out = reserveVertexBytes(8))
   {
      const F32 v[2] = {s, t};
      memcpy(out, v, sizeof(v));
   }
}

void flushPrimitive()
{
   // Draws what has been written and keeps the primitive open. OpenGL has read the memory by the
   // time the draw returns, so the storage can be refilled from the start, and the declared count
   // then limits each batch. A strip or fan does not continue across a flush.
   if (gRenderDevice.prim.offset == 0)
      return;
   drawImmediate();
   gRenderDevice.prim.offset = 0;
}

void endPrimitive()
{
   RenderDevice& d = gRenderDevice;
   ImmediatePrimitive& p = d.prim;
   // The draw comes before the frame memory is given back, because the vertices are read from it.
   // With no primitive open, the call only resets the vertex source.
   if (p.offset > 0)
      drawImmediate();
   if (p.frameMemory)
      FrameAllocator::setWaterMark(p.waterMark);
   p = ImmediatePrimitive();
   d.sourceMode = SourceNone;
}

// --- caller arrays --------------------------------------------------------------

void setUserVertexArrays(U32 format, const void* data, U32 count, U32 stride)
{
   RenderDevice& d = gRenderDevice;
   // Only the pointer is kept, so the caller's array must stay alive and in place until the last
   // draw from it.
   d.userFormat = format;
   d.userData = data;
   d.userCount = count;
   d.userStride = stride;
   d.sourceMode = SourceUserArrays;
   leaveBufferSource();
   setClientArrays(data, format, stride);
}

void drawIndexedUserArrays(U32 type, U32 indexType, const void* indices, U32 first, U32 count)
{
   GLenum mode;
   const U32 size = getIndexSize(indexType);
   if (count == 0 || !indices || size == 0 || !primitiveMode(type, &mode))
      return;
   prepareDraw(PrepareAll);
   // first counts indices, not bytes: 6 with 16-bit indices starts 12 bytes in.
   gGL.DrawElements(mode, GLsizei(count), indexGLType(indexType),
                    offsetPointer(indices, U64(first) * size));
}

void resetVertexSource()
{
   // Clears the record only; the OpenGL arrays, the buffer bindings and the current buffers stay
   // as they are.
   RenderDevice& d = gRenderDevice;
   d.sourceMode = SourceNone;
   d.userFormat = 0;
   d.userData = nullptr;
   d.userCount = 0;
   d.userStride = 0;
}

// --- vertex and index buffers ---------------------------------------------------

void bindVertexBuffer(U32 handle)
{
   RenderDevice& d = gRenderDevice;
   ResourceSlot* slot = findSlot(handle, ResourceVertexBuffer);
   // A handle that is zero, stale or of another type finds no slot and becomes index 0, which ends
   // the current buffer.
   const U32 index = slot ? slotIndex(slot) : 0;
   // This shortcut holds only because leaveBufferSource zeroes the current buffer whenever the
   // arrays move elsewhere; otherwise binding the same buffer again would leave them on the other
   // source.
   if (index == d.currentVertexBuffer)
      return;
   d.currentVertexBuffer = index;
   if (!slot)
      return;
   slot->lastUsedFrame = d.frameCounter;
   if (slot->glBuffer)
   {
      // The buffer is bound and remembered first, because setClientArrays compares against the
      // remembered name and its pointers attach to the bound buffer. Null then means offset 0.
      gGL.BindBufferARB(GL_ARRAY_BUFFER_ARB, slot->glBuffer);
      d.boundArrayBuffer = slot->glBuffer;
      setClientArrays(nullptr, slot->format, slot->elementSize);
   }
   else
   {
      unbindBufferObject(GL_ARRAY_BUFFER_ARB, d.boundArrayBuffer);
      setClientArrays(slot->data, slot->format, slot->elementSize);
   }
}

void bindIndexBuffer(U32 handle)
{
   RenderDevice& d = gRenderDevice;
   ResourceSlot* slot = findSlot(handle, ResourceIndexBuffer);
   const U32 index = slot ? slotIndex(slot) : 0;
   if (index == d.currentIndexBuffer)
      return;
   d.currentIndexBuffer = index;
   if (!slot)
      return;
   slot->lastUsedFrame = d.frameCounter;
   // No array pointer depends on the index buffer. The draw passes an offset or a memory address,
   // so the binding made here must match the kind of slot.
   if (slot->glBuffer)
   {
      gGL.BindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, slot->glBuffer);
      d.boundElementBuffer = slot->glBuffer;
   }
   else
      unbindBufferObject(GL_ELEMENT_ARRAY_BUFFER_ARB, d.boundElementBuffer);
}

void unbindVertexBuffer()
{
   bindVertexBuffer(0);
   // Only the record forgets the buffers. The OpenGL names stay bound and remembered until
   // leaveBufferSource or a later bind replaces them.
   gRenderDevice.currentIndexBuffer = 0;
   gRenderDevice.sourceMode = SourceNone;
}

void setVertexSourceBuffer()
{
   gRenderDevice.sourceMode = SourceVertexBuffer;
}

void drawVertexBuffer(U32 type, U32 first, U32 count)
{
   RenderDevice& d = gRenderDevice;
   GLenum mode;
   if (!d.currentVertexBuffer || !primitiveMode(type, &mode))
      return;
   const ResourceSlot& vertices = d.slots[d.currentVertexBuffer];
   if (!d.currentIndexBuffer)
   {
      // The sum is 64-bit because a first near the U32 limit would wrap to a small number and pass
      // the check.
      if (U64(first) + count > vertices.count)
      {
         AssertWarn(false, formatAssertText("drawVertexBuffer: vertices %u to %u of a buffer of %u",
                                            first, first + count, vertices.count));
         return;
      }
      prepareDraw(PrepareAll);
      gGL.DrawArrays(mode, GLint(first), GLsizei(count));
      return;
   }
   // With an index buffer current, first and count are in indices rather than vertices.
   const ResourceSlot& indices = d.slots[d.currentIndexBuffer];
   if (indices.elementSize == 0 || U64(first) + count > indices.count)
   {
      AssertWarn(false, formatAssertText("drawVertexBuffer: indices %u to %u of a buffer of %u",
                                         first, first + count, indices.count));
      return;
   }
   // For example, first 100 with 2-byte indices is byte 200, used as an offset in a buffer object
   // or added to the memory block's address.
   const U64 offset = U64(first) * indices.elementSize;
   prepareDraw(PrepareAll);
   gGL.DrawElements(mode, GLsizei(count), indexGLType(indices.format),
                    indices.glBuffer ? offsetPointer(nullptr, offset)
                                     : offsetPointer(indices.data, offset));
}
