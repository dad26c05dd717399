// Texture and sprite particles: texture slots and animation, draw keys and
// batches, drift and displacement, and the four quad forms.
#include "../console/consoleCapture.h"
#include "../dgl/testBitmaps.h"
#include "core/bitStream.h"
#include "dgl/textureManager.h"
#include "game/fx/particleForce.h"
#include "game/fx/spriteParticle.h"
#include "render/glRecorder.h"
#include "render/renderDevice.h"
#include "sim/sceneObject.h"

#include "particleTestHelpers.h"

#include <cmath>
#include <vector>

namespace {

// The paths passed here end in .png, while the datablocks name the same textures without the
// extension. Each caller makes its TextureDeviceScope first, since the destructor of that scope
// clears the resource manager.
void cacheSolid(const char* path, ColorI color) { cacheBitmap(path, solidBitmap(8, 8, color)); }

/// A sprite datablock with one motionless particle per period at the
/// emission point.
struct StillSprites : SpriteParticleDataBlock
{
   // Slot 0 would otherwise name the default glow texture, so it is emptied here and a test that
   // needs an image sets its own name. The long lifetime outlasts every update made below, so no
   // particle expires halfway through a test.
   StillSprites()
   {
      lifetime = 10000;
      rho = 0.0f;
      textureName[0] = StringTable::EmptyString;
   }
};

// Loads one datablock twice: first with a gap between two good slots, then with the gap and a
// further slot naming textures that were not cached.
TEST(TextureParticle, SlotsCountFromTheFirstAndMissingOnesFail)
{
   TextureDeviceScope device;
   cacheSolid("fxtest/red.png", ColorI(255, 0, 0));
   cacheSolid("fxtest/blue.png", ColorI(0, 0, 255));
   {
      // Declared after the device scope and inside its own block, so the datablock is destroyed
      // while the texture manager still exists.
      TextureParticleDataBlock data;
      data.textureName[0] = StringTable->insert("fxtest/red");
      data.textureName[2] = StringTable->insert("fxtest/blue");
      char error[NewParticleDataBlock::ErrorSize] = {};
      EXPECT_TRUE(data.loadResources(error));
      // The count is of filled slots, not of the highest index: slots 0 and 2 give 2. An index is
      // still a plain slot number, which is why index 1 reaches the gap below.
      EXPECT_EQ(data.textureCount, 2u);
      EXPECT_NE(data.getTextureHandle(0), 0u);
      // Index 1 names the empty slot: no texture.
      EXPECT_EQ(data.getTextureHandle(1), 0u);
      // A texture particle datablock yields no particles.
      EXPECT_EQ(data.AllocateParticle(nullptr), nullptr);

      data.textureName[1] = StringTable->insert("fxtest/none");
      data.textureName[3] = StringTable->insert("fxtest/gone");
      // Slots 1 and 3 both fail, yet the message names slot 3: loading goes on past a missing
      // texture and a later failure overwrites the earlier text. Red and blue still load, so the
      // count stays 2.
      EXPECT_FALSE(data.loadResources(error));
      EXPECT_STREQ(error, "Missing particle texture: fxtest/gone");
      EXPECT_EQ(data.textureCount, 2u);

      // The default names the game's glow texture.
      TextureParticleDataBlock plain;
      EXPECT_STREQ(plain.textureName[0], "dovik/data/particles/glow");
      EXPECT_TRUE(plain.isBatchRendered);
      EXPECT_TRUE(plain.hasTransparency);
   }
}

// Forces a start on a random slot other than 0, then shows that the animation sets the slot from
// the age alone, whatever the start was.
TEST(TextureParticle, AnimationStepsOnTheAgeAndReplacesARandomStart)
{
   StillSprites data;
   // Setting the count directly spares the test a texture device; the frame number wraps at this
   // value.
   data.textureCount = 3;  // three slots as if loaded
   data.animateTexture = true;
   data.randomTexture = true;
   // 25 frames a second make 40 ms a frame, so the slot is (age / 40) % 3: age 119 gives 2, age
   // 120 wraps to 0, and age 160 gives 4 % 3 = 1.
   data.animationRate = 25;
   SpriteParticle particle;
   bool sawRandom = false;
   // A random start may well be slot 0, which would prove nothing, so init is repeated until
   // another slot comes up. With three equally likely slots, ten zeros in a row have a chance of 1
   // in 59049.
   for (S32 i = 0; i < 10 && !sawRandom; ++i)
   {
      particle.init(MatrixF(), Point3F(0, 0, 0), &data, nullptr);
      sawRandom = particle.textureIndex != 0;
   }
   ASSERT_TRUE(sawRandom);
   // No time passes, yet the random slot is replaced at once by the frame for age 0.
   particle.update(0);
   EXPECT_EQ(particle.textureIndex, 0u);

   const struct
   {
      U16 age;
      U32 index;
   } frames[] = {{0, 0}, {39, 0}, {40, 1}, {79, 1}, {80, 2}, {119, 2}, {120, 0}, {160, 1}};
   for (const auto& frame : frames)
   {
      // The age is set by hand and updateSpin called directly, so each row tests one exact age
      // without the rest of an update.
      particle.age = frame.age;
      particle.updateSpin(0.0f);
      EXPECT_EQ(particle.textureIndex, frame.index) << "age " << frame.age;
   }
}

TEST(TextureParticle, AdditiveBatchesDrawBeforeAlphaBlendedOnes)
{
   TextureDeviceScope device;
   cacheSolid("fxtest/green.png", ColorI(0, 255, 0));
   StillSprites additive;
   additive.textureName[0] = StringTable->insert("fxtest/green");
   StillSprites blended;
   blended.textureName[0] = StringTable->insert("fxtest/green");
   blended.inverseAlpha = true;
   char error[NewParticleDataBlock::ErrorSize] = {};
   ASSERT_TRUE(additive.loadResources(error));
   ASSERT_TRUE(blended.loadResources(error));
   const U32 handle = additive.getTextureHandle(0);
   ASSERT_NE(handle, 0u);

   NewParticleEmitterDataBlock emitterData;
   // The blended datablock takes the first slot on purpose. The additive batch can then come first
   // only through the draw keys, not through the order of the slots.
   emitterData.particleDataBlocks[0] = &blended;
   emitterData.particleDataBlocks[1] = &additive;
   NewParticleEmitter* emitter = emitterData.createEmitter();
   emitter->setDataBlock(&emitterData);
   emitter->emitParticles(false, MatrixF(), Point3F(0, 0, 0), 200, nullptr);

   // Keys from the low 31 bits of the handle, even with the top bit set.
   SpriteParticle probe;
   probe.textureData = &additive;
   // Inverting a non-negative number always gives a negative one: handle 5 becomes -6 for additive
   // particles and stays 5 for blended ones. Masking the top bit keeps the sign free to tell the
   // two blend kinds apart, so additive keys sort first.
   EXPECT_EQ(probe.DrawKey(), ~S32(handle & 0x7FFFFFFF));
   EXPECT_LT(probe.DrawKey(), 0);
   probe.textureData = &blended;
   EXPECT_EQ(probe.DrawKey(), S32(handle & 0x7FFFFFFF));

   // Installs itself as the draw path on construction, so it has to exist before renderObject
   // runs, and uninstalls itself at the end of the test.
   RecordingDrawPath path;
   emitter->renderObject(nullptr, nullptr);
   const std::string texture = std::to_string(handle);
   // The last number of a begin entry counts the particles still to draw, 4 and then 2, not the
   // two quads of that batch. Both batches share one texture and differ only in blend mode.
   EXPECT_EQ(path.calls, (std::vector<std::string>{"push", "begin 2 " + texture + " 4", "quad", "quad",
                                                   "end", "begin 1 " + texture + " 2", "quad", "quad",
                                                   "end", "pop"}));
   // The test owns what createEmitter returned and deletes it while the datablocks it was given
   // are still alive.
   delete emitter;
}

// Places the drawn position by hand before each update. The particle has no velocity, so its
// target stays at the origin and each result depends only on the drift step.
TEST(SpriteParticle, DriftStepsTowardTheTargetAndShiftsTheColour)
{
   StillSprites data;
   data.allowDisplacement = true;
   data.driftSpeed = 2.0f;
   SpriteParticle particle;
   particle.init(MatrixF(), Point3F(0, 0, 0), &data, nullptr);
   particle.lifetime = 10000;
   particle.drawnPosition = Point3F(1, 0, 0);
   particle.update(100);  // 0.2 units toward the origin
   EXPECT_NEAR(particle.drawnPosition.x, 0.8f, 1e-5f);
   particle.drawnPosition = Point3F(0.1f, 0, 0);
   // The step is 2 units a second times 0.1 s = 0.2 and is not cut to the remaining distance: 0.1
   // - 0.2 = -0.1.
   particle.update(100);  // a fixed step: passes the target
   EXPECT_NEAR(particle.drawnPosition.x, -0.1f, 1e-5f);
   particle.drawnPosition = Point3F(0.005f, 0, 0);
   // Close to the target the offset is not normalised, so the step is 0.005 * 0.2 = 0.001 and
   // shrinks with the distance.
   particle.update(100);  // within 0.01: the difference itself, scaled by the step
   EXPECT_NEAR(particle.drawnPosition.x, 0.005f - 0.001f, 1e-6f);

   // Far from the target the colour goes beyond driftColor; drawing clamps.
   data.useDriftColor = true;
   // Here maxSpeed divides the distance to the target: 1.5 / 0.5 = 3 times the way from white to
   // driftColor. Green becomes 1 - 3 = -2, while red is 1 at both ends and does not change.
   data.maxSpeed = 0.5f;
   data.driftColor = ColorF(1, 0, 0, 1);
   // With no drift the update leaves the particle 1.5 away, which keeps the colour factor at
   // exactly 3.
   data.driftSpeed = 0.0f;
   particle.drawnPosition = Point3F(1.5f, 0, 0);
   particle.update(10);
   EXPECT_NEAR(particle.color.green, 1.0f - 3.0f, 1e-5f);
   EXPECT_NEAR(particle.color.red, 1.0f, 1e-5f);
   RecordingDrawPath path;
   ParticleView view;
   particle.render(view);
   ASSERT_EQ(path.quads.size(), 1u);
   EXPECT_EQ(path.quads[0].color, ColorI(255, 0, 0, 255));

   // Without displacement the drawn position is the simulated one.
   data.allowDisplacement = false;
   particle.update(10);
   EXPECT_EQ(particle.drawnPosition, particle.getPosition());
}

TEST(SpriteParticle, ForcesPushTheTarget)
{
   // A scene object that offers a particle force, placed one unit from the particle on the -x
   // side.
   struct Pusher : SceneObject
   {
      bool HasParticleForce() override { return true; }
      ParticleForce* getParticleForceInterface() override { return &force; }
      ParticleForce force;
   } pusher;
   MatrixF at;
   at.setPosition(Point3F(-1, 0, 0));
   pusher.setRenderTransform(at);
   // The registration is static and not tied to this particle, so removeForce must run before
   // pusher goes out of scope.
   ParticleForce::addForce(&pusher);

   StillSprites data;
   data.allowDisplacement = true;
   // Without variance the target is moved by the force alone, which makes the expected values
   // exact.
   data.displacementVariance = 0.0f;
   data.driftSpeed = 1.0f;
   SpriteParticle particle;
   particle.init(MatrixF(), Point3F(0, 0, 0), &data, nullptr);
   particle.update(100);
   // Pushed away from the object along +x (3 / 1^2), one 0.1 step of it.
   EXPECT_NEAR(particle.targetPosition.x, 3.0f, 1e-5f);
   EXPECT_NEAR(particle.drawnPosition.x, 0.1f, 1e-5f);
   ParticleForce::removeForce(&pusher);
}

// Takes one particle through the billboard, spun billboard, stretched and velocity-aligned forms,
// changing the datablock between renders. The particle reads the datablock when it draws, so no
// new init is needed.
TEST(SpriteParticle, QuadForms)
{
   StillSprites data;
   data.billboard = true;
   // All five entries get the same values, so spin and size do not depend on the particle's age.
   for (U32 k = 0; k < 5; ++k)
   {
      data.spinRate[k] = 90.0f;
      data.sizeX[k] = 2.0f;
      data.sizeY[k] = 4.0f;
   }
   SpriteParticle particle;
   MatrixF at;
   at.setPosition(Point3F(5, 0, 0));
   particle.init(at, Point3F(0, 0, 0), &data, nullptr);
   particle.lifetime = 10000;
   RecordingDrawPath path;
   ParticleView view;  // identity camera

   particle.render(view);
   ASSERT_EQ(path.quads.size(), 1u);
   // Sizes are full extents around the centre: x runs 5 - 1 to 5 + 1 and z runs -2 to 2. Corners 0
   // and 2 are opposite each other.
   EXPECT_EQ(path.quads[0].corners[0], Point3F(4, 0, -2));
   EXPECT_EQ(path.quads[0].corners[2], Point3F(6, 0, 2));
   EXPECT_EQ(path.quads[0].texCoords[0].y, 1.0f);

   // 90 a second is a quarter turn after a second.
   particle.update(1000);
   particle.render(view);
   ASSERT_EQ(path.quads.size(), 2u);
   const Point3F corner = path.quads[1].corners[0] - particle.drawnPosition;
   // The quarter turn takes the corner offset (-1, -2) in x and z to (2, -1).
   EXPECT_NEAR(corner.x, 2.0f, 1e-5f);
   EXPECT_NEAR(corner.z, -1.0f, 1e-5f);

   // Stretched along the frame's up axis, side across the line of sight.
   data.billboard = false;
   path.quads.clear();
   // The camera stands 10 units away along -y, so the line of sight runs along y and the quad's
   // side falls on the x axis.
   view.cameraPosition = Point3F(5, -10, 0);
   particle.render(view);
   ASSERT_EQ(path.quads.size(), 1u);
   const Point3F p = particle.drawnPosition;
   EXPECT_NEAR((path.quads[0].corners[0] - p).x, 1.0f, 1e-5f);
   EXPECT_NEAR((path.quads[0].corners[0] - p).z, -2.0f, 1e-5f);
   EXPECT_NEAR((path.quads[0].corners[2] - p).x, -1.0f, 1e-5f);
   EXPECT_NEAR((path.quads[0].corners[2] - p).z, 2.0f, 1e-5f);
   EXPECT_EQ(path.quads[0].texCoords[1].y, 1.0f);

   // Along the velocity: a particle at rest draws nothing.
   data.orientOnVelocity = true;
   // A zero velocity gives no direction to stretch along, so the particle is skipped.
   particle.velocity.set(0, 0, 0);
   path.quads.clear();
   particle.render(view);
   EXPECT_TRUE(path.quads.empty());
   particle.velocity.set(3, 0, 0);
   particle.render(view);
   ASSERT_EQ(path.quads.size(), 1u);
   // The offset is half of sizeY, 4 / 2, although the speed is 3: velocity sets the direction and
   // not the length.
   EXPECT_NEAR((path.quads[0].corners[2] - p).x, 2.0f, 1e-5f);
}

TEST(SpriteParticle, LocalSpaceFollowsTheEmitter)
{
   StillSprites data;
   data.isLocalSpace = true;
   NewParticleEmitterDataBlock emitterData;
   emitterData.particleDataBlocks[0] = &data;
   NewParticleEmitter* emitter = emitterData.createEmitter();
   emitter->setDataBlock(&emitterData);
   MatrixF at;
   at.setPosition(Point3F(0, 20, 0));
   emitter->emitParticles(false, at, Point3F(0, 0, 0), 100, nullptr);
   ASSERT_NE(emitter->getLocalParticles(), nullptr);
   // The stored position is relative to the emitter: the origin, although the emitter was placed
   // at y = 20. The emitter's place is only added when drawing.
   EXPECT_EQ(emitter->getLocalParticles()->getPosition(), Point3F(0, 0, 0));

   RecordingDrawPath path;
   emitter->renderObject(nullptr, nullptr);
   ASSERT_EQ(path.quads.size(), 1u);
   // Stretched along z around the emitter's place.
   const Point3F centre = (path.quads[0].corners[0] + path.quads[0].corners[2]) * 0.5f;
   // Half the sum of two opposite corners is the quad's middle whatever its size, so this compares
   // positions alone.
   EXPECT_NEAR(centre.y, 20.0f, 1e-4f);
   delete emitter;
}

TEST(SpriteParticle, PoolsOfFiveHundredTwelveAndTheStream)
{
   StillSprites data;
   std::vector<NewParticle*> taken;
   // One more than a block of 512 holds, so the last allocation has to open a second block.
   for (U32 i = 0; i < 513; ++i)
      taken.push_back(data.AllocateParticle(nullptr));
   EXPECT_EQ(data.getPoolBlockCount(), 2u);
   for (NewParticle* particle : taken)
      data.ReleaseParticle(particle);

   SpriteParticleDataBlock sent;
   sent.billboard = true;
   sent.allowDisplacement = true;
   sent.displacementVariance = 0.25f;
   sent.driftSpeed = 3.0f;
   sent.maxSpeed = 0.75f;
   // Colour channels travel as bytes: 0.5 * 255 = 127.5 is cut to 127, while 2.0 and -1.0 are
   // clamped to 1 and 0.
   sent.driftColor = ColorF(0.5f, 2.0f, -1.0f, 1.0f);
   sent.animateTexture = true;
   sent.animationRate = 12;
   sent.inverseAlpha = true;
   // Only the last slot is set beside the default in slot 0, which shows that a name keeps its
   // slot across the empty ones between.
   sent.textureName[3] = StringTable->insert("fxtest/last");
   sent.lifetime = 321;
   std::vector<U8> buffer(2048);
   BitStream out(buffer.data(), S32(buffer.size()));
   sent.packData(&out);
   BitStream in(buffer.data(), S32(buffer.size()));
   SpriteParticleDataBlock got;
   got.unpackData(&in);
   // Equal positions mean that the reader consumed exactly what the writer produced; a field
   // missing on one side would show here.
   EXPECT_EQ(in.getPosition(), out.getPosition());
   EXPECT_TRUE(got.billboard);
   EXPECT_TRUE(got.allowDisplacement);
   EXPECT_FALSE(got.useDriftColor);
   EXPECT_EQ(got.displacementVariance, 0.25f);
   EXPECT_EQ(got.driftSpeed, 3.0f);
   EXPECT_EQ(got.maxSpeed, 0.75f);
   EXPECT_EQ(got.driftColor, ColorF(127 / 255.0f, 1.0f, 0.0f, 1.0f));
   EXPECT_TRUE(got.animateTexture);
   EXPECT_EQ(got.animationRate, 12);
   EXPECT_FALSE(got.randomTexture);
   EXPECT_TRUE(got.inverseAlpha);
   EXPECT_STREQ(got.textureName[0], "dovik/data/particles/glow");
   EXPECT_STREQ(got.textureName[3], "fxtest/last");
   EXPECT_EQ(got.lifetime, 321);
}

} // namespace
