#include "database/base/environment.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "database/base/convert.h"
#include "database/base/error.h"
#include "database/base/memory.h"
#include "database/base/path.h"
#include "database/base/utility.h"
#include "database/expr/calculation.h"
#include "database/table/table.h"

namespace {

constexpr long kBuildWord = 0x6B0000C1;

// Ends the program: an application built against other headers cannot go on.
int ReportMismatch(int code, Location4 location, const char* what, long library, long headers) {
  char libraryText[48];
  char headerText[48];
  std::snprintf(libraryText, sizeof libraryText, "Library%s: %ld", what, library);
  std::snprintf(headerText, sizeof headerText, "Header%s: %ld", *what ? what : "s", headers);
  return error4reportText(nullptr, code, location, libraryText, headerText);
}

void FreePoolsAndBuffers(ENV4* env) {
  for (MEM4** pool :
       {&env->indexPool, &env->indexFilePool, &env->dataPool, &env->dataFilePool, &env->tagPool,
        &env->tagFilePool, &env->relatePool, &env->relateSetPool, &env->calculationPool}) {
    mem4dropUse(std::exchange(*pool, nullptr));
  }
  for (BUFFER4* buffer : {&env->fieldBuffer, &env->expressionBuffer, &env->keyBuffer}) {
    u4freeDefault(std::exchange(*buffer, {}).data);
  }
}

}  // namespace

int env4init(ENV4* env, int, long headerVersion, long structSize) {
  if (!env) return error4report(nullptr, kDbErrParameter, "env4init");
  if (headerVersion != kDbVersion) {
    return ReportMismatch(kDbErrVersion, "env4init", "", kDbVersion, headerVersion);
  }
  if (structSize != 0 && structSize != sizeof(ENV4)) {
    return ReportMismatch(kDbErrVerify, "structure size mismatch", " struct size", sizeof(ENV4),
                          structSize);
  }
  *env = {};
  mem4environmentStarted();
  env->initialised = true;
  return 0;
}

ENV4* env4new(int init, int ignored, long headerVersion) {
  auto* env = static_cast<ENV4*>(u4allocLow(sizeof(ENV4)));
  if (env && init == 1) {
    env4init(env, ignored, headerVersion, sizeof(ENV4));
    env->selfAllocated = true;
  }
  return env;
}

int env4tearDown(ENV4* env, bool closeAll) {
  if (!env) return kDbErrNull;
  if (!env->initialised) return 0;
  error4set(env, 0);
  env4optSuspend(env);
  const int suspended = error4set(env, 0);
  if (closeAll) env4closeAll(env);
  expr4calcReset(env);
  FreePoolsAndBuffers(env);
  if (FILE4* log = std::exchange(env->errorLog, nullptr)) {
    file4close(log);
    u4freeDefault(log);
  }

  const int result = suspended < 0 ? suspended : env->errorCode;
  env->initialised = false;
  if (env->selfAllocated) u4freeDefault(env);
  mem4environmentEnded();
  return result;
}

int env4initUndo(ENV4* env) { return env4tearDown(env, true); }

int env4closeAll(ENV4* env) {
  if (!env) return error4report(nullptr, kDbErrNull, "env4closeAll");
  for (DATA4* table : Items4<DATA4>(env->tables)) {
    if (l4next(&env->tables, table) == table) return -1;
    d4close(table);
  }
  return env4failed(env) ? env->errorCode : 0;
}

long env4version() { return kDbVersion; }

long env4buildWord() { return kBuildWord; }

int env4indexFormat(ENV4* env) {
  return env ? kDbIndexFormatCdx : error4report(nullptr, kDbErrNull, "env4indexFormat");
}

const char* env4indexSuffix(ENV4* env) {
  static constexpr const char* kSuffixes[] = {"CDX", "MDX", "NTX", "NDX"};
  const char* suffix = kSuffixes[env4indexFormat(env) - kDbIndexFormatCdx];
  if (!env->indexSuffix[0]) u4ncpy(env->indexSuffix, suffix, sizeof env->indexSuffix);
  return env->indexSuffix;
}

DATA4FILE* env4dataFileFind(ENV4* env, const char* fullName) {
  for (DATA4FILE* dataFile : Items4<DATA4FILE>(env->dataFiles)) {
    if (std::strcmp(dfile4path(dataFile), fullName) == 0) return dataFile;
  }
  return nullptr;
}

DATA4* env4dataByAlias(ENV4* env, const char* alias) {
  if (!env || !alias) error4report(env, kDbErrNull, "dfile4...()");
  // One character more than an alias has, so that a longer name does not match by being cut.
  char wanted[kDbAliasSize + 1];
  u4ncpy(wanted, alias, sizeof wanted);
  c4upcase(wanted);
  return env4dataByName(&env->tables, wanted, false);
}

DATA4* env4dataByName(const LIST4* tables, const char* name, int byFile) {
  // Names come from expressions; one that cannot be a path is simply not found.
  char path[kDbPathSize] = "";
  if (byFile) u4nameResolve(path, sizeof path, name, "DBF");
  for (DATA4* table : Items4<DATA4>(*tables)) {
    if (std::strcmp(table->alias, name) == 0) return table;
    if (byFile && std::strcmp(d4fileName(table), path) == 0) return table;
  }
  return nullptr;
}

DATA4* env4dataBySerial(const LIST4* tables, long serial, long serial2) {
  if (serial == 0 || serial != serial2) return nullptr;
  for (DATA4* table : Items4<DATA4>(*tables)) {
    if (table->tableId == serial) return table;
  }
  return nullptr;
}
