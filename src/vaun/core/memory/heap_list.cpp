#include "vaun/core/memory/heap_list.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/memory.h"
#include "vaun/core/algorithms/crc.h"
#include "vaun/core/diagnostics/print.h"
#include "vaun/core/memory/memory_pool.h"
#include "vaun/core/threads/critsect.h"

namespace {

constexpr size_t kNameLength = 12;
constexpr int kRuleLength = 64;

// By MemCheck.
constexpr const char* kGuardStates[] = {"BAD", "ok", "-"};

// What follows the data of a block with kMemCallSite.
struct [[gnu::packed]] CallSiteTail {
  char guard[4];
  const char* file;
  int32_t line;
};

void PrintRule(char mark) {
  PRINT_channel(kChannelAlert, "%s\n", std::string(kRuleLength, mark).c_str());
}

const char* ListedName(MEMBLOCK* block) {
  if (block->flags & kMemFree) return "   SPACE ";
  const char* name = MEM_blockname(block->data());
  if (!name) return "";
  const size_t length = std::strlen(name);
  return name + length - std::min(length, kNameLength);
}

void PrintCallSite(MEMBLOCK* block, const char* format) {
  if (MEM_pooltail(block->flags) < static_cast<int>(sizeof(CallSiteTail))) return;
  CallSiteTail tail;
  std::memcpy(&tail, block->data() + block->size, sizeof tail);
  if (!tail.file) return;
  if (IsBadReadPtr(tail.file, 4)) return PRINT_channel(kChannelAlert, "invalid callfile");
  PRINT_channel(kChannelAlert, format, tail.file, tail.line);
}

void PrintBlock(MEMBLOCK* block, const char* line_format, const char* call_site_format) {
  const bool has_data = !(block->flags & (kMemFree | kMemBoundary));
  const unsigned crc = has_data && block->size ? CRC_calc16(block->data(), block->size) : 0;
  PRINT_channel(kChannelAlert, line_format, ListedName(block),
                reinterpret_cast<unsigned long>(block->data()),
                static_cast<unsigned long>(block->size), static_cast<unsigned long>(block->span),
                unsigned{block->flags}, crc, kGuardStates[MEM_checkblock(block)]);
  if (has_data && (block->flags & kMemCallSite)) PrintCallSite(block, call_site_format);
  PRINT_channel(kChannelAlert, "\n");
}

}  // namespace

void HEAP_list(int pool, const char* line_format, const char* call_site_format) {
  pool &= kMemPoolMask;
  PRINT_channel(kChannelAlert, "\n");
  PrintRule('=');
  PRINT_channel(kChannelAlert,
                "name          address        size        next type  crc sentinel\n");
  PrintRule('-');

  const ScopedLock lock(MEM_poollock(pool));
  long free_bytes = 0;
  for (MEMBLOCK* block = MEM_firstblock(pool); block; block = block->next()) {
    if (block->flags & kMemFree) free_bytes += block->size;
    PrintBlock(block, line_format, call_site_format);
  }
  PRINT_channel(kChannelAlert, "\nTOTAL FREE MEMORY: %ld ($%08lx)\n", free_bytes, free_bytes);
  PrintRule('=');
}

void HEAP_dump() { HEAP_list(MEM_defaultflags, "%-12s %08lx %11lu %11lu %04x %04x %3s", " %s.%d"); }
