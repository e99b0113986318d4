#include "platform/thread.h"

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <utility>

#include "platform/kernel/waitable.h"

using namespace platform;

namespace {

struct Termination : Waitable {
  bool TryAcquire(DWORD) override { return requested; }

  std::atomic<bool> requested = false;
};

struct Thread : Waitable, std::enable_shared_from_this<Thread> {
  bool TryAcquire(DWORD) override { return ended; }

  LPTHREAD_START_ROUTINE routine;
  void* argument;
  DWORD id;
  std::atomic<int> priority = THREAD_PRIORITY_NORMAL;
  bool suspended = false;
  bool ended = false;
  std::condition_variable resumed;
  const std::shared_ptr<Termination> termination = std::make_shared<Termination>();
};

struct ThreadExit {};

std::atomic<DWORD> g_last_id = 0;
thread_local DWORD t_id = 0;

// Null on a thread that CreateThread did not make, until it needs an object.
thread_local Thread* t_thread = nullptr;

// The object of such a thread stays for good, since exit handlers may still use it.
Thread& OwnThread() {
  struct Adopted : std::vector<std::shared_ptr<Thread>> {};
  if (!t_thread) {
    std::scoped_lock lock(WaitLock());
    t_thread = Immortal<Adopted>().emplace_back(std::make_shared<Thread>()).get();
  }
  return *t_thread;
}

void* Run(void* reference) {
  const std::unique_ptr<std::shared_ptr<Thread>> owner(
      static_cast<std::shared_ptr<Thread>*>(reference));
  Thread& thread = **owner;
  t_thread = &thread;
  t_id = thread.id;

  std::unique_lock lock(WaitLock());
  thread.resumed.wait(lock, [&] { return !thread.suspended; });
  lock.unlock();
  try {
    thread.routine(thread.argument);
  } catch (const ThreadExit&) {
  }
  lock.lock();
  thread.ended = true;
  thread.ReleaseWaiters();
  return nullptr;
}

}  // namespace

HANDLE CreateThread(void*, size_t, LPTHREAD_START_ROUTINE routine, void* argument, DWORD flags,
                    DWORD* id) {
  const auto thread = std::make_shared<Thread>();
  thread->routine = routine;
  thread->argument = argument;
  thread->id = ++g_last_id;
  thread->suspended = flags & CREATE_SUSPENDED;
  if (id) *id = thread->id;

  auto* const reference = new std::shared_ptr<Thread>(thread);
  pthread_t host;
  if (pthread_create(&host, nullptr, Run, reference) != 0) {
    delete reference;
    return Fail<HANDLE>(ERROR_NOT_ENOUGH_MEMORY);
  }
  pthread_detach(host);
  return OpenHandle(thread);
}

DWORD ResumeThread(HANDLE handle) {
  const auto thread = Find<Thread>(handle);
  if (!thread) return 0xFFFFFFFF;
  std::scoped_lock lock(WaitLock());
  thread->resumed.notify_one();
  return std::exchange(thread->suspended, false);
}

void ExitThread(DWORD) { throw ThreadExit{}; }

BOOL TerminateThread(HANDLE handle, DWORD) {
  const auto thread = Find<Thread>(handle);
  if (!thread || !thread->routine) return FALSE;
  std::scoped_lock lock(WaitLock());
  thread->termination->requested = true;
  thread->termination->ReleaseWaiters();
  return TRUE;
}

std::shared_ptr<Waitable> platform::OwnTermination() { return OwnThread().termination; }

void platform::EndIfTerminated() {
  if (t_thread && t_thread->termination->requested) ExitThread(0);
}

HANDLE platform::OpenCurrentThread() { return OpenHandle(OwnThread().shared_from_this()); }

DWORD GetCurrentThreadId() {
  if (t_id == 0) t_id = ++g_last_id;
  return t_id;
}

HANDLE GetCurrentThread() { return reinterpret_cast<HANDLE>(-2); }

BOOL SetThreadPriority(HANDLE handle, int priority) {
  if (handle == GetCurrentThread()) {
    OwnThread().priority = priority;
    return TRUE;
  }
  const auto thread = Find<Thread>(handle);
  if (thread) thread->priority = priority;
  return thread != nullptr;
}

int GetThreadPriority(HANDLE handle) {
  if (handle == GetCurrentThread()) return OwnThread().priority;
  const auto thread = Find<Thread>(handle);
  return thread ? thread->priority.load() : THREAD_PRIORITY_NORMAL;
}
