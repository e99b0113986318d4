// Colours while they are being mixed: straight alpha, every channel from 0 to 1.
#pragma once

#include <algorithm>
#include <cstdint>

namespace mkdata {

struct Colour {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 1;

  constexpr Colour Alpha(double opacity) const { return {red, green, blue, opacity}; }

  // This colour at share 0, the other at share 1.
  constexpr Colour Mix(Colour other, double share) const {
    return {red + (other.red - red) * share, green + (other.green - green) * share,
            blue + (other.blue - blue) * share, alpha + (other.alpha - alpha) * share};
  }
  constexpr Colour Lighter(double share) const { return Mix({1, 1, 1, alpha}, share); }
  constexpr Colour Darker(double share) const { return Mix({0, 0, 0, alpha}, share); }

  // 0xAARRGGBB
  constexpr uint32_t Argb() const {
    uint32_t word = 0;
    for (double channel : {alpha, red, green, blue})
      word = word << 8 | static_cast<uint32_t>(std::clamp(channel, 0.0, 1.0) * 255 + 0.5);
    return word;
  }
};

constexpr Colour Rgb(uint32_t word) {
  return {(word >> 16 & 0xFF) / 255.0, (word >> 8 & 0xFF) / 255.0, (word & 0xFF) / 255.0};
}

inline constexpr Colour kBlack = Rgb(0x000000);
inline constexpr Colour kWhite = Rgb(0xFFFFFF);

}  // namespace mkdata
