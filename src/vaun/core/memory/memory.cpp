// The main heap's memory, whole pages, and the calls that use the default pool.

#include "vaun/core/memory/memory.h"

#include <cstdlib>
#include <limits>
#include <utility>

#include "platform/memory.h"
#include "vaun/core/diagnostics/exit.h"
#include "vaun/core/memory/memory_pool.h"

int MEM_defaultflags = 0;

namespace {

constexpr int kMainHeapSize = 32 << 20;

void* main_heap;  // only memory that came from malloc

int PageSize() {
  static const int page_size = [] {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwPageSize;
  }();
  return page_size;
}

}  // namespace

int MEM_startup() { return MEM_startupsize(kMainHeapSize); }

int MEM_startupsize(int size) {
  SYS_atexit(MEM_shutdown);
  void* memory = size > 0 ? std::malloc(size) : nullptr;
  const int free_bytes = MEM_startupat(memory, size);
  if (!free_bytes) {
    std::free(memory);
  } else if (!main_heap) {
    main_heap = memory;
  }
  return free_bytes;
}

void MEM_shutdown() { std::free(std::exchange(main_heap, nullptr)); }

void* MEM_getblock(const char* name, ptrdiff_t size, int flags) {
  return MEM_alloc(name, size, flags);
}
void* MEM_stdalloc(ptrdiff_t size) { return MEM_alloc(nullptr, size, MEM_defaultflags); }
void MEM_stdfree(void* data) { MEM_free(data); }
int MEM_largestfree() { return MEM_poollargestfree(MEM_defaultflags); }

bool MEM_isvalidptr(const void* address, size_t length, bool for_write) {
  if (IsBadReadPtr(address, length)) return false;
  return !for_write || !IsBadWritePtr(const_cast<void*>(address), length);
}

void* PAGE_alloc(int* size) {
  const int page = PageSize();
  if (*size <= 0 || *size > std::numeric_limits<int>::max() - page) return nullptr;
  *size = (*size + page - 1) / page * page;
  return VirtualAlloc(nullptr, *size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

bool PAGE_free(void* address) { return VirtualFree(address, 0, MEM_RELEASE); }
