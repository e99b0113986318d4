// Where each wipe has the pictures when a number of its ticks are left.
#pragma once

#include "game/frontend/transition.h"

constexpr int kSlideTicks = 40;
constexpr int kWipe3DTicks = 120;

constexpr bool WIPE_Is3D(int type) {
  return (type >= kWipeInZoom && type <= kWipeInRoll) ||
         (type >= kWipeOutZoom && type <= kWipeOutRoll);
}

// (0, 0) for a type that is no slide.
POINT WIPE_Slide(int type, int ticks_left);

// For a 3D type, on a screen of this size.
TRANSITION3D WIPE_Transform(int type, int ticks_left, float width, float height);
