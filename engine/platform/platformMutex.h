#pragma once
// Locks over POSIX threads.
//
// Mutexes are recursive: the owning thread may lock again and must unlock as
// often.  Semaphores are POSIX named semaphores, private to this user.  Every
// failure of the underlying calls (other than a busy mutex or an empty
// semaphore when not blocking) is a broken system and stops the process with
// a failed assertion; a null handle is always ignored (lock and acquire give
// false).  All of these may be called from any thread.

#include "platform/types.h"

struct PlatformMutex;
struct PlatformSemaphore;

PlatformMutex* mutexCreate();
void mutexDestroy(PlatformMutex* mutex);
/// Blocking: waits and gives true.  Not blocking: false when another thread
/// holds the mutex.
bool mutexLock(PlatformMutex* mutex, bool block = true);
void mutexUnlock(PlatformMutex* mutex);

PlatformSemaphore* semaphoreCreate(U32 initialCount);
/// Removes the name, closes the semaphore and frees the handle.
void semaphoreDestroy(PlatformSemaphore* semaphore);
/// Blocking: waits until the count is above 0 and takes one.  Not blocking:
/// false when the count is 0.
bool semaphoreAcquire(PlatformSemaphore* semaphore, bool block = true);
void semaphoreRelease(PlatformSemaphore* semaphore);

/// The calling thread's id.
U32 getCurrentThreadId();
