// The particle system's frame: 1,000, 10,000 and 100,000 live sprite
// particles over four textures and two blend modes (two emitters of four
// slots), each frame one 32 ms step of emission, ageing, the particle
// update and the building of the sorted batches into a draw path that only
// counts what it is given.  Reported per live particle, for
//
//   - the datablock pools of 512 (the engine's path);
//   - a std::unique_ptr per particle (new on birth, delete on death);
//   - std::pmr::unsynchronized_pool_resource;
//
// then the churn alone (one death and one birth per step on a ring of live
// particles, without the particle's init), the record sort against
// std::stable_sort on the same records, and the heap allocations of the
// measured frames of the pools (none once warm).  With DISPLAY set (and
// SDL_VIDEODRIVER=x11) it then opens the game's window and draws 10,000
// sprite particles a frame through the render device's batches against one
// glDrawArrays of the same quads.
//
//   bench_particles [ROUNDS]
#include "../benchCounting.h"
#include "../benchFrames.h"
#include "dgl/gBitmap.h"
#include "dgl/textureManager.h"
#include "game/fx/particleDraw.h"
#include "game/fx/particleEmitter.h"
#include "game/fx/particleEmitterData.h"
#include "game/fx/spriteParticle.h"
#include "math/mRandom.h"
#include "render/glDispatch.h"
#include "scenes/renderScenes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <memory_resource>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// --- particles with fake texture keys -------------------------------------------------

/// A sprite whose draw key stands for one of four textures of one blend
/// mode without a device texture behind it.
class BenchSprite : public SpriteParticle
{
public:
   S32 DrawKey() override;
};

class BenchSpriteData : public SpriteParticleDataBlock
{
public:
   BenchSpriteData(U32 fakeTexture, bool alphaBlended) : fakeHandle(fakeTexture)
   {
      inverseAlpha = alphaBlended;
      textureName[0] = StringTable::EmptyString;
      lifetime = 1000;
      billboard = true;
      ejectionVelocity = 2.0f;
      ejectionVelocityVariance = 1.0f;
      phiVariance = 60.0f;
      drag = 0.2f;
      gravity = 0.1f;
      for (U32 k = 0; k < KeyCount; ++k)
      {
         spinRate[k] = 30.0f;
         sizeX[k] = 0.5f + 0.1f * F32(k);
      }
      color[4] = ColorF(1, 1, 1, 0);
   }
   NewParticle* AllocateParticle(NewParticleEmitter* emitter) override
   {
      return pool.allocate(emitter);
   }
   void ReleaseParticle(NewParticle* particle) override { pool.release(particle); }

   U32 fakeHandle;
   ParticlePool<BenchSprite> pool;
};

S32 BenchSprite::DrawKey()
{
   const BenchSpriteData* data = static_cast<const BenchSpriteData*>(textureData);
   return data->inverseAlpha ? S32(data->fakeHandle) : ~S32(data->fakeHandle);
}

/// Births and deaths through new and delete, a unique_ptr owning each
/// particle between them.
class UniqueSpriteData : public BenchSpriteData
{
public:
   using BenchSpriteData::BenchSpriteData;
   NewParticle* AllocateParticle(NewParticleEmitter* emitter) override
   {
      auto particle = std::make_unique<BenchSprite>();
      particle->emitter = emitter;
      return particle.release();
   }
   void ReleaseParticle(NewParticle* particle) override
   {
      std::unique_ptr<BenchSprite> owned(static_cast<BenchSprite*>(particle));
   }
};

/// Births and deaths through a pool resource of the standard library.
class PmrSpriteData : public BenchSpriteData
{
public:
   using BenchSpriteData::BenchSpriteData;
   NewParticle* AllocateParticle(NewParticleEmitter* emitter) override
   {
      void* memory = resource.allocate(sizeof(BenchSprite), alignof(BenchSprite));
      auto* particle = new (memory) BenchSprite;
      particle->emitter = emitter;
      return particle;
   }
   void ReleaseParticle(NewParticle* particle) override
   {
      auto* sprite = static_cast<BenchSprite*>(particle);
      sprite->~BenchSprite();
      resource.deallocate(sprite, sizeof(BenchSprite), alignof(BenchSprite));
   }
   std::pmr::unsynchronized_pool_resource resource;
};

/// Counts what reaches it; allocates nothing.
struct CountingDrawPath : ParticleDrawPath
{
   U64 quads = 0;
   U64 batches = 0;
   F32 sink = 0;
   void pushBatchState() override {}
   void popBatchState() override {}
   void beginBatch(S32, U32, U32) override { ++batches; }
   void endBatch() override {}
   void quad(const Point3F corners[4], const Point2F*, const ColorI& color) override
   {
      ++quads;
      sink += corners[2].x + color.alpha;
   }
};

enum class Strategy
{
   Pools,
   UniquePtr,
   Pmr,
};
const char* strategyName(Strategy s)
{
   return s == Strategy::Pools ? "pools of 512" : s == Strategy::UniquePtr ? "unique_ptr" : "pmr pool";
}

std::unique_ptr<BenchSpriteData> makeData(Strategy s, U32 texture, bool alpha)
{
   switch (s)
   {
   case Strategy::UniquePtr: return std::make_unique<UniqueSpriteData>(texture, alpha);
   case Strategy::Pmr: return std::make_unique<PmrSpriteData>(texture, alpha);
   default: return std::make_unique<BenchSpriteData>(texture, alpha);
   }
}

/// Two emitters (additive, alpha-blended) of four slots, one texture each,
/// emitting about `live` particles that live a second.
struct Scene
{
   std::vector<std::unique_ptr<BenchSpriteData>> particleData;
   NewParticleEmitterDataBlock emitterData[2];
   NewParticleEmitter* emitters[2] = {};
   MatrixF at[2];

   Scene(Strategy strategy, U32 live)
   {
      for (U32 e = 0; e < 2; ++e)
      {
         for (U32 slot = 0; slot < 4; ++slot)
         {
            particleData.push_back(makeData(strategy, 1 + slot, e == 1));
            BenchSpriteData& data = *particleData.back();
            // Eight datablocks, a second of life: live / 8 births a second each.
            data.period = 8;
            data.particlesPerPeriod = S32(live / 1000);
            emitterData[e].particleDataBlocks[slot] = &data;
         }
         emitters[e] = emitterData[e].createEmitter();
         emitters[e]->setDataBlock(&emitterData[e]);
         at[e].setPosition(Point3F(F32(e) * 4.0f, 10.0f, 0.0f));
      }
   }
   ~Scene()
   {
      for (NewParticleEmitter* emitter : emitters)
         delete emitter;
   }

   void step(U32 frame)
   {
      for (U32 e = 0; e < 2; ++e)
      {
         // The emitters wander a little so batches spread along a path.
         at[e].setPosition(Point3F(F32(e) * 4.0f + F32(frame % 50) * 0.02f, 10.0f, 0.0f));
         emitters[e]->emitParticles(true, at[e], Point3F(0, 0, 0), 32, nullptr);
         emitters[e]->advanceTime(0.032f);
      }
   }
   void draw()
   {
      for (NewParticleEmitter* emitter : emitters)
         emitter->renderGuiParticles();
   }
   U32 liveCount() const { return emitters[0]->getParticleCount() + emitters[1]->getParticleCount(); }
};

struct FrameResult
{
   double nsPerParticle = 1e30;
   U32 live = 0;
   U64 allocations = 0;
};

FrameResult measureFrame(Strategy strategy, U32 live, U32 frames)
{
   globalRandom.setSeed(1234);
   Scene scene(strategy, live);
   CountingDrawPath path;
   setParticleDrawPath(&path);
   U32 frame = 0;
   // Warm up past the particles' lifetime: the pools and record arrays grow.
   for (; frame < 50; ++frame)
   {
      scene.step(frame);
      scene.draw();
   }
   FrameResult result;
   U64 liveSum = 0;
   const U64 newsBefore = gNews.load();
   double ns = 0;
   for (U32 i = 0; i < frames; ++i, ++frame)
   {
      const Clock::time_point start = Clock::now();
      scene.step(frame);
      scene.draw();
      ns += std::chrono::duration<double, std::nano>(Clock::now() - start).count();
      liveSum += scene.liveCount();
   }
   result.allocations = gNews.load() - newsBefore;
   result.live = U32(liveSum / frames);
   result.nsPerParticle = ns / double(liveSum);
   setParticleDrawPath(nullptr);
   if (path.sink == 12345.0f)
      std::printf(" ");
   return result;
}

/// ns per death-and-birth on a ring of `live` particles, without init.
double measureChurn(Strategy strategy, U32 live, U32 steps)
{
   std::unique_ptr<BenchSpriteData> data = makeData(strategy, 1, false);
   std::vector<NewParticle*> ring(live);
   for (NewParticle*& particle : ring)
      particle = data->AllocateParticle(nullptr);
   // Deaths come in a scattered order, as particles of random lifetimes die.
   MRandomLCG random(5);
   const Clock::time_point start = Clock::now();
   for (U32 i = 0; i < steps; ++i)
   {
      NewParticle*& slot = ring[U32(random.randI()) % live];
      data->ReleaseParticle(slot);
      slot = data->AllocateParticle(nullptr);
      slot->age = U16(i);
   }
   const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
   for (NewParticle* particle : ring)
      data->ReleaseParticle(particle);
   return ns / double(steps);
}

void measureSort(U32 count, int rounds)
{
   MRandomLCG random(9);
   std::vector<ParticleSortRecord> records(count);
   for (U32 i = 0; i < count; ++i)
   {
      const S32 key = S32(random.randI() % 8) - 4;
      const U16 age = U16(random.randI() % 1000);
      records[i] = {(U64(U32(key) ^ 0x80000000u) << 16) | U64(0xFFFFu - age),
                    reinterpret_cast<NewParticle*>(uintptr_t(i + 1))};
   }
   std::vector<ParticleSortRecord> work(count), scratch(count);
   double ours = 1e30, theirs = 1e30;
   for (int round = 0; round < rounds; ++round)
   {
      work = records;
      Clock::time_point start = Clock::now();
      sortParticleRecords(work.data(), scratch.data(), count);
      ours = std::min(ours, std::chrono::duration<double, std::micro>(Clock::now() - start).count());
      work = records;
      start = Clock::now();
      std::stable_sort(work.begin(), work.end(), [](const ParticleSortRecord& a,
                                                    const ParticleSortRecord& b) {
         return a.key < b.key;
      });
      theirs =
         std::min(theirs, std::chrono::duration<double, std::micro>(Clock::now() - start).count());
   }
   std::printf("sort %6u records: %9.1f us, std::stable_sort %9.1f us (%.2fx)\n", count, ours,
               theirs, ours / theirs);
}

// --- on OpenGL ------------------------------------------------------------------------

struct GlQuad
{
   F32 x, y, z;
   U8 color[4];
   F32 s, t;
};
static_assert(sizeof(GlQuad) == 24, "the layout of format VertexPCT");

/// Keeps the quads the device path was given, to draw the same ones at once.
struct CopyingDrawPath : ParticleDrawPath
{
   std::vector<GlQuad> vertices;
   void pushBatchState() override {}
   void popBatchState() override {}
   void beginBatch(S32, U32, U32) override {}
   void endBatch() override {}
   void quad(const Point3F corners[4], const Point2F tex[4], const ColorI& c) override
   {
      for (U32 i = 0; i < 4; ++i)
         vertices.push_back({corners[i].x, corners[i].y, corners[i].z,
                             {c.red, c.green, c.blue, c.alpha}, tex[i].x, tex[i].y});
   }
};

void benchOnOpenGL(double seconds)
{
   // Four real textures: the device path binds one per batch.
   std::vector<TextureRef> textures(4);
   SpriteParticleDataBlock data[2][4];
   NewParticleEmitterDataBlock emitterData[2];
   for (U32 e = 0; e < 2; ++e)
      for (U32 slot = 0; slot < 4; ++slot)
      {
         auto* bitmap = new GBitmap(8, 8, false, GBitmap::RGBA);
         std::fill_n(bitmap->getWritableBits(0), bitmap->getLevelSize(0), U8(60 + slot * 60));
         char name[64];
         std::snprintf(name, sizeof(name), "bench/particles/t%u%u", e, slot);
         SpriteParticleDataBlock& d = data[e][slot];
         d.textureName[0] = StringTable->insert(name);
         d.textures[0].set(name, bitmap, MeshTexture);
         d.textureCount = 1;
         d.inverseAlpha = e == 1;
         d.billboard = true;
         d.lifetime = 1000;
         d.period = 8;
         d.particlesPerPeriod = 10;
         d.ejectionVelocity = 2.0f;
         d.phiVariance = 60.0f;
         d.sizeX[0] = 0.2f;
         emitterData[e].particleDataBlocks[slot] = &d;
      }
   NewParticleEmitter* emitters[2];
   for (U32 e = 0; e < 2; ++e)
   {
      emitters[e] = emitterData[e].createEmitter();
      emitters[e]->setDataBlock(&emitterData[e]);
      MatrixF at;
      at.setPosition(Point3F(F32(e) * 2.0f - 1.0f, 10.0f, 0.0f));
      for (U32 frame = 0; frame < 50; ++frame)
      {
         emitters[e]->emitParticles(true, at, Point3F(0, 0, 0), 32, nullptr);
         emitters[e]->advanceTime(0.032f);
      }
   }
   auto scene = [] { lookAlongY(100.0f); };

   CopyingDrawPath copy;
   setParticleDrawPath(&copy);
   scene();
   for (NewParticleEmitter* emitter : emitters)
      emitter->renderGuiParticles();
   setParticleDrawPath(nullptr);
   const U32 quads = U32(copy.vertices.size() / 4);

   startCountingGL();
   const FrameMeasure batched = measureFrames(seconds, [&] {
      scene();
      for (NewParticleEmitter* emitter : emitters)
         emitter->renderGuiParticles();
   });
   const FrameMeasure one = measureFrames(seconds, [&] {
      scene();
      setTexture(data[0][0].textures[0].getHandle(), 0);
      setTextureCombineMode(4);
      setBlendMode(2);
      setDepthWrite(0);
      setCullMode(0);
      setUserVertexArrays(VertexPCT, copy.vertices.data(), U32(copy.vertices.size()),
                          sizeof(GlQuad));
      prepareDraw(PrepareAll);
      glDrawArrays(GL_QUADS, 0, GLsizei(copy.vertices.size()));
      ++gGLCalls;
      resetVertexSource();
   });
   stopCountingGL();
   std::printf("%u sprite quads on %s:\n", quads,
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
   std::printf("  batched (8 batches)  %8.1f frames/s %8.2f ms CPU/frame %8.0f OpenGL calls/frame\n",
               batched.framesPerSecond, batched.cpuMsPerFrame, batched.callsPerFrame);
   std::printf("  one glDrawArrays     %8.1f frames/s %8.2f ms CPU/frame %8.0f OpenGL calls/frame\n",
               one.framesPerSecond, one.cpuMsPerFrame, one.callsPerFrame);
   for (NewParticleEmitter* emitter : emitters)
      delete emitter;
   for (auto& row : data)
      for (SpriteParticleDataBlock& d : row)
         d.textures[0].release();
}

} // namespace

int main(int argc, char** argv)
{
   const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
   // With a display the engine starts with its window; without, the CPU
   // measurements need only the string table.
   const bool window = std::getenv("DISPLAY") != nullptr;
   if (window)
      openSceneWindow("bench_particles");
   else
      StringTable::create();

   std::printf("one frame (emission, ageing, update, batch building), ns per live particle\n");
   for (U32 live : {1000u, 10000u, 100000u})
   {
      FrameResult best[3];
      for (int round = 0; round < rounds; ++round)
         for (Strategy s : {Strategy::Pools, Strategy::UniquePtr, Strategy::Pmr})
         {
            const FrameResult r = measureFrame(s, live, live >= 100000 ? 20 : 60);
            FrameResult& b = best[int(s)];
            if (r.nsPerParticle < b.nsPerParticle)
               b = r;
         }
      std::printf("%6u live:", best[0].live);
      for (Strategy s : {Strategy::Pools, Strategy::UniquePtr, Strategy::Pmr})
         std::printf("  %s %7.1f", strategyName(s), best[int(s)].nsPerParticle);
      std::printf("  (pools: %llu heap allocations in the measured frames)\n",
                  (unsigned long long)best[0].allocations);
   }

   std::printf("churn (a death and a birth on a ring of live particles), ns per step\n");
   for (U32 live : {1000u, 10000u, 100000u})
   {
      double best[3] = {1e30, 1e30, 1e30};
      for (int round = 0; round < rounds; ++round)
         for (Strategy s : {Strategy::Pools, Strategy::UniquePtr, Strategy::Pmr})
            best[int(s)] = std::min(best[int(s)], measureChurn(s, live, 2000000));
      std::printf("%6u live:  pools %6.1f  unique_ptr %6.1f (%.1fx)  pmr pool %6.1f (%.1fx)\n",
                  live, best[0], best[1], best[1] / best[0], best[2], best[2] / best[0]);
   }

   for (U32 count : {1000u, 10000u, 100000u})
      measureSort(count, rounds * 5);

   if (window)
   {
      benchOnOpenGL(2.0);
      closeSceneWindow();
   }
   else
   {
      std::printf("(no DISPLAY: the OpenGL comparison is skipped)\n");
      StringTable::destroy();
   }
   return 0;
}
