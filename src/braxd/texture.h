// A texture as the rasteriser keeps it: whatever format it came in, 0xAARRGGBB.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "braxd/driver.h"

namespace braxd {

constexpr int kLargestTextureSide = 512;

// Each row ends with a copy of its first texel and the last row is followed by the first, so the
// four texels of a filtered sample are always two adjacent pairs, wrapped or not.
struct MipLevel {
  int width, height;  // powers of two
  std::vector<uint32_t> texels;
  // What a sample reads of the level, kept rather than worked out for every eight pixels.
  uint32_t column_mask = width - 1, row_mask = height - 1;
  uint32_t pitch = width + 1;  // texels from one row to the next
  // A texture whose texels are each wholly clear or wholly solid also keeps them as they came, in
  // the same layout. Drawn point sampled in plain white, such a texel goes to the page as it is or
  // not at all, and reading half the bytes keeps more of the texture in the cache.
  std::vector<uint16_t> stored;
  bool stored_has_alpha = false;  // 1555 rather than 565
  // An indexed texture whose palette holds only wholly clear and wholly solid colours keeps each
  // texel as the 565 pixel of its colour, and its clear ones as a value that no solid one has.
  bool stored_keyed = false;
  uint16_t stored_clear = 0;

  // Which texels are not wholly clear, a bit to each, `mask_pitch` words to a row. After a row's
  // `width` bits its first ones follow again, so that any run of up to 57 bits that starts within
  // the row lies in one unaligned 64-bit load, wrapped or not. `visible` holds the texel's own bit;
  // `reaches_visible`, whether any of the four texels of a filtered sample whose upper left texel
  // it is (with the row and column after it, wrapped) is not wholly clear.
  uint32_t mask_pitch = width < 64 ? 2 : width / 64 + 1;
  std::vector<uint64_t> visible, reaches_visible;
  // Kept on the top level only: whether every texel of every level has full alpha.
  bool opaque = false;
};

class Texture {
 public:
  static bool IsValidSide(int side);

  // `mip_levels` counts those below the top one; any beyond 1 x 1 are dropped.
  Texture(int width, int height, TextureFormat format, PaletteType palette_type, int mip_levels);

  // `pixels` holds every level, top first. Null leaves the pixels or the palette as they were.
  void Update(const void* pixels, const void* palette);

  const std::vector<MipLevel>& levels() const { return levels_; }
  bool indexed() const { return format_ == TEXTURE_INDEX_8; }
  // What it would take of a card's memory.
  size_t card_bytes() const { return texel_count_ * (indexed() ? 1 : 2); }

 private:
  void SetPalette(const void* palette);
  // Whether the palette lets the texels be stored as pixels, and if so, each index's pixel.
  bool StoresPalette(std::array<uint16_t, 256>& pixels) const;
  template <typename Stored>
  void Expand(const void* pixels, auto to_argb, auto to_stored);
  // Whether a row of `bytes` at `offset` of what is sent differs from what was sent before.
  bool RowChanged(const void* row, size_t offset, size_t bytes);
  // Brings the masks of the rows that `changed` marks up to date, and those of the rows above them.
  static void UpdateMasks(MipLevel& level, const bool* changed);

  TextureFormat format_;
  PaletteType palette_type_;
  size_t texel_count_ = 0;
  std::vector<MipLevel> levels_;
  // How many texels of each row of each level, top first, have less than full alpha, and of all.
  std::vector<uint16_t> translucent_in_row_;
  size_t translucent_ = 0;

  // An indexed texture keeps both halves, since either may be replaced alone.
  std::vector<uint8_t> indexes_;
  // A texture that is sent again, such as a page of pictures of which one changes at a time,
  // keeps what it was sent last; only the rows that differ from it are converted again.
  int updates_ = 0;
  std::vector<std::byte> sent_;
  std::array<uint32_t, 256> palette_{};
};

}  // namespace braxd
