#include "vaun/file/crc_trailer.h"

#include <cstring>

#include "vaun/core/bytes.h"
#include "vaun/core/crc.h"
#include "vaun/core/memory.h"

namespace {

constexpr int kTrailerSize = 12;
constexpr int kCrcOffset = 8;

}  // namespace

void* loadfile(void* block, const char* /*name*/) {
  if (!block) return nullptr;
  const int length = MEM_blocksize(block) - kTrailerSize;
  if (length < 0) return block;
  const uint8_t* trailer = static_cast<const uint8_t*>(block) + length;
  if (std::memcmp(trailer, "CRCF", 4) != 0) return block;
  if (BYTES_getle(trailer + kCrcOffset, 4) != CRC_calc16(block, length)) return nullptr;
  return MEM_resize(block, length);
}
