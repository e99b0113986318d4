// What a test of the match's frames starts from: a 640 x 480 picture, every detail off but full
// resolution and added blending, a match in progress that draws, and a flat piece of floor.
#pragma once

#include <cstring>

#include "game/render/model/model.h"
#include "game/render/scene/scene_draw.h"
#include "game/render/view.h"
#include "game/state/details.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/texture/render_state.h"

inline void StartMatchFrame() {
  DISPLAYINFO.screen_width = 640;
  DISPLAYINFO.screen_height = 480;
  DETAILSVARS = {};
  DETAILSVARS.resolution = kResolutionFull;
  DETAILSVARS.additiveblending = 1;
  GAMESETUP = {};
  MATCHGLOBALS = {};
  MATCHGLOBALS.drawflag = 1;
  g_bInMatch = true;
  RENDER_SetStagedFrame(false);
}

// A flat quad at a height, between two corners of the court's plane, drawn without a depth test.
inline MODELPIECE FloorQuad(const char* name, float x0, float z0, float x1, float z1, float y,
                            uint32_t colour) {
  MODELPIECE piece{};
  std::strncpy(piece.name, name, sizeof piece.name);
  piece.vertexsets = 1;
  piece.positions = {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}};
  piece.vertexcount = 4;
  piece.duplicates.assign(4, 0);
  piece.clipflags.assign(4, 0);
  piece.vertices.assign(4, BRAXELVERTEX{0, 0, 0, 0, colour, 0, 0, 0});
  for (int i = 0; i < 8; ++i) piece.box[i] = piece.positions[i % 4];
  MODELPART& part = piece.parts.emplace_back();
  std::memcpy(part.tag, "oflr", 4);
  part.flags = model::kNoDepthTest;
  part.quads = {0, 1, 2, 3};
  return piece;
}
