#include "vaun/gfx/pixels/palette.h"

#include <algorithm>
#include <array>

#include "vaun/core/diagnostics/error.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/display/direct_draw.h"
#include "vaun/geom/braxel.h"
#include "vaun/gfx/pixels/colour.h"
#include "vaun/gfx/windows/window.h"

namespace {

std::array<uint32_t, kPaletteSize> g_palette;

// The last two entries stand for shadow and transparency.
std::array<bool, kPaletteSize> g_usable = [] {
  std::array<bool, kPaletteSize> usable{};
  std::fill(usable.begin(), usable.end() - 2, true);
  return usable;
}();

// Calls visit(index, place in the caller's range) for each entry that the palette has.
template <typename Visit>
void ForEachEntry(int first, int count, Visit visit) {
  const int64_t end = std::min<int64_t>(int64_t{first} + count, kPaletteSize);
  for (int64_t index = std::max(first, 0); index < end; ++index) visit(index, index - first);
}

void SetTriples(int first, int count, const uint8_t* triples, uint8_t (*widen)(uint8_t)) {
  ForEachEntry(first, count, [&](int index, size_t place) {
    const uint8_t* triple = triples + 3 * place;
    g_palette[index] = MakeArgb(255, widen(triple[0]), widen(triple[1]), widen(triple[2]));
  });
  PALETTE_upload(nullptr, first, count);
}

void WriteDisplayEntries(DISPLAY* display, int first, int count) {
  ForEachEntry(first, count, [display](int index, size_t) {
    const uint32_t colour = g_palette[index];
    display->palette_entries[index] = {BYTE(RedOf(colour)), BYTE(GreenOf(colour)),
                                       BYTE(BlueOf(colour)), 0};
    display->dirty_first = std::min<int>(display->dirty_first, index);
    display->dirty_last = std::max<int>(display->dirty_last, index);
  });
}

// In a window the desktop may have kept some entries for itself.
void ReadDisplayEntries(const DISPLAY* display, int first, int count) {
  ForEachEntry(first, count, [display](int index, size_t) {
    const PALETTEENTRY& entry = display->palette_entries[index];
    g_palette[index] =
        MakeArgb(AlphaOf(g_palette[index]), entry.peRed, entry.peGreen, entry.peBlue);
  });
}

}  // namespace

std::span<const uint32_t, kPaletteSize> PALETTE_system() { return g_palette; }

std::span<bool, kPaletteSize> PALETTE_usable() { return g_usable; }

void PALETTE_set(int first, int count, const uint32_t* colours) {
  ForEachEntry(first, count, [=](int index, size_t place) { g_palette[index] = colours[place]; });
  PALETTE_upload(nullptr, first, count);
}

void PALETTE_setrgb(int first, int count, const uint8_t* triples) {
  SetTriples(first, count, triples, [](uint8_t component) { return component; });
}

void PALETTE_setvga(int first, int count, const uint8_t* six_bit_triples) {
  SetTriples(first, count, six_bit_triples,
             [](uint8_t component) -> uint8_t { return component << 2 | component >> 4; });
}

void PALETTE_get(int first, int count, uint32_t* colours) {
  ForEachEntry(first, count, [=](int index, size_t place) { colours[place] = g_palette[index]; });
}

void PALETTE_getrgb(int first, int count, uint8_t* triples) {
  ForEachEntry(first, count, [=](int index, size_t place) {
    StorePixel<3>(triples + 3 * place, COLOUR_swaprb(g_palette[index]));
  });
}

void PALETTE_upload(DISPLAY* display, int first, int count) {
  ++DISPLAYINFO.palette_changes;
  display = DDRAW_display(display);
  if (BRAXEL_getvideomode() == 0 || display->depth > 8) return;
  WriteDisplayEntries(display, first, count);

  const bool locked = display->locked_surface && display->locked_surface == display->primary;
  DRAWSTATE state;
  if (locked) {
    GRAPH_savestate(&state);
    WINDOW_release();
  }
  setwinpalette(display);
  if (!display->full_screen) ReadDisplayEntries(display, first, count);
  if (locked) GRAPH_restorestate(&state);
}

int PALETTE_dacbits() { return 8; }

void getvgapalette() {
  ERROR_report("getvgapalette - STOP USING VGA PALETTES, THEY`VE BEEN OBSOLETE FOR 5 YEARS!\n");
}
