#include "vaun/core/timing/sync_task.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <utility>

#include "vaun/core/diagnostics/error.h"
#include "vaun/core/timing/tick_clock.h"
#include "vaun/core/timing/timer.h"

namespace {

struct SYNCTASK {
  SyncTaskFunction function;  // null in a free entry
  int period;
  uint32_t next_due;
  bool running;
};

std::mutex tasks_mutex;  // never held while a task runs
std::array<SYNCTASK, 16> tasks;
uint32_t last_polled;
std::atomic<int> adders;

SYNCTASK* Find(SyncTaskFunction function) {
  const auto found = std::ranges::find(tasks, function, &SYNCTASK::function);
  return found == tasks.end() ? nullptr : &*found;
}

bool Schedule(SyncTaskFunction function, int period, int delay) {
  std::scoped_lock lock(tasks_mutex);
  SYNCTASK* task = Find(function);
  if (!task) task = Find(nullptr);
  if (task) *task = {function, period, TIMER_taskclock() + delay};
  return task;
}

}  // namespace

int SYNCTASK_add(SyncTaskFunction function, int period, int delay) {
  const int others = adders++;
  if (!Schedule(function, period, delay)) ERROR_report("SYNCTASK_add - LIST FULL\n");
  --adders;
  return others;
}

void SYNCTASK_remove(SyncTaskFunction function) {
  std::scoped_lock lock(tasks_mutex);
  if (SYNCTASK* task = Find(function)) *task = {};
}

int SYNCTASK_poll(intptr_t argument) {
  std::unique_lock lock(tasks_mutex);
  const uint32_t now = TIMER_taskclock();
  if (std::exchange(last_polled, now) == now) return 0;

  int results = 0;
  for (SYNCTASK& task : tasks) {
    const SyncTaskFunction function = task.function;
    const int lateness = TicksPast(TIMER_taskclock(), task.next_due);
    if (!function || task.running || lateness < 0) continue;
    task.running = true;
    lock.unlock();
    results |= function(argument, lateness);
    lock.lock();
    if (task.function != function) continue;  // removed, and the entry may be another's by now
    task.next_due = TIMER_taskclock() + task.period;
    task.running = false;
  }
  return results;
}

int SYNCTASK_waitpoll(int ticks) {
  const uint32_t end = TIMER_ticks() + ticks;
  uint32_t seen = TIMER_taskclock();
  while (TicksPast(TIMER_ticks(), end) < 0) {
    if (const int result = SYNCTASK_poll(0)) return result;
    seen = TIMER_sleeppast(seen);
  }
  return 0;
}
