// A first-fit allocator over a free list kept in address order.
//
// For AddressSanitizer everything in a pool is poisoned except the fields of the headers, the links
// of free blocks, and the data, tail and name of allocated ones.

#include "vaun/core/memory/memory_pool.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

#include "vaun/core/memory/poison.h"
#include "vaun/core/threads/critsect.h"

namespace {

struct FreeBlock : MEMBLOCK {
  FreeBlock* next_free;
  FreeBlock* prev_free;
};

// The data of a pool's low boundary block, and so below every other block.
struct MEMPOOL {
  char name[8];
  MEMBLOCK* first;
  MEMBLOCK* last;
  FreeBlock head;  // of the circular free list
  int block_alignment;
  int start_alignment;
  int tail_bytes;
  int flags;
  CRITSECT* lock;
  void (*callback)();
};

constexpr ptrdiff_t kHeaderSize = sizeof(MEMBLOCK);
constexpr ptrdiff_t kLinksSize = sizeof(FreeBlock) - sizeof(MEMBLOCK);
constexpr int kLeastAlignment = alignof(MEMBLOCK);
constexpr ptrdiff_t kLeastResize = 8;
constexpr ptrdiff_t kLargestSize = std::numeric_limits<int32_t>::max();
constexpr ptrdiff_t kLargestWaste = 64;  // a remainder up to this stays inside its block
constexpr ptrdiff_t kBoundaryNameSize = 16;
constexpr std::array<uint8_t, 4> kEndGuard = {'B', 'E', 'N', 'D'};
constexpr int kClearedTailOffset = 12;
constexpr int kRequestOnlyFlags = ~(kMemNamed | kMemGuarded | kMemFree | kMemBoundary);

std::array<MEMPOOL*, kMemPoolCount> pools;

MEMPOOL* PoolOf(int flags) { return pools[flags & kMemPoolMask]; }

uintptr_t AddressOf(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }
uintptr_t RoundDown(uintptr_t value, uintptr_t alignment) { return value & ~(alignment - 1); }
uintptr_t RoundUp(uintptr_t value, uintptr_t alignment) {
  return RoundDown(value + alignment - 1, alignment);
}

bool IsFree(const MEMBLOCK* block) { return block->flags & kMemFree; }
ptrdiff_t RoomOf(const MEMBLOCK* block) { return block->span - kHeaderSize; }

// The room that a block needs behind its header: enough for the links that it has once it is free.
ptrdiff_t RoomFor(const MEMPOOL& pool, ptrdiff_t size, int trailing) {
  const ptrdiff_t contents = std::max(size + trailing, kLinksSize);
  return RoundUp(kHeaderSize + contents, pool.block_alignment) - kHeaderSize;
}

// Headers and their neighbours.

MEMBLOCK* PlaceHeader(void* address) {
  Unpoison(address, kHeaderSize);
  auto* block = new (address) MEMBLOCK{};
  Poison(&block->fence_below, sizeof block->fence_below);
  Poison(&block->fence_above, sizeof block->fence_above);
  return block;
}

void Adjoin(MEMBLOCK* lower, MEMBLOCK* upper) {
  lower->span = AddressOf(upper) - AddressOf(lower);
  upper->span_back = lower->span;
}

// Starts a new block `offset` bytes above `block`.
MEMBLOCK* Split(MEMBLOCK* block, ptrdiff_t offset) {
  MEMBLOCK* upper = PlaceHeader(block->at(offset));
  Adjoin(upper, block->next());
  Adjoin(block, upper);
  return upper;
}

void AbsorbNext(MEMBLOCK* block) {
  MEMBLOCK* absorbed = block->next();
  Adjoin(block, absorbed->next());
  absorbed->tag = MemTag::kAbsorbed;
  Poison(absorbed, kHeaderSize);
}

// The free list.

void Unlist(MEMBLOCK* header) {
  auto* block = static_cast<FreeBlock*>(header);
  block->prev_free->next_free = block->next_free;
  block->next_free->prev_free = block->prev_free;
  block->flags &= ~kMemFree;
  Poison(block->data(), kLinksSize);
}

// The last member of the list that lies below `block`, found from whichever end is nearer.
FreeBlock* FreeBlockBelow(MEMPOOL& pool, const MEMBLOCK* block) {
  const uintptr_t address = AddressOf(block);
  const uintptr_t lowest = AddressOf(pool.head.next_free);
  const uintptr_t highest = AddressOf(pool.head.prev_free);
  FreeBlock* below = &pool.head;
  if (address > lowest + (highest - lowest) / 2) {
    do below = below->prev_free;
    while (AddressOf(below) > address);
  } else {
    while (below->next_free != &pool.head && AddressOf(below->next_free) < address) {
      below = below->next_free;
    }
  }
  return below;
}

void Enlist(MEMPOOL& pool, MEMBLOCK* header) {
  Unpoison(header->data(), kLinksSize);
  auto* block = static_cast<FreeBlock*>(header);
  block->tag = MemTag::kFree;
  block->flags |= kMemFree;
  block->size = RoomOf(block);
  block->prev_free = FreeBlockBelow(pool, block);
  block->next_free = block->prev_free->next_free;
  block->prev_free->next_free = block;
  block->next_free->prev_free = block;
}

FreeBlock* FindFree(MEMPOOL& pool, ptrdiff_t room, int flags) {
  const auto step = flags & kMemTop ? &FreeBlock::prev_free : &FreeBlock::next_free;
  FreeBlock* best = nullptr;
  for (FreeBlock* block = pool.head.*step; block != &pool.head; block = block->*step) {
    if (block->size < room) continue;
    if (!(flags & kMemLargest)) return block;
    if (!best || block->size > best->size) best = block;
  }
  return best;
}

// Cutting and freeing.

// Keeps the bottom of a block and frees the rest, if that is worth a block.
void KeepBottom(MEMPOOL& pool, MEMBLOCK* block, ptrdiff_t room) {
  if (RoomOf(block) - room > kLargestWaste) Enlist(pool, Split(block, kHeaderSize + room));
}

MEMBLOCK* KeepTop(MEMPOOL& pool, MEMBLOCK* block, ptrdiff_t room) {
  const ptrdiff_t spare = RoundDown(RoomOf(block) - room, pool.block_alignment);
  if (spare <= kLargestWaste) return block;
  MEMBLOCK* top = Split(block, spare);
  block->flags = 0;
  Enlist(pool, block);
  return top;
}

void Occupy(const MEMPOOL& pool, MEMBLOCK* block, const char* name, int size, int flags) {
  block->tag = MemTag::kAllocated;
  block->flags = flags | (pool.flags & (name ? kMemGuarded | kMemNamed : kMemGuarded));
  block->size = size;
  Unpoison(block->data(), size + MEM_tailsize(name, pool.flags));

  uint8_t* tail = block->data() + size;
  if (block->flags & kMemGuarded) std::ranges::copy(kEndGuard, tail);
  if (block->flags & kMemClearTail && pool.tail_bytes >= kClearedTailOffset + 4) {
    std::memset(tail + kClearedTailOffset, 0, 4);
  }
  if (block->flags & kMemNamed) std::memcpy(tail + pool.tail_bytes, name, std::strlen(name) + 1);
}

// Returns the free block that `block` has become part of.
MEMBLOCK* Release(MEMPOOL& pool, MEMBLOCK* block) {
  Poison(block->data(), RoomOf(block));
  if (IsFree(block->next())) {
    Unlist(block->next());
    AbsorbNext(block);
  }
  if (IsFree(block->prev())) {
    block = block->prev();
    Unlist(block);
    AbsorbNext(block);
  }
  Enlist(pool, block);
  return block;
}

void OccupyBoundary(const MEMPOOL& pool, MEMBLOCK* block, const char* end, int size, int flags) {
  char name[kBoundaryNameSize];
  std::snprintf(name, sizeof name, "%s %s", pool.name, end);
  Occupy(pool, block, name, size, pool.flags | kMemBoundary | flags);
}

bool LiesInAPool(const MEMBLOCK* block) {
  return std::ranges::any_of(pools, [address = AddressOf(block)](const MEMPOOL* pool) {
    return pool && address >= AddressOf(pool->first) && address < AddressOf(pool->last);
  });
}

bool IsListMember(const FreeBlock* block) {
  if (AddressOf(block) % alignof(FreeBlock) != 0 || !LiesInAPool(block)) return false;
  return block->tag == MemTag::kFree || block->tag == MemTag::kListHead;
}

// Whether a walk may go on from `block` without leaving the pool.
bool HasSoundSpan(const MEMPOOL& pool, MEMBLOCK* block) {
  if (block == pool.last) return block->span == 0;
  const ptrdiff_t left = AddressOf(pool.last) - AddressOf(block);
  return block->span >= kHeaderSize && block->span <= left && block->span % kLeastAlignment == 0 &&
         block->size >= 0 && block->size <= RoomOf(block);
}

}  // namespace

int MEM_createpool(int flags, const char* name, void* base, int size,
                   const MemPoolOptions& options) {
  if (!base || size <= 0) return 0;
  const int block_alignment = std::max(options.block_alignment, kLeastAlignment);
  const int start_alignment = std::max(options.start_alignment, kLeastAlignment);
  const int tail_bytes = std::max<int>(options.tail_bytes, options.guards ? kEndGuard.size() : 0);

  const uintptr_t boundary_size = kHeaderSize + tail_bytes + kBoundaryNameSize;
  const uintptr_t low = RoundUp(AddressOf(base), kLeastAlignment);
  const uintptr_t low_end = low + boundary_size + sizeof(MEMPOOL);
  const uintptr_t middle = RoundUp(low_end + kHeaderSize, start_alignment) - kHeaderSize;
  const uintptr_t high = RoundDown(AddressOf(base) + size - boundary_size, kLeastAlignment);
  if (middle + sizeof(FreeBlock) > high) return 0;

  Poison(reinterpret_cast<void*>(low), high + boundary_size - low);
  MEMBLOCK* first = PlaceHeader(reinterpret_cast<void*>(low));
  Unpoison(first->data(), sizeof(MEMPOOL));
  auto* pool = new (first->data()) MEMPOOL{
      .first = first,
      .last = PlaceHeader(reinterpret_cast<void*>(high)),
      .block_alignment = block_alignment,
      .start_alignment = start_alignment,
      .tail_bytes = tail_bytes,
      .flags = (flags & kMemPoolMask) | (options.guards ? kMemGuarded : 0) |
               (options.names ? kMemNamed : 0),
      .lock = options.locked ? CRITSECT_create() : nullptr,
      .callback = options.callback,
  };
  std::snprintf(pool->name, sizeof pool->name, "%s", name ? name : "");
  pool->head.tag = MemTag::kListHead;
  pool->head.size = kLargestSize;
  pool->head.next_free = pool->head.prev_free = &pool->head;
  pools[flags & kMemPoolMask] = pool;

  Adjoin(first, pool->last);
  OccupyBoundary(*pool, first, "LOW", sizeof(MEMPOOL), 0);
  OccupyBoundary(*pool, pool->last, "HIGH", 0, kMemTop);
  Enlist(*pool, Split(first, middle - low));
  return first->next()->size;
}

int MEM_startupat(void* base, int size) {
  const int free_bytes = MEM_createpool(
      0, "RAM", base, size, {.block_alignment = 16, .start_alignment = 64, .locked = true});
  if (free_bytes) pools[1] = pools[0];
  return free_bytes;
}

bool MEM_deletepool(int number) {
  MEMPOOL* pool = PoolOf(number);
  if (!pool) return false;
  CRITSECT_destroy(pool->lock);
  const uint8_t* end = pool->last->data() + pool->tail_bytes + kBoundaryNameSize;
  Unpoison(pool->first, AddressOf(end) - AddressOf(pool->first));
  *pool = {};
  std::ranges::replace(pools, pool, nullptr);  // the main heap has two slots
  return true;
}

int MEM_resetpools() {
  pools = {};
  return 1;
}

int MEM_freepoolnumber() {
  return std::find(pools.begin() + 1, pools.end(), nullptr) - pools.begin();
}

void* MEM_alloc(const char* name, ptrdiff_t size, int flags) {
  MEMPOOL* pool = PoolOf(flags);
  if (!pool || size < 0 || size > kLargestSize) return nullptr;
  const ptrdiff_t room = RoomFor(*pool, size, MEM_tailsize(name, flags));

  ScopedLock lock(pool->lock);
  MEMBLOCK* block = FindFree(*pool, room, flags);
  if (!block) return nullptr;
  Unlist(block);
  if (flags & kMemTop) {
    block = KeepTop(*pool, block, room);
  } else {
    KeepBottom(*pool, block, room);
  }
  Occupy(*pool, block, name, size, flags & kRequestOnlyFlags);
  return block->data();
}

int MEM_free(void* data) {
  if (!data) return 1;
  MEMBLOCK* block = MEM_blockheader(data);
  MEMPOOL& pool = *PoolOf(block->flags);
  ScopedLock lock(pool.lock);
  Release(pool, block);
  return 1;
}

void MEM_freeall(int flags) {
  MEMPOOL* pool = PoolOf(flags);
  if (!pool) return;
  ScopedLock lock(pool->lock);
  for (MEMBLOCK* block = pool->first->next(); block != pool->last; block = block->next()) {
    if (!IsFree(block)) block = Release(*pool, block);
  }
}

void* MEM_resize(void* data, ptrdiff_t size) {
  MEMBLOCK* block = MEM_blockheader(data);
  MEMPOOL& pool = *PoolOf(block->flags);
  ScopedLock lock(pool.lock);
  if (IsFree(block->next())) {
    Unlist(block->next());
    AbsorbNext(block);
  }

  const int trailing = MEM_tailsize(MEM_blockname(data), block->flags);
  size = size == -1 ? kLargestSize : std::max(size, kLeastResize);
  size = std::min(size, RoomOf(block) - trailing);

  const ptrdiff_t reach = std::max<ptrdiff_t>(size, block->size) + trailing;
  Unpoison(data, reach);
  std::memmove(block->data() + size, block->data() + block->size, trailing);
  Poison(block->data() + size + trailing, reach - size - trailing);
  block->size = size;
  KeepBottom(pool, block, RoomFor(pool, size, trailing));
  return data;
}

MEMBLOCK* MEM_blockheader(const void* data) {
  return static_cast<MEMBLOCK*>(const_cast<void*>(data)) - 1;
}

int MEM_blocksize(const void* data) { return MEM_blockheader(data)->size; }
int MEM_blockflags(const void* data) { return MEM_blockheader(data)->flags; }

const char* MEM_blockname(const void* data) {
  const MEMBLOCK* block = MEM_blockheader(data);
  if (IsFree(block) || !(block->flags & kMemNamed)) return nullptr;
  return static_cast<const char*>(data) + block->size + MEM_pooltail(block->flags);
}

int MEM_pooltail(int flags) { return MEM_tailsize(nullptr, flags); }

int MEM_tailsize(const char* name, int flags) {
  const MEMPOOL* pool = PoolOf(flags);
  if (!pool) return 0;
  return pool->tail_bytes + (name && pool->flags & kMemNamed ? std::strlen(name) + 1 : 0);
}

MEMBLOCK* MEM_firstblock(int pool) { return PoolOf(pool) ? PoolOf(pool)->first : nullptr; }
CRITSECT* MEM_poollock(int pool) { return PoolOf(pool) ? PoolOf(pool)->lock : nullptr; }

int MEM_poollargestfree(int number) {
  MEMPOOL* pool = PoolOf(number);
  if (!pool) return 0;
  ScopedLock lock(pool->lock);
  const FreeBlock* largest = FindFree(*pool, 0, kMemLargest);
  return largest ? largest->size : 0;
}

int MEM_totalfree() {
  MEMPOOL* pool = PoolOf(MEM_defaultflags);
  if (!pool) return 0;
  ScopedLock lock(pool->lock);
  int total = 0;
  for (FreeBlock* block = pool->head.next_free; block != &pool->head; block = block->next_free) {
    total += block->size;
  }
  return total;
}

MemCheck MEM_checkblock(MEMBLOCK* header) {
  switch (header->tag) {
    case MemTag::kListHead: return header->flags & kMemBoundary ? kMemNothingToCheck : kMemDamaged;
    case MemTag::kFree: {
      const auto* block = static_cast<FreeBlock*>(header);
      const bool linked =
          IsFree(block) && IsListMember(block->next_free) && IsListMember(block->prev_free);
      return linked ? kMemIntact : kMemDamaged;
    }
    case MemTag::kAllocated: {
      if (!(header->flags & kMemGuarded)) return kMemNothingToCheck;
      const bool whole =
          std::equal(kEndGuard.begin(), kEndGuard.end(), header->data() + header->size);
      return whole ? kMemIntact : kMemDamaged;
    }
    default: return kMemDamaged;
  }
}

MemCheck MEM_checkpool(int number) {
  MEMPOOL* pool = PoolOf(number);
  if (!pool) return kMemNothingToCheck;
  ScopedLock lock(pool->lock);
  MemCheck result = kMemIntact;
  for (MEMBLOCK* block = pool->first; block && result != kMemDamaged; block = block->next()) {
    result = HasSoundSpan(*pool, block) ? MEM_checkblock(block) : kMemDamaged;
  }
  return result;
}

bool MEM_checkall() {
  for (int pool = 0; pool < kMemPoolCount; ++pool) {
    if (MEM_checkpool(pool) == kMemDamaged) return false;
  }
  return true;
}
