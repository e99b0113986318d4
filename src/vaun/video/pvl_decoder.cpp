#include "vaun/video/pvl_decoder.h"

#include <algorithm>
#include <cstring>

#include "vaun/core/algorithms/bytes.h"
#include "vaun/video/inverse_dct.h"

namespace pvl {
namespace {

constexpr int kAllBlocks = (1 << kBlocksPerMacroblock) - 1;
constexpr PVLPAIR kBlack = {kSampleBias, kSampleBias, 0, 0};

// Bits from 16-bit words. Past the end they are zeros.
class BitReader {
 public:
  BitReader() = default;
  explicit BitReader(std::span<const uint8_t> bytes)
      : unread_(bytes), bits_left_(bytes.size() / 2 * 16) {
    Refill();
  }

  bool overrun() const { return bits_left_ < 0; }

  // Up to 16 bits.
  uint32_t Peek(int count) const { return window_ >> (32 - count); }

  uint32_t Read(int count) {
    const uint32_t bits = Peek(count);
    window_ <<= count;
    valid_ -= count;
    bits_left_ -= count;
    if (valid_ < 16) Refill();
    return bits;
  }

  int ReadSigned(int count) {
    return static_cast<int32_t>(Read(count) << (32 - count)) >> (32 - count);
  }

  int ReadSmallValue() {
    if (!Read(1)) return 0;
    const int bits = Read(5);
    return bits < kLargestSmallValue ? bits + 1 : bits - 2 * kLargestSmallValue;
  }

 private:
  void Refill() {
    if (unread_.size() >= 2) {
      window_ |= BYTES_getle(unread_.data(), 2) << (16 - valid_);
      unread_ = unread_.subspan(2);
    }
    valid_ += 16;
  }

  std::span<const uint8_t> unread_;
  int64_t bits_left_ = 0;
  uint32_t window_ = 0;
  int valid_ = 0;
};

// Finds the run/level code that starts 16 bits. Every code is either at most 8 bits long or starts
// with six zeros, so two small tables do. A length of 0 means that there is none.
class RunLevelTable {
 public:
  constexpr RunLevelTable() {
    for (const RunLevel& entry : kRunLevels) {
      const int spare_bits = 16 - entry.code.length;
      const uint32_t first = entry.code.bits << spare_bits;
      for (uint32_t bits = first; bits < first + (1 << spare_bits);) {
        entries_[IndexOf(bits)] = entry;
        bits += bits < kLongCodes ? 1 : 256;
      }
    }
  }

  const RunLevel& operator[](uint32_t bits) const { return entries_[IndexOf(bits)]; }

 private:
  static constexpr uint32_t kLongCodes = 1 << 10;

  static constexpr size_t IndexOf(uint32_t bits) {
    return bits < kLongCodes ? bits : kLongCodes + (bits >> 8);
  }

  std::array<RunLevel, kLongCodes + 256> entries_ = {};
};

constexpr RunLevelTable kRunLevelTable;

struct FrameState {
  BitReader bits;
  bool delta = false;
  bool damaged = false;
  std::array<int64_t, kBlockSamples> dequantiser = {};
};

thread_local FrameState frame_state;

using Samples = std::array<uint8_t, kBlockSamples>;
using Macroblock = std::array<Samples, kBlocksPerMacroblock>;

uint8_t ClampSample(int value) { return std::clamp(value, 0, kLargestSample); }

// Only the low byte of a 16.16 value's whole part counts.
uint8_t ToSample(int64_t value) {
  return ClampSample(static_cast<int8_t>(value >> 16) + kSampleBias);
}

// The previous picture, with its edges repeated for ever.
class Reference {
 public:
  Reference(std::span<const uint8_t> picture, int width)
      : pairs_(reinterpret_cast<const PVLPAIR*>(picture.data())),
        width_(width),
        height_(picture.size() / PVL_PictureBytes(width, 1)) {}

  // Block `index` of the macroblock whose top-left pixel is (x, y), made brighter by `offset`.
  void Copy(int index, int x, int y, int offset, Samples& samples) const {
    const bool chroma = index >= kCb;
    const int step = chroma ? 2 : 1;
    if (!chroma) {
      x += index % 2 * kBlockSide;
      y += index / 2 * kBlockSide;
    }

    // Where in a row's bytes each column's sample lies.
    std::array<size_t, kBlockSide> columns;
    for (int i = 0; i < kBlockSide; ++i) {
      const int pixel = std::clamp(x + i * step, 0, width_ - 1);
      columns[i] = (height_ ? pixel / 2 * sizeof(PVLPAIR) : 0) + PlaceInPair(index, pixel);
    }
    for (int j = 0; j < kBlockSide; ++j) {
      const auto* row = reinterpret_cast<const uint8_t*>(Row(y + j * step));
      for (int i = 0; i < kBlockSide; ++i) {
        samples[j * kBlockSide + i] = ClampSample(row[columns[i]] + offset);
      }
    }
  }

 private:
  static size_t PlaceInPair(int index, int pixel) {
    if (index == kCb) return offsetof(PVLPAIR, cb);
    if (index == kCr) return offsetof(PVLPAIR, cr);
    return pixel % 2 ? offsetof(PVLPAIR, right) : offsetof(PVLPAIR, left);
  }

  const PVLPAIR* Row(int y) const {
    return height_ ? pairs_ + std::clamp(y, 0, height_ - 1) * (width_ / 2) : &kBlack;
  }

  const PVLPAIR* pairs_;
  int width_;
  int height_;
};

bool Take(BitReader& bits, Code code) {
  if (bits.Peek(code.length) != code.bits) return false;
  bits.Read(code.length);
  return true;
}

// False for bits that are no code, and for a run past the last coefficient.
bool DecodeCodedBlock(FrameState& frame, Samples& samples) {
  BitReader& bits = frame.bits;
  const int64_t mean = bits.ReadSigned(8) * frame.dequantiser[0];
  if (Take(bits, kEndOfBlock)) {
    samples.fill(ToSample(mean));
    return true;
  }

  Block block = {mean};
  int position = 0;
  do {
    int level = 0;
    if (Take(bits, kEscape)) {
      level = bits.ReadSigned(kEscapeLevelBits);
      position += bits.Read(kEscapeRunBits) + 1;
    } else {
      const RunLevel& entry = kRunLevelTable[bits.Peek(16)];
      if (entry.code.length == 0) return false;
      bits.Read(entry.code.length);
      level = bits.Read(1) ? -entry.level : entry.level;
      position += entry.run + 1;
    }
    if (position >= kBlockSamples) return false;
    const int coefficient = kScan[position];
    block[coefficient] = static_cast<int32_t>(level * frame.dequantiser[coefficient]);
  } while (!Take(bits, kEndOfBlock));

  InverseDct(block);
  std::ranges::transform(block, samples.begin(), ToSample);
  return true;
}

bool DecodeBlocks(FrameState& frame, const Reference& reference, int x, int y, Macroblock& blocks) {
  BitReader& bits = frame.bits;
  int copied = 0;
  if (frame.delta && !Take(bits, {0b00, 2})) {
    copied = Take(bits, {0b01, 2}) ? bits.Read(kBlocksPerMacroblock) : bits.Read(1) * kAllBlocks;
    x += bits.ReadSmallValue();
    y += bits.ReadSmallValue();
  }
  for (int index = 0; index < kBlocksPerMacroblock; ++index) {
    if (copied >> index & 1) {
      reference.Copy(index, x, y, bits.ReadSmallValue(), blocks[index]);
    } else if (!DecodeCodedBlock(frame, blocks[index])) {
      return false;
    }
  }
  return !bits.overrun();
}

void Store(const Macroblock& blocks, PVLPAIR* corner, int pairs_per_row) {
  for (int y = 0; y < kPvlMacroblockSide; ++y) {
    for (int pair = 0; pair < kBlockSide; ++pair) {
      const Samples& luma = blocks[y / kBlockSide * 2 + pair * 2 / kBlockSide];
      const int left = y % kBlockSide * kBlockSide + pair * 2 % kBlockSide;
      const int chroma = y / 2 * kBlockSide + pair;
      corner[y * pairs_per_row + pair] = {blocks[kCr][chroma], blocks[kCb][chroma], luma[left + 1],
                                          luma[left]};
    }
  }
}

bool IsSide(int pixels) {
  return pixels > 0 && pixels <= kPvlLargestSide && pixels % kPvlMacroblockSide == 0;
}

}  // namespace
}  // namespace pvl

std::optional<PVLFRAME> PVL_ReadFrame(std::span<const uint8_t> chunk) {
  PVLHEADER header;
  if (chunk.size() < sizeof header) return std::nullopt;
  std::memcpy(&header, chunk.data(), sizeof header);
  if (!PVL_IsFrameTag(header.tag) || header.chunk_size < sizeof header ||
      header.chunk_size > chunk.size() || !pvl::IsSide(header.width) ||
      !pvl::IsSide(header.height)) {
    return std::nullopt;
  }
  return PVLFRAME{header, chunk.first(header.chunk_size).subspan(sizeof header)};
}

bool PVL_DecodeFrame(const PVLFRAME& frame, std::span<const uint8_t> reference,
                     std::span<uint8_t> picture) {
  if (picture.size() < frame.picture_bytes()) return false;
  reference = reference.first(std::min(reference.size(), frame.picture_bytes()));

  PVL_BeginFrame(frame.bits, frame.is_delta(), frame.header.quality);
  bool intact = true;
  for (int y = 0; y < frame.header.height; y += kPvlMacroblockSide) {
    for (int x = 0; x < frame.header.width; x += kPvlMacroblockSide) {
      intact &= PVL_DecodeMacroblock(reference, picture, frame.header.width, x, y);
    }
  }
  return intact;
}

void PVL_BeginFrame(std::span<const uint8_t> bits, bool delta, int quality) {
  pvl::FrameState& frame = pvl::frame_state;
  frame = {pvl::BitReader(bits), delta};
  for (int i = 0; i < pvl::kBlockSamples; ++i) {
    const int64_t scale = i == 0 ? 32768 : quality * 4096;
    frame.dequantiser[i] = (pvl::kQuantiser[i] * scale * pvl::Prescale(i) + 0x8000) >> 16;
  }
}

bool PVL_DecodeMacroblock(std::span<const uint8_t> reference, std::span<uint8_t> picture, int width,
                          int x, int y) {
  if (!pvl::IsSide(width) || x < 0 || x > width - kPvlMacroblockSide || y < 0 ||
      y > kPvlLargestSide || PVL_PictureBytes(width, y + kPvlMacroblockSide) > picture.size()) {
    return false;
  }
  pvl::FrameState& frame = pvl::frame_state;
  const pvl::Reference previous(reference, width);
  pvl::Macroblock blocks;
  frame.damaged = frame.damaged || !pvl::DecodeBlocks(frame, previous, x, y, blocks);
  if (frame.damaged) {
    for (int index = 0; index < pvl::kBlocksPerMacroblock; ++index) {
      previous.Copy(index, x, y, 0, blocks[index]);
    }
  }
  pvl::Store(blocks, reinterpret_cast<PVLPAIR*>(picture.data()) + (y * width + x) / 2, width / 2);
  return !frame.damaged;
}
