#include "game/frontend/scene_info.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>

#include "game/base/game_mode.h"
#include "game/base/screen.h"
#include "game/base/vpath.h"
#include "game/render/camera.h"
#include "game/render/lights.h"
#include "game/render/renderer.h"
#include "game/render/view.h"
#include "game/state/details.h"
#include "game/state/feglobal.h"
#include "game/state/game_files.h"
#include "game/state/game_setup.h"
#include "game/state/screen_id.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/memory/memory.h"
#include "vaun/file/loading/whole_file.h"

FEBGPLAYER g_backgroundPlayer;

namespace {

constexpr int kPositions = 5;
constexpr int kVariants = 2;

template <typename T>
using ByPlace = T[kPositions][kVariants];

// A screen's row of the file.
struct SceneRow {
  int32_t lastposition;  // negative on a screen without the player
  int32_t holdseconds[kPositions];
  int32_t animation[kPositions];
  ByPlace<int32_t> bodykey;
  ByPlace<int32_t> bodyfraction;
  ByPlace<int16_t> poseparameters[2];
  ByPlace<int16_t> facing;
  int32_t reserved[kPositions];
  ByPlace<int32_t> facekey;
  int32_t turns[kPositions];
  ByPlace<int32_t> camera[6];  // in the order of kCameraFields
  int32_t glides[kPositions];
  ByPlace<float> lights[5];  // in the order of kLights
};
static_assert(sizeof(SceneRow) == 181 * 4 && offsetof(SceneRow, camera) == 66 * 4);

constexpr int32_t CAMPOSE::*kCameraFields[] = {&CAMPOSE::x,       &CAMPOSE::y,     &CAMPOSE::height,
                                               &CAMPOSE::heading, &CAMPOSE::pitch, &CAMPOSE::zoom};
constexpr int kLights[] = {0, 3, 4, 5, 6};

enum PlayerState { kChangingVariant = 1, kLeaving, kFadingOut, kFadingIn = 6, kArriving };

constexpr CAMPOSE Pose(int x, int y, int height, int pitch, int heading) {
  return {x << 16, y << 16, height << 16, heading << 16, pitch << 16, 1 << 16};
}
constexpr std::pair<int, CAMPOSE> kFixedCameras[] = {
    {kScreenCredits, Pose(120, 24, 36, -546, -16384)},
    // Where the champions' players, who stand facing a little past the court's width, face it.
    {kScreenVictory, Pose(-104, -24, 42, -500, 16232)},
    // The player of the game faces us, whole, in the room that the screen leaves him on the right
    // of its grid, between its title and the toolbar.
    {kScreenPlayerOfGame, Pose(29, 127, 45, -1150, -27648)},
};

// Behind the screens of a paused match.
constexpr CAMPOSE kHalfCourtCamera = Pose(-320, -1200, 528, -1365, 4551);
constexpr CAMPOSE kHistoricArenaCamera = Pose(-468, -270, 377, -720, 7504);
constexpr CAMPOSE kArenaCamera = Pose(-1087, -502, 377, 688, 8864);

// These pose a player of their own, whatever the file says.
constexpr int kOwnPlayerScreens[] = {kScreenCredits, kScreenCreatePlayer, kScreenVictory,
                                     kScreenPlayerOfGame, kScreenEditPlayer};
constexpr int kLitPlayerScreens[] = {kScreenCreatePlayer, 23, kScreenPlayerOfGame,
                                     kScreenEditPlayer};

// These show portraits, which move when they are drawn in 3D.
constexpr int kPortraitScreens[] = {29,  32,  34,  35,  36,  45,  46,  48,  49, 57,
                                    69,  73,  75,  77,  78,  79,  80,  81,  93, 99,
                                    100, 103, 104, 106, 107, 109, 111, 112, 114};
constexpr int kPortraitStyle3D = 1;

constexpr int kSinglePassClips[] = {11, 13, 14, 15, 55, 56, 58, 59, 95, 102, 103, 104, 105};

std::span<SceneRow> g_rows;

bool IsOneOf(int value, std::span<const int> values) {
  return std::ranges::find(values, value) != values.end();
}

const SceneRow& CurrentRow() {
  static constexpr SceneRow kNoScene = {.lastposition = -1};
  const size_t screen = SCREEN_GetCurrent();
  return screen < g_rows.size() ? g_rows[screen] : kNoScene;
}

int PlayerPosition() { return std::clamp(g_backgroundPlayer.position, 0, kPositions - 1); }

// A value of the row where the player is now. On a glide the first half of the way is covered
// while he fades out, and the second while he fades in.
template <typename T>
double ValueAtPlayer(const SceneRow& row, const ByPlace<T>& values) {
  const FEBGPLAYER& player = g_backgroundPlayer;
  const int here = PlayerPosition();
  const int last = std::max(row.lastposition, 0);
  const int next = here < last ? here + 1 : 0;
  const int previous = here > 0 ? here - 1 : last;
  const auto between = [](double from, double to, double share) {
    return from + (to - from) * share;
  };
  const T now = values[here][player.variant != 0];
  if (player.state == kChangingVariant)
    return between(values[here][0], values[here][1], 1 - player.fade);
  if ((player.state == kLeaving || player.state == kFadingOut) && row.glides[next] == 1)
    return between(now, values[next][0], (1 - player.fade) / 2);
  if ((player.state == kFadingIn || player.state == kArriving) && row.glides[here] == 1) {
    const T before = values[previous][player.previousvariant != 0];
    return between(before, values[here][0], (1 + player.fade) / 2);
  }
  return now;
}

CAMPOSE MatchCamera() {
  if (GAMESETUP.mode == kModePractice || GAMEMODE_IsOneOnOne()) return kHalfCourtCamera;
  return GAMESETUP.historicarena ? kHistoricArenaCamera : kArenaCamera;
}

CAMPOSE CameraPose() {
  if (g_bInMatch && SCREEN_GetCurrent() != kScreenPlayerOfGame) return MatchCamera();
  for (const auto& [screen, pose] : kFixedCameras) {
    if (screen == SCREEN_GetCurrent()) return pose;
  }
  const SceneRow& row = CurrentRow();
  CAMPOSE pose;
  for (size_t field = 0; field < std::size(kCameraFields); ++field)
    pose.*kCameraFields[field] = std::lrint(ValueAtPlayer(row, row.camera[field]));
  return pose;
}

}  // namespace

void FEBG_LoadInfo() {
  FEBG_FreeInfo();
  void* file = VPATH_LoadShape(FILE_loadatomic, gamefile::kSceneTable.folder,
                               gamefile::kSceneTable.name, kMemTop);
  if (!file) return;
  const size_t size = MEM_blocksize(file);
  g_rows = {static_cast<SceneRow*>(file), size / sizeof(SceneRow)};
  const auto is_sound = [](const SceneRow& row) { return row.lastposition < kPositions; };
  if (size != 0 && size == g_rows.size_bytes() && std::ranges::all_of(g_rows, is_sound)) return;
  FEBG_FreeInfo();
  ERROR_report("FEBG_LoadInfo - INVALID FILE %s\n", gamefile::kSceneTable.name);
}

void FEBG_FreeInfo() { MEM_free(std::exchange(g_rows, {}).data()); }

int32_t FEBG_Column(int column) {
  static_assert(sizeof(SceneRow) % sizeof(int32_t) == 0);
  if (column < 0 || size_t(column) >= sizeof(SceneRow) / sizeof(int32_t)) return 0;
  int32_t value;
  std::memcpy(&value, reinterpret_cast<const char*>(&CurrentRow()) + size_t(column) * 4, 4);
  return value;
}

void FEBG_UpdateCamera() {
  g_currentCamera->pose = CameraPose();
  View_SetFullScreen(CAM_FieldOfView(g_currentCamera->pose));
}

void FEBG_UpdateLights() {
  const SceneRow& row = CurrentRow();
  for (size_t i = 0; i < std::size(kLights); ++i)
    KOVLIGHT_Setf(kLights[i], KOVLP_INTENSITY, ValueAtPlayer(row, row.lights[i]));
}

bool FEBG_ScreenHasPlayer() {
  const int screen = SCREEN_GetCurrent();
  if (screen <= kScreenTitle) return false;
  return IsOneOf(screen, kOwnPlayerScreens) || CurrentRow().lastposition >= 0;
}

bool FE_ScreenHasPlayerModel() {
  const int screen = SCREEN_GetCurrent();
  return screen == kScreenKeyPlayers || IsOneOf(screen, kOwnPlayerScreens);
}

bool FE_ScreenLightsPlayer() {
  return IsOneOf(SCREEN_GetCurrent(), kLitPlayerScreens) || (RENDER_IsFrontEnd() && !g_bInMatch);
}

bool FEBG_PlayerPassAllowed() {
  if (IsOneOf(SCREEN_GetCurrent(), kOwnPlayerScreens)) return false;
  return !RENDER_IsFrontEnd() || !IsOneOf(g_backgroundPlayer.upperclip, kSinglePassClips);
}

bool FEBG_SceneIsStill() {
  static int last_screen;
  const int screen = SCREEN_GetCurrent();
  if (std::exchange(last_screen, screen) != screen) return false;
  if (IsOneOf(screen, kOwnPlayerScreens)) return false;
  if (IsOneOf(screen, kPortraitScreens) && feglobal.portraitstyle == kPortraitStyle3D) return false;
  // A player who changes at the end of his hold counts it down frame by frame.
  if (CurrentRow().lastposition >= 0 && DETAILSVARS.movingbg) return false;
  return g_backgroundPlayer.fade >= 1 && CurrentRow().turns[PlayerPosition()] != 1;
}
