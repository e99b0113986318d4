#include "database/index/sort.h"

#include <algorithm>
#include <cstring>

#include "database/base/environment.h"
#include "database/base/error.h"
#include "database/base/memory.h"
#include "database/relate/relation.h"

// One sorted run of the spool file, read through its share of a memory block.
struct RUN4 {
  char* buffer;
  int offset;  // of its current item
  int filled;
  int64_t position;
  int64_t end;
};

namespace {

constexpr int kRecNoSize = sizeof(int32_t);
constexpr int kMinSlots = 256;
constexpr int kPoolBytesPerSlot = 4;
constexpr int kMinSpoolBuffer = 1024;

int32_t RecNoOf(const SORT4& sort, const char* item) {
  int32_t recNo;
  memcpy(&recNo, item + sort.sortLength, sizeof recNo);
  return recNo;
}

bool Precedes(const SORT4& sort, const char* item, const char* other) {
  const int order = sort.compare(item, other, sort.sortLength);
  return order != 0 ? order < 0 : RecNoOf(sort, item) < RecNoOf(sort, other);
}

template <typename Pointer>
void Release(Pointer*& block) {
  if (block) u4freeDefault(block);
  block = nullptr;
}

char* ItemsOf(void* block) { return static_cast<char*>(block) + sizeof(LINK4); }

void* TakeBlock(SORT4& sort) {
  void* block = mem4allocDefault(sort.blockPool);
  if (block) l4add(&sort.blocks, block);
  return block;
}

// When memory is out, the runs stay as short as the slots that there are.
void AddSlots(SORT4& sort) {
  void* block = TakeBlock(sort);
  if (!block) sort.slotsMax = sort.slotsAvailable;
  for (int i = 0; i < sort.itemsPerBlock && sort.slotsAvailable < sort.slotsMax; ++i) {
    sort.slots[sort.slotsAvailable++] = ItemsOf(block) + i * sort.itemLength;
  }
}

void SortSlots(SORT4& sort) {
  std::sort(sort.slots, sort.slots + sort.slotsUsed,
            [&](const char* item, const char* other) { return Precedes(sort, item, other); });
}

int SpoolBufferSize(const ENV4* env) { return std::max(env->sortBufferSize, kMinSpoolBuffer); }

int SpoolRun(SORT4& sort) {
  SortSlots(sort);
  if (sort.runsWritten == 0) {
    if (int result = file4tempLow(&sort.spool, sort.env, true, true, nullptr)) return result;
    file4seqWriteInit(&sort.spoolWriter, &sort.spool, 0, sort.spoolBuffer,
                      SpoolBufferSize(sort.env));
  }
  for (int i = 0; i < sort.slotsUsed; ++i) {
    if (file4seqWrite(&sort.spoolWriter, sort.slots[i], sort.itemLength) < 0) {
      return sort.env->errorCode;
    }
  }
  sort.spoolLength += int64_t{sort.slotsUsed} * sort.itemLength;
  sort.slotsUsed = 0;
  ++sort.runsWritten;
  return 0;
}

int ReadChunk(SORT4& sort, RUN4& run) {
  run.offset = 0;
  run.filled = std::min<int64_t>(sort.runBufferSize, run.end - run.position);
  const int read = file4read(&sort.spool, run.position, run.buffer, run.filled);
  run.position += read;
  if (read == run.filled) return 0;
  if (env4failed(sort.env)) return sort.env->errorCode;
  return error4reportText(sort.env, kDbErrRead, "s4nextSpoolEntry", sort.spool.name);
}

auto HeapOrder(const SORT4& sort) {
  return [&sort](const RUN4& run, const RUN4& other) {
    return Precedes(sort, other.buffer + other.offset, run.buffer + run.offset);
  };
}

// Shares the memory blocks out among the runs, and reads the beginning of each.
int StartMerge(SORT4& sort) {
  const int runs = sort.runsWritten;
  if (!sort.runs) sort.runs = static_cast<RUN4*>(u4allocLow(runs * sizeof(RUN4)));
  if (!sort.runs) return kDbErrMemory;
  while (sort.blocks.count * sort.itemsPerBlock < runs) {
    if (sort.blocks.count == UINT16_MAX || !TakeBlock(sort)) return kDbErrMemory;
  }
  const int runsPerBlock = (runs + sort.blocks.count - 1) / sort.blocks.count;
  sort.runBufferSize = sort.itemsPerBlock / runsPerBlock * sort.itemLength;

  const int64_t runLength = int64_t{sort.slotsAvailable} * sort.itemLength;
  void* block = nullptr;
  for (int i = 0; i < runs; ++i) {
    if (i % runsPerBlock == 0) block = l4next(&sort.blocks, block);
    sort.runs[i] = {.buffer = ItemsOf(block) + i % runsPerBlock * sort.runBufferSize,
                    .position = i * runLength,
                    .end = std::min((i + 1) * runLength, sort.spoolLength)};
    if (int result = ReadChunk(sort, sort.runs[i])) return result;
  }
  sort.runsLeft = runs;
  std::make_heap(sort.runs, sort.runs + runs, HeapOrder(sort));
  return 0;
}

int AdvanceFrontRun(SORT4& sort) {
  std::pop_heap(sort.runs, sort.runs + sort.runsLeft, HeapOrder(sort));
  RUN4& run = sort.runs[sort.runsLeft - 1];
  run.offset += sort.itemLength;
  if (run.offset == run.filled) {
    if (run.position == run.end) {
      --sort.runsLeft;
      return 0;
    }
    if (int result = ReadChunk(sort, run)) return result;
  }
  std::push_heap(sort.runs, sort.runs + sort.runsLeft, HeapOrder(sort));
  return 0;
}

// Null after the last item, and after an error.
char* NextItem(SORT4& sort) {
  if (sort.runsWritten == 0) {
    return sort.nextSlot < sort.slotsUsed ? sort.slots[sort.nextSlot++] : nullptr;
  }
  if (sort.merging && AdvanceFrontRun(sort) < 0) return nullptr;
  sort.merging = true;
  return sort.runsLeft > 0 ? sort.runs[0].buffer + sort.runs[0].offset : nullptr;
}

int TakeMemory(SORT4& sort) {
  ENV4* env = sort.env;
  const int blockArea = std::max<int>(env->sortPoolSize - sizeof(LINK4), sort.itemLength);
  sort.itemsPerBlock = blockArea / sort.itemLength;
  sort.blockPool = mem4createDefault(nullptr, 1, sizeof(LINK4) + blockArea, 1, true);
  sort.spoolBuffer = static_cast<char*>(u4allocLow(SpoolBufferSize(env)));
  sort.slotsMax = std::max(env->sortPoolSize / kPoolBytesPerSlot, kMinSlots);
  for (; sort.slotsMax >= kMinSlots; sort.slotsMax /= 2) {
    sort.slots = static_cast<char**>(u4allocLow(sort.slotsMax * sizeof(char*)));
    if (sort.slots) break;
  }
  return sort.blockPool && sort.spoolBuffer && sort.slots ? 0 : kDbErrMemory;
}

// May be tried again after kDbErrMemory.
int EndInput(SORT4& sort) {
  if (sort.runsWritten == 0) {
    SortSlots(sort);
    Release(sort.spoolBuffer);
    return 0;
  }
  if (sort.slots) {
    if (int result = SpoolRun(sort)) return result;
    if (int result = file4seqWriteFlush(&sort.spoolWriter)) return result;
    Release(sort.spoolBuffer);
    Release(sort.slots);
  }
  return StartMerge(sort);
}

// Takes back the cache's memory, or else a relation's bitmaps. The cache may start again by itself.
bool FindMemory(ENV4* env, RELATE4* relation) {
  if (!env4optYield(env)) return relation && relate4freeBitmaps(relation);
  env->optAutoStart = true;
  return true;
}

template <typename Attempt>
int Insist(ENV4* env, RELATE4* relation, Location4 location, Attempt attempt) {
  constexpr int kSourcesOfMemory = 2;
  int result = attempt();
  for (int i = 0; i < kSourcesOfMemory && result == kDbErrMemory && FindMemory(env, relation);
       ++i) {
    result = attempt();
  }
  return result == kDbErrMemory ? error4report(env, result, location) : result;
}

}  // namespace

int sort4init(SORT4* sort, ENV4* env, int sortLength, int infoLength) {
  if (!sort || !env) return error4report(env, kDbErrNull, "sort4init");
  if (sortLength < 0 || infoLength < 0) return error4report(env, kDbErrParameter, "sort4init");
  *sort = {};
  if (env4failed(env)) return kDbErrUnacknowledged;
  *sort = {.env = env,
           .compare = memcmp,
           .sortLength = sortLength,
           .infoLength = infoLength,
           .itemLength = sortLength + kRecNoSize + infoLength};
  const int result = TakeMemory(*sort);
  if (result < 0) sort4free(sort);
  return result;
}

int sort4put(SORT4* sort, int32_t recNo, const void* key, const void* info) {
  if (!sort || !sort->slots || !key || recNo < 0) {
    return error4report(sort ? sort->env : nullptr, kDbErrParameter, "sort4put");
  }
  if (env4failed(sort->env)) return kDbErrUnacknowledged;
  if (sort->slotsUsed == sort->slotsAvailable && sort->slotsAvailable < sort->slotsMax) {
    AddSlots(*sort);
  }
  if (sort->slotsAvailable == 0) return error4report(sort->env, kDbErrMemory, "sort4put");
  if (sort->slotsUsed == sort->slotsAvailable) {
    if (int result = SpoolRun(*sort)) return result;
  }
  char* item = sort->slots[sort->slotsUsed++];
  memcpy(item, key, sort->sortLength);
  memcpy(item + sort->sortLength, &recNo, kRecNoSize);
  if (info) memcpy(item + sort->sortLength + kRecNoSize, info, sort->infoLength);
  return 0;
}

int sort4getInit(SORT4* sort) {
  if (!sort || !sort->env) return error4report(nullptr, kDbErrNull, "sort4getInit");
  if (env4failed(sort->env)) return kDbErrUnacknowledged;
  const int result = EndInput(*sort);
  if (result < 0) sort4free(sort);
  return result;
}

int sort4get(SORT4* sort, int32_t* recNo, void** key, void** info) {
  if (!sort) return error4report(nullptr, kDbErrNull, "sort4get");
  ENV4* env = sort->env;
  if (!env) return kDbSortDone;
  if (env4failed(env)) return kDbErrUnacknowledged;
  char* item = NextItem(*sort);
  if (!item) {
    sort4free(sort);
    return env4failed(env) ? env->errorCode : kDbSortDone;
  }
  *recNo = RecNoOf(*sort, item);
  *key = item;
  *info = item + sort->sortLength + kRecNoSize;
  return 0;
}

void sort4free(SORT4* sort) {
  Release(sort->spoolBuffer);
  Release(sort->slots);
  Release(sort->runs);
  if (sort->spool.env) file4close(&sort->spool);
  mem4dropUse(sort->blockPool);
  *sort = {};
}

int sort4initFree(SORT4* sort, ENV4* env, int sortLength, int infoLength, RELATE4* relation) {
  return Insist(env, relation, "sort4initFree",
                [&] { return sort4init(sort, env, sortLength, infoLength); });
}

int sort4getInitFree(SORT4* sort, RELATE4* relation) {
  if (!sort || !sort->env) return error4report(nullptr, kDbErrNull, "sort4getInitFree");
  if (env4failed(sort->env)) return kDbErrUnacknowledged;
  const int result =
      Insist(sort->env, relation, "sort4getInitFree", [&] { return EndInput(*sort); });
  if (result < 0) sort4free(sort);
  return result;
}
