// What golden scripts cannot reach of the emitter users: datablock ids in
// packets that name nothing (or another class), and the particle light's
// event-driven mode and noise, which only a prop drives.
#include "../console/consoleCapture.h"
#include "core/bitStream.h"
#include "game/fx/debris.h"
#include "game/fx/fireballAtmosphere.h"
#include "game/fx/light.h"
#include "game/fx/particleEmitterNode.h"

#include "particleTestHelpers.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

/// A client copy, as the ghost reader makes one.
template <class T>
struct ClientCopy : T
{
   ClientCopy() { this->mNetFlags |= NetObject::IsGhost; }
};

std::string hex(SimObjectId id)
{
   char text[16];
   std::snprintf(text, sizeof(text), "0x%x", id);
   return text;
}

/// A node's update as the server writes it (nothing of GameBase's part,
/// an identity transform, unit scale), naming an emitter datablock id.
std::vector<U8> nodeUpdate(SimObjectId emitterId)
{
   std::vector<U8> bytes(256);
   BitStream stream(bytes.data(), S32(bytes.size()));
   for (int i = 0; i < 4; ++i)
      stream.writeFlag(false);
   const MatrixF identity;
   for (U32 row = 0; row < 4; ++row)
      for (U32 column = 0; column < 4; ++column)
         stream.write(identity(row, column));
   for (int i = 0; i < 3; ++i)
      stream.write(1.0f);
   stream.writeFlag(true);
   stream.write(U32(emitterId));
   stream.writeFlag(false);
   stream.writeFlag(false);
   return bytes;
}

TEST(EmitterUsers, UnresolvedEmitterIdsAreReportedOnce)
{
   TestParticleData particle;
   ASSERT_TRUE(particle.registerObject("UsersParticle"));
   NewParticleEmitterDataBlock emitter;
   ASSERT_TRUE(emitter.registerObject("UsersEmitter"));
   NewParticleEmitterNodeData nodeData;
   ASSERT_TRUE(nodeData.registerObject("UsersNodeData"));
   const SimObjectId missing = 0x7ff;
   ASSERT_EQ(Sim::findObject(missing), nullptr);

   // A missing id and the id of a particle datablock (another class).
   for (const SimObjectId id : {missing, particle.getId()})
   {
      SCOPED_TRACE(id);
      ConsoleCapture capture;
      // The debris datablock keeps its place without the emitter.
      DebrisData debris;
      debris.emitterIds[1] = S32(id);
      EXPECT_TRUE(debris.registerObject());
      EXPECT_EQ(debris.emitters[1], nullptr);
      // So does the atmosphere without its fireball.
      FireballAtmosphereData atmosphere;
      atmosphere.fireballId = S32(id);
      EXPECT_TRUE(atmosphere.registerObject());
      EXPECT_EQ(atmosphere.fireball, nullptr);
      // A node's client copy is not added.
      ClientCopy<NewParticleEmitterNode> node;
      node.setDataBlock(&nodeData);
      std::vector<U8> bytes = nodeUpdate(id);
      BitStream stream(bytes.data(), S32(bytes.size()));
      node.unpackUpdate(nullptr, &stream);
      ASSERT_TRUE(stream.isValid());
      EXPECT_FALSE(node.registerObject());
      EXPECT_EQ(capture.texts(),
                (std::vector<std::string>{
                   "DebrisData::onAdd: Invalid packet, bad datablockId(emitter): " + hex(id),
                   "FireballAtmosphereData::preload: Invalid packet, bad datablockId(fireball): " +
                      hex(id),
                   "NewParticleEmitterNode::onAdd: Invalid packet, bad datablockId(mEmitterDatablock): " +
                      std::to_string(id)}));
      debris.unregisterObject();
      atmosphere.unregisterObject();
   }

   // The fixture's own check: the emitter's id resolves.
   ConsoleCapture capture;
   DebrisData debris;
   debris.emitterIds[0] = S32(emitter.getId());
   EXPECT_TRUE(debris.registerObject());
   EXPECT_EQ(debris.emitters[0], &emitter);
   EXPECT_TRUE(capture.texts().empty());
   debris.unregisterObject();
   nodeData.unregisterObject();
   emitter.unregisterObject();
   particle.unregisterObject();
}

/// A client particle light fed by a prop, with an emitter of one slot of
/// orange test particles (50 ms lives, one every 10 ms).
struct PropLight : ::testing::Test
{
   TestParticleData particle;
   NewParticleEmitterDataBlock emitter;
   ClientCopy<ParticleLight> light;
   const MatrixF at;
   const Point3F still = Point3F(0.0f, 0.0f, 0.0f);

   void SetUp() override
   {
      particle.lifetime = 50;
      particle.period = 10;
      for (ColorF& key : particle.color)
         key = ColorF(0.5f, 0.25f, 0.0f, 1.0f);
      ASSERT_TRUE(particle.registerObject("PropParticle"));
      emitter.name[0] = StringTable->insert("PropParticle");
      emitter.lifetime = 100;
      ASSERT_TRUE(emitter.registerObject("PropEmitter"));
      ASSERT_TRUE(light.registerObject());
      light.setColor(ColorF(0.25f, 0.25f, 0.25f, 1.0f));
      light.setNoiseScale(0.0f);
      light.setEmitter(&emitter);
   }
   void TearDown() override
   {
      light.unregisterObject();
      emitter.unregisterObject();
      particle.unregisterObject();
   }
   U32 particles() const { return light.getEmitterInstance()->getParticleCount(); }
};

TEST_F(PropLight, UpdateEmitsAndLightsWithTheParticlesAverage)
{
   light.updateFromProp(true, at, still, 0.032f);
   EXPECT_GT(particles(), 0u);
   // 0.25 x (1 + 0) plus the particles' colour at scale 1.
   const ColorF color = light.getRecord().color;
   EXPECT_NEAR(color.red, 0.75f, 1e-5f);
   EXPECT_NEAR(color.green, 0.5f, 1e-5f);
   EXPECT_NEAR(color.blue, 0.25f, 1e-5f);
   EXPECT_NEAR(color.alpha, 1.0f, 1e-5f);
   EXPECT_FALSE(light.isEffectFinished());

   // A negative noise never dims a prop's light.
   light.setNoiseScale(1.0f);
   light.reseedNoise(-1.0f);
   light.updateFromProp(true, at, still, 0.0f);
   EXPECT_EQ(light.getNoiseValue(), -1.0f);
   EXPECT_NEAR(light.getRecord().color.red, 0.75f, 1e-5f);
}

TEST_F(PropLight, FinishesOnceItsLifetimeIsOverAndTheParticlesAreGone)
{
   // A frame: the prop's update, then the emitter ages its particles (the
   // process list's part).
   auto frame = [&] {
      light.updateFromProp(false, at, still, 0.032f);
      light.getEmitterInstance()->advanceTime(0.032f);
   };
   // The emitter emits for its 100 ms; its particles live on for their 50 ms.
   for (int i = 0; i < 4; ++i)
      frame();
   EXPECT_FALSE(light.isEffectFinished());
   for (int i = 0; i < 8 && !light.isEffectFinished(); ++i)
      frame();
   EXPECT_EQ(particles(), 0u);
   EXPECT_TRUE(light.isEffectFinished());
}

TEST_F(PropLight, StopEffectsClearsTheParticlesAtOnce)
{
   light.updateFromProp(true, at, still, 0.032f);
   ASSERT_GT(particles(), 0u);
   light.stopEffects();
   EXPECT_EQ(particles(), 0u);
   EXPECT_FALSE(light.isSoundStarted());
}

TEST_F(PropLight, EndlessWithoutAnEmitterLifetime)
{
   EXPECT_FALSE(light.isEndless());
   emitter.lifetime = 0;
   EXPECT_TRUE(light.isEndless());
   ClientCopy<ParticleLight> bare;
   EXPECT_TRUE(bare.isEndless());
   // Neither a server object nor an emitterless copy has an effect to run.
   ParticleLight server;
   server.updateFromProp(true, at, still, 0.032f);
   EXPECT_TRUE(server.isEffectFinished());
   bare.updateFromProp(true, at, still, 0.032f);
   EXPECT_EQ(bare.getRecord().color.red, 0.0f);
}

TEST_F(PropLight, NoiseRunsThroughItsSamplesAndWrapsWithoutAJump)
{
   light.setNoiseScale(0.5f);
   light.setNoiseFreq(4.0f);
   light.reseedNoise(0.8f);
   light.sampleNoise(0.0f);
   EXPECT_FLOAT_EQ(light.getNoiseValue(), 0.4f);
   // Samples 14 and 14.5 give the last sample; past it the curve starts
   // again from that sample.
   light.sampleNoise(3.5f);
   const F32 at14 = light.getNoiseValue() / 0.5f;
   light.sampleNoise(0.125f);
   const F32 last = 2.0f * light.getNoiseValue() / 0.5f - at14;
   EXPECT_GE(last, 0.0f);
   EXPECT_LT(last, 1.0f);
   light.sampleNoise(0.125f);
   EXPECT_NEAR(light.getNoiseValue(), last * 0.5f, 1e-5f);
   // A step that is not a number starts the curve again too.
   light.sampleNoise(std::numeric_limits<F32>::quiet_NaN());
   EXPECT_TRUE(std::isfinite(light.getNoiseValue()));
}

} // namespace
