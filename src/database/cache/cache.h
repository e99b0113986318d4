// The block cache of an environment, which its calls name "optimisation". It is off until it is
// started. A file's writes may be held in it; they then reach the disk, and fail, only when their
// block is evicted or the file is flushed.
#pragma once

#include <cstdint>

#include "database/base/list.h"

struct CACHEBLOCK4;
struct DATA4;
struct ENV4;
struct FILE4;

enum CacheKind4 : uint8_t { kDbCacheNone, kDbCacheData, kDbCacheIndex, kDbCacheOther };

// In the order in which they give their blocks up.
enum CacheList4 : uint8_t {
  kDbListOther,
  kDbListData,
  kDbListIndex,
  kDbListDataKept,
  kDbListIndexKept,
  kDbListCount,
};

struct CACHELIST4 {
  LIST4 blocks;           // the least recently used first
  int count;              // may be more than a LIST4 can count
  CACHEBLOCK4* cutPoint;  // the blocks up to this one may be evicted
  int minimum;
  uint32_t allocationAge;
  uint32_t accessAge;
  int countdown;  // until it is aged again
};

struct CACHE4 {
  LIST4 files;    // of FILE4: those that are cached whenever it runs
  bool diskMode;  // a temporary file is being moved to the disk

  int bufferCount;  // 0 while it is not running
  int blockSize;
  int blockShift;
  int blocksPerBuffer;
  int totalBlocks;
  char** buffers;
  char* readAhead;
  char* writeBehind;
  CACHEBLOCK4* blocks;

  CACHEBLOCK4** slots;
  int hashSize;
  int nextHashStart;

  LIST4 freeBlocks;
  CACHELIST4 lists[kDbListCount];
  uint32_t allocations;
  uint32_t accesses;
  uint32_t accessStep;
};

// ---- Starting and stopping, with the `opt` settings. -1 when no cache fits into them.

int env4optRestart(ENV4* env);
// Also frees the index nodes that the tables hold.
int env4optStart(ENV4* env);
// First switches both caches on for every open table.
int env4optAll(ENV4* env);
// If `optAutoStart` allows it, starts a cache of that share of the free memory.
void env4optAuto(ENV4* env, int percent);
// Writes everything out, frees the cache and forbids the automatic start.
int env4optSuspend(ENV4* env);
int env4freeBlocks(ENV4* env);
// Suspends a running cache for the sake of its memory, and answers whether it did.
bool env4optYield(ENV4* env);

// ---- Which files it serves. A mode is 0 for off, and 1 or -1 for on.

// A table's data file and index files.
int d4optimize(DATA4* table, int mode);
int d4optimizeWrite(DATA4* table, int mode);
// The owner of a data file is its DATA4FILE, or null.
int file4optimize(FILE4* file, int mode, int kind, long recordLength, void* owner);
int file4optimizeWrite(FILE4* file, int mode);

// ---- For the file layer, on a file that is being cached. Transfers answer the bytes done.

unsigned opt4cachedRead(FILE4* file, int64_t position, void* out, unsigned length);
// Without `hold` the caller writes the data to the disk as well.
unsigned opt4cachedWrite(FILE4* file, int64_t position, unsigned length, const void* data,
                         int hold);
// Brings the disk up to date; with `drop` the blocks that it has are freed. Any file will do.
int opt4fileWriteOut(FILE4* file, int drop);
// Changes the cached length, and drops the blocks beyond it.
int opt4truncate(FILE4* file, int64_t newLength, int64_t oldLength);
