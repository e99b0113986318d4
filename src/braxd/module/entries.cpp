// The 34 entries of a driver, over the rasteriser, its textures and the pages.

#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "braxd/module/identity.h"
#include "braxd/pages.h"
#include "braxd/rasteriser.h"
#include "platform/display.h"

#define DECLARE_ENTRY(name, bytes, result, parameters) KOV_EXPORT result BRAXEL_##name parameters;
BRAXEL_ENTRIES(DECLARE_ENTRY)

using namespace braxd;
using namespace braxel;

namespace {

constexpr int kTextureMemory = 32 << 20;
constexpr int kMostPages = 3;
constexpr float kDepthBiasStep = 1.0f / 65536;

constexpr BRAXELMODE Mode(int width, int height) {
  return {width, height, 16, TEXTURE_RGB_565, kModeAvailable, kMostPages, kMostPages};
}
constexpr BRAXELMODE kModes[] = {{}, Mode(640, 480), Mode(800, 600), Mode(1024, 768)};
constexpr int kModeCount = std::size(kModes) - 1;

// The states as they were set; one that was never set reads 0. The states of the first unit are
// set before every few primitives (a shadow sets its depth bias before each triangle), so they
// live in a table; those of the second unit and any other code go to a map.
class StateTable {
 public:
  StateTable() {
    Set(kBlend, kBlendAlpha);
    Set(kDepthTest, kDepthLessOrEqual);
    Set(kDepthWrite, 1);
    Set(kVerticalSync, 1);
  }

  void Set(int state, intptr_t value) {
    if (InTable(state)) {
      table_[state] = value;
    } else {
      others_[state] = value;
    }
  }
  intptr_t Get(int state) const {
    if (InTable(state)) return table_[state];
    const auto found = others_.find(state);
    return found == others_.end() ? 0 : found->second;
  }

 private:
  static constexpr int kTableStates = 1024;  // every state of the first unit is below this
  static bool InTable(int state) { return state >= 0 && state < kTableStates; }

  std::array<intptr_t, kTableStates> table_{};
  std::unordered_map<int, intptr_t> others_;
};

struct Driver {
  Driver() {
    for (const int format : {TEXTURE_ARGB_1555, TEXTURE_RGB_565, TEXTURE_ARGB_4444})
      formats[format] = kFormatNative;
    if (kIdentity.software) {
      formats[TEXTURE_INDEX_8] = kFormatNative;
      palette_types[PALETTE_RGB_888] = palette_types[PALETTE_ARGB_8888] = kFormatNative;
    }
  }

  std::array<uint32_t, kTextureFormatCount + 1> formats{};
  std::array<uint32_t, kPaletteTypeCount + 1> palette_types{};
  BRAXELABOUT about = {.id = kIdentity.id,
                       .flags = kCanRunInWindow,
                       .maxtexturewidth = kLargestTextureSide,
                       .maxtextureheight = kLargestTextureSide,
                       .textureformatcount = kTextureFormatCount,
                       .textureformats = formats.data(),
                       .palettetypecount = kPaletteTypeCount,
                       .palettetypes = palette_types.data(),
                       .modecount = kModeCount,
                       .modes = kModes,
                       .textureunits = 1,
                       .texturememory = kTextureMemory,
                       .memorymodel = kMemorySeparate};

  // Every state as it was set, for getstate.
  StateTable states;

  // Handles are not reused, so a stale one binds nothing. They are given in turn, so a texture is
  // found by its handle's distance from the first one since the last reset, without hashing: the
  // shadows and the crowd bind a texture every few primitives. A freed one leaves an empty place.
  std::vector<std::unique_ptr<Texture>> textures;
  BRAXELTEXTURE first_texture = kLastTextureId + 1;  // held in textures[0]
  BRAXELTEXTURE last_texture = kLastTextureId;
  size_t texture_bytes = 0;

  Rasteriser rasteriser;
  Pages pages;
  int page = kNoPage;
  BRAXELLOCK lock{};
};

// The program's exit handlers still call the driver, so it may not be destroyed before them, as a
// static object would be. It goes when the module does.
Driver& g_driver = *new Driver;
[[gnu::destructor]] void DestroyDriver() { delete &g_driver; }

Texture* FindTexture(BRAXELTEXTURE handle) {
  // A handle below the first, an id or one given before the last reset, wraps round past the end.
  const auto place = static_cast<size_t>(handle - g_driver.first_texture);
  return place < g_driver.textures.size() ? g_driver.textures[place].get() : nullptr;
}

float FloatFromBits(intptr_t value) { return std::bit_cast<float>(static_cast<uint32_t>(value)); }

bool IsRefused(int state) {
  switch (state) {
    case kWantsPolling:
    case kBlendTableMode:
    case kRawSourceBlend:
    case kRawTargetBlend: return true;
    case kTarget:
    case kSoftResolution: return !kIdentity.software;
    default: return false;
  }
}

void ApplyState(int code, intptr_t value) {
  RenderState& state = g_driver.rasteriser.state;
  switch (code) {
    case kTexture: state.texture = FindTexture(value); break;
    case kCull: state.cull = static_cast<Cull>(value); break;
    case kDepthBuffer: state.depth_buffer = value; break;
    case kDither: state.dither = value; break;
    case kFilter: state.filter = value; break;
    case kMipBias: state.mip_bias = FloatFromBits(value); break;
    case kBlend: state.blend = static_cast<Blend>(value); break;
    case kDepthTest: state.depth_test = static_cast<DepthTest>(value); break;
    case kAdditive: state.additive = value; break;
    case kDepthWrite: state.depth_write = value; break;
    case kSoftResolution: state.resolution = static_cast<Resolution>(value); break;
    case kGamma: g_driver.pages.SetGamma(FloatFromBits(value)); break;
    case kDepthBias:
    case kDepthBias2:
      state.depth_bias = kDepthBiasStep * (static_cast<float>(g_driver.states.Get(kDepthBias)) +
                                           static_cast<float>(g_driver.states.Get(kDepthBias2)));
      break;
    case kTarget:
      g_driver.rasteriser.SetTarget(value ? *reinterpret_cast<const BRAXELLOCK*>(value)
                                          : g_driver.pages.Page(g_driver.page));
      break;
  }
}

// Out of line, so that the depth bias's road in BRAXEL_setstate needs no frame of its own.
[[gnu::noinline]] int SetState(int state, intptr_t value) {
  if (IsRefused(state)) return 0;
  g_driver.states.Set(state, value);
  ApplyState(state, value);
  return 1;
}

void ReportMode(int mode) {
  g_driver.states.Set(kVideoMode, mode);
  if (const auto callback = reinterpret_cast<StateCallback>(BRAXEL_getstate(kStateCallback)))
    callback(kVideoMode, mode);
  if (const auto* host = reinterpret_cast<const BRAXELHOST*>(BRAXEL_getstate(kHost)))
    host->event(kDisplayChanged, mode);
}

// What is drawn on the front page is seen without a flip.
void ShowIfFront() {
  if (g_driver.page == kFrontPage) g_driver.pages.ShowFront();
}

// Calls copy(pixels on the page, offset in the unpadded rectangle, bytes) for each row.
int ForEachRow(int x, int y, int width, int height, auto copy) {
  const BRAXELLOCK page = g_driver.pages.Page(g_driver.page);
  if (!page.pixels || x < 0 || y < 0 || width <= 0 || height <= 0 || width > page.width - x ||
      height > page.height - y)
    return 0;
  const size_t bytes = width * sizeof(uint16_t);
  for (int row = 0; row < height; ++row)
    copy(static_cast<uint16_t*>(page.pixels) + (y + row) * page.width + x, row * bytes, bytes);
  return 1;
}

// The meshes call these, not the exported entries, which another module could stand in for and
// which the compiler therefore may not inline.
void DrawTriangle(const BRAXELVERTEX* a, const BRAXELVERTEX* b, const BRAXELVERTEX* c) {
  g_driver.rasteriser.Triangle(*a, *b, *c);
}

void DrawQuad(const BRAXELVERTEX* a, const BRAXELVERTEX* b, const BRAXELVERTEX* c,
              const BRAXELVERTEX* d) {
  g_driver.rasteriser.Quad(*a, *b, *c, *d);
}

void DrawLine(const BRAXELVERTEX* a, const BRAXELVERTEX* b) { g_driver.rasteriser.Line(*a, *b); }

// The vertices of a mesh in drawing order; without indices, as they stand.
struct Mesh {
  const BRAXELVERTEX* operator[](int i) const { return vertices + (indices ? indices[i] : i); }

  const BRAXELVERTEX* vertices;
  const int* indices;
};

// Hands draw the kCorners vertices of each of `count` primitives in turn. The loop is built once
// with indices and once without, so that no primitive asks again which it has.
template <int kCorners>
void ForEachPrimitive(int count, const BRAXELVERTEX* vertices, const int* indices, auto draw) {
  const auto visit = [&](auto vertex_at) {
    for (int first = 0; first < kCorners * count; first += kCorners) {
      std::array<const BRAXELVERTEX*, kCorners> corners;
#pragma GCC unroll 4
      for (int corner = 0; corner < kCorners; ++corner) corners[corner] = vertex_at(first + corner);
      std::apply(draw, corners);
    }
  };
  if (indices) {
    visit([=](int i) { return vertices + indices[i]; });
  } else {
    visit([=](int i) { return vertices + i; });
  }
}

}  // namespace

// ---- The display ----

const BRAXELABOUT* BRAXEL_about() { return &g_driver.about; }
int BRAXEL_is() { return 1; }
int BRAXEL_init() { return 1; }    // there is no device to open
void BRAXEL_selectdisplay(int) {}  // there is one display

void BRAXEL_restore() {
  BRAXEL_treset();
  g_driver.pages.Create(0, 0, 0);
  BRAXEL_window(kNoPage);
  platform::RestoreDisplayMode();
}

int BRAXEL_setvideomode(int mode, int pages, int) {
  if (mode < 1 || mode > kModeCount || pages < 1 || pages > kMostPages) return 0;
  if (!platform::SetDisplayMode(kModes[mode].width, kModes[mode].height)) return 0;
  g_driver.pages.Create(kModes[mode].width, kModes[mode].height, pages);
  g_driver.rasteriser.clip = kUnclipped;
  BRAXEL_window(g_driver.page);
  ReportMode(mode);
  return 1;
}

int BRAXEL_window(int page) {
  const BRAXELLOCK target = g_driver.pages.Page(page);
  g_driver.page = target.pixels ? page : kNoPage;
  g_driver.rasteriser.SetTarget(target);
  return g_driver.page == page;
}

void BRAXEL_clearwindow() {
  g_driver.rasteriser.Clear(static_cast<uint32_t>(BRAXEL_getstate(kClearColour)));
}

void BRAXEL_flushwindow() { ShowIfFront(); }
void BRAXEL_sync(int) {}  // drawing is complete when its call returns

void BRAXEL_pageflip() {
  g_driver.pages.Flip();
  BRAXEL_window(g_driver.page);
  if (g_driver.states.Get(kVerticalSync)) platform::WaitForVerticalBlank();
}

void BRAXEL_clip(int left, int top, int right, int bottom) {
  g_driver.rasteriser.clip = {left, top, right, bottom};
}

BRAXELLOCK* BRAXEL_lockwindow() {
  g_driver.lock = g_driver.pages.Page(g_driver.page);
  return g_driver.lock.pixels ? &g_driver.lock : nullptr;
}

void BRAXEL_unlockwindow(BRAXELLOCK*) { ShowIfFront(); }

int BRAXEL_readrect(int x, int y, int width, int height, void* pixels) {
  return ForEachRow(x, y, width, height, [=](const uint16_t* row, size_t offset, size_t bytes) {
    std::memcpy(static_cast<std::byte*>(pixels) + offset, row, bytes);
  });
}

int BRAXEL_writerect(int x, int y, int width, int height, const void* pixels) {
  const int done = ForEachRow(x, y, width, height, [=](uint16_t* row, size_t offset, size_t bytes) {
    std::memcpy(row, static_cast<const std::byte*>(pixels) + offset, bytes);
  });
  ShowIfFront();
  return done;
}

// ---- States and textures ----

int BRAXEL_setstate(int state, intptr_t value) {
  // A shadow sets its depth bias before each of its triangles, so that state takes the shortest
  // road: to a constant place in the table and straight on to the rasteriser.
  if (state == kDepthBias) {
    g_driver.states.Set(kDepthBias, value);
    ApplyState(kDepthBias, value);
    return 1;
  }
  return SetState(state, value);
}

intptr_t BRAXEL_getstate(int state) { return g_driver.states.Get(state); }

BRAXELTEXTURE BRAXEL_talloc(int width, int height, int format, int palettetype, int mipword) {
  if (!Texture::IsValidSide(width) || !Texture::IsValidSide(height) || format < 0 ||
      format > kTextureFormatCount || !g_driver.formats[format])
    return 0;
  Texture texture(width, height, static_cast<TextureFormat>(format),
                  static_cast<PaletteType>(palettetype), MipLevels(mipword));
  if (g_driver.texture_bytes + texture.card_bytes() > kTextureMemory) return 0;
  g_driver.texture_bytes += texture.card_bytes();
  g_driver.textures.push_back(std::make_unique<Texture>(std::move(texture)));
  return ++g_driver.last_texture;
}

void BRAXEL_tfree(BRAXELTEXTURE handle) {
  const Texture* const texture = FindTexture(handle);
  if (!texture) return;
  if (texture == g_driver.rasteriser.state.texture) BRAXEL_settexture(0);
  g_driver.texture_bytes -= texture->card_bytes();
  g_driver.textures[static_cast<size_t>(handle - g_driver.first_texture)].reset();
}

void BRAXEL_tupdate(BRAXELTEXTURE handle, const void* pixels, const void* palette) {
  if (Texture* const texture = FindTexture(handle)) texture->Update(pixels, palette);
}

void BRAXEL_treset() {
  BRAXEL_settexture(0);
  g_driver.textures.clear();
  g_driver.first_texture = g_driver.last_texture + 1;
  g_driver.texture_bytes = 0;
}

void BRAXEL_settexture(BRAXELTEXTURE texture) { BRAXEL_setstate(kTexture, texture); }

// ---- Primitives ----

void BRAXEL_drawtri(const BRAXELVERTEX* a, const BRAXELVERTEX* b, const BRAXELVERTEX* c) {
  DrawTriangle(a, b, c);
}

void BRAXEL_drawquad(const BRAXELVERTEX* a, const BRAXELVERTEX* b, const BRAXELVERTEX* c,
                     const BRAXELVERTEX* d) {
  DrawQuad(a, b, c, d);
}

void BRAXEL_drawline(const BRAXELVERTEX* a, const BRAXELVERTEX* b) { DrawLine(a, b); }

void BRAXEL_drawpoint(const BRAXELVERTEX* a) { g_driver.rasteriser.Point(*a); }

void BRAXEL_drawquadmesh(int count, const BRAXELVERTEX* vertices, const int* indices) {
  ForEachPrimitive<4>(count, vertices, indices, [](auto... corners) { DrawQuad(corners...); });
}

void BRAXEL_drawtrimesh(int count, const BRAXELVERTEX* vertices, const int* indices) {
  g_driver.rasteriser.Triangles(count, vertices, indices);
}

// Every other triangle of a strip is turned over, so that all have the winding of the first.
void BRAXEL_drawtristrip(int count, const BRAXELVERTEX* vertices, const int* indices) {
  const Mesh mesh{vertices, indices};
  for (int i = 0; i < count; ++i) DrawTriangle(mesh[i + i % 2], mesh[i + 1 - i % 2], mesh[i + 2]);
}

void BRAXEL_drawtrifan(int count, const BRAXELVERTEX* vertices, const int* indices) {
  const Mesh mesh{vertices, indices};
  for (int i = 0; i < count; ++i) DrawTriangle(mesh[0], mesh[i + 1], mesh[i + 2]);
}

void BRAXEL_drawlinemesh(int count, const BRAXELVERTEX* vertices, const int* indices) {
  const Mesh mesh{vertices, indices};
  for (int i = 0; i < 2 * count; i += 2) DrawLine(mesh[i], mesh[i + 1]);
}

void BRAXEL_drawlinestrip(int count, const BRAXELVERTEX* vertices, const int* indices) {
  const Mesh mesh{vertices, indices};
  for (int i = 0; i < count; ++i) DrawLine(mesh[i], mesh[i + 1]);
}

void BRAXEL_drawpointmesh(int count, const BRAXELVERTEX* vertices, const int* indices) {
  const Mesh mesh{vertices, indices};
  for (int i = 0; i < count; ++i) g_driver.rasteriser.Point(*mesh[i]);
}
