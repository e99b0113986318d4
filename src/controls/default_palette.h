// The colours of the library's 8-bit surfaces.
#pragma once

#include <array>
#include <cstdint>

#include "vaun/gfx/pixels/colour.h"
#include "vaun/gfx/pixels/palette.h"

namespace controls {

// The sixteen text colours, falling greys, a colour cube, a few dark greys, rising greys and white.
inline constexpr std::array<uint32_t, kPaletteSize> kDefaultPalette = [] {
  constexpr uint32_t kTextColours[] = {0x000000, 0x0000A8, 0x00A800, 0x00A8A8, 0xA80000, 0xA800A8,
                                       0xA85400, 0xA8A8A8, 0x545454, 0x5454FC, 0x54FC54, 0x54FCFC,
                                       0xFC5454, 0xFC54FC, 0xFCFC54, 0xFCFCFC};
  constexpr int kLastGreys = 240;

  std::array<uint32_t, kPaletteSize> palette = {};
  int count = 0;
  const auto add = [&](int red, int green, int blue) {
    palette[count++] = MakeArgb(0xFF, red, green, blue);
  };
  const auto add_grey = [&](int level) { add(level, level, level); };

  for (uint32_t colour : kTextColours) add(RedOf(colour), GreenOf(colour), BlueOf(colour));
  for (int step = 0; step < 16; ++step) add_grey(252 - step * 220 / 15);
  for (int red = 0; red < 6; ++red)
    for (int green = 0; green < 6; ++green)
      for (int blue = 0; blue < 5; ++blue) add(red * 51, green * 51, blue * 255 / 4);
  int dark = 8;
  while (count < kLastGreys) {  // add_grey counts what it adds
    add_grey(dark);
    dark += 4;
  }
  for (int level = 128; level <= 240; level += 8) add_grey(level);
  add_grey(255);
  return palette;
}();

}  // namespace controls
