#include "vaun/gfx/pixels/colour.h"

#include <algorithm>
#include <array>
#include <limits>
#include <tuple>

#include "vaun/core/colour/palette_convert.h"
#include "vaun/core/memory/memory.h"
#include "vaun/gfx/pixels/palette.h"
#include "vaun/gfx/windows/window.h"

namespace {

// Entries at this squared distance or beyond are never chosen.
constexpr int kTooFar = 99999;

constexpr int kCellsPerAxis = 32;

uint8_t* g_inverse;

constexpr int Square(int value) { return value * value; }

// The squared distances from a component to the centres of the cells along its axis.
std::array<int, kCellsPerAxis> AxisDistances(int component) {
  std::array<int, kCellsPerAxis> distances;
  for (int cell = 0; cell < kCellsPerAxis; ++cell) {
    distances[cell] = Square(cell * 8 + 4 - component);
  }
  return distances;
}

// Gives the entry every cell that it is nearer to than the entries before it.
void ClaimCells(uint32_t colour, int index, uint8_t* cell, int* nearest) {
  const auto greens = AxisDistances(GreenOf(colour));
  const auto blues = AxisDistances(BlueOf(colour));
  for (int red : AxisDistances(RedOf(colour))) {
    for (int green : greens) {
      for (int blue : blues) {
        if (red + green + blue < *nearest) {
          *nearest = red + green + blue;
          *cell = index;
        }
        ++nearest;
        ++cell;
      }
    }
  }
}

uint8_t* BuildFromTriples(void (*widen)(int, const void*, void*), const uint8_t* triples) {
  uint32_t palette[kPaletteSize];
  widen(kPaletteSize, triples, palette);
  return INVERSE_build(palette);
}

}  // namespace

uint32_t COLOUR_pack(uint32_t colour) {
  const WINDOW* window = WINDOW_current();
  if (window->depth <= 8) return COLOUR_index(colour);
  switch (window->depth) {
    case 15: return COLOUR_to1555(colour);
    case 16: return window->type == kShape4444 ? COLOUR_to4444(colour) : COLOUR_to565(colour);
    case 24:
    case 32: return colour;
    default: return 0;
  }
}

uint32_t COLOUR_unpack(uint32_t pixel) {
  const WINDOW* window = WINDOW_current();
  switch (window->depth) {
    case 15: return (pixel & 0x8000 ? kOpaqueAlpha : 0) | COLOUR_from555(pixel);
    case 16:
      if (window->type == kShape4444) return COLOUR_from4444(pixel);
      return (pixel != 0 ? kOpaqueAlpha : 0) | COLOUR_from565(pixel);
    case 24:
    case 32: return pixel;
    default: return PALETTE_system()[pixel & 0xFF];
  }
}

int COLOUR_nearest(const uint32_t* palette, uint32_t colour) {
  if (!palette) palette = PALETTE_system().data();
  const auto usable = PALETTE_usable();
  int nearest = 0;
  int nearest_distance = kTooFar;
  for (int index = 0; index < kPaletteSize; ++index) {
    const int distance = Square(RedOf(colour) - RedOf(palette[index])) +
                         Square(GreenOf(colour) - GreenOf(palette[index])) +
                         Square(BlueOf(colour) - BlueOf(palette[index]));
    if (distance < nearest_distance && usable[index]) {
      nearest = index;
      nearest_distance = distance;
    }
  }
  return nearest;
}

int COLOUR_index(uint32_t colour) {
  return g_inverse ? g_inverse[COLOUR_to1555(colour) & 0x7FFF] : COLOUR_nearest(nullptr, colour);
}

ColourIndexer::ColourIndexer() : inverse_(g_inverse) {
  if (inverse_) return;
  const auto palette = PALETTE_system();
  for (int index = 0; index < kPaletteSize; ++index) {
    const uint32_t colour = palette[index];
    if (PALETTE_usable()[index])
      by_red_[count_++] = {int(RedOf(colour)), int(GreenOf(colour)), int(BlueOf(colour)), index};
  }
  // Of entries of one colour only the first can be chosen.
  const auto key = [](const Entry& e) { return std::tie(e.red, e.green, e.blue, e.index); };
  std::sort(by_red_, by_red_ + count_,
            [&](const Entry& a, const Entry& b) { return key(a) < key(b); });
  const auto same = [](const Entry& a, const Entry& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
  };
  count_ = static_cast<int>(std::unique(by_red_, by_red_ + count_, same) - by_red_);
}

int ColourIndexer::operator()(uint32_t colour) const {
  if (inverse_) return inverse_[COLOUR_to1555(colour) & 0x7FFF];
  const int red = RedOf(colour), green = GreenOf(colour), blue = BlueOf(colour);
  int nearest = 0;
  int nearest_distance = kTooFar;
  // As COLOUR_nearest chooses: the least distance below kTooFar, and of equals the lower index.
  const auto consider = [&](const Entry& entry) {
    const int distance =
        Square(red - entry.red) + Square(green - entry.green) + Square(blue - entry.blue);
    if (distance < nearest_distance ||
        (distance == nearest_distance && distance < kTooFar && entry.index < nearest)) {
      nearest = entry.index;
      nearest_distance = distance;
    }
  };
  // Past an entry whose red alone is farther than the nearest, every entry is farther still.
  const Entry* end = by_red_ + count_;
  const Entry* above =
      std::lower_bound(by_red_, end, red, [](const Entry& entry, int r) { return entry.red < r; });
  for (const Entry* entry = above; entry != end && Square(entry->red - red) <= nearest_distance;
       ++entry)
    consider(*entry);
  for (const Entry* entry = above;
       entry != by_red_ && Square(entry[-1].red - red) <= nearest_distance;)
    consider(*--entry);
  return nearest;
}

uint8_t* INVERSE_build(const uint32_t* palette) {
  MemPtr<uint8_t> table(
      static_cast<uint8_t*>(MEM_alloc("inversetbl", kInverseTableSize, MEM_defaultflags)));
  const MemPtr<int> distances(static_cast<int*>(
      MEM_alloc("inversetmp", kInverseTableSize * sizeof(int), MEM_defaultflags)));
  if (!table || !distances) return nullptr;

  std::fill_n(table.get(), kInverseTableSize, 0);
  std::fill_n(distances.get(), kInverseTableSize, std::numeric_limits<int>::max());
  for (int index = 0; index < kPaletteSize; ++index) {
    if (PALETTE_usable()[index]) ClaimCells(palette[index], index, table.get(), distances.get());
  }
  return table.release();
}

uint8_t* INVERSE_buildvga(const uint8_t* six_bit_triples) {
  return BuildFromTriples(PAL_6tobgra, six_bit_triples);
}

uint8_t* INVERSE_buildrgb(const uint8_t* triples) { return BuildFromTriples(PAL_8tobgra, triples); }

bool INVERSE_install() {
  INVERSE_free();
  g_inverse = INVERSE_build(PALETTE_system().data());
  return g_inverse != nullptr;
}

void INVERSE_free() {
  MEM_free(g_inverse);
  g_inverse = nullptr;
}

const uint8_t* INVERSE_table() { return g_inverse; }
