// Events, semaphores and mutexes. Named semaphores and mutexes are shared with the other
// processes of the user; named events stay the process's own.

#include <linux/futex.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <ctime>
#include <utility>

#include "platform/kernel/shared_block.h"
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

// The count is a futex word, which a release wakes in every process.
struct SharedSemaphore : SharedWaitable {
  struct Body {
    uint32_t count;
    uint32_t maximum;
  };

  explicit SharedSemaphore(std::shared_ptr<SharedBlock> block) : block(std::move(block)) {}
  Body& body() const { return *static_cast<Body*>(block->data()); }
  std::atomic_ref<uint32_t> count() const { return std::atomic_ref(body().count); }

  bool Acquire(std::chrono::nanoseconds patience) override {
    for (uint32_t seen = count().load(); seen > 0;)
      if (count().compare_exchange_weak(seen, seen - 1)) return true;
    if (patience.count() == 0) return false;
    const timespec timeout = {static_cast<time_t>(patience.count() / 1'000'000'000),
                              static_cast<long>(patience.count() % 1'000'000'000)};
    syscall(SYS_futex, &body().count, FUTEX_WAIT, 0, &timeout, nullptr, 0);
    return false;
  }

  bool Release(LONG added, LONG* previous) {
    const uint32_t maximum = body().maximum;
    uint32_t seen = count().load();
    do {
      if (added <= 0 || static_cast<uint32_t>(added) > maximum - seen) return false;
    } while (!count().compare_exchange_weak(seen, seen + added));
    if (previous) *previous = static_cast<LONG>(seen);
    syscall(SYS_futex, &body().count, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
    return true;
  }

  std::shared_ptr<SharedBlock> block;
};

// The owner's thread number, system-wide, is a futex word. A waiter takes the mutex from an owner
// that has ended, as Windows gives an abandoned mutex to the next that waits.
struct SharedMutex : SharedWaitable {
  struct Body {
    uint32_t owner;  // 0 when free
    uint32_t depth;  // the owner's alone
  };

  explicit SharedMutex(std::shared_ptr<SharedBlock> block) : block(std::move(block)) {}
  Body& body() const { return *static_cast<Body*>(block->data()); }
  std::atomic_ref<uint32_t> owner() const { return std::atomic_ref(body().owner); }
  static uint32_t Me() { return static_cast<uint32_t>(gettid()); }
  static bool HasEnded(uint32_t thread) {
    return kill(static_cast<pid_t>(thread), 0) != 0 && errno == ESRCH;
  }

  bool Acquire(std::chrono::nanoseconds patience) override {
    const uint32_t me = Me();
    if (owner().load() == me) {
      ++body().depth;
      return true;
    }
    uint32_t seen = 0;
    if (owner().compare_exchange_strong(seen, me) ||
        (HasEnded(seen) && owner().compare_exchange_strong(seen, me))) {
      body().depth = 1;
      return true;
    }
    if (patience.count() > 0) {
      const timespec timeout = {static_cast<time_t>(patience.count() / 1'000'000'000),
                                static_cast<long>(patience.count() % 1'000'000'000)};
      syscall(SYS_futex, &body().owner, FUTEX_WAIT, seen, &timeout, nullptr, 0);
    }
    return false;
  }

  bool Release() {
    if (owner().load() != Me()) return false;
    if (--body().depth > 0) return true;
    owner().store(0);
    syscall(SYS_futex, &body().owner, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
    return true;
  }

  std::shared_ptr<SharedBlock> block;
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
  if (count < 0 || count > maximum || maximum <= 0) return Fail<HANDLE>(ERROR_INVALID_PARAMETER);
  if (!name) return OpenHandle(std::make_shared<Semaphore>(count, maximum));
  return CreateShared<SharedSemaphore>(name, [&](bool* existed) {
    const auto fill = [&](void* memory) {
      *static_cast<SharedSemaphore::Body*>(memory) = {static_cast<uint32_t>(count),
                                                      static_cast<uint32_t>(maximum)};
    };
    auto block = SharedBlock::Create('s', name, sizeof(SharedSemaphore::Body), fill, existed);
    return block ? std::make_shared<SharedSemaphore>(std::move(block)) : nullptr;
  });
}

HANDLE OpenSemaphoreA(DWORD, BOOL, const char* name) {
  if (!name) return Fail<HANDLE>(ERROR_FILE_NOT_FOUND);
  return OpenShared<SharedSemaphore>(name, [&] {
    auto block = SharedBlock::Open('s', name);
    return block ? std::make_shared<SharedSemaphore>(std::move(block)) : nullptr;
  });
}

BOOL ReleaseSemaphore(HANDLE handle, LONG count, LONG* previous) {
  if (const auto shared = std::dynamic_pointer_cast<SharedSemaphore>(FindObject(handle)))
    return shared->Release(count, previous) ? TRUE : Fail(ERROR_INVALID_PARAMETER);
  return Change<Semaphore>(handle, [=](Semaphore& semaphore) {
    if (count <= 0 || count > semaphore.maximum - semaphore.count) return false;
    if (previous) *previous = semaphore.count;
    semaphore.count += count;
    return true;
  });
}

HANDLE CreateMutexA(void*, BOOL owned, const char* name) {
  if (!name) {
    auto mutex = std::make_shared<Mutex>();
    if (owned) mutex->TryAcquire(GetCurrentThreadId());
    return OpenHandle(mutex);
  }
  const HANDLE handle = CreateShared<SharedMutex>(name, [&](bool* existed) {
    const auto fill = [](void* memory) { *static_cast<SharedMutex::Body*>(memory) = {}; };
    auto block = SharedBlock::Create('x', name, sizeof(SharedMutex::Body), fill, existed);
    return block ? std::make_shared<SharedMutex>(std::move(block)) : nullptr;
  });
  // Only the maker of a mutex is given it.
  if (handle && owned && GetLastError() == ERROR_SUCCESS)
    Find<SharedMutex>(handle)->Acquire(std::chrono::nanoseconds(0));
  return handle;
}

HANDLE OpenMutexA(DWORD, BOOL, const char* name) {
  if (!name) return Fail<HANDLE>(ERROR_FILE_NOT_FOUND);
  return OpenShared<SharedMutex>(name, [&] {
    auto block = SharedBlock::Open('x', name);
    return block ? std::make_shared<SharedMutex>(std::move(block)) : nullptr;
  });
}

BOOL ReleaseMutex(HANDLE handle) {
  if (const auto shared = std::dynamic_pointer_cast<SharedMutex>(FindObject(handle)))
    return shared->Release() ? TRUE : Fail(ERROR_INVALID_PARAMETER);
  return Change<Mutex>(handle, [](Mutex& mutex) {
    if (mutex.depth == 0 || mutex.owner != GetCurrentThreadId()) return false;
    --mutex.depth;
    return true;
  });
}
