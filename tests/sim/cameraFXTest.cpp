// Camera shakes and the camera-effects manager.
#include "core/bitStream.h"
#include "game/cameraFX.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Checks camera shakes at three levels: a shake stepped directly, its datablock sent through a bit
// stream, and shakes run by the global manager. The manager tests share gCameraFXManager, so each
// holds a guard whose destructor clears it, even when an assertion leaves the test early. Within a
// test, effects are added first, then update advances them and getTransform gives that frame's
// combined matrix.
struct ManagerGuard
{
   ~ManagerGuard() { gCameraFXManager.clear(); }
};

bool sameMatrix(const MatrixF& a, const MatrixF& b)
{
   for (S32 i = 0; i < 16; ++i)
      if (std::fabs(a[i] - b[i]) > 1e-5f)
         return false;
   return true;
}

TEST(CameraShake, DefaultDataMakesAnXYShakeStartingAtZeroX)
{
   CameraShakeData data;
   std::unique_ptr<CameraShake> shake(data.createShake());
   EXPECT_EQ(shake->mStartAmplitude, Point3F(2, 2, 0));
   EXPECT_EQ(shake->mFrequency, Point3F(10, 10, 0));
   EXPECT_FLOAT_EQ(shake->mDuration, 5.0f);
   EXPECT_FLOAT_EQ(shake->mFalloff, 10.0f);
   EXPECT_EQ(shake->mPhase.x, 0.0f);
   EXPECT_GE(shake->mPhase.y, 0.0f);
   EXPECT_LT(shake->mPhase.y, 1.0f);
   // The steps add up to 1.483 s, inside the 5 s duration, so the shake is still running at each
   // check. Zero amplitude on z must keep that offset at exactly 0.
   for (F32 dt : {0.013f, 0.1f, 0.37f, 1.0f})
   {
      shake->update(dt);
      EXPECT_EQ(shake->getTransform().getPosition().z, 0.0f);
   }
}

TEST(CameraShake, OffsetTurnsTenDegreesPerUnitAndFallsOff)
{
   CameraShake shake;
   shake.mFrequency.set(1, 0, 0);
   shake.mStartAmplitude.set(1, 0, 0);
   shake.mDuration = 1.0f;
   shake.mFalloff = 1.0f;
   shake.init();
   shake.update(0.25f);  // sin(pi/2) = 1, amplitude 1/(1.25^2)
   const F32 offset = 1.0f / (1.25f * 1.25f);
   EXPECT_NEAR(shake.getTransform().getPosition().x, offset, 1e-6f);
   // The long constant is ten degrees in radians. The offset is 1 / 1.5625 = 0.64, so the expected
   // turn about x is 6.4 degrees, or about 0.112 radians.
   MatrixF expected(Point3F(offset * 0.17453292519943295f, 0, 0), Point3F(offset, 0, 0));
   EXPECT_TRUE(sameMatrix(shake.getTransform(), expected));

   // No duration is over at once, without dividing by zero.
   CameraShake instant;
   instant.mDuration = 0.0f;
   instant.mStartAmplitude.set(1, 1, 1);
   instant.update(0.0f);
   EXPECT_TRUE(instant.isFinished());
   EXPECT_FALSE(std::isnan(instant.getTransform()[0]));
}

TEST(CameraShakeData, PacksFourFloats)
{
   CameraShakeData sent;
   // All four values differ from each other and from the defaults, so a field left out or swapped
   // in the stream shows up.
   sent.shakeDuration = 1.5f;
   sent.shakeFrequency = 3.0f;
   sent.shakeAmplitude = 0.25f;
   sent.shakeFalloff = 2.0f;
   U8 buffer[256] = {};
   BitStream out(buffer, sizeof(buffer));
   sent.packData(&out);
   const U32 bits = out.getPosition() * 8;
   BitStream in(buffer, sizeof(buffer));
   CameraShakeData received;
   received.unpackData(&in);
   EXPECT_TRUE(in.isValid());
   EXPECT_LE(in.getPosition() * 8, bits);
   EXPECT_FLOAT_EQ(received.shakeDuration, 1.5f);
   EXPECT_FLOAT_EQ(received.shakeFrequency, 3.0f);
   EXPECT_FLOAT_EQ(received.shakeAmplitude, 0.25f);
   EXPECT_FLOAT_EQ(received.shakeFalloff, 2.0f);
}

// Sets the fields before init and returns a raw pointer, which the tests hand to the manager and
// don't delete themselves.
CameraShake* makeShake(F32 duration, const Point3F& amplitude)
{
   auto* shake = new CameraShake;
   shake->mDuration = duration;
   shake->mStartAmplitude = amplitude;
   shake->mFrequency.set(1.3f, 0.7f, 2.1f);
   shake->init();
   return shake;
}

TEST(CameraFXManager, ShakeActsInTheFrameThatFinishesIt)
{
   ManagerGuard guard;
   gCameraFXManager.addFX(makeShake(0.5f, Point3F(1, 1, 1)));
   gCameraFXManager.update(0.3f);
   EXPECT_EQ(gCameraFXManager.getCount(), 1u);
   EXPECT_FALSE(sameMatrix(gCameraFXManager.getTransform(), MatrixF()));
   // Elapsed time goes from 0.3 to 0.6 s, past the 0.5 s duration: the shake leaves the count, yet
   // this frame's matrix still includes it. Only the next update gives identity.
   gCameraFXManager.update(0.3f);
   EXPECT_EQ(gCameraFXManager.getCount(), 0u);
   EXPECT_FALSE(sameMatrix(gCameraFXManager.getTransform(), MatrixF()));
   gCameraFXManager.update(0.3f);
   EXPECT_TRUE(sameMatrix(gCameraFXManager.getTransform(), MatrixF()));
}

TEST(CameraFXManager, ShakesMultiplyInTheOrderAdded)
{
   ManagerGuard guard;
   CameraShake* first = makeShake(5.0f, Point3F(1, 0.5f, 0.2f));
   // The amplitudes differ per axis between the two shakes, so the two multiplication orders give
   // different matrices and the reversed check means something.
   CameraShake* second = makeShake(5.0f, Point3F(0.3f, 1, 0.8f));
   gCameraFXManager.addFX(first);
   gCameraFXManager.addFX(second);
   // 0.2 s is well short of 5 s, so both shakes are still held and their own transforms can be
   // read below.
   gCameraFXManager.update(0.2f);
   MatrixF expected;
   expected.mul(first->getTransform(), second->getTransform());
   EXPECT_TRUE(sameMatrix(gCameraFXManager.getTransform(), expected));
   MatrixF reversed;
   reversed.mul(second->getTransform(), first->getTransform());
   EXPECT_FALSE(sameMatrix(gCameraFXManager.getTransform(), reversed));
   gCameraFXManager.clear();
   // Clearing resets the combined matrix at once, with no update in between.
   EXPECT_TRUE(sameMatrix(gCameraFXManager.getTransform(), MatrixF()));
}

} // namespace
