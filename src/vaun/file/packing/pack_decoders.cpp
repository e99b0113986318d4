#include "vaun/file/packing/pack_decoders.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "vaun/core/algorithms/bytes.h"

namespace pack {
namespace {

// Bytes read in order. Reading past the end gives zeros and is remembered, so that a decoder need
// only ask once a command.
class Source {
 public:
  explicit Source(Input input) : next_(input.data()), end_(next_ + input.size()) {}

  bool overrun() const { return overrun_; }

  uint8_t Byte() {
    if (next_ != end_) return *next_++;
    overrun_ = true;
    return 0;
  }

  // Null when fewer than `count` are left.
  const uint8_t* Bytes(size_t count) {
    if (overrun_ || count > static_cast<size_t>(end_ - next_)) return nullptr;
    next_ += count;
    return next_ - count;
  }

 private:
  const uint8_t* next_;
  const uint8_t* end_;
  bool overrun_ = false;
};

// The output so far. Each write is refused whole when it does not fit.
class Sink {
 public:
  explicit Sink(Output output)
      : start_(output.data()), next_(start_), end_(start_ + output.size()) {}

  bool full() const { return next_ == end_; }

  bool Put(uint8_t byte) {
    if (full()) return false;
    *next_++ = byte;
    return true;
  }

  bool Fill(uint8_t byte, size_t count) {
    if (count > room()) return false;
    next_ = std::fill_n(next_, count, byte);
    return true;
  }

  bool Copy(Source& source, size_t count) {
    const uint8_t* bytes = source.Bytes(count);
    if (!bytes || count > room()) return false;
    next_ = std::copy_n(bytes, count, next_);
    return true;
  }

  // Copies earlier output. A distance shorter than the count repeats a pattern, which is copied in
  // pieces that double.
  bool Repeat(size_t distance, size_t count) {
    if (distance > static_cast<size_t>(next_ - start_) || count > room()) return false;
    const uint8_t* from = next_ - distance;
    if (distance == 1) return Fill(*from, count);
    while (count > 0) {
      const size_t piece = std::min<size_t>(count, next_ - from);
      std::memcpy(next_, from, piece);
      next_ += piece;
      count -= piece;
    }
    return true;
  }

 private:
  size_t room() const { return end_ - next_; }

  uint8_t* start_;
  uint8_t* next_;
  uint8_t* end_;
};

// --- Dictionary ---

struct CopyCommand {
  int literals;
  int length;
  int distance;
};

CopyCommand ReadCopyCommand(int first, Source& source) {
  const int second = source.Byte();
  if (first < kMediumCopy) {
    return {first & 3, (first >> 2 & 7) + 3, ((first & 0x60) << 3) + second + 1};
  }
  const int third = source.Byte();
  if (first < kLongCopy) {
    return {second >> 6, (first & 0x3F) + 4, ((second & 0x3F) << 8) + third + 1};
  }
  const int fourth = source.Byte();
  return {first & 3, ((first & 0x0C) << 6) + fourth + 5,
          ((first & 0x10) << 12) + (second << 8) + third + 1};
}

// --- Colour blocks ---

constexpr size_t kBlockSide = 4;
constexpr size_t kBlockBytes = 8;
constexpr size_t kPixelBytes = 2;

// Mixes two 5-6-5 colours; `weight` is the first one's share of 65,536.
uint32_t Mix(uint32_t first, uint32_t second, uint64_t weight) {
  uint32_t mixed = 0;
  for (uint32_t mask : {0xF800, 0x07E0, 0x001F}) {
    mixed |= ((first & mask) * weight + (second & mask) * (65536 - weight)) >> 16 & mask;
  }
  return mixed;
}

std::array<uint32_t, 4> BlockPalette(const uint8_t* block) {
  const uint32_t first = BYTES_getle(block, 2);
  const uint32_t second = BYTES_getle(block + 2, 2);
  if (first > second) return {first, second, Mix(first, second, 43690), Mix(first, second, 21846)};
  return {first, second, Mix(first, second, 32768), 0};
}

// Writes those pixels of the block at (left, top) that are part of the picture.
void DrawBlock(const uint8_t* block, size_t left, size_t top, size_t width, Output output) {
  const auto palette = BlockPalette(block);
  for (size_t y = 0; y < kBlockSide; ++y) {
    for (size_t x = 0; x < kBlockSide && left + x < width; ++x) {
      const size_t at = ((top + y) * width + left + x) * kPixelBytes;
      if (at >= output.size()) return;
      BYTES_putle(&output[at], palette[block[4 + y] >> 2 * x & 3],
                  std::min(kPixelBytes, output.size() - at));
    }
  }
}

// --- Huffman ---

// Bits, the most significant first. Past the end they are zeros. No byte is touched before one of
// its bits is needed, since a stream inside a shape is not told where it ends.
class BitSource {
 public:
  explicit BitSource(Input input) : input_(input) {}

  bool overrun() const { return position_ > input_.size() * 8; }

  int left_in_byte() const { return 8 - position_ % 8; }

  // Up to 32 bits.
  uint32_t Peek(int count) const {
    const size_t end = position_ + count;
    uint64_t window = 0;
    for (size_t at = position_ / 8; at * 8 < end; ++at) {
      window = window << 8 | (at < input_.size() ? input_[at] : 0);
    }
    return window >> (-end % 8) & ((uint64_t{1} << count) - 1);
  }

  void Skip(int count) { position_ += count; }

  uint32_t Bits(int count) {
    const uint32_t bits = Peek(count);
    Skip(count);
    return bits;
  }

  // Each zero before the first one bit makes the number a bit wider. -1 when it is absurdly wide.
  int Number() {
    int width = 2;
    while (Bits(1) == 0) {
      if (++width > kWidestNumber) return -1;
    }
    return Bits(width) + (1 << width) - 4;
  }

 private:
  static constexpr int kWidestNumber = 24;

  Input input_;
  size_t position_ = 0;
};

// A canonical code: shorter codes come first, and codes of one length count upward.
class HuffmanCode {
 public:
  bool Read(BitSource& bits) {
    if (!ReadLengths(bits) || !ReadSymbols(bits)) return false;
    for (uint32_t byte = 0; byte < short_codes_.size(); ++byte) {
      short_codes_[byte] = Search(byte << 8);
    }
    return true;
  }

  // No code begins another, so one that fits the bits seen so far is the right one.
  uint8_t Decode(BitSource& bits) const {
    for (int seen = bits.left_in_byte();; seen = std::min(seen + 8, kLongestCode)) {
      const uint32_t window = bits.Peek(seen) << (kLongestCode - seen);
      Match match = short_codes_[window >> 8];
      if (match.length > 8) match = Search(window);
      if (match.length > seen) continue;
      bits.Skip(match.length);
      return match.symbol;
    }
  }

 private:
  static constexpr int kLongestCode = 16;
  static constexpr uint32_t kCodeSpace = 1 << kLongestCode;

  struct Match {
    uint8_t symbol;
    uint8_t length;
  };

  // The list ends when the codes fill the code space exactly.
  bool ReadLengths(BitSource& bits) {
    for (int length = 1; length <= kLongestCode; ++length) {
      const int count = bits.Number();
      if (count < 0 || symbol_count_ + count > 256) return false;
      first_symbol_[length] = symbol_count_;
      symbol_count_ += count;
      limit_[length] = limit_[length - 1] + (count << (kLongestCode - length));
      if (limit_[length] >= kCodeSpace) return limit_[length] == kCodeSpace;
    }
    return false;
  }

  // Each symbol is given as the number of untaken values to step over, going round from the last.
  bool ReadSymbols(BitSource& bits) {
    std::array<bool, 256> taken = {};
    uint8_t value = 255;
    for (int i = 0; i < symbol_count_; ++i) {
      const int skipped = bits.Number();
      if (skipped < 0) return false;
      for (int steps = skipped % (256 - i) + 1; steps > 0;) {
        if (!taken[++value]) --steps;
      }
      taken[value] = true;
      symbols_[i] = value;
    }
    return true;
  }

  Match Search(uint32_t window) const {
    uint8_t length = 1;
    while (window >= limit_[length]) ++length;
    const int rank = (window - limit_[length - 1]) >> (kLongestCode - length);
    return {symbols_[first_symbol_[length] + rank], length};
  }

  // By length: the end of its codes, left-aligned in 16 bits, and where its symbols start.
  std::array<uint32_t, kLongestCode + 1> limit_ = {};
  std::array<int, kLongestCode + 1> first_symbol_ = {};
  int symbol_count_ = 0;
  std::array<uint8_t, 256> symbols_ = {};
  std::array<Match, 256> short_codes_ = {};
};

// --- Byte pairs ---

struct PairTable {
  struct Pair {
    bool defined;
    uint8_t left;
    uint8_t right;
  };

  bool Expand(uint8_t code, Sink& sink, size_t depth = 0) const {
    const Pair& pair = pairs[code];
    if (!pair.defined) return code != escape && sink.Put(code);
    // Only a pair that contains itself nests deeper than there are codes.
    return depth < pairs.size() && Expand(pair.left, sink, depth + 1) &&
           Expand(pair.right, sink, depth + 1);
  }

  uint8_t escape;
  std::array<Pair, 256> pairs = {};
};

// --- Runs and nibbles ---

enum RunKind { kPlainBytes, kNewFill, kSameFill, kSharedHighNibble };

bool CopyNibbles(Source& source, Sink& sink, int count) {
  const uint8_t first = source.Byte();
  if (!sink.Put(first)) return false;
  uint8_t nibbles = 0;
  for (int i = 1; i < count; ++i) {
    nibbles = i % 2 ? source.Byte() : nibbles << 4;
    if (!sink.Put((first & 0xF0) | nibbles >> 4)) return false;
  }
  return true;
}

}  // namespace

bool DecodeDictionary(Input input, Output output) {
  Source source(input);
  Sink sink(output);
  for (;;) {
    const int first = source.Byte();
    if (first >= kEndOfStream) return sink.Copy(source, first & 3) && sink.full();
    if (first >= kLiteralRun) {
      if (!sink.Copy(source, (first - kLiteralRun + 1) * 4)) return false;
    } else {
      const CopyCommand copy = ReadCopyCommand(first, source);
      if (!sink.Copy(source, copy.literals)) return false;
      if (!sink.Repeat(copy.distance, copy.length)) return false;
    }
  }
}

bool DecodeColourBlocks(Input input, Output output) {
  Source source(input);
  const uint8_t* header = source.Bytes(3);
  const size_t width = header ? BYTES_getbe(header + 1, 2) : 0;
  if (width == 0) return false;

  for (size_t top = 0;; top += kBlockSide) {
    for (size_t left = 0; left < width; left += kBlockSide) {
      if ((top * width + left) * kPixelBytes >= output.size()) return true;
      const uint8_t* block = source.Bytes(kBlockBytes);
      if (!block) return false;
      DrawBlock(block, left, top, width, output);
    }
  }
}

bool DecodeHuffman(Input input, Output output) {
  BitSource bits(input);
  Sink sink(output);
  const uint8_t escape = bits.Bits(8);
  HuffmanCode code;
  if (!code.Read(bits)) return false;

  while (!bits.overrun()) {
    const uint8_t symbol = code.Decode(bits);
    if (symbol != escape) {
      if (!sink.Put(symbol)) return false;
    } else if (const int run = bits.Number(); run != 0) {
      if (run < 0 || !sink.Repeat(1, run)) return false;
    } else if (bits.Bits(1)) {
      return sink.full();
    } else if (!sink.Put(bits.Bits(8))) {
      return false;
    }
  }
  return false;
}

bool DecodeBytePairs(Input input, Output output) {
  Source source(input);
  Sink sink(output);
  PairTable table = {source.Byte()};
  for (int left = source.Byte(); left > 0; --left) {
    const uint8_t* record = source.Bytes(3);
    if (!record) return false;
    table.pairs[record[0]] = {true, record[1], record[2]};
  }

  while (!source.overrun()) {
    const uint8_t code = source.Byte();
    if (code != table.escape) {
      if (!table.Expand(code, sink)) return false;
    } else if (const uint8_t escaped = source.Byte(); escaped == 0) {
      return sink.full() && !source.overrun();
    } else if (!sink.Put(escaped)) {
      return false;
    }
  }
  return false;
}

bool DecodeRunsAndNibbles(Input input, Output output) {
  Source source(input);
  Sink sink(output);
  uint8_t fill = 0;
  while (!sink.full()) {
    const uint8_t command = source.Byte();
    const int kind = command >> 6;
    const int count = command & 0x3F;
    if (kind == kNewFill) fill = source.Byte();
    const bool written = kind == kPlainBytes         ? sink.Copy(source, count)
                         : kind == kSharedHighNibble ? CopyNibbles(source, sink, count)
                                                     : sink.Fill(fill, count);
    if (!written || source.overrun()) return false;
  }
  return true;
}

}  // namespace pack
