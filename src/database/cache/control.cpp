// Starting and stopping the cache, and switching it for files.
#include <algorithm>
#include <bit>

#include "database/base/error.h"
#include "database/base/memory.h"
#include "database/base/scoped.h"
#include "database/base/utility.h"
#include "database/cache/blocks.h"
#include "database/index/index.h"
#include "database/table/table.h"
#include "platform/folder.h"
#include "platform/memory.h"

namespace {

constexpr int kBuffersWanted = 8;
constexpr int kBuffersOfOverhead = 4;  // pay for read-ahead, write-behind and the block records
constexpr int kFewestBuffers = 4;
constexpr size_t kMostAutomaticMemory = 64 << 20;  // a share of all memory could be gigabytes

// In hundredths of all the blocks, by CacheList4.
constexpr struct {
  int minimum;
  int age;
} kListShares[kDbListCount] = {{5, 10}, {5, 25}, {5, 25}, {10, 100}, {15, 200}};

bool IsMode(int mode) { return mode >= -1 && mode <= 1; }

template <typename Item>
Item* Allocate(size_t count) {
  return static_cast<Item*>(u4allocLow(count * sizeof(Item)));
}

void FreeMemory(CACHE4& cache) {
  for (int i = 0; i < cache.bufferCount; ++i) u4freeDefault(cache.buffers[i]);
  for (void* memory : std::initializer_list<void*>{cache.buffers, cache.readAhead,
                                                   cache.writeBehind, cache.blocks, cache.slots}) {
    u4freeDefault(memory);
  }
  cache = {.files = cache.files};
}

// Answers how many of the buffers it got, or kDbErrMemory.
int TakeMemory(CACHE4& cache, int wanted, int blockSize, int blocksPerBuffer) {
  const int bufferSize = blockSize * blocksPerBuffer;
  cache.blockSize = blockSize;
  cache.blockShift = u4log2(blockSize);
  cache.blocksPerBuffer = blocksPerBuffer;
  cache.hashSize = 2 << u4log2(wanted * blocksPerBuffer);
  cache.buffers = Allocate<char*>(wanted);
  cache.slots = Allocate<CACHEBLOCK4*>(cache.hashSize);
  cache.blocks = Allocate<CACHEBLOCK4>(wanted * blocksPerBuffer);
  cache.writeBehind = Allocate<char>(bufferSize);
  cache.readAhead = Allocate<char>(bufferSize);
  if (!cache.buffers || !cache.slots || !cache.blocks || !cache.writeBehind || !cache.readAhead) {
    return kDbErrMemory;
  }
  while (cache.bufferCount < wanted) {
    char* buffer = Allocate<char>(bufferSize);
    if (!buffer) break;
    cache.buffers[cache.bufferCount++] = buffer;
    for (int offset = 0; offset < bufferSize; offset += blockSize) {
      CACHEBLOCK4& block = cache.blocks[cache.totalBlocks++];
      block.data = buffer + offset;
      l4add(&cache.freeBlocks, &block);
    }
  }
  return cache.bufferCount;
}

// Files take neighbouring stretches of the hash slots.
void StartCaching(FILE4& file) {
  CACHE4& cache = file.env->cache;
  const int64_t length = file4len(&file);
  if (length < 0) return;
  file.cached.length = file.cached.diskLength = length;
  file.cached.reads = true;
  file.cached.hashStart = cache.nextHashStart;
  cache.nextHashStart = (cache.nextHashStart + length / cache.blockSize) % cache.totalBlocks;
}

// What the disk refuses is lost.
int StopCaching(FILE4& file) {
  const int result = opt4fileWriteOut(&file, true);
  if (result != 0) opt4truncate(&file, 0, file.cached.length);
  file.cached.reads = false;
  return result;
}

void Run(CACHE4& cache) {
  const int64_t total = cache.totalBlocks;
  cache.accessStep = std::max<int>(total / 100, 2);
  for (int i = 0; i < kDbListCount; ++i) {
    cache.lists[i].minimum = total * kListShares[i].minimum / 100;
    cache.lists[i].allocationAge = cache.lists[i].accessAge = total * kListShares[i].age / 100;
  }
  for (FILE4* file : Items4<FILE4>(cache.files)) StartCaching(*file);
}

// Blocks are whole sectors and a power of two; buffers are whole blocks.
void FitSizesToDisk(ENV4* env) {
  DWORD sectorSize;
  DWORD unused;
  if (!GetDiskFreeSpaceA(nullptr, &unused, &sectorSize, &unused, &unused)) sectorSize = 512;
  env->optBlockSize = std::bit_floor<unsigned>(std::max<int>(env->optBlockSize, sectorSize));
  env->optBufferSize = std::max(env->optBufferSize / env->optBlockSize, 1) * env->optBlockSize;
}

// Answers the first failure.
template <typename Switch>
int SwitchFiles(DATA4* table, int mode, Location4 caller, Switch switchFile) {
  if (!table) return error4report(nullptr, kDbErrNull, caller);
  if (!IsMode(mode)) return error4report(table->env, kDbErrParameter, caller);
  int result = switchFile(&table->dataFile->file, kDbCacheData, table->dataFile);
  for (INDEX4FILE* indexFile : Items4<INDEX4FILE>(table->dataFile->indexFiles)) {
    if (result == 0) result = switchFile(&indexFile->file, kDbCacheIndex, indexFile);
  }
  return result;
}

}  // namespace

int env4optRestart(ENV4* env) {
  if (!env) return error4report(nullptr, kDbErrNull, "env4optRestart");
  if (env4failed(env)) return kDbErrUnacknowledged;
  if (env->cache.bufferCount > 0) return 0;
  FitSizesToDisk(env);
  const int blockSize = env->optBlockSize;
  const auto buffersOf = [&](int blocks) { return env->optMemory / (blocks * blockSize - 2); };
  int blocksPerBuffer = env->optBufferSize / blockSize;
  while (blocksPerBuffer > 0 && buffersOf(blocksPerBuffer) < kBuffersWanted) --blocksPerBuffer;
  if (blocksPerBuffer == 0) return -1;

  int wanted = buffersOf(blocksPerBuffer) - kBuffersOfOverhead;
  for (; blocksPerBuffer > 0; blocksPerBuffer /= 2, wanted = kFewestBuffers) {
    const int got = TakeMemory(env->cache, wanted, blockSize, blocksPerBuffer);
    if (got >= kFewestBuffers) {
      Run(env->cache);
      return 0;
    }
    FreeMemory(env->cache);
    if (got <= 0) return got < 0 ? got : -1;
  }
  return -1;
}

int env4optStart(ENV4* env) {
  if (!env) return error4report(nullptr, kDbErrNull, "env4optStart");
  const int result = env4optRestart(env);
  return result != 0 ? result : env4freeBlocks(env);
}

int env4freeBlocks(ENV4* env) {
  int result = 0;
  for (DATA4* table : Items4<DATA4>(env->tables)) result = std::min(result, d4freeBlocks(table));
  return result;
}

int env4optAll(ENV4* env) {
  if (!env) return error4report(nullptr, kDbErrNull, "env4optAll");
  for (DATA4* table : Items4<DATA4>(env->tables)) {
    if (const int result = d4optimize(table, 1)) return result;
    if (const int result = d4optimizeWrite(table, 1)) return result;
  }
  return env4optStart(env);
}

void env4optAuto(ENV4* env, int percent) {
  if (!env->optAutoStart || env->cache.bufferCount > 0) return;
  MEMORYSTATUS memory;
  GlobalMemoryStatus(&memory);
  if (memory.dwAvailPhys == 0 || percent < 0 || percent > 100) {
    env->optAutoStart = false;
    return;
  }
  env->optMemory = std::min<size_t>(memory.dwAvailPhys / 100 * percent, kMostAutomaticMemory);
  env4optStart(env);
}

int env4optSuspend(ENV4* env) {
  if (!env) return error4report(nullptr, kDbErrNull, "env4optSuspend");
  if (env->cache.bufferCount == 0) return 0;
  bool failed = false;
  for (FILE4* file : Items4<FILE4>(env->cache.files)) {
    const ErrorAside4 earlier(env);
    failed |= StopCaching(*file) != 0;
  }
  env->optAutoStart = false;
  FreeMemory(env->cache);
  return failed ? kDbErrCacheSuspend : 0;
}

bool env4optYield(ENV4* env) {
  // In disk mode it is the cache itself that wants memory, in the middle of a transfer.
  if (!env || env->cache.bufferCount == 0 || env->cache.diskMode) return false;
  env4optSuspend(env);
  return true;
}

int d4optimize(DATA4* table, int mode) {
  return SwitchFiles(table, mode, "d4optimize", [&](FILE4* file, CacheKind4 kind, void* owner) {
    return file4optimize(file, mode, kind, table->dataFile->recordLength, owner);
  });
}

int d4optimizeWrite(DATA4* table, int mode) {
  return SwitchFiles(table, mode, "d4optimizeWrite", [&](FILE4* file, CacheKind4, void*) {
    return file4optimizeWrite(file, mode);
  });
}

int file4optimize(FILE4* file, int mode, int kind, long recordLength, void* owner) {
  if (!file || !IsMode(mode) || kind < kDbCacheNone || kind > kDbCacheOther) {
    return error4report(file ? file->env : nullptr, kDbErrParameter, "file4optimize");
  }
  ENV4* env = file->env;
  const bool isOn = file->cached.kind != kDbCacheNone;
  if (mode == 0 && isOn) {
    const int result = StopCaching(*file);
    l4remove(&env->cache.files, file);
    file->cached = {};
    return result == 0 ? 0 : error4report(env, kDbErrCacheFlush, "file4optimize");
  }
  if (mode == 0 || isOn || kind == kDbCacheNone) return 0;
  l4add(&env->cache.files, file);
  file->cached = {.kind = CacheKind4(kind), .recordLength = recordLength, .owner = owner};
  if (env->cache.bufferCount > 0) StartCaching(*file);
  return file4optimizeWrite(file, env->optimizeWriteDefault);
}

int file4optimizeWrite(FILE4* file, int mode) {
  if (!file || !IsMode(mode)) {
    return error4report(file ? file->env : nullptr, kDbErrParameter, "file4optimizeWrite");
  }
  const int result = file->cached.writes && mode == 0 ? opt4fileWriteOut(file, true) : 0;
  if (result == 0) file->cached.writes = mode != 0;
  return result;
}
