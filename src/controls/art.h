// The control art: shape files that the library carries as resources.
#pragma once

#include "vaun/gfx/shapes/shape_file.h"

namespace controls {

// Resource ids. A "first" one is followed by its other colours.
enum ArtId : int {
  kTitleStripArt = 101,
  kPanelArt = 102,
  kFirstBannerArt = 103,
  kBannerLogoArt = 109,
  kSecondBannerLogoArt = 110,
  kFirstWideButtonArt = 111,
  kAcceptArt = 116,
  kCancelArt = 117,
  kSmallAcceptArt = 118,
  kSmallCancelArt = 119,
  kFirstButtonCapArt = 120,
  kRadioArt = 125,
  kTabArt = 126,
  kFirstMultiButtonArt = 127,
  kScrollBarArt = 132,
  kArrowBarArt = 133,
  kKnobArt = 134,
  kGridBarArt = 135,
  kProgressArt = 136,
  kLargeCheckBoxArt = 137,
  kSmallCheckBoxArt = 138,
};

// The order in which tables list the part names of each look.
enum Look { kUp, kHot, kDown, kGrey, kLookCount };
using LookNames = const char* const[kLookCount];

constexpr Look LookOf(bool enabled, bool hot, bool pressed) {
  if (!enabled) return kGrey;
  if (!hot) return kUp;
  return pressed ? kDown : kHot;
}

const SHAPEFILE* ART_File(int id);

// The part of that four-character name, or null.
const SHAPE* ART_Lookup(int id, const char* part);
const SHAPE* ART_First(int id);

}  // namespace controls
