#include "vaun/texture/render_state.h"

#include <array>
#include <bit>
#include <optional>
#include <utility>

#include "vaun/core/diagnostics/error.h"
#include "vaun/geom/braxel.h"
#include "vaun/geom/geom.h"
#include "vaun/texture/dtex.h"

using namespace braxel;

bool g_bSoftDriver;
bool g_bD3DDriver;
bool g_bRawBlending;
std::atomic<bool> g_bInMatch;
int g_TextureLevel;
TEXTUREUNITS g_textureUnits;

namespace {

constexpr int kCachedStates = 105;
constexpr int kFinestChosenLevel = 3;

std::array<std::optional<intptr_t>, kCachedStates> RenderStateCache;
int g_z = -1;
DTEX_Texture* g_boundTexture;
uint32_t g_boundGeneration;
uint8_t g_sharedOutcodes[8];
bool (*g_stateSortIsOn)();

// Whether the driver needs telling.
bool Remember(int state, intptr_t value) {
  if (state < 0 || state >= kCachedStates) return true;
  return std::exchange(RenderStateCache[state], value) != value;
}

void BindWithTwoUnits(DTEX_Texture* texture) {
  const TEXTUREUNITS& units = g_textureUnits;
  if (texture && units.multitexture) DTEX_settexture(units.nulltexture[0]);
  DTEX_settexture(texture);
  if (texture && !units.multitexture) DTEX_settexture(units.nulltexture[1]);
  RENDER_SetState(kTextureCombine, units.multitexture);
  RENDER_SetState(kTextureCombine + kSecondUnit, 0);
}

void ApplyHardwareOptions(const DISPLAYOPTIONS& options) {
  RENDER_SetState(kPageDither, options.dither);
  g_braxel.setstate(kMipBias, std::bit_cast<int32_t>(options.mipmapbias));
  RENDER_SetState(kMipFilter, g_bD3DDriver && options.trilinear ? kTrilinear : kBilinear);
  RENDER_SetState(kVerticalSync, options.vsync);
}

}  // namespace

int RENDER_SetState(int state, intptr_t value) {
  // A card always blends by alpha.
  if (state == kBlend && !g_bSoftDriver) return 0;
  return Remember(state, value) ? g_braxel.setstate(state, value) : 1;
}

void RENDER_ResetStateCache() { RenderStateCache = {}; }

intptr_t RENDER_CachedState(int state) {
  if (state < 0 || state >= kCachedStates) return -1;
  return RenderStateCache[state].value_or(-1);
}

void RENDER_SetZQuery(bool (*state_sort_is_on)()) { g_stateSortIsOn = state_sort_is_on; }

void RENDER_SetZ(int on) {
  if (g_stateSortIsOn && g_stateSortIsOn()) return;
  on = on != 0;
  if (std::exchange(g_z, on) != on) RENDER_SetState(kDepthBuffer, on);
}

int RENDER_GetZ() { return g_z; }

void RENDER_SetAlphaMode() {
  RENDER_SetState(kBlend, kBlendAlpha);
  if (!g_bRawBlending) {
    RENDER_SetState(kAdditive, 1);
  } else if (Remember(kAdditive, 1)) {
    g_braxel.setstate(kRawSourceBlend, 0);
    g_braxel.setstate(kRawTargetBlend, 0);
  }
}

void RENDER_BindTexture(DTEX_Texture* texture) {
  // Text binds its own texture, and a movie takes them all away, without passing through here.
  // A texture of an earlier generation is gone, and another may have its address by now.
  if (g_bInMatch && texture == g_boundTexture && g_boundGeneration == DTEX_generation &&
      DTEX_isbound(texture))
    return;
  g_boundTexture = texture;
  g_boundGeneration = DTEX_generation;
  if (g_textureUnits.two) {
    BindWithTwoUnits(texture);
  } else {
    DTEX_settexture(texture);
  }
}

void RENDER_ApplyDisplayOptions(const DISPLAYOPTIONS& options) {
  if (!g_bSoftDriver) ApplyHardwareOptions(options);
  if (g_bInMatch) {
    if (options.fewplayers && g_TextureLevel == kFinestChosenLevel) ++g_TextureLevel;
  } else if (std::exchange(g_TextureLevel, options.texturedetail) != options.texturedetail) {
    DTEX_releaseall();
    if (options.rebuildtextures) options.rebuildtextures();
    DTEX_upload();
  }
}

uint8_t* RENDER_SelectClipBuffer(int count, uint8_t* buffer) {
  if (count <= std::ssize(g_sharedOutcodes)) buffer = g_sharedOutcodes;
  if (!buffer) ERROR_report("INVALID CLIP BUFFER SELECTED");
  GEOM_setoutcodes(buffer);
  return buffer;
}

void RENDER_DrawClipped(int count, const VECTOR3* positions, BRAXELVERTEX* output, uint8_t* codes) {
  RENDER_SelectClipBuffer(count, codes);
  GEOM_setstride(sizeof(BRAXELVERTEX));
  GEOM_draw(geom::kProject | geom::kOutcodes, count, positions, output);
}

void RENDER_DrawPositions(int count, const VECTOR3* positions, SCREENPOINT* output,
                          uint8_t* codes) {
  codes = RENDER_SelectClipBuffer(count + 1, codes);
  GEOM_setstride(sizeof(BRAXELVERTEX));
  // One at a time, since the pipeline writes more of a vertex than the output has room for.
  uint8_t all = 0xFF;
  uint8_t any = 0;
  for (int i = 0; i < count; ++i) {
    uint8_t code;
    GEOM_projectpoint(positions[i], &output[i].x, &output[i].y, nullptr, nullptr, &code);
    if (codes) codes[i] = code;
    all &= code;
    any |= code;
  }
  GEOM_andcodes = all;
  GEOM_orcodes = any;
}
