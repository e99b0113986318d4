// What flat drawing through the 3D driver is made of.
#pragma once

#include "vaun/geom/braxel.h"

// Puts a state of the 3D driver back, at the end of the scope, to what it was at the start.
class KeptDriverState {
 public:
  explicit KeptDriverState(braxel::State state) : state_(state), value_(g_braxel.getstate(state)) {}
  KeptDriverState(braxel::State state, intptr_t meanwhile) : KeptDriverState(state) {
    g_braxel.setstate(state, meanwhile);
  }
  ~KeptDriverState() { g_braxel.setstate(state_, value_); }
  KeptDriverState(const KeptDriverState&) = delete;
  KeptDriverState& operator=(const KeptDriverState&) = delete;

 private:
  braxel::State state_;
  intptr_t value_;
};

// Sends a flat rectangle as one quad, clockwise from the top-left corner.
inline void DrawFlatQuad(const BRAXELVERTEX& top_left, const BRAXELVERTEX& bottom_right) {
  BRAXELVERTEX top_right = top_left;
  top_right.x = bottom_right.x;
  top_right.u = bottom_right.u;
  BRAXELVERTEX bottom_left = bottom_right;
  bottom_left.x = top_left.x;
  bottom_left.u = top_left.u;
  g_braxel.drawquad(&top_left, &top_right, &bottom_right, &bottom_left);
}

constexpr BRAXELVERTEX FlatVertex(float x, float y, float u, float v, uint32_t colour) {
  return {.x = x, .y = y, .z = 0, .rhw = 1, .colour = colour, .specular = 0, .u = u, .v = v};
}
