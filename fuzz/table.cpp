// Tables: a .DBF file opened as the league opens its tables, each record read, and one changed.

#include "fuzz/database_start.h"
#include "fuzz/fuzz.h"

void FUZZ_Input(FuzzBytes input) {
  ENV4& env = FUZZ_Environment();
  env.autoOpen = 0;
  FUZZ_WriteFile("fuzz.dbf", input);
  if (DATA4* table = d4open(&env, "fuzz")) {
    d4verify(table);
    FUZZ_ReadRecords(table, 1000);
    d4bottom(table);
    d4skip(table, -1);
    if (d4go(table, 1) == 0 && d4numFields(table) > 0) {
      f4assign(d4fieldJ(table, 1), "Vasko");
      d4write(table, 1);
    }
    d4close(table);
  }
  // A closed table's file stays open for the next open, which must read the new input instead.
  dfile4closeIdle(&env);
  error4set(&env, 0);
}
