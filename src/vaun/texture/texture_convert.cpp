// Gets a texture's pixels from the format that they come in to the one that the driver takes.
#include <array>
#include <cstring>

#include "vaun/gfx/pixels/colour.h"
#include "vaun/gfx/pixels/convert.h"
#include "vaun/texture/texture_format.h"

namespace {

using Palette = std::array<uint32_t, 256>;

// The caller's palette in full, with alpha where its type has none; greys without one.
Palette WholePalette(const void* entries, int format, int type) {
  Palette palette = {};
  if (!entries) {
    for (uint32_t i = 0; i < palette.size(); ++i) palette[i] = MakeArgb(0xFF, i, i, i);
    return palette;
  }
  const size_t count = format == TEXTURE_INDEX_4 ? 16 : palette.size();
  std::memcpy(palette.data(), entries, count * sizeof(uint32_t));
  if (type != PALETTE_ARGB_8888 && type != PALETTE_ARGB_4444 && type != PALETTE_ARGB_1555) {
    for (uint32_t& colour : palette) colour |= kOpaqueAlpha;
  }
  return palette;
}

// Conversions into 16 bits that go pixel by pixel and know nothing of colour keys.
struct PlainConversion {
  int from, to;
  uint32_t (*convert)(uint32_t pixel, const Palette& palette);
};

constexpr PlainConversion kPlainConversions[] = {
    {TEXTURE_RGB_565, TEXTURE_RGB_555,
     [](uint32_t p, const Palette&) { return 0x8000 | (p >> 1 & 0xFFE0) | (p & 0x1F); }},
    {TEXTURE_RGB_555, TEXTURE_RGB_565,
     [](uint32_t p, const Palette&) { return (p << 1 & 0xFFE0) | (p & 0x1F); }},
    {TEXTURE_ARGB_1555, TEXTURE_ARGB_4444,
     [](uint32_t p, const Palette&) {
       return COLOUR_to4444((p & 0x8000 ? kOpaqueAlpha : 0) | COLOUR_from555(p));
     }},
    {TEXTURE_ALPHAINTENSITY_44, TEXTURE_ARGB_4444,
     [](uint32_t p, const Palette&) { return (p >> 4) << 12 | (p & 0xF) * 0x111; }},
    {TEXTURE_INDEX_8, TEXTURE_RGB_555,
     [](uint32_t p, const Palette& palette) { return COLOUR_to1555(kOpaqueAlpha | palette[p]); }},
    {TEXTURE_INDEX_8, TEXTURE_RGB_565,
     [](uint32_t p, const Palette& palette) { return COLOUR_to565(palette[p]); }},
};

bool ConvertPlainly(int from, int to, const uint8_t* source, uint8_t* destination,
                    const Palette& palette, int count) {
  const bool narrow = DTEX_formatinfo(from).bytes == 1;
  for (const PlainConversion& conversion : kPlainConversions) {
    if (conversion.from != from || conversion.to != to) continue;
    for (int i = 0; i < count; ++i) {
      const uint32_t pixel = narrow ? source[i] : LoadPixel<2>(source + 2 * i);
      StorePixel<2>(destination + 2 * i, conversion.convert(pixel, palette));
    }
    return true;
  }
  return false;
}

// Asking the 2D library for any other format is a fatal error.
bool LibraryKnows(int format) { return GRAPH_typeforformat(format) != 0; }

}  // namespace

void DTEX_convert(int requestedformat, int requestedpalettetype, int format, int /*palettetype*/,
                  const void* source, void* destination, const void* sourcepalette,
                  void* destinationpalette, int bytes) {
  const int from = PlainFormat(requestedformat);
  const int to = PlainFormat(format);
  const TextureFormatInfo& target = DTEX_formatinfo(to);
  if (target.bytes == 0) return;
  const int count = bytes / target.bytes;

  // Drivers take every type of palette as ARGB words.
  const Palette palette = WholePalette(sourcepalette, from, PlainFormat(requestedpalettetype));
  if (sourcepalette && destinationpalette) {
    std::memcpy(destinationpalette, palette.data(), sizeof palette);
  }

  if (from == to) {
    std::memcpy(destination, source, (count * target.bits + 7) / 8);
    return;
  }
  const auto keyed = [&] {
    return LibraryKnows(from) && LibraryKnows(to) &&
           TEXTURE_converttype(from, PALETTE_ARGB_8888, to, PALETTE_NONE, source, destination,
                               palette.data(), nullptr, count);
  };
  const auto plain = [&] {
    return ConvertPlainly(from, to, static_cast<const uint8_t*>(source),
                          static_cast<uint8_t*>(destination), palette, count);
  };
  // Indices without a palette are greys, and have no key.
  const bool greys = DTEX_formatinfo(from).indexed && !sourcepalette;
  if (greys && plain()) return;
  if (!keyed()) plain();
}
