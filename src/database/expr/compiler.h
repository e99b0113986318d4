// The two passes from a text to an EXPR4: parsing into postfix entries, then types and layout.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "database/base/error.h"
#include "database/expr/operations.h"

struct ExprFailure4 {
  int code = 0;
  Location4 location = 0;
  std::string name;  // the culprit, if it has one
};

// An expression while it is being compiled. Every step answers false after `Fail`.
struct ExprDraft4 {
  bool Fail(int code, Location4 location, std::string_view name = {});
  // Stores the bytes among the constants, as the entry's argument.
  bool AddConstant(E4OP& op, std::string_view bytes);

  EXPR4 head{};
  std::vector<E4OP> entries;
  std::string constants;
  ExprFailure4 failure;
};

bool e4parse(ExprDraft4& draft);
bool e4massage(ExprDraft4& draft);

// `expr4parse` in its two steps, for a caller who decides what to make of a failure.
EXPR4* e4compile(DATA4* table, const char* text, TAG4FILE* tagFile, ExprFailure4* failure);
void e4report(ENV4* env, const ExprFailure4& failure, const char* text);
