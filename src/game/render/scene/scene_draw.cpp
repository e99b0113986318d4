#include "game/render/scene/scene_draw.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <numeric>

#include "game/render/arena/ball.h"
#include "game/render/arena/basket.h"
#include "game/render/arena/crowd.h"
#include "game/render/arena/net.h"
#include "game/render/arena/scoreboard.h"
#include "game/render/camera.h"
#include "game/render/effects/flares.h"
#include "game/render/effects/flash.h"
#include "game/render/effects/screen_shake.h"
#include "game/render/lights.h"
#include "game/render/model/model_draw.h"
#include "game/render/player/player_arrows.h"
#include "game/render/player/player_draw.h"
#include "game/render/player/player_marks.h"
#include "game/render/scene/arena_models.h"
#include "game/render/scene/projection.h"
#include "game/render/scene/scene_tree.h"
#include "game/render/scene/state_sort.h"
#include "game/render/view.h"
#include "game/state/actor.h"
#include "game/state/details.h"
#include "game/state/game_setup.h"
#include "game/state/shootout.h"
#include "vaun/core/memory/memory.h"
#include "vaun/core/timing/sync_task.h"
#include "vaun/core/timing/timer.h"
#include "vaun/geom/camera.h"
#include "vaun/geom/geom.h"
#include "vaun/input/keyboard.h"
#include "vaun/input/scan_codes.h"
#include "vaun/texture/render_state.h"

using namespace braxel;
using namespace model;

namespace {

constexpr int kHeapTouchTicks = 12;
constexpr int kHeapTouchBytes = 4096;
constexpr int kLookingDownHeight = 120;
constexpr int kNearPlayers = 256;  // squared court units
constexpr int kFarCornerX = 1600;
constexpr int kFarCornerZ = 3008;
constexpr int kLowCamera = 640;
constexpr int kMatchItemCount = 33;
constexpr int kShootoutItemCount = 43;

struct SceneState {
  uint32_t nearplayers = 0;
  bool staged = false;
  bool apron = false;
  uint32_t lastheaptouch = 0;
};
SceneState g_scene;

bool Outdoor() { return GAMESETUP.courtflag != 0; }
bool CrowdShown() { return DETAILSVARS.crowddetail != 0 || Outdoor(); }

void Show(MODELPIECE* piece, bool shown) {
  if (!piece) return;
  if (shown) {
    piece->flags &= ~kHidden;
  } else {
    piece->flags |= kHidden;
  }
}

bool NameHas(const MODELPIECE& piece, const char* text) {
  char name[kNameBytes + 1] = {};
  std::memcpy(name, piece.name, kNameBytes);
  return std::strstr(name, text) != nullptr;
}
bool NameStarts(const MODELPIECE& piece, const char* text) {
  return std::strncmp(piece.name, text, std::strlen(text)) == 0;
}

// From the bench side of the sideline the camera stands among the benches and the press table,
// which would fill the view; the state-sorted drawing of a card keeps them.
bool CloseCamera() {
  return g_currentCamera->id == kCameraSideline && g_currentCamera->reverse &&
         !(StateSort_IsOn() && !g_bSoftDriver);
}

// The camera counts as looking down on the court from high up.
bool LookingDown() {
  const CAMPOSE& pose = g_currentCamera->pose;
  return pose.pitch < 0 && (pose.height >> 16) > kLookingDownHeight;
}

// The heap is touched now and then, as the driver of the first platform needed.
void TouchHeap() {
  const uint32_t now = TIMER_ticks();
  if (now - g_scene.lastheaptouch < kHeapTouchTicks) return;
  g_scene.lastheaptouch = now;
  MEM_free(MEM_alloc("scene", kHeapTouchBytes, MEM_defaultflags));
}

void UpdateNearPlayers() {
  g_scene.nearplayers = 0;
  if (g_bSoftDriver) return;
  for (int a = 0; a < kPlayersOnCourt; ++a) {
    const ACTOR* one = ACTOR_Object(a);
    if (!one) continue;
    for (int b = a + 1; b < kPlayersOnCourt; ++b) {
      const ACTOR* other = ACTOR_Object(b);
      if (!other) continue;
      const int64_t dx = (one->pos[0] - other->pos[0]) >> 8;
      const int64_t dy = (one->pos[1] - other->pos[1]) >> 8;
      if (dx * dx + dy * dy <= kNearPlayers) g_scene.nearplayers |= 1u << a | 1u << b;
    }
  }
}

void ShowOptionalPiece(MODELPIECE* piece) {
  const char kind = piece->Class();
  bool shown = true;
  if (kind == '3') shown = DETAILSVARS.crowddetail >= 2;
  if (NameStarts(*piece, "cne")) shown = DETAILSVARS.rooflights > 1 && DETAILSVARS.crowddetail;
  if (NameStarts(*piece, "sft")) shown = g_bSoftDriver;
  if (NameStarts(*piece, "hrd")) shown = !g_bSoftDriver;
  if (NameStarts(*piece, "lref")) shown = DETAILSVARS.reflight != 0;
  if (!Outdoor() && kind != '4' && kind != '7' && kind != '8' && !DETAILSVARS.crowddetail)
    shown = false;
  if (NameHas(*piece, "mediapeople") && DETAILSVARS.texturedetail == 0) shown = false;
  if (NameHas(*piece, "mediastatic") && DETAILSVARS.texturedetail >= 1) shown = false;
  // At the lowest crowd detail the playground keeps its floor, baskets and background.
  if (Outdoor() && !DETAILSVARS.crowddetail && kind != '4' && kind != '7' && kind != '8' &&
      piece != g_arena.playground)
    shown = false;
  if ((NameHas(*piece, "media") || NameHas(*piece, "monitor")) && CloseCamera()) shown = false;
  // On the playground the lamp posts would stand in front of a camera low at the side.
  if (Outdoor() && !(StateSort_IsOn() && !g_bSoftDriver) && NameHas(*piece, "lamppost") &&
      g_currentCamera->reverse && g_currentCamera->id != kCameraFollow)
    shown = false;
  if (Outdoor() && !g_bSoftDriver) {
    if (NameHas(*piece, "bench")) {
      shown = shown && !DETAILSVARS.playerbench && !CloseCamera();
    } else if (NameHas(*piece, "ben")) {
      shown = shown && DETAILSVARS.playerbench && !CloseCamera();
    }
  }
  Show(piece, shown);
}

void ShowBenches() {
  if (Outdoor() || GAMESETUP.threepoint) return;
  const bool close = CloseCamera();
  for (auto& side : g_arena.benches) {
    Show(side[0], !DETAILSVARS.playerbench && !close);
    for (int i = 1; i < kBenchPieces; ++i) Show(side[i], DETAILSVARS.playerbench && !close);
  }
}

// Only a card draws the floor quad; with the software driver the surround is the floor round the
// court.
bool FloorQuadInUse() { return !g_bSoftDriver && g_arena.floorquad; }

void ShowBackground() {
  for (MODELPIECE* piece = g_arena.background; piece; piece = piece->next) {
    const bool hardkey = !g_bSoftDriver && DETAILSVARS.texturedkey;
    if (piece->Class() == '8') Show(piece, !FloorQuadInUse());
    if (NameStarts(*piece, "sft")) Show(piece, !hardkey);
    if (NameStarts(*piece, "hrd")) Show(piece, hardkey);
  }
}

// In the highlight camera, low and far out, the corner behind the camera would fill the view.
void ShowCorners() {
  for (MODELPIECE* corner : g_arena.corners) Show(corner, true);
  const CAMPOSE& pose = g_currentCamera->pose;
  const VECTOR3 eye = RENDER_CameraEye();
  if (g_currentCamera->id != kCameraHighlight || DETAILSVARS.crowddetail != 2 ||
      GAMESETUP.historicarena || (pose.height >> 13) >= kLowCamera ||
      std::abs(eye.x) <= kFarCornerX || std::abs(eye.z) <= kFarCornerZ)
    return;
  Show(g_arena.corners[(eye.x > 0 ? 1 : 0) + (eye.z > 0 ? 2 : 0)], false);
}

void DrawStandsPlain() {
  if (!CrowdShown()) {
    RENDER_DrawActors();
    return;
  }
  const bool down = LookingDown();
  bool actorsdrawn = false;
  RENDER_LoadViewMatrix();
  for (MODELPIECE* piece = g_arena.stands; piece; piece = piece->next) {
    if (down && !actorsdrawn && piece->Class() == '5') {
      RENDER_DrawActors();
      RENDER_LoadViewMatrix();
      actorsdrawn = true;
    }
    MODEL_DrawEntry({.piece = piece});
  }
  if (!actorsdrawn) RENDER_DrawActors();
}

void SetSortedDepth(int test, bool write) {
  RENDER_SetState(kDepthBuffer, 1);
  RENDER_SetState(kDepthTest, test);
  RENDER_SetState(kDepthWrite, write);
}

void PlainStates() {
  RENDER_SetState(kDepthBuffer, 1);
  RENDER_SetState(kCull, kCullNormal);
  RENDER_SetState(kAdditive, 0);
  RENDER_SetState(kDepthBias2, 0);
  RENDER_SetState(kEdgeAntialias, 0);
}

// An extra piece of the draw-order list: a courtside camera, or a historic arena's stand.
void DrawExtra(int item) {
  if (!GAMESETUP.historicarena && DETAILSVARS.crowddetail != 2) return;
  MODELPIECE* const* pieces = GAMESETUP.historicarena ? g_shotClockStands : g_courtsideCameras;
  RENDER_LoadViewMatrix();
  MODEL_DrawEntry({.piece = pieces[item - kItemFirstExtra]});
}

void DrawExtras() {
  for (int& item : g_drawOrder) {
    if (item < kItemFirstExtra) continue;
    DrawExtra(item);
    item = kNoItem;
  }
}

void DrawPlayerItem(int item) {
  if (item < kPlayersOnCourt) {
    draw3dplayerbraxd(item);
  } else if (item == kItemReferee) {
    draw3dplayerbraxd(plrmodel::kRefereeSlot);
  } else if (RENDER_ItemToBallSlot(item) >= 0) {
    RENDER_DrawBallItem(item, false);
  } else if (item >= kItemFirstNet && item < kItemFirstRack) {
    NET_Draw(item - kItemFirstNet, 0);
  } else if (item >= kItemFirstRack && item < kItemFirstExtra) {
    RENDER_DrawBallRack(item - kItemFirstRack, (item - kItemFirstRack) >= kShootoutRacks / 2);
  }
}

// The players' reflections in the floor and their shadows on it, under everything that stands,
// and the indicators under the players of a match.
void DrawFloorImages() {
  PLRREFL_DrawPass();
  PLRSHADOW_DrawPass();
  for (int end = 0; end < 2; ++end) BASKET_DrawShadows(end);
  RENDER_DrawBallFloorImages();
  if (g_bInMatch && !g_scene.staged) {
    RENDER_DrawIndicators();
    Marker_DrawTarget();
  }
  RENDER_SetZ(1);
}

// Over the players of a match: their labels and fatigue bars.
void DrawLabels() {
  if (g_bInMatch && !g_scene.staged) RENDER_DrawLabels();
  RENDER_DrawCaptions();
}

// The far basket first, and each basket's pieces far to near by their depth keys, so that a
// driver without a depth buffer paints the ring over the upright behind the board.
void DrawBaskets() {
  const int far_end = RENDER_CameraEye().z > 0 ? 1 : 0;
  const int count = BASKET_SlotsAnEnd();
  for (int end : {far_end, 1 - far_end}) {
    std::array<int, kBasketSlotsAnEnd> slots;
    const auto used = slots.begin() + count;
    std::iota(slots.begin(), used, 0);
    const int32_t* keys = g_itemKeys + kItemFirstBasket + end * count;
    std::stable_sort(slots.begin(), used, [&](int a, int b) { return keys[a] > keys[b]; });
    for (auto slot = slots.begin(); slot != used; ++slot) {
      if (Outdoor()) {
        BASKET_DrawOutdoorPiece(end, *slot);
      } else {
        BASKET_DrawPiece(end, *slot, 0);
      }
    }
  }
}

// The players, the referee, the balls, the nets and the racks.
void WalkMovingItems() {
  for (int& item : g_drawOrder) {
    if (item == kNoItem ||
        !(item < kItemFirstBasket || (item >= kItemFirstNet && item < kItemFirstExtra)))
      continue;
    DrawPlayerItem(item);
    item = kNoItem;
  }
}

void DrawStandsSorted() {
  SetSortedDepth(kDepthAlways, false);
  if (Outdoor() && g_arena.playground) {
    RENDER_LoadViewMatrix();
    MODEL_DrawEntry({.piece = g_arena.playground});
  }
  if (CrowdShown()) StateSort_DrawPass(kPassFloor);
  PlainStates();
  RENDER_PrepareCourt();
  SceneTree_Order();
  DrawFloorImages();
  SetSortedDepth(kDepthLessOrEqual, true);
  DrawBaskets();
  WalkMovingItems();
  DrawLabels();
  if (CrowdShown()) StateSort_DrawPass(kPassNormal);
  PlainStates();
  SetSortedDepth(kDepthLessOrEqual, true);
  DrawExtras();
  RENDER_SetState(kDepthWrite, 0);
  for (int end = 0; end < 2; ++end) BASKET_DrawPiece(end, kBasketGlass, 2);
  if (CrowdShown()) StateSort_DrawPass(kPassAdded);
  PlainStates();
  RENDER_SetState(kDepthBuffer, 0);
  RENDER_SetState(kDepthWrite, 1);
}

}  // namespace

void RENDER_UpdatePieceVisibility() {
  UpdateNearPlayers();
  if (g_arena.playground && GEOM_classifypoints(8, g_arena.playground->box) == geom::kOutside)
    for (MODELPIECE* piece = g_arena.stands; piece; piece = piece->next)
      if (piece->flags & kPlaygroundPiece) piece->flags |= kHidden;
  MODELPIECE* optional = g_arena.stands ? g_arena.stands : g_arena.background;
  for (MODELPIECE* piece = optional; piece; piece = piece->next) ShowOptionalPiece(piece);
  ShowBenches();
  CRDANIM_UpdatePieces();
  if (g_bInMatch) ShowBackground();
  ShowCorners();
}

uint32_t RENDER_NearPlayersMask() { return g_scene.nearplayers; }

void RENDER_SetObjectAnimRate(ACTOR* player, int rate) {
  constexpr int kNormalRate = 78;
  player->animrate = static_cast<uint8_t>(rate);
  player->animstep = rate * 65536 / kNormalRate;
  player->animperiod = rate ? kNormalRate * 256 / rate : 0;
}

void RENDER_PrepareCourt() {
  if (g_scene.staged) return;
  PlayerModel_Prepare(-1);
  BASKET_UpdateMatrices();
  BASKET_UpdateShotClock();
  NET_UpdateMatrices();
  RENDER_ProjectBalls();
  RENDER_PlaceBalls();
  if (GAMESETUP.threepoint) RENDER_ProjectRacks();
}

void RENDER_DrawActors() {
  RENDER_PrepareCourt();
  SceneTree_Order();
  DrawFloorImages();
  RENDER_SetZ(1);
  DrawBaskets();
  RENDER_DrawItemList();
  DrawLabels();
  RENDER_SetZ(0);
}

void RENDER_DrawItemList() {
  int count = GAMESETUP.threepoint ? kShootoutItemCount : kMatchItemCount;
  if (DETAILSVARS.crowddetail != 2 && !GAMESETUP.historicarena) count -= kExtraPieces;
  if (!GAMESETUP.referee) --count;
  for (int i = 0; i < count && i < kSceneItems; ++i) {
    int& item = g_drawOrder[i];
    if (item >= kItemFirstExtra) DrawExtra(item);
    // Basket pieces are drawn with their ends, before the list.
    if (item != kNoItem) DrawPlayerItem(item);
    item = kNoItem;
  }
  DEFER_Flush();
}

bool RENDER_SoftClearWithApron() {
  if (GAMESETUP.courtflag) return true;
  MODEL_DrawChain(g_arena.apron, false);
  return false;
}

void RENDER_DrawSceneBody() {
  TouchHeap();
  // A shaking screen moves the picture about its centre for this frame's scene.
  const float centrex = g_projection.centrex, centrey = g_projection.centrey;
  float shakex, shakey;
  if (SHAKE_ScreenOffset(&shakex, &shakey)) {
    g_projection.centrex += shakex;
    g_projection.centrey += shakey;
  }
  const VIEW& view = View_LookThroughCamera();
  RENDER_UpdatePieceVisibility();
  RENDER_SetZ(0);
  const bool sorted = StateSort_IsOn();
  if (sorted) SetSortedDepth(kDepthAlways, false);
  if (FloorQuadInUse()) {
    RENDER_SetState(kPerspective, 1);
    MODEL_DrawChain(g_arena.floorquad, false);
    RENDER_SetState(kPerspective, 0);
  }
  MODEL_DrawChain(g_arena.background, false);
  if (g_bInMatch) KOVLIGHT_DrawPools();
  KOVLIGHT_TransformToObject(view.matrix, view.translation);
  if (sorted) {
    DrawStandsSorted();
  } else {
    DrawStandsPlain();
    RENDER_SetZ(0);
  }
  RENDER_SetZ(1);
  SCOREBOARD_Update();
  RENDER_DrawRoofFlares();
  RENDER_LoadViewMatrix();
  FLASH_Draw();
  g_scene.staged = false;
  g_projection.centrex = centrex;
  g_projection.centrey = centrey;
}

void RENDER_DrawScene() {
  if (RENDER_CameraIsHeld()) RENDER_ApplyCameraHold(kMatchHoldZoom);
  RENDER_DrawSceneBody();
  RENDER_SetZ(1);
  SYNCTASK_poll(0);
}

void RENDER_SetStagedFrame(bool staged) { g_scene.staged = staged; }
bool RENDER_IsStagedFrame() { return g_scene.staged; }
void RENDER_SetApronBackground(bool apron) { g_scene.apron = apron; }
bool RENDER_WantsApron() { return g_scene.apron; }
