// The league's tables, on the shipped league.
#include <benchmark/benchmark.h>

#include "game/league/engine.h"
#include "game/league/schema.h"
#include "game/league/tables/players.h"
#include "game/shell/vpath.h"
#include "platform/file.h"
#include "vaun/core/memory.h"

namespace {

void StartEngine() {
  static const int heap = MEM_startup();
  benchmark::DoNotOptimize(heap);
  INSTALL_Load();
  for (const league::TableSchema& table : league::schema::kAllTables) {
    const std::string file = std::string(table.name) + ".DBF";
    char shipped[kPathSize];
    CopyFileA(VPATH_MakePath(shipped, "origdb", file.c_str()),
              VPATH_MakePath(nullptr, "dbdata", file.c_str()), true);
  }
  se_init();
}

// Opening builds every index.
void OpenLeague(benchmark::State& state) {
  StartEngine();
  for (auto _ : state) {
    se_exit();
    se_init();
  }
  se_exit();
}
BENCHMARK(OpenLeague)->Unit(benchmark::kMillisecond);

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
