// What the texture manager knows of pixel formats: their sizes, which one the driver should be
// given, and how to get pixels into it.
#pragma once

#include <cstdint>
#include <span>

#include "braxd/driver.h"

// Added to a requested format or palette type whose alpha does not matter.
constexpr int kAlphaNotNeeded = 0x100;

// A format or palette type without its flags.
constexpr int PlainFormat(int word) { return word & ~0xF00; }

constexpr int kTexturePaletteBytes = 256 * sizeof(uint32_t);

struct TextureFormatInfo {
  const char* name;
  int bytes;  // of storage for a pixel
  int alpha, red, green, blue, bits;
  uint8_t shapetype;
  bool indexed;
};

// That of TEXTURE_NA for a number that is no format.
const TextureFormatInfo& DTEX_formatinfo(int format);

// Whether 8-bit requests would rather stay indexed (non-zero) or become 565.
void DTEX_setmode(int indexed);

// Replaces the driver formats that a requested one prefers, best first.
void DTEX_setformatprefs(int format, std::span<const int> list);

// Replaces a requested pair by the cheapest that the driver offers, or by (0, 0); returns the
// format.
int DTEX_chooseformat(int* format, int* palettetype);
int DTEX_bestformat(int format);

// Another measure of a driver's format for a request: the bits that it loses.
int DTEX_formatcost2(int requested, int candidate);

// Whether the driver can leave out keyed texels. Its state is put back.
bool DTEX_probestate10();

// Converts as many pixels as take `bytes` in the new format, and the palette of a texture that
// stays indexed. Palettes are ARGB words, one for each index; either may be null.
void DTEX_convert(int requestedformat, int requestedpalettetype, int format, int palettetype,
                  const void* source, void* destination, const void* sourcepalette,
                  void* destinationpalette, int bytes);
