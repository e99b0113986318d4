#include "vaun/core/threads/thread.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <span>

#include "platform/clock.h"
#include "platform/sync.h"
#include "platform/thread.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/core/memory/memory.h"
#include "vaun/core/threads/critsect.h"

namespace {

constexpr int kDefaultThreadCount = 100;
constexpr int kStoppedTimerRate = 100;

// The system's priority for each code from kPriorityIdle up.
constexpr std::array kSystemPriorities = {THREAD_PRIORITY_IDLE,         THREAD_PRIORITY_LOWEST,
                                          THREAD_PRIORITY_BELOW_NORMAL, THREAD_PRIORITY_NORMAL,
                                          THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST,
                                          THREAD_PRIORITY_TIME_CRITICAL};

struct Start {
  void (*function)();
  void (*function_with_data)(void*);
  void* data;
};

std::once_flag set_up;
DWORD main_thread_id;
HANDLE main_thread;

std::mutex table_mutex;
std::span<ThreadEntry> table;
uint32_t last_serial;

// These two need table_mutex.
ThreadEntry* EntryOf(const THREADREC& record) {
  if (record.serial == 0 || record.index < 0 || record.index >= std::ssize(table)) return nullptr;
  return table[record.index].serial == record.serial ? &table[record.index] : nullptr;
}

void FreeEntry(ThreadEntry& entry) {
  CloseHandle(entry.handle);
  entry = {};
}

// Frees the calling thread's entry however its function ends: ExitThread unwinds.
struct EntryReleaser {
  ~EntryReleaser() {
    std::scoped_lock lock(table_mutex);
    const auto entry = std::ranges::find(table, GetCurrentThreadId(), &ThreadEntry::id);
    if (entry != table.end()) FreeEntry(*entry);
  }
};

DWORD RunThread(void* argument) {
  const EntryReleaser releaser;
  const std::unique_ptr<Start> start(static_cast<Start*>(argument));
  if (start->function) {
    start->function();
  } else {
    start->function_with_data(start->data);
  }
  return 0;
}

HANDLE Launch(const Start& start, int stack_size, int priority, THREADREC* record) {
  ScopedLock system(THREAD_init(0));
  std::scoped_lock lock(table_mutex);
  const auto entry = std::ranges::find(table, 0u, &ThreadEntry::serial);
  if (entry == table.end()) return nullptr;

  // The new thread owns its copy, so the creator need not wait for it to start.
  auto copy = std::make_unique<Start>(start);
  DWORD id;
  const HANDLE handle =
      CreateThread(nullptr, stack_size, RunThread, copy.get(), CREATE_SUSPENDED, &id);
  if (!handle) return nullptr;
  copy.release();

  *entry = {++last_serial, handle, id};
  *record = {.handle = handle,
             .stack_size = stack_size,
             .priority = priority,
             .id = id,
             .serial = entry->serial,
             .index = static_cast<int>(entry - table.begin())};
  THREAD_setpriority(record, priority);
  ResumeThread(handle);
  return handle;
}

HANDLE HandleFor(const THREADREC* record) {
  if (record == kCallingThread) return GetCurrentThread();
  if (record) return record->handle;
  THREAD_init(0);
  return main_thread;
}

}  // namespace

CRITSECT* THREAD_init(int count) {
  std::call_once(set_up, [&] {
    main_thread_id = GetCurrentThreadId();
    main_thread = platform::OpenCurrentThread();
    int size = (count > 0 ? count : kDefaultThreadCount) * sizeof(ThreadEntry);
    auto* entries = static_cast<ThreadEntry*>(PAGE_alloc(&size));
    std::scoped_lock lock(table_mutex);
    if (entries) table = {entries, size / sizeof(ThreadEntry)};
  });
  return SYSLOCK();
}

HANDLE THREAD_create(void (*function)(), int stack_size, int priority, THREADREC* record) {
  return Launch({.function = function}, stack_size, priority, record);
}

HANDLE THREAD_createwithdata(void (*function)(void*), void* data, int stack_size, int priority,
                             THREADREC* record) {
  return Launch({.function_with_data = function, .data = data}, stack_size, priority, record);
}

void THREAD_exit() { ExitThread(0); }

void THREAD_kill(const THREADREC* record) {
  if (THREAD_iscurrent(record)) THREAD_exit();
  TerminateThread(record->handle, 0);
  THREAD_forget(record);
}

void THREAD_forget(const THREADREC* record) {
  std::scoped_lock lock(table_mutex);
  if (ThreadEntry* entry = EntryOf(*record)) FreeEntry(*entry);
}

HANDLE THREAD_handle(const THREADREC* record) { return record->handle; }
DWORD THREAD_id(const THREADREC* record) { return record->id; }
bool THREAD_isdone(const THREADREC* record) { return !THREAD_entry(record); }

const ThreadEntry* THREAD_entry(const THREADREC* record) {
  std::scoped_lock lock(table_mutex);
  return EntryOf(*record);
}

// The thread closes its own handle as it ends. That is safe here: a wait that has begun keeps the
// thread's object alive, and a later one is refused, by when the thread is done.
bool THREAD_wait(const THREADREC* record, int ticks) {
  constexpr DWORD kSliceMs = 10;  // a thread that is forgotten meanwhile signals nothing
  if (!record->handle) return false;
  if (ticks != 0) {
    WaitForSingleObject(record->handle, THREAD_tickstomilliseconds(ticks));
    return THREAD_isdone(record);
  }
  while (!THREAD_isdone(record)) WaitForSingleObject(record->handle, kSliceMs);
  return true;
}

bool THREAD_iscurrent(const THREADREC* record) {
  if (record == kCallingThread) return true;
  THREAD_init(0);
  return GetCurrentThreadId() == (record ? record->id : main_thread_id);
}

int THREAD_getpriority(const THREADREC* record) {
  const auto found = std::ranges::find(kSystemPriorities, GetThreadPriority(HandleFor(record)));
  if (found == kSystemPriorities.end()) return kPriorityNormal;
  return kPriorityIdle + (found - kSystemPriorities.begin());
}

bool THREAD_setpriority(const THREADREC* record, int priority) {
  if (priority < kPriorityIdle || priority > kPriorityTimeCritical) priority = kPriorityNormal;
  return SetThreadPriority(HandleFor(record), kSystemPriorities[priority - kPriorityIdle]);
}

void THREAD_sleep(int milliseconds) { Sleep(std::max(milliseconds, 0)); }
void THREAD_sleepticks(int ticks) { Sleep(THREAD_tickstomilliseconds(ticks)); }

DWORD THREAD_tickstomilliseconds(int ticks) {
  const int rate = DISPLAYINFO.timer_rate;
  const int64_t milliseconds = int64_t{ticks} * 1000 / (rate ? rate : kStoppedTimerRate);
  return std::clamp<int64_t>(milliseconds, 0, INFINITE - 1);
}
