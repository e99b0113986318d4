// The secondary timer. Lock order: pass_mutex, SYSLOCK, state_mutex.

#include <algorithm>
#include <array>
#include <mutex>
#include <utility>

#include "vaun/core/diagnostics/error.h"
#include "vaun/core/diagnostics/exit.h"
#include "vaun/core/threads/critsect.h"
#include "vaun/core/threads/event.h"
#include "vaun/core/threads/thread.h"
#include "vaun/core/timing/tick_clock.h"
#include "vaun/core/timing/timer.h"

namespace {

// A fatal error may end the program while holding a lock that one of the functions wants.
constexpr int kExitPatienceTicks = 200;

std::recursive_mutex pass_mutex;  // held while the functions run

std::mutex state_mutex;
std::array<TimerFunction, 8> functions;  // no gaps
HANDLE wake_event;  // belongs to the thread, which ends once it is no longer named here
THREADREC thread;

bool IsWanted(HANDLE own_event) {
  std::scoped_lock lock(state_mutex);
  return wake_event == own_event;
}

TimerFunction FunctionAt(size_t slot) {
  std::scoped_lock lock(state_mutex);
  return slot < functions.size() ? functions[slot] : nullptr;
}

void Run(void* data) {
  const auto own_event = static_cast<HANDLE>(data);
  while (EVENT_wait(own_event) && IsWanted(own_event)) {
    std::scoped_lock pass(pass_mutex);
    for (size_t slot = 0; const TimerFunction function = FunctionAt(slot); ++slot) function();
  }
  EVENT_destroy(own_event);
}

// Releases the lock on the state, and waits unless the caller is the thread itself.
void Stop(std::unique_lock<std::mutex> state, int patience_ticks) {
  if (!wake_event) return;
  EVENT_set(std::exchange(wake_event, nullptr));
  const THREADREC stopping = thread;
  state.unlock();
  if (!THREAD_iscurrent(&stopping)) THREAD_wait(&stopping, patience_ticks);
}

void StopAtExit() {
  std::unique_lock state(state_mutex);
  functions = {};
  Stop(std::move(state), kExitPatienceTicks);
}

// With SYSLOCK and state_mutex held.
bool EnsureRunning() {
  if (wake_event) return true;
  [[maybe_unused]] static const bool registered = (SYS_atexit(StopAtExit), true);
  wake_event = EVENT_create();
  if (THREAD_createwithdata(Run, wake_event, 0, kPriorityAboveNormal, &thread)) return true;
  EVENT_destroy(std::exchange(wake_event, nullptr));
  return false;
}

bool StartWith(TimerFunction function) {
  ScopedLock system(SYSLOCK());
  std::scoped_lock state(state_mutex);
  if (!EnsureRunning()) return false;
  const auto slot = std::ranges::find_if(
      functions, [&](TimerFunction present) { return !present || present == function; });
  if (slot != functions.end()) *slot = function;
  return true;
}

}  // namespace

void wininittimer() { TIMER2_add(nullptr); }

void TIMER2_add(TimerFunction function) {
  if (!StartWith(function))
    ERROR_report("wininittimer - FAILED TO CREATE SECONDARY TIMER`S THREAD.\n");
}

void TIMER2_remove(TimerFunction function) {
  std::unique_lock state(state_mutex);
  std::ranges::fill(std::ranges::remove(functions, function), nullptr);
  if (!functions.front()) return Stop(std::move(state), 0);
  state.unlock();
  std::scoped_lock pass_is_over(pass_mutex);
}

void TIMER2_wake() {
  std::scoped_lock lock(state_mutex);
  if (wake_event) EVENT_set(wake_event);
}
