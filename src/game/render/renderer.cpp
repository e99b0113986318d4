#include "game/render/renderer.h"

#include <atomic>
#include <utility>

#include "game/base/tempdir.h"
#include "game/frontend/background.h"
#include "game/frontend/drawing/shape_cache.h"
#include "game/frontend/frame.h"
#include "game/render/camera.h"
#include "game/render/lights.h"
#include "game/render/view.h"
#include "game/state/details.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "sound/sound.h"
#include "vaun/core/error.h"
#include "vaun/core/memory.h"
#include "vaun/font/game_font.h"
#include "vaun/geom/braxel.h"
#include "vaun/geom/geom.h"
#include "vaun/gfx/window.h"
#include "vaun/texture/dtex.h"
#include "vaun/texture/render_state.h"

namespace {

constexpr int kTextureHeapBytes = 32 << 20;

// The list of scratch files that a match makes for its players.
constexpr int kPlayerFileList = 1;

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

std::atomic<bool> g_frontEnd;
std::atomic<bool> g_showPlayer;
WINDOW* g_window3D;

void ResetTextures() {
  DTEX_reset();
  if (!g_bSoftDriver) DTEX_init(kTextureHeapBytes);
  g_textureUnits.nulltexture[0] = g_textureUnits.nulltexture[1] = nullptr;
  FETEX_CreatePages();
}

void CreateNullTextures() {
  constexpr const char* kNames[] = {"nullTMU0", "nullTMU1"};
  for (int unit = 0; unit < std::ssize(kNames); ++unit) {
    g_textureUnits.nulltexture[unit] =
        DTEX_create(1, 1, TEXTURE_ARGB_1555, PALETTE_NONE, unit << 16, kNames[unit]);
  }
}

void RENDINIT_LoadFrontEndResources() {
  if (!tempdir_create()) ERROR_report("Unable to create KOVTEMP directory.\n");
  tempdir_clear(kPlayerFileList);
  WINDOW_release();
  FEBG_Load();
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

}  // namespace

void RENDER_Init() {
  g_frontEnd = true;
  GEOM_setstride(sizeof(BRAXELVERTEX));
  DETAILSVARS.hardware = !g_bSoftDriver;
  if (!g_bSoftDriver) {
    DTEX_setmode(/*indexed=*/false);
  } else if (!g_window3D) {
    g_window3D = WINDOW_newdefault(kFrontEndWidth, kFrontEndHeight, MEM_defaultflags);
  }
  ResetTextures();
  SND_service();
  FONT_Use3D();
  FONT_UseSoft();
  RENDINIT_LoadFrontEndResources();
  SND_service();

  RENDER_SetState(braxel::kCull, braxel::kCullNormal);
  RENDER_SetZ(false);
  if (g_textureUnits.two) CreateNullTextures();
  RENDER_SetupLights();
  RENDER_ApplyDisplayOptions();
  g_currentCamera = &g_cameras[0];
  View_SetFullScreen(kNormalFieldOfView);
}

void RENDER_Shutdown() {
  FEBG_Free();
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
  AddLight(KOVLIGHT_AMBIENT, kFrontEndAmbient, true);
  for (const DirectionalLight& light : kFrontEndLights) {
    const int id = AddLight(KOVLIGHT_DIRECTIONAL, light.intensity, light.on);
    KOVLIGHT_Set(id, KOVLP_DIRECTION, &light.direction);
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
  RENDER_ApplyDisplayOptions({
      .dither = DETAILSVARS.dither != 0,
      .trilinear = DETAILSVARS.trilinear != 0,
      .mipmapbias = static_cast<float>(DETAILSVARS.mipmapbias),
      .texturedetail = DETAILSVARS.texturedetail,
      .fewplayers = GAMESETUP.threepoint || GAMESETUP.practice || GAMESETUP.oneonone,
  });
}

WINDOW* RENDER_3DWindow() { return g_window3D; }

void RENDER_ShowFrontEndPlayer(bool show) { g_showPlayer = show; }
bool RENDER_FrontEndPlayerIsShown() { return g_showPlayer; }
