#include "game/render/renderer.h"

#include <strings.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <utility>

#include "game/render/arena/ad_boards.h"
#include "game/render/arena/arena.h"
#include "game/render/arena/ball.h"
#include "game/render/arena/basket.h"
#include "game/render/arena/crowd.h"
#include "game/render/arena/net.h"
#include "game/render/arena/scoreboard.h"
#include "game/render/camera.h"
#include "game/render/effects/crowd_random.h"
#include "game/render/effects/flash.h"
#include "game/render/effects/shake.h"
#include "game/render/effects/uvanim.h"
#include "game/render/lights.h"
#include "game/render/model/model_draw.h"
#include "game/render/player/player_draw.h"
#include "game/render/player/player_look_records.h"
#include "game/render/player/player_looks.h"
#include "game/render/player/player_model.h"
#include "game/render/player/player_pose.h"
#include "game/render/player/player_texture.h"
#include "game/render/scene/arena_models.h"
#include "game/render/scene/scene_tree.h"
#include "game/render/scene/state_sort.h"
#include "game/render/startup/head_names.h"
#include "game/render/startup/overlay_textures.h"
#include "game/render/startup/resources.h"
#include "game/render/textures/texture_table.h"
#include "game/render/view.h"
#include "game/state/details.h"
#include "game/state/felock.h"
#include "game/state/front_end_size.h"
#include "game/state/game_setup.h"
#include "game/state/match_setup.h"
#include "sound/sound.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/memory/memory.h"
#include "vaun/font/game_font.h"
#include "vaun/geom/braxel.h"
#include "vaun/geom/geom.h"
#include "vaun/gfx/shapes/shape_file.h"
#include "vaun/gfx/windows/window.h"
#include "vaun/texture/dtex.h"
#include "vaun/texture/render_state.h"

namespace {

constexpr int kTextureHeapBytes = 32 << 20;

struct DirectionalLight {
  COORD3 direction;
  float intensity;
  bool on;
};
constexpr float kFrontEndAmbient = 0.24f;
constexpr DirectionalLight kFrontEndLights[] = {
    {{-0.974025f, 0.216102f, 0.067636f}, 1, false},
    {{0.958653f, 0.006587f, -0.284502f}, 1, false},
    {{-0.925477f, 0.279209f, -0.255996f}, 0.65f, true},
    {{0.376566f, 0.335352f, 0.86356f}, 1, true},
    {{-0.925477f, -0.279209f, -0.255996f}, 1, true},
    {{0.376566f, -0.335352f, 0.86356f}, 1, true},
};

void Nothing() {}
constexpr RENDERFRONTEND kNoFrontEnd = {Nothing, Nothing, Nothing, Nothing, Nothing, Nothing};
std::atomic<const RENDERFRONTEND*> g_frontEndCalls = &kNoFrontEnd;
int NoFigure() { return -1; }
constexpr RENDERFIGURE kNoFigure = {Nothing, Nothing, NoFigure};
std::atomic<const RENDERFIGURE*> g_figureCalls = &kNoFigure;

std::atomic<bool> g_frontEnd;
std::atomic<bool> g_showPlayer;
WINDOW* g_window3D;
DTEX_Texture* g_transition;

void ResetTextures() {
  DTEX_reset();
  if (!g_bSoftDriver) DTEX_init(kTextureHeapBytes);
  g_textureUnits.nulltexture[0] = g_textureUnits.nulltexture[1] = nullptr;
  RENDER_FrontEnd().create_pages();
}

void CreateNullTextures() {
  constexpr const char* kNames[] = {"nullTMU0", "nullTMU1"};
  for (int unit = 0; unit < std::ssize(kNames); ++unit) {
    g_textureUnits.nulltexture[unit] =
        DTEX_create(1, 1, TEXTURE_ARGB_1555, PALETTE_NONE, unit << 16, kNames[unit]);
  }
}

int AddLight(KOVLIGHTTYPE type, float intensity, bool on) {
  KOVLIGHT_Seti(KovNumLights, KOVLP_TYPE, type);
  KOVLIGHT_Setf(KovNumLights, KOVLP_INTENSITY, intensity);
  KOVLIGHT_Seti(KovNumLights, KOVLP_ACTIVESTATE, on);
  return KovNumLights++;
}

// They stay off until a scripted scene wants them.
void AddSceneLights() {
  constexpr int kFirstRecord = 7;
  constexpr int kLastRecord = 9;
  const int first = KovNumLights;
  KOVLIGHT_LoadRange("rohlights.bin", "miscgame", kFirstRecord, kLastRecord, first);
  for (int light = first; light < KovNumLights; ++light)
    KOVLIGHT_Seti(light, KOVLP_ACTIVESTATE, false);
}

// A field of view code below any real one; the viewport raises it to its narrowest.
constexpr int kFirstFieldOfViewCode = 7;

std::string MatchLightFile() {
  if (GAMESETUP.courtflag) return std::string(MATCHSETUP.court_code, 2) + "lights.bin";
  const bool fifties = std::strncmp(MATCHSETUP.arena_code, "50", 2) == 0;
  return GAMESETUP.historicarena && fifties ? "hstadlights.bin" : "stadlights.bin";
}

// Each draw slot's textures for the template's levels: the shoot-out's eight, the one-on-one's two
// players and the referee, practice's two, else every slot.
void CreatePlayerTextures() {
  void* block = RENDINIT_Block(kSlotPlayerTemplate);
  if (!block) return;
  const SHAPEFILE* atlas =
      SHAPE_parsefile({static_cast<uint8_t*>(block), static_cast<size_t>(MEM_blocksize(block))});
  for (int slot = 0; slot < plrmodel::kSlots; ++slot) {
    const bool used = GAMESETUP.threepoint ? slot < 8
                      : GAMESETUP.oneonone ? slot == 0 || slot == 1 || slot == 5
                      : GAMESETUP.practice ? slot < 2
                                           : true;
    if (used) PLRTEX_CreateTextures(atlas, g_playerSlots[slot].textures);
  }
}

void StartMatch(const char* home, const char* away) {
  RAND_Seed();
  RENDINIT_LoadResources(false, home, away);
  g_transition = DTEX_create(256, 256, TEXTURE_ARGB_1555, PALETTE_NONE, 0, "TRANSITION");
  ARENA_Setup(!GAMESETUP.courtflag);
  ARENA_SetupAdBoards();
  SCOREBOARD_Setup();
  BASKET_Split();
  NET_Setup();
  Shake_Init();
  SceneTree_Build();
  TEXTURES_MakeIndicators(static_cast<SHAPEFILE*>(RENDINIT_Block(kSlotCommonShapes)));
  ARENA_SetupBallTextures();
  if (GAMESETUP.threepoint) ARENA_SetupShootoutRacks();
  CRDANIM_Init(MATCHSETUP.arena_code);
  KOVLIGHT_BuildSpotTextures();
  StateSort_Build(g_arena.stands, g_arena.courtfloor);
  CreatePlayerTextures();
  if (g_bSoftDriver) {
    if (void* block = RENDINIT_Block(kSlotReflection))
      PLRREFL_CreateTexture(SHAPE_parsefile(
          {static_cast<uint8_t*>(block), static_cast<size_t>(MEM_blocksize(block))}));
    RENDINIT_FreeBlock(kSlotReflection);
  }
  PLRLOOK_Init(/*frontend=*/false);
  PLRMODEL_LoadAnimBanks();
  PLRMODEL_RebuildTextures();
}

void StopMatch() {
  GAMESETUP.playground = 0;
  GAMESETUP.courtflag = 0;
  SceneTree_Clear();
  Shake_Free();
  FLASH_Stop();
  UVANIM_Free();
  CRDANIM_Shutdown();
  ARENA_FreeAdBoards();
  SCOREBOARD_Shutdown();
  BASKET_FreeShotClock();
  ARENA_FreeBalls();
  NET_Free();
  // Both ends' slots point into the basket model, which goes with the resources.
  std::fill(std::begin(g_basketSlots), std::end(g_basketSlots), nullptr);
  StateSort_Clear();
  StateSort_Choose(false);
  DEFER_Flush();
  g_arena = {};
  PLRMODEL_FreeSlotLooks();
  RENDINIT_FreeResources();
  MODEL_FreeLightBackup();
  g_transition = nullptr;
  g_playerReflection = nullptr;
  // The textures go with the renderer, while the players may stay in the actor table: a later
  // scene of them draws no mark or shadow with a dead one.
  g_indicatorTextures = {};
}

}  // namespace

void RENDER_SetFrontEnd(const RENDERFRONTEND* front_end) {
  g_frontEndCalls = front_end ? front_end : &kNoFrontEnd;
}

const RENDERFRONTEND& RENDER_FrontEnd() { return *g_frontEndCalls; }

void RENDER_SetFrontEndFigure(const RENDERFIGURE* figure) {
  g_figureCalls = figure ? figure : &kNoFigure;
}

const RENDERFIGURE& RENDER_FrontEndFigure() { return *g_figureCalls; }

void RENDER_ChooseArena(char* arena) {
  if (GAMESETUP.playground) std::memcpy(arena, MATCHSETUP.court_code, 2);
  std::memcpy(MATCHSETUP.arena_code, arena, 2);
  GAMESETUP.courtflag = strncasecmp(arena, MATCHSETUP.court_code, 2) == 0;
  RENDINIT_ArenaFileNames(arena);
  GAMESETUP.historicarena = strncasecmp(MATCHSETUP.court_model, "HSTAD", 5) == 0;
}

void RENDER_Init(bool frontend, char* arena, const char* home, const char* away) {
  StateSort_Choose(!frontend && !g_bSoftDriver);
  GEOM_setstride(sizeof(BRAXELVERTEX));
  if (!frontend) RENDER_ChooseArena(arena);
  DETAILSVARS.hardware = !g_bSoftDriver;
  RENDINIT_ChooseOverlayDrawMode();
  if (!g_bSoftDriver) {
    DTEX_setmode(/*indexed=*/false);
  } else if (!g_window3D) {
    g_window3D = WINDOW_newdefault(kFrontEndWidth, kFrontEndHeight, MEM_defaultflags);
  }
  g_frontEnd = frontend;
  if (frontend) RENDINIT_ChooseHeadVariants();
  ResetTextures();
  SND_service();
  FONT_Use3D();
  if (frontend) {
    FONT_UseSoft();
    RENDINIT_LoadFrontEndResources();
    PLRLOOK_Init(/*frontend=*/true);
    PLRMODEL_LoadAnimBanks();
    ARENA_SetupBallTextures();
    RENDER_FrontEndFigure().start();
  } else {
    StartMatch(home, away);
  }
  SND_service();

  RENDER_SetState(braxel::kCull, braxel::kCullNormal);
  RENDER_SetZ(false);
  if (g_textureUnits.two) CreateNullTextures();
  RENDER_SetupLights();
  RENDER_ApplyDisplayOptions();
  g_currentCamera = &g_cameras[0];
  g_currentCamera->fov = kFirstFieldOfViewCode;
  View_SetFullScreen(kNormalFieldOfView);
}

void RENDER_Shutdown() {
  if (g_frontEnd) {
    RENDER_FrontEndFigure().stop();
    RENDER_FrontEnd().free_background();
    // The ball's records point into the models and textures that go with the resources.
    ARENA_FreeBalls();
    RENDINIT_FreeResources();
  } else {
    StopMatch();
  }
  PLRLOOK_FreeAll();
  RENDER_BindTexture(nullptr);
  FONT_Use3D();
  FONT_RebuildSoft();
  ResetTextures();
  KOVLIGHT_Reset();
  KovNumLights = 0;
  WINDOW_destroy(std::exchange(g_window3D, nullptr));
}

bool RENDER_IsFrontEnd() { return g_frontEnd; }

void RENDER_SetupLights() {
  KovNumLights = 0;
  if (g_frontEnd) {
    AddLight(KOVLIGHT_AMBIENT, kFrontEndAmbient, true);
    for (const DirectionalLight& light : kFrontEndLights) {
      const int id = AddLight(KOVLIGHT_DIRECTIONAL, light.intensity, light.on);
      KOVLIGHT_Set(id, KOVLP_DIRECTION, &light.direction);
    }
  } else {
    KOVLIGHT_LoadFile(MatchLightFile().c_str());
  }
  AddSceneLights();
}

void RENDER_SetUpSecondUnit() {
  using namespace braxel;
  g_braxel.setstate(kSecondUnit + kMipFilter, kBilinear);
  g_braxel.setstate(kSecondUnit + kPerspective, 2);
  g_braxel.setstate(kTextureCombine, 0);
  g_braxel.setstate(kSecondUnit + kTextureCombine, 0);
  g_braxel.setstate(kSecondUnit + kFilter, true);
}

void RENDER_ApplyDisplayOptions() {
  ScopedLock lock(FELOCK);
  if (!g_bSoftDriver) MODEL_ApplyReflectionSettings();
  RENDER_ApplyDisplayOptions({
      .dither = DETAILSVARS.dither != 0,
      .trilinear = DETAILSVARS.trilinear != 0,
      .vsync = DETAILSVARS.vsync != 0,
      .mipmapbias = static_cast<float>(DETAILSVARS.mipmapbias),
      .texturedetail = DETAILSVARS.texturedetail,
      .fewplayers = GAMESETUP.threepoint || GAMESETUP.practice || GAMESETUP.oneonone,
      .rebuildtextures = PLRLOOK_ResizeHeads,
  });
}

WINDOW* RENDER_3DWindow() { return g_window3D; }

void RENDER_ShowFrontEndPlayer(bool show) { g_showPlayer = show; }
bool RENDER_FrontEndPlayerIsShown() { return g_showPlayer; }
