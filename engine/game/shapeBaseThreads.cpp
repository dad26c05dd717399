// ShapeBase's script threads: up to four sequences played by script, sent
// to the client copies, ended with "onEndSequence" on the server.
#include "game/shapeBase.h"

#include "console/console.h"
#include "platform/platform.h"
#include "ts/tsShape.h"
#include "ts/tsShapeInstance.h"

// Keeps a record per slot of the sequence, state, direction and whether the end was reached, and
// mirrors it onto a thread of the shape instance when there is one. A change goes into the record
// first, marks ThreadMask and the slot's bit in mThreadDirty for the network update, and then
// reaches the animation through updateThread. advanceThreads moves the threads on, notices when a
// non-cyclic one ends and tells the datablock. The member functions index mScriptThread unchecked,
// so the script methods test the slot before calling them.
bool ShapeBase::setThreadSequence(U32 slot, S32 sequence, bool reset)
{
   Thread& thread = mScriptThread[slot];
   // Asking for the sequence the slot already has succeeds without marking an update, and reset
   // has no effect in that case.
   if (thread.thread && thread.sequence == sequence)
      return true;
   if (sequence < 0 || sequence > MaxThreadSequence)
      return false;
   // The upper bound from the shape can be tested only with an instance. Both range checks come
   // before the first change, so a refused sequence leaves the slot as it was.
   if (mShapeInstance && sequence >= S32(mShapeInstance->getShape()->sequences.size()))
      return false;

   setMaskBits(ThreadMask);
   // One bit per slot: slot 2 sets the value 4.
   mThreadDirty |= 1u << slot;
   thread.sequence = sequence;
   if (reset)
   {
      thread.state = Thread::Play;
      thread.atEnd = false;
      thread.forward = true;
   }
   if (mShapeInstance)
   {
      if (!thread.thread)
         thread.thread = mShapeInstance->addThread();
      if (thread.thread)
      {
         // The sequence starts at position 0; updateThread then applies the recorded state, which
         // without reset may be stopped, paused or at its end.
         mShapeInstance->setSequence(thread.thread, sequence, 0.0f);
         updateThread(thread);
      }
   }
   return true;
}

void ShapeBase::updateThread(Thread& thread)
{
   if (!thread.thread || !mShapeInstance)
      return;
   TSShapeInstance& instance = *mShapeInstance;
   switch (thread.state)
   {
   // Goes back to the first position and freezes there; Pause below freezes without moving.
   case Thread::Stop:
      instance.setTimeScale(thread.thread, 1.0f);
      instance.setPos(thread.thread, 0.0f);
      instance.setTimeScale(thread.thread, 0.0f);
      break;
   case Thread::Pause:
      instance.setTimeScale(thread.thread, 0.0f);
      break;
   case Thread::Play:
      // A finished thread is held at the end it ran towards: 1 when playing forwards, 0 when
      // playing backwards.
      if (thread.atEnd)
      {
         instance.setTimeScale(thread.thread, 1.0f);
         instance.setPos(thread.thread, thread.forward ? 1.0f : 0.0f);
         instance.setTimeScale(thread.thread, 0.0f);
      }
      else
         instance.setTimeScale(thread.thread, thread.forward ? 1.0f : -1.0f);
      break;
   }
}

namespace {

// One comparison is enough because the slot is unsigned: a script's -1 arrives as 4294967295 and
// fails.
bool validSlot(U32 slot) { return slot < ShapeBase::MaxScriptThreads; }

} // namespace

bool ShapeBase::setThreadState(U32 slot, U32 state)
{
   Thread& thread = mScriptThread[slot];
   // A sequence of -1 marks an empty slot. Setting the state the slot already has also returns
   // false, so playing a playing thread reports false.
   if (thread.sequence == -1 || thread.state == state)
      return false;
   thread.state = state;
   setMaskBits(ThreadMask);
   mThreadDirty |= 1u << slot;
   updateThread(thread);
   return true;
}

bool ShapeBase::stopThread(U32 slot) { return setThreadState(slot, Thread::Stop); }

bool ShapeBase::pauseThread(U32 slot) { return setThreadState(slot, Thread::Pause); }

bool ShapeBase::playThread(U32 slot) { return setThreadState(slot, Thread::Play); }

bool ShapeBase::setThreadDir(U32 slot, bool forward)
{
   Thread& thread = mScriptThread[slot];
   if (thread.sequence == -1)
      return false;
   if (thread.forward == forward)
      return true;
   // Without this a thread that had finished would be held at an end by updateThread instead of
   // running back.
   thread.atEnd = false;
   thread.forward = forward;
   setMaskBits(ThreadMask);
   mThreadDirty |= 1u << slot;
   updateThread(thread);
   return true;
}

void ShapeBase::advanceThreads(F32 seconds)
{
   if (!mShapeInstance)
      return;
   SimObjectPtr<ShapeBase> self = this;
   TSShape* shape = mShapeInstance->getShape();
   for (U32 slot = 0; slot < MaxScriptThreads; ++slot)
   {
      Thread& thread = mScriptThread[slot];
      if (!thread.thread)
         continue;
      bool cyclic = (shape->sequences[thread.sequence].flags & TSShape::Cyclic) != 0;
      if (!cyclic && !thread.atEnd)
      {
         F32 position = mShapeInstance->getPos(thread.thread);
         // The position is tested before this call's advance, so an end reached by the advance
         // below is noticed in the next call.
         if (thread.forward ? position >= 1.0f : position <= 0.0f)
         {
            // Set before the callback, so that a callback which restarts the slot is not overruled
            // afterwards, and the end is announced once.
            thread.atEnd = true;
            updateThread(thread);
            if (!isGhost() && mShapeData)
            {
               char id[16], index[16];
               strFormat(id, sizeof(id), "%d", S32(getId()));
               strFormat(index, sizeof(index), "%d", S32(slot));
               Con::executefObject(mShapeData, "onEndSequence", id, index);
               // The callback may delete the object or change its shape.
               if (!self || !mShapeInstance || !thread.thread)
                  return;
            }
         }
      }
      mShapeInstance->advanceThreadTime(seconds, thread.thread);
   }
}

// --- script ----------------------------------------------------------------------------

ConsoleMethod(ShapeBase, playThread, bool, 3, 4, "(int slot, [string sequenceName])")
{
   U32 slot = U32(strToInt(argv[2]));
   if (!validSlot(slot))
      return false;
   if (argc == 4)
   {
      TSShape* shape = object->getShape();
      S32 nameIndex = shape ? shape->findName(argv[3]) : -1;
      S32 sequence = nameIndex < 0 ? -1 : shape->findSequence(nameIndex);
      // A named sequence starts from its beginning, forwards. Without a name only the state
      // changes, so a paused thread goes on from where it stood.
      return sequence != -1 && object->setThreadSequence(slot, sequence, true);
   }
   return object->playThread(slot);
}

ConsoleMethod(ShapeBase, stopThread, bool, 3, 3, "(int slot)")
{
   U32 slot = U32(strToInt(argv[2]));
   return validSlot(slot) && object->stopThread(slot);
}

ConsoleMethod(ShapeBase, pauseThread, bool, 3, 3, "(int slot)")
{
   U32 slot = U32(strToInt(argv[2]));
   return validSlot(slot) && object->pauseThread(slot);
}

ConsoleMethod(ShapeBase, setThreadDir, bool, 4, 4, "(int slot, bool isForward)")
{
   U32 slot = U32(strToInt(argv[2]));
   return validSlot(slot) && object->setThreadDir(slot, strToBool(argv[3]));
}
