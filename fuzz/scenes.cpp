// A scene (.seb) started as the match starts one, from the anims folder, on a court of ten players
// and a referee who play a small clip bank, and played to its end or for the longest a scene runs.

#include <array>

#include "fuzz/fuzz.h"
#include "fuzz/game_start.h"
#include "fuzz/small_bank.h"
#include "game/animation/animation.h"
#include "game/animation/cameras/cameras.h"
#include "game/animation/scenes/scenes.h"
#include "game/render/lights.h"
#include "game/state/actor.h"
#include "game/state/camera.h"
#include "game/state/court.h"

namespace {

constexpr char kScene[] = "fuzz.seb";
constexpr int kLead = 2, kAnchor = 7;

std::array<ACTOR, kRefereeObject + 1> g_actors;

// Ten players standing in two lines across the court, facing one another, and the referee.
void SetCourt() {
  for (int id = 0; id <= kRefereeObject; ++id) {
    ACTOR& actor = g_actors[size_t(id)];
    actor = ACTOR{};
    actor.id = static_cast<int16_t>(id);
    actor.kind = id == kRefereeObject ? kActorReferee : kActorPlayer;
    actor.side = id >= 5;
    actor.pos[0] = (id % 5 - 2) * 40 * kPositionOne;
    actor.pos[1] = (actor.side ? 30 : -30) * kPositionOne;
    actor.angle[0] = static_cast<int16_t>(actor.side ? 768 : 256);
    ACTOR_Object(id) = id < kPlayersOnCourt || id == kRefereeObject ? &actor : nullptr;
    ANIM_Reset(&actor);
    ANIM_SetBody(&actor, clip::kStance, 1);
    actor.cliprate = 256;
  }
  g_currentCamera = &g_cameras[0];
  g_cameras[0] = {};
  CAM_ResetAll(0);
  KOVLIGHT_Reset();
}

}  // namespace

void FUZZ_Input(FuzzBytes input) {
  FUZZ_UseBaseFolder();
  static const bool loaded = MOCAP_LoadBodyBank(SmallBank(), "mtanim.bin");
  (void)loaded;
  SetCourt();
  FUZZ_WriteFile(kScene, input);
  if (!SEQ_Start(kAnchor, kScene, kLead)) return;
  for (int frame = 0; SEQ_IsRunning() && frame <= scenefile::kLongest; ++frame) {
    SEQ_PlayFrame();
    CAM_Advance(2, 0);
    CAM_UpdateAll(0, 0);
  }
  SEQ_Stop();
}
