// Recursive mutexes and named semaphores over POSIX threads.
//
// A failed call stops the process through platformAssertAbort, naming this
// file, the line of the check and the condition that failed.
#include "platform/platformMutex.h"

#include "platform/platform.h"
#include "platform/platformAssert.h"
#include "platform/platformTime.h"

#include <cerrno>
#include <fcntl.h>
#include <pthread.h>
#include <semaphore.h>
#include <unistd.h>

// The do/while wrapper makes the check a single statement, so it can stand under an unbraced if.
#define CHECK(condition)                                                                           \
   do                                                                                             \
   {                                                                                              \
      if (!(condition))                                                                           \
         platformAssertAbort(__FILE__, __LINE__, #condition);                                     \
   } while (0)

struct PlatformMutex
{
   pthread_mutex_t mutex;
};

struct PlatformSemaphore
{
   // Kept because sem_unlink needs it again. The longest name is 5 characters of "/sem_" plus 3
   // times 8 hex digits, 30 bytes with the terminator.
   char name[32];
   sem_t* sem;
};

PlatformMutex* mutexCreate()
{
   PlatformMutex* m = static_cast<PlatformMutex*>(memAlloc(sizeof(PlatformMutex)));
   CHECK(m != nullptr);
   pthread_mutexattr_t attr;
   int r = pthread_mutexattr_init(&attr);
   // The type must be set before the mutex is built from the attributes. Each step runs only after
   // success, so r holds the first error for the check below.
   if (r == 0)
      r = pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
   if (r == 0)
      r = pthread_mutex_init(&m->mutex, &attr);
   pthread_mutexattr_destroy(&attr);
   CHECK(r == 0);
   return m;
}

void mutexDestroy(PlatformMutex* mutex)
{
   if (!mutex)
      return;
   // No thread may hold or still use the mutex at this point.
   int r = pthread_mutex_destroy(&mutex->mutex);
   CHECK(r == 0);
   memFree(mutex);
}

bool mutexLock(PlatformMutex* mutex, bool block)
{
   if (!mutex)
      return false;
   if (block)
   {
      int r = pthread_mutex_lock(&mutex->mutex);
      CHECK(r == 0);
      return true;
   }
   int r = pthread_mutex_trylock(&mutex->mutex);
   // A busy mutex is an ordinary answer here. The owning thread gets true instead and owes one
   // more unlock.
   CHECK(r == 0 || r == EBUSY);
   return r == 0;
}

void mutexUnlock(PlatformMutex* mutex)
{
   if (!mutex)
      return;
   // Unlocking from a thread that is not the owner gives an error, which stops the process.
   int r = pthread_mutex_unlock(&mutex->mutex);
   CHECK(r == 0);
}

PlatformSemaphore* semaphoreCreate(U32 initialCount)
{
   PlatformSemaphore* s = static_cast<PlatformSemaphore*>(memAlloc(sizeof(PlatformSemaphore)));
   CHECK(s != nullptr);

   // The name is unique per process, thread and millisecond; a second
   // semaphore made by one thread within the same millisecond takes the next
   // free millisecond value instead of failing.  Only this user may open it.
   U32 pid = U32(::getpid());
   U32 thread = getCurrentThreadId();
   U32 stamp = getRealMilliseconds();
   s->sem = SEM_FAILED;
   // If the name for stamp 0x3e8 is taken, the next attempt tries 0x3e9, up to 1024 names in all.
   for (U32 attempt = 0; attempt < 1024 && s->sem == SEM_FAILED; ++attempt)
   {
      strFormat(s->name, sizeof(s->name), "/sem_%08x%08x%08x", pid, thread, stamp + attempt);
      // O_EXCL makes a taken name fail with EEXIST; without it the call would open the existing
      // semaphore and share its count.
      s->sem = ::sem_open(s->name, O_CREAT | O_EXCL, 0600, unsigned(initialCount));
      if (s->sem == SEM_FAILED && errno != EEXIST)
         break;
   }
   CHECK(s->sem != SEM_FAILED);
   return s;
}

void semaphoreDestroy(PlatformSemaphore* semaphore)
{
   if (!semaphore)
      return;
   // Unlinking removes only the name; the semaphore itself lasts until it is closed.
   int r = ::sem_unlink(semaphore->name);
   CHECK(r == 0);
   r = ::sem_close(semaphore->sem);
   CHECK(r == 0);
   memFree(semaphore);
}

bool semaphoreAcquire(PlatformSemaphore* semaphore, bool block)
{
   if (!semaphore)
      return false;
   if (block)
   {
      int r;
      // A signal handler can interrupt the wait with EINTR before a count was taken, so it starts
      // again rather than failing the check.
      do
         r = ::sem_wait(semaphore->sem);
      while (r != 0 && errno == EINTR);
      CHECK(r == 0);
      return true;
   }
   int r = ::sem_trywait(semaphore->sem);
   // EAGAIN means the count was 0.
   CHECK(r == 0 || errno == EAGAIN);
   return r == 0;
}

void semaphoreRelease(PlatformSemaphore* semaphore)
{
   if (!semaphore)
      return;
   // Raising the count past the system's maximum fails and trips the check.
   int r = ::sem_post(semaphore->sem);
   CHECK(r == 0);
}

// Narrowed from pthread_self, whose value may come up again once a thread has ended.
U32 getCurrentThreadId() { return U32(std::size_t(pthread_self())); }
