/*
 * Turns the particles' batch and quad calls into render device calls, and keeps the one pointer
 * that decides which path receives them. Each batch is one device primitive, and a flag remembers
 * whether it is open.
 */
#include "game/fx/particleDraw.h"

#include "render/renderDevice.h"

namespace {

class DeviceDrawPath final : public ParticleDrawPath
{
public:
   void pushBatchState() override
   {
      pushRenderState();
      setBlendMode(1);
      setTextureCombineMode(4);
      setDepthWrite(0);
      setDepthFunc(4);
      setCullMode(0);
   }
   void popBatchState() override { popRenderState(); }
   void beginBatch(S32 blendMode, U32 texture, U32 quadCount) override
   {
      setBlendMode(blendMode);
      setTextureCombineMode(4);
      setTexture(texture, 0);
      // Each quad takes four vertices, so a batch of 128 quads asks for 512.
      beginPrimitive(PrimQuads, VertexPCT, quadCount * 4);
      mOpen = true;
   }
   void endBatch() override
   {
      // Closing twice, or without a batch, must not end a primitive that was not begun.
      if (!mOpen)
         return;
      endPrimitive();
      mOpen = false;
   }
   void quad(const Point3F corners[4], const Point2F texCoords[4], const ColorI& color) override
   {
      if (!mOpen)
         return;
      // The writer fills each vertex in the format's order: position,
      // colour, texture coordinate.
      for (U32 i = 0; i < 4; ++i)
      {
         vertex3f(corners[i].x, corners[i].y, corners[i].z);
         color4ub(color.red, color.green, color.blue, color.alpha);
         texCoord2f(texCoords[i].x, texCoords[i].y);
      }
   }

private:
   bool mOpen = false;
};

DeviceDrawPath sDevicePath;
ParticleDrawPath* sPath = &sDevicePath;

} // namespace

ParticleDrawPath& getParticleDrawPath() { return *sPath; }

// The path is not owned here: it has to outlive its use or be replaced first.
void setParticleDrawPath(ParticleDrawPath* path) { sPath = path ? path : &sDevicePath; }
