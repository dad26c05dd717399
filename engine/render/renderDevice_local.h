#pragma once
// The render device's record, shared by the device's source files.  Nothing
// outside render/ includes this: other code goes through renderDevice.h.
//
// The record holds no pointer into itself (stacks and slots are named by
// index), so a fresh RenderDevice can be assigned over the one in use.

#include "platformSDL/glCapabilities.h"
#include "platformSDL/platformVideo.h"
#include "render/glDispatch.h"
#include "render/renderDevice.h"

/// One render-state record.  The dirty group of each field is in the comment.
struct RenderState
{
   S32 colorWrite = 1;      ///< colour group
   S32 alphaWrite = 1;      ///< colour group
   S32 alphaTest = 0;       ///< colour group
   S32 depthWrite = 1;      ///< depth group
   S32 depthMode = 4;       ///< depth group
   S32 polygonOffset = 0;   ///< depth group
   S32 stencilMode = 0;     ///< stencil group
   S32 stencilBit = 0;      ///< stencil group
   S32 scissorEnable = 0;   ///< scissor group
   RectF scissorRect;       ///< scissor group
   S32 fillMode = 2;        ///< raster group
   S32 cullMode = 0;        ///< raster group
   S32 lineFlag = 0;        ///< line group
   F32 lineWidth = 1.0f;    ///< line group
   F32 pointSize = 1.0f;    ///< line group
   S32 blendMode = 1;       ///< blend group
   S32 textureCombineMode = 2;             ///< texture group
   U32 textures[2] = {0, 0};               ///< texture group
   ColorF constantColor{1, 1, 1, 1};       ///< texture group
   void* userPointer = nullptr;            ///< texture group
};

enum DirtyGroup : U32
{
   DirtyColor,
   DirtyDepth,
   DirtyStencil,
   DirtyScissor,
   DirtyRaster,
   DirtyLine,
   DirtyBlend,
   DirtyTexture,
   DirtyGroupCount
};

struct MatrixStack
{
   U32 base;      ///< index of the first matrix in RenderDevice::matrices
   U32 top;       ///< index of the current matrix
   S32 depth;
   S32 capacity;
   U32 serial;
   bool changed;
};

enum ResourceType : U32
{
   ResourceFree = 0,
   ResourceTexture = 1,
   ResourceVertexBuffer = 2,
   ResourceIndexBuffer = 3,
};

/// A slot of the handle table; the texture and buffer parts share the slot.
struct ResourceSlot
{
   U32 handle = 0;  ///< the handle owning the slot; 0 when free
   U32 type = ResourceFree;
   U32 lastUsedFrame = 0;  ///< the frame counter when last bound or asked for

   // Textures.
   U32 target = 0;
   U32 glTexture = 0;
   U32 format = 0;  ///< texture format word, vertex format word or index type
   S32 lockState = -1;
   U32 width = 0, height = 0;
   U8 faces = 0, mipLevels = 0;
   U8 wrap = 1, filter = 4, anisotropy = 1, mipMode = 7;
   U8 samplerDirty = 1;

   // Vertex and index buffers.
   U32 glBuffer = 0;  ///< 0 when the buffer lives in memory
   U32 count = 0;
   U32 elementSize = 0;
   U32 byteSize = 0;
   U8* data = nullptr;  ///< the memory block, or the mapped pointer while locked
   S32 writePos = -1;   ///< -1 unlocked, else bytes written since the lock
};

/// The open immediate primitive.
struct ImmediatePrimitive
{
   U32 type = 0;
   U32 format = 0;
   U32 stride = 0;
   U32 capacity = 0;  ///< bytes
   U8* vertices = nullptr;
   U32 offset = 0;    ///< bytes written
   bool frameMemory = false;
   U32 waterMark = 0;  ///< the frame allocator's mark to restore
   bool overflowReported = false;
};

enum VertexSourceMode : U32
{
   SourceNone,
   SourceImmediate,
   SourceUserArrays,
   SourceVertexBuffer,
};

class RenderDevice
{
public:
   enum : U32
   {
      StateDepth = 8,
      StackCount = 4,
      ProjectionCapacity = 8,
      ViewCapacity = 8,
      WorldCapacity = 64,
      TextureMatrixCapacity = 8,
      MatrixStorage = ProjectionCapacity + ViewCapacity + WorldCapacity + TextureMatrixCapacity,
      ViewportDepth = 8,
      SlotCount = 16384,
      StaticVertices = 32,
      WidestVertex = 36,
      NoBufferObject = 0xffffff,  ///< a remembered binding that matches no buffer
   };

   RenderDevice();

   // Render state.
   RenderState states[StateDepth];
   U32 current = 0;  ///< index of the top record
   S32 depth = 1;
   U8 dirty[DirtyGroupCount];
   bool stateTrackingSuspended = false;
   bool matrixTrackingSuspended = false;

   // Matrices and the viewport.
   MatrixStack stacks[StackCount];
   MatrixF matrices[MatrixStorage];
   RectF viewports[ViewportDepth];
   S32 viewportDepth = 1;
   MatrixF modelview;  ///< product 12, computed on request
   MatrixF full;       ///< product 13, computed on request

   // Frames.
   U32 frameCounter = 0;
   bool inFrame = false;
   U32 stencilBits = 0;  ///< of the frame buffer, asked once
   bool stencilBitsKnown = false;
   U32 nextStencilBit = 0;
   F32 texGenS[4] = {0, 0, 0, 0};
   F32 texGenT[4] = {0, 0, 0, 0};

   // Resources.  A slot whose handle is 0 is free, whatever else it holds:
   // allocateSlot gives a slot its defaults when it takes it, so the slots
   // start as zero bytes (see the constructor) instead of 16384 records of
   // defaults written at start-up.
   union
   {
      ResourceSlot slots[SlotCount];
   };
   U32 searchStart = 1;
   U32 serialCounter = 0;
   U32 currentVertexBuffer = 0;  ///< slot index, 0 none
   U32 currentIndexBuffer = 0;   ///< slot index, 0 none
   U32 boundArrayBuffer = 0;     ///< OpenGL name last bound, or NoBufferObject
   U32 boundElementBuffer = 0;

   // Vertex sources.
   U32 clientArrays = 0;  ///< format word last applied to the client arrays; 0 unknown
   bool clientPointersValid = false;  ///< whether the three below still hold:
   const void* clientData = nullptr;  ///< what the arrays last pointed at ...
   U32 clientStride = 0;
   U32 clientArrayBuffer = 0;         ///< ... with this array buffer bound
   U32 sourceMode = SourceNone;
   ImmediatePrimitive prim;
   U8 staticVertices[StaticVertices * WidestVertex];
   U32 userFormat = 0;
   const void* userData = nullptr;
   U32 userCount = 0;
   U32 userStride = 0;
   GLUquadric* sphereQuadric = nullptr;
   GLUquadric* cylinderQuadric = nullptr;

   /// The window's size in pixels (OpenGL's window coordinates run upward
   /// from its bottom): the display device's current mode.  Tests without a
   /// window give their own.
   Point2I (*windowSize)() = Video::getWindowSize;

   RenderState& state() { return states[current]; }
   MatrixF& top(U32 stack) { return matrices[stacks[stack].top]; }
   RectF& viewport() { return viewports[viewportDepth - 1]; }
};

extern RenderDevice gRenderDevice;

/// The slot of a valid handle of the given type (any type for ResourceFree),
/// else null.
inline ResourceSlot* findSlot(U32 handle, U32 type = ResourceFree)
{
   const U32 index = handle & 0xfffff;
   if (handle == 0 || index >= RenderDevice::SlotCount)
      return nullptr;
   ResourceSlot* slot = &gRenderDevice.slots[index];
   if (slot->handle != handle || (type != ResourceFree && slot->type != type))
      return nullptr;
   return slot;
}

inline U32 slotIndex(const ResourceSlot* slot)
{
   return U32(slot - gRenderDevice.slots);
}

/// Takes the next free slot (the search starts after the last slot taken and
/// wraps) for a resource of the given type; null when the table is full.
ResourceSlot* allocateSlot(U32 type);

/// 2 or 4 bytes for the index types, 0 for any other.
U32 getIndexSize(U32 indexType);

/// Points OpenGL's client arrays at data in the given layout, switching only
/// the arrays whose use changed since the last call.
void setClientArrays(const void* data, U32 format, U32 stride);

/// Swaps the rows of 32-bit pixels top for bottom, setting the top byte
/// (alpha) of every pixel of the swapped rows to 0xff; the middle row of an
/// odd height stays as it is.
void flipRowsOpaque(U8* pixels, U32 width, U32 height);
