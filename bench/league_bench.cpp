// The league's tables, on the shipped league.
#include <benchmark/benchmark.h>

#include "game/base/vpath.h"
#include "game/league/engine.h"
#include "game/league/saves/saves.h"
#include "game/league/tables/players.h"
#include "vaun/core/memory/memory.h"

namespace {

void StartEngine() {
  static const int heap = MEM_startup();
  benchmark::DoNotOptimize(heap);
  INSTALL_Load();
  se_load_league(0, kSaveDefault);
}

// Copies the saved tables, builds every index, and rates the teams.
void LoadDefaultLeague(benchmark::State& state) {
  StartEngine();
  se_save_league(0, kSaveDefault);
  for (auto _ : state) {
    se_exit();
    if (!se_load_league(0, kSaveDefault)) state.SkipWithError("the league did not load");
  }
  se_exit();
}
BENCHMARK(LoadDefaultLeague)->Unit(benchmark::kMillisecond);

void OrderPlayers(benchmark::State& state, int column, const char* filter) {
  StartEngine();
  for (auto _ : state) engine.players.SetOrder({kPastLevel, column, true, filter});
  state.counters["rows"] = se_playr_count(true);
  se_exit();
}
constexpr int kByPointsPerGame = kPlayersByFirstStat + 13;
BENCHMARK_CAPTURE(OrderPlayers, name, kPlayersByName, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OrderPlayers, points, kByPointsPerGame, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OrderPlayers, filter, kPlayersByOverall, "TEAM < 29 .AND. ROSTERPOS < 12")
    ->Unit(benchmark::kMillisecond);

}  // namespace
