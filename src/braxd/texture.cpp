#include "braxd/texture.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace braxd {
namespace {

constexpr uint32_t kOpaque = 0xFF000000;
constexpr int kTransparentIndex = 255;

// Widening repeats the top bits below, so that full stays full and narrowing gives the field back.
template <int kShift, int kBits>
constexpr uint32_t Widen(uint32_t pixel) {
  const uint32_t field = pixel >> kShift & ((1 << kBits) - 1);
  return field << (8 - kBits) | field >> (2 * kBits - 8);
}

constexpr auto kFrom565 = [](uint32_t p) {
  return kOpaque | Widen<11, 5>(p) << 16 | Widen<5, 6>(p) << 8 | Widen<0, 5>(p);
};
constexpr auto kFrom1555 = [](uint32_t p) {
  return (p >> 15) * kOpaque | Widen<10, 5>(p) << 16 | Widen<5, 5>(p) << 8 | Widen<0, 5>(p);
};
constexpr auto kFrom4444 = [](uint32_t p) {
  return Widen<12, 4>(p) << 24 | Widen<8, 4>(p) << 16 | Widen<4, 4>(p) << 8 | Widen<0, 4>(p);
};

// Four texels of a row, one to a lane.
using Four = uint32_t __attribute__((vector_size(16)));

Four FourAt(const uint32_t* texels) {
  Four lanes;
  std::memcpy(&lanes, texels, sizeof lanes);
  return lanes;
}

// All ones in each lane whose texel has any alpha: the alphas are compared as the signed numbers
// that every processor's vectors compare.
Four Shown(Four texels) {
  using Signed = int32_t __attribute__((vector_size(16)));
  return reinterpret_cast<Four>(reinterpret_cast<Signed>(texels >> 24) > Signed{});
}

// A word of a mask: bit x is whether texel x of 64 has any alpha, as `four` gives them in lanes
// from the one that it is asked for. Each eight bits are gathered by halving the lanes.
uint64_t MaskWord(auto four) {
  constexpr Four kLow = {1, 2, 4, 8}, kHigh = {16, 32, 64, 128};
  uint64_t word = 0;
  for (int group = 0; group < 8; ++group) {
    const Four bits = (Shown(four(8 * group)) & kLow) | (Shown(four(8 * group + 4)) & kHigh);
    const Four two = bits | __builtin_shufflevector(bits, bits, 2, 3, 0, 1);
    word |= uint64_t{two[0] | two[1]} << 8 * group;
  }
  return word;
}

bool HasAlpha(PaletteType type) {
  return type == PALETTE_ARGB_8888 || type == PALETTE_ARGB_4444 || type == PALETTE_ARGB_1555;
}

}  // namespace

bool Texture::IsValidSide(int side) {
  return side > 0 && side <= kLargestTextureSide && std::has_single_bit(unsigned(side));
}

Texture::Texture(int width, int height, TextureFormat format, PaletteType palette_type,
                 int mip_levels)
    : format_(format), palette_type_(palette_type) {
  const bool stores = format == TEXTURE_ARGB_1555 || format == TEXTURE_RGB_565;
  for (int level = 0; level <= mip_levels; ++level) {
    const size_t texels = (width + 1) * (height + 1);
    MipLevel& added = levels_.emplace_back(width, height, std::vector<uint32_t>(texels));
    if (stores) added.stored.resize(texels);
    added.stored_has_alpha = format == TEXTURE_ARGB_1555;
    // Every texel starts wholly clear.
    added.visible.resize(added.mask_pitch * height);
    added.reaches_visible.resize(added.mask_pitch * height);
    translucent_in_row_.insert(translucent_in_row_.end(), height, width);  // all clear at first
    texel_count_ += width * height;
    if (width == 1 && height == 1) break;
    width = std::max(width / 2, 1);
    height = std::max(height / 2, 1);
  }
  if (indexed()) indexes_.resize(texel_count_);
  translucent_ = texel_count_;
}

void Texture::Update(const void* pixels, const void* palette) {
  if (indexed()) {
    if (pixels) std::memcpy(indexes_.data(), pixels, indexes_.size());
    if (palette) SetPalette(palette);
    std::array<uint16_t, 256> stored_pixels;
    const bool stores = StoresPalette(stored_pixels);
    for (MipLevel& level : levels_) {
      level.stored.resize(stores ? level.texels.size() : 0);
      level.stored_keyed = stores;
      level.stored_clear = stored_pixels[kTransparentIndex];  // which is always clear
    }
    Expand<uint8_t>(
        indexes_.data(), [this](uint8_t index) { return palette_[index]; },
        [&](uint8_t index) { return stored_pixels[index]; });
  } else if (pixels) {
    // The first copy is kept at the second update, and compared with from the third.
    if (updates_ < 3 && ++updates_ == 2) sent_.assign(texel_count_ * sizeof(uint16_t), std::byte{});
    const auto as_sent = [](uint16_t texel) { return texel; };
    switch (format_) {
      case TEXTURE_ARGB_1555: return Expand<uint16_t>(pixels, kFrom1555, as_sent);
      case TEXTURE_ARGB_4444: return Expand<uint16_t>(pixels, kFrom4444, as_sent);
      default: return Expand<uint16_t>(pixels, kFrom565, as_sent);
    }
  }
}

bool Texture::StoresPalette(std::array<uint16_t, 256>& pixels) const {
  std::array<uint16_t, 256> solid;
  size_t solids = 0;
  for (int index = 0; index < 256; ++index) {
    const uint32_t colour = palette_[index], alpha = colour >> 24;
    if (alpha != 0 && alpha != 0xFF) return false;
    // The page's 565 pixel of the colour, as the fillers narrow it.
    pixels[index] = static_cast<uint16_t>((colour >> 8 & 0xF800) | (colour >> 5 & 0x07E0) |
                                          (colour >> 3 & 0x001F));
    if (alpha) solid[solids++] = pixels[index];
  }
  // At most 256 values are taken, so one of the first 257 is free.
  std::sort(solid.begin(), solid.begin() + solids);
  uint16_t clear = 0;
  for (size_t i = 0; i < solids && solid[i] <= clear; ++i) clear = solid[i] + 1;
  for (int index = 0; index < 256; ++index)
    if (palette_[index] >> 24 == 0) pixels[index] = clear;
  return true;
}

void Texture::SetPalette(const void* palette) {
  std::memcpy(palette_.data(), palette, sizeof palette_);
  if (!HasAlpha(palette_type_))
    for (uint32_t& entry : palette_) entry |= kOpaque;
  palette_[kTransparentIndex] &= ~kOpaque;
}

bool Texture::RowChanged(const void* row, size_t offset, size_t bytes) {
  if (sent_.empty() || indexed()) return true;
  std::byte* const kept = sent_.data() + offset;
  if (updates_ > 2 && std::memcmp(kept, row, bytes) == 0) return false;
  std::memcpy(kept, row, bytes);
  return true;
}

template <typename Stored>
void Texture::Expand(const void* pixels, auto to_argb, auto to_stored) {
  auto* const start = static_cast<const std::byte*>(pixels);
  const std::byte* source = start;
  Stored stored[kLargestTextureSide];
  uint16_t* translucent = translucent_in_row_.data();
  for (MipLevel& level : levels_) {
    const int width = level.width;
    const size_t bytes = width * sizeof(Stored);
    uint32_t* row = level.texels.data();
    uint16_t* const kept = level.stored.empty() ? nullptr : level.stored.data();
    bool changed[kLargestTextureSide];
    for (int y = 0; y < level.height; ++y, row += level.pitch, source += bytes, ++translucent) {
      changed[y] = RowChanged(source, source - start, bytes);
      if (!changed[y]) continue;
      std::memcpy(stored, source, bytes);
      std::transform(stored, stored + width, row, to_argb);
      row[width] = row[0];
      const auto count = std::count_if(row, row + width, [](uint32_t t) { return t < kOpaque; });
      translucent_ += count - *translucent;
      *translucent = static_cast<uint16_t>(count);
      if (kept) {
        std::transform(stored, stored + width, kept + y * level.pitch, to_stored);
        kept[y * level.pitch + width] = to_stored(stored[0]);
      }
    }
    std::copy_n(level.texels.data(), level.pitch, row);
    if (kept) std::copy_n(kept, level.pitch, kept + level.height * level.pitch);
    UpdateMasks(level, changed);
  }
  levels_.front().opaque = translucent_ == 0;
}

void Texture::UpdateMasks(MipLevel& level, const bool* changed) {
  const int width = level.width, height = level.height;
  // Sets a row's bits from `bit` of each column, and repeats its first ones after them. A row of
  // 64 texels or more takes a word at a time, four columns to a lane as `four` gives them.
  const auto set_row = [&](uint64_t* bits, auto bit, auto four) {
    if (width >= 64) {
      for (int word = 0; word < width / 64; ++word)
        bits[word] = MaskWord([&](int x) { return four(64 * word + x); });
      bits[width / 64] = bits[0];
      return;
    }
    std::fill_n(bits, level.mask_pitch, 0);
    for (int x = 0; x < 128; ++x) bits[x / 64] |= uint64_t{bit(x & (width - 1))} << x % 64;
  };
  const auto shows = [](uint32_t texel) { return texel >> 24 != 0; };
  for (int y = 0; y < height; ++y) {
    const uint32_t* const upper = level.texels.data() + y * level.pitch;
    const uint32_t* const lower = upper + level.pitch;  // the last row's is a copy of the first
    if (changed[y]) {
      set_row(
          level.visible.data() + y * level.mask_pitch, [&](int x) { return shows(upper[x]); },
          [&](int x) { return FourAt(upper + x); });
    }
    if (changed[y] || changed[(y + 1) & (height - 1)]) {
      set_row(
          level.reaches_visible.data() + y * level.mask_pitch,
          [&](int x) { return shows(upper[x] | upper[x + 1] | lower[x] | lower[x + 1]); },
          [&](int x) {
            return FourAt(upper + x) | FourAt(upper + x + 1) | FourAt(lower + x) |
                   FourAt(lower + x + 1);
          });
    }
  }
}

}  // namespace braxd
