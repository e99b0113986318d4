// How a thread waits for a device.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "vaun/core/threads/thread.h"
#include "vaun/core/timing/sync_task.h"

namespace file {

// Sleeps on `changed` until `done` holds. The main thread wakes each millisecond to run the timed
// tasks, and lets go of the lock for them.
template <typename Condition, typename Lock, typename Predicate>
void WaitUntil(Condition& changed, Lock& lock, Predicate done) {
  if (!THREAD_iscurrent(nullptr)) return changed.wait(lock, done);
  while (!done()) {
    lock.unlock();
    SYNCTASK_poll(0);
    lock.lock();
    changed.wait_for(lock, std::chrono::milliseconds(1), done);
  }
}

}  // namespace file
