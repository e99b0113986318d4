#include "vaun/file/archives/crc_trailer.h"

#include <cstring>

#include "vaun/core/algorithms/bytes.h"
#include "vaun/core/algorithms/crc.h"
#include "vaun/core/memory/memory.h"

namespace {

constexpr int kTrailerSize = 12;
constexpr int kCrcOffset = 8;
// The heap shrinks no block below this many bytes.
constexpr int kLeastShrunkSize = 8;

// A content shorter than the least shrunk block moves to a block of its own length, so that the
// caller, who takes the block's size for the file's, never sees the trailer's bytes as content.
void* CutTo(void* block, int length) {
  if (length >= kLeastShrunkSize) return MEM_resize(block, length);
  void* exact = MEM_alloc(MEM_blockname(block), length, MEM_blockflags(block));
  if (!exact) return nullptr;
  std::memcpy(exact, block, length);
  MEM_free(block);
  return exact;
}

}  // namespace

void* loadfile(void* block, const char* /*name*/) {
  if (!block) return nullptr;
  const int length = MEM_blocksize(block) - kTrailerSize;
  if (length < 0) return block;
  const uint8_t* trailer = static_cast<const uint8_t*>(block) + length;
  if (std::memcmp(trailer, "CRCF", 4) != 0) return block;
  if (BYTES_getle(trailer + kCrcOffset, 4) != CRC_calc16(block, length)) return nullptr;
  return CutTo(block, length);
}
