#include "vaun/video/pvl_output.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "vaun/gfx/windows/window.h"
#include "vaun/video/pvl_codes.h"
#include "vaun/video/pvl_format.h"

namespace {

// Red, green and blue are summed side by side in one word, ten bits each. Each has a bias that
// keeps it positive, so none borrows from its neighbour.
using ColourSum = uint32_t;
constexpr int kSumBits = 10;
constexpr int kSumRange = 1 << kSumBits;
constexpr int kSumBias = 256;

constexpr ColourSum Sum(int red, int green, int blue) {
  return (red * kSumRange + green) * kSumRange + blue;
}

class ColourTables {
 public:
  explicit ColourTables(int depth) {
    for (int sample = 0; sample <= pvl::kLargestSample; ++sample) {
      const auto term = [=](double weight) { return 2 * std::lrint(weight * (sample - 63.5)); };
      const int grey = 2 * sample + 1 + kSumBias;
      luma_[sample] = Sum(grey, grey, grey);
      cb_[sample] = Sum(0, term(-0.3441), term(1.772));
      cr_[sample] = Sum(term(1.402), term(-0.7141), 0);
    }
    for (int sum = 0; sum < kSumRange; ++sum) Pack(sum, std::clamp(sum - kSumBias, 0, 255), depth);
  }

  ColourSum Chroma(int cb, int cr) const {
    return cb_[cb & pvl::kLargestSample] + cr_[cr & pvl::kLargestSample];
  }

  uint32_t Pixel(int luma, ColourSum chroma) const {
    const ColourSum sum = luma_[luma & pvl::kLargestSample] + chroma;
    return red_[sum >> 2 * kSumBits] | green_[(sum >> kSumBits) % kSumRange] |
           blue_[sum % kSumRange];
  }

 private:
  void Pack(int sum, uint32_t level, int depth) {
    if (depth == 32) {
      red_[sum] = 0xFF000000 | level << 16;
      green_[sum] = level << 8;
      blue_[sum] = level;
    } else {
      red_[sum] = level >> 3 << (depth == 15 ? 10 : 11);
      green_[sum] = (depth == 15 ? level >> 3 : std::min((level + 2) >> 2, 63u)) << 5;
      blue_[sum] = level >> 3;
    }
  }

  std::array<ColourSum, pvl::kLargestSample + 1> luma_, cb_, cr_;
  std::array<uint32_t, kSumRange> red_, green_, blue_;
};

const ColourTables& TablesFor(int depth) {
  static const ColourTables tables[] = {ColourTables(15), ColourTables(16), ColourTables(32)};
  return tables[depth == 32 ? 2 : depth - 15];
}

int Between(int first, int second) { return (first + second) >> 1; }

PVLPAIR Between(PVLPAIR first, PVLPAIR second) {
  const auto mean = [&](uint8_t PVLPAIR::*sample) -> uint8_t {
    return Between(first.*sample, second.*sample);
  };
  return {mean(&PVLPAIR::cr), mean(&PVLPAIR::cb), mean(&PVLPAIR::right), mean(&PVLPAIR::left)};
}

template <typename Pixel>
uint8_t* Put(uint8_t* out, auto... colours) {
  const Pixel pixels[] = {static_cast<Pixel>(colours)...};
  std::memcpy(out, pixels, sizeof pixels);
  return out + sizeof pixels;
}

// One picture on its way into the current window.
struct Conversion {
  // Converts the row that lies between two rows of the picture, which may be the same.
  template <typename Pixel>
  void Row(const PVLPAIR* upper, const PVLPAIR* lower, uint8_t* out) const {
    for (int i = first_pair; i < end_pair; ++i) {
      const PVLPAIR pair = upper == lower ? upper[i] : Between(upper[i], lower[i]);
      const ColourSum chroma = tables.Chroma(pair.cb, pair.cr);
      const uint32_t left = tables.Pixel(pair.left, chroma);
      const uint32_t right = tables.Pixel(pair.right, chroma);
      if (size_mode == kPvlSameSize) {
        out = Put<Pixel>(out, left, right);
      } else if (size_mode != kPvlDoubleSmooth) {
        out = Put<Pixel>(out, left, left, right, right);
      } else {
        const uint32_t middle = tables.Pixel(Between(pair.left, pair.right), chroma);
        const bool last = i + 1 == pairs_per_row;
        out = Put<Pixel>(out, left, middle, right,
                         last ? right : Seam(pair, Between(upper[i + 1], lower[i + 1])));
      }
    }
  }

  // The pixel between two pairs.
  uint32_t Seam(PVLPAIR pair, PVLPAIR next) const {
    const PVLPAIR mean = Between(pair, next);
    return tables.Pixel(Between(pair.right, next.left), tables.Chroma(mean.cb, mean.cr));
  }

  // Draws the picture's own rows, or with `between` the rows of a doubled picture that follow them.
  void Pass(bool between) const {
    const WINDOW& window = *WINDOW_current();
    for (int row = 0; row < height; ++row) {
      const int64_t out_y = int64_t{y} + row * scale + between;
      if (!window.pixels || out_y < window.clipy0 || out_y >= window.clipy1) continue;
      const PVLPAIR* upper = pairs + row * pairs_per_row;
      const PVLPAIR* lower = between && row + 1 < height ? upper + pairs_per_row : upper;
      uint8_t* out = window.address(x + first_pair * 2 * scale, out_y);
      window.depth == 32 ? Row<uint32_t>(upper, lower, out) : Row<uint16_t>(upper, lower, out);
    }
  }

  const ColourTables& tables;
  const PVLPAIR* pairs;
  int pairs_per_row;
  int height;
  int size_mode;
  int scale;
  int x;
  int y;
  int first_pair;  // those of a row that are not clipped
  int end_pair;
};

}  // namespace

PvlConvertResult PVL_ConvertFrame(int x, int y, std::span<const uint8_t> picture, int width,
                                  int height, int size_mode) {
  if (size_mode < kPvlSameSize || size_mode > kPvlDoubleSmooth) return kPvlBadSizeMode;
  const WINDOW& window = *WINDOW_current();
  const int scale = size_mode == kPvlSameSize ? 1 : 2;
  const bool two_byte_pixels = window.depth == 15 || window.depth == 16;
  if (!two_byte_pixels && (window.depth != 32 || scale > 1)) return kPvlBadDepth;
  if (width <= 0 || height <= 0 || picture.size() < PVL_PictureBytes(width, height)) {
    return kPvlConverted;
  }

  if (two_byte_pixels) x &= ~1;
  const int pair_width = 2 * scale;
  const auto pairs_before = [&](int64_t edge) -> int {
    return std::clamp<int64_t>((edge - x) / pair_width, 0, width / 2);
  };
  const Conversion conversion = {
      .tables = TablesFor(window.depth),
      .pairs = reinterpret_cast<const PVLPAIR*>(picture.data()),
      .pairs_per_row = width / 2,
      .height = height,
      .size_mode = size_mode,
      .scale = scale,
      .x = x,
      .y = y,
      .first_pair = pairs_before(window.clipx0 + pair_width - 1),
      .end_pair = pairs_before(window.clipx1),
  };
  const int visible_pairs = conversion.end_pair - conversion.first_pair;
  if (visible_pairs <= 1) return kPvlConverted;

  conversion.Pass(false);
  // The window is held throughout: letting it go would show half of one frame over the last.
  if (size_mode >= kPvlDoubleSmoothRows) conversion.Pass(true);
  return kPvlConverted;
}
