// The emitter: the emission schedule, ageing, the end of an emitter, the
// pause, and the order of its sorted batches.
#include "console/console.h"
#include "console/sim.h"
#include "console/simSet.h"
#include "core/iTickable.h"
#include "game/processList.h"
#include "math/mRandom.h"

#include "../console/consoleCapture.h"
#include "particleTestHelpers.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

/// A particle datablock of one long-lived, motionless particle per 100 ms.
struct SteadyData : TestParticleData
{
   SteadyData()
   {
      lifetime = 10000;
      rho = 0.0f;
   }
};

TEST(ParticleEmission, PeriodsSplitAStepAndCarryTheRest)
{
   SteadyData data;
   OneSlotEmitter e(&data);
   e.emit(250);
   std::vector<TestParticle*> born = e.particles();
   ASSERT_EQ(born.size(), 2u);
   // Newest first: born at 200 ms and aged 50, born at 100 ms and aged 150.
   EXPECT_EQ(born[0]->updatedMs, 50u);
   EXPECT_EQ(born[1]->updatedMs, 150u);
   EXPECT_EQ(e.emitter->getPendingTime(0), 50u);
   EXPECT_EQ(e.emitter->getElapsedTime(0), 250u);

   e.emit(30);
   EXPECT_EQ(e.particles().size(), 2u);
   EXPECT_EQ(e.emitter->getPendingTime(0), 20u);

   // The pending 20 ms end the next period; its batch is aged by the rest.
   e.emit(40);
   born = e.particles();
   ASSERT_EQ(born.size(), 3u);
   EXPECT_EQ(born[0]->updatedMs, 20u);
   EXPECT_EQ(e.emitter->getPendingTime(0), 80u);
}

TEST(ParticleEmission, BatchesSitBetweenTheLastAndTheCurrentPosition)
{
   SteadyData data;
   data.emitOnCreation = true;
   OneSlotEmitter e(&data);
   e.emit(0, Point3F(0, 0, 0));
   EXPECT_TRUE(e.particles().empty());
   e.emit(250, Point3F(10, 0, 0));
   std::vector<TestParticle*> born = e.particles();
   ASSERT_EQ(born.size(), 3u);
   // The creation batch at the start point, not aged; then a period later.
   EXPECT_EQ(born[2]->getPosition(), Point3F(0, 0, 0));
   EXPECT_EQ(born[2]->updates, 0u);
   EXPECT_NEAR(born[1]->getPosition().x, 4.0f, 1e-5f);
   EXPECT_NEAR(born[0]->getPosition().x, 8.0f, 1e-5f);
   EXPECT_EQ(e.emitter->getPendingTime(0), 50u);
   // The emitter stands where the step ended.
   EXPECT_EQ(e.emitter->getPosition(), Point3F(10, 0, 0));
}

TEST(ParticleEmission, ShortLivedParticlesDieInsideTheirStep)
{
   SteadyData data;
   data.lifetime = 100;
   OneSlotEmitter e(&data);
   e.emit(250);
   // The batch born at 100 ms would live 150 ms of the step: never drawn.
   std::vector<TestParticle*> born = e.particles();
   ASSERT_EQ(born.size(), 1u);
   EXPECT_EQ(born[0]->updatedMs, 50u);
}

TEST(ParticleEmission, VariedPeriodsNeverDropBelowOneMillisecond)
{
   SteadyData data;
   data.periodVariance = 300;
   OneSlotEmitter e(&data);
   globalRandom.setSeed(99);
   for (S32 step = 0; step < 20; ++step)
   {
      const size_t before = e.particles().size();
      e.emit(50);
      EXPECT_LE(e.particles().size() - before, 50u);
   }
   EXPECT_EQ(e.emitter->getElapsedTime(0) + e.emitter->getPendingTime(0) >= 1000u, true);
   EXPECT_GT(e.particles().size(), 0u);

   // Counts below zero spawn nothing.
   SteadyData none;
   none.particlesPerPeriod = -3;
   none.particlesPerPeriodVariance = -7;
   OneSlotEmitter quiet(&none);
   quiet.emit(1000);
   EXPECT_TRUE(quiet.particles().empty());
}

TEST(ParticleEmission, SlotsEmitInsideTheirPartOfTheLife)
{
   SteadyData data;
   OneSlotEmitter e(&data, 1000);
   e.emitterData.start[0] = 0.5f;
   e.emitterData.end[0] = 1.0f;
   std::vector<U32> bornAtAge;
   for (S32 step = 0; step < 13; ++step)
   {
      const size_t before = e.particles().size();
      e.emit(100);
      if (e.particles().size() > before)
         bornAtAge.push_back(e.emitter->getAge());
      e.emitter->advanceTime(0.1f);
   }
   EXPECT_EQ(bornAtAge, (std::vector<U32>{500, 600, 700, 800, 900}));
   EXPECT_FALSE(e.emitter->isFinished());  // its particles still live

   // Lifetime 0 emits for ever and is never finished.
   SteadyData endless;
   endless.lifetime = 50;
   OneSlotEmitter forever(&endless, 0);
   for (S32 step = 0; step < 30; ++step)
   {
      forever.emit(100);
      forever.emitter->advanceTime(0.1f);
      EXPECT_FALSE(forever.emitter->isFinished());
   }
   EXPECT_EQ(forever.particles().size(), 0u);  // each died within its frame
   EXPECT_TRUE(forever.emitter->hasEndlessLifetime());
}

TEST(ParticleEmission, AgeingKillsAndUpdatesInOrder)
{
   SteadyData data;
   data.lifetime = 300;
   OneSlotEmitter e(&data);
   // No ageing before the first emission.
   e.emitter->advanceTime(1.0f);
   EXPECT_EQ(e.emitter->getAge(), 0u);
   e.emit(100);
   TestParticle* first = e.particles()[0];
   e.emitter->advanceTime(0.2f);
   EXPECT_EQ(first->age, 200);
   EXPECT_EQ(first->updatedMs, 200u);
   EXPECT_EQ(e.emitter->getAge(), 200u);
   e.emitter->advanceTime(0.1f);
   EXPECT_TRUE(e.particles().empty());
   EXPECT_TRUE(e.emitter->isFinished() == false);  // lifetime 0 never finishes
   // A negative step is no time at all.
   e.emitter->advanceTime(-5.0f);
   EXPECT_EQ(e.emitter->getAge(), 300u);
}

TEST(ParticleEmission, PauseFreezesEmissionAndAgeingButNotDrawing)
{
   SteadyData data;
   OneSlotEmitter e(&data);
   e.emit(100);
   TestParticle* particle = e.particles()[0];
   processListPause(false);
   e.emit(500, Point3F(3, 0, 0));
   e.emitter->advanceTime(0.5f);
   EXPECT_EQ(e.particles().size(), 1u);
   EXPECT_EQ(particle->age, 0);
   EXPECT_EQ(e.emitter->getPosition(), Point3F(0, 0, 0));
   RecordingDrawPath path;
   TestParticle::log().clear();
   e.emitter->renderObject(nullptr, nullptr);
   EXPECT_EQ(TestParticle::log().size(), 3u);  // begin, draw, end
   processListResume();
   e.emitter->advanceTime(0.5f);
   EXPECT_EQ(particle->age, 500);

   // Emission switched off leaves the emitter where it was.
   e.emitter->setEmitting(false);
   e.emit(100, Point3F(7, 7, 7));
   EXPECT_EQ(e.emitter->getPosition(), Point3F(0, 0, 0));
   EXPECT_EQ(e.particles().size(), 1u);
}

TEST(ParticleEmitter, DeletesItselfOneTickAfterItsLastParticle)
{
   auto* cleanup = new SimGroup;
   ASSERT_TRUE(cleanup->registerObject("ParticleCleanup"));
   SteadyData data;
   data.lifetime = 100;
   NewParticleEmitterDataBlock emitterData;
   emitterData.particleDataBlocks[0] = &data;
   NewParticleEmitter* emitter = emitterData.createEmitter();
   emitter->setDataBlock(&emitterData);
   ASSERT_TRUE(emitter->registerObject());
   const SimObjectId id = emitter->getId();
   ITickable::advanceAllTime(0);

   MatrixF at;
   emitter->emitParticles(false, at, Point3F(0, 0, 0), 100, nullptr);
   ASSERT_EQ(emitter->getParticleCount(), 1u);
   emitter->deleteWhenEmpty();
   EXPECT_EQ(emitter->getGroup(), cleanup);

   S32 frames = 0;
   while (Sim::findObject(id) && emitter->getParticleCount() > 0 && frames < 10)
   {
      ITickable::advanceAllTime(32);
      ++frames;
   }
   EXPECT_EQ(frames, 4);  // 128 ms: the particle died
   ASSERT_EQ(Sim::findObject(id), emitter);
   EXPECT_TRUE(emitter->isDeletePending());
   ITickable::advanceAllTime(32);  // the tick hands it to the delete list
   ASSERT_EQ(Sim::findObject(id), emitter);
   ITickable::advanceAllTime(32);
   EXPECT_EQ(Sim::findObject(id), nullptr);

   // An emitter that never emitted stays in the group.
   NewParticleEmitter* idle = emitterData.createEmitter();
   idle->setDataBlock(&emitterData);
   ASSERT_TRUE(idle->registerObject());
   idle->deleteWhenEmpty();
   for (S32 i = 0; i < 5; ++i)
      ITickable::advanceAllTime(32);
   EXPECT_TRUE(cleanup->isMember(idle));
   cleanup->deleteObject();

   // Without the group it goes at once.
   NewParticleEmitter* lonely = emitterData.createEmitter();
   lonely->setDataBlock(&emitterData);
   ASSERT_TRUE(lonely->registerObject());
   const SimObjectId lonelyId = lonely->getId();
   lonely->deleteWhenEmpty();
   EXPECT_EQ(Sim::findObject(lonelyId), nullptr);
}

TEST(ParticleEmitter, AddNeedsAnEmitterDatablock)
{
   ConsoleCapture console;
   auto* emitter = new NewParticleEmitter;
   EXPECT_FALSE(emitter->registerObject());
   EXPECT_EQ(console.texts(), (std::vector<std::string>{"Particle EmitterData missing!"}));
   delete emitter;
}

TEST(ParticleEmitter, DrawsSortedBatchesOlderFirst)
{
   SteadyData data;
   data.particlesPerPeriod = 6;
   OneSlotEmitter e(&data);
   e.emit(100);
   std::vector<TestParticle*> born = e.particles();
   ASSERT_EQ(born.size(), 6u);
   // key, age per particle (list order).
   const S32 keys[6] = {5, ~7, 5, 5, ~7, 9};
   const U16 ages[6] = {10, 40, 30, 30, 20, 0};
   for (U32 i = 0; i < 6; ++i)
   {
      born[i]->key = keys[i];
      born[i]->age = ages[i];
   }
   RecordingDrawPath path;
   TestParticle::log().clear();
   e.emitter->renderObject(nullptr, nullptr);
   const std::string k7 = std::to_string(~7);
   auto draw = [&](U32 i) { return "draw " + std::to_string(born[i]->serial); };
   // Additive (inverted, negative) keys first; equal keys older first, and
   // equal ages in list order.
   const std::vector<std::string> expected = {
       "begin 6 key " + k7, draw(1), draw(4), "end key " + k7,
       "begin 4 key 5",     draw(2), draw(3), draw(0), "end key 5",
       "begin 1 key 9",     draw(5), "end key 9"};
   EXPECT_EQ(TestParticle::log(), expected);
   EXPECT_EQ(path.calls, (std::vector<std::string>{"push", "pop"}));

   // The GUI path draws the same list only while it is GUI-rendered...
   TestParticle::log().clear();
   e.emitter->setGuiRendered(true);
   e.emitter->renderObject(nullptr, nullptr);
   EXPECT_TRUE(TestParticle::log().empty());
   e.emitter->renderGuiParticles();
   EXPECT_EQ(TestParticle::log(), expected);
}

TEST(ParticleEmitter, SortMatchesAStableSortOnLargeInputs)
{
   // Few textures and ages, and keys and ages over their whole ranges; short
   // and long lists.
   MRandomLCG random(7);
   auto fewKeys = [&] { return U64(random.randI() % 13) << 16 | U64(random.randI() % 50); };
   auto anyKeys = [&] {
      const U32 drawKey = U32(random.randI()) ^ (U32(random.randI()) << 16);
      return U64(drawKey) << 16 | U64(random.randI() & 0xFFFF);
   };
   for (U32 count : {5u, 64u, 65u, 5000u})
      for (bool wide : {false, true})
      {
         std::vector<ParticleSortRecord> records(count);
         for (U32 i = 0; i < count; ++i)
            records[i] = {wide ? anyKeys() : fewKeys(),
                          reinterpret_cast<NewParticle*>(uintptr_t(i + 1))};
         std::vector<ParticleSortRecord> expected = records;
         std::stable_sort(expected.begin(), expected.end(),
                          [](const ParticleSortRecord& a, const ParticleSortRecord& b) {
                             return a.key < b.key;
                          });
         std::vector<ParticleSortRecord> scratch(records.size());
         sortParticleRecords(records.data(), scratch.data(), count);
         for (U32 i = 0; i < count; ++i)
         {
            ASSERT_EQ(records[i].key, expected[i].key) << count << " " << wide << " " << i;
            ASSERT_EQ(records[i].particle, expected[i].particle) << count << " " << wide << " " << i;
         }
      }
}

TEST(ParticleEmitter, BoxFollowsItsParticlesOrTheOverride)
{
   SteadyData data;
   data.rho = 4.0f;
   data.thetaVariance = 0.0f;
   OneSlotEmitter e(&data);
   e.emit(100, Point3F(1, 2, 3));
   // Emitted along one horizontal direction, four units out.
   const Box3F& box = e.emitter->getObjBox();
   EXPECT_NEAR(box.max.x - box.min.x + box.max.y - box.min.y, 5.5f, 1e-4f);
   EXPECT_NEAR(box.max.z - box.min.z, 1.0f, 1e-5f);
   e.emitterData.boxSizeOverride = 2.5f;
   e.emitter->updateBox();
   EXPECT_EQ(e.emitter->getObjBox(), Box3F(-2.5f, -2.5f, -2.5f, 2.5f, 2.5f, 2.5f));
}

TEST(ParticleEmitter, OverrideColoursAndTheirAverage)
{
   SteadyData data;
   OneSlotEmitter e(&data);
   EXPECT_EQ(e.emitter->getAverageColor(), ColorF(0, 0, 0, 1));
   EXPECT_EQ(e.emitter->pickOverrideColor().alpha, 0.0f);
   for (U32 i = 0; i < 6; ++i)
      EXPECT_TRUE(e.emitter->addOverrideColor(ColorF(1, 0, 0, 1)));
   EXPECT_FALSE(e.emitter->addOverrideColor(ColorF(0, 1, 0, 1)));
   EXPECT_EQ(e.emitter->getOverrideColorCount(), 6u);
   e.emit(100);
   EXPECT_EQ(e.particles()[0]->getColor(), ColorF(1, 0, 0, 1));
   EXPECT_EQ(e.emitter->getAverageColor(), ColorF(1, 0, 0, 1));
}

} // namespace

namespace {

/// Datablock values from a careless or hostile script: every frame stays
/// defined (the sanitizers watch the arithmetic) and the pool grows only by
/// the particles alive.
TEST(ParticleEmission, BadValuesGiveDefinedFrames)
{
   static constexpr F32 nan = std::numeric_limits<F32>::quiet_NaN();
   static constexpr F32 huge = 3.0e38f;
   struct Case
   {
      const char* what;
      void (*apply)(TestParticleData&, NewParticleEmitterDataBlock&);
   } cases[] = {
       {"negative period and lifetime",
        [](TestParticleData& d, NewParticleEmitterDataBlock& e) {
           d.period = -50;
           d.lifetime = -1;
           e.lifetime = -20;
        }},
       {"huge period and variances",
        [](TestParticleData& d, NewParticleEmitterDataBlock&) {
           d.period = 0x7FFFFFFF;
           d.periodVariance = 0x7FFFFFFF;
           d.lifetimeVariance = -1;
        }},
       {"not-a-number directions and coefficients",
        [](TestParticleData& d, NewParticleEmitterDataBlock& e) {
           d.phi = nan;
           d.theta = huge;
           d.rhoVariance = nan;
           d.ejectionVelocity = huge;
           d.drag = nan;
           d.time[2] = nan;
           d.sizeX[0] = huge;
           e.start[0] = nan;
        }},
       {"periods of zero and below with variance",
        [](TestParticleData& d, NewParticleEmitterDataBlock&) {
           d.period = 0;
           d.periodVariance = -40;
        }},
   };
   for (const Case& c : cases)
   {
      TestParticleData data;
      OneSlotEmitter e(&data, 0);
      c.apply(data, e.emitterData);
      RecordingDrawPath path;
      U32 mostAlive = 0;
      for (S32 frame = 0; frame < 8; ++frame)
      {
         e.emit(32);
         mostAlive = std::max(mostAlive, e.emitter->getParticleCount());
         e.emitter->advanceTime(0.032f);
         e.emitter->renderObject(nullptr, nullptr);
      }
      // The pool grew only as far as the particles alive at once needed.
      EXPECT_LE(data.pool.getBlockCount(), mostAlive / 512 + 1) << c.what;
   }
}

} // namespace
