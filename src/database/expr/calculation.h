// Named calculations: expressions that others call like functions without arguments, as TOTAL().
// Each is evaluated on the current record of its own table, and must outlive its callers.
#pragma once

#include "database/base/list.h"

struct ENV4;
struct EXPR4;

constexpr int kDbCalcNameLength = 19;

struct CALC4 {
  LINK4 link;  // in ENV4::calculations
  EXPR4* expr;
  char name[kDbCalcNameLength + 1];
  int base;  // where its expression's results begin in the work buffer
};

// Takes the expression over. Names are cut, and matched without regard to case; the oldest wins.
CALC4* expr4calcCreate(ENV4* env, EXPR4* expr, const char* name);
CALC4* expr4calcFind(ENV4* env, const char* name, unsigned length);
void expr4calcFree(CALC4* calc);
void expr4calcReset(ENV4* env);

// Moves the results of its expression to another base.
void expr4calcPlace(CALC4* calc, int base);
// Recompiles `*expr` with a new name for every whole word that is the old one. 1 if there is no
// such word, else 0, also when the new text does not compile and the old expression stays.
int expr4calcRename(EXPR4** expr, const char* oldName, const char* newName);
