// A ticket lock that sleeps. The game thread drops the front-end lock between two frames only for
// an instant; with the host's mutex, which lets the running thread win, the window thread would
// hardly ever get it.

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <climits>

#include "platform/sync.h"
#include "platform/thread.h"

namespace {

using Word = std::atomic_ref<uint32_t>;

// Each ticket sleeps on its own bit, so that a release wakes only the next in line.
void Futex(uint32_t* word, int operation, uint32_t value, uint32_t ticket) {
  syscall(SYS_futex, word, operation, value, nullptr, nullptr, 1u << (ticket % 32));
}

bool IsOwner(CRITICAL_SECTION* section) {
  return Word(section->owner).load(std::memory_order_relaxed) == GetCurrentThreadId();
}

void Own(CRITICAL_SECTION* section) {
  Word(section->owner).store(GetCurrentThreadId(), std::memory_order_relaxed);
  ++section->depth;
}

}  // namespace

void InitializeCriticalSection(CRITICAL_SECTION* section) { *section = {}; }

void DeleteCriticalSection(CRITICAL_SECTION*) {}  // it holds nothing of the system's

void EnterCriticalSection(CRITICAL_SECTION* section) {
  if (!IsOwner(section)) {
    const uint32_t ticket = Word(section->next_ticket)++;
    for (uint32_t serving; (serving = Word(section->now_serving)) != ticket;)
      Futex(&section->now_serving, FUTEX_WAIT_BITSET_PRIVATE, serving, ticket);
  }
  Own(section);
}

BOOL TryEnterCriticalSection(CRITICAL_SECTION* section) {
  if (!IsOwner(section)) {
    uint32_t serving = Word(section->now_serving);
    if (!Word(section->next_ticket).compare_exchange_strong(serving, serving + 1)) return FALSE;
  }
  Own(section);
  return TRUE;
}

void LeaveCriticalSection(CRITICAL_SECTION* section) {
  if (!IsOwner(section) || --section->depth > 0) return;
  Word(section->owner).store(0, std::memory_order_relaxed);
  const uint32_t next = ++Word(section->now_serving);
  if (Word(section->next_ticket) != next)
    Futex(&section->now_serving, FUTEX_WAKE_BITSET_PRIVATE, INT_MAX, next);
}
