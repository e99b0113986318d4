// Events, semaphores and mutexes.

#include <utility>

#include "platform/kernel/waitable.h"
#include "platform/sync.h"
#include "platform/thread.h"

using namespace platform;

namespace {

struct Event : Waitable {
  Event(bool manual, bool signalled) : manual(manual), signalled(signalled) {}
  bool TryAcquire(DWORD) override { return manual ? signalled : std::exchange(signalled, false); }

  bool manual;
  bool signalled;
};

struct Semaphore : Waitable {
  Semaphore(LONG count, LONG maximum) : count(count), maximum(maximum) {}
  bool TryAcquire(DWORD) override {
    if (count == 0) return false;
    --count;
    return true;
  }

  LONG count;
  LONG maximum;
};

struct Mutex : Waitable {
  bool TryAcquire(DWORD thread) override {
    if (depth > 0 && owner != thread) return false;
    owner = thread;
    ++depth;
    return true;
  }

  DWORD owner = 0;
  int depth = 0;
};

// Runs `change` on the object under the wait lock, then serves those who wait for it.
template <typename T>
BOOL Change(HANDLE handle, auto change) {
  const auto object = Find<T>(handle);
  if (!object) return FALSE;
  std::scoped_lock lock(WaitLock());
  if (!change(*object)) return Fail(ERROR_INVALID_PARAMETER);
  object->ReleaseWaiters();
  return TRUE;
}

}  // namespace

HANDLE CreateEventA(void*, BOOL manual_reset, BOOL signalled, const char* name) {
  return OpenHandle(Publish(name, std::make_shared<Event>(manual_reset, signalled)));
}

BOOL SetEvent(HANDLE handle) {
  return Change<Event>(handle, [](Event& event) {
    event.signalled = true;
    return true;
  });
}

BOOL ResetEvent(HANDLE handle) {
  return Change<Event>(handle, [](Event& event) {
    event.signalled = false;
    return true;
  });
}

BOOL PulseEvent(HANDLE handle) {
  return Change<Event>(handle, [](Event& event) {
    event.signalled = true;
    event.ReleaseWaiters();
    event.signalled = false;
    return true;
  });
}

HANDLE CreateSemaphoreA(void*, LONG count, LONG maximum, const char* name) {
  if (count < 0 || count > maximum) return Fail<HANDLE>(ERROR_INVALID_PARAMETER);
  return OpenHandle(Publish(name, std::make_shared<Semaphore>(count, maximum)));
}

HANDLE OpenSemaphoreA(DWORD, BOOL, const char* name) { return OpenNamed<Semaphore>(name); }

BOOL ReleaseSemaphore(HANDLE handle, LONG count, LONG* previous) {
  return Change<Semaphore>(handle, [=](Semaphore& semaphore) {
    if (count <= 0 || count > semaphore.maximum - semaphore.count) return false;
    if (previous) *previous = semaphore.count;
    semaphore.count += count;
    return true;
  });
}

HANDLE CreateMutexA(void*, BOOL owned, const char* name) {
  auto mutex = std::make_shared<Mutex>();
  if (owned) mutex->TryAcquire(GetCurrentThreadId());
  return OpenHandle(Publish(name, mutex));
}

HANDLE OpenMutexA(DWORD, BOOL, const char* name) { return OpenNamed<Mutex>(name); }

BOOL ReleaseMutex(HANDLE handle) {
  return Change<Mutex>(handle, [](Mutex& mutex) {
    if (mutex.depth == 0 || mutex.owner != GetCurrentThreadId()) return false;
    --mutex.depth;
    return true;
  });
}
