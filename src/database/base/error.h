// Error reports: stored in the environment, shown in a message box, appended to the error log.
#pragma once

#include "database/base/codes.h"
#include "database/base/error_locations.h"

struct ENV4;

// Where an error arose: a location number, or the text of a row of error_locations.h (a function's
// name or a sub-message), which the compiler turns into its number.
struct Location4 {
  constexpr Location4(int location) : number(location) {}
  consteval Location4(const char* text) : number(Find(text)) {}

  int number;

 private:
  static consteval int Find(const char* text) {
    for (const DBLOCATIONTABLE& row : kDbFunctions) {
      if (__builtin_strcmp(row.text, text) == 0) return kDbFunctionBase + (&row - kDbFunctions);
    }
    for (const DBLOCATIONTABLE& row : kDbSubMessages) {
      if (__builtin_strcmp(row.text, text) == 0) return kDbSubMessageBase + (&row - kDbSubMessages);
    }
    throw "no such row in error_locations.h";
  }
};

// Report `code` and answer it. A fatal code, or a null environment, ends the program instead. The
// first null text ends the list of texts.
int error4report(ENV4* env, int code, Location4 location);
int error4reportText(ENV4* env, int code, Location4 location, const char* text1,
                     const char* text2 = nullptr, const char* text3 = nullptr);

// Stores `code` and answers the one before. Storing 0 acknowledges an error.
int error4set(ENV4* env, int code);
int error4code(const ENV4* env);

const char* error4message(int code);
// A negative location is taken as an error code.
const char* error4locationText(ENV4* env, int location);
// Between location numbers and table codes. Both answer 0 when there is no such row;
// `error4locationNumber` answers -1 for a code that belongs to neither table.
int error4locationCode(int location);
int error4locationNumber(int tableCode);

// From now on every report is also appended to this file. -1 when a log is open already.
int error4logOpen(ENV4* env, const char* name, int replace);

// Tears the environment down without closing its tables, and ends the program.
[[noreturn]] void error4exitFatal(ENV4* env);
void error4exitIfError(ENV4* env);
