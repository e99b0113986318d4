// Compound indexes: a .CDX file opened with the table it belongs to, and each of its tags walked
// and searched.

#include <cstdio>
#include <fstream>
#include <iterator>

#include "fuzz/database_start.h"
#include "fuzz/fuzz.h"
#include "platform/drive.h"

namespace {

// The keys of the game's tables, on the fields of the fuzz table.
constexpr TAG4INFO kTags[] = {{"NOSORT", "RECNO()"},
                              {"NAME", "UPPER(NAME + FNAME)"},
                              {"TEAM", "STR(TEAM,3)+NAME", "TEAM>1", 0, kDbDescending},
                              {"SCORE", "SCORE"},
                              {"DATE", "DTOS(DATE)", nullptr, kDbUniqueContinue},
                              {}};

// The table, whose production index the input replaces.
void MakeTable() {
  static const bool made = [] {
    DATA4* table = FUZZ_MakeTable(kTags);
    return table && d4close(table) == 0;
  }();
  if (!made) __builtin_trap();
}

}  // namespace

void FUZZ_Input(FuzzBytes input) {
  MakeTable();
  ENV4& env = FUZZ_Environment();
  env.autoOpen = 1;
  FUZZ_WriteFile("rows.cdx", input);
  if (DATA4* table = d4open(&env, "rows")) {
    for (TAG4* tag = d4tagNext(table, nullptr); tag; tag = d4tagNext(table, tag)) {
      d4tagSelect(table, tag);
      FUZZ_ReadRecords(table, 100);
      d4bottom(table);
      d4skip(table, -2);
      d4seek(table, "BRANDT");
      d4seekDouble(table, 9.5);
      d4seekNext(table, "BRANDT");
    }
    d4close(table);
  }
  // A closed table's file stays open for the next open, which must read the new input instead.
  dfile4closeIdle(&env);
  error4set(&env, 0);
}

std::vector<std::vector<uint8_t>> FUZZ_Seeds() {
  MakeTable();
  std::ifstream file(*platform::HostPath("rows.cdx"), std::ios::binary);
  return {{std::istreambuf_iterator<char>(file), {}}};
}
