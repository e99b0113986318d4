// What the files of this folder share.
#pragma once

#include <cstring>

#include "database/base/environment.h"
#include "database/base/error.h"
#include "database/table/table.h"

// A null handle ends the program.
inline void d4require(const DATA4* table, Location4 caller) {
  if (!table) error4report(nullptr, kDbErrNull, caller);
}

// The same; then false while the environment holds an error.
inline bool d4ready(const DATA4* table, Location4 caller) {
  d4require(table, caller);
  return !env4failed(table->env);
}

inline int d4refuseReadOnly(DATA4* table) {
  return error4reportText(table->env, kDbErrWrite, "attempt to write to a read-only file",
                          table->alias);
}

inline void d4copyRecord(const DATA4* table, char* to, const char* from) {
  std::memcpy(to, from, table->dataFile->recordLength);
}

inline void dfile4markChanged(DATA4FILE* dataFile) {
  dataFile->headerChanged = true;
  dataFile->modified = true;
  ++dataFile->changeCount;
}

// Puts the handle on no record, with a blank buffer.
inline void d4leaveRecord(DATA4* table) {
  table->recNo = -1;
  table->recordChanged = false;
  d4copyRecord(table, table->record, table->blankRecord);
}

// Adds the keys of the record being appended to every tag, or on failure to none.
int d4appendKeys(DATA4* table, int32_t recNo);
// Takes back what the last `d4appendKeys` or `d4writeKeys` did. Works in the error state.
void d4rollBackKeys(DATA4* table, int32_t recNo);
