#include "vaun/gfx/pixels/row_conversion.h"

#include <algorithm>

#include "vaun/core/colour/palette_convert.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/gfx/pixels/palette.h"
#include "vaun/gfx/pixels/pixel_rules.h"

namespace {

// Rows go through a chain in pieces of this many pixels; even, so that none splits a byte.
constexpr int kPiece = 512;

constexpr int kStorageBits[kKindCount] = {4, 8, 16, 16, 24, 32, 16, 16};

// What each index stands for, in the kind that it is being expanded to.
thread_local uint32_t t_expansion[kPaletteSize];

constexpr bool IsIndexed(PixelKind kind) { return kind == kKind4Bit || kind == kKind8Bit; }

// Pixels by their number of bits, so that the nibbles are no special case.
template <int kBits>
uint32_t Read(const uint8_t* row, size_t index) {
  if constexpr (kBits == 4) {
    return row[index / 2] >> (index % 2 * 4) & 0xF;
  } else {
    return LoadPixel<kBits / 8>(row + index * (kBits / 8));
  }
}

template <int kBits>
void Write(uint8_t* row, size_t index, uint32_t value) {
  if constexpr (kBits == 4) {
    const int shift = index % 2 * 4;
    row[index / 2] = (row[index / 2] & 0xF0 >> shift) | (value & 0xF) << shift;
  } else {
    StorePixel<kBits / 8>(row + index * (kBits / 8), value);
  }
}

template <int kFromBits, int kToBits, uint32_t (*kRule)(uint32_t) = Unchanged>
void Map(uint8_t* destination, const uint8_t* source, int count) {
  for (int i = 0; i < count; ++i) Write<kToBits>(destination, i, kRule(Read<kFromBits>(source, i)));
}

template <int kFromBits, int kToBits>
void Expand(uint8_t* destination, const uint8_t* source, int count) {
  const uint32_t* table = t_expansion;
  for (int i = 0; i < count; ++i) Write<kToBits>(destination, i, table[Read<kFromBits>(source, i)]);
}

template <int kBits>
void Copy(uint8_t* destination, const uint8_t* source, int count) {
  std::memmove(destination, source, (size_t(count) * kBits + 7) / 8);
}

uint32_t Quantise565(uint32_t pixel) { return COLOUR_index(kOpaqueAlpha | COLOUR_from565(pixel)); }

// For a keyed draw into an 8-bit window, where the key is an index of its own.
template <uint32_t (*kRule)(uint32_t)>
uint32_t ZeroToTransparentIndex(uint32_t pixel) {
  return pixel != 0 ? kRule(pixel) : kTransparentIndex;
}

struct Step {
  PixelKind from;
  PixelKind to;
  SpanRoutine plain;
  SpanRoutine keyed = plain;
};

constexpr Step kSteps[] = {
    {kKind4Bit, kKind4Bit, Copy<4>},
    {kKind4Bit, kKind8Bit, Map<4, 8>},
    {kKind4Bit, kKind1555, Expand<4, 16>},
    {kKind4Bit, kKind565, Expand<4, 16>},
    {kKind8Bit, kKind4Bit, Map<8, 4>},
    {kKind8Bit, kKind8Bit, Copy<8>},
    {kKind8Bit, kKind1555, Expand<8, 16>},
    {kKind8Bit, kKind565, Expand<8, 16>},
    {kKind8Bit, kKind24Bit, Expand<8, 24>},
    {kKind8Bit, kKind32Bit, Expand<8, 32>},
    {kKind8Bit, kKind4444, Expand<8, 16>},
    {kKind1555, kKind1555, Copy<16>},
    {kKind1555, kKind565, Map<16, 16, Widen1555To565>},
    {kKind1555, kKind32Bit, Map<16, 32, Keyed1555To32>},
    {kKind1555, kKindSwapped15, Map<16, 16, SwapRedBlue15>},
    {kKind565, kKind8Bit, Map<16, 8, Quantise565>},
    {kKind565, kKind1555, Map<16, 16, Narrow565To555>, Map<16, 16, Keyed565To1555>},
    {kKind565, kKind565, Copy<16>},
    {kKind565, kKind24Bit, Map<16, 24, COLOUR_from565>},
    {kKind565, kKind32Bit, Map<16, 32, Keyed565To32>},
    {kKind565, kKind4444, Map<16, 16, Keyed565To4444>},
    {kKind24Bit, kKind24Bit, Copy<24>},
    {kKind24Bit, kKind32Bit, Map<24, 32, Widen24To32>},
    {kKind32Bit, kKind1555, Map<32, 16, COLOUR_to1555>, Map<32, 16, Keyed32To1555>},
    {kKind32Bit, kKind565, Map<32, 16, COLOUR_to565>, Map<32, 16, Keyed32To565>},
    {kKind32Bit, kKind24Bit, Map<32, 24>},
    {kKind32Bit, kKind32Bit, Copy<32>},
    {kKind32Bit, kKind4444, Map<32, 16, COLOUR_to4444>},
    {kKind4444, kKind32Bit, Map<16, 32, Widen4444To32>},
    {kKind4444, kKind4444, Copy<16>},
    {kKindSwapped15, kKind1555, Map<16, 16, SwapRedBlue15>},
    {kKindSwapped15, kKindSwapped15, Copy<16>},
};

const Step* FindStep(PixelKind from, PixelKind to) {
  for (const Step& step : kSteps) {
    if (step.from == from && step.to == to) return &step;
  }
  return nullptr;
}

// The kind to go through when no step leads straight to the target.
PixelKind Waypoint(PixelKind from, PixelKind to) {
  if (from == kKind24Bit || from == kKind4444) return kKind32Bit;
  if (from == kKindSwapped15 || to == kKindSwapped15) return kKind1555;
  if (from == kKind4Bit || from == kKind565) return kKind8Bit;
  return to == kKind4444 ? kKind32Bit : kKind565;
}

const Step& NextStep(PixelKind from, PixelKind to) {
  const Step* direct = FindStep(from, to);
  return direct ? *direct : *FindStep(from, Waypoint(from, to));
}

SpanRoutine RoutineOf(const Step& step, PixelKind target, Keying keying) {
  if (keying == Keying::kDrawn && target == kKind8Bit && step.to == kKind8Bit) {
    if (step.from == kKind4Bit) return Map<4, 8, ZeroToTransparentIndex<Unchanged>>;
    if (step.from == kKind565) return Map<16, 8, ZeroToTransparentIndex<Quantise565>>;
  }
  return keying == Keying::kPlain ? step.plain : step.keyed;
}

}  // namespace

size_t PixelBytes(PixelKind kind, size_t count) { return (count * kStorageBits[kind] + 7) / 8; }

RowConversion::RowConversion(PixelKind from, PixelKind to, Keying keying)
    : from_(from), to_(to), keying_(keying) {
  do {
    const Step& step = NextStep(from, to);
    if (IsIndexed(step.from) && !IsIndexed(step.to)) looked_up_ = step.to;
    steps_[count_++] = RoutineOf(step, to, keying);
    from = step.to;
  } while (from != to);
}

RowConversion::RowConversion(const SHAPE* shape, PixelKind to, Keying keying, bool remap)
    : RowConversion(SHAPE_kind(shape->type), to, keying) {
  if (looked_up_ == kKindNone) return;
  uint32_t buffer[kPaletteSize];
  if (remap) {
    std::ranges::transform(REMAP_table(), buffer,
                           [](int index) { return PALETTE_system()[index]; });
  }
  UsePalette(remap ? buffer : getclutptr(shape, buffer), kKind32Bit);
}

bool RowConversion::Exists(int from_type, int to_type) {
  if (SHAPE_kind(from_type) != kKindNone && SHAPE_kind(to_type) != kKindNone) return true;
  ERROR_report(
      "SHAPE_converttype - UNABLE TO CONVERT TO TARGET SHAPE TYPE.\n"
      "Initial shape type ($%02x). Target shape type ($%02x)\n",
      from_type, to_type);
  return false;
}

void RowConversion::UsePalette(const void* entries, PixelKind entry_kind) const {
  if (looked_up_ == kKindNone) return;
  const int count = 1 << kStorageBits[from_];
  const auto* source = static_cast<const uint8_t*>(entries);
  auto* table = reinterpret_cast<uint8_t*>(t_expansion);
  if (kStorageBits[looked_up_] == 16) {
    uint8_t narrow[kPaletteSize * 2];
    RowConversion(entry_kind, looked_up_, keying_)(narrow, source, count);
    Map<16, 32>(table, narrow, count);
  } else {
    RowConversion(entry_kind, kKind32Bit, keying_)(table, source, count);
  }
  if (keying_ == Keying::kDrawn) t_expansion[from_ == kKind4Bit ? 0 : kTransparentIndex] = 0;
}

void RowConversion::operator()(uint8_t* destination, const uint8_t* source, int count) const {
  if (count_ == 1) return steps_[0](destination, source, count);
  uint8_t between[2][kPiece * 4];
  for (int done = 0; done < count; done += kPiece) {
    const uint8_t* input = source + PixelBytes(from_, done);
    for (int step = 0; step < count_; ++step) {
      uint8_t* output = step + 1 < count_ ? between[step % 2] : destination + PixelBytes(to_, done);
      steps_[step](output, input, std::min(kPiece, count - done));
      input = output;
    }
  }
}
