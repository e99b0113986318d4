// The simulation of a match, headless, between two made-up sides of equal strength: one tick of a
// full court in the middle of play, and a whole match of four twelve-minute quarters.

#include <benchmark/benchmark.h>

#include "game/match/made_up_teams.h"
#include "game/match/simulation.h"

namespace {

const MatchInput kNoInput[kMatchUsers] = {};

void MatchTick(benchmark::State& state) {
  SetUpMatch();
  MATCH_Setup();
  for (int tick = 0; tick < 60 * 60; ++tick) MATCH_Tick(kNoInput);
  for (auto _ : state) {
    if (MATCH_IsOver()) {
      state.PauseTiming();
      MATCH_Setup();
      state.ResumeTiming();
    }
    MATCH_Tick(kNoInput);
  }
}
BENCHMARK(MatchTick);

void HeadlessMatch(benchmark::State& state) {
  uint32_t seed = 1;
  for (auto _ : state) {
    SetUpMatch(0, 0, seed++);
    MATCH_Setup();
    while (!MATCH_IsOver()) MATCH_Tick(kNoInput);
    benchmark::DoNotOptimize(MATCH_CheckValue());
  }
}
BENCHMARK(HeadlessMatch)->Unit(benchmark::kMillisecond);

}  // namespace
