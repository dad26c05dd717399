// Animation threads and node animation on a small walker: key selection,
// path advances and the triggers they fire, transitions, the node pass
// (priorities, blends, masks, hands-off nodes, default poses), visibility,
// IFL frames, ground motion and named triggers.
#include "shapeTestUtil.h"

#include "core/stringTable.h"
#include "ts/tsShapeInstance.h"

#include <cmath>
#include <functional>

namespace {

const std::string kWalker = R"(
node root
node hip parent root translate 0 0 1
node leg parent hip translate 0 0 -1
object body node hip
mesh box 1 1 1
object flag node leg
mesh box 0.2 0.2 0.2
ifl flicker flicker.ifl "a.png"
detail all 1
sequence spin cyclic path keys 10
spin leg 0 0 1
sequence stride cyclic path keys 5 duration 2 priority 2
rotate leg 1 0 0 0 90 0 -90 0
translate hip 1 2 3 1 2 4 1 2 5 1 2 4 1 2 3
walk 4 0 4
trigger 0.1 1
trigger 0.5 2
trigger 0.95 3 on invert
sequence lift keys 3
rotate leg 0 1 0 0 45 90
visibility leg 1 0 1
iflmatters flicker
sequence nod blend keys 2
rotate hip 1 0 0 0 90
)";

enum Node
{
   Root,
   Hip,
   Leg
};

struct Walker
{
   Walker() : shape(makeShape(kWalker)), instance(shape.get(), false) {}
   S32 sequence(const char* name) const { return shape->findSequence(shape->findName(name)); }
   TSThread* play(const char* name, F32 position = 0.0f)
   {
      TSThread* thread = instance.addThread();
      instance.setSequence(thread, sequence(name), position);
      return thread;
   }
   Point3F position(S32 node) const { return instance.nodeTransforms[size_t(node)].getPosition(); }
   /// The node's local rotation applied to +y.
   Point3F forward(S32 node) const
   {
      return instance.nodeTransforms[size_t(node)].mulV(Point3F(0.0f, 1.0f, 0.0f));
   }

   std::unique_ptr<TSShape> shape;
   TSShapeInstance instance;
};

void expectIdentity(const MatrixF& m)
{
   const MatrixF identity;
   for (S32 i = 0; i < 16; ++i)
      EXPECT_NEAR(m[i], identity[i], 1.0e-4f) << i;
}

void expectNear(const Point3F& actual, const Point3F& expected, F32 tolerance = 1.0e-4f)
{
   EXPECT_NEAR(actual.x, expected.x, tolerance);
   EXPECT_NEAR(actual.y, expected.y, tolerance);
   EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace

TEST(Threads, KeySelectionAndTheCyclicLimit)
{
   Walker w;
   ASSERT_NE(w.shape, nullptr);
   S32 k1, k2;
   F32 fraction;
   TSThread::pickKeyFrames(0.99f, w.shape->sequences[size_t(w.sequence("spin"))], k1, k2,
                           fraction);
   EXPECT_EQ(k1, 8);
   EXPECT_EQ(k2, 9);
   EXPECT_NEAR(fraction, 0.91f, 1.0e-4f);

   TSThread* cyclic = w.play("spin", 1.0f);
   EXPECT_FLOAT_EQ(w.instance.getPos(cyclic), 0.9999f);
   EXPECT_EQ(w.instance.getKeyframeCount(cyclic), 11);
   EXPECT_FALSE(w.instance.isThreadAtEnd(cyclic));

   TSThread* oneShot = w.play("lift", 1.0f);
   EXPECT_EQ(w.instance.getPos(oneShot), 1.0f);
   EXPECT_EQ(oneShot->getKeyFrame1(), 2);
   EXPECT_EQ(oneShot->getKeyFrame2(), 2);
   EXPECT_EQ(oneShot->getKeyFraction(), 0.0f);
   EXPECT_TRUE(w.instance.isThreadAtEnd(oneShot));

   // Unknown sequences change nothing; a thread without sequences is none.
   w.instance.setSequence(oneShot, 99, 0.0f);
   EXPECT_EQ(w.instance.getSequence(oneShot), w.sequence("lift"));
   auto bare = makeShape("node root\nobject box node root\nmesh box 1 1 1\ndetail all 1\n");
   TSShapeInstance still(bare.get(), false);
   EXPECT_EQ(still.addThread(), nullptr);
   still.destroyThread(nullptr);
}

TEST(Threads, PathAdvancesFireTheTriggersTheyCross)
{
   Walker w;
   TSThread* thread = w.play("stride", 0.9f);
   w.instance.advanceByPosition(0.3f, thread);
   EXPECT_NEAR(w.instance.getPos(thread), 0.2f, 1.0e-5f);
   EXPECT_EQ(thread->getPathLoop(), 1);
   EXPECT_TRUE(w.instance.testFiredTrigger(3, false)); // at 0.95, before the wrap
   EXPECT_TRUE(w.instance.testFiredTrigger(1, false)); // at 0.1, after it
   EXPECT_FALSE(w.instance.testFiredTrigger(2, false));

   // Backward: 0.2 to 0.9 through 0; the inverting trigger clears its bit.
   w.instance.setFiredTrigger(1, false);
   w.instance.setTimeScale(thread, -1.0f);
   w.instance.advanceThreadTime(0.6f, thread); // 0.3 of the 2 s sequence
   EXPECT_NEAR(w.instance.getPos(thread), 0.9f, 1.0e-5f);
   EXPECT_EQ(thread->getPathLoop(), -1);
   EXPECT_TRUE(w.instance.testFiredTrigger(1, false));
   EXPECT_FALSE(w.instance.testFiredTrigger(3, false));

   // Forward over the last trigger marks it passed; several cycles at once
   // still fire each trigger once.
   w.instance.clearTriggerStates();
   w.instance.setTimeScale(thread, 1.0f);
   w.instance.advanceByPosition(5.0f, thread);
   EXPECT_EQ(thread->getPathLoop(), 5);
   EXPECT_TRUE(w.instance.testFiredTrigger(1, true) && w.instance.testFiredTrigger(2, true) &&
               w.instance.testFiredTrigger(3, true));
   EXPECT_TRUE(w.instance.getLastTriggerPassed());

   // A sequence without triggers never touches a bit, whatever its path.
   w.instance.clearTriggerStates();
   TSThread* plain = w.play("spin", 0.5f);
   for (F32 delta : {0.7f, -2.3f, 15.0f, 1.0e30f})
      w.instance.advanceByPosition(delta, plain);
   EXPECT_FALSE(w.instance.anyFiredTrigger());
}

TEST(Threads, ZeroDurationsAndOddTimesLeaveDefinedStates)
{
   Walker w;
   w.shape->sequences[size_t(w.sequence("lift"))].duration = 0.0f;
   TSThread* thread = w.play("lift", 0.25f);
   w.instance.advanceThreadTime(1.0f, thread);
   EXPECT_EQ(w.instance.getPos(thread), 0.25f);
   w.instance.advanceByPosition(std::nanf(""), thread);
   EXPECT_EQ(w.instance.getPos(thread), 0.25f);

   // A transition of no time is the new sequence at once.
   w.instance.transitionToSequence(thread, w.sequence("spin"), 0.5f, 0.0f, true);
   EXPECT_FALSE(w.instance.isInTransition(thread));
   EXPECT_EQ(w.instance.getSequence(thread), w.sequence("spin"));
   EXPECT_EQ(w.instance.getPos(thread), 0.5f);
}

TEST(Threads, TransitionsReturnHoldAndRestart)
{
   Walker w;
   TSThread* thread = w.play("spin", 0.5f);
   w.instance.transitionToSequence(thread, w.sequence("lift"), 0.25f, 1.0f, false);
   EXPECT_TRUE(w.instance.isInTransition(thread));
   EXPECT_EQ(w.instance.getDuration(thread), 1.0f);

   // Held at its start while the transition runs, and until it ends.
   w.instance.advanceThreadTime(0.5f, thread);
   EXPECT_EQ(w.instance.getPos(thread), 0.5f);
   EXPECT_EQ(thread->getPosition(), 0.25f);
   w.instance.advanceThreadTime(0.6f, thread);
   EXPECT_FALSE(w.instance.isInTransition(thread));
   EXPECT_EQ(w.instance.getPos(thread), 0.25f);
   w.instance.advanceThreadTime(0.5f, thread);
   EXPECT_NEAR(w.instance.getPos(thread), 0.75f, 1.0e-6f);

   // Below 0 the thread goes back to what it played before.
   w.instance.transitionToSequence(thread, w.sequence("spin"), 0.0f, 2.0f, false);
   w.instance.advanceThreadTime(-0.1f, thread);
   EXPECT_FALSE(w.instance.isInTransition(thread));
   EXPECT_EQ(w.instance.getSequence(thread), w.sequence("lift"));
   EXPECT_NEAR(w.instance.getPos(thread), 0.75f, 1.0e-6f);

   // A second transition restarts the first for its remaining time.
   TSThread* other = w.play("spin", 0.0f);
   w.instance.transitionToSequence(thread, w.sequence("spin"), 0.0f, 2.0f, true);
   w.instance.advanceThreadTime(1.0f, thread);
   EXPECT_NEAR(w.instance.getPos(thread), 0.5f, 1.0e-6f);
   w.instance.transitionToSequence(other, w.sequence("stride"), 0.0f, 1.0f, true);
   EXPECT_EQ(w.instance.getPos(thread), 0.0f);
   EXPECT_NEAR(w.instance.getDuration(thread), 1.0f, 1.0e-6f);
   w.instance.destroyThread(other);
   EXPECT_TRUE(w.instance.isInTransition(thread));
   EXPECT_EQ(w.instance.getThreadCount(), 1);
}

TEST(NodeAnimation, DefaultsPrioritiesAndBlends)
{
   Walker w;
   w.instance.animate();
   expectNear(w.position(Hip), Point3F(0, 0, 1));
   expectNear(w.position(Leg), Point3F(0, 0, 0));
   w.instance.setKeepNodeTransformsLocal(true);
   w.instance.animateAllSubtrees(true);
   expectNear(w.position(Leg), Point3F(0, 0, -1));
   w.instance.setKeepNodeTransformsLocal(false);

   // "lift" turns the leg about y, "stride" (priority 2) about x: stride wins.
   w.play("lift", 0.5f);
   TSThread* stride = w.play("stride", 0.25f);
   w.instance.animate();
   // 90 degrees about x (a positive turn about x takes +y to -z here).
   expectNear(w.forward(Leg), Point3F(0, 0, -1));
   expectNear(w.position(Hip), Point3F(1, 2, 4));

   // A blend thread multiplies on top of the winner.
   w.play("nod", 1.0f);
   w.instance.animate();
   expectNear(w.forward(Hip), Point3F(0, 0, -1));
   expectNear(w.forward(Leg), Point3F(0, -1, 0), 1.0e-3f); // nod then stride
   w.instance.destroyThread(stride);
   w.instance.animate();
   expectNear(w.position(Hip), Point3F(0, 0, 1));
}

TEST(NodeAnimation, MasksHandsOffAndStates)
{
   Walker w;
   w.play("stride", 0.25f);
   w.instance.setNodeAnimationState(Hip, 0x02); // x keeps the default
   w.instance.animate();
   expectNear(w.position(Hip), Point3F(0, 2, 4));

   w.instance.setNodeAnimationState(Hip, 0x01);
   EXPECT_EQ(w.instance.getNodeAnimationState(Hip), 0x03u);
   w.instance.setNodeAnimationState(Hip, 0);
   EXPECT_EQ(w.instance.getNodeAnimationState(Hip), 0u);
   w.instance.setNodeAnimationState(Leg, 0x01); // the leg's rotation stays the default
   w.instance.animate();
   expectNear(w.forward(Leg), Point3F(0, 1, 0));
   expectNear(w.position(Hip), Point3F(1, 2, 4));

   // Hands off: the node keeps whatever transform it holds, blends too.
   w.instance.setNodeAnimationState(Leg, 0x20);
   EXPECT_EQ(w.instance.getNodeAnimationState(Leg), 0x30u);
   w.instance.setKeepNodeTransformsLocal(true);
   MatrixF marker;
   marker.setPosition(Point3F(7, 8, 9));
   w.instance.nodeTransforms[Leg] = marker;
   w.play("nod", 0.5f);
   w.instance.animateAllSubtrees(true);
   EXPECT_EQ(w.instance.nodeTransforms[Leg], marker);

   // A callback node gets its values and is then handed over.
   w.instance.setNodeAnimationState(Leg, 0x40);
   EXPECT_EQ(w.instance.getNodeAnimationState(Leg), 0x50u);
   S32 called = -1;
   w.instance.setNodeCallback(
      [](TSShapeInstance*, MatrixF* transform, S32 node, void* data) {
         *static_cast<S32*>(data) = node;
         transform->setPosition(Point3F(0, 0, 42));
      },
      &called);
   w.instance.animateAllSubtrees(true);
   EXPECT_EQ(called, Leg);
   EXPECT_EQ(w.instance.nodeTransforms[Leg].getPosition().z, 42.0f);
}

TEST(NodeAnimation, IdleInstancesRecomputeNothing)
{
   Walker w;
   TSThread* thread = w.play("stride", 0.25f);
   w.instance.animate();
   MatrixF marker;
   marker.setPosition(Point3F(7, 8, 9));
   w.instance.nodeTransforms[Hip] = marker;
   w.instance.animate();
   w.instance.advanceByPosition(0.000001f, thread);
   w.instance.animate();
   EXPECT_EQ(w.instance.nodeTransforms[Hip], marker);
   w.instance.advanceByPosition(0.01f, thread);
   w.instance.animate();
   EXPECT_NE(w.instance.nodeTransforms[Hip], marker);
}

TEST(NodeAnimation, EveryChangeBetweenFramesIsAnimatedAndNoneIsMissed)
{
   Walker w;
   TSThread* stride = w.play("stride", 0.25f);
   TSThread* nod = nullptr;
   struct Step
   {
      const char* what;
      bool moves;
      std::function<void()> change;
   } steps[] = {
      {"nothing", false, [] {}},
      {"a path advance", true, [&] { w.instance.advanceByPosition(0.2f, stride); }},
      {"nothing after a move", false, [] {}},
      {"a new position", true, [&] { w.instance.setPos(stride, 0.7f); }},
      {"time with the thread stopped", false,
       [&] {
          w.instance.setTimeScale(stride, 0.0f);
          w.instance.advanceTime(0.5f);
       }},
      {"time running", true,
       [&] {
          w.instance.setTimeScale(stride, 1.0f);
          w.instance.advanceTime(0.3f);
       }},
      {"a blend added", true, [&] { nod = w.play("nod", 0.5f); }},
      {"the blend removed", true, [&] { w.instance.destroyThread(nod); }},
      {"another sequence", true, [&] { w.instance.setSequence(stride, w.sequence("lift"), 0.5f); }},
      {"nothing at the end", false, [] {}},
   };
   w.instance.animate();
   for (const Step& step : steps)
   {
      MatrixF marker;
      marker.setPosition(Point3F(7, 8, 9));
      w.instance.nodeTransforms[Hip] = w.instance.nodeTransforms[Leg] = marker;
      step.change();
      w.instance.animate();
      const MatrixF hip = w.instance.nodeTransforms[Hip], leg = w.instance.nodeTransforms[Leg];
      if (!step.moves)
      {
         EXPECT_EQ(hip, marker) << step.what << ": nothing to recompute";
         continue;
      }
      // What the frame drew is the pose a full recomputation gives.
      w.instance.dirtySubtrees(0x7F);
      w.instance.animate();
      EXPECT_EQ(hip, w.instance.nodeTransforms[Hip]) << step.what;
      EXPECT_EQ(leg, w.instance.nodeTransforms[Leg]) << step.what;
      EXPECT_NE(leg, marker) << step.what;
   }
}

TEST(NodeAnimation, HalfWayRotationIsThePolynomialBlend)
{
   const QuatF a(0, 0, 0, 1);
   const QuatF b(0, 0, std::sqrt(0.5f), std::sqrt(0.5f)); // 90 degrees about z
   const QuatF r = interpolateRotation(a, b, 0.5f);
   EXPECT_NEAR(r.z, 0.38272f, 1.0e-4f);
   EXPECT_NEAR(r.w, 0.92396f, 1.0e-4f);
   EXPECT_GT(std::fabs(r.dot(r) - 1.0f), 1.0e-5f); // not a slerp
   // Opposite signs are the same rotation: the blend takes the short way.
   const QuatF n = interpolateRotation(QuatF(0, 0, 0, -1), b, 0.5f);
   EXPECT_NEAR(n.z, r.z, 1.0e-6f);
   EXPECT_NEAR(n.w, r.w, 1.0e-6f);
}

TEST(NodeAnimation, DefaultPoseOfAnImportedSequence)
{
   // The file's pose puts the hip at z 1; the importing shape's default is 5.
   auto source = makeShape(R"(
node root
node hip parent root translate 0 0 1
node leg parent hip
object box node root
mesh box 1 1 1
detail all 1
sequence lift keys 3
rotate leg 0 1 0 0 45 90
)");
   std::vector<U8> bytes(1 << 16);
   MemStream out(U32(bytes.size()), bytes.data(), false, true);
   ASSERT_TRUE(source->writeSequenceFile(out));
   auto target = makeShape(R"(
node root
node hip parent root translate 0 0 5
node leg parent hip
node extra parent root translate 3 0 0
object box node root
mesh box 1 1 1
detail all 1
)");
   MemStream in(out.getPosition(), bytes.data(), true, false);
   ASSERT_TRUE(target->importSequences(in));
   TSShapeInstance instance(target.get(), false);
   TSThread* thread = instance.addThread();
   instance.setSequence(thread, target->findSequence(target->findName("lift")), 0.0f);
   instance.animate();
   expectNear(instance.nodeTransforms[Hip].getPosition(), Point3F(0, 0, 1));
   expectNear(instance.nodeTransforms[3].getPosition(), Point3F(3, 0, 0));
}

TEST(NodeAnimation, VisibilityReadsTheFirstKeyOnly)
{
   Walker w;
   TSShapeInstance::MeshObjectInstance& flag = *w.instance.findMeshObject("flag");
   w.instance.animate();
   EXPECT_EQ(flag.visibility, 1.0f);
   TSThread* thread = w.play("lift", 0.4f); // keys 0 and 1 (1 and 0), 0.8 of the way
   w.instance.animate();
   EXPECT_TRUE(w.instance.isVisibilityAnimated(flag));
   EXPECT_EQ(flag.visibility, 1.0f);
   w.instance.setPos(thread, 0.5f);
   w.instance.animate();
   EXPECT_EQ(flag.visibility, 0.0f);
   EXPECT_EQ(w.instance.findMeshObject("body")->visibility, 1.0f);
}

TEST(NodeAnimation, IflTimeWrapsByWholeLists)
{
   Walker w;
   TSShape::IflMaterial& ifl = w.shape->iflMaterials[0];
   ifl.firstFrameOffTimeIndex = 0;
   ifl.numFrames = 3;
   w.shape->iflFrameOffTimes = {0.1f, 0.2f, 0.3f};
   w.instance.iflMaterialInstances.push_back({&ifl, -1});
   TSThread* thread = w.play("lift", 0.25f);
   w.instance.animate();
   EXPECT_EQ(w.instance.iflMaterialInstances[0].frame, 2);
   w.instance.setPos(thread, 0.45f); // 0.15 into the second run of the list
   w.instance.animate();
   EXPECT_EQ(w.instance.iflMaterialInstances[0].frame, 1);
}

TEST(NodeAnimation, GroundMotion)
{
   Walker w;
   TSThread* thread = w.play("stride", 0.0f);
   MatrixF m;
   thread->groundMatrixAt(0.0f, &m);
   expectIdentity(m);
   thread->groundMatrixAt(1.0f, &m);
   expectNear(m.getPosition(), w.shape->groundTranslations.back(), 1.0e-4f);

   w.instance.advanceByPosition(0.5f, thread);
   w.instance.animateGround();
   expectNear(w.instance.getGroundTransform().getPosition(), Point3F(0, 2, 0));
   w.instance.animateGround();
   expectIdentity(w.instance.getGroundTransform());
   // One and a half cycles from the middle: a cycle and a half of the walk.
   w.instance.advanceByPosition(1.5f, thread);
   w.instance.animateGround();
   expectNear(w.instance.getGroundTransform().getPosition(), Point3F(0, 6, 0), 1.0e-3f);
   // Three cycles forward and back by whole cycles.
   w.instance.advanceByPosition(3.0f, thread);
   w.instance.animateGround();
   expectNear(w.instance.getGroundTransform().getPosition(), Point3F(0, 12, 0), 1.0e-3f);

   w.instance.groundDelta(thread, 0.25f, 0.75f, &m);
   expectNear(m.getPosition(), Point3F(0, 2, 0));
   EXPECT_TRUE(w.instance.pickGroundThread());
}

TEST(Triggers, NamedTriggersAreConsumedInSlotOrder)
{
   Walker w;
   const S32 hash = TSShape::animTriggerNameHash("Foot");
   w.shape->triggerNameHashes[5] = hash;
   w.shape->triggerNameHashes[7] = hash;
   w.shape->triggers[7].stringA = StringTable->insert("left");
   StringTableEntry a = nullptr, b = nullptr;
   EXPECT_FALSE(w.instance.checkAnimTrigger("foot", true, &a, &b));
   w.instance.setFiredTrigger(5, true);
   w.instance.setFiredTrigger(7, true);
   w.instance.setFiredTrigger(256, true); // no such bit
   w.instance.setFiredTrigger(-1, true);
   EXPECT_TRUE(w.instance.checkAnimTrigger("FOOT", true, &a, &b));
   EXPECT_EQ(a, nullptr);
   EXPECT_FALSE(w.instance.testFiredTrigger(5, false));
   EXPECT_TRUE(w.instance.testFiredTrigger(7, false));
   EXPECT_TRUE(w.instance.checkAnimTrigger("foot", true, &a, &b));
   EXPECT_STREQ(a, "left");
   EXPECT_FALSE(w.instance.checkAnimTrigger("foot", true));
   EXPECT_FALSE(w.instance.anyFiredTrigger());

   // By a hash made once: a fired trigger of another name is passed over and
   // kept, a read without clearing finds the same slot again, and the two
   // bits above the trigger slots never answer.
   w.shape->triggerNameHashes[3] = TSShape::animTriggerNameHash("hand");
   w.instance.setFiredTrigger(3, true);
   w.instance.setFiredTrigger(7, true);
   w.instance.setFiredTrigger(TSShape::TriggerSlots, true);
   EXPECT_TRUE(w.instance.checkAnimTriggerByHash(hash, false, &a, &b));
   EXPECT_STREQ(a, "left");
   EXPECT_TRUE(w.instance.checkAnimTriggerByHash(hash, true));
   EXPECT_FALSE(w.instance.checkAnimTriggerByHash(hash, true));
   EXPECT_FALSE(w.instance.checkAnimTriggerByHash(w.shape->triggerNameHashes[TSShape::TriggerSlots - 1], true));
   EXPECT_TRUE(w.instance.testFiredTrigger(3, false));
}
