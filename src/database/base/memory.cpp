#include "database/base/memory.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "database/base/environment.h"
#include "database/base/error.h"
#include "platform/memory.h"

namespace {

constexpr int kPrivatePool = -1;

std::recursive_mutex poolLock;
std::recursive_mutex expressionLock;
std::atomic<bool> poolsStarted;
int environmentCount;  // under poolLock
LIST4 pools;           // under poolLock

bool CanAllocate(const ENV4* env) { return poolsStarted && !(env && env4failed(env)); }

std::nullptr_t OutOfMemory(ENV4* env) {
  if (env) error4set(env, kDbErrMemory);
  return nullptr;
}

// A free unit holds its own links.
int UsableUnitSize(int wanted) {
  constexpr int kAlignment = alignof(LINK4);
  return (std::max<int>(wanted, sizeof(LINK4)) + kAlignment - 1) / kAlignment * kAlignment;
}

bool Grow(MEM4* pool) {
  const size_t count = pool->chunks.last ? pool->expandUnits : pool->startUnits;
  auto* chunk = static_cast<char*>(u4allocLow(sizeof(LINK4) + count * pool->unitSize));
  if (!chunk) return false;
  l4add(&pool->chunks, chunk);
  for (size_t i = 0; i < count; ++i) {
    l4add(&pool->freeUnits, chunk + sizeof(LINK4) + i * pool->unitSize);
  }
  return true;
}

void Destroy(MEM4* pool) {
  while (void* chunk = l4pop(&pool->chunks)) u4freeDefault(chunk);
  l4remove(&pools, pool);
  u4freeDefault(pool);
}

}  // namespace

MEM4* mem4createDefault(ENV4* env, int start, int unitSize, int expand, int isPrivate) {
  if (start <= 0 || expand <= 0) error4report(env, kDbErrParameter, "mem4createDefault");
  if (!CanAllocate(env)) return nullptr;
  unitSize = UsableUnitSize(unitSize);

  std::scoped_lock lock(poolLock);
  for (MEM4* pool : Items4<MEM4>(pools)) {
    if (isPrivate || pool->unitSize != unitSize || pool->useCount <= 0) continue;
    pool->startUnits = std::max(pool->startUnits, start);
    pool->expandUnits = std::max(pool->expandUnits, expand);
    ++pool->useCount;
    return pool;
  }
  auto* pool = static_cast<MEM4*>(u4allocRetry(env, sizeof(MEM4)));
  if (!pool) return OutOfMemory(env);
  *pool = {.startUnits = start,
           .unitSize = unitSize,
           .expandUnits = expand,
           .useCount = isPrivate ? kPrivatePool : 1};
  l4add(&pools, pool);
  return pool;
}

void mem4dropUse(MEM4* pool) {
  std::scoped_lock lock(poolLock);
  if (pool && poolsStarted && --pool->useCount <= 0) Destroy(pool);
}

void* mem4allocUnit(MEM4* pool, ENV4* env) {
  if (!pool || !CanAllocate(env)) return nullptr;
  std::scoped_lock lock(poolLock);
  if (!pool->freeUnits.last && !Grow(pool)) return OutOfMemory(env);
  return std::memset(l4pop(&pool->freeUnits), 0, pool->unitSize);
}

void* mem4allocDefault(MEM4* pool) {
  if (!pool) error4report(nullptr, kDbErrNull, "mem4allocDefault");
  return mem4allocUnit(pool, nullptr);
}

void* mem4allocLazy(ENV4* env, MEM4** pool, int start, int unitSize, int expand, int isPrivate) {
  if (!*pool) *pool = mem4createDefault(env, start, unitSize, expand, isPrivate);
  return mem4allocUnit(*pool, env);
}

int mem4freeDefault(MEM4* pool, void* unit) {
  if (!unit) return 0;
  if (!pool) return error4report(nullptr, kDbErrNull, "mem4freeDefault");
  std::scoped_lock lock(poolLock);
  if (poolsStarted) l4add(&pool->freeUnits, unit);
  return 0;
}

void mem4initGlobals() { poolsStarted = true; }

void mem4reset() {
  std::scoped_lock lock(poolLock);
  for (MEM4* pool : Items4<MEM4>(pools)) Destroy(pool);
  poolsStarted = false;
}

void mem4environmentStarted() {
  std::scoped_lock lock(poolLock);
  if (environmentCount++ == 0) mem4initGlobals();
}

void mem4environmentEnded() {
  std::scoped_lock lock(poolLock);
  if (--environmentCount == 0) mem4reset();
}

int mem4lock(ENV4*) {
  if (!poolsStarted) return -1;
  poolLock.lock();
  return 0;
}

void mem4unlock(ENV4*) {
  if (poolsStarted) poolLock.unlock();
}

void mem4lockExpressions() { expressionLock.lock(); }

void mem4unlockExpressions() { expressionLock.unlock(); }

void* u4allocLow(size_t size) {
  if (size == 0) error4report(nullptr, kDbErrParameter, "zero paramater unexpected");
  return GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
}

void* u4allocRetry(ENV4* env, size_t size) {
  void* block = u4allocLow(size);
  if (block || !env4optYield(env)) return block;
  block = u4allocLow(size);
  env4optRestart(env);
  return block;
}

void* u4allocErDefault(ENV4* env, size_t size) {
  void* block = u4allocRetry(env, size);
  if (!block && env) error4report(env, kDbErrMemory, "u4allocErDefault");
  return block;
}

int u4freeDefault(void* block) {
  if (block && GlobalFree(block)) return error4report(nullptr, kDbErrMemory, "u4freeDefault");
  return 0;
}

int u4allocAgainDefault(ENV4* env, char** buffer, unsigned* size, unsigned newSize) {
  if (!buffer || !size) return error4report(env, kDbErrNull, "u4allocAgainDefault");
  if (!*buffer && *size != 0) return error4report(env, kDbErrParameter, "u4allocAgainDefault");
  if (newSize <= *size) return 0;

  auto* larger = static_cast<char*>(u4allocRetry(env, newSize));
  if (!larger) return kDbErrMemory;
  std::copy_n(*buffer, *size, larger);
  u4freeDefault(*buffer);
  *buffer = larger;
  *size = newSize;
  return 0;
}
