#include "database/cache/blocks.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "database/base/error.h"
#include "database/table/table.h"

namespace {

constexpr int kNodeSize = 512;
constexpr uint16_t kLeafAttribute = 2;  // and above; branches have 0 or 1
constexpr int kLongRecord = 4096;

CACHE4& CacheOf(const FILE4& file) { return file.env->cache; }

CACHEBLOCK4*& Slot(const FILE4& file, int64_t position) {
  const CACHE4& cache = CacheOf(file);
  return cache
      .slots[(file.cached.hashStart + (position >> cache.blockShift)) & (cache.hashSize - 1)];
}

void Join(CACHEBLOCK4& block, CacheList4 which) {
  CACHELIST4& list = CacheOf(*block.file).lists[which];
  block.list = which;
  l4add(&list.blocks, &block);
  ++list.count;
}

void Leave(CACHEBLOCK4& block) {
  CACHELIST4& list = CacheOf(*block.file).lists[block.list];
  if (list.cutPoint == &block) {
    list.cutPoint = static_cast<CACHEBLOCK4*>(l4prev(&list.blocks, &block));
  }
  l4remove(&list.blocks, &block);
  --list.count;
}

void MoveTo(CACHEBLOCK4& block, CacheList4 which) {
  Leave(block);
  Join(block, which);
}

// The counters may wrap, since only their differences count.
void Age(const CACHE4& cache, CACHELIST4& list) {
  int surplus = list.count - list.minimum;
  for (CACHEBLOCK4* block : Items4<CACHEBLOCK4>(list.blocks)) {
    const bool isOld = cache.accesses - block->stamp >= list.accessAge &&
                       cache.allocations - block->allocation > list.allocationAge;
    if (surplus-- <= 0 && !isOld) break;
    list.cutPoint = block;
  }
}

// With countdowns, a list is aged the more seldom the more its blocks are worth.
void AgeLists(CACHE4& cache, bool withCountdowns) {
  for (int number = 0; number < kDbListCount; ++number) {
    CACHELIST4& list = cache.lists[number];
    if (withCountdowns && --list.countdown > 0) continue;
    if (withCountdowns) list.countdown = number;
    Age(cache, list);
    if (!list.cutPoint) ++list.countdown;
  }
}

CACHELIST4* FirstWithCutPoint(CACHE4& cache) {
  for (CACHELIST4& list : cache.lists) {
    if (list.cutPoint) return &list;
  }
  return nullptr;
}

// When no block is old enough: an ordinary list that is longer than their mean, if there is one.
CacheList4 FullestList(const CACHE4& cache) {
  const auto count = [&](CacheList4 which) { return cache.lists[which].count; };
  const int mean = (count(kDbListOther) + count(kDbListData) + count(kDbListIndex)) / 3;
  if (mean == 0) return count(kDbListDataKept) > 0 ? kDbListDataKept : kDbListIndexKept;
  if (count(kDbListOther) > mean) return kDbListOther;
  return count(kDbListData) > mean ? kDbListData : kDbListIndex;
}

CACHEBLOCK4& ChooseVictim(ENV4* env) {
  CACHE4& cache = env->cache;
  for (bool withCountdowns : {true, false}) {
    if (!FirstWithCutPoint(cache)) AgeLists(cache, withCountdowns);
  }
  const CACHELIST4* list = FirstWithCutPoint(cache);
  if (!list) list = &cache.lists[FullestList(cache)];
  if (list->count == 0) error4report(env, kDbErrStructure, "opt4...()");
  return *static_cast<CACHEBLOCK4*>(l4first(&list->blocks));
}

bool HoldsBranch(const CACHEBLOCK4& block) {
  const int size = CacheOf(*block.file).blockSize;
  if (opt4blockLength(block) < unsigned(size)) return false;
  for (int offset = 0; offset < size; offset += kNodeSize) {
    uint16_t attribute;
    std::memcpy(&attribute, block.data + offset, sizeof attribute);
    if (attribute < kLeafAttribute) return true;
  }
  return false;
}

}  // namespace

CACHEBLOCK4* opt4find(const FILE4& file, int64_t position) {
  CACHEBLOCK4* block = Slot(file, position);
  while (block && (block->file != &file || block->position != position)) block = block->nextInSlot;
  return block;
}

CACHEBLOCK4* opt4take(FILE4& file, int64_t position) {
  CACHE4& cache = CacheOf(file);
  if (!cache.freeBlocks.last) {
    CACHEBLOCK4& victim = ChooseVictim(file.env);
    if (opt4blockWriteOut(victim) != 0) return nullptr;
    opt4release(victim);
  }
  auto* block = static_cast<CACHEBLOCK4*>(l4pop(&cache.freeBlocks));
  *block = {.nextInSlot = std::exchange(Slot(file, position), block),
            .file = &file,
            .data = block->data,
            .position = static_cast<int32_t>(position),
            .allocation = cache.allocations++,
            .stamp = cache.accesses++};
  constexpr CacheList4 kListOfKind[] = {kDbListOther, kDbListData, kDbListIndex, kDbListOther};
  Join(*block, kListOfKind[file.cached.kind]);
  return block;
}

void opt4touch(CACHEBLOCK4& block) {
  CACHE4& cache = CacheOf(*block.file);
  MoveTo(block, block.list);
  if (cache.accesses - block.stamp > cache.accessStep) block.stamp = cache.accesses++;
}

void opt4promote(CACHEBLOCK4& block) {
  if (block.list == kDbListIndex && HoldsBranch(block)) MoveTo(block, kDbListIndexKept);
  if (block.list != kDbListData) return;
  const auto* table = static_cast<const DATA4FILE*>(block.file->cached.owner);
  const bool wasSought = table && table->accessHint == kDbSearching;
  if (block.position == 0 || (wasSought && block.file->cached.recordLength > kLongRecord)) {
    MoveTo(block, kDbListDataKept);
  }
}

void opt4release(CACHEBLOCK4& block) {
  CACHEBLOCK4** link = &Slot(*block.file, block.position);
  while (*link != &block) link = &(*link)->nextInSlot;
  *link = block.nextInSlot;
  Leave(block);
  l4add(&CacheOf(*block.file).freeBlocks, &block);
  block.file = nullptr;
}

unsigned opt4blockLength(const CACHEBLOCK4& block) {
  const FILE4& file = *block.file;
  return std::clamp<int64_t>(file.cached.length - block.position, 0, CacheOf(file).blockSize);
}
