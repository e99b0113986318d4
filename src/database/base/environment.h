// The environment: settings, error state, open tables, pools and shared buffers.
#pragma once

#include <cstdint>

#include "database/base/codes.h"
#include "database/base/list.h"
#include "database/cache/cache.h"

struct DATA4;
struct DATA4FILE;
struct FILE4;
struct MEM4;

constexpr int kDbVersion = 6401;
constexpr int kDbIndexFormatCdx = 200;
constexpr int kDbLevelClassic = 26;
constexpr int kDbLevelExtended = 30;  // adds binary field types and null values

// Grown on demand with `u4allocAgainDefault`.
struct BUFFER4 {
  char* data;
  unsigned size;
};

// Owned by the application, which may write the settings directly. It must not move while in use.
struct ENV4 {
  // Opening and creating.
  int autoOpen = 1;         // a table's production index opens with it
  int createTemporary = 0;  // new files are removed when they are closed
  int removeOnClose = 0;    // 1: every table's file is removed when it is closed
  int openReadOnly = 0;
  uint8_t keepExisting = 1;        // creating fails rather than replace a file
  int16_t duplicateOpenCheck = 1;  // 0 lets several handles share a data file
  int16_t formatLevel = kDbLevelClassic;
  uint8_t codePageMark = 0;
  uint8_t extendedTypes = 0;     // admits B fields in any table, and creating W fields
  uint8_t recordCountCheck = 0;  // 1 or 2: the header's count must match the file's length
  int relaxDbfChecks = 0;        // no check of the count at all
  int collation = 0;             // of new tags: 0 byte order, 1 "GENERAL"
  int verifyIndexBlocks = 1;

  // Which failures are reported, and not just answered.
  int errSilent = 0;  // no message box
  int errOnCreate = 1;
  int errOnExpression = 1;
  int errOnFieldName = 1;
  int errOnGo = 1;
  int errOnOpen = 1;
  int errOnRelate = 1;
  int errOnSkip = 1;
  int errOnTagName = 1;
  int16_t errDefaultUnique = kDbUniqueContinue;  // for the unique tags of an index being opened

  // The cache and the sort; sizes are in bytes.
  int optimizeDefault = -1;
  int optimizeWriteDefault = -1;
  bool optAutoStart = false;  // opening or creating a file starts the cache
  int optAutoPercent = 25;
  int optMemory = 983040;
  int optBlockSize = 1024;
  int optBufferSize = 32768;
  int sortBufferSize = 4096;
  int sortPoolSize = 61440;

  // Units in the first chunk of each pool, and in every later one.
  int poolStartData = 10;
  int poolExpandData = 5;
  int poolStartDataFile = 5;
  int poolExpandDataFile = 5;
  int poolStartIndex = 10;
  int poolExpandIndex = 5;
  int poolStartIndexFile = 5;
  int poolExpandIndexFile = 5;
  int poolStartTag = 10;
  int poolExpandTag = 10;
  int poolStartTagFile = 10;
  int poolExpandTagFile = 5;
  int poolStartBlock = 10;
  int poolExpandBlock = 10;

  // The rest is the engine's own.
  bool initialised = false;
  bool selfAllocated = false;
  int errorCode = 0;
  FILE4* errorLog = nullptr;

  LIST4 tables{};        // of DATA4
  LIST4 dataFiles{};     // of DATA4FILE
  LIST4 calculations{};  // named calculations
  int32_t tableCounter = 0;
  CACHE4 cache{};

  // Each pool is created by its first user.
  MEM4* indexPool = nullptr;
  MEM4* indexFilePool = nullptr;
  MEM4* dataPool = nullptr;
  MEM4* dataFilePool = nullptr;
  MEM4* tagPool = nullptr;
  MEM4* tagFilePool = nullptr;
  MEM4* relatePool = nullptr;
  MEM4* relateSetPool = nullptr;
  MEM4* calculationPool = nullptr;

  BUFFER4 fieldBuffer{};
  BUFFER4 expressionBuffer{};
  BUFFER4 keyBuffer{};

  char datePicture[20] = "MM/DD/YY";
  char indexSuffix[4] = "";
};

// Pass kDbVersion and sizeof(ENV4), or 0 for the size; a mismatch ends the program.
int env4init(ENV4* env, int ignored, long headerVersion, long structSize);
// An environment on the heap. With `init` 1 it is initialised, and `env4initUndo` frees it.
ENV4* env4new(int init, int ignored, long headerVersion);
// Closes every table and tears the environment down; answers an error met while closing.
int env4initUndo(ENV4* env);
int env4tearDown(ENV4* env, bool closeAll);
int env4closeAll(ENV4* env);

long env4version();
long env4buildWord();
int env4indexFormat(ENV4* env);
const char* env4indexSuffix(ENV4* env);

// Look-ups among what is open; null when nothing matches.
DATA4FILE* env4dataFileFind(ENV4* env, const char* fullName);
DATA4* env4dataByAlias(ENV4* env, const char* alias);
DATA4* env4dataByName(const LIST4* tables, const char* name, int byFile);
DATA4* env4dataBySerial(const LIST4* tables, long serial, long serial2);

// Whether the environment holds an error that has not been acknowledged.
inline bool env4failed(const ENV4* env) { return env->errorCode < 0; }

// Defines env4NAME(env) and env4NAMESet(env, value), which answers the environment.
#define ENV4_ACCESSORS(name)                                   \
  inline int env4##name(const ENV4* env) { return env->name; } \
  inline ENV4* env4##name##Set(ENV4* env, int value) {         \
    env->name = static_cast<decltype(env->name)>(value);       \
    return env;                                                \
  }
ENV4_ACCESSORS(autoOpen)
ENV4_ACCESSORS(duplicateOpenCheck)
ENV4_ACCESSORS(errDefaultUnique)
ENV4_ACCESSORS(errOnExpression)
ENV4_ACCESSORS(errOnFieldName)
ENV4_ACCESSORS(errOnGo)
ENV4_ACCESSORS(errOnOpen)
ENV4_ACCESSORS(errOnRelate)
ENV4_ACCESSORS(errOnSkip)
ENV4_ACCESSORS(errOnTagName)
ENV4_ACCESSORS(formatLevel)
ENV4_ACCESSORS(keepExisting)
ENV4_ACCESSORS(openReadOnly)
ENV4_ACCESSORS(optimizeDefault)
ENV4_ACCESSORS(optimizeWriteDefault)
ENV4_ACCESSORS(recordCountCheck)
#undef ENV4_ACCESSORS
