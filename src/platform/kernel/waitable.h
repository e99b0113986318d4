// Objects that a thread can wait for. Private to the platform layer.
#pragma once

#include <chrono>
#include <mutex>
#include <vector>

#include "platform/kernel/object.h"

namespace platform {

struct Waiter;

// One lock guards the state of all of them, which lets a thread wait for several at once.
std::mutex& WaitLock();

struct Waitable : Object {
  // Takes what a finished wait of that thread takes, if it is there.
  virtual bool TryAcquire(DWORD thread) = 0;

  // Hands the object to those who wait, oldest first, for as long as it can be acquired.
  void ReleaseWaiters();

  std::vector<Waiter*> waiters;
};

// A named semaphore or mutex, which lives in memory that processes share and so outside the wait
// lock: it is waited for alone.
struct SharedWaitable : Object {
  // Takes it, sleeping up to `patience` of real time while it cannot; with none it only tries.
  virtual bool Acquire(std::chrono::nanoseconds patience) = 0;
};

// Signalled once TerminateThread has asked the calling thread to end.
std::shared_ptr<Waitable> OwnTermination();
void EndIfTerminated();

}  // namespace platform
