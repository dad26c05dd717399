// Node animation: turning the instance's threads into node transforms,
// object visibilities and frames, IFL frames, the ground transform and the
// fired triggers.
//
// Work is lazy: animateDetail reads the subtree's dirty word once and runs
// only the channels whose bits are set, so an instance whose threads did not
// move costs one read.  A node pass works on class-wide scratch arrays (the
// current rotation, translation and scale of every node and the thread that
// set each); they only grow, so a frame allocates nothing, and they are
// what captureTransitionStart stores as a transition's start pose.
//
// In a node pass the three node sets mark, per channel, the nodes that are
// done: first the nodes no non-blend thread animates take the default pose
// (or the playing pose sequence's), then the threads in priority order each
// write the nodes not yet done.  Transitions blend from the captured pose,
// the callback may rewrite its nodes, blend threads multiply their keys on
// top, and last each node is carried by its parent unless transforms stay
// local.
#include "ts/tsShapeInstance.h"

#include "console/console.h"

#include <algorithm>
#include <bit>

namespace {

// Includes SortDirty, so marking everything dirty also has the thread lists sorted again.
constexpr U32 AllDirty = 0x7F;
constexpr U32 SortDirty = 0x40;

/// The scratch of node passes, shared by every instance.
struct NodeScratch
{
   // Rotations and translations are relative to the parent node. They become matrices only after
   // the threads and the transitions have had their turn.
   std::vector<QuatF> rotations;
   std::vector<Point3F> translations;
   // The thread whose keys set the channel in this pass, or null where the default or pose value
   // stands, wholly or on masked axes. applyTransitions reads these to find out which transition
   // governs a node.
   std::vector<const TSThread*> rotationThreads;
   std::vector<const TSThread*> translationThreads;
   std::vector<const TSThread*> scaleThreads;
   std::vector<Point3F> alignedScales;
   std::vector<QuatF> scaleRotations;
   std::vector<Point3F> arbitraryScales;

   void grow(size_t count)
   {
      // All arrays grow together, so the size of one speaks for the others. Entries are not reset
      // between passes: they hold what the last node pass left there, possibly one of another
      // instance.
      if (rotations.size() >= count)
         return;
      rotations.resize(count, QuatF(0.0f, 0.0f, 0.0f, 1.0f));
      translations.resize(count, Point3F(0.0f, 0.0f, 0.0f));
      rotationThreads.resize(count, nullptr);
      translationThreads.resize(count, nullptr);
      scaleThreads.resize(count, nullptr);
      alignedScales.resize(count, Point3F(1.0f, 1.0f, 1.0f));
      scaleRotations.resize(count, QuatF(0.0f, 0.0f, 0.0f, 1.0f));
      arbitraryScales.resize(count, Point3F(1.0f, 1.0f, 1.0f));
   }
};

NodeScratch gScratch;

Point3F lerp(const Point3F& a, const Point3F& b, F32 t)
{
   return a + (b - a) * t;
}

bool isBlend(const TSThread* thread)
{
   return (thread->getSequence().flags & TSShape::Blend) != 0;
}

/// Non-blend before blend, then higher priority first; stable, and free of
/// allocation (thread lists are short).
void sortThreads(std::vector<TSThread*>& threads)
{
   // A strict order: equal threads compare false both ways, which keeps the sort stable.
   // Priorities 2, 5, 5 come out as 5, 5, 2 with the two fives in their old order.
   auto before = [](const TSThread* a, const TSThread* b) {
      const bool blendA = isBlend(a), blendB = isBlend(b);
      return blendA != blendB ? !blendA : a->getPriority() > b->getPriority();
   };
   for (size_t i = 1; i < threads.size(); ++i)
   {
      // Insertion into the sorted front part of the list. A list already in order costs one
      // comparison per thread, so sorting again for another subtree is cheap.
      TSThread* thread = threads[i];
      size_t j = i;
      for (; j > 0 && before(thread, threads[j - 1]); --j)
         threads[j] = threads[j - 1];
      threads[j] = thread;
   }
}

/// Where a thread's keys of member j lie: base + j x keys + the key frame.
struct KeyPair
{
   size_t first;
   size_t second;
   F32 t;
};

KeyPair keysOf(const TSThread& thread, S32 base, S32 member)
{
   // With base 100, member 2, ten keys per member and key frames 3 and 4, the keys are at 123 and
   // 124. The sum is formed in 64 bits so that the product cannot overflow an S32.
   const S64 start = S64(base) + S64(member) * thread.getSequence().numKeyframes;
   return {size_t(start + thread.getKeyFrame1()), size_t(start + thread.getKeyFrame2()),
           thread.getKeyFraction()};
}

QuatF interpolateKeys(const std::vector<Quat16>& keys, const KeyPair& at)
{
   return interpolateRotation(keys[at.first].getQuatF(), keys[at.second].getQuatF(), at.t);
}

Point3F interpolateKeys(const std::vector<Point3F>& keys, const KeyPair& at)
{
   return lerp(keys[at.first], keys[at.second], at.t);
}

F32 interpolateKeys(const std::vector<F32>& keys, const KeyPair& at)
{
   return keys[at.first] + (keys[at.second] - keys[at.first]) * at.t;
}

/// The sequence's entry for a node in one of its per-node tables, or -1.
S32 nodeEntry(const std::vector<S32>& table, S32 node)
{
   // A negative node becomes a huge size_t and fails the same test as one past the end.
   return size_t(node) < table.size() ? table[size_t(node)] : -1;
}

} // namespace

bool TSShapeInstance::isArbitraryScale() const
{
   return (mShape->flags & TSShape::ArbitraryScale) != 0;
}

// --- dirty words and the order of threads ------------------------------------------

void TSShapeInstance::dirtySubtrees(U32 bits)
{
   for (U32& word : mSubtreeDirty)
      word |= bits;
   // mSubtreesClean caches whether every word is zero, so it may drop to false only when a bit was
   // really set in some word.
   if (bits && !mSubtreeDirty.empty())
      mSubtreesClean = false;
}

void TSShapeInstance::cleanSubtrees(U32 bits)
{
   for (U32& word : mSubtreeDirty)
      word &= ~bits;
   noteCleanSubtrees();
}

void TSShapeInstance::noteCleanSubtrees()
{
   // With no subtrees at all this yields true, which agrees with dirtySubtrees leaving the flag
   // alone in that case.
   mSubtreesClean = std::all_of(mSubtreeDirty.begin(), mSubtreeDirty.end(),
                                [](U32 word) { return word == 0; });
}

void TSShapeInstance::sortThreadList()
{
   sortThreads(mThreads);
}

void TSShapeInstance::animateDetail(S32 detail)
{
   if (!mShape || detail < 0 || detail >= mShape->details.size())
      return;
   const S32 subTree = mShape->details[detail].subTreeNum;
   if (subTree < 0 || size_t(subTree) >= mSubtreeDirty.size())
      return;
   // Kept as a copy because animateIfls clears its bit in the words themselves; the tests below go
   // by what was dirty on entry.
   const U32 dirty = mSubtreeDirty[size_t(subTree)];
   if (dirty & SortDirty)
   {
      // Has to come first: animateNodes expects the non-blend threads at the front, and everywhere
      // the first matching thread of a list wins.
      sortThreads(mThreads);
      sortThreads(mTransitioningThreads);
   }
   if (dirty & TSShape::IflDirty)
      animateIfls();
   if (dirty & TSShape::TransformDirty)
      animateNodes(subTree);
   if (dirty & TSShape::NodeVisibilityDirty)
      animateVisibility(subTree);
   if (dirty & TSShape::FrameDirty)
      animateFrames(subTree, false);
   if (dirty & TSShape::MatFrameDirty)
      animateFrames(subTree, true);
   // Clears the whole word, SortDirty included. Other subtrees keep their bits until one of their
   // own details is animated.
   mSubtreeDirty[size_t(subTree)] = 0;
   noteCleanSubtrees();
}

void TSShapeInstance::animateAllSubtrees(bool forceFull)
{
   if (!mShape)
      return;
   if (forceFull)
      dirtySubtrees(AllDirty);
   for (S32 d = 0; d < mShape->details.size(); ++d)
   {
      const S32 subTree = mShape->details[d].subTreeNum;
      // Several details may share a subtree. The first one animates it and leaves its word at
      // zero, so the later ones fall out here.
      if (subTree < 0 || size_t(subTree) >= mSubtreeDirty.size() ||
          !(mSubtreeDirty[size_t(subTree)] & TSShape::TransformDirty))
         continue;
      animateDetail(d);
      mSubtreeDirty[size_t(subTree)] = 0;
   }
   noteCleanSubtrees();
}

void TSShapeInstance::animateNodeSubtrees(bool forceFull)
{
   if (!mShape)
      return;
   if (forceFull)
      dirtySubtrees(TSShape::TransformDirty);
   for (size_t subTree = 0; subTree < mSubtreeDirty.size(); ++subTree)
      if (mSubtreeDirty[subTree] & TSShape::TransformDirty)
      {
         // Only the transform bit is served and cleared; pending visibility or frame bits stay for
         // a later animateDetail.
         animateNodes(S32(subTree));
         mSubtreeDirty[subTree] &= ~U32(TSShape::TransformDirty);
      }
   noteCleanSubtrees();
}

// --- node transforms -----------------------------------------------------------------

const TSThread* TSShapeInstance::findPoseThread() const
{
   // The first match in list order, so with a sorted list a non-blend thread is preferred to a
   // blend one, then the higher priority.
   for (const TSThread* thread : mThreads)
      if (thread->getSequence().flags & TSShape::HasDefaultPose)
         return thread;
   return nullptr;
}

void TSShapeInstance::animateNodes(S32 subTree)
{
   const TSShape& shape = *mShape;
   const S32 nodeCount = shape.nodes.size();
   if (nodeCount == 0)
      return;
   // The subtree's nodes form the range a up to but not including b, clamped to the node list so
   // that bad counts cannot lead outside it.
   const S32 a = std::clamp(shape.subTreeFirstNode[subTree], 0, nodeCount);
   const S32 b = std::clamp(a + shape.subTreeNumNodes[subTree], a, nodeCount);
   gScratch.grow(size_t(nodeCount));

   // Until the defaults are in, a set member takes the default.
   TSIntegerSet rotationDone, translationDone, scaleDone;
   // The three sets change meaning halfway. Here a member is a node that will take its default
   // value; once the defaults are written, the same members are those that no thread may touch any
   // more.
   rotationDone.setAll(nodeCount);
   translationDone.setAll(nodeCount);
   scaleDone.setAll(nodeCount);
   size_t firstBlend = 0;
   // Counts the non-blend threads, which sorting put in front, and takes the nodes they animate
   // out of the default sets. firstBlend ends up as the index of the first blend thread and splits
   // the list for the rest of the pass.
   for (; firstBlend < mThreads.size() && !isBlend(mThreads[firstBlend]); ++firstBlend)
   {
      const TSShape::Sequence& sequence = mThreads[firstBlend]->getSequence();
      rotationDone.removeSet(sequence.rotationMatters);
      translationDone.removeSet(sequence.translationMatters);
      scaleDone.removeSet(sequence.scaleMatters);
   }
   // A node with masked rotation goes back in even when a thread animates it: it takes the default
   // now and, still being a member, is passed over by the threads.
   rotationDone.removeSet(mHandsOffNodes);
   rotationDone.addSet(mMaskedRotationNodes);
   TSIntegerSet maskedPosition = mMaskedPosXNodes;
   maskedPosition.addSet(mMaskedPosYNodes);
   maskedPosition.addSet(mMaskedPosZNodes);
   // Nodes with a masked position axis need the default first, because the thread loop overwrites
   // only their unmasked axes.
   translationDone.addSet(maskedPosition);
   translationDone.removeSet(mHandsOffNodes);

   const TSThread* poseThread = findPoseThread();
   for (S32 i = a; i < b; ++i)
   {
      const TSShape::Sequence* pose = poseThread ? &poseThread->getSequence() : nullptr;
      // -1 when there is no pose sequence or the node has no entry in it; both cases fall back to
      // the shape's defaults below.
      const S32 k = pose ? nodeEntry(pose->nodeToPoseIndex, i) : -1;
      if (rotationDone.test(i))
      {
         // With basePoseRotation 40 and k 3 the pose rotation is entry 43. For k of -1 the index
         // is meaningless, but the test of k comes before its use.
         const size_t at = size_t(pose ? pose->basePoseRotation + k : 0);
         gScratch.rotations[size_t(i)] = k >= 0 && at < shape.poseRotations.size()
                                            ? shape.poseRotations[at].getQuatF()
                                            : shape.defaultRotations[i].getQuatF();
         gScratch.rotationThreads[size_t(i)] = nullptr;
      }
      if (translationDone.test(i))
      {
         const size_t at = size_t(pose ? pose->basePoseTranslation + k : 0);
         gScratch.translations[size_t(i)] = k >= 0 && at < shape.poseTranslations.size()
                                               ? shape.poseTranslations[at]
                                               : shape.defaultTranslations[i];
         gScratch.translationThreads[size_t(i)] = nullptr;
      }
   }
   // From here a set member is done and left alone.
   rotationDone.addSet(mHandsOffNodes);
   // Reopens the partly masked nodes so that a thread can fill their free axes. Where none does,
   // the default just written remains.
   translationDone.removeSet(maskedPosition);
   translationDone.addSet(mHandsOffNodes);
   if (mScaleAnimated)
      applyDefaultScales(scaleDone, a, b, poseThread);

   for (size_t t = 0; t < firstBlend; ++t)
   {
      const TSThread& thread = *mThreads[t];
      const TSShape::Sequence& sequence = thread.getSequence();
      // Keys are stored per member of the set, so j counts members, not nodes. With members 2, 5
      // and 9, node 5 reads the keys of member 1.
      S32 j = 0;
      for (S32 n = sequence.rotationMatters.firstMember(); n < b;
           sequence.rotationMatters.nextMember(n), ++j)
      {
         // The loop header still advances j for a skipped node; without that the following nodes
         // would read their neighbours' keys.
         if (n < a || rotationDone.test(n))
            continue;
         gScratch.rotations[size_t(n)] =
            interpolateKeys(shape.nodeRotations, keysOf(thread, sequence.baseRotation, j));
         gScratch.rotationThreads[size_t(n)] = &thread;
         rotationDone.set(n);
      }
      j = 0;
      for (S32 n = sequence.translationMatters.firstMember(); n < b;
           sequence.translationMatters.nextMember(n), ++j)
      {
         if (n < a || translationDone.test(n))
            continue;
         const Point3F p =
            interpolateKeys(shape.nodeTranslations, keysOf(thread, sequence.baseTranslation, j));
         // Still holds the default written above. With only X masked, x stays at the default while
         // y and z come from the keys.
         Point3F& current = gScratch.translations[size_t(n)];
         if (maskedPosition.test(n))
         {
            // Masked axes keep the default; the thread is not the node's.
            if (!mMaskedPosXNodes.test(n))
               current.x = p.x;
            if (!mMaskedPosYNodes.test(n))
               current.y = p.y;
            if (!mMaskedPosZNodes.test(n))
               current.z = p.z;
         }
         else
         {
            current = p;
            gScratch.translationThreads[size_t(n)] = &thread;
         }
         // Set for partly masked nodes as well, so the first thread in priority order decides and
         // later ones leave the node alone.
         translationDone.set(n);
      }
      if (mScaleAnimated)
         applyAnimatedScales(thread, scaleDone, a, b);
   }

   // Transitions work on the scratch values, so they must run before the matrices are built from
   // them.
   if (!mTransitioningThreads.empty())
      applyTransitions(a, b);

   for (S32 i = a; i < b; ++i)
   {
      // A hands-off node keeps the matrix its owner put into nodeTransforms.
      if (mHandsOffNodes.test(i))
         continue;
      MatrixF& transform = nodeTransforms[size_t(i)];
      gScratch.rotations[size_t(i)].setMatrix(&transform);
      transform.setPosition(gScratch.translations[size_t(i)]);
   }
   // Scales multiply onto the finished rotation and translation, so they follow the loop that
   // writes the matrices.
   if (mScaleAnimated)
      applyNodeScales(a, b);

   if (mNodeCallback)
   {
      // The callback gets matrices that are still relative to the parent. Since
      // setNodeAnimationState bars callback nodes from blending, what it writes is changed
      // afterwards only by the parent step.
      const S32 end = std::min(mCallbackNodes.pastLastMember(), b);
      for (S32 i = std::max(mCallbackNodes.firstMember(), a); i < end; ++i)
         if (mCallbackNodes.test(i))
            mNodeCallback(this, &nodeTransforms[size_t(i)], i, mNodeCallbackData);
   }

   for (size_t t = firstBlend; t < mThreads.size(); ++t)
      if (!mThreads[t]->mBlendSuppressed)
         applyBlend(*mThreads[t], a, b);

   if (mKeepNodeTransformsLocal)
      return;
   // Goes in ascending order, so a parent has to come before its children in the node list: its
   // matrix must already be final when a child reads it. Hands-off and callback nodes are carried
   // along too, which means that their matrices are taken as relative to the parent.
   for (S32 i = a; i < b; ++i)
   {
      const S32 parent = shape.nodes[i].parentIndex;
      if (parent >= 0)
         nodeTransforms[size_t(i)] = nodeTransforms[size_t(parent)] * nodeTransforms[size_t(i)];
   }
}

// Works on scaleDone as animateNodes does on the other two sets: members take a default on entry
// and count as finished on return. Hands-off nodes are left out of the writing and added at the
// end, so that no thread scales them either.
void TSShapeInstance::applyDefaultScales(TSIntegerSet& scaleDone, S32 a, S32 b,
                                         const TSThread* poseThread)
{
   const TSShape& shape = *mShape;
   const bool arbitrary = isArbitraryScale();
   const TSShape::Sequence* pose = poseThread ? &poseThread->getSequence() : nullptr;
   scaleDone.removeSet(mHandsOffNodes);
   for (S32 i = a; i < b; ++i)
   {
      if (!scaleDone.test(i))
         continue;
      // A shape with arbitrary scales starts from unit factors and no rotation; pose and default
      // scales are consulted only for aligned ones.
      if (arbitrary)
      {
         gScratch.scaleRotations[size_t(i)].identity();
         gScratch.arbitraryScales[size_t(i)].set(1.0f, 1.0f, 1.0f);
      }
      else
      {
         const S32 k = pose ? nodeEntry(pose->nodeToPoseIndex, i) : -1;
         const size_t at = size_t(pose ? pose->basePoseScale + k : 0);
         // Falls back in steps: the pose sequence's scale, the shape's default scale, then unit
         // scale when the shape's list does not reach this node.
         gScratch.alignedScales[size_t(i)] =
            k >= 0 && at < shape.poseScales.size() ? shape.poseScales[at]
            : i < shape.defaultScales.size()       ? shape.defaultScales[i]
                                                   : Point3F(1.0f, 1.0f, 1.0f);
      }
      gScratch.scaleThreads[size_t(i)] = nullptr;
   }
   scaleDone.addSet(mHandsOffNodes);
}

void TSShapeInstance::applyAnimatedScales(const TSThread& thread, TSIntegerSet& scaleDone, S32 a,
                                          S32 b)
{
   const TSShape& shape = *mShape;
   const TSShape::Sequence& sequence = thread.getSequence();
   // The kind of key belongs to the sequence, the kind of storage to the shape. Simpler keys are
   // widened to fit: a uniform 2 becomes the factors 2, 2, 2, with an identity rotation if the
   // shape stores arbitrary scales.
   const U32 keyKind = sequence.getScaleKeyKind();
   const bool arbitrary = isArbitraryScale();
   S32 j = 0;
   for (S32 n = sequence.scaleMatters.firstMember(); n < b; sequence.scaleMatters.nextMember(n), ++j)
   {
      if (n < a || scaleDone.test(n))
         continue;
      const KeyPair keys = keysOf(thread, sequence.baseScale, j);
      Point3F factors;
      bool store = true;
      if (keyKind == TSShape::UniformScale)
      {
         const F32 s = interpolateKeys(shape.nodeUniformScales, keys);
         factors.set(s, s, s);
      }
      else if (keyKind == TSShape::AlignedScale)
         factors = interpolateKeys(shape.nodeAlignedScales, keys);
      else if (arbitrary)
      {
         gScratch.scaleRotations[size_t(n)] = interpolateKeys(shape.nodeArbitraryScaleRots, keys);
         gScratch.arbitraryScales[size_t(n)] =
            interpolateKeys(shape.nodeArbitraryScaleFactors, keys);
         store = false;
      }
      else
         store = false; // a key richer than the instance stores nothing
      if (store && arbitrary)
      {
         gScratch.scaleRotations[size_t(n)].identity();
         gScratch.arbitraryScales[size_t(n)] = factors;
      }
      else if (store)
         gScratch.alignedScales[size_t(n)] = factors;
      // Reached even when nothing was stored, so the node counts as taken and a thread of lower
      // priority cannot scale it.
      gScratch.scaleThreads[size_t(n)] = &thread;
      scaleDone.set(n);
   }
}

void TSShapeInstance::applyTransitions(S32 a, S32 b)
{
   const size_t count = size_t(mShape->nodes.size());
   if (mTransitionStartRotations.size() < count)
      return; // no start pose captured yet
   // The thread whose transition blends a node's channel: the one that set
   // it, when in transition, else the first transitioning one that had or has it.
   auto controller = [this](const TSThread* setter, S32 node,
                            TSIntegerSet TSThread::*prior,
                            TSIntegerSet TSShape::Sequence::*matters) -> const TSThread* {
      // The passed member pointers choose the channel, so one search serves rotation, translation
      // and scale.
      if (setter && setter->isInTransition())
         return setter;
      // Covers nodes whose present value comes from a default or from a thread that is not in
      // transition. If the old sequence moved a node and the new one does not, the prior set still
      // finds the thread, and the node glides to its default instead of jumping.
      for (const TSThread* thread : mTransitioningThreads)
         if ((thread->*prior).test(node) || (thread->getSequence().*matters).test(node))
            return thread;
      return nullptr;
   };
   const bool arbitrary = isArbitraryScale();
   for (S32 n = a; n < b; ++n)
   {
      const size_t i = size_t(n);
      // The position runs from the captured pose at 0 to the animated value at 1, and the result
      // goes back into the scratch. For a translation from 2 towards 6 at position 0.25 that gives
      // 3.
      if (mTransitionRotationNodes.test(n))
         if (const TSThread* thread =
                controller(gScratch.rotationThreads[i], n, &TSThread::mPriorRotationNodes,
                           &TSShape::Sequence::rotationMatters))
            gScratch.rotations[i] =
               interpolateRotation(mTransitionStartRotations[i].getQuatF(),
                                   gScratch.rotations[i], thread->mTransitionPosition);
      if (mTransitionTranslationNodes.test(n))
         if (const TSThread* thread =
                controller(gScratch.translationThreads[i], n, &TSThread::mPriorTranslationNodes,
                           &TSShape::Sequence::translationMatters))
            gScratch.translations[i] = lerp(mTransitionStartTranslations[i],
                                            gScratch.translations[i], thread->mTransitionPosition);
      if (!mScaleAnimated || !mTransitionScaleNodes.test(n))
         continue;
      const TSThread* thread = controller(gScratch.scaleThreads[i], n,
                                          &TSThread::mPriorScaleNodes, &TSShape::Sequence::scaleMatters);
      if (!thread)
         continue;
      // Factors and scale rotation of a node move by the same fraction, so the two parts of an
      // arbitrary scale stay in step.
      const F32 t = thread->mTransitionPosition;
      if (arbitrary)
      {
         gScratch.arbitraryScales[i] =
            lerp(mTransitionStartScales[i], gScratch.arbitraryScales[i], t);
         gScratch.scaleRotations[i] = interpolateRotation(
            mTransitionStartScaleRotations[i].getQuatF(), gScratch.scaleRotations[i], t);
      }
      else
         gScratch.alignedScales[i] = lerp(mTransitionStartScales[i], gScratch.alignedScales[i], t);
   }
}

void TSShapeInstance::captureTransitionStart()
{
   // Reads the scratch as the last node pass left it, so that pass must have been one of this
   // instance. As applyTransitions writes its result there, capturing in mid-transition starts
   // from the blended pose; callbacks and blend threads act on the matrices only and are not part
   // of it.
   if (mTransitioningThreads.empty())
      return;
   const S32 count = mShape->nodes.size();
   gScratch.grow(size_t(count));
   mTransitionStartRotations.resize(size_t(count));
   mTransitionStartTranslations.resize(size_t(count));
   mTransitionStartScales.resize(size_t(count));
   mTransitionStartScaleRotations.resize(size_t(count));
   const bool arbitrary = isArbitraryScale();
   for (S32 n = 0; n < count; ++n)
   {
      // Only nodes that take part in a transition are stored, channel by channel; the others keep
      // whatever start values they had.
      const size_t i = size_t(n);
      if (mTransitionRotationNodes.test(n))
         mTransitionStartRotations[i].set(gScratch.rotations[i]);
      if (mTransitionTranslationNodes.test(n))
         mTransitionStartTranslations[i] = gScratch.translations[i];
      if (!mTransitionScaleNodes.test(n))
         continue;
      if (arbitrary)
      {
         mTransitionStartScales[i] = gScratch.arbitraryScales[i];
         mTransitionStartScaleRotations[i].set(gScratch.scaleRotations[i]);
      }
      else
         mTransitionStartScales[i] = gScratch.alignedScales[i];
   }
   for (TSThread* thread : mTransitioningThreads)
      if (thread->mInTransition)
      {
         // Transitions under way restart from the new start pose with the time they had left: a
         // duration of 0.4 at position 0.25 becomes 0.3 at position 0.
         thread->mTransitionDuration *= 1.0f - thread->mTransitionPosition;
         thread->mTransitionPosition = 0.0f;
      }
}

void TSShapeInstance::applyNodeScales(S32 a, S32 b)
{
   const bool arbitrary = isArbitraryScale();
   for (S32 n = a; n < b; ++n)
   {
      if (mHandsOffNodes.test(n))
         continue;
      const size_t i = size_t(n);
      // A unit scale changes nothing (times 1 is exact): most nodes skip it.
      const Point3F& factors = arbitrary ? gScratch.arbitraryScales[i] : gScratch.alignedScales[i];
      const bool unit = factors.x == 1.0f && factors.y == 1.0f && factors.z == 1.0f;
      // With arbitrary scales the rotation must be the identity as well before the step is
      // skipped.
      if (!arbitrary && !unit)
         applyScale(nodeTransforms[i], factors);
      else if (arbitrary && !(unit && gScratch.scaleRotations[i] == QuatF(0, 0, 0, 1)))
         applyScale(nodeTransforms[i], gScratch.scaleRotations[i], factors);
   }
}

void TSShapeInstance::applyBlend(const TSThread& thread, S32 a, S32 b)
{
   const TSShape& shape = *mShape;
   const TSShape::Sequence& sequence = thread.getSequence();
   // Visits each node once even if the sequence animates several of its channels, so that they
   // combine into a single delta matrix.
   TSIntegerSet members = sequence.rotationMatters;
   members.addSet(sequence.translationMatters);
   members.addSet(sequence.scaleMatters);
   const U32 keyKind = sequence.getScaleKeyKind();
   // Each channel stores keys for its own members only, hence three counters. With rotation
   // members 1 and 4 and translation member 4, node 4 uses rotation member 1 but translation
   // member 0.
   S32 jRotation = 0, jTranslation = 0, jScale = 0;
   for (S32 n = members.firstMember(); n < b; members.nextMember(n))
   {
      const bool rotates = sequence.rotationMatters.test(n);
      const bool moves = sequence.translationMatters.test(n);
      const bool scales = sequence.scaleMatters.test(n);
      if (n >= a && !mNoBlendNodes.test(n))
      {
         // Channels the sequence does not animate are left as constructed, so this counts on a new
         // MatrixF being the identity.
         MatrixF delta;
         if (rotates)
            interpolateKeys(shape.nodeRotations, keysOf(thread, sequence.baseRotation, jRotation))
               .setMatrix(&delta);
         if (moves)
            delta.setPosition(interpolateKeys(
               shape.nodeTranslations, keysOf(thread, sequence.baseTranslation, jTranslation)));
         if (scales)
         {
            const KeyPair keys = keysOf(thread, sequence.baseScale, jScale);
            if (keyKind == TSShape::UniformScale)
               applyScale(delta, interpolateKeys(shape.nodeUniformScales, keys));
            else if (keyKind == TSShape::AlignedScale)
               applyScale(delta, interpolateKeys(shape.nodeAlignedScales, keys));
            else
               applyScale(delta, interpolateKeys(shape.nodeArbitraryScaleRots, keys),
                          interpolateKeys(shape.nodeArbitraryScaleFactors, keys));
         }
         // Multiplied from the right, so the delta acts in the node's own space, on top of what
         // earlier threads produced. This has to happen before the parent step, while the matrices
         // are still relative.
         nodeTransforms[size_t(n)].mul(delta);
      }
      // Adds 0 or 1, and does so outside the test above: nodes before the subtree or barred from
      // blending still use up their keys.
      jRotation += rotates;
      jTranslation += moves;
      jScale += scales;
   }
}

// --- objects -------------------------------------------------------------------------

void TSShapeInstance::animateVisibility(S32 subTree)
{
   const TSShape& shape = *mShape;
   const S32 first = std::max(shape.subTreeFirstObject[subTree], 0);
   const S32 end =
      std::min(first + shape.subTreeNumObjects[subTree], S32(meshObjects.size()));
   const TSThread* poseThread = findPoseThread();
   for (S32 o = first; o < end; ++o)
   {
      MeshObjectInstance& object = meshObjects[size_t(o)];
      // Starts visible; the code below can only hide the object. One without a node is done at
      // this point.
      object.visibility = 1.0f;
      if (object.nodeIndex < 0)
         continue;
      if (isVisibilityAnimated(object))
      {
         // Only the first key frame counts: visibility is not interpolated.
         for (const TSThread* thread : mThreads)
         {
            const TSShape::Sequence& sequence = thread->getSequence();
            // Goes up from the object's node to the root, so a hidden ancestor hides the object.
            // No later thread or node makes it visible again.
            for (S32 n = object.nodeIndex; n >= 0; n = shape.nodes[n].parentIndex)
            {
               // With baseNodeVisibility 200, entry 2, ten keys and key frame 3 the value is at
               // 223. Below 0.5 means hidden. An entry of -1 gives no usable index and is rejected
               // by the test of k.
               const S32 k = nodeEntry(sequence.nodeToVisibilityKeyIndex, n);
               const size_t at = size_t(S64(sequence.baseNodeVisibility) +
                                        S64(k) * sequence.numKeyframes + thread->getKeyFrame1());
               if (k >= 0 && at < shape.nodeVisibilities.size() &&
                   shape.nodeVisibilities[at] < 0.5f)
                  object.visibility = 0.0f;
            }
         }
         continue;
      }
      // Without a pose sequence an object that is not animated stays visible; the shape's default
      // node visibilities are read only inside the walk below.
      if (!poseThread)
         continue;
      const TSShape::Sequence& pose = poseThread->getSequence();
      for (S32 n = object.nodeIndex; n >= 0; n = shape.nodes[n].parentIndex)
      {
         const S32 k = nodeEntry(pose.nodeToPoseIndex, n);
         const size_t at = size_t(pose.basePoseVisibility + k);
         // Per node: the pose sequence's value, else the shape's default, else visible.
         const F32 value = k >= 0 && at < shape.poseVisibilities.size() ? shape.poseVisibilities[at]
                           : n < shape.defaultNodeVisibilities.size()
                              ? shape.defaultNodeVisibilities[n]
                              : 1.0f;
         if (value < 0.5f)
            object.visibility = 0.0f;
      }
   }
}

bool TSShapeInstance::isVisibilityAnimated(const MeshObjectInstance& object) const
{
   // One animated node on the way to the root is enough. animateVisibility then goes by the
   // threads' keys alone and leaves pose and default values aside.
   for (const TSThread* thread : mThreads)
      for (S32 n = object.nodeIndex; n >= 0; n = mShape->nodes[n].parentIndex)
         if (thread->getSequence().nodeVisibilityMatters.test(n))
            return true;
   return false;
}

void TSShapeInstance::animateFrames(S32 subTree, bool materialFrames)
{
   const TSShape& shape = *mShape;
   // Mesh frames and material frames differ only in the set that marks them and the field that
   // holds them, so member pointers let one body do both.
   TSIntegerSet TSShape::Sequence::*matters =
      materialFrames ? &TSShape::Sequence::matFrameMatters : &TSShape::Sequence::frameMatters;
   S32 TSShape::ObjectState::*field =
      materialFrames ? &TSShape::ObjectState::matFrameIndex : &TSShape::ObjectState::frameIndex;
   auto store = [materialFrames](MeshObjectInstance& object, S32 value) {
      (materialFrames ? object.matFrame : object.frame) = value;
   };

   // finished cannot hold more than MaxSize members, so objects beyond that are left out.
   const S32 objectCount = std::min(S32(meshObjects.size()), TSIntegerSet::MaxSize);
   const S32 first = std::max(shape.subTreeFirstObject[subTree], 0);
   const S32 end = std::min(first + shape.subTreeNumObjects[subTree], objectCount);
   TSIntegerSet finished;
   // Members left after the removals below are objects no thread animates; they take their default
   // state. In the thread loop a member is an object that already has its value.
   finished.setAll(objectCount);
   for (const TSThread* thread : mThreads)
      finished.removeSet(thread->getSequence().*matters);
   // The first entries of objectStates, one per object in object order, serve as the defaults.
   for (S32 o = first; o < end; ++o)
      if (finished.test(o) && o < shape.objectStates.size())
         store(meshObjects[size_t(o)], shape.objectStates[o].*field);

   for (const TSThread* thread : mThreads)
   {
      const TSShape::Sequence& sequence = thread->getSequence();
      // One object state carries all three channels, so an object has keys if any of them is
      // animated, and j must count the union. With object 1 animated in visibility and object 3 in
      // frames, object 3 is member 1.
      TSIntegerSet members = sequence.frameMatters;
      members.addSet(sequence.matFrameMatters);
      members.addSet(sequence.visibilityMatters);
      // Frames are whole numbers and cannot be mixed, so the nearer key is taken: a fraction of
      // 0.4 picks the first, 0.5 the second.
      const S32 key =
         thread->getKeyFraction() < 0.5f ? thread->getKeyFrame1() : thread->getKeyFrame2();
      S32 j = 0;
      for (S32 n = members.firstMember(); n < end; members.nextMember(n), ++j)
      {
         if (finished.test(n) || !(sequence.*matters).test(n))
            continue;
         // With baseObjectState 50, member 1, ten keys and key 4 this reads state 64.
         const S64 at = S64(sequence.baseObjectState) + S64(j) * sequence.numKeyframes + key;
         store(meshObjects[size_t(n)], shape.objectStates[S32(at)].*field);
         finished.set(n);
      }
   }
}

void TSShapeInstance::animateIfls()
{
   const TSShape& shape = *mShape;
   for (IflMaterialInstance& ifl : iflMaterialInstances)
   {
      ifl.frame = 0;
      // The material's number is its distance from the start of the shape's list, so record has to
      // point into that list.
      const S32 index = S32(ifl.record - shape.iflMaterials.begin());
      for (const TSThread* thread : mThreads)
      {
         const TSShape::Sequence& sequence = thread->getSequence();
         if (!sequence.iflMatters.test(index))
            continue;
         const S32 f = ifl.record->firstFrameOffTimeIndex;
         const S32 n = ifl.record->numFrames;
         // An empty or out-of-range list of times leaves the material at frame 0, and no later
         // thread is tried.
         if (f < 0 || n <= 0 || size_t(f) + size_t(n) > shape.iflFrameOffTimes.size())
            break;
         const F32* offTimes = &shape.iflFrameOffTimes[size_t(f)];
         // The off times are running totals, so the last one is the length of the whole cycle.
         const F32 total = offTimes[n - 1];
         F32 t = thread->getPosition() * sequence.duration + sequence.toolBegin;
         // Drops whole cycles: with a total of 2.0, a time of 5.5 becomes 1.5. The test for a
         // positive total keeps zero out of the division.
         if (t > total && total > 0.0f)
            t -= total * F32(S64(t / total));
         S32 frame = 0;
         // Finds the first frame whose off time is not yet passed: at 1.5 with off times 0.5, 1.0
         // and 2.0 that is frame 2. A time equal to an off time still belongs to that frame.
         while (frame < n - 1 && t > offTimes[frame])
            ++frame;
         ifl.frame = frame;
         // The first thread in list order that animates the material decides.
         break;
      }
   }
   // IFL frames belong to the instance, not to a subtree, so this one run settles them for every
   // subtree.
   cleanSubtrees(TSShape::IflDirty);
}

// --- ground ----------------------------------------------------------------------------

bool TSShapeInstance::pickGroundThread()
{
   // A thread once chosen is kept; the search runs only while there is none.
   if (!mGroundThread)
      for (TSThread* thread : mThreads)
         if (!thread->mInTransition && thread->getSequence().numGroundFrames > 0)
         {
            mGroundThread = thread;
            break;
         }
   return mGroundThread != nullptr;
}

void TSShapeInstance::addGroundMotion(const TSThread& thread, F32 start, F32 end,
                                      MatrixF& ground) const
{
   MatrixF from, to;
   thread.groundMatrixAt(start, &from);
   thread.groundMatrixAt(end, &to);
   // Undoes the ground pose at start before applying the one at end, leaving just the movement
   // between them. For plain shifts of 2 and 5 along one axis that is a shift of 3, and equal
   // times change nothing.
   from.inverse();
   ground = to * from * ground;
}

void TSShapeInstance::animateGround()
{
   mGroundTransform.identity();
   if (!pickGroundThread())
      return;
   TSThread& thread = *mGroundThread;
   // The path since the last call did not cross the end of the sequence, so one stretch from start
   // to end covers it.
   if (thread.mPathLoop == 0)
      addGroundMotion(thread, thread.mPathStart, thread.mPathEnd, mGroundTransform);
   else
   {
      const bool forward = thread.mPathLoop > 0;
      // A cycle runs from 0 to 1 when playing forward and from 1 to 0 backward, so 1 - cycleStart
      // is its end. With a start of 0.75, an end of 0.25 and mPathLoop 3, the motion is 0.75 to 1,
      // two whole cycles, then 0 to 0.25.
      const F32 cycleStart = forward ? 0.0f : 1.0f;
      addGroundMotion(thread, thread.mPathStart, 1.0f - cycleStart, mGroundTransform);
      // Every further whole cycle moves by the same matrix: its power by
      // squaring, so a long advance costs log(cycles) products.
      MatrixF cycle;
      // Multiplies onto a freshly made matrix, which therefore has to be the identity.
      addGroundMotion(thread, cycleStart, 1.0f - cycleStart, cycle);
      // The first crossing is covered by the partial stretches, hence one less. Five cycles,
      // binary 101, multiply in the first and the fourth power; powers of one matrix commute, so
      // their order does not matter.
      for (U32 cycles = U32(std::abs(thread.mPathLoop) - 1); cycles; cycles >>= 1)
      {
         if (cycles & 1)
            mGroundTransform = cycle * mGroundTransform;
         cycle = cycle * cycle;
      }
      // The crossings are now used up; left standing, they would be added again on the next call.
      thread.mPathLoop = 0;
      addGroundMotion(thread, cycleStart, thread.mPathEnd, mGroundTransform);
   }
   // The next call starts where this one ended, so calling again without an advance yields no
   // motion.
   thread.mPathStart = thread.mPathEnd;
}

void TSShapeInstance::groundDelta(TSThread* thread, F32 start, F32 end, MatrixF* out) const
{
   out->identity();
   // A thread in transition contributes no ground motion, and the result stays the identity.
   if (!thread->mInTransition)
      addGroundMotion(*thread, start, end, *out);
}

void TSShapeInstance::groundDeltaTime(TSThread* thread, F32 startSeconds, F32 endSeconds,
                                      MatrixF* out)
{
   // With no out matrix the result replaces the instance's ground transform.
   MatrixF* target = out ? out : &mGroundTransform;
   const F32 duration = thread->getDuration();
   // Written as a negated test so that a NaN duration is caught along with zero and negative ones.
   if (!(duration > 0.0f))
   {
      target->identity();
      return;
   }
   // Seconds become positions in the sequence: 0.5 to 1.5 of a 2 second sequence is 0.25 to 0.75.
   groundDelta(thread, startSeconds / duration, endSeconds / duration, target);
}

// --- node animation states ---------------------------------------------------------------

U32 TSShapeInstance::getNodeAnimationState(S32 node) const
{
   // The place in this list is the bit number in the state word. setNodeAnimationState uses the
   // same order, and the two must stay alike.
   const TSIntegerSet* sets[] = {&mMaskedRotationNodes, &mMaskedPosXNodes, &mMaskedPosYNodes,
                                 &mMaskedPosZNodes,     &mNoBlendNodes,    &mHandsOffNodes,
                                 &mCallbackNodes};
   U32 state = 0;
   for (U32 bit = 0; bit < 7; ++bit)
      if (sets[bit]->test(node))
         state |= 1u << bit;
   return state;
}

void TSShapeInstance::setNodeAnimationState(S32 node, U32 state)
{
   if (!mShape || node < 0 || node >= mShape->nodes.size())
      return;
   if (state & 0x60)
      state |= 0x10; // hands-off and callback nodes are never blended
   // Compared after the no-blend bit was added, since that is how such a node's state reads back;
   // a repeated request thus costs no new animation pass.
   if (state == getNodeAnimationState(node))
      return;
   // A changed state can alter any node pass result, so all channels are computed again.
   dirtySubtrees(AllDirty);
   TSIntegerSet* sets[] = {&mMaskedRotationNodes, &mMaskedPosXNodes, &mMaskedPosYNodes,
                           &mMaskedPosZNodes,     &mNoBlendNodes,    &mHandsOffNodes,
                           &mCallbackNodes};
   // Masks are only ever added; asking for none takes all four away.
   for (U32 bit = 0; bit < 4; ++bit)
      if (state & (1u << bit))
         sets[bit]->set(node);
      else if (!(state & 0x0F))
         sets[bit]->clear(node);
   // Unlike the masks, these three follow the request exactly. A node with state 0x11 that is
   // asked for 0x02 ends at 0x03: the mask is added, the no-blend bit is gone.
   for (U32 bit = 4; bit < 7; ++bit)
      if (state & (1u << bit))
         sets[bit]->set(node);
      else
         sets[bit]->clear(node);
}

// --- triggers ----------------------------------------------------------------------------

void TSShapeInstance::setFiredTrigger(S32 index, bool on)
{
   if (index < 0 || index >= FiredTriggerBits)
      return;
   // The index splits into word and bit: 37 is bit 5 of word 1.
   if (on)
      mFiredTriggers[index >> 5] |= 1u << (index & 31);
   else
      mFiredTriggers[index >> 5] &= ~(1u << (index & 31));
}

bool TSShapeInstance::testFiredTrigger(S32 index, bool clear)
{
   if (index < 0 || index >= FiredTriggerBits)
      return false;
   // Read before the clearing below, so the caller learns the state the trigger had.
   const bool on = (mFiredTriggers[index >> 5] >> (index & 31)) & 1;
   if (clear)
      setFiredTrigger(index, false);
   return on;
}

void TSShapeInstance::clearTriggerStates()
{
   std::fill(std::begin(mFiredTriggers), std::end(mFiredTriggers), 0u);
   mLastTriggerPassed = false;
}

bool TSShapeInstance::anyFiredTrigger() const
{
   return std::any_of(std::begin(mFiredTriggers), std::end(mFiredTriggers),
                      [](U32 word) { return word != 0; });
}

bool TSShapeInstance::checkAnimTrigger(const char* name, bool clear, StringTableEntry* a,
                                       StringTableEntry* b)
{
   if (!mShape || !name)
      return false;
   return checkAnimTriggerByHash(TSShape::animTriggerNameHash(name), clear, a, b);
}

bool TSShapeInstance::checkAnimTriggerByHash(S32 nameHash, bool clear, StringTableEntry* a,
                                             StringTableEntry* b)
{
   if (!mShape)
      return false;
   // Only fired bits are looked at, lowest slot first: the same slot a walk
   // over every slot with this hash would find, at a fraction of the cost
   // for the thirty-odd names a character asks for each frame.
   for (S32 word = 0; word < FiredTriggerBits / 32; ++word)
      for (U32 bits = mFiredTriggers[word]; bits; bits &= bits - 1)
      {
         // bits is a copy, and the loop step removes its lowest set bit: binary 10100 gives slot
         // 2, then 4. Clearing the trigger below therefore does not disturb the walk.
         const S32 slot = word * 32 + std::countr_zero(bits);
         if (slot >= TSShape::TriggerSlots || mShape->triggerNameHashes[slot] != nameHash)
            continue;
         // Only the slot found is cleared. Another fired slot with the same hash stays set and is
         // found by the next call.
         if (clear)
            setFiredTrigger(slot, false);
         // Both outputs are optional and written only on a match; when the function returns false
         // they keep their old values.
         if (a)
            *a = mShape->getTriggerString(slot, false);
         if (b)
            *b = mShape->getTriggerString(slot, true);
         return true;
      }
   return false;
}
