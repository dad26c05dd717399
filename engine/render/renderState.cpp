// The render device's record, its render-state setters and stack, the dirty
// groups and the preparation every draw runs.

#include "render/graphicsShader.h"
#include "render/renderDevice_local.h"

#include <cstring>

// Render settings live in a stack of RenderState records inside gRenderDevice. A setter writes the
// top record and marks its dirty group, without calling OpenGL; pushing copies the top record and
// popping goes back to the one below. Before a draw, prepareDraw folds the dirty groups and the
// changed matrix stacks into pendingApplyFlags and then binds the shader. Whatever disturbs
// OpenGL's state from outside has to call an invalidate function, or the next fold will report
// nothing to apply.
RenderDevice gRenderDevice;
// Folding only ORs bits in, so a change folded by one prepareDraw is not lost when a later one
// finds nothing new.
U32 pendingApplyFlags = 0;

RenderDevice::RenderDevice()
{
   // Every group starts dirty, so that the first fold reports all of them instead of relying on
   // OpenGL's defaults.
   memset(dirty, 1, sizeof(dirty));
   // Listed in the order of the stack indices, since stacks[i] takes capacities[i].
   const U32 capacities[StackCount] = {ProjectionCapacity, ViewCapacity, WorldCapacity,
                                       TextureMatrixCapacity};
   // The stacks take consecutive ranges: the second starts at ProjectionCapacity, the third at
   // ProjectionCapacity + ViewCapacity.
   U32 base = 0;
   for (U32 i = 0; i < StackCount; ++i)
   {
      stacks[i] = {base, base, 1, S32(capacities[i]), 1, true};
      base += capacities[i];
   }
   viewports[0] = RectF(0, 0, 1, 1);
   memset(staticVertices, 0, sizeof(staticVertices));
   // The program's device lives in static storage, which is zero before any
   // constructor runs: only other records (tests make fresh ones) are
   // cleared, so that the start-up touches none of the slots' pages.
   if (this != &gRenderDevice)
      memset(static_cast<void*>(slots), 0, sizeof(slots));
}

RenderDevice& getRenderDevice()
{
   return gRenderDevice;
}

namespace {

inline RenderState& currentState()
{
   // The reference names the wrong record after a push or pop, so it is fetched anew for each
   // call.
   return gRenderDevice.states[gRenderDevice.current];
}

inline void markDirty(DirtyGroup group)
{
   gRenderDevice.dirty[group] = 1;
}

/// The common setter rule: store and mark only a value in 0..max that
/// differs from the stored one.
S32 setRangedField(S32 RenderState::*field, S32 value, S32 max, DirtyGroup group)
{
   RenderState& state = currentState();
   const S32 old = state.*field;
   // A value out of range is dropped silently: setAlphaTest(3) changes nothing. The old value
   // comes back either way, so the result does not tell whether the new one was taken.
   if (value >= 0 && value <= max && value != old)
   {
      state.*field = value;
      markDirty(group);
   }
   return old;
}

/// Widths and sizes: stored when above 0 and different (NaN compares false).
F32 setPositiveField(F32 RenderState::*field, F32 value, DirtyGroup group)
{
   RenderState& state = currentState();
   const F32 old = state.*field;
   if (value > 0.0f && value != old)
   {
      state.*field = value;
      markDirty(group);
   }
   return old;
}

}  // namespace

// The returned old value can be passed back later to restore the setting. Settings that share a
// group are marked together: a change of colour write also marks alpha write and alpha test.
S32 setColorWrite(S32 on) { return setRangedField(&RenderState::colorWrite, on, 1, DirtyColor); }
S32 setAlphaWrite(S32 on) { return setRangedField(&RenderState::alphaWrite, on, 1, DirtyColor); }
S32 setAlphaTest(S32 mode) { return setRangedField(&RenderState::alphaTest, mode, 2, DirtyColor); }
S32 setDepthWrite(S32 on) { return setRangedField(&RenderState::depthWrite, on, 1, DirtyDepth); }
S32 setDepthFunc(S32 mode) { return setRangedField(&RenderState::depthMode, mode, 8, DirtyDepth); }
S32 setPolygonOffsetMode(S32 mode)
{
   return setRangedField(&RenderState::polygonOffset, mode, 2, DirtyDepth);
}
S32 setStencilMode(S32 mode)
{
   return setRangedField(&RenderState::stencilMode, mode, 2, DirtyStencil);
}
S32 setScissorEnable(S32 on)
{
   return setRangedField(&RenderState::scissorEnable, on, 1, DirtyScissor);
}
S32 setFillMode(S32 mode) { return setRangedField(&RenderState::fillMode, mode, 2, DirtyRaster); }
S32 setCullMode(S32 mode) { return setRangedField(&RenderState::cullMode, mode, 2, DirtyRaster); }
S32 setLineFlag(S32 on) { return setRangedField(&RenderState::lineFlag, on, 1, DirtyLine); }
F32 setLineWidth(F32 width) { return setPositiveField(&RenderState::lineWidth, width, DirtyLine); }
F32 setPointSize(F32 size) { return setPositiveField(&RenderState::pointSize, size, DirtyLine); }
S32 setBlendMode(S32 mode) { return setRangedField(&RenderState::blendMode, mode, 4, DirtyBlend); }
S32 setTextureCombineMode(S32 mode)
{
   return setRangedField(&RenderState::textureCombineMode, mode, 5, DirtyTexture);
}

// The stencil bit, the scissor rectangle, the constant colour and the user
// pointer are stored and marked unconditionally: callers set them right
// before drawing and rely on the group being applied.
S32 setStencilBit(S32 bit)
{
   RenderState& state = currentState();
   const S32 old = state.stencilBit;
   state.stencilBit = bit;
   markDirty(DirtyStencil);
   return old;
}

RectF setScissorRect(const RectF& rect)
{
   RenderState& state = currentState();
   const RectF old = state.scissorRect;
   state.scissorRect = rect;
   markDirty(DirtyScissor);
   return old;
}

ColorF setTextureEnvColor(const ColorF& color)
{
   RenderState& state = currentState();
   const ColorF old = state.constantColor;
   state.constantColor = color;
   markDirty(DirtyTexture);
   return old;
}

void* setUserPointer(void* pointer)
{
   RenderState& state = currentState();
   void* old = state.userPointer;
   state.userPointer = pointer;
   markDirty(DirtyTexture);
   return old;
}

U32 setTexture(U32 handle, U32 stage)
{
   // Handle 0 stands for no texture, as allocateSlot never hands it out. The handle is stored
   // without looking it up.
   if (stage > 1)
      return 0;
   RenderState& state = currentState();
   const U32 old = state.textures[stage];
   if (handle != old)
   {
      state.textures[stage] = handle;
      markDirty(DirtyTexture);
   }
   return old;
}

S32 getColorWrite() { return currentState().colorWrite; }
S32 getAlphaWrite() { return currentState().alphaWrite; }
S32 getAlphaTest() { return currentState().alphaTest; }
S32 getDepthWrite() { return currentState().depthWrite; }
S32 getDepthFunc() { return currentState().depthMode; }
S32 getPolygonOffsetMode() { return currentState().polygonOffset; }
S32 getStencilMode() { return currentState().stencilMode; }
S32 getStencilBit() { return currentState().stencilBit; }
S32 getScissorEnable() { return currentState().scissorEnable; }
RectF getScissorRect() { return currentState().scissorRect; }
S32 getFillMode() { return currentState().fillMode; }
S32 getCullMode() { return currentState().cullMode; }
S32 getLineFlag() { return currentState().lineFlag; }
F32 getLineWidth() { return currentState().lineWidth; }
F32 getPointSize() { return currentState().pointSize; }
S32 getBlendMode() { return currentState().blendMode; }
S32 getTextureCombineMode() { return currentState().textureCombineMode; }
U32 getTexture(U32 stage) { return stage > 1 ? 0 : currentState().textures[stage]; }
ColorF getTextureEnvColor() { return currentState().constantColor; }
void* getUserPointer() { return currentState().userPointer; }

void pushRenderState()
{
   RenderDevice& d = gRenderDevice;
   // At full depth the push does nothing and reports nothing, so callers must keep their nesting
   // below StateDepth.
   if (d.depth >= S32(RenderDevice::StateDepth))
      return;
   // The new level starts as a copy, so nothing differs from before and no group needs marking.
   d.states[d.current + 1] = d.states[d.current];
   ++d.current;
   ++d.depth;
}

void popRenderState()
{
   RenderDevice& d = gRenderDevice;
   // The bottom record is never popped, so there is always a current one.
   if (d.depth <= 1)
      return;
   --d.current;
   --d.depth;
   // The uncovered record may differ in any group from what was last applied; all are marked
   // rather than compared.
   invalidateRenderState();
}

void foldRenderState()
{
   RenderDevice& d = gRenderDevice;
   // While tracking is suspended the marks stay in place, so a fold after resuming still finds
   // them.
   if (d.stateTrackingSuspended)
      return;
   U32 bits = 0;
   // A group's bit is its index: group 3 sets 1 << 3 = 8. The matrix flags share this word and
   // must not overlap these bits.
   for (U32 group = 0; group < DirtyGroupCount; ++group)
      bits |= U32(d.dirty[group] != 0) << group;
   pendingApplyFlags |= bits;
   memset(d.dirty, 0, sizeof(d.dirty));
}

void foldMatrixChanges()
{
   MatrixStack* stacks = gRenderDevice.stacks;
   if (stacks[MatrixProjection].changed)
   {
      pendingApplyFlags |= PendingProjection;
      stacks[MatrixProjection].changed = false;
   }
   // OpenGL has a single modelview matrix, so a change in either stack asks for the product again,
   // and both marks are cleared together.
   if (stacks[MatrixView].changed || stacks[MatrixWorld].changed)
   {
      pendingApplyFlags |= PendingModelview;
      stacks[MatrixView].changed = false;
      stacks[MatrixWorld].changed = false;
   }
   if (stacks[MatrixTexture].changed)
   {
      pendingApplyFlags |= PendingTextureMatrix;
      stacks[MatrixTexture].changed = false;
   }
}

void prepareDraw(U32 flags)
{
   RenderDevice& d = gRenderDevice;
   // The matrix suspension is tested here, the state suspension inside foldRenderState. A direct
   // call of foldMatrixChanges therefore folds even while suspended.
   if (!d.matrixTrackingSuspended && (flags & PrepareMatrices))
      foldMatrixChanges();
   if (flags & PrepareState)
      foldRenderState();
   // Folding comes first, so that pendingApplyFlags is up to date when the shader is bound.
   if (!d.stateTrackingSuspended)
      bindShader(&GraphicsShader::instance, 0);
}

void invalidateRenderState()
{
   memset(gRenderDevice.dirty, 1, sizeof(gRenderDevice.dirty));
}

void invalidateMatrices()
{
   for (MatrixStack& stack : gRenderDevice.stacks)
      stack.changed = true;
}

void resetRenderDevice(U32 flags)
{
   RenderDevice& d = gRenderDevice;
   if (flags & PrepareMatrices)
      invalidateMatrices();
   if (flags & PrepareState)
      invalidateRenderState();
   // Done whatever the flags. NoBufferObject means the binding is unknown, unlike 0, which means
   // none is bound; restoreBufferBinding turns it into 0 when it next runs.
   d.clientArrays = 0;
   d.boundArrayBuffer = RenderDevice::NoBufferObject;
   d.boundElementBuffer = RenderDevice::NoBufferObject;
}

void suspendStateTracking(U32 flags)
{
   // Bit 1 stands for render state, bit 2 for matrices, so 3 suspends both. The switches are not
   // counted: one resume ends any number of suspends.
   if (flags & 1)
      gRenderDevice.stateTrackingSuspended = true;
   if (flags & 2)
      gRenderDevice.matrixTrackingSuspended = true;
}

void resumeStateTracking(U32 flags)
{
   if (flags & 1)
      gRenderDevice.stateTrackingSuspended = false;
   if (flags & 2)
      gRenderDevice.matrixTrackingSuspended = false;
}
