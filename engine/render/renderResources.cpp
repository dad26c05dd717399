// The render device's handle table and its vertex and index buffers: slot
// allocation, locking, writing and release.  Textures are in
// renderTexture.cpp.
//
// A buffer lives either in a memory block (meshes rewritten every frame) or
// in an OpenGL buffer object.  Locking opens it for writing from offset 0:
// a buffer object is mapped write-only, a memory block is written in place.
// Writes never pass the buffer's byte size.  A buffer bound during the
// current frame may still be read by OpenGL, so locking it is refused until
// the frame ends.

#include "platform/platform.h"
#include "platform/platformAssert.h"
#include "platform/platformSystem.h"
#include "render/graphicsShader.h"
#include "render/renderDevice_local.h"

namespace {

inline GLenum bufferTarget(const ResourceSlot* slot)
{
   return slot->type == ResourceVertexBuffer ? GL_ARRAY_BUFFER_ARB : GL_ELEMENT_ARRAY_BUFFER_ARB;
}

inline U32& rememberedBinding(GLenum target)
{
   return target == GL_ARRAY_BUFFER_ARB ? gRenderDevice.boundArrayBuffer
                                        : gRenderDevice.boundElementBuffer;
}

/// After binding a buffer object to work on it, gives the target back the
/// buffer the draws expect there (none when unknown), so that a current
/// index buffer object stays bound for the next indexed draw.
void restoreBufferBinding(GLenum target)
{
   U32& remembered = rememberedBinding(target);
   if (remembered == RenderDevice::NoBufferObject)
      remembered = 0;
   gGL.BindBufferARB(target, remembered);
}

U32 indexSize(U32 indexType)
{
   return indexType == Index16 ? 2 : indexType == Index32 ? 4 : 0;
}

U32 createBuffer(U32 type, U32 format, U32 count, bool inMemory, U32 elementSize)
{
   const U64 byteSize = U64(count) * elementSize;
   if (byteSize > U32_MAX)
      return 0;
   ResourceSlot* slot = allocateSlot(type);
   if (!slot)
      return 0;
   slot->format = format;
   slot->count = count;
   slot->elementSize = elementSize;
   slot->byteSize = U32(byteSize);
   slot->writePos = -1;
   if (inMemory)
   {
      slot->data = static_cast<U8*>(memAlloc(slot->byteSize ? slot->byteSize : 1));
      if (!slot->data)
      {
         *slot = ResourceSlot();
         return 0;
      }
      return slot->handle;
   }
   const GLenum target = bufferTarget(slot);
   lockGLContext();
   gGL.GenBuffersARB(1, &slot->glBuffer);
   gGL.BindBufferARB(target, slot->glBuffer);
   gGL.BufferDataARB(target, GLsizeiptrARB(slot->byteSize), nullptr, GL_STATIC_DRAW_ARB);
   restoreBufferBinding(target);
   unlockGLContext();
   return slot->handle;
}

}  // namespace

ResourceSlot* allocateSlot(U32 type)
{
   RenderDevice& d = gRenderDevice;
   U32 index = 0;
   for (U32 i = d.searchStart; i < RenderDevice::SlotCount && !index; ++i)
      if (d.slots[i].handle == 0)
         index = i;
   for (U32 i = 1; i < d.searchStart && !index; ++i)
      if (d.slots[i].handle == 0)
         index = i;
   if (!index)
      return nullptr;

   ResourceSlot* slot = &d.slots[index];
   *slot = ResourceSlot();
   slot->handle = (d.serialCounter << 20) | index;  // the serial keeps its low 12 bits
   slot->type = type;
   ++d.serialCounter;
   d.searchStart = index + 1;
   return slot;
}

U32 createVertexBuffer(U32 format, U32 count, bool inMemory)
{
   return createBuffer(ResourceVertexBuffer, format, count, inMemory, getVertexStride(format));
}

U32 createIndexBuffer(U32 indexType, U32 count, bool inMemory)
{
   return createBuffer(ResourceIndexBuffer, indexType, count, inMemory, indexSize(indexType));
}

U32 getIndexSize(U32 indexType)
{
   return indexSize(indexType);
}

U32 lockResource(U32 handle)
{
   RenderDevice& d = gRenderDevice;
   ResourceSlot* slot = findSlot(handle);
   if (!slot)
      return 0;
   const bool usedThisFrame = d.inFrame && slot->lastUsedFrame == d.frameCounter;
   unlockResource(handle);

   switch (slot->type)
   {
   case ResourceVertexBuffer:
   case ResourceIndexBuffer:
      if (usedThisFrame)
         return 0;
      if (slot->glBuffer)
      {
         const GLenum target = bufferTarget(slot);
         lockGLContext();
         gGL.BindBufferARB(target, slot->glBuffer);
         slot->data = static_cast<U8*>(gGL.MapBufferARB(target, GL_WRITE_ONLY_ARB));
         restoreBufferBinding(target);
         unlockGLContext();
      }
      slot->writePos = 0;
      return handle;
   case ResourceTexture:
      if (usedThisFrame)
      {
         char text[256];
         strFormat(text, sizeof(text), "!!! Multiple lock on %s object: 0x%08x during frame: %i !!!",
                   "Texture", U32(uintptr_t(slot)), S32(d.frameCounter));
         platformDebugOutput(text);
      }
      slot->lockState = 0;
      return handle;
   default:
      return 0;
   }
}

S32 unlockResource(U32 handle)
{
   ResourceSlot* slot = findSlot(handle);
   if (!slot)
      return -1;
   switch (slot->type)
   {
   case ResourceVertexBuffer:
   case ResourceIndexBuffer:
      if (slot->writePos >= 0 && slot->glBuffer)
      {
         const GLenum target = bufferTarget(slot);
         lockGLContext();
         gGL.BindBufferARB(target, slot->glBuffer);
         gGL.UnmapBufferARB(target);
         restoreBufferBinding(target);
         unlockGLContext();
         slot->data = nullptr;
      }
      slot->writePos = -1;
      return 0;
   case ResourceTexture:
      slot->lockState = -1;
      return 0;
   default:
      return -1;
   }
}

S32 writeBufferData(const void* source, U32 count, U32 handle)
{
   ResourceSlot* slot = findSlot(handle);
   if (!slot || (slot->type != ResourceVertexBuffer && slot->type != ResourceIndexBuffer))
      return 0;
   const U64 bytes = U64(count) * slot->elementSize;
   if (bytes == 0)
      return 0;
   if (slot->writePos < 0 || !slot->data || !source)
   {
      AssertWarn(false, "writeBufferData: the buffer is not locked; the write is dropped");
      return 0;
   }
   if (U64(slot->writePos) + bytes > slot->byteSize)
   {
      AssertWarn(false, formatAssertText("writeBufferData: %llu bytes at offset %d pass the "
                                         "buffer's %u bytes; the write is dropped",
                                         (unsigned long long)bytes, slot->writePos,
                                         slot->byteSize));
      return 0;
   }
   memCopy(slot->data + slot->writePos, source, std::size_t(bytes));
   slot->writePos += S32(bytes);
   return 0;
}

void* getBufferData(U32 handle)
{
   ResourceSlot* slot = findSlot(handle, ResourceVertexBuffer);
   return slot ? slot->data : nullptr;
}

void releaseResource(U32 handle)
{
   RenderDevice& d = gRenderDevice;
   ResourceSlot* slot = findSlot(handle);
   if (!slot)
      return;
   unlockResource(handle);

   switch (slot->type)
   {
   case ResourceVertexBuffer:
   case ResourceIndexBuffer:
      if (slot->glBuffer)
      {
         // Deleting a bound buffer object unbinds it.
         U32& remembered = rememberedBinding(bufferTarget(slot));
         if (remembered == slot->glBuffer)
            remembered = 0;
         // Arrays that pointed into it lose their buffer: point them again.
         if (d.clientArrayBuffer == slot->glBuffer)
            d.clientPointersValid = false;
         lockGLContext();
         gGL.DeleteBuffersARB(1, &slot->glBuffer);
         unlockGLContext();
         slot->glBuffer = 0;
      }
      else
      {
         memFree(slot->data);
         slot->data = nullptr;
      }
      // A released buffer stops being current, so that no draw reaches its
      // storage and a new buffer in the same slot is bound afresh.
      if (d.currentVertexBuffer == slotIndex(slot))
         d.currentVertexBuffer = 0;
      if (d.currentIndexBuffer == slotIndex(slot))
         d.currentIndexBuffer = 0;
      break;
   case ResourceTexture:
      if (slot->glTexture)
      {
         lockGLContext();
         gGL.DeleteTextures(1, &slot->glTexture);
         unlockGLContext();
         slot->glTexture = 0;
      }
      // The deleted texture may have been bound: forget what was applied.
      invalidateRenderState();
      d.clientArrays = 0;
      d.boundArrayBuffer = RenderDevice::NoBufferObject;
      d.boundElementBuffer = RenderDevice::NoBufferObject;
      break;
   default:
      break;
   }
   *slot = ResourceSlot();
}
