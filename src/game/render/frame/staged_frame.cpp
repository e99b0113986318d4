// The match scene behind a front-end screen over a suspended match, drawn a slice at a time: with
// the software driver each call stops when its time is up, and the next goes on where it stopped.
#include <array>

#include "game/base/screen.h"
#include "game/render/arena/basket.h"
#include "game/render/arena/floor_reflections.h"
#include "game/render/arena/net.h"
#include "game/render/arena/scoreboard.h"
#include "game/render/camera.h"
#include "game/render/effects/flares.h"
#include "game/render/frame/game_frame.h"
#include "game/render/model/model_draw.h"
#include "game/render/player/player_draw.h"
#include "game/render/player/player_figures.h"
#include "game/render/renderer.h"
#include "game/render/scene/arena_models.h"
#include "game/render/scene/scene_draw.h"
#include "game/render/scene/scene_tree.h"
#include "game/render/scene/state_sort.h"
#include "game/render/target.h"
#include "game/render/view.h"
#include "game/state/camera.h"
#include "game/state/details.h"
#include "game/state/game_setup.h"
#include "game/state/screen_id.h"
#include "platform/clock.h"
#include "vaun/geom/braxel.h"
#include "vaun/geom/clip.h"
#include "vaun/texture/render_state.h"

namespace {

using platform::Nanoseconds;

constexpr Nanoseconds kSlice = platform::kSecond / 30;
constexpr int kMatchItems = 33;
constexpr int kShootoutRackItems = 10;
constexpr int kExtraItems = 4;
constexpr int kFixedSteps = 8;
constexpr int kPresentedSlot = 8;

// Where the walk stands. The phase is kept apart from the number handed to the caller, so a walk
// of any length resumes where it stopped.
enum class Phase { kSetUp, kPieces, kFixed, kItems, kFlares, kFinish, kDone };

struct Walk {
  Phase phase = Phase::kSetUp;
  int list = 0;  // 0 the court's chain, 1 the arena's
  MODELPIECE* piece = nullptr;
  int part = -1;  // -1: the piece is not started
  BRAXELVERTEX* vertices = nullptr;
  int fixed = 0;
  int item = 0;
  // The player of the game stands in the court's middle, seen through his screen's own camera;
  // the match's camera is given back when the picture is whole.
  bool presenting = false;
  CAMPOSE matchpose{};
  int stage = 0;  // what the caller is given
};

// The last measured length of each kind of step.
struct Timings {
  std::array<Nanoseconds, 7> phase{};
  std::array<Nanoseconds, kSceneItems> item{};
};

Walk g_walk;
Timings g_timings;
bool g_behindFrontEnd;

MODELPIECE* ListHead(int list) { return list == 0 ? g_arena.background : g_arena.stands; }

int ItemCount() {
  int count = kMatchItems + (GAMESETUP.threepoint ? kShootoutRackItems : 0);
  if (DETAILSVARS.crowddetail != 2 && !GAMESETUP.historicarena) count -= kExtraItems;
  if (!GAMESETUP.referee) --count;
  return count;
}

void SetUp() {
  RENDER_SetStagedFrame(true);
  g_walk.presenting = PLRMODEL_Presenting() && SCREEN_GetCurrent() == kScreenPlayerOfGame;
  if (g_walk.presenting) {
    g_walk.matchpose = g_currentCamera->pose;
    RENDER_FrontEnd().update_camera();
  }
  // The suspended match is seen as it was left, through its own camera.
  View_SetFullScreen(CAM_FieldOfView(g_currentCamera->pose));
  if (RENDER_CameraIsHeld()) RENDER_ApplyCameraHold(kMatchHoldZoom);
  View_LookThroughCamera();
  View_ApplyClip();
  RENDER_UpdatePieceVisibility();
  g_walk.list = GAMESETUP.courtflag ? 1 : 0;
  g_walk.piece = ListHead(g_walk.list);
  g_walk.part = -1;
  RENDER_SetZ(0);
  if (g_bSoftDriver) {
    RENDER_ClearScreen();
    if (DETAILSVARS.crowddetail && RENDER_WantsApron()) RENDER_SoftClearWithApron();
  }
  g_walk.phase = Phase::kPieces;
}

void NextPiece() {
  DEFER_Flush();
  g_walk.piece = g_walk.piece->next;
  g_walk.part = -1;
}

// One step of the walk over the two chains.
void StepPieces() {
  while (g_walk.piece && g_walk.piece->flags & model::kHidden) g_walk.piece = g_walk.piece->next;
  if (!g_walk.piece) {
    if (g_walk.list == 0) {
      g_walk.list = 1;
      g_walk.piece = ListHead(1);
      return;
    }
    g_walk.phase = Phase::kFixed;
    g_walk.fixed = 0;
    return;
  }
  MODELPIECE* piece = g_walk.piece;
  if (piece->flags & model::kGlowPiece) {
    MODEL_DrawPrebuiltLights(piece->vertexcount, piece->glows.data());
    return NextPiece();
  }
  if (g_walk.part < 0) {
    RENDER_LoadViewMatrix();
    g_walk.vertices = MODEL_TransformPiece({.piece = piece});
    g_walk.part = g_walk.vertices ? 0 : static_cast<int>(piece->parts.size());
  } else {
    MODELPART& part = piece->parts[g_walk.part++];
    const bool both_sides = (piece->flags | part.flags) & model::kNoDepthTest;
    MODEL_DrawPart(piece, &part, both_sides ? 0 : 1, false, g_walk.vertices);
  }
  if (g_walk.part >= std::ssize(piece->parts)) NextPiece();
}

bool Outdoor() { return GAMESETUP.courtflag != 0; }

// The frames under the boards in the floor, when the boards are reflected.
void DrawBasketReflection(int end) {
  if (!DETAILSVARS.refboard || Outdoor()) return;
  RENDER_SetZ(1);
  BASKET_DrawPiece(end, kBasketFrame, 1);
}

// What lies on the floor at one end: the boards' and the benches' images indoors, the baskets'
// shadows outdoors.
void DrawFloorImages(int end) {
  if (Outdoor()) {
    BASKET_DrawShadows(end);
  } else if (end == 0) {
    RENDER_DrawBoardReflections();
  } else {
    RENDER_DrawBenchReflections();
  }
  RENDER_SetZ(1);
}

void StepFixed() {
  switch (++g_walk.fixed) {
    case 1: DEFER_Flush(); break;
    case 2: SCOREBOARD_Update(); break;
    case 3:
      BASKET_UpdateShotClock();
      NET_UpdateMatrices();
      BASKET_UpdateMatrices();
      break;
    case 4:
      g_walk.item = 0;
      SceneTree_Order();
      break;
    case 5:
    case 6: DrawBasketReflection(g_walk.fixed - 5); break;
    case 7:
    case 8: DrawFloorImages(g_walk.fixed - 7); break;
    default: break;
  }
  if (g_walk.fixed >= kFixedSteps) g_walk.phase = Phase::kItems;
}

void DrawExtraItem(int id) {
  MODELPIECE* piece = GAMESETUP.historicarena ? g_shotClockStands[id - kItemFirstExtra]
                                              : g_courtsideCameras[id - kItemFirstExtra];
  if (!piece || (!GAMESETUP.historicarena && DETAILSVARS.crowddetail != 2)) return;
  RENDER_LoadViewMatrix();
  MODEL_DrawEntry({.piece = piece});
}

void StepItems() {
  RENDER_SetZ(1);
  if (g_walk.item >= ItemCount() || g_walk.item >= kSceneItems) {
    g_walk.phase = Phase::kFlares;
    return;
  }
  int& id = g_drawOrder[g_walk.item++];
  // The players, the balls and the racks are not part of this picture.
  if (id >= kItemFirstExtra) {
    DrawExtraItem(id);
  } else if (id >= kItemFirstNet && id < kItemFirstRack) {
    NET_Draw(id - kItemFirstNet, 0);
  } else if (id >= kItemFirstBasket && id < kItemFirstNet) {
    const int k = id - kItemFirstBasket, slots = BASKET_SlotsAnEnd();
    if (Outdoor()) {
      BASKET_DrawOutdoorPiece(k / slots, k % slots);
    } else {
      BASKET_DrawPiece(k / slots, k % slots, 0);
    }
  }
  RENDER_SetZ(1);
  id = kNoItem;
}

Nanoseconds& TimingOf(const Walk& walk) {
  if (walk.phase == Phase::kItems && walk.item < kSceneItems) {
    const int id = g_drawOrder[walk.item];
    if (id >= 0) return g_timings.item[id];
  }
  return g_timings.phase[static_cast<int>(walk.phase)];
}

void Step() {
  switch (g_walk.phase) {
    case Phase::kSetUp: return SetUp();
    case Phase::kPieces: return StepPieces();
    case Phase::kFixed: return StepFixed();
    case Phase::kItems: return StepItems();
    case Phase::kFlares:
      DEFER_Flush();
      RENDER_DrawRoofFlares();
      RENDER_SetZ(1);
      g_walk.phase = Phase::kFinish;
      return;
    case Phase::kFinish:
      if (g_walk.presenting) {
        RENDER_DrawFrontEndFigure(kPresentedSlot);
        g_currentCamera->pose = g_walk.matchpose;
      }
      RENDER_FinishFrame();
      g_walk.phase = Phase::kDone;
      return;
    case Phase::kDone: return;
  }
}

}  // namespace

bool RENDER_IsBehindFrontEnd() { return g_behindFrontEnd; }

int RENDER_GameFrame(int stage) {
  if (stage <= 0) {
    // A picture begun again gives the match its camera back first.
    if (g_walk.presenting) g_currentCamera->pose = g_walk.matchpose;
    g_walk = {};
  }
  g_behindFrontEnd = SCREEN_GetCurrent() != kScreenPlayerOfGame;
  StateSort_SetBehindFrontEnd(g_behindFrontEnd);
  CLIP_setmode(clip::kColour);
  const Nanoseconds start = platform::Now();
  while (g_walk.phase != Phase::kDone) {
    Nanoseconds& timing = TimingOf(g_walk);
    const Nanoseconds before = platform::Now();
    Step();
    const Nanoseconds now = platform::Now();
    timing = now - before;
    ++g_walk.stage;
    if (g_walk.phase == Phase::kDone) break;
    if (g_bSoftDriver && (now - start) + TimingOf(g_walk) >= kSlice) {
      g_behindFrontEnd = false;
      StateSort_SetBehindFrontEnd(false);
      return g_walk.stage;
    }
  }
  RENDER_SetZ(1);
  g_behindFrontEnd = false;
  StateSort_SetBehindFrontEnd(false);
  g_walk = {};
  return 0;
}
