// The engine's allocator, and pools of equal units that all environments of the process share.
#pragma once

#include <cstddef>

#include "database/base/list.h"

struct ENV4;

struct MEM4 {
  LINK4 link;
  LIST4 chunks;
  LIST4 freeUnits;
  int startUnits;   // in the first chunk
  int unitSize;     // room for a LINK4 at least, and aligned like one
  int expandUnits;  // in every later chunk
  int useCount;     // -1 for a private pool
};

// Unless `isPrivate`, a pool with this unit size is shared if there is one.
MEM4* mem4createDefault(ENV4* env, int start, int unitSize, int expand, int isPrivate);
// Drops one use; the last frees every unit. A null pool does nothing.
void mem4dropUse(MEM4* pool);

// One zero-filled unit. Null when `env` holds an error, or when memory is out, which is stored in
// `env` without a report. `mem4allocLazy` first creates `*pool` if that is null.
void* mem4allocDefault(MEM4* pool);
void* mem4allocUnit(MEM4* pool, ENV4* env);
void* mem4allocLazy(ENV4* env, MEM4** pool, int start, int unitSize, int expand, int isPrivate);
int mem4freeDefault(MEM4* pool, void* unit);

// Pools work from `mem4initGlobals` to `mem4reset`, which frees them all. Environments count
// themselves in and out; the first one starts the pools and the last one resets them.
void mem4initGlobals();
void mem4reset();
void mem4environmentStarted();
void mem4environmentEnded();

// The lock of the pools; `mem4lock` answers -1, without locking, while there are no pools.
int mem4lock(ENV4* env);
void mem4unlock(ENV4* env);
// The lock held around every evaluation of an expression. Its holder may take it again.
void mem4lockExpressions();
void mem4unlockExpressions();

// Zero-filled blocks, null when memory is out. `u4allocRetry` may take the cache's memory to
// succeed; `u4allocErDefault` does too, and reports a failure when it has an environment.
void* u4allocLow(size_t size);
void* u4allocRetry(ENV4* env, size_t size);
void* u4allocErDefault(ENV4* env, size_t size);
int u4freeDefault(void* block);
// Grows `*buffer` to `newSize`, keeping its contents; never shrinks it. 0 or kDbErrMemory.
int u4allocAgainDefault(ENV4* env, char** buffer, unsigned* size, unsigned newSize);
