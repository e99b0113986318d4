// The one clipping blitter behind every unscaled draw, and the sets of row routines that it runs.
#pragma once

#include "vaun/gfx/pixels/convert.h"

enum class SpanMode {
  kKeyed,
  kRemap,  // indices go through the remap table as they are converted
  kOpaque,
  kBlend,
};

struct SPANSET {
  SpanRoutine by_depth[5];  // for windows of 8, 15, 16, 24 and 32 bits
  SpanRoutine any_depth;    // when set, takes their place, and the shape's rows as they are
  SpanMode mode;
  int type;  // what the routines expect of the source; 0 for the window's type
};

// Draws the shape's visible rows with the set, converting them on the way where their type differs.
void movdfl(const SHAPE* shape, int x, int y, const SPANSET& set);

enum class BlitStyle { kTransparent, kOpaque, kBlend, kShade };

// Draws in software, with the routines that suit the style, the shape and the window.
void Blit(const SHAPE* shape, int x, int y, BlitStyle style);
