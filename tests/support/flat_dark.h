// How much of a picture is a flat near-black void, as a bare wall or the nothing behind the hall
// shows: the share of its 8 by 8 blocks of which nearly every pixel lies near #101420. The gaps
// between people in the stands and the shadows of the roof's trusses are not flat, and do not
// count.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "platform/display.h"

inline double FlatDarkShare(const platform::Frame& frame) {
  constexpr int kBlock = 8;
  const auto dark = [](uint16_t pixel) {
    const int r = (pixel >> 11) << 3, g = ((pixel >> 5) & 63) << 2, b = (pixel & 31) << 3;
    return std::abs(r - 0x10) <= 12 && std::abs(g - 0x14) <= 12 && std::abs(b - 0x20) <= 14;
  };
  int blocks = 0, flat = 0;
  for (int top = 0; top + kBlock <= frame.height; top += kBlock)
    for (int left = 0; left + kBlock <= frame.width; left += kBlock) {
      int count = 0;
      for (int y = top; y < top + kBlock; ++y)
        for (int x = left; x < left + kBlock; ++x) count += dark(frame.at(x, y));
      ++blocks;
      flat += count >= kBlock * kBlock * 9 / 10;
    }
  return blocks ? static_cast<double>(flat) / blocks : 0;
}
