#include "sound/arena.h"

#include <algorithm>
#include <cstring>

#include "sound/sound.h"

namespace sound {
namespace {

constexpr size_t kAlignment = 16;

struct Block {
  uint32_t offset;
  uint32_t size;
};

struct Arena {
  uint8_t* base = nullptr;
  size_t size = 0;
  size_t blocks = 0;
  size_t least_headroom = 0;

  size_t UsableEnd() const { return size - blocks * sizeof(Block); }
  // In descending order of offset, since the table grows downward.
  std::span<Block> Table() const { return {reinterpret_cast<Block*>(base + UsableEnd()), blocks}; }
} arena;

}  // namespace

void OpenArena(void* block, int size) {
  size_t room = block ? std::max(size, 0) : 0;
  if (room) std::memset(block, 0, room);
  if (!std::align(kAlignment, 0, block, room)) room = 0;
  room -= room % kAlignment;
  arena = {.base = static_cast<uint8_t*>(block), .size = room, .least_headroom = room};
}

void* Allocate(size_t size) {
  size = (std::max<size_t>(size, 1) + kAlignment - 1) / kAlignment * kAlignment;
  const std::span<Block> table = arena.Table();
  size_t offset = 0;
  size_t above = table.size();
  for (; above > 0 && table[above - 1].offset - offset < size; --above)
    offset = table[above - 1].offset + table[above - 1].size;

  // The table's new entry needs room even when the block goes into a gap.
  const size_t top = above > 0 ? table[0].offset + table[0].size : offset + size;
  if (top + sizeof(Block) > arena.UsableEnd()) return nullptr;

  ++arena.blocks;
  std::copy_n(table.begin(), above, arena.Table().begin());
  arena.Table()[above] = {static_cast<uint32_t>(offset), static_cast<uint32_t>(size)};
  arena.least_headroom = std::min(arena.least_headroom, arena.UsableEnd() - top);
  return arena.base + offset;
}

int Free(void* block) {
  const std::span<Block> table = arena.Table();
  const auto entry = std::ranges::find_if(
      table, [=](const Block& candidate) { return arena.base + candidate.offset == block; });
  if (entry == table.end()) return kSoundBadHandle;
  std::copy_backward(table.begin(), entry, entry + 1);
  --arena.blocks;
  return 0;
}

int PeakArenaPercent() { return (arena.size - arena.least_headroom) * 100 / arena.size; }

}  // namespace sound
