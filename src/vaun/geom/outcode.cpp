#include "vaun/geom/outcode.h"

ClipVolume g_clipVolume;

namespace {

uint8_t Deliver(uint8_t code, uint8_t* out) {
  if (out) *out = code;
  return code;
}

}  // namespace

void CLIP_setviewport(float x, float y, float width, float height, float nearrhw, float farrhw) {
  g_clipVolume = {
      .left = x,
      .top = y,
      .right = x + width,
      .bottom = y + height,
      .near_rhw = nearrhw,
      .far_rhw = farrhw,
      .znear = 1 / nearrhw,
      .zscale = 1 / (1 / farrhw - 1 / nearrhw),
  };
}

uint8_t CLIP_outcode(const BRAXELVERTEX* vertex, uint8_t* code) {
  return Deliver(g_clipVolume.Outcode({vertex->x, vertex->y, vertex->z, vertex->rhw}), code);
}

uint8_t CLIP_outcodez(const BRAXELVERTEX* vertex, uint8_t* code) {
  if (CLIP_outcodenear(vertex)) return Deliver(clip::kNear, code);
  return Deliver(ClipVolume::FarCode(vertex->z) | CLIP_outcodexy(vertex), code);
}

uint8_t CLIP_outcodexy(const BRAXELVERTEX* vertex, uint8_t* code) {
  return Deliver(g_clipVolume.SideCode(vertex->x, vertex->y), code);
}

uint8_t CLIP_outcodenear(const BRAXELVERTEX* vertex, uint8_t* code) {
  return Deliver(vertex->z < 0 ? clip::kNear : 0, code);
}
