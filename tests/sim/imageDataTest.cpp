// The mounted image datablock on the wire: states and their transitions
// read back as written, an unnamed state leaves the receiver's record alone,
// indices out of range become -1, and a stream cut at any bit reads to a
// defined datablock.
#include "console/console.h"
#include "core/bitStream.h"
#include "game/fx/debris.h"
#include "game/shapeBaseImageData.h"

#include "gameTestHelpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// Three named states (Ready, Fire, Reload) and an unnamed fourth, as a
/// script would declare them.
void declareGun(ShapeBaseImageData* gun)
{
   // Passing true keeps the case of the text, so "fire" and "Fire" stay two different entries and
   // a lookup that only compared pointers would not join them.
   auto st = [](const char* text) { return StringTable->insert(text, true); };
   gun->shapeName = st("shapes/gun.dts");
   gun->stateName[0] = st("Ready");
   // Lower case on purpose against the state "Fire": onAdd has to resolve it to index 1 all the
   // same.
   gun->stateTransitionTriggerDown[0] = st("fire");
   gun->stateName[1] = st("Fire");
   gun->stateFire[1] = true;
   gun->stateTimeoutValue[1] = 0.25f;
   gun->stateTransitionTimeout[1] = st("Reload");
   gun->stateScript[1] = st("onFire");
   gun->stateName[2] = st("Reload");
   gun->stateTransitionTimeout[2] = st("Ready");
   // No state has this name. It ends up as index 0, unlike a transition that was never given a
   // name, which stays at -1.
   gun->stateTransitionTriggerUp[2] = st("Nowhere");
   gun->stateLoaded[2] = ShapeBaseImageData::StateData::NotLoaded;
   gun->stateSpin[2] = ShapeBaseImageData::StateData::SpinDown;
   gun->stateTimeoutValue[3] = 9.0f; // no name: never sent
}

} // namespace

TEST(ShapeBaseImageDataStream, StatesReadBackAsWritten)
{
   ShapeBaseImageData server;
   declareGun(&server);
   server.lightType = ShapeBaseImageData::ConstantLight;
   server.lightRadius = 4.0f;
   // onAdd turns the script arrays into the indexed state records, so it has to run before
   // packData. In trigger[], index 1 is the trigger-down transition and index 0 the trigger-up
   // one.
   ASSERT_TRUE(server.onAdd());
   EXPECT_EQ(server.fireState, 1);
   EXPECT_EQ(server.state[0].transition.trigger[1], 1) << "names match in any case";
   EXPECT_EQ(server.state[2].transition.trigger[0], 0) << "an unknown name leads to state 0";
   EXPECT_EQ(server.state[0].transition.timeout, -1);

   U8 buffer[4096] = {};
   BitStream out(buffer, sizeof(buffer));
   server.packData(&out);
   const U32 written = out.getCurPos();

   ShapeBaseImageData client;
   client.state[3].timeoutValue = 7.0f; // its own record for the unnamed index
   BitStream in(buffer, sizeof(buffer));
   client.unpackData(&in);
   // The reader must use exactly the bits the writer produced; a field read at another width would
   // shift everything behind it.
   EXPECT_EQ(in.getCurPos(), written);
   EXPECT_TRUE(client.statesLoaded);
   // The client declared no state names of its own, so the loop below also shows that onAdd keeps
   // the received states instead of rebuilding them from empty script arrays.
   ASSERT_TRUE(client.onAdd());
   EXPECT_EQ(client.fireState, 1);
   EXPECT_EQ(client.lightType, ShapeBaseImageData::ConstantLight);
   EXPECT_EQ(client.lightRadius, 4.0f);
   EXPECT_STREQ(client.shapeName, "shapes/gun.dts");
   for (S32 i = 0; i < 3; ++i)
   {
      const auto& a = server.state[i];
      const auto& b = client.state[i];
      EXPECT_STREQ(a.name, b.name);
      EXPECT_EQ(b.index, i);
      // Compares every transition index at once, so one that is packed but not unpacked shows up
      // here.
      EXPECT_EQ(0, memcmp(&a.transition, &b.transition, sizeof(a.transition))) << "state " << i;
      EXPECT_EQ(a.timeoutValue, b.timeoutValue);
      EXPECT_EQ(a.fire, b.fire);
      EXPECT_EQ(a.waitForTimeout, b.waitForTimeout);
      EXPECT_EQ(a.loaded, b.loaded);
      EXPECT_EQ(a.spin, b.spin);
      EXPECT_EQ(a.sequence, b.sequence);
   }
   // 7 is the client's own value; the server's 9 for this index must not arrive.
   EXPECT_EQ(client.state[3].timeoutValue, 7.0f) << "an unnamed state is not sent";
}

TEST(ShapeBaseImageDataStream, TransitionTakesFiveBits)
{
   // Two images that differ in one transition (none against state 30)
   // differ by nothing in length: the index plus 1 always takes 5 bits.
   ShapeBaseImageData a, b;
   a.stateName[0] = b.stateName[0] = StringTable->insert("Ready", true);
   b.stateName[30] = StringTable->insert("Last", true);
   // Index 30 travels as 31, the largest value five bits hold, while a's missing transition
   // travels as 0. These are the two ends of the range.
   b.stateTransitionTimeout[0] = StringTable->insert("Last", true);
   // Both images need state 30, or the lengths would differ by a whole state record and hide what
   // the transition costs.
   a.stateName[30] = b.stateName[30];
   ASSERT_TRUE(a.onAdd() && b.onAdd());
   EXPECT_EQ(b.state[0].transition.timeout, 30);

   U8 bufA[4096] = {}, bufB[4096] = {};
   BitStream sa(bufA, sizeof(bufA)), sb(bufB, sizeof(bufB));
   a.packData(&sa);
   b.packData(&sb);
   EXPECT_EQ(sa.getCurPos(), sb.getCurPos());
}

TEST(ShapeBaseImageDataStream, TruncatedAndOutOfRangeStreams)
{
   ShapeBaseImageData server;
   declareGun(&server);
   ASSERT_TRUE(server.onAdd());
   // Set by hand after onAdd because no shape is preloaded here, so that the stream to be cut
   // carries real indices and not just -1.
   server.state[0].sequence = 3;
   server.state[0].emitterNode = 2;
   U8 buffer[4096] = {};
   BitStream out(buffer, sizeof(buffer));
   server.packData(&out);
   const U32 bits = out.getCurPos();

   // Every prefix reads to a datablock whose indices stay in range.
   for (U32 cut = 0; cut < bits; ++cut)
   {
      // The spare byte keeps the vector from being empty at cut 0. The stream is given the size
      // without it: a cut at 9 bits allocates 3 bytes and offers 2.
      std::vector<U8> bytes((cut + 7) / 8 + 1, 0);
      // Copies low bit first, the order of the stream. Bits after the cut in the last byte stay
      // zero, so up to seven zeros are read before the data really ends.
      for (U32 bit = 0; bit < cut; ++bit)
         if (buffer[bit >> 3] & (1 << (bit & 7)))
            bytes[bit >> 3] |= U8(1 << (bit & 7));
      BitStream in(bytes.data(), S32((cut + 7) / 8));
      ShapeBaseImageData client;
      client.unpackData(&in);
      for (const auto& s : client.state)
      {
         // Walks the transition as eleven consecutive S32 starting at loaded[0]. A transition
         // field added, moved or given another type means changing this loop too.
         const S32* t = &s.transition.loaded[0];
         for (S32 k = 0; k < 11; ++k)
            EXPECT_TRUE(t[k] >= -1 && t[k] < ShapeBaseImageData::MaxStates) << "cut at " << cut;
         EXPECT_LE(s.loaded, ShapeBaseImageData::StateData::NotLoaded);
         EXPECT_LE(s.spin, ShapeBaseImageData::StateData::FullSpin);
         // Only the lower bound can be checked, as no shape is loaded to say how many sequences
         // there are.
         EXPECT_GE(s.sequence, -1);
      }
   }
}

namespace {

// The order of the lines matters: the test below expects mountPoint, MountFX and ejectPoint as
// nodes 1, 2 and 3, and fire, fire_vis, reload and spin as sequences 0 to 3.
const char* const GunShape = R"(
node root
node mountPoint parent root translate 0 -0.1 -0.05
node MountFX parent root translate 0 0.5 0.05
node ejectPoint parent root translate 0.05 0.1 0.05
object body node root
mesh box 0.1 0.6 0.1
detail detail64 64
sequence fire keys 4 duration 0.2
spin root 0 0 1
sequence fire_vis keys 4 duration 0.2
spin root 0 1 0
sequence reload keys 4 duration 0.5
spin root 1 0 0
sequence spin cyclic keys 4
spin root 0 1 0
)";
// Has neither a mount point nor a muzzle node, for the cases where the fallbacks themselves have
// nothing to fall back on.
const char* const BareShape = R"(
node root
object body node root
mesh box 0.1 0.6 0.1
detail detail64 64
)";

} // namespace

TEST(ShapeBaseImageDataPreload, NodesSequencesAndMountTransform)
{
   installShape("shapes/imagegun.dts", GunShape);
   installShape("shapes/imagebare.dts", BareShape);
   auto st = [](const char* text) { return StringTable->insert(text, true); };
   ShapeBaseImageData gun;
   gun.shapeName = st("shapes/imagegun.dts");
   gun.stateName[0] = st("Fire");
   gun.stateSequence[0] = st("fire");
   gun.stateSequenceRandomFlash[0] = true;
   gun.stateEmitterNode[0] = st("nosuch");
   gun.stateName[1] = st("Reload");
   gun.stateSequence[1] = st("reload");
   gun.stateSequenceRandomFlash[1] = true; // no "reload_vis"
   gun.stateEmitterNode[1] = st("ejectPoint");
   gun.stateSequence[2] = st("nosuch");
   // The mount point sits at (0, -0.1, -0.05), and taking that away from (1, 2, 3) gives the (1,
   // 2.1, 3.05) expected below.
   gun.mountOffset.setPosition(Point3F(1, 2, 3));
   ASSERT_TRUE(gun.onAdd());
   char error[SimDataBlock::PreloadErrorSize] = {};
   ASSERT_TRUE(gun.preload(true, error)) << error;

   // Calling a state "Fire" does not make it the fire state; stateFire does, and it is not set
   // here.
   EXPECT_EQ(gun.fireState, -1);
   EXPECT_EQ(gun.muzzleNode, 2);
   EXPECT_EQ(gun.ejectNode, 3);
   EXPECT_EQ(gun.retractNode, -1);
   EXPECT_EQ(gun.state[0].sequence, 0);
   EXPECT_EQ(gun.state[0].sequenceVis, 1);
   EXPECT_TRUE(gun.state[0].flashSequence);
   EXPECT_EQ(gun.state[1].sequence, 2);
   EXPECT_EQ(gun.state[1].sequenceVis, -1);
   // The flash was asked for, but without a matching _vis sequence it is turned off for this
   // state. State 0 alone is enough for hasFlash.
   EXPECT_FALSE(gun.state[1].flashSequence);
   EXPECT_EQ(gun.state[2].sequence, -1);
   EXPECT_TRUE(gun.isAnimated && gun.hasFlash);
   EXPECT_EQ(gun.state[0].emitterNode, gun.muzzleNode) << "an unknown node falls back to the muzzle";
   EXPECT_EQ(gun.state[1].emitterNode, gun.ejectNode);
   // State 5 was never declared, yet its nodes are resolved as well.
   EXPECT_EQ(gun.state[5].billboardNode, gun.muzzleNode);
   EXPECT_EQ(gun.ambientSequence, -1);
   EXPECT_EQ(gun.spinSequence, 3);
   // The offset times the inverse of the mount point's chain.
   EXPECT_LT((gun.mountTransform.getPosition() - Point3F(1, 2.1f, 3.05f)).len(), 1e-5f);
   EXPECT_FALSE(gun.useEyeOffset);

   ShapeBaseImageData bare;
   bare.shapeName = st("shapes/imagebare.dts");
   bare.stateEmitterNode[0] = st("nosuch");
   bare.eyeOffset.setPosition(Point3F(0, 0, 1));
   ASSERT_TRUE(bare.onAdd());
   ASSERT_TRUE(bare.preload(true, error)) << error;
   // With no muzzle node either, the fallback itself is -1.
   EXPECT_EQ(bare.state[0].emitterNode, -1);
   EXPECT_TRUE(bare.useEyeOffset);
   EXPECT_TRUE(bare.mountTransform == MatrixF());
}

TEST(ShapeBaseImageDataPreload, CasingTravelsByIdAndABadOneIsDropped)
{
   installShape("shapes/imagegun.dts", GunShape);
   DebrisData* debris = testDataBlock<DebrisData>("TestCasing");
   // A registered datablock of the wrong type: its id is valid, so only a check of the type can
   // turn it down.
   ShapeBaseImageData* notDebris = testDataBlock<ShapeBaseImageData>("TestNotCasing");
   ASSERT_TRUE(debris && notDebris);

   ShapeBaseImageData server;
   server.shapeName = StringTable->insert("shapes/imagegun.dts", true);
   server.casing = debris;
   ASSERT_TRUE(server.onAdd());
   U8 buffer[4096] = {};
   BitStream out(buffer, sizeof(buffer));
   server.packData(&out);

   char error[SimDataBlock::PreloadErrorSize] = {};
   ShapeBaseImageData client;
   BitStream in(buffer, sizeof(buffer));
   client.unpackData(&in);
   // After unpacking there is just the id; the pointer is filled in by preload.
   EXPECT_EQ(client.casingId, S32(debris->getId()));
   ASSERT_TRUE(client.preload(false, error)) << error;
   EXPECT_EQ(client.casing, debris);

   // An id that names no debris leaves the image without casings.
   ShapeBaseImageData bad;
   // A second stream over the same buffer starts again at the first bit, so this image differs
   // from the good one only in the id replaced before preload.
   BitStream again(buffer, sizeof(buffer));
   bad.unpackData(&again);
   bad.casingId = S32(notDebris->getId());
   // A wrong casing does not fail the preload; the image stays usable.
   EXPECT_TRUE(bad.preload(false, error)) << error;
   EXPECT_EQ(bad.casing, nullptr);
}
