// The clip volume and the outcode of a position, shared by the pipeline and the clipper.
#pragma once

#include <bit>
#include <cstdint>

#include "vaun/geom/clip.h"

// The part of a screen vertex that the pipeline writes.
struct ScreenPosition {
  float x, y, z, rhw;
};

struct ClipVolume {
  float left, top, right, bottom;
  float near_rhw, far_rhw;
  float znear, zscale;

  // Floats are compared by their bits. Against limits that are not negative the order is the same,
  // and a NaN comes out beyond a plane instead of inside them all.
  static int32_t Rank(float value) { return std::bit_cast<int32_t>(value); }

  static uint8_t Beyond(float value, float low, float high, uint8_t below, uint8_t above) {
    if (Rank(value) < Rank(low)) return below;
    return Rank(value) > Rank(high) ? above : 0;
  }

  static uint8_t FarCode(float z) { return Rank(z) >= Rank(1.0f) ? clip::kFar : 0; }

  uint8_t SideCode(float x, float y) const {
    return Beyond(x, left, right, clip::kLeft, clip::kRight) |
           Beyond(y, top, bottom, clip::kTop, clip::kBottom);
  }

  uint8_t Outcode(const ScreenPosition& p) const {
    using namespace clip;
    const uint8_t sides = SideCode(p.x, p.y);
    // Dividing by a negative depth has turned every side test round.
    if (Rank(p.rhw) < 0) return sides ^ (kNear | kTop | kBottom | kLeft | kRight);
    return sides | (Rank(p.rhw) > Rank(near_rhw) ? uint8_t{kNear} : FarCode(p.z));
  }
};

extern ClipVolume g_clipVolume;
