// What the runtime costs while it idles, how true its tick is, and the speed of its heap.

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <ctime>

#include "vaun/core/machine/cpu.h"
#include "vaun/core/memory/memory.h"
#include "vaun/core/timing/timer.h"

namespace {

constexpr int kRate = 120;
constexpr int kIdleSeconds = 5;

// Both timer threads run while the game thread waits and polls the timed tasks.
void IdleRuntime(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const TimerFunction nothing = [] {};
  TIMER_init(kRate);
  TIMER2_add(nothing);
  for (auto _ : state) {
    TIMER_wait(1);
    const uint32_t first_tick = TIMER_ticks();
    const Clock::time_point start = Clock::now();
    const std::clock_t cpu_start = std::clock();
    TIMER_wait(kIdleSeconds * kRate);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu_seconds = double(std::clock() - cpu_start) / CLOCKS_PER_SEC;
    state.counters["percent_of_a_core"] = 100 * cpu_seconds / seconds;
    state.counters["drift_ms"] = 1000 * (seconds - double(TIMER_ticks() - first_tick) / kRate);
  }
  TIMER2_remove(nothing);
  TIMER_shutdown();
}
BENCHMARK(IdleRuntime)->Iterations(1)->Unit(benchmark::kMillisecond);

void IdentifyProcessor(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(CPU_identify());
}
BENCHMARK(IdentifyProcessor)->Iterations(10)->Unit(benchmark::kMillisecond);

// Replaces blocks of mixed sizes at random, with 256 alive.
void HeapChurn(benchmark::State& state, void* (*allocate)(ptrdiff_t), void (*release)(void*)) {
  if (MEM_totalfree() == 0) MEM_startup();
  std::array<void*, 256> blocks = {};
  uint32_t random = 1;
  for (auto _ : state) {
    random = random * 1664525 + 1013904223;
    void*& block = blocks[random >> 24];
    release(block);
    block = allocate(random >> 8 & 0xFFF);
  }
  for (void* block : blocks) release(block);
}
BENCHMARK_CAPTURE(HeapChurn, tagged, MEM_stdalloc, MEM_stdfree);
BENCHMARK_CAPTURE(
    HeapChurn, malloc, [](ptrdiff_t size) { return std::malloc(size); }, std::free);

}  // namespace
