// The character datablock: the action table preload builds from the
// character shape of the golden scripts, the tuning preload repairs, and
// the datablock stream read back field by field with the stream's own calls.
#include "gameTestHelpers.h"

#include "game/fx/particleEmitterData.h"
#include "game/player.h"
#include "sceneGraph/decalData.h"

#include <fstream>
#include <sstream>

namespace {

// Checks the character datablock from two sides: what preload makes of a shape and of odd tuning
// values, and what the packet stream holds. The first fixture installs the man shape under this
// path and clears the console, then builds blocks that are preloaded at once. The second adds two
// registered datablocks to refer to and a buffer to pack into. Its tests fill a block with
// recognisable values, pack it, and either read the stream field by field or unpack it into a
// second block and preload that to turn ids into pointers.
const char* const ManPath = "shapes/man.dts";

// Reads the whole text form of the shape and installs it under the .dts path, so preload finds it
// by the name a datablock would use.
void installMan()
{
   std::ifstream file(GAME_TEST_DATA "/scripts/characters/shapes/man.shape");
   std::stringstream text;
   text << file.rdbuf();
   installShape(ManPath, text.str().c_str());
}

struct PlayerDataTest : ::testing::Test
{
   ConsoleCapture console;

   void SetUp() override
   {
      // Installed before the console is cleared, so messages from the installation do not count as
      // preload's.
      installMan();
      console.clear();
   }

   /// A preloaded block made by `setup`; preload must succeed.
   static std::unique_ptr<PlayerData> preloaded(void (*setup)(PlayerData&) = nullptr, bool server = true)
   {
      // The block is a plain heap object owned by the caller and is never registered here.
      auto block = std::make_unique<PlayerData>();
      // The shape name is set before setup runs, so a setup function may still replace it.
      block->shapeName = StringTable->insert(ManPath);
      if (setup)
         setup(*block);
      // Zeroed, so the failure text below is an empty string if preload fails without writing a
      // reason.
      char error[SimDataBlock::PreloadErrorSize] = {};
      EXPECT_TRUE(block->preload(server, error)) << error;
      return block;
   }

   std::vector<std::string> messages() const { return console.texts(); }
};

// The table's size and the places of its entries are fixed, so the test addresses them by number:
// 13 is run, 17 the attack, 52 the death. A shape that lacks a sequence does not shorten the
// table.
TEST_F(PlayerDataTest, PreloadBuildsTheActionTableFromTheShape)
{
   auto block = preloaded();
   ASSERT_EQ(block->actionCount, 57u);
   U32 deaths = 0;
   // Adds the flags as 0 or 1; a sum of 1 together with the check on entry 52 means no other entry
   // is marked as a death.
   for (const PlayerData::ActionAnimation& entry : block->actionList)
      deaths += entry.death;
   EXPECT_EQ(deaths, 1u);
   EXPECT_STREQ(block->actionList[52].name, "death");
   EXPECT_TRUE(block->actionList[52].death);

   const PlayerData::ActionAnimation& run = block->actionList[13];
   EXPECT_STREQ(run.name, "run");
   // Direction and speed are compared with a tolerance because preload derives them from the
   // motion in the shape; compare the next test, where run has none.
   EXPECT_NEAR(run.dir.y, 1.0f, 0.01f);
   EXPECT_NEAR(run.speed, 5.0f, 0.01f);
   EXPECT_TRUE(run.velocityScale);

   const PlayerData::ActionAnimation& attack = block->actionList[17];
   // The sequence was found, yet its speed stays 0, unlike run's.
   EXPECT_GE(attack.sequence, 0);
   EXPECT_EQ(attack.speed, 0.0f);

   // Missing sequences stay -1 with the table's direction.
   EXPECT_EQ(block->actionList[1].sequence, -1);
   EXPECT_EQ(block->actionList[14].sequence, -1);
   EXPECT_EQ(block->actionList[14].dir.y, 1.0f);
   EXPECT_EQ(block->lookAction, 0);
   EXPECT_EQ(block->neckNode, -1);
   EXPECT_EQ(block->lightRecoilSequence, -1);
}

// The shape's run sequence turns the root node but has no ground motion to measure. The entry then
// keeps direction (0, 1, 0) and speed 1, and velocityScale stays off, so playback is not scaled by
// a speed the shape never gave.
TEST_F(PlayerDataTest, RunWithoutGroundMotionKeepsItsDirection)
{
   installShape("shapes/still_run.dts", "version 29\nnode root\nsequence run cyclic keys 2 duration 1\n"
                                        "rotate root 1 0 0 0 5\n");
   auto block = std::make_unique<PlayerData>();
   block->shapeName = StringTable->insert("shapes/still_run.dts");
   char error[SimDataBlock::PreloadErrorSize] = {};
   ASSERT_TRUE(block->preload(true, error)) << error;
   const PlayerData::ActionAnimation& run = block->actionList[13];
   EXPECT_EQ(run.dir, Point3F(0.0f, 1.0f, 0.0f));
   EXPECT_EQ(run.speed, 1.0f);
   EXPECT_FALSE(run.velocityScale);
}

// Each case changes a few fields and lists the values expected after preload, including the ones
// that must stay at 30 for the jump delay and 1000 for the top jump speed.
TEST_F(PlayerDataTest, PreloadRepairsTheTuning)
{
   struct Case
   {
      const char* what;
      // A plain function pointer, so the lambdas in the table cannot capture anything.
      void (*setup)(PlayerData&);
      F32 pickupRadius;
      S32 pickupDelta;
      F32 maxJumpSpeed;
      S32 jumpDelay;
      // The exact console output expected; an empty list means the repair has to be silent.
      std::vector<std::string> lines;
   } cases[] = {
      {"box sets the radius", [](PlayerData& b) { b.boundingBox.set(1, 0.5f, 2); }, 1, 0, 1000, 30, {}},
      {"radius capped at twice the box",
       [](PlayerData& b) {
          // The larger horizontal side is 1, so a radius of 5 is cut to 2. The delta is what the
          // radius reaches beyond the box: 2 - 1 = 1. In the case above radius and box are both 1,
          // which leaves 0.
          b.boundingBox.set(1, 0.5f, 2);
          b.pickupRadius = 5;
       },
       2, 1, 1000, 30, {}},
      {"jump speeds equal",
       [](PlayerData& b) {
          // With equal speeds the maximum is raised by 0.1 to 1000.1, which keeps the range
          // between them from being empty.
          b.minJumpSpeed = 1000;
          b.maxJumpSpeed = 1000;
       },
       0, 0, 1000.1f, 30, {}},
      {"jump delay above range", [](PlayerData& b) { b.jumpDelay = 200; }, 0, 0, 1000, 127,
       {"PlayerData:: Jump delay exceeds range (0-127)"}},
      {"jump delay at the top", [](PlayerData& b) { b.jumpDelay = 127; }, 0, 0, 1000, 127, {}},
   };
   for (const Case& c : cases)
   {
      // Names the case in each failure of this round, including one raised inside preloaded().
      SCOPED_TRACE(c.what);
      // Each case is compared with its own messages, so the previous round's lines have to go
      // first.
      console.clear();
      auto block = preloaded(c.setup);
      EXPECT_FLOAT_EQ(block->pickupRadius, c.pickupRadius);
      EXPECT_EQ(block->pickupDelta, c.pickupDelta);
      EXPECT_FLOAT_EQ(block->maxJumpSpeed, c.maxJumpSpeed);
      EXPECT_EQ(block->jumpDelay, c.jumpDelay);
      EXPECT_EQ(messages(), c.lines);
   }
}

// Without a shape preload has to return false and fill in the reason; the repairs tested above
// leave it successful.
TEST_F(PlayerDataTest, BlockWithoutShapeFails)
{
   PlayerData block;
   char error[SimDataBlock::PreloadErrorSize] = {};
   EXPECT_FALSE(block.preload(true, error));
   EXPECT_STREQ(error, "PlayerData requires a shape.");
}

// The colours in use are the entries before the first one whose alpha is 0. Entry 0 is usable by
// default and entry 1 is made so; entry 2 ends the run, so entry 3 is not counted despite its
// alpha of 1. That gives 2.
TEST_F(PlayerDataTest, BloodAccessorsTakeTheLeadingEntries)
{
   PlayerData block;
   block.bloodColor[1].set(1, 0, 0, 1);
   block.bloodColor[2].set(0, 1, 0, 0);
   block.bloodColor[3].set(0, 0, 1, 1);
   EXPECT_EQ(block.getBloodColorCount(), 2u);
   // The choice is random, so it is drawn repeatedly to give a stray pick a chance to show.
   for (int i = 0; i < 20; ++i)
   {
      const ColorF& color = block.getRandomBloodColor();
      // Compares addresses, not colours, to prove that the reference points into the block's own
      // array.
      EXPECT_TRUE(&color == &block.bloodColor[0] || &color == &block.bloodColor[1]);
   }
   block.bloodColor[0].alpha = 0;
   // With the first entry switched off the count is 0, yet the random accessor still has to return
   // a reference, and falls back to entry 0.
   EXPECT_EQ(block.getBloodColorCount(), 0u);
   EXPECT_EQ(&block.getRandomBloodColor(), &block.bloodColor[0]);
   block.bloodDecalData[0] = nullptr;
   EXPECT_EQ(block.getRandomBloodDecal(), nullptr);
}

// Runs preload as a client. The missing texture costs one message, while preload itself still
// succeeds, as preloaded() checks.
TEST_F(PlayerDataTest, MissingBillboardTextureIsReported)
{
   auto block = preloaded([](PlayerData& b) { b.billboardTextureName[2] = StringTable->insert("nowhere/none.png"); },
                          false);
   EXPECT_EQ(messages(), std::vector<std::string>{"Missing player billboard texture: nowhere/none.png"});
}

// --- the datablock stream -----------------------------------------------------------

/// Sets every field of the block to a value unlike its default; `n` makes
/// each string unique.
void fillEveryField(PlayerData& b, DecalData* decal, NewParticleEmitterDataBlock* dust)
{
   U32 n = 0;
   // Returns "s1", "s2" and so on. The string table keeps its own copy, so the entry outlives the
   // local buffer.
   auto text = [&n]() {
      char buffer[32];
      strFormat(buffer, sizeof(buffer), "s%u", ++n);
      return StringTable->insert(buffer);
   };
   // The first flag of PlayerData's part in the stream; the reading test expects it to be false.
   b.renderFirstPerson = false;
   F32 value = 0.5f;
   // Gives 1.75, 3.0, 4.25 and so on. No two fields share a value, so a swapped pair shows, and
   // these steps are exact in binary, so the values can be compared with EXPECT_EQ after the trip.
   for (F32* f : {&b.minLookAngle, &b.maxLookAngle, &b.maxFreelookAngle, &b.maxTimeScale, &b.maxStepHeight,
                  &b.runForce, &b.runEnergyDrain, &b.minRunEnergy, &b.maxForwardSpeed, &b.maxForwardAcceleration,
                  &b.runSurfaceAngle, &b.recoverRunForceScale, &b.jumpForce, &b.jumpEnergyDrain,
                  &b.minJumpEnergy, &b.minJumpSpeed, &b.maxJumpSpeed, &b.jumpSurfaceAngle, &b.horizMaxSpeed,
                  &b.horizResistSpeed, &b.horizResistFactor, &b.upMaxSpeed, &b.upResistSpeed,
                  &b.upResistFactor, &b.minImpactSpeed, &b.decalOffset, &b.somethingToSayScale,
                  &b.groundImpactMinSpeed, &b.groundImpactShakeDuration, &b.groundImpactShakeFalloff,
                  &b.pivotAngle, &b.healthMeterScale, &b.minInitiativePercentAdded,
                  &b.maxInitiativePercentAdded, &b.followAngle})
      *f = value += 1.25f;
   b.groundCollisionOnly = b.noPhysics = true;
   b.recoverDelay = 99;
   // Has to stay within 0-127, because the stream gives the jump delay 7 bits.
   b.jumpDelay = 101;
   b.boundingBox.set(1.5f, 2.5f, 3.5f);
   b.decalData = decal;
   b.dustEmitter = dust;
   b.bubbleOffset.set(0.25f, -1.5f, 3);
   b.somethingToSayOffset.set(1, 2, 3.5f);
   b.groundImpactShakeFreq.set(4, 5, 6);
   b.groundImpactShakeAmp.set(7, 8, 9);
   b.gameStateFieldName = text();
   for (StringTableEntry& s : b.weaponName)
      s = text();
   for (StringTableEntry* s : {&b.bloodName, &b.defaultHitJoint, &b.bloodGeyserName, &b.bloodSpraybackName,
                               &b.bloodDropletName, &b.bloodPoolDecal, &b.bloodPoolNode, &b.hairPivot,
                               &b.meleeHitEffect, &b.meleeDINGEffect, &b.genericHitNode, &b.attackSound})
      *s = text();
   // Chosen as whole 255ths, so each channel comes back as a known byte: entry i gives i, 255, 0
   // and 100 + i. The entry number is thus visible in both red and alpha.
   for (U32 i = 0; i < PlayerData::NumBloodColors; ++i)
      b.bloodColor[i].set(i / 255.0f, 1.0f, 0.0f, (100 + i) / 255.0f);
   for (DataBlockRef<DecalData>& d : b.bloodDecalData)
      d = decal;
   for (U32 j = 0; j < PlayerData::NumFaceParts; ++j)
   {
      b.leftFacePart[j] = text();
      b.rightFacePart[j] = text();
   }
   for (PlayerData::GenericParticleAttack& a : b.genericParticleAttack)
   {
      a.effect = text();
      a.node = text();
      a.nodeOffset.set(0.5f, 0.25f, -1);
      a.direction.set(1, 0, 0);
      // One flag is false and the other two true, so reading this one out of place shows.
      a.useNodeOrientation = false;
      a.orientToTarget = a.useBloodColor = true;
   }
   for (U32 i = 0; i < PlayerData::NumMotionTrails; ++i)
   {
      b.motionNode0[i] = text();
      b.motionNode1[i] = text();
      b.motionTextureName[i] = text();
      b.motionLifetime[i] = 2.0f + i;
      // The trail number goes into the last channel, so the colours of two trails differ.
      b.motionColor[i].set(1, 2, 3, U8(4 + i));
      b.weaponMotionNode0[i] = text();
      b.weaponMotionNode1[i] = text();
      b.weaponMotionTextureName[i] = text();
      b.weaponMotionLifetime[i] = 3.0f + i;
      b.weaponMotionColor[i].set(5, 6, 7, U8(8 + i));
      // The mount number equals the trail's index, which lets a test check entry 3 against plain
      // 3.
      b.weaponMotionMountNumber[i] = S32(i);
   }
   for (StringTableEntry& s : b.colorAdjustments)
      s = text();
   for (StringTableEntry& s : b.crapDamage)
      s = text();
   b.initiativeTime = 42;
   for (U32 i = 0; i < PlayerData::NumBillboards; ++i)
   {
      b.billboardNodeName[i] = text();
      // Adds the index to the height, so the offsets of neighbouring billboards are one unit
      // apart.
      b.billboardNodeOffset[i].set(0, 0, 0.5f + i);
      b.billboardTextureName[i] = text();
      b.billboardOffsetToCamera[i] = 0.75f;
      b.billboardClampZ[i] = b.billboardClampAll[i] = b.billboardOverrideColor[i] = true;
      b.billboardColor[i].set(9, 8, 7, 6);
      b.billboardScaleX[i] = 2;
      b.billboardScaleZ[i] = 3;
      b.billboardZRotation[i] = 45;
   }
   for (U32 i = 0; i < PlayerData::NumConstantParticles; ++i)
   {
      b.constantParticleDataName[i] = text();
      b.constantParticleNodeName[i] = text();
      b.constantParticleNodeOffset[i].set(1, 1, 1);
      b.constantParticleDirection[i].set(0, 1, 0);
      b.constantParticleUseOrientation[i] = true;
   }
   // Filled level by level, whereas the stream goes sound by sound. As each string is unique, a
   // stream with the loops the other way round would be caught.
   for (U32 level = 0; level < PlayerData::NumWeaponLevels; ++level)
   {
      for (U32 i = 0; i < PlayerData::NumCombatSounds; ++i)
      {
         b.combatSound[i][level] = text();
         b.interruptibleSound[i][level] = text();
      }
      for (U32 i = 0; i < PlayerData::NumHitSounds; ++i)
      {
         b.combatHitSound[i][level] = text();
         b.combatBlockSound[i][level] = text();
      }
   }
}

// Adds what a packed block needs: datablocks with real ids to refer to, and a buffer of 64 KiB so
// that a fully filled block fits.
struct PlayerDataStream : PlayerDataTest
{
   DecalData* decal = nullptr;
   NewParticleEmitterDataBlock* dust = nullptr;
   std::vector<U8> buffer = std::vector<U8>(64 * 1024);

   void SetUp() override
   {
      // The base fixture runs first, so the shape is installed and the console cleared before the
      // datablocks are made.
      PlayerDataTest::SetUp();
      decal = testDataBlock<DecalData>("PlayerDataTestDecal");
      dust = testDataBlock<NewParticleEmitterDataBlock>("PlayerDataTestDust");
      // Stops the test here if either is missing, since the tests call getId() on both.
      ASSERT_TRUE(decal && dust);
   }

   /// Packs a filled block; the stream is left at the start of PlayerData's part.
   U32 pack(PlayerData& block, BitStream& stream)
   {
      // Writes the parent's part alone just to measure it, then rewinds and packs the whole block
      // over it. The position in between, counted in bits, is where PlayerData's own fields begin.
      // This relies on the override writing the parent's part first.
      block.ShapeBaseData::packData(&stream);
      const U32 ours = stream.getCurPos();
      stream.setCurPos(0);
      block.packData(&stream);
      // Catches a block that outgrew the buffer before its contents are compared.
      EXPECT_TRUE(stream.isValid());
      return ours;
   }
};

// Reads with the stream's basic calls instead of unpackData. A mistake made alike in packing and
// unpacking would cancel out in a round trip, but not here. The order of the reads below is the
// wire order, so a change to packData has to be mirrored at the same place.
TEST_F(PlayerDataStream, EveryFieldIsWrittenInOrder)
{
   PlayerData block;
   block.shapeName = StringTable->insert(ManPath);
   fillEveryField(block, decal, dust);
   BitStream stream(buffer.data(), S32(buffer.size()));
   const U32 start = pack(block, stream);
   const U32 end = stream.getCurPos();
   // Skips the parent's fields and goes to the first bit of PlayerData's part.
   stream.setCurPos(start);

   auto f32 = [&stream]() {
      F32 v = 0;
      stream.read(&v);
      return v;
   };
   auto s32 = [&stream]() {
      S32 v = 0;
      stream.read(&v);
      return v;
   };
   // Yields a std::string, so the checks compare text and not string table pointers.
   auto str = [&stream]() { return std::string(stream.readSTString(true)); };
   auto point = [&stream]() {
      Point3F p;
      stream.readCompressedPoint(&p);
      return p;
   };
   auto colorI = [&stream]() {
      ColorI c;
      stream.readColorI(&c);
      return c;
   };
   // A reference is a flag for "present", then the id less 3 in 12 bits. Id 3 travels as 0, so the
   // 3 must be added back before comparing.
   auto ref = [&stream](SimObject* expected) {
      EXPECT_TRUE(stream.readFlag());
      EXPECT_EQ(U32(stream.readInt(12)) + 3, expected->getId());
   };
   // Compressed points lose some precision, so each axis is allowed 0.01.
   auto nearPoint = [](const Point3F& a, const Point3F& b) {
      EXPECT_NEAR(a.x, b.x, 0.01f);
      EXPECT_NEAR(a.y, b.y, 0.01f);
      EXPECT_NEAR(a.z, b.z, 0.01f);
   };

   EXPECT_FALSE(stream.readFlag());
   for (F32 v : {block.minLookAngle, block.maxLookAngle, block.maxFreelookAngle, block.maxTimeScale,
                 block.maxStepHeight, block.runForce, block.runEnergyDrain, block.minRunEnergy,
                 block.maxForwardSpeed, block.maxForwardAcceleration, block.runSurfaceAngle})
      EXPECT_EQ(f32(), v);
   EXPECT_TRUE(stream.readFlag());
   EXPECT_TRUE(stream.readFlag());
   EXPECT_EQ(s32(), 99);
   for (F32 v : {block.recoverRunForceScale, block.jumpForce, block.jumpEnergyDrain, block.minJumpEnergy,
                 block.minJumpSpeed, block.maxJumpSpeed, block.jumpSurfaceAngle})
      EXPECT_EQ(f32(), v);
   // Seven bits hold 0 to 127, the range to which preload limits the jump delay.
   EXPECT_EQ(stream.readInt(7), 101);
   // The last three numbers are the bounding box, which is sent as plain floats and so matches
   // exactly.
   for (F32 v : {block.horizMaxSpeed, block.horizResistSpeed, block.horizResistFactor, block.upMaxSpeed,
                 block.upResistSpeed, block.upResistFactor, block.minImpactSpeed, 1.5f, 2.5f, 3.5f})
      EXPECT_EQ(f32(), v);
   ref(decal);
   EXPECT_EQ(f32(), block.decalOffset);
   ref(dust);
   nearPoint(point(), block.bubbleOffset);
   nearPoint(point(), block.somethingToSayOffset);
   EXPECT_EQ(f32(), block.somethingToSayScale);
   // 4 to 9 are the shake frequency and then the shake amplitude, three axes each.
   for (F32 v : {block.groundImpactMinSpeed, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, block.groundImpactShakeDuration,
                 block.groundImpactShakeFalloff})
      EXPECT_EQ(f32(), v);
   EXPECT_EQ(str(), block.gameStateFieldName);
   for (StringTableEntry s : block.weaponName)
      EXPECT_EQ(str(), s);
   for (StringTableEntry s : {block.bloodName, block.defaultHitJoint, block.bloodGeyserName,
                              block.bloodSpraybackName, block.bloodDropletName, block.bloodPoolDecal,
                              block.bloodPoolNode})
      EXPECT_EQ(str(), s);
   // Blood colours travel as four single bytes, not through the colour call used for trails and
   // billboards.
   for (U32 i = 0; i < PlayerData::NumBloodColors; ++i)
   {
      U8 bytes[4] = {};
      for (U8& byte : bytes)
         stream.read(&byte);
      EXPECT_EQ(bytes[0], i);
      EXPECT_EQ(bytes[1], 255);
      EXPECT_EQ(bytes[2], 0);
      EXPECT_EQ(bytes[3], 100 + i);
   }
   for (U32 i = 0; i < PlayerData::NumBloodDecals; ++i)
      ref(decal);
   // The hair pivot comes after the blood decals and directly before its angle, apart from the
   // other names.
   EXPECT_EQ(str(), block.hairPivot);
   EXPECT_EQ(f32(), block.pivotAngle);
   for (U32 j = 0; j < PlayerData::NumFaceParts; ++j)
   {
      EXPECT_EQ(str(), block.leftFacePart[j]);
      EXPECT_EQ(str(), block.rightFacePart[j]);
   }
   for (StringTableEntry s : {block.meleeHitEffect, block.meleeDINGEffect, block.genericHitNode})
      EXPECT_EQ(str(), s);
   for (const PlayerData::GenericParticleAttack& a : block.genericParticleAttack)
   {
      EXPECT_EQ(str(), a.effect);
      EXPECT_EQ(str(), a.node);
      nearPoint(point(), a.nodeOffset);
      nearPoint(point(), a.direction);
      // The flags follow the two points in the order node orientation, orient to target, blood
      // colour.
      EXPECT_FALSE(stream.readFlag());
      EXPECT_TRUE(stream.readFlag());
      EXPECT_TRUE(stream.readFlag());
   }
   for (U32 i = 0; i < PlayerData::NumMotionTrails; ++i)
   {
      EXPECT_EQ(str(), block.motionNode0[i]);
      EXPECT_EQ(str(), block.motionNode1[i]);
      EXPECT_EQ(str(), block.motionTextureName[i]);
      EXPECT_EQ(f32(), block.motionLifetime[i]);
      EXPECT_EQ(colorI(), block.motionColor[i]);
      EXPECT_EQ(str(), block.weaponMotionNode0[i]);
      EXPECT_EQ(str(), block.weaponMotionNode1[i]);
      EXPECT_EQ(str(), block.weaponMotionTextureName[i]);
      EXPECT_EQ(f32(), block.weaponMotionLifetime[i]);
      EXPECT_EQ(colorI(), block.weaponMotionColor[i]);
      EXPECT_EQ(s32(), block.weaponMotionMountNumber[i]);
   }
   for (StringTableEntry s : block.colorAdjustments)
      EXPECT_EQ(str(), s);
   for (StringTableEntry s : block.crapDamage)
      EXPECT_EQ(str(), s);
   // The attack sound stands here, after the damage strings, not with the hit effects it was
   // filled with.
   EXPECT_EQ(str(), block.attackSound);
   for (F32 v : {block.healthMeterScale, block.minInitiativePercentAdded, block.maxInitiativePercentAdded})
      EXPECT_EQ(f32(), v);
   EXPECT_EQ(s32(), 42);
   EXPECT_EQ(f32(), block.followAngle);
   for (U32 i = 0; i < PlayerData::NumBillboards; ++i)
   {
      EXPECT_EQ(str(), block.billboardNodeName[i]);
      nearPoint(point(), block.billboardNodeOffset[i]);
      EXPECT_EQ(str(), block.billboardTextureName[i]);
      EXPECT_EQ(f32(), 0.75f);
      // The two clamp flags come before the colour and the override flag after it.
      EXPECT_TRUE(stream.readFlag());
      EXPECT_TRUE(stream.readFlag());
      EXPECT_EQ(colorI(), block.billboardColor[i]);
      EXPECT_TRUE(stream.readFlag());
      EXPECT_EQ(f32(), 2.0f);
      EXPECT_EQ(f32(), 3.0f);
      EXPECT_EQ(f32(), 45.0f);
   }
   for (U32 i = 0; i < PlayerData::NumConstantParticles; ++i)
   {
      EXPECT_EQ(str(), block.constantParticleDataName[i]);
      EXPECT_EQ(str(), block.constantParticleNodeName[i]);
      nearPoint(point(), block.constantParticleNodeOffset[i]);
      nearPoint(point(), block.constantParticleDirection[i]);
      EXPECT_TRUE(stream.readFlag());
   }
   // The sound index is the outer loop and the weapon level the inner one, with the two arrays
   // interleaved at each step.
   for (U32 i = 0; i < PlayerData::NumCombatSounds; ++i)
      for (U32 level = 0; level < PlayerData::NumWeaponLevels; ++level)
      {
         EXPECT_EQ(str(), block.combatSound[i][level]);
         EXPECT_EQ(str(), block.interruptibleSound[i][level]);
      }
   for (U32 i = 0; i < PlayerData::NumHitSounds; ++i)
      for (U32 level = 0; level < PlayerData::NumWeaponLevels; ++level)
      {
         EXPECT_EQ(str(), block.combatHitSound[i][level]);
         EXPECT_EQ(str(), block.combatBlockSound[i][level]);
      }
   EXPECT_TRUE(stream.isValid());
   // Ending on the bit where packing ended proves that no field was left unread at the tail.
   EXPECT_EQ(stream.getCurPos(), end);
}

// Unpacking stores ids, not pointers. The pointers are filled in by preload, when the id can be
// looked up, so the two steps have to run in this order.
TEST_F(PlayerDataStream, UnpackGivesEqualFieldsAndResolvesIdsInPreload)
{
   PlayerData block;
   block.shapeName = StringTable->insert(ManPath);
   fillEveryField(block, decal, dust);
   BitStream out(buffer.data(), S32(buffer.size()));
   block.packData(&out);
   const U32 end = out.getCurPos();

   BitStream in(buffer.data(), S32(buffer.size()));
   PlayerData copy;
   copy.bloodDecalData[0] = nullptr;
   copy.unpackData(&in);
   // The reader must use as many bits as the writer wrote, parent's part included, or the next
   // block in a packet would be read from the wrong place.
   EXPECT_EQ(in.getCurPos(), end);
   // Still null here, although the id on the next line has already arrived.
   EXPECT_EQ(copy.decalData, nullptr);
   EXPECT_EQ(copy.decalID, decal->getId());
   EXPECT_EQ(copy.dustID, dust->getId());
   EXPECT_EQ(copy.jumpDelay, 101);
   EXPECT_EQ(copy.maxJumpSpeed, block.maxJumpSpeed);
   EXPECT_EQ(copy.boundingBox, block.boundingBox);
   // These samples come from arrays in different parts of the stream, so a slip in the middle
   // shows as well as one at the end.
   EXPECT_STREQ(copy.weaponName[12], block.weaponName[12]);
   EXPECT_STREQ(copy.combatBlockSound[3][2], block.combatBlockSound[3][2]);
   EXPECT_EQ(copy.billboardColor[3], block.billboardColor[3]);
   EXPECT_EQ(copy.weaponMotionMountNumber[3], 3);
   EXPECT_EQ(copy.initiativeTime, 42);
   // Billboard textures are not there: preload reports each and goes on.
   char error[SimDataBlock::PreloadErrorSize] = {};
   // The copy was never given a shape name here, so this success also shows that the name came
   // through the stream.
   EXPECT_TRUE(copy.preload(false, error)) << error;
   EXPECT_EQ(copy.decalData, decal);
   EXPECT_EQ(copy.dustEmitter, dust);
   EXPECT_EQ(copy.bloodDecalData[3], decal);
}

// The id belongs to an existing datablock, but to an emitter and not a decal. Preload must leave
// the pointer null, report the id and still succeed.
TEST_F(PlayerDataStream, AReceivedIdOfTheWrongClassIsReported)
{
   PlayerData copy;
   copy.shapeName = StringTable->insert(ManPath);
   copy.decalID = dust->getId();
   char error[SimDataBlock::PreloadErrorSize] = {};
   EXPECT_TRUE(copy.preload(false, error)) << error;
   EXPECT_EQ(copy.decalData, nullptr);
   char expected[128];
   // The message gives the id in hexadecimal, so the expected line is built from the id the
   // emitter has in this run.
   strFormat(expected, sizeof(expected), "PlayerData::preload - Invalid packet, bad datablockId(decalData): 0x%x",
             dust->getId());
   EXPECT_EQ(messages(), std::vector<std::string>{expected});
}

} // namespace
