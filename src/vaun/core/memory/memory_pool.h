// Pools laid over their owner's memory, and the view of a pool that listings and checks need.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vaun/core/memory/memory.h"

struct CRITSECT;

constexpr int kMemPoolCount = 16;

enum class MemTag : uint16_t {
  kAbsorbed = 0,
  kAllocated = 'M' | 'B' << 8,
  kFree = 'F' | 'B' << 8,
  kListHead = 'S' | 'B' << 8,
};

// The header in front of every block's data.
struct alignas(16) MEMBLOCK {
  uint64_t fence_below;  // never touched, so that AddressSanitizer can watch both edges of the data
  MemTag tag;
  uint16_t flags;
  int32_t size;       // as asked for; of a free block, all of its room
  int32_t span;       // bytes from this header to the next, 0 in the last block
  int32_t span_back;  // bytes from the previous header to this, 0 in the first block
  uint64_t fence_above;

  uint8_t* data() { return reinterpret_cast<uint8_t*>(this + 1); }
  MEMBLOCK* next() { return span ? at(span) : nullptr; }
  MEMBLOCK* prev() { return span_back ? at(-span_back) : nullptr; }
  MEMBLOCK* at(ptrdiff_t offset) {
    return reinterpret_cast<MEMBLOCK*>(reinterpret_cast<uint8_t*>(this) + offset);
  }
};

// How a pool lays out its blocks. Alignments are powers of two and count as at least 16.
struct MemPoolOptions {
  int block_alignment = 16;      // of each block's data
  int start_alignment = 16;      // of the first free block's data
  int tail_bytes = 0;            // behind each block's data; at least four with guards
  bool guards = false;           // a mark behind each block's data that MEM_checkblock reads
  bool names = false;            // each block keeps the name that it was asked for under
  bool locked = false;           // every call on the pool takes a lock of its own
  bool reserved = false;         // no effect
  void (*callback)() = nullptr;  // kept with the pool, never called
};

// Lays pool `flags & 15` over the memory and returns its free bytes, 0 if the memory is too small.
// Make a pool before another thread uses its number.
int MEM_createpool(int flags, const char* name, void* base, int size,
                   const MemPoolOptions& options);

// Forgets a pool, whose memory stays with its owner. False if there is none of that number.
bool MEM_deletepool(int pool);

// Forgets every pool. Returns 1.
int MEM_resetpools();

// Frees every block of pool `flags & 15`.
void MEM_freeall(int flags);

// The lowest unused pool number from 1 up, or kMemPoolCount when there is none.
int MEM_freepoolnumber();

int MEM_poollargestfree(int pool);

// The bytes that follow each block's data in pool `flags & 15`, without and with a stored name.
int MEM_pooltail(int flags);
int MEM_tailsize(const char* name, int flags);

MEMBLOCK* MEM_blockheader(const void* data);

// Where a walk of a pool begins, and the lock to hold meanwhile. Each is null if there is none.
MEMBLOCK* MEM_firstblock(int pool);
CRITSECT* MEM_poollock(int pool);

enum MemCheck { kMemDamaged = 0, kMemIntact = 1, kMemNothingToCheck = 2 };

MemCheck MEM_checkblock(MEMBLOCK* header);

// Checks a pool's blocks up to the first damaged one, and returns the last result.
MemCheck MEM_checkpool(int pool);
