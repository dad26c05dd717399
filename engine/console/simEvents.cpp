#include "console/simEvents.h"

#include "console/console.h"
#include "console/sim_local.h"
#include "platform/platform.h"
#include "platform/platformMutex.h"

#include <string>

// --- script calls ----------------------------------------------------------------------

SimConsoleEvent::SimConsoleEvent(S32 argc, const char** argv, bool onObject)
    : mArgc(argc > 0 ? argc : 0), mOnObject(onObject)
{
   // One block: the pointer array, then every text with its terminator.
   std::size_t size = std::size_t(mArgc) * sizeof(char*);
   for (S32 i = 0; i < mArgc; ++i)
      size += strLength(argv[i] ? argv[i] : "") + 1;
   void* block = memAlloc(size ? size : 1);
   mArgv = static_cast<char**>(block);
   char* text = static_cast<char*>(block) + std::size_t(mArgc) * sizeof(char*);
   for (S32 i = 0; i < mArgc; ++i)
   {
      const char* source = argv[i] ? argv[i] : "";
      std::size_t length = strLength(source) + 1;
      memCopy(text, source, length);
      mArgv[i] = text;
      text += length;
   }
}

SimConsoleEvent::~SimConsoleEvent() { memFree(mArgv); }

const char* SimConsoleEvent::call(SimObject* object)
{
   // The call may rewrite the pointer array (the id slot of a method call);
   // the texts stay in the block.
   const char** argv = const_cast<const char**>(mArgv);
   if (mOnObject)
      return Con::execute(object, mArgc, argv);
   return Con::executeGlobal(mArgc, argv);
}

void SimConsoleEvent::process(SimObject* object) { call(object); }

// --- calls handed over from other threads ---------------------------------------------------

SimThreadExecReturn::SimThreadExecReturn() : mSemaphore(semaphoreCreate(0)) {}

SimThreadExecReturn::~SimThreadExecReturn()
{
   semaphoreDestroy(mSemaphore);
   memFree(mResult);
}

const char* SimThreadExecReturn::waitForResult()
{
   if (!semaphoreAcquire(mSemaphore, true))
      return nullptr;
   return mResult;
}

void SimThreadExecReturn::post(const char* result)
{
   memFree(mResult);
   mResult = result ? strDuplicate(result) : nullptr;
   semaphoreRelease(mSemaphore);
}

SimConsoleThreadExecEvent::SimConsoleThreadExecEvent(S32 argc, const char** argv, bool onObject,
                                                     SimThreadExecReturn* record)
    : SimConsoleEvent(argc, argv, onObject), mRecord(record)
{
}

SimConsoleThreadExecEvent::~SimConsoleThreadExecEvent()
{
   // Dropped (shutdown, its object gone) before it ran: the waiting thread
   // would otherwise block for ever.
   if (mRecord)
      mRecord->post(nullptr);
}

void SimConsoleThreadExecEvent::process(SimObject* object)
{
   const char* result = call(object);
   if (mRecord)
   {
      mRecord->post(result);
      mRecord = nullptr;
   }
}

namespace Sim {

const char* handOffToMainThread(S32 argc, const char** argv)
{
   SimThreadExecReturn record;
   // A refused post deletes the event, which releases the record at once.
   postToRootGroupNow(new SimConsoleThreadExecEvent(argc, argv, false, &record));
   const char* result = record.waitForResult();

   // The text must outlive the record and belong to this thread.
   thread_local std::string copy;
   copy = result ? result : "";
   return copy.c_str();
}

} // namespace Sim
