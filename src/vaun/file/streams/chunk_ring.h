// The ring buffer of a stream. Bytes arrive at the write point, are cut into chunks at the parse
// point, and give their space back at the consume point. A chunk is never split by the ring's end.
// The stream's lock guards all of it.
#pragma once

#include <cstdint>
#include <span>

#include "vaun/file/streams/stream.h"

namespace file {

// A stream reads this much at a time, so that it never holds the drive for long.
constexpr int kStreamReadSize = 8192;

// In the ring, the top byte of a chunk's size holds the tap at which it waits, or 0.
inline uint8_t& TapOf(STREAMCHUNK& chunk) { return chunk.header[7]; }

class ChunkRing {
 public:
  // A place in the sequence of all chunks ever cut, in bytes. Unlike an address, it never recurs.
  using Position = uint64_t;

  explicit ChunkRing(std::span<uint8_t> memory) : memory_(memory) {}

  int size() const { return memory_.size(); }
  bool Contains(const STREAMCHUNK* chunk) const;

  // The start of the oldest chunk not yet reclaimed, and the end of the newest.
  Position begin() const { return reclaimed_; }
  Position end() const { return cut_; }

  // Where the next read can land; empty when chunks must be released first.
  std::span<uint8_t> MakeRoom();
  void Arrived(int count) { write_ += count; }
  void DropUncutBytes() { write_ = parse_; }

  // The header of the next chunk to cut, null until all of it has arrived.
  STREAMCHUNK* Uncut() const;
  bool IsValid(const STREAMCHUNK& uncut) const;

  // Takes the next chunk in, unless part of it is still to come.
  bool Cut();

  // The chunk that was cut after this one, which must exist.
  STREAMCHUNK* After(STREAMCHUNK* chunk) const;

  // Calls visit(chunk, position) for each chunk not yet released, the oldest first, until it
  // returns false.
  template <typename Visit>
  void ForEachHeld(Visit visit) const {
    STREAMCHUNK* chunk = nullptr;
    for (Position position = reclaimed_; position < cut_; position += chunk->size()) {
      chunk = chunk ? After(chunk) : AtOrWrapped(consume_);
      if (!IsReleased(*chunk) && !visit(*chunk, position)) return;
    }
  }

  static void Release(STREAMCHUNK& chunk);

  // Gives back the space of the released chunks at the front.
  void Reclaim();

 private:
  static bool IsReleased(const STREAMCHUNK& chunk);
  STREAMCHUNK* At(int offset) const { return reinterpret_cast<STREAMCHUNK*>(&memory_[offset]); }
  STREAMCHUNK* AtOrWrapped(int offset) const;
  int OffsetOf(const STREAMCHUNK* chunk) const { return chunk->header - memory_.data(); }
  int FreeBytes() const;
  void Wrap();

  std::span<uint8_t> memory_;
  int consume_ = 0;
  int parse_ = 0;
  int write_ = 0;
  Position reclaimed_ = 0;
  Position cut_ = 0;
};

}  // namespace file
