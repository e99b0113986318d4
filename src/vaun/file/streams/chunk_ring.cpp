#include "vaun/file/streams/chunk_ring.h"

#include <cstring>

#include "vaun/core/algorithms/bytes.h"

namespace file {
namespace {

constexpr int kHeaderSize = sizeof(STREAMCHUNK);

// The two tags that the ring keeps for itself.
constexpr uint32_t kWrapTag = 0xFFFFFFFF;
constexpr uint32_t kReleasedTag = 0xFFFFFFFE;

}  // namespace

bool ChunkRing::Contains(const STREAMCHUNK* chunk) const {
  return reinterpret_cast<uintptr_t>(chunk) - reinterpret_cast<uintptr_t>(memory_.data()) <
         memory_.size();
}

// The last bytes are kept for a wrap marker, and the write point never meets the consume point.
int ChunkRing::FreeBytes() const {
  return consume_ > write_ ? consume_ - write_ - 1 : size() - write_ - kHeaderSize;
}

// Moves the start of an incomplete chunk to the ring's start.
void ChunkRing::Wrap() {
  const int uncut = write_ - parse_;
  std::memmove(memory_.data(), &memory_[parse_], uncut);
  if (consume_ == parse_) {
    consume_ = 0;
  } else {
    BYTES_putle(BYTES_putle(At(parse_), kWrapTag, 4), kHeaderSize, 4);
  }
  parse_ = 0;
  write_ = uncut;
}

std::span<uint8_t> ChunkRing::MakeRoom() {
  Reclaim();
  const bool drained = reclaimed_ == cut_;
  const bool fits_at_start = drained || (consume_ <= write_ && consume_ > write_ - parse_);
  if (FreeBytes() < kStreamReadSize && fits_at_start) Wrap();

  // With no chunk left to release, a chunk nearly as large as the ring ends with a smaller read.
  if (FreeBytes() < kStreamReadSize && !drained) return {};
  return memory_.subspan(write_, FreeBytes());
}

STREAMCHUNK* ChunkRing::Uncut() const {
  return write_ - parse_ >= kHeaderSize ? At(parse_) : nullptr;
}

bool ChunkRing::IsValid(const STREAMCHUNK& uncut) const {
  return uncut.header[7] == 0 && uncut.size() >= kHeaderSize &&
         uncut.size() <= size() - kHeaderSize && uncut.tag() < kReleasedTag;
}

bool ChunkRing::Cut() {
  const int length = At(parse_)->size();
  if (length > write_ - parse_) return false;
  parse_ += length;
  cut_ += length;
  return true;
}

STREAMCHUNK* ChunkRing::AtOrWrapped(int offset) const {
  return At(At(offset)->tag() == kWrapTag ? 0 : offset);
}

STREAMCHUNK* ChunkRing::After(STREAMCHUNK* chunk) const {
  return AtOrWrapped(OffsetOf(chunk) + chunk->size());
}

bool ChunkRing::IsReleased(const STREAMCHUNK& chunk) { return chunk.tag() == kReleasedTag; }

void ChunkRing::Release(STREAMCHUNK& chunk) {
  BYTES_putle(chunk.header, kReleasedTag, 4);
  TapOf(chunk) = 0;
}

void ChunkRing::Reclaim() {
  while (reclaimed_ < cut_) {
    const STREAMCHUNK* oldest = AtOrWrapped(consume_);
    consume_ = OffsetOf(oldest);
    if (!IsReleased(*oldest)) return;
    consume_ += oldest->size();
    reclaimed_ += oldest->size();
  }
  consume_ = parse_;
}

}  // namespace file
