// State-prop particles: the prop each birth makes (its scale with the
// emitter's scale taken twice, its turn by the spin read as radians, its
// state, timers and group), the prop datablock found late and then kept,
// override colours, and the datablock's stream.
#include "../console/consoleCapture.h"
#include "console/simSet.h"
#include "core/bitStream.h"
#include "game/fx/particleEmitter.h"
#include "game/fx/particleEmitterData.h"
#include "game/fx/stateProp.h"
#include "game/fx/statePropInstance.h"
#include "game/fx/statePropParticle.h"
#include "math/mRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

/// A shapeless prop with the state "state0", registered under a name.
struct PropBlock
{
   StatePropState state;
   StateProp prop;

   explicit PropBlock(const char* name)
   {
      state.name = StringTable->insert("state0");
      prop.states[0] = &state;
      EXPECT_TRUE(state.registerObject());
      EXPECT_TRUE(prop.registerObject(name));
   }
   ~PropBlock()
   {
      state.unregisterObject();
      prop.unregisterObject();
   }
};

/// An emitter of the given scale, registered, and a datablock of
/// motionless particles of size 1 that live 2.5 s.
struct Emission
{
   NewParticleEmitterDataBlock emitterData;
   NewParticleEmitter* emitter = nullptr;
   StatePropParticleDataBlock data;

   explicit Emission(F32 scale)
   {
      emitter = emitterData.createEmitter();
      emitter->setDataBlock(&emitterData);
      emitter->setScale(Point3F(scale, scale, scale));
      EXPECT_TRUE(emitter->registerObject());
      data.lifetime = 2500;
      data.rho = 0.0f;
      data.propName = StringTable->insert("ThrownRock");
   }
   ~Emission() { emitter->deleteObject(); }

   /// A particle born at the position, its prop (null when none was made).
   StatePropInstance* spawn(StatePropParticle** out, const Point3F& at, SimSet* group = nullptr)
   {
      auto* particle = static_cast<StatePropParticle*>(data.AllocateParticle(emitter));
      MatrixF birth;
      birth.setPosition(at);
      particle->init(birth, Point3F(0, 0, 0), &data, group);
      *out = particle;
      return particle->prop;
   }
};

TEST(StatePropParticle, EachBirthMakesAPropScaledTwiceByTheEmitter)
{
   PropBlock rock("ThrownRock");
   auto cleanup = std::make_unique<SimGroup>();
   ASSERT_TRUE(cleanup->registerObject("MissionCleanup"));
   for (F32 scale : {1.0f, 2.0f})
   {
      SCOPED_TRACE(scale);
      Emission e(scale);
      StatePropParticle* particle = nullptr;
      StatePropInstance* prop = e.spawn(&particle, Point3F(1, 2, 3));
      ASSERT_NE(prop, nullptr);
      // Size 1 times the emitter's scale, then the emitter's scale again.
      EXPECT_EQ(prop->getScale(), Point3F(scale * scale, scale * scale, scale * scale));
      EXPECT_EQ(prop->getPosition(), Point3F(1, 2, 3));
      EXPECT_EQ(prop->getProp(), &rock.prop);
      EXPECT_STREQ(prop->getStateName(), "state0");
      EXPECT_EQ(prop->getSelfDeleteTime(), 2.5f);
      EXPECT_EQ(prop->getCollisionWaitTime(), 0.5f);
      EXPECT_EQ(prop->getGroup(), cleanup.get());
      e.data.ReleaseParticle(particle);
      // Giving the particle back leaves the prop alone.
      EXPECT_NE(Sim::findObject(prop->getId()), nullptr);
      prop->deleteObject();
   }

   // A target group wins; without either the prop joins no group.
   Emission e(1.0f);
   SimGroup target;
   ASSERT_TRUE(target.registerObject());
   StatePropParticle* particle = nullptr;
   StatePropInstance* prop = e.spawn(&particle, Point3F(0, 0, 0), &target);
   ASSERT_NE(prop, nullptr);
   EXPECT_EQ(prop->getGroup(), &target);
   prop->deleteObject();
   cleanup->unregisterObject();
   prop = e.spawn(&particle, Point3F(0, 0, 0));
   ASSERT_NE(prop, nullptr);
   EXPECT_EQ(prop->getGroup(), nullptr);
   prop->deleteObject();
   target.unregisterObject();
}

TEST(StatePropParticle, ThePropIsFoundWhenItExistsAndKeptFromThenOn)
{
   Emission e(1.0f);
   StatePropParticle* particle = nullptr;
   // Not declared yet: the particle lives and spawns nothing.
   EXPECT_EQ(e.spawn(&particle, Point3F(0, 0, 0)), nullptr);
   EXPECT_EQ(particle->prop, nullptr);
   particle->setOverrideColor(ColorF(1, 0, 0, 1));  // nothing to colour

   StatePropInstance* prop = nullptr;
   {
      PropBlock first("ThrownRock");
      prop = e.spawn(&particle, Point3F(0, 0, 0));
      ASSERT_NE(prop, nullptr);
      EXPECT_EQ(prop->getProp(), &first.prop);
      prop->deleteObject();
      EXPECT_EQ(particle->prop, nullptr);  // the particle's link lets go

      // The name moves to another datablock: the first one stays in use.
      first.prop.assignName("");
      PropBlock second("ThrownRock");
      prop = e.spawn(&particle, Point3F(0, 0, 0));
      ASSERT_NE(prop, nullptr);
      EXPECT_EQ(prop->getProp(), &first.prop);
      prop->deleteObject();
   }
   // Once the kept one is gone, the name is looked up again.
   PropBlock third("ThrownRock");
   prop = e.spawn(&particle, Point3F(0, 0, 0));
   ASSERT_NE(prop, nullptr);
   EXPECT_EQ(prop->getProp(), &third.prop);
   prop->deleteObject();
}

TEST(StatePropParticle, TheSpinTurnsThePropAsRadians)
{
   PropBlock rock("ThrownRock");
   Emission e(1.0f);
   e.data.rotationAxis = Point3F(0, 0, 1);
   e.data.randomInitialSpin = true;
   globalRandom.setSeed(77);
   for (int i = 0; i < 4; ++i)
   {
      StatePropParticle* particle = nullptr;
      StatePropInstance* prop = e.spawn(&particle, Point3F(0, 0, 0));
      ASSERT_NE(prop, nullptr);
      const F32 spin = particle->spin;
      EXPECT_GE(spin, 0.0f);
      EXPECT_LT(spin, 6.2832f);
      // A turn by `spin` radians about z takes x to (cos, sin, 0).
      Point3F x = prop->getTransform().getColumn3(0);
      EXPECT_NEAR(x.x, std::cos(spin), 1e-5f) << spin;
      EXPECT_NEAR(std::fabs(x.y), std::fabs(std::sin(spin)), 1e-5f) << spin;
      EXPECT_NEAR(x.z, 0.0f, 1e-6f);
      prop->deleteObject();
   }
}

TEST(StatePropParticle, ThePropTakesEveryOverrideColourOfTheEmitter)
{
   PropBlock rock("ThrownRock");
   Emission e(1.0f);
   e.emitter->addOverrideColor(ColorF(1, 0, 0, 1));
   e.emitter->addOverrideColor(ColorF(0, 0, 1, 1));
   StatePropParticle* particle = nullptr;
   StatePropInstance* prop = e.spawn(&particle, Point3F(0, 0, 0));
   ASSERT_NE(prop, nullptr);
   EXPECT_EQ(prop->getOverrideColorCount(), 0u);
   particle->setOverrideColor(ColorF(0, 1, 0, 1));  // the colour given is not used
   ASSERT_EQ(prop->getOverrideColorCount(), 2u);
   EXPECT_EQ(prop->getOverrideColor(0), ColorF(1, 0, 0, 1));
   EXPECT_EQ(prop->getOverrideColor(1), ColorF(0, 0, 1, 1));
   prop->deleteObject();
   particle->setOverrideColor(ColorF(0, 1, 0, 1));  // the prop is gone: nothing
}

TEST(StatePropParticle, TheDatablockStreamCarriesTheProp)
{
   StatePropParticleDataBlock sent;
   EXPECT_STREQ(sent.initialStateName, "state0");
   EXPECT_EQ(sent.collisionWaitTime, 0.5f);
   EXPECT_FALSE(sent.isBatchRendered);
   sent.propName = StringTable->insert("Boulder");
   sent.initialStateName = StringTable->insert("rolling");
   sent.collisionWaitTime = 1.25f;
   sent.lifetime = 700;
   std::vector<U8> buffer(2048);
   BitStream out(buffer.data(), S32(buffer.size()));
   sent.packData(&out);

   StatePropParticleDataBlock got;
   BitStream in(buffer.data(), S32(buffer.size()));
   got.unpackData(&in);
   EXPECT_EQ(in.getCurPos(), out.getCurPos());
   EXPECT_STREQ(got.propName, "Boulder");
   EXPECT_STREQ(got.initialStateName, "rolling");
   EXPECT_EQ(got.collisionWaitTime, 1.25f);
   EXPECT_EQ(got.lifetime, 700);
}

} // namespace
