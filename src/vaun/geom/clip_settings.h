// What the clipper's setters have set; private to the clipper's files.
#pragma once

#include <cstdint>

#include "vaun/geom/clip.h"

struct ClipSettings {
  int mode = clip::kFlat;
  uint8_t mask = 0xFF;  // the planes that cut
  uint32_t flags = 0;
  bool second_uv = false;  // vertices are BRAXELVERTEX2
};

inline ClipSettings g_clipSettings;
