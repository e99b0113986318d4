#include "vaun/core/threads/critsect.h"

#include <mutex>
#include <new>

#include "platform/sync.h"
#include "vaun/core/memory/memory.h"
#include "vaun/core/threads/thread.h"

struct CRITSECT {
  CRITICAL_SECTION section;
  CRITSECT* next_free;
  uint32_t tag;
};

namespace {

constexpr uint32_t kFreeTag = 0x46524545;  // "FREE"
constexpr int kLeastBatch = 32;

std::mutex free_stack_mutex;
CRITSECT* free_stack;

void PushFree(CRITSECT* lock) {
  lock->tag = kFreeTag;
  lock->next_free = free_stack;
  free_stack = lock;
}

// Records come from whole pages, because the heap itself needs a lock. They are never given back.
void AddBatch() {
  int size = kLeastBatch * sizeof(CRITSECT);
  auto* batch = static_cast<CRITSECT*>(PAGE_alloc(&size));
  if (!batch) return;
  for (int i = size / sizeof(CRITSECT) - 1; i >= 0; --i) PushFree(new (&batch[i]) CRITSECT{});
}

CRITSECT* TakeLock() {
  std::scoped_lock guard(free_stack_mutex);
  if (!free_stack) AddBatch();
  CRITSECT* lock = free_stack;
  if (!lock) return nullptr;
  free_stack = lock->next_free;
  lock->tag = 0;
  InitializeCriticalSection(&lock->section);
  return lock;
}

}  // namespace

CRITSECT* CRITSECT_create() {
  THREAD_init(0);
  return TakeLock();
}

void CRITSECT_enter(CRITSECT* lock) {
  if (lock) EnterCriticalSection(&lock->section);
}

void CRITSECT_leave(CRITSECT* lock) {
  if (lock) LeaveCriticalSection(&lock->section);
}

void CRITSECT_destroy(CRITSECT* lock) {
  std::scoped_lock guard(free_stack_mutex);
  if (!lock || lock->tag == kFreeTag) return;
  DeleteCriticalSection(&lock->section);
  PushFree(lock);
}

CRITSECT* SYSLOCK() {
  static CRITSECT* const lock = TakeLock();
  return lock;
}
