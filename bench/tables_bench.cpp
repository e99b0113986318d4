// Appends rows with a random name, indexes the name, and seeks every name once in random order.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <random>
#include <vector>

#include "database/database.h"

namespace {

constexpr int kNameLength = 20;
using Name = std::array<char, kNameLength>;

struct Workload {
  explicit Workload(int rows) : names(rows) {
    std::mt19937 random(2000);
    for (Name& name : names) std::ranges::generate(name, [&] { return 'A' + random() % 26; });
    sought = names;
    std::ranges::shuffle(sought, random);
  }

  std::vector<Name> names;
  std::vector<Name> sought;
};

// The most heap that was in use at any `Sample`, beyond what was at the start.
class HeapPeak {
 public:
  void Sample() { peak_ = std::max(peak_, InUse()); }
  double Megabytes() const { return (peak_ - start_) / double{1 << 20}; }

 private:
  static size_t InUse() { return mallinfo2().uordblks + mallinfo2().hblkhd; }

  size_t start_ = InUse();
  size_t peak_ = start_;
};

// Each of the two answers how many names it found.
size_t RunOurs(const Workload& work, HeapPeak& heap, bool cached) {
  ENV4 env;
  env4init(&env, 0, kDbVersion, sizeof env);
  env.keepExisting = 0;
  if (cached) env4optStart(&env);
  const FIELD4INFO fields[] = {{"NAME", 'C', kNameLength}, {}};
  DATA4* table = d4create(&env, "NAMES", fields, nullptr);
  for (const Name& name : work.names) {
    d4appendStart(table);
    f4assignN(d4fieldJ(table, 1), name.data(), kNameLength);
    d4append(table);
  }
  const TAG4INFO tags[] = {{"NAME", "NAME"}, {}};
  i4create(table, "NAMES", tags);
  heap.Sample();

  size_t found = 0;
  for (const Name& name : work.sought) {
    found += d4seekN(table, name.data(), kNameLength) == 0 &&
             std::equal(name.begin(), name.end(), f4ptr(d4fieldJ(table, 1)));
  }
  heap.Sample();
  env4initUndo(&env);
  return found;
}

size_t Execute(sqlite3* database, const char* sql, const std::vector<Name>& names) {
  sqlite3_stmt* statement;
  sqlite3_prepare_v2(database, sql, -1, &statement, nullptr);
  size_t rows = 0;
  for (const Name& name : names) {
    sqlite3_bind_text(statement, 1, name.data(), kNameLength, SQLITE_STATIC);
    rows += sqlite3_step(statement) == SQLITE_ROW &&
            std::equal(name.begin(), name.end(), sqlite3_column_text(statement, 0));
    sqlite3_reset(statement);
  }
  sqlite3_finalize(statement);
  return rows;
}

size_t RunSqlite(const Workload& work, HeapPeak& heap) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("kovbench-" + std::to_string(std::random_device()()) + ".db");
  sqlite3* database;
  sqlite3_open(path.c_str(), &database);
  const auto run = [&](const char* sql) { sqlite3_exec(database, sql, nullptr, nullptr, nullptr); };
  run("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN; CREATE TABLE names (name TEXT)");
  Execute(database, "INSERT INTO names VALUES (?)", work.names);
  run("CREATE INDEX by_name ON names (name)");
  heap.Sample();
  const size_t found = Execute(database, "SELECT name FROM names WHERE name = ?", work.sought);
  heap.Sample();
  run("COMMIT");
  sqlite3_close(database);
  std::filesystem::remove(path);
  return found;
}

template <typename Run>
void Measure(benchmark::State& state, Run run) {
  const Workload work(state.range(0));
  HeapPeak heap;
  for (auto _ : state) {
    if (run(work, heap) != work.names.size()) state.SkipWithError("a name was not found");
  }
  state.counters["heap_MB"] = heap.Megabytes();
}

// With the default settings, as the game runs: no cache, and every append a system call.
void TablesOurs(benchmark::State& state) {
  Measure(state, [](const Workload& work, HeapPeak& heap) { return RunOurs(work, heap, false); });
}

// With the cache at its default size, half of SQLite's.
void TablesOursCached(benchmark::State& state) {
  Measure(state, [](const Workload& work, HeapPeak& heap) { return RunOurs(work, heap, true); });
}

void TablesSqlite(benchmark::State& state) { Measure(state, RunSqlite); }

void Sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
}
BENCHMARK(TablesOurs)->Apply(Sizes);
BENCHMARK(TablesOursCached)->Apply(Sizes);
BENCHMARK(TablesSqlite)->Apply(Sizes);

}  // namespace
