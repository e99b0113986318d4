#include "game/render/arena/floor_reflections.h"

#include "game/render/model/model_draw.h"
#include "game/render/scene/arena_models.h"
#include "game/render/view.h"
#include "game/state/details.h"
#include "vaun/geom/geom.h"
#include "vaun/texture/render_state.h"

namespace {

bool Shown() { return DETAILSVARS.refother != 0 && DETAILSVARS.crowddetail != 0; }

// The view turned upside down about the floor's plane; the geometry keeps a pointer to it.
MATRIX3 g_mirrored;

void LoadMirroredView() {
  const VIEW& view = View_Current();
  g_mirrored = view.matrix;
  g_mirrored.row[1] = g_mirrored.row[1] * -1.0f;
  GEOM_setrotation(&g_mirrored);
  GEOM_settranslation(&view.translation);
}

void DrawMirrored(MODELPIECE* piece) {
  if (piece) MODEL_DrawEntry({.piece = piece, .reflection = true});
}

}  // namespace

void RENDER_DrawBenchReflections() {
  if (g_bSoftDriver || !Shown()) return;
  LoadMirroredView();
  for (auto& side : g_arena.benches) {
    if (DETAILSVARS.playerbench) {
      // The players' own image in the floor at the far reflections, else their upright piece.
      DrawMirrored(side[DETAILSVARS.refother == 2 ? kBenchReflection : kBenchPlayers]);
      DrawMirrored(side[kBenchWithPlayers]);
    } else {
      DrawMirrored(side[kBenchEmpty]);
    }
  }
  RENDER_LoadViewMatrix();
}

void RENDER_DrawBoardReflections() {
  const intptr_t blend = RENDER_CachedState(braxel::kBlend);
  RENDER_SetState(braxel::kBlend, 0);
  if (Shown() && g_arena.boards) {
    LoadMirroredView();
    DrawMirrored(g_arena.boards);
    RENDER_LoadViewMatrix();
  }
  RENDER_SetState(braxel::kBlend, blend);
}
