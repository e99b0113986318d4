#include "platform/thread.h"

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <utility>

#include "platform/kernel/waitable.h"

using namespace platform;

namespace {

struct Thread : Waitable {
  bool TryAcquire(DWORD) override { return ended; }

  LPTHREAD_START_ROUTINE routine;
  void* argument;
  DWORD id;
  std::atomic<int> priority = THREAD_PRIORITY_NORMAL;
  bool suspended = false;
  bool ended = false;
  std::condition_variable resumed;
};

struct ThreadExit {};

std::atomic<DWORD> g_last_id = 0;
thread_local DWORD t_id = 0;

// Threads that CreateThread did not make have no object to keep their priority in.
thread_local std::atomic<int> t_foreign_priority = THREAD_PRIORITY_NORMAL;
thread_local Thread* t_thread = nullptr;

std::atomic<int>& OwnPriority() { return t_thread ? t_thread->priority : t_foreign_priority; }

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

DWORD GetCurrentThreadId() {
  if (t_id == 0) t_id = ++g_last_id;
  return t_id;
}

HANDLE GetCurrentThread() { return reinterpret_cast<HANDLE>(-2); }

BOOL SetThreadPriority(HANDLE handle, int priority) {
  if (handle == GetCurrentThread()) {
    OwnPriority() = priority;
    return TRUE;
  }
  const auto thread = Find<Thread>(handle);
  if (thread) thread->priority = priority;
  return thread != nullptr;
}

int GetThreadPriority(HANDLE handle) {
  if (handle == GetCurrentThread()) return OwnPriority();
  const auto thread = Find<Thread>(handle);
  return thread ? thread->priority.load() : THREAD_PRIORITY_NORMAL;
}
