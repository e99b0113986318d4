// The tagged heap, and fills and copies over plain memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// The flags word of a request and of the block that it yields.
constexpr int kMemPoolMask = 0x000F;   // the pool's number
constexpr int kMemTop = 0x0010;        // placed from the top of the pool, as temporary buffers are
constexpr int kMemLargest = 0x0020;    // cut from the largest free block, not the first that fits
constexpr int kMemNamed = 0x0100;      // the name is stored behind the tail
constexpr int kMemGuarded = 0x0200;    // "BEND" follows the data
constexpr int kMemCallSite = 0x0400;   // the tail holds a call-site record
constexpr int kMemClearTail = 0x0800;  // the fourth word of the tail starts as zero
constexpr int kMemFree = 0x4000;
constexpr int kMemBoundary = 0x8000;  // the first or last block of a pool

// The flags that most requests pass. Set during start-up only.
extern int MEM_defaultflags;

// Lays the main heap (pools 0 and 1) over 32 MB, over `size` bytes, or over the caller's memory.
// Each returns the free bytes, 0 on failure. The first two have MEM_shutdown run at exit.
int MEM_startup();
int MEM_startupsize(int size);
int MEM_startupat(void* base, int size);
void MEM_shutdown();

// A block of `size` uninitialised bytes, 16-aligned, or null; nothing is reported. `name` says what
// it is for and may be null. The main heap serves any thread.
void* MEM_alloc(const char* name, ptrdiff_t size, int flags);
void* MEM_getblock(const char* name, ptrdiff_t size, int flags);

// Frees a block; null is ignored. Returns 1.
int MEM_free(void* data);

// Grows or shrinks a block in place, as far as the free space behind it allows; -1 takes all of
// that space. MEM_blocksize tells the outcome. Returns `data`.
void* MEM_resize(void* data, ptrdiff_t size);

// An unnamed block with the default flags.
void* MEM_stdalloc(ptrdiff_t size);
void MEM_stdfree(void* data);

// Owns a block: MemPtr<uint8_t> buffer(static_cast<uint8_t*>(MEM_alloc(...))). Runs no destructor.
struct MemDeleter {
  void operator()(void* data) const { MEM_free(data); }
};
template <typename T>
using MemPtr = std::unique_ptr<T, MemDeleter>;

int MEM_blocksize(const void* data);
int MEM_blockflags(const void* data);
const char* MEM_blockname(const void* data);  // null where the pool stores no names

// The free space of the default pool.
int MEM_largestfree();
int MEM_totalfree();

// Whether every block of every pool is intact.
bool MEM_checkall();

// Whether `length` bytes can be read and, if asked, written.
bool MEM_isvalidptr(const void* address, size_t length, bool for_write);

// Zeroed whole pages from the system; `*size` is rounded up to what was taken. Null on failure.
void* PAGE_alloc(int* size);
bool PAGE_free(void* address);

// Copies. A length below 1 does nothing, here and in the fills.
void MEM_copy(void* destination, const void* source, ptrdiff_t length);  // no overlap
void MEM_move(void* destination, const void* source, ptrdiff_t length);
void MEM_bcopy(const void* source, void* destination, ptrdiff_t length);  // MEM_move, source first
void* MEM_copyalignsrc(void* destination, const void* source, ptrdiff_t length);  // returns the end

// Fills `length` bytes. A pattern repeats evenly only from an address aligned to its width.
void MEM_set(void* destination, uint32_t pattern, ptrdiff_t length);
void MEM_fill8(void* destination, ptrdiff_t length, uint8_t value);
void MEM_fill16(void* destination, ptrdiff_t length, uint16_t value);
void MEM_fill32(void* destination, ptrdiff_t length, uint32_t value);
void MEM_clear(void* destination, ptrdiff_t length);
