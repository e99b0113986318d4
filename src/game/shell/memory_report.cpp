#include "game/shell/memory_report.h"

#include <cstring>
#include <vector>

#include "platform/file.h"
#include "platform/message_queue.h"
#include "platform/text.h"
#include "platform/window.h"
#include "vaun/core/algorithms/crc.h"
#include "vaun/core/memory/memory_pool.h"
#include "vaun/core/threads/critsect.h"
#include "vaun/display/main_window.h"

namespace {

constexpr char kSeparator[] =
    "\n================================================================\n";
constexpr uintptr_t kListingDataKind = 2;

enum Verdict : char { kIntact = 'Y', kDamaged = 'N', kFreeSpace = '-' };

// The two records of the debug console's message.
struct Totals {
  int32_t free;
  int32_t allocated;
  int32_t block_count;
  int32_t damaged_count;
};

struct Entry {
  char name[64];
  uint32_t address;  // its low half
  int32_t size;
  int32_t span;
  uint32_t flags;
  uint32_t crc;
  Verdict verdict;
  uint8_t padding[3];
};
static_assert(sizeof(Totals) == 16 && sizeof(Entry) == 88 && offsetof(Entry, verdict) == 84);

struct Listing {
  Totals totals = {};
  std::vector<Entry> entries;
};

// Checksums read every block's data, so sums alone go without.
enum class Detail { kSums, kChecksums };

Entry Describe(MEMBLOCK* block, Detail detail) {
  Entry entry = {.address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(block->data())),
                 .size = block->size,
                 .span = block->span,
                 .flags = block->flags};
  if (block->flags & kMemFree) {
    entry.verdict = kFreeSpace;
    platform::CopyText(entry.name, "--SPACE--");
    return entry;
  }
  // The name and the data are found by the size, which a damaged header may not have right.
  entry.verdict = MEM_checkblock(block) == kMemDamaged ? kDamaged : kIntact;
  if (entry.verdict == kDamaged) return entry;
  if (const char* name = MEM_blockname(block->data())) platform::CopyText(entry.name, name);
  if (detail == Detail::kChecksums && block->size > 0 && !(block->flags & kMemBoundary))
    entry.crc = CRC_calc16(block->data(), block->size);
  return entry;
}

bool LeadsOn(MEMBLOCK* damaged) {
  return damaged->span > 0 && damaged->span % alignof(MEMBLOCK) == 0 &&
         MEM_isvalidptr(damaged->next(), sizeof(MEMBLOCK), false) &&
         damaged->next()->span_back == damaged->span;
}

// Made under the pool's lock, and printed or sent without it.
Listing List(int flags, Detail detail) {
  const int pool = flags & kMemPoolMask;
  Listing listing;
  ScopedLock lock(MEM_poollock(pool));
  for (MEMBLOCK* block = MEM_firstblock(pool); block; block = block->next()) {
    const Entry& entry = listing.entries.emplace_back(Describe(block, detail));
    int32_t& sum = entry.verdict == kFreeSpace ? listing.totals.free : listing.totals.allocated;
    sum = static_cast<int32_t>(int64_t{sum} + entry.size);
    ++listing.totals.block_count;
    if (entry.verdict != kDamaged) continue;
    ++listing.totals.damaged_count;
    if (!LeadsOn(block)) break;
  }
  return listing;
}

void Print(const Entry& entry, std::FILE* file) {
  const bool is_free = entry.verdict == kFreeSpace;
  const char* check = entry.verdict == kIntact ? "ok" : "BAD";
  std::fprintf(file, "%-12s %08x %11d %11d %04x %04x %3s\n", is_free ? "   SPACE " : entry.name,
               entry.address, entry.size, entry.span, entry.flags, entry.crc,
               is_free ? "-" : check);
}

}  // namespace

void MEMREPORT_Walk(int flags, int* total_free, int* total_allocated, bool print, std::FILE* file) {
  const Listing listing = List(flags, print ? Detail::kChecksums : Detail::kSums);
  *total_free = listing.totals.free;
  *total_allocated = listing.totals.allocated;
  if (!print) return;
  if (!file) file = stdout;
  std::fputs(kSeparator, file);
  for (const Entry& entry : listing.entries) Print(entry, file);
}

void MEMREPORT_Write(bool to_file) {
  std::FILE* file = to_file ? platform::OpenStream("memdebug.txt", "w") : stdout;
  if (!file) return;
  int free, allocated;
  MEMREPORT_Walk(MEM_defaultflags, &free, &allocated, true, file);
  std::fprintf(file, "\nTOTAL FREE MEMORY: %d ($%08x)\n", free, free);
  std::fprintf(file, "\nTOTAL ALLOCATED MEMORY: %d ($%08x)\n", allocated, allocated);
  std::fputs(kSeparator, file);
  if (to_file) std::fclose(file);
}

void MEMREPORT_Totals(int* total_free, int* total_allocated) {
  MEMREPORT_Walk(MEM_defaultflags, total_free, total_allocated, false, nullptr);
}

int MEMREPORT_TotalFree() { return List(MEM_defaultflags, Detail::kSums).totals.free; }
int MEMREPORT_TotalAllocated() { return List(MEM_defaultflags, Detail::kSums).totals.allocated; }

LRESULT MEMREPORT_SendToConsole() {
  const HWND console = FindWindowA(nullptr, "Kov Debug Console");
  if (!console) return 0;

  const Listing listing = List(MEM_defaultflags, Detail::kChecksums);
  const std::span entries = std::as_bytes(std::span(listing.entries));
  std::vector<std::byte> data(sizeof(Totals) + entries.size());
  std::memcpy(data.data(), &listing.totals, sizeof(Totals));
  std::copy(entries.begin(), entries.end(), data.begin() + sizeof(Totals));

  COPYDATASTRUCT message = {kListingDataKind, static_cast<DWORD>(data.size()), data.data()};
  return SendMessageA(console, WM_COPYDATA, reinterpret_cast<WPARAM>(GRAPH_gethwnd()),
                      reinterpret_cast<LPARAM>(&message));
}
