// The table engine as the database targets share it: one environment on the scratch drive, and a
// small table of each field type to read, index and evaluate against.
#pragma once

#include "database/database.h"

inline ENV4& FUZZ_Environment() {
  static ENV4* const env = [] {
    static ENV4 environment;
    env4init(&environment, 0, kDbVersion, sizeof environment);
    return &environment;
  }();
  return *env;
}

// The fields of the game's player and schedule tables that expressions and keys name.
constexpr FIELD4INFO kFuzzFields[] = {{"NAME", 'C', 20},
                                      {"FNAME", 'C', 12},
                                      {"TEAM", 'N', 3},
                                      {"SCORE", 'N', 6, 2},
                                      {"DATE", 'D', 8},
                                      {"ISHOME", 'L', 1},
                                      {}};

// Makes "rows.dbf" of three records, with the index `tags` names unless it is null. Answers the
// open table, or null.
inline DATA4* FUZZ_MakeTable(const TAG4INFO* tags) {
  ENV4& env = FUZZ_Environment();
  DATA4* table = d4create(&env, "rows", kFuzzFields, tags);
  if (!table) return nullptr;
  const char* names[] = {"Vasko", "Brandt", "Oyelaran"};
  for (int row = 0; row < 3; ++row) {
    d4appendStart(table);
    f4assign(d4field(table, "NAME"), names[row]);
    f4assign(d4field(table, "FNAME"), names[2 - row]);
    f4assignInt(d4field(table, "TEAM"), 7 * row + 1);
    f4assignDouble(d4field(table, "SCORE"), 12.5 * row - 3);
    f4assign(d4field(table, "DATE"), row ? "19991231" : "20000229");
    f4assign(d4field(table, "ISHOME"), row % 2 ? "T" : "F");
    d4append(table);
  }
  return table;
}

// Reads every field of every record that the table admits to, in the selected order.
inline void FUZZ_ReadRecords(DATA4* table, int most) {
  int records = 0;
  for (int code = d4top(table); code == 0 && !d4eof(table) && records++ < most;
       code = d4skip(table, 1)) {
    for (int field = 1; field <= d4numFields(table); ++field) f4str(d4fieldJ(table, field));
    d4deleted(table);
  }
}
