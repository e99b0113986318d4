// The floor's reflections of the arena's models, faded again to the heights of the details of the
// moment, as a change of the details over a match asks.

#include <utility>

#include "game/render/arena/arena.h"
#include "game/render/arena/basket.h"
#include "game/render/renderer.h"
#include "game/render/scene/scene_tree.h"
#include "game/render/startup/resources.h"
#include "game/state/details.h"
#include "game/state/game_setup.h"

namespace {

// The rim's height, above which the net hangs.
constexpr float kRimHeight = 640;

// Every piece of the model, in its chain or not: the set-up takes some out of theirs.
void FadeModel(MODEL* model) {
  if (!model) return;
  for (MODELPIECE& piece : model->pieces) {
    MODELPIECE* const next = std::exchange(piece.next, nullptr);
    ARENA_FadeReflections(&piece);
    piece.next = next;
  }
}

}  // namespace

void MODEL_ApplyReflectionSettings() {
  if (RENDER_IsFrontEnd()) return;
  const int other = DETAILSVARS.refother, boards = DETAILSVARS.refboard;
  ARENA_SetFadeHeight(other);
  if (GAMESETUP.historicarena) FadeModel(RENDINIT_Model(kSlotShotClocks));
  ARENA_SetFadeHeight(boards);
  for (int slot = 0; slot < kBasketSlotsAnEnd; ++slot)
    if (g_basketSlots[slot]) ARENA_FadeReflections(g_basketSlots[slot]);
  // The net's image in the floor fades out within (H - 640) x 2 of it: at the boards' lower
  // setting that lies below the floor, and the floor shows the net dark.
  ARENA_SetFadeHeightTo((ARENA_FadeHeight() - kRimHeight) * 2);
  FadeModel(RENDINIT_Model(kSlotHoop));
  ARENA_SetFadeHeight(other);
  if (GAMESETUP.threepoint) FadeModel(RENDINIT_Model(kSlotCart));
  FadeModel(RENDINIT_SideModel(kSideCourtModel));
  FadeModel(RENDINIT_Model(kSlotCourt));
  FadeModel(RENDINIT_Model(kSlotCourtsideCameras));
}
