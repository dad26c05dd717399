// The particle datablock and the particle base: curves, birth, physics,
// the pool and the datablock stream.
#include "core/bitStream.h"
#include "math/mRandom.h"

#include "particleTestHelpers.h"

#include <cmath>
#include <vector>

namespace {

// With the default key times a quarter apart, a value halfway through a segment is the mean of its
// two keys: 0.125 gives 15 and 0.625 gives 60. Times outside 0 to 1 are clamped, so -3 reads the
// first key and 7 the last.
TEST(ParticleCurve, KeysSegmentsAndEnds)
{
   NewParticleDataBlock data;
   // Each key doubles the one before, so every segment has its own slope and a wrongly chosen
   // segment gives a wrong value.
   const F32 keys[5] = {10.0f, 20.0f, 40.0f, 80.0f, 160.0f};
   struct Case
   {
      F32 t;
      F32 expected;
   } cases[] = {
       {0.0f, 10.0f},  {0.25f, 20.0f},  {0.5f, 40.0f}, {0.75f, 80.0f}, {1.0f, 160.0f},
       {0.125f, 15.0f}, {0.625f, 60.0f}, {-3.0f, 10.0f}, {7.0f, 160.0f},
   };
   for (const Case& c : cases)
      EXPECT_FLOAT_EQ(data.evalCurve(keys, c.t), c.expected) << "t " << c.t;

   // Past time[4] the last key holds.
   data.time[4] = 0.9f;
   EXPECT_FLOAT_EQ(data.evalCurve(keys, 0.95f), 160.0f);

   // A first key after 0 extrapolates the first segment for younger particles.
   NewParticleDataBlock late;
   // The first segment now runs from 0.2 to 0.25. Time 0 lies four segment lengths before it,
   // giving 10 - 4 * 10 = -30, and 0.1 gives -10. A curve can thus leave the range of its keys,
   // even below zero.
   late.time[0] = 0.2f;
   EXPECT_FLOAT_EQ(late.evalCurve(keys, 0.0f), 10.0f + (0.0f - 0.2f) / 0.05f * 10.0f);
   EXPECT_FLOAT_EQ(late.evalCurve(keys, 0.1f), 10.0f + (0.1f - 0.2f) / 0.05f * 10.0f);

   // Two equal key times: the later key.
   NewParticleDataBlock steps;
   // The first segment now has no length, so interpolating inside it would divide by zero.
   steps.time[1] = 0.0f;
   EXPECT_FLOAT_EQ(steps.evalCurve(keys, 0.0f), 20.0f);

   // Colours blend per channel.
   NewParticleDataBlock colors;
   colors.color[0] = ColorF(0, 0, 0, 0);
   colors.color[1] = ColorF(1, 0.5f, 0.25f, 1);
   const ColorF mid = colors.evalColor(0.125f);
   EXPECT_FLOAT_EQ(mid.red, 0.5f);
   EXPECT_FLOAT_EQ(mid.green, 0.25f);
   EXPECT_FLOAT_EQ(mid.blue, 0.125f);
   EXPECT_FLOAT_EQ(mid.alpha, 0.5f);
}

// A size is base times curve times one plus the size factor: 10 * 2 * 1.5 = 30 for x and 100 * 3 *
// 1.5 = 450 for y. The z base is left at its default of 1, giving 7.5.
TEST(ParticleCurve, SizesScaleAndLockToX)
{
   TestParticleData data;
   for (U32 k = 0; k < 5; ++k)
   {
      data.sizeX[k] = 2.0f;
      data.sizeY[k] = 3.0f;
      data.sizeZ[k] = 5.0f;
   }
   data.baseSizeX = 10.0f;
   data.baseSizeY = 100.0f;
   TestParticle particle;
   particle.dataBlock = &data;
   particle.sizeFactor = 0.5f;
   EXPECT_FLOAT_EQ(particle.getSizeX(), 30.0f);
   EXPECT_FLOAT_EQ(particle.getSizeY(), 450.0f);
   EXPECT_FLOAT_EQ(particle.getSizeZ(), 7.5f);
   // The lock returns the finished x size for y and z, so their own curves and bases no longer
   // count.
   data.lockScaleToX = true;
   EXPECT_FLOAT_EQ(particle.getSizeY(), 30.0f);
   EXPECT_FLOAT_EQ(particle.getSizeZ(), 30.0f);

   // The override colour replaces the curve only while its alpha is above 0.
   EXPECT_EQ(particle.getColor(), ColorF(1, 1, 1, 1));
   particle.setOverrideColor(ColorF(0.5f, 0, 0, 0));
   EXPECT_EQ(particle.getColor(), ColorF(1, 1, 1, 1));
   // An alpha of 0.1 is enough to replace the whole colour, alpha included; nothing is blended
   // with the curve.
   particle.setOverrideColor(ColorF(0.5f, 0, 0, 0.1f));
   EXPECT_EQ(particle.getColor(), ColorF(0.5f, 0, 0, 0.1f));
}

// Birth takes its random numbers from the global generator in a fixed order. A second generator
// with the same seed repeats those draws here, so adding, dropping or reordering a draw in init
// breaks the expected values that follow it.
TEST(ParticleInit, DrawsInOrderAndReplaysFromTheSeed)
{
   TestParticleData data;
   data.phiVariance = 30.0f;
   data.rhoVariance = 2.0f;
   data.ejectionVelocity = 3.0f;
   data.ejectionVelocityVariance = 4.0f;
   data.lifetimeVariance = 500;
   data.randomInitialSpin = true;
   data.sizeVariance = 0.5f;
   data.spinRateVariance = 10.0f;

   const S32 seed = 4242;
   globalRandom.setSeed(seed);
   // Made before the particle, which holds each datablock it is given.
   NewParticleDataBlock plain;
   TestParticle particle;
   particle.init(MatrixF(), Point3F(0, 0, 0), &data, nullptr);

   MRandomLCG replay(seed);
   // Angles and the spin rate offset vary to both sides, so phi lies between 60 and 120 degrees.
   // Distance, speed, lifetime and size only grow by their variance.
   const F32 phi = 90.0f + (2.0f * replay.randF() - 1.0f) * 30.0f;
   // The angle itself is not compared, but its draw must be taken to keep the later ones in step.
   const F32 theta = 0.0f + (2.0f * replay.randF() - 1.0f) * 180.0f;
   const F32 rho = 1.0f + replay.randF() * 2.0f;
   const F32 speed = 3.0f + replay.randF() * 4.0f;
   // The random share loses its fraction before it is added: a draw of 0.5 gives 1250 ms.
   const U16 lifetime = U16(1000 + U32(replay.randF() * 500.0f));
   const F32 spin = replay.randF() * 6.2831855f;
   const F32 sizeFactor = replay.randF() * 0.5f;
   const F32 spinOffset = (2.0f * replay.randF() - 1.0f) * 10.0f;

   const Point3F position = particle.getPosition();
   EXPECT_NEAR(position.len(), rho, 1e-4f);
   // phi from the up axis, theta about it.
   EXPECT_NEAR(std::acos(position.z / rho), phi * 0.017453292f, 1e-3f);
   // theta turns the direction about the up axis only.
   EXPECT_NEAR(std::hypot(position.x, position.y), rho * std::sin(phi * 0.017453292f), 1e-4f);
   (void)theta;
   EXPECT_NEAR(particle.velocity.len(), speed, 1e-4f);
   EXPECT_EQ(particle.initialVelocity, particle.velocity);
   EXPECT_EQ(particle.lifetime, lifetime);
   EXPECT_EQ(particle.age, 0);
   EXPECT_FLOAT_EQ(particle.spin, spin);
   EXPECT_FLOAT_EQ(particle.initialSpin, spin);
   EXPECT_FLOAT_EQ(particle.sizeFactor, sizeFactor);
   EXPECT_FLOAT_EQ(particle.spinRateOffset, spinOffset);
   // Equal states mean that init made exactly the eight draws repeated above and no hidden extra
   // one.
   EXPECT_EQ(globalRandom.getState(), replay.getState());

   // The defaults leave horizontally, one unit from the point.
   MatrixF at;
   at.setPosition(Point3F(5, 6, 7));
   // The angle about the up axis is still random with the defaults, so several births are checked
   // for what must hold in every direction.
   for (S32 i = 0; i < 20; ++i)
   {
      particle.init(at, Point3F(0, 0, 0), &plain, nullptr);
      const Point3F offset = particle.getPosition() - Point3F(5, 6, 7);
      EXPECT_NEAR(offset.len(), 1.0f, 1e-5f);
      EXPECT_NEAR(offset.z, 0.0f, 1e-5f);
      EXPECT_EQ(particle.lifetime, 1000);
   }

   // Lifetime plus variance wraps in 16 bits.
   plain.lifetime = 65535;
   plain.lifetimeVariance = 0;
   particle.init(at, Point3F(0, 0, 0), &plain, nullptr);
   EXPECT_EQ(particle.lifetime, 65535);
   // 65543 does not fit in 16 bits and leaves 65543 - 65536 = 7, whereas 65535 above is the
   // largest lifetime that survives.
   plain.lifetime = 65536 + 7;
   particle.init(at, Point3F(0, 0, 0), &plain, nullptr);
   EXPECT_EQ(particle.lifetime, 7);
}

// All influences act in a single 100 ms step, and the expected result is rebuilt below from the
// velocity held before the step.
TEST(ParticleUpdate, OneStepOfDragGravityWindAndTangent)
{
   TestParticleData data;
   data.drag = 0.5f;
   data.gravity = 2.0f;
   data.wind = 0.25f;
   // Five equal keys make each curve constant, so the result does not depend on the age of the
   // particle.
   for (U32 k = 0; k < 5; ++k)
   {
      data.velocity[k] = 0.5f;
      data.tangentCoeff[k] = 0.3f;
      data.spinRate[k] = 90.0f;
   }
   data.tangentAxis = Point3F(0, 0, 1);
   setWindVelocity(Point3F(4, 0, 0));

   TestParticle particle;
   particle.dataBlock = &data;
   particle.lifetime = 1000;
   particle.velocity = Point3F(1, 2, 3);
   particle.initialVelocity = Point3F(2, 0, 0);
   particle.transform.setPosition(Point3F(10, 0, 0));
   particle.update(100);

   const Point3F v(1, 2, 3);
   const Point3F tangent = mCross(Point3F(0, 0, 1), v) * 0.3f;
   // The inherited velocity is added, while drag and wind are subtracted. The sum is (-1.1, -0.7,
   // -21.12), which turns the velocity (1, 2, 3) into (0.89, 1.93, 0.888) after 0.1 s.
   const Point3F a = Point3F(2, 0, 0) * 0.5f - v * 0.5f - Point3F(4, 0, 0) * 0.25f +
                     Point3F(0, 0, -9.81f * 2.0f) + tangent;
   const Point3F expectedVelocity = v + a * 0.1f;
   EXPECT_NEAR(particle.velocity.x, expectedVelocity.x, 1e-5f);
   EXPECT_NEAR(particle.velocity.y, expectedVelocity.y, 1e-5f);
   EXPECT_NEAR(particle.velocity.z, expectedVelocity.z, 1e-5f);
   const Point3F position = particle.getPosition();
   // The position moves by the new velocity, not the old one: x becomes 10.089, where the old
   // velocity would give 10.1.
   EXPECT_NEAR(position.x, 10.0f + expectedVelocity.x * 0.1f, 1e-5f);
   EXPECT_NEAR(position.y, expectedVelocity.y * 0.1f, 1e-5f);
   EXPECT_NEAR(position.z, expectedVelocity.z * 0.1f, 1e-5f);
   // The spin rate is per second: 90 * 0.1 = 9.
   EXPECT_FLOAT_EQ(particle.spin, 9.0f);
   EXPECT_EQ(particle.age, 0);  // the emitter ages particles
   setWindVelocity(Point3F(0, 0, 0));
}

TEST(ParticlePool, GrowsByBlocksAndReusesLastReleasedFirst)
{
   ParticlePool<TestParticle> pool;
   std::vector<TestParticle*> taken;
   // Uses up the first block exactly, so the next allocation has to open a second one.
   for (U32 i = 0; i < 512; ++i)
      taken.push_back(pool.allocate(nullptr));
   EXPECT_EQ(pool.getBlockCount(), 1u);
   // Handed out in array order.
   EXPECT_EQ(taken[1], taken[0] + 1);
   taken.push_back(pool.allocate(nullptr));
   EXPECT_EQ(pool.getBlockCount(), 2u);

   pool.release(taken[3]);
   pool.release(taken[7]);
   // The free list is last in, first out: slot 7 was released after slot 3 and comes back before
   // it.
   EXPECT_EQ(pool.allocate(nullptr), taken[7]);
   EXPECT_EQ(pool.allocate(nullptr), taken[3]);
   // With both returned particles taken again, the pool goes on in the second block, right behind
   // its first particle. A particle handed out is unlinked from the free list, hence the null
   // link.
   TestParticle* fresh = pool.allocate(nullptr);
   EXPECT_EQ(fresh, taken[512] + 1);
   EXPECT_EQ(fresh->nextFree, nullptr);
   EXPECT_EQ(pool.getBlockCount(), 2u);
}

TEST(ParticleData, RoundTripsThroughTheStream)
{
   NewParticleDataBlock sent;
   sent.lifetime = 1234;
   // A negative variance must come back negative, so the field has to travel as a signed number.
   sent.lifetimeVariance = -5;
   sent.ejectionVelocity = 2.5f;
   sent.period = 77;
   sent.particlesPerPeriodVariance = 3;
   sent.phi = 45.0f;
   sent.thetaVariance = 10.0f;
   sent.rhoVariance = 0.125f;
   // Both axes have unit length. They lose some precision in the stream and are compared within
   // 0.01, while the plain floats must match exactly.
   sent.rotationAxis = Point3F(0.6f, 0.8f, 0.0f);
   sent.tangentAxis = Point3F(0.0f, 0.70710677f, 0.70710677f);
   sent.gravity = -1.5f;
   sent.inheritedVelocityFactor = 0.25f;
   sent.allowLighting = true;
   sent.emitOnCreation = true;
   sent.isLocalSpace = true;
   sent.hasTransparency = true;
   sent.isBatchRendered = true;
   for (U32 k = 0; k < 5; ++k)
   {
      sent.time[k] = 0.2f * F32(k);
      sent.sizeX[k] = 1.0f + F32(k);
      sent.spinRate[k] = -F32(k);
      sent.tangentCoeff[k] = 0.5f * F32(k);
      // The channels cover the conversion to bytes: 0.5 * 255 = 127.5 is cut to 127, 1.5 is
      // clamped to 255 and -0.5 to 0.
      sent.color[k] = ColorF(0.5f, 1.5f, -0.5f, 0.2f * F32(k));
   }

   std::vector<U8> buffer(1024);
   BitStream out(buffer.data(), S32(buffer.size()));
   sent.packData(&out);
   BitStream in(buffer.data(), S32(buffer.size()));
   NewParticleDataBlock got;
   got.unpackData(&in);
   // Equal positions show that pack and unpack agree on the size of every field, even those not
   // compared below.
   EXPECT_EQ(in.getPosition(), out.getPosition());

   EXPECT_EQ(got.lifetime, 1234);
   EXPECT_EQ(got.lifetimeVariance, -5);
   EXPECT_EQ(got.ejectionVelocity, 2.5f);
   EXPECT_EQ(got.period, 77);
   EXPECT_EQ(got.particlesPerPeriodVariance, 3);
   EXPECT_EQ(got.phi, 45.0f);
   EXPECT_EQ(got.thetaVariance, 10.0f);
   EXPECT_EQ(got.rhoVariance, 0.125f);
   for (S32 axis = 0; axis < 3; ++axis)
   {
      EXPECT_NEAR(got.rotationAxis[axis], sent.rotationAxis[axis], 0.01f);
      EXPECT_NEAR(got.tangentAxis[axis], sent.tangentAxis[axis], 0.01f);
   }
   EXPECT_EQ(got.gravity, -1.5f);
   EXPECT_EQ(got.inheritedVelocityFactor, 0.25f);
   EXPECT_TRUE(got.allowLighting);
   // The one flag here left unset, between others that are set, so flags read in the wrong order
   // would show.
   EXPECT_FALSE(got.randomInitialSpin);
   EXPECT_TRUE(got.emitOnCreation);
   EXPECT_TRUE(got.isLocalSpace);
   EXPECT_TRUE(got.hasTransparency);
   EXPECT_TRUE(got.isBatchRendered);
   for (U32 k = 0; k < 5; ++k)
   {
      EXPECT_EQ(got.time[k], sent.time[k]);
      EXPECT_EQ(got.sizeX[k], sent.sizeX[k]);
      EXPECT_EQ(got.spinRate[k], sent.spinRate[k]);
      EXPECT_EQ(got.tangentCoeff[k], sent.tangentCoeff[k]);
      // Colours travel as bytes, clamped.
      EXPECT_EQ(got.color[k].red, 127 / 255.0f);
      EXPECT_EQ(got.color[k].green, 1.0f);
      EXPECT_EQ(got.color[k].blue, 0.0f);
      EXPECT_EQ(got.color[k].alpha, U8(0.2f * F32(k) * 255.0f) / 255.0f);
   }
}

} // namespace
