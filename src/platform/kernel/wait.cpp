#include <algorithm>

#include "platform/clock_wait.h"
#include "platform/kernel/waitable.h"
#include "platform/sync.h"
#include "platform/thread.h"

namespace platform {

struct Waiter {
  DWORD thread;
  const Waitable* acquired = nullptr;
  std::condition_variable woken;
};

std::mutex& WaitLock() {
  struct Lock : std::mutex {};
  return Immortal<Lock>();
}

void Waitable::ReleaseWaiters() {
  for (Waiter* waiter : waiters) {
    if (waiter->acquired || !TryAcquire(waiter->thread)) continue;
    waiter->acquired = this;
    waiter->woken.notify_one();
  }
}

}  // namespace platform

using namespace platform;

namespace {

// Another process wakes a shared object's sleeper, but not for a TerminateThread or a change of
// the clock's pace: those are looked at this often.
constexpr std::chrono::milliseconds kLongestSharedSleep{20};

DWORD WaitForShared(SharedWaitable& object, Nanoseconds deadline) {
  for (;;) {
    const auto patience = deadline == kNever ? kLongestSharedSleep
                                             : std::min<std::chrono::nanoseconds>(
                                                   RealTimeUntil(deadline), kLongestSharedSleep);
    if (object.Acquire(patience)) return WAIT_OBJECT_0;
    EndIfTerminated();
    if (patience.count() == 0) return WAIT_TIMEOUT;
  }
}

}  // namespace

DWORD platform::WaitForAnyUntil(DWORD count, const HANDLE* handles, Nanoseconds deadline) {
  if (count == 0) return Fail(ERROR_INVALID_PARAMETER, WAIT_FAILED);
  if (const auto shared = std::dynamic_pointer_cast<SharedWaitable>(FindObject(handles[0])))
    return count == 1 ? WaitForShared(*shared, deadline)
                      : Fail(ERROR_INVALID_PARAMETER, WAIT_FAILED);
  std::vector<std::shared_ptr<Waitable>> objects;
  for (DWORD i = 0; i < count; ++i) {
    objects.push_back(Find<Waitable>(handles[i]));
    if (!objects.back()) return WAIT_FAILED;  // a shared object among others, too
  }

  objects.push_back(OwnTermination());

  Waiter waiter{GetCurrentThreadId()};
  std::unique_lock lock(WaitLock());
  for (DWORD i = 0; i < count; ++i)
    if (objects[i]->TryAcquire(waiter.thread)) return WAIT_OBJECT_0 + i;
  EndIfTerminated();

  for (auto& object : objects) object->waiters.push_back(&waiter);
  WaitUntil(waiter.woken, lock, deadline, [&] { return waiter.acquired; });
  for (auto& object : objects) std::erase(object->waiters, &waiter);

  for (DWORD i = 0; i < count; ++i)
    if (objects[i].get() == waiter.acquired) return WAIT_OBJECT_0 + i;
  EndIfTerminated();
  return WAIT_TIMEOUT;
}

DWORD WaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, BOOL all, DWORD milliseconds,
                               BOOL) {
  if (all && count > 1) return Fail(ERROR_INVALID_PARAMETER, WAIT_FAILED);
  return WaitForAnyUntil(count, handles, DeadlineAfter(milliseconds));
}

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds) {
  return WaitForMultipleObjectsEx(1, &object, FALSE, milliseconds, FALSE);
}
