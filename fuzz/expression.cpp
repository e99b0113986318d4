// dBase expressions, as a player types a custom statistic: parsed against a table, then evaluated
// on each of its records.

#include <string>

#include "fuzz/database_start.h"
#include "fuzz/fuzz.h"

void FUZZ_Input(FuzzBytes input) {
  static DATA4* const table = FUZZ_MakeTable(nullptr);
  if (!table) __builtin_trap();
  ENV4& env = FUZZ_Environment();
  env.errOnExpression = 0;
  env.errOnFieldName = 0;
  const std::string text(input.begin(), input.end());
  if (EXPR4* expression = expr4parse(table, text.c_str())) {
    for (int code = d4top(table); code == 0 && !d4eof(table); code = d4skip(table, 1)) {
      const char* result = nullptr;
      expr4vary(expression, &result);
      // What a custom statistic asks; only a logical one is a filter.
      expr4double(expression);
      if (expression->type == kDbLogical) expr4true(expression);
      expr4key(expression, &result);
    }
    expr4free(expression);
  }
  error4set(&env, 0);
}

std::vector<std::vector<uint8_t>> FUZZ_Seeds() {
  std::vector<std::vector<uint8_t>> seeds;
  for (const std::string text :
       {"((SCORE*2)+TEAM+1)", "IIF(ISHOME = .T., NAME, FNAME)", "STR(TEAM, 2, 0) + UPPER(NAME)",
        "DTOS(DATE)", "MONTH(DATE)+DAY(DATE)", "RECNO()",
        "SUBSTR(NAME,2,3)$FNAME .AND. .NOT. ISHOME", "VAL(\"12\")/SCORE"})
    seeds.emplace_back(text.begin(), text.end());
  return seeds;
}
