// Recursive mutexes and named semaphores over POSIX threads.
//
// Failures are reported with fixed source lines, so the texts stay the same
// whatever this file's layout.
#include "platform/platformMutex.h"

#include "platform/platform.h"
#include "platform/platformAssert.h"
#include "platform/platformTime.h"

#include <SDL/SDL_thread.h>

#include <cerrno>
#include <fcntl.h>
#include <pthread.h>
#include <semaphore.h>
#include <unistd.h>

namespace {
// Reports name this fixed path instead of __FILE__, so their text doesn't depend on where or how
// the file is built.
const char* const SourceName = "engine/platformSDL/sdlSynchronization.cpp";

// The condition is only the text to report, not the test itself, so the two may differ: a failed
// allocation in mutexCreate is reported as "r == 0" at 29.
inline void check(bool ok, U32 line, const char* condition)
{
   if (!ok)
      platformAssertAbort(SourceName, line, condition);
}
} // namespace

struct PlatformMutex
{
   pthread_mutex_t mutex;
};

struct PlatformSemaphore
{
   // Kept for the semaphore's whole life because semaphoreDestroy unlinks by name. "/sem_" plus
   // three 8-digit hex numbers is 29 characters, 30 with the terminator, so it fits in 32.
   char name[32];
   sem_t* sem;
};

// The caller owns the result and gives it back to mutexDestroy. The mutex is recursive: a thread
// that holds it may lock it again, and must unlock it once for each successful lock.
PlatformMutex* mutexCreate()
{
   PlatformMutex* m = static_cast<PlatformMutex*>(memAlloc(sizeof(PlatformMutex)));
   check(m != nullptr, 29, "r == 0");
   pthread_mutexattr_t attr;
   int r = pthread_mutexattr_init(&attr);
   if (r == 0)
      r = pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
   // Each step runs only if the one before succeeded, so r keeps the first error and one check
   // after the clean-up covers them all.
   if (r == 0)
      r = pthread_mutex_init(&m->mutex, &attr);
   pthread_mutexattr_destroy(&attr);
   check(r == 0, 29, "r == 0");
   return m;
}

// Null is ignored. Destroying a mutex that is still locked is not allowed; an error returned by
// pthreads aborts before the memory is freed.
void mutexDestroy(PlatformMutex* mutex)
{
   if (!mutex)
      return;
   int r = pthread_mutex_destroy(&mutex->mutex);
   check(r == 0, 41, "r == 0");
   memFree(mutex);
}

// Returns true when the lock was taken. Without block, a mutex held by another thread gives EBUSY
// and false, while other errors abort; a null mutex gives false in both modes.
bool mutexLock(PlatformMutex* mutex, bool block)
{
   if (!mutex)
      return false;
   if (block)
   {
      int r = pthread_mutex_lock(&mutex->mutex);
      check(r == 0, 54, "r == 0 || r == EBUSY");
      return true;
   }
   int r = pthread_mutex_trylock(&mutex->mutex);
   check(r == 0 || r == EBUSY, 54, "r == 0 || r == EBUSY");
   return r == 0;
}

void mutexUnlock(PlatformMutex* mutex)
{
   if (!mutex)
      return;
   int r = pthread_mutex_unlock(&mutex->mutex);
   check(r == 0, 68, "r == 0");
}

PlatformSemaphore* semaphoreCreate(U32 initialCount)
{
   PlatformSemaphore* s = static_cast<PlatformSemaphore*>(memAlloc(sizeof(PlatformSemaphore)));
   check(s != nullptr, 97, "(int)namedSem->sem != SEM_FAILED");

   // The name is unique per process, thread and millisecond; a second
   // semaphore made by one thread within the same millisecond takes the next
   // free millisecond value instead of failing.  Only this user may open it.
   U32 pid = U32(::getpid());
   U32 thread = getCurrentThreadId();
   U32 stamp = getRealMilliseconds();
   s->sem = SEM_FAILED;
   // O_EXCL makes sem_open fail with EEXIST when the name is taken, which moves the stamp on by
   // one: if 00000010 is in use, 00000011 is tried next, for up to 1024 names.
   for (U32 attempt = 0; attempt < 1024 && s->sem == SEM_FAILED; ++attempt)
   {
      strFormat(s->name, sizeof(s->name), "/sem_%08x%08x%08x", pid, thread, stamp + attempt);
      s->sem = ::sem_open(s->name, O_CREAT | O_EXCL, 0600, unsigned(initialCount));
      // Another name only helps against EEXIST; any other error ends the search and is caught by
      // the check below.
      if (s->sem == SEM_FAILED && errno != EEXIST)
         break;
   }
   check(s->sem != SEM_FAILED, 97, "(int)namedSem->sem != SEM_FAILED");
   return s;
}

void semaphoreDestroy(PlatformSemaphore* semaphore)
{
   if (!semaphore)
      return;
   // Unlinking removes only the name; the semaphore itself lasts until it is closed. The name is
   // read from the struct, so the memory goes last.
   int r = ::sem_unlink(semaphore->name);
   check(r == 0, 109, "r == 0");
   r = ::sem_close(semaphore->sem);
   check(r == 0, 111, "r == 0");
   memFree(semaphore);
}

bool semaphoreAcquire(PlatformSemaphore* semaphore, bool block)
{
   if (!semaphore)
      return false;
   if (block)
   {
      // A signal handler can interrupt sem_wait with EINTR before the count was taken. Waiting
      // again keeps that from reaching the check, which would abort.
      int r;
      do
         r = ::sem_wait(semaphore->sem);
      while (r != 0 && errno == EINTR);
      check(r == 0, 124, "r == 0 || errno == EAGAIN");
      return true;
   }
   int r = ::sem_trywait(semaphore->sem);
   // EAGAIN means the count was zero: nothing was taken and the caller gets false.
   check(r == 0 || errno == EAGAIN, 124, "r == 0 || errno == EAGAIN");
   return r == 0;
}

void semaphoreRelease(PlatformSemaphore* semaphore)
{
   if (!semaphore)
      return;
   int r = ::sem_post(semaphore->sem);
   check(r == 0, 138, "r == 0");
}

// semaphoreCreate puts this number in its names, which keeps threads of one process from colliding
// within a millisecond.
U32 getCurrentThreadId() { return U32(SDL_ThreadID()); }
