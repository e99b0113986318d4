// The palette records that shapes carry.
#include <algorithm>

#include "vaun/core/colour/palette_convert.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/gfx/pixels/palette.h"
#include "vaun/gfx/pixels/pixel_rules.h"

namespace {

// An 8-bit index reaches no further, whatever the record claims.
int EntryCount(const SHAPE* clut) { return std::clamp<int>(clut->width, 0, kPaletteSize); }

// The record's own entries, when they have the wanted type and every index can be read from them.
template <typename Entry>
const Entry* EntriesInPlace(const SHAPE* clut, int type) {
  const bool aligned = reinterpret_cast<uintptr_t>(clut->pixels()) % alignof(Entry) == 0;
  if (clut->type != type || EntryCount(clut) < kPaletteSize || !aligned) return nullptr;
  return reinterpret_cast<const Entry*>(clut->pixels());
}

// Entries that the record lacks are transparent.
template <int kEntryBytes, typename Entry, typename Rule>
Entry* ConvertEntries(const SHAPE* clut, Entry* buffer, Rule rule) {
  const int count = EntryCount(clut);
  for (int index = 0; index < count; ++index) {
    buffer[index] = rule(LoadPixel<kEntryBytes>(clut->pixels() + index * kEntryBytes));
  }
  std::fill(buffer + count, buffer + kPaletteSize, 0);
  return buffer;
}

template <uint32_t (*kWiden)(uint32_t)>
uint32_t WidenWithOwnAlpha(uint32_t entry) {
  return (entry & kOpaqueAlpha) | kWiden(entry);
}

uint32_t Swapped15To32(uint32_t entry) { return Keyed1555To32(SwapRedBlue15(entry)); }

uint32_t Swapped15To565(uint32_t entry) { return Widen1555To565(SwapRedBlue15(entry)); }

uint32_t To565WithAlpha(uint32_t colour) { return (colour & kOpaqueAlpha) | COLOUR_to565(colour); }

const uint32_t* WidenTriples(const SHAPE* clut, uint32_t* buffer) {
  std::fill_n(buffer, kPaletteSize, 0);
  const auto widen = clut->type == kClutVga ? PAL_6tobgra : PAL_8tobgra;
  widen(EntryCount(clut), clut->pixels(), buffer);
  return buffer;
}

// Null for a type that is no palette.
const uint32_t* Colours(const SHAPE* clut, uint32_t* buffer) {
  if (!clut) return PALETTE_system().data();
  if (const auto* entries = EntriesInPlace<uint32_t>(clut, kClutArgb)) return entries;
  switch (clut->type) {
    case kClutVga:
    case kClutRgb: return WidenTriples(clut, buffer);
    case kClutArgb: return ConvertEntries<4>(clut, buffer, Unchanged);
    case kClut565: return ConvertEntries<2>(clut, buffer, Keyed565To32);
    case kClut1555: return ConvertEntries<2>(clut, buffer, Keyed1555To32);
    case kClutSwapped15: return ConvertEntries<2>(clut, buffer, Swapped15To32);
    case kClut565Alpha: return ConvertEntries<4>(clut, buffer, WidenWithOwnAlpha<COLOUR_from565>);
    case kClut1555Alpha: return ConvertEntries<4>(clut, buffer, WidenWithOwnAlpha<COLOUR_from555>);
    default: return nullptr;
  }
}

// The record's colours, or the system's, each put through a rule.
template <typename Entry, typename Rule>
const Entry* MapColours(const char* caller, const SHAPE* clut, Entry* buffer, Rule rule) {
  uint32_t widened[kPaletteSize];
  if (const uint32_t* colours = Colours(clut, widened)) {
    std::transform(colours, colours + kPaletteSize, buffer, rule);
  } else {
    ERROR_report("%s - UNSUPPORTED CLUT TYPE 0x%x\n", caller, clut->type);
  }
  return buffer;
}

}  // namespace

const uint32_t* getclutptr(const SHAPE* shape, uint32_t buffer[kPaletteSize]) {
  const SHAPE* clut = SHAPE_clut(shape);
  if (const uint32_t* colours = Colours(clut, buffer)) return colours;
  ERROR_report("getclutptr - UNSUPPORTED CLUT TYPE 0x%x\n", clut->type);
  return buffer;
}

const uint16_t* getclut16ptr(const SHAPE* shape, uint16_t buffer[kPaletteSize]) {
  const SHAPE* clut = SHAPE_clut(shape);
  if (clut) {
    if (const auto* entries = EntriesInPlace<uint16_t>(clut, kClut565)) return entries;
    switch (clut->type) {
      case kClut565: return ConvertEntries<2>(clut, buffer, Unchanged);
      case kClut565Alpha: return ConvertEntries<4>(clut, buffer, Unchanged);
      case kClut1555: return ConvertEntries<2>(clut, buffer, Widen1555To565);
      case kClut1555Alpha: return ConvertEntries<4>(clut, buffer, Widen1555To565);
      case kClutSwapped15: return ConvertEntries<2>(clut, buffer, Swapped15To565);
    }
  }
  return MapColours("getclut16ptr", clut, buffer, Keyed32To565);
}

const uint32_t* getclut16aptr(const SHAPE* shape, uint32_t buffer[kPaletteSize]) {
  const SHAPE* clut = SHAPE_clut(shape);
  const uint32_t* entries = clut ? EntriesInPlace<uint32_t>(clut, kClut565Alpha) : nullptr;
  return entries ? entries : MapColours("getclut16aptr", clut, buffer, To565WithAlpha);
}

void setclut(const SHAPE* clut) {
  uint32_t buffer[kPaletteSize];
  const uint32_t* colours = Colours(clut, buffer);
  if (!colours) {
    ERROR_report("setclut - INVALID CLUT TYPE ($%02x)\n", clut->type);
    return;
  }
  const int count = std::min<int>(clut->hotx, EntryCount(clut));
  switch (clut->type) {
    case kClutVga: PALETTE_setvga(clut->hoty, count, clut->pixels()); break;
    case kClutRgb: PALETTE_setrgb(clut->hoty, count, clut->pixels()); break;
    default: PALETTE_set(clut->hoty, count, colours); break;
  }
}
