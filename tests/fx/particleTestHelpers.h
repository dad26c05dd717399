#pragma once
// What the particle tests share: a particle kind that notes its updates and
// draws, and a draw path that records what reaches it.

#include "game/fx/particle.h"
#include "game/fx/particleDraw.h"
#include "game/fx/particleEmitter.h"
#include "game/fx/particleEmitterData.h"
#include "render/glRecorder.h"
#include "render/renderDevice.h"
#include "dgl/gBitmap.h"
#include "dgl/textureManager.h"
#include "core/resourceManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/// The texture manager with device textures over the recorded OpenGL, for
/// as long as it lives.
struct TextureDeviceScope
{
   GLRecorder recorder;
   TextureDeviceScope()
   {
      TextureManager::create();
      registerBitmapResourceTypes(*ResourceMgr::getShared());
      TextureManager::setDevice(getRenderTextureDevice());
   }
   ~TextureDeviceScope()
   {
      ResourceMgr::getShared()->clear();
      TextureManager::setDevice(nullptr);
      TextureManager::destroy();
      ResourceMgr::destroyShared();
   }
};

/// Everything a draw path was asked, in order: "push", "pop",
/// "begin BLEND TEXTURE COUNT", "end" and one "quad" entry per quad.
struct RecordingDrawPath : ParticleDrawPath
{
   struct Quad
   {
      Point3F corners[4];
      Point2F texCoords[4];
      ColorI color;
   };
   std::vector<std::string> calls;
   std::vector<Quad> quads;

   RecordingDrawPath() { setParticleDrawPath(this); }
   ~RecordingDrawPath() override { setParticleDrawPath(nullptr); }

   void pushBatchState() override { calls.push_back("push"); }
   void popBatchState() override { calls.push_back("pop"); }
   void beginBatch(S32 blendMode, U32 texture, U32 quadCount) override
   {
      calls.push_back("begin " + std::to_string(blendMode) + " " + std::to_string(texture) + " " +
                      std::to_string(quadCount));
   }
   void endBatch() override { calls.push_back("end"); }
   void quad(const Point3F corners[4], const Point2F texCoords[4], const ColorI& color) override
   {
      Quad q;
      for (U32 i = 0; i < 4; ++i)
      {
         q.corners[i] = corners[i];
         q.texCoords[i] = texCoords[i];
      }
      q.color = color;
      quads.push_back(q);
      calls.push_back("quad");
   }
};

/// A particle that notes the ms of its updates and draws itself as a named
/// entry in a shared log.
class TestParticle : public NewParticle
{
public:
   void init(const MatrixF& transform, const Point3F& emitterVelocity,
             NewParticleDataBlock* dataBlock, SimSet* group) override
   {
      NewParticle::init(transform, emitterVelocity, dataBlock, group);
      updatedMs = 0;
      updates = 0;
      serial = nextSerial()++;
   }
   void update(U32 ms) override
   {
      updatedMs += ms;
      ++updates;
      NewParticle::update(ms);
   }
   void BeginParticles(U32 count) override
   {
      log().push_back("begin " + std::to_string(count) + " key " + std::to_string(key));
   }
   void EndParticles() override { log().push_back("end key " + std::to_string(key)); }
   void render(const ParticleView&) override { log().push_back("draw " + std::to_string(serial)); }
   S32 DrawKey() override { return key; }

   static std::vector<std::string>& log()
   {
      static std::vector<std::string> entries;
      return entries;
   }
   static U32& nextSerial()
   {
      static U32 serial = 0;
      return serial;
   }

   U32 updatedMs = 0;
   U32 updates = 0;
   U32 serial = 0;
   S32 key = 0;
};

class TestParticleData : public NewParticleDataBlock
{
   typedef NewParticleDataBlock Parent;

public:
   TestParticleData() { isBatchRendered = true; }
   NewParticle* AllocateParticle(NewParticleEmitter* emitter) override
   {
      return pool.allocate(emitter);
   }
   void ReleaseParticle(NewParticle* particle) override { pool.release(particle); }
   DECLARE_CONOBJECT(TestParticleData);

   ParticlePool<TestParticle> pool;
};

/// An emitter datablock with one slot of the given particle datablock.
struct OneSlotEmitter
{
   NewParticleEmitterDataBlock emitterData;
   NewParticleEmitter* emitter = nullptr;

   explicit OneSlotEmitter(NewParticleDataBlock* particleData, S32 lifetime = 0)
   {
      emitterData.lifetime = lifetime;
      emitterData.particleDataBlocks[0] = particleData;
      emitter = emitterData.createEmitter();
      emitter->setDataBlock(&emitterData);
   }
   ~OneSlotEmitter() { delete emitter; }
   OneSlotEmitter(const OneSlotEmitter&) = delete;
   OneSlotEmitter& operator=(const OneSlotEmitter&) = delete;

   void emit(U32 ms, const Point3F& at = Point3F(0, 0, 0))
   {
      MatrixF transform;
      transform.setPosition(at);
      emitter->emitParticles(true, transform, Point3F(0, 0, 0), ms, nullptr);
   }
   std::vector<TestParticle*> particles() const
   {
      std::vector<TestParticle*> out;
      for (NewParticle* p = emitter->getBatchedParticles(); p; p = p->next)
         out.push_back(static_cast<TestParticle*>(p));
      return out;
   }
};
