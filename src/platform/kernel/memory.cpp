#include "platform/memory.h"

#include <sanitizer/asan_interface.h>
#include <sys/mman.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/kernel/object.h"
#include "platform/kernel/pages.h"

using namespace platform;

namespace {

struct Regions {
  std::mutex mutex;
  std::map<const void*, size_t> sizes;
};

}  // namespace

namespace platform {

void* MapPages(size_t size, int protection, int flags, int descriptor) {
  void* const pages = mmap(nullptr, size, protection, flags, descriptor, 0);
  if (pages == MAP_FAILED) return Fail<void*>(ERROR_NOT_ENOUGH_MEMORY);
  auto& regions = Immortal<Regions>();
  std::scoped_lock lock(regions.mutex);
  regions.sizes[pages] = size;
  return pages;
}

BOOL UnmapPages(const void* pages) {
  auto& regions = Immortal<Regions>();
  std::scoped_lock lock(regions.mutex);
  const auto region = regions.sizes.extract(pages);
  if (!region) return Fail(ERROR_INVALID_PARAMETER);
  // A heap that lived here may have poisoned it, and the addresses will be used again.
  ASAN_UNPOISON_MEMORY_REGION(pages, region.mapped());
  return munmap(const_cast<void*>(pages), region.mapped()) == 0;
}

}  // namespace platform

void* VirtualAlloc(void* address, size_t size, DWORD, DWORD) {
  if (address) return Fail<void*>(ERROR_INVALID_PARAMETER);
  return MapPages(size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1);
}

BOOL VirtualFree(void* address, size_t, DWORD) { return UnmapPages(address); }

HGLOBAL GlobalAlloc(UINT flags, size_t size) {
  return flags & GMEM_ZEROINIT ? std::calloc(1, size) : std::malloc(size);
}

HGLOBAL GlobalFree(HGLOBAL block) {
  std::free(block);
  return nullptr;
}

void GlobalMemoryStatus(MEMORYSTATUS* status) {
  struct sysinfo host = {};
  sysinfo(&host);
  status->dwTotalPhys = host.totalram * host.mem_unit;
  // The host fills idle memory with its file cache and gives it back on demand.
  status->dwAvailPhys = std::max(host.freeram + host.bufferram, host.totalram / 4) * host.mem_unit;
  status->dwTotalPageFile = status->dwTotalPhys + host.totalswap * host.mem_unit;
  status->dwAvailPageFile = status->dwAvailPhys + host.freeswap * host.mem_unit;
}

void GetSystemInfo(SYSTEM_INFO* info) { info->dwPageSize = sysconf(_SC_PAGESIZE); }
