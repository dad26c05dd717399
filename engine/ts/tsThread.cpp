// TSThread and the instance's thread operations: key selection, setting and
// cross-fading sequences, advancing by time or position (cyclic wrap, the
// path of the advance, trigger firing) and the ground transform of a
// position.  Every time operation ends in TSThread::advancePos.
//
// Positions that nobody checks (setSequence takes any, scripts pass any
// time) are made safe here, not trusted: a delta that is not a number is
// dropped, a sequence of no positive duration does not move, and whole
// cycles are counted in a range that cannot overflow.
#include "ts/tsShapeInstance.h"

#include "console/console.h"

#include <algorithm>
#include <cmath>

namespace {

// Plays animation sequences on a shape instance: a thread holds a sequence index, a position and
// the two keys around it, while the instance keeps the list of threads and the node sets of those
// in a cross-fade. Seconds become a position delta, which advancePos applies to a running
// cross-fade and then to the sequence before firing the triggers crossed and picking keys again. A
// thread calls back into its instance to mark subtrees dirty, end a cross-fade or set a trigger,
// so either class can change the other's state in mid-call. The sequence index must be valid
// before getSequence is used.
constexpr U32 AllDirty = 0x7F;
/// Where a cyclic sequence's position stops short of 1.
constexpr F32 CyclicLimit = 0.9999f;
/// Advances smaller than this leave the dirty words alone.
constexpr F32 MinimumMove = 0.00001f;

/// Truncation toward zero, held to a range every cast can take.
S32 truncate(F32 x)
{
   constexpr F32 limit = 1073741824.0f; // 2^30
   // Only NaN differs from itself. It must be caught first, because clamp would not replace it and
   // casting it to an integer is undefined.
   if (!(x == x))
      return 0;
   return S32(std::clamp(x, -limit, limit));
}

bool isCyclic(const TSShape::Sequence& sequence)
{
   return (sequence.flags & TSShape::Cyclic) != 0;
}

/// Brings a position back into 0..1 after whole cycles were taken off.
F32 wrapOnce(F32 position)
{
   // The two tests run in this order and are not alternatives: a tiny negative such as -1e-9
   // rounds to exactly 1 when 1 is added, and the second test then takes it to 0.
   if (position < 0.0f)
      position += 1.0f;
   if (position >= 1.0f)
      position -= 1.0f;
   return position;
}

} // namespace

// --- the thread --------------------------------------------------------------------------

TSThread::TSThread(TSShapeInstance* owner) : mOwner(owner) {}

const TSShape::Sequence& TSThread::getSequence() const
{
   return mOwner->getShape()->sequences[size_t(mSequence)];
}

// Spreads positions 0..1 over the keys. With 4 keys, position 0.5 gives x = 1.5, so keys 1 and 2
// with fraction 0.5; a non-cyclic sequence at position 1 gets key 3 twice with fraction 0.
void TSThread::pickKeyFrames(F32 position, const TSShape::Sequence& sequence, S32& keyFrame1,
                             S32& keyFrame2, F32& keyFraction)
{
   const S32 last = sequence.numKeyframes - 1;
   const F32 x = F32(last) * position;
   const S32 t = truncate(x);
   keyFraction = x - F32(t);
   keyFrame1 = std::min(last, t);
   if (keyFrame1 <= 0)
      keyFrame1 = 0;
   // A cyclic sequence that lands on its last key restarts at keys 0 and 1; the inner min keeps
   // both at 0 when there is just one key.
   if (isCyclic(sequence) && keyFrame1 == last)
   {
      keyFrame1 = 0;
      keyFrame2 = std::min(last, 1);
   }
   else
      keyFrame2 = std::min(last, keyFrame1 + 1);
   // A sequence without keys reads none, but its key numbers stay indices.
   keyFrame2 = std::max(keyFrame2, 0);
}

// Needs a valid index, as the record is read unchecked. It leaves the cross-fade fields alone, so
// callers must save the prior sequence and position before calling it.
void TSThread::selectSequence(S32 sequence, F32 position)
{
   mSequence = sequence;
   const TSShape::Sequence& record = getSequence();
   mPriority = record.priority;
   mPosition = position;
   mRecordsPath = (record.flags & TSShape::MakePath) != 0;
   if (position > CyclicLimit && isCyclic(record))
      mPosition = CyclicLimit;
   pickKeyFrames(mPosition, record, mKeyFrame1, mKeyFrame2, mKeyFraction);
}

// During a cross-fade this is the fade's length, so deltas computed from it are fractions of the
// fade, which advancePos converts back.
F32 TSThread::getDuration() const
{
   return mInTransition ? mTransitionDuration : getSequence().duration;
}

void TSThread::advancePos(F32 delta)
{
   if (!std::isfinite(delta))
      return;
   // Runs before anything below can switch sequences, so the flags used are those of the sequence
   // that was playing when the call began.
   if (std::fabs(delta) > MinimumMove)
      mOwner->dirtySubtrees(getSequence().dirtyFlags |
                            (mInTransition ? U32(TSShape::TransformDirty) : 0u));

   if (mInTransition)
   {
      mTransitionPosition += delta * mTransitionDirection;
      // Below 0 the fade has run backwards past its start and the thread returns to where it was
      // before the fade; at 1 or above it simply stays on the new sequence. clearTransition comes
      // first, so the one inside setSequence returns at once.
      if (mTransitionPosition < 0.0f || mTransitionPosition >= 1.0f)
      {
         const bool backToPrior = mTransitionPosition < 0.0f;
         mOwner->clearTransition(this);
         if (backToPrior)
            mOwner->setSequence(this, mPriorSequence, mPriorPosition);
      }
      // The delta was measured in transition time; the sequence moves at its
      // own rate, or holds still.
      const F32 duration = getSequence().duration;
      // With a 0.5 s fade into a 2 s sequence, a delta of 0.2 is 0.1 s, which moves the sequence
      // by 0.2 * 0.5 / 2 = 0.05. A play rate of 0 holds it still.
      delta = duration > 0.0f ? delta * mTransitionPlayRate * mTransitionDuration / duration : 0.0f;
   }

   // Fetched again because ending a fade backwards may have put the prior sequence back;
   // mRecordsPath may have changed with it.
   const TSShape::Sequence& sequence = getSequence();
   if (mRecordsPath)
      mPathStart = mPosition;
   mPosition += delta;
   if (isCyclic(sequence))
   {
      // Moving from 0.9 by 0.3 gives 1.2: one loop, position 0.2. Moving from 0.1 by -0.3 gives
      // -0.2, which truncates to 0 loops; the decrement makes it -1, so the path is known to have
      // crossed the start, and the position becomes 0.8.
      S32 loops = truncate(mPosition);
      if (mRecordsPath && mPosition < 0.0f)
         --loops;
      mPosition = wrapOnce(mPosition - F32(loops));
      if (mRecordsPath)
         mPathLoop = loops;
   }
   else
   {
      mPosition = std::clamp(mPosition, 0.0f, 1.0f);
      if (mRecordsPath)
         mPathLoop = 0;
   }
   if (mRecordsPath)
   {
      // The path's start, end and loop count must all be set before triggers fire, since
      // fireTriggers reads nothing else about the move.
      mPathEnd = mPosition;
      fireTriggers();
   }
   pickKeyFrames(mPosition, sequence, mKeyFrame1, mKeyFrame2, mKeyFraction);
}

void TSThread::fireTriggers()
{
   if (getSequence().numTriggers == 0)
      return;
   // A path that wraps is split at the seam: from 0.9 to 0.2 with one loop, it fires 0.9..1 and
   // then 0..0.2. With more loops, the two ranges together cover one whole cycle ending at the new
   // position, so a trigger is not repeated for each loop.
   if (mPathLoop == 0)
      fireTriggers(mPathStart, mPathEnd);
   else if (mPathLoop == 1)
   {
      fireTriggers(mPathStart, 1.0f);
      fireTriggers(0.0f, mPathEnd);
   }
   else if (mPathLoop == -1)
   {
      fireTriggers(mPathStart, 0.0f);
      fireTriggers(1.0f, mPathEnd);
   }
   else if (mPathLoop > 1)
   {
      fireTriggers(mPathEnd, 1.0f);
      fireTriggers(0.0f, mPathEnd);
   }
   else
   {
      fireTriggers(mPathEnd, 0.0f);
      fireTriggers(1.0f, mPathEnd);
   }
}

// Fires the triggers between a and b, backwards when b is smaller. With triggers at 0.2, 0.5 and
// 0.8, going from 0.3 to 0.8 fires only 0.5; the one at 0.8 is left for the next move, which
// starts there. Going from 0.8 to 0.3 also fires only 0.5. Equal bounds fire nothing.
void TSThread::fireTriggers(F32 a, F32 b)
{
   const TSShape& shape = *mOwner->getShape();
   const TSShape::Sequence& sequence = getSequence();
   const S32 first = sequence.firstTrigger;
   const S32 end = first + sequence.numTriggers;
   if (mOwner->mDebugTriggers)
   {
      Con::printf("a = %g, b = %g", double(a), double(b));
      Con::printf("First trig: %d, num: %d", first, sequence.numTriggers);
   }
   // Triggers run in increasing position: each index ends as the first
   // trigger at or after its bound.
   S32 aIndex = end;
   S32 bIndex = end;
   // Starts below every valid position, so a bound of 0 can match the first trigger. As a bound
   // must lie above the previous position, triggers sharing one position resolve to the first of
   // them.
   F32 lastPos = -1.0f;
   for (S32 i = first; i < end; ++i)
   {
      const F32 pos = shape.triggers[size_t(i)].pos;
      if (a > lastPos && a <= pos)
         aIndex = i;
      if (b > lastPos && b <= pos)
         bIndex = i;
      lastPos = pos;
   }
   if (mOwner->mDebugTriggers)
      Con::printf("aIndex: %d, bIndex: %d", aIndex, bIndex);

   if (aIndex < bIndex)
      for (S32 i = aIndex; i < bIndex; ++i)
      {
         const TSShape::Trigger& trigger = shape.triggers[size_t(i)];
         mOwner->setFiredTrigger(trigger.index, trigger.on);
         // Set only by forward play, when the sequence's final trigger fires.
         if (i == end - 1)
            mOwner->mLastTriggerPassed = true;
      }
   else
      for (S32 i = aIndex - 1; i >= bIndex; --i)
      {
         const TSShape::Trigger& trigger = shape.triggers[size_t(i)];
         mOwner->setFiredTrigger(trigger.index,
                                 trigger.invertOnReverse ? !trigger.on : trigger.on);
      }
}

// Ground frames are stored without the start pose, which is taken as identity: stored frame k is
// the pose at position (k + 1) / count. With 4 frames, position 0.3 gives x of about 1.2, so it
// blends from stored frame 0 to frame 1 by 0.2.
void TSThread::groundMatrixAt(F32 position, MatrixF* out) const
{
   const TSShape& shape = *mOwner->getShape();
   const TSShape::Sequence& sequence = getSequence();
   out->identity();
   const S32 count = sequence.numGroundFrames;
   if (count <= 0)
      return;
   // The factor keeps x just under count at position 1, so the last interval is used with a
   // fraction near 1.
   const F32 x = F32(count) * position * 0.999999f;
   // Positions outside 0..1 (from groundDelta's callers) use the end frames.
   const S32 d = std::clamp(truncate(x), 0, count - 1);
   const F32 f = x - F32(d);
   QuatF rotation1(0.0f, 0.0f, 0.0f, 1.0f);
   Point3F translation1(0.0f, 0.0f, 0.0f);
   const size_t second = size_t(sequence.firstGroundFrame + d);
   if (d > 0)
   {
      rotation1 = shape.groundRotations[second - 1].getQuatF();
      translation1 = shape.groundTranslations[second - 1];
   }
   const Point3F& translation2 = shape.groundTranslations[second];
   interpolateRotation(rotation1, shape.groundRotations[second].getQuatF(), f).setMatrix(out);
   out->setPosition(translation1 + (translation2 - translation1) * f);
}

// --- the instance's thread operations ---------------------------------------------------

TSThread* TSShapeInstance::addThread()
{
   if (!mShape || mShape->sequences.empty())
      return nullptr;
   TSThread* thread = new TSThread(this);
   mThreads.push_back(thread);
   // Sequence 0 exists because an empty list was refused above.
   thread->selectSequence(0, 0.0f);
   dirtySubtrees(AllDirty);
   return thread;
}

void TSShapeInstance::destroyThread(TSThread* thread)
{
   // Compares pointers without following them, so a null or unlisted thread is ignored.
   const auto at = std::find(mThreads.begin(), mThreads.end(), thread);
   if (!thread || at == mThreads.end())
      return;
   // Must precede the delete, or mTransitioningThreads would keep a dangling pointer that
   // rebuildTransitionSets follows.
   clearTransition(thread);
   mThreads.erase(at);
   if (mGroundThread == thread)
      mGroundThread = nullptr;
   delete thread;
   dirtySubtrees(AllDirty);
   mScaleAnimated = true;
}

TSThread* TSShapeInstance::getThread(S32 n) const
{
   return n >= 0 && size_t(n) < mThreads.size() ? mThreads[size_t(n)] : nullptr;
}

void TSShapeInstance::setSequence(TSThread* thread, S32 sequence, F32 position)
{
   if (sequence < 0 || size_t(sequence) >= mShape->sequences.size())
      return;
   // Has to run while the thread still holds its old sequence; after selectSequence the nodes
   // would be animated from the new one.
   if (!mTransitioningThreads.empty())
      animateNodeSubtrees(true);
   clearTransition(thread);
   thread->selectSequence(sequence, position);
   dirtySubtrees(AllDirty);
   mGroundThread = nullptr;
   if (mShape->sequences[size_t(sequence)].flags & TSShape::AnyScale)
      mScaleAnimated = true;
   captureTransitionStart();
}

void TSShapeInstance::transitionToSequence(TSThread* thread, S32 sequence, F32 position,
                                           F32 duration, bool continuePlay)
{
   if (sequence < 0 || size_t(sequence) >= mShape->sequences.size())
      return;
   // A transition with no time to run is the new sequence at once (it would
   // divide by its duration).
   if (!(duration > 0.0f))
   {
      setSequence(thread, sequence, position);
      return;
   }
   animateNodeSubtrees(true);

   const TSShape::Sequence& current = thread->getSequence();
   // A fade that interrupts another adds to the prior node sets instead of replacing them, so
   // nodes moved only by the earlier sequences stay part of the blend.
   if (thread->mInTransition)
   {
      thread->mPriorRotationNodes.addSet(current.rotationMatters);
      thread->mPriorTranslationNodes.addSet(current.translationMatters);
      thread->mPriorScaleNodes.addSet(current.scaleMatters);
   }
   else
   {
      thread->mPriorRotationNodes = current.rotationMatters;
      thread->mPriorTranslationNodes = current.translationMatters;
      thread->mPriorScaleNodes = current.scaleMatters;
   }
   thread->mPriorSequence = thread->mSequence;
   thread->mPriorPosition = thread->mPosition;
   thread->mTransitionPosition = 0.0f;
   thread->mTransitionDuration = duration;
   // Played backwards, a thread receives negative deltas; the direction turns them round, so a
   // delta of -0.1 still moves the fade forward by 0.1.
   thread->mTransitionDirection = thread->mTimeScale <= 0.0f ? -1.0f : 1.0f;
   thread->mTransitionPlayRate = continuePlay ? 1.0f : 0.0f;
   thread->mInTransition = true;

   thread->selectSequence(sequence, position);
   const TSShape::Sequence& next = thread->getSequence();
   dirtySubtrees(AllDirty);
   mGroundThread = nullptr;
   if (next.flags & TSShape::AnyScale)
      mScaleAnimated = true;

   // Follows selectSequence because it joins the saved prior nodes with those of the thread's
   // current sequence.
   addTransitionNodes(*thread);
   // A thread whose fade was interrupted is already listed, and a second entry would upset the
   // size test in clearTransition.
   if (std::find(mTransitioningThreads.begin(), mTransitioningThreads.end(), thread) ==
       mTransitioningThreads.end())
      mTransitioningThreads.push_back(thread);
   captureTransitionStart();
}

void TSShapeInstance::clearTransition(TSThread* thread)
{
   if (!thread->mInTransition)
      return;
   // Other fades are still running, so the nodes are animated before this thread leaves the sets
   // and captureTransitionStart runs again.
   if (mTransitioningThreads.size() > 1)
      animateNodeSubtrees(true);
   thread->mInTransition = false;
   mTransitioningThreads.erase(
      std::remove(mTransitioningThreads.begin(), mTransitioningThreads.end(), thread),
      mTransitioningThreads.end());
   // The sets are unions, so one thread's nodes cannot be taken out, as another may share them.
   // They are rebuilt from the list, which must already lack this thread.
   rebuildTransitionSets();
   dirtySubtrees(0x40);
   captureTransitionStart();
}

void TSShapeInstance::rebuildTransitionSets()
{
   mTransitionRotationNodes.clearAll();
   mTransitionTranslationNodes.clearAll();
   mTransitionScaleNodes.clearAll();
   for (const TSThread* thread : mTransitioningThreads)
      addTransitionNodes(*thread);
}

void TSShapeInstance::addTransitionNodes(const TSThread& thread)
{
   const TSShape::Sequence& sequence = thread.getSequence();
   mTransitionRotationNodes.addSet(thread.mPriorRotationNodes);
   mTransitionRotationNodes.addSet(sequence.rotationMatters);
   mTransitionTranslationNodes.addSet(thread.mPriorTranslationNodes);
   mTransitionTranslationNodes.addSet(sequence.translationMatters);
   mTransitionScaleNodes.addSet(thread.mPriorScaleNodes);
   mTransitionScaleNodes.addSet(sequence.scaleMatters);
}

F32 TSShapeInstance::getPos(TSThread* thread) const
{
   return thread->mInTransition ? thread->mTransitionPosition : thread->mPosition;
}

// Goes through advancePos as a difference, so a jump marks subtrees dirty and fires the triggers
// on its way, just as playing does.
void TSShapeInstance::setPos(TSThread* thread, F32 position)
{
   thread->advancePos(position - getPos(thread));
}

F32 TSShapeInstance::getPlayDuration(TSThread* thread) const
{
   return thread->getDuration() / std::fabs(thread->mTimeScale);
}

S32 TSShapeInstance::getKeyframeCount(TSThread* thread) const
{
   return thread->getSequence().numKeyframes + 1;
}

void TSShapeInstance::setKeyFrame(TSThread* thread, S32 keyFrame)
{
   // Held to the sequence's keys: node animation reads the key it names.
   const S32 last = std::max(thread->getSequence().numKeyframes - 1, 0);
   // Equal keys with fraction 0 hold the pose on that key. The position does not follow the key,
   // so the next advancePos picks keys from position 0 plus its delta.
   thread->mKeyFrame1 = thread->mKeyFrame2 = std::clamp(keyFrame, 0, last);
   thread->mKeyFraction = 0.0f;
   thread->mPosition = 0.0f;
}

F32 TSShapeInstance::getTimeInSequence(TSThread* thread) const
{
   return thread->mInTransition ? thread->mTransitionPosition * thread->mTransitionDuration
                                : thread->mPosition * thread->getSequence().duration;
}

void TSShapeInstance::setTimeInSequence(TSThread* thread, F32 seconds)
{
   const F32 duration = thread->getDuration();
   if (duration > 0.0f)
      thread->advancePos(seconds * thread->mTimeScale / duration - getPos(thread));
}

bool TSShapeInstance::isThreadAtEnd(TSThread* thread) const
{
   // Relies on advancePos clamping a non-cyclic position to exactly 1. Backward play stops at 0
   // and does not count as the end.
   return !isCyclic(thread->getSequence()) && thread->mPosition >= 1.0f;
}

void TSShapeInstance::advanceThreadTime(F32 seconds, TSThread* thread)
{
   const F32 duration = thread->getDuration();
   // For example, 0.1 s at time scale 2 in a 4 s sequence is a delta of 0.05.
   if (duration > 0.0f)
      thread->advancePos(seconds * thread->mTimeScale / duration);
}

void TSShapeInstance::advanceTime(F32 seconds)
{
   for (size_t i = 0; i < mThreads.size(); ++i)
      advanceThreadTime(seconds, mThreads[i]);
}

// Each thread moves by the same fraction of its own length, so the time covered differs with
// duration, and time scales are not applied.
void TSShapeInstance::advanceByPosition(F32 delta)
{
   for (size_t i = 0; i < mThreads.size(); ++i)
      mThreads[i]->advancePos(delta);
}
