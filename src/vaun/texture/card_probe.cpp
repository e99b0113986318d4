#include "vaun/texture/card_probe.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "vaun/core/diagnostics/print.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/geom/braxel.h"
#include "vaun/gfx/pixels/colour.h"
#include "vaun/texture/dtex.h"
#include "vaun/texture/render_state.h"

using namespace braxel;
using namespace cardprobe;

namespace {

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kInvisibleWhite = 0x00FFFFFF;
constexpr uint16_t kAlphaBit = 0x8000;
constexpr int kSwatchSide = 64;

// At the far end of the view.
BRAXELVERTEX Corner(float x, float y, uint32_t colour, float u = 0, float v = 0) {
  return {x, y, 0.9999847f, 0.000015259f, colour, 0, u, v};
}

void BeginScene(uint32_t background) {
  g_braxel.window(kBackPage);
  RENDER_SetState(kClearColour, background);
  g_braxel.clearwindow();
}

// The upper right half of a rectangle at the top of the page, with the same half of the texture.
void DrawWedge(float left, float width, float height, uint32_t colour) {
  const BRAXELVERTEX a = Corner(left, 0, colour, 0, 0);
  const BRAXELVERTEX b = Corner(left + width, 0, colour, 1, 0);
  const BRAXELVERTEX c = Corner(left + width, height, colour, 1, 1);
  g_braxel.drawtri(&a, &b, &c);
}

void ReadRow(int x, int y, std::span<uint16_t> pixels) {
  g_braxel.flushwindow();
  g_braxel.sync(0);
  if (!g_braxel.readrect(x, y, pixels.size(), 1, pixels.data())) {
    DEBUG_printf("WARNING READRECT FAILURE!\n");
  }
}

uint16_t ReadPixel(int x, int y) {
  uint16_t pixel = 0;
  ReadRow(x, y, {&pixel, 1});
  return pixel;
}

bool Shows(uint16_t pixel, uint16_t texel) { return static_cast<int16_t>(pixel & texel) > 0; }

// The only texture on the card for as long as it lives.
class TestTexture {
 public:
  TestTexture(const char* name, int format, int side = kSwatchSide)
      : texture_(DTEX_create(side, side, format, PALETTE_NONE, 0, name)), side_(side) {
    DTEX_upload();
  }
  TestTexture(const TestTexture&) = delete;

  ~TestTexture() {
    RENDER_BindTexture(nullptr);
    DTEX_reset();
  }

  void Bind(const std::vector<uint16_t>& texels) {
    DTEX_update(texture_, texels.data(), nullptr);
    RENDER_BindTexture(nullptr);
    RENDER_BindTexture(texture_);
  }

  void BindFilled(uint16_t texel) { Bind(std::vector<uint16_t>(side_ * side_, texel)); }

 private:
  DTEX_Texture* const texture_;
  const int side_;
};

bool ScreenIs565() {
  if (g_bSoftDriver) return DISPLAYINFO.depth == 16;
  g_braxel.window(kBackPage);
  BRAXELLOCK* lock = g_braxel.lockwindow();
  if (!lock) return false;
  const bool is_565 = lock->format == TEXTURE_RGB_565;
  g_braxel.unlockwindow(lock);
  return is_565;
}

bool Offers(int format) {
  const BRAXELABOUT* driver = g_braxel.about();
  return driver && driver->textureformats && format <= driver->textureformatcount &&
         driver->textureformats[format];
}

bool ShadesColours(bool screen_is_565) {
  constexpr int kBlue = 0xAA;
  constexpr int kTolerance = 64;
  BeginScene(0xFFAA0000);
  RENDER_BindTexture(nullptr);
  const BRAXELVERTEX a = Corner(0, 0, kWhite);
  const BRAXELVERTEX b = Corner(100, 0, 0xFF00AA00);
  const BRAXELVERTEX c = Corner(100, 100, kBlack | kBlue);
  g_braxel.drawtri(&a, &b, &c);
  const uint16_t pixel = ReadPixel(99, 99);
  RENDER_SetState(kClearColour, kBlack);
  const uint32_t colour = screen_is_565 ? COLOUR_from565(pixel) : COLOUR_from555(pixel);
  const int blue_error = std::abs(static_cast<int>(BlueOf(colour)) - kBlue);
  return RedOf(colour) + GreenOf(colour) + blue_error <= kTolerance;
}

// Whether a 1555 texel drawn over a background leaves black.
bool LeavesBlack(uint16_t texel, uint32_t background) {
  TestTexture texture("canrgb", TEXTURE_ARGB_1555);
  BeginScene(background);
  texture.BindFilled(texel);
  DrawWedge(0, 100, 100, kWhite);
  return (ReadPixel(50, 10) & ~kAlphaBit) == 0;
}

bool FadesByVertexAlpha(int format, uint16_t texel) {
  TestTexture texture("canrgb", format);
  BeginScene(kBlack);
  texture.BindFilled(texel);
  DrawWedge(0, 16, 12, kInvisibleWhite);
  // Some cards read back only one of their pages.
  uint16_t pixel = ReadPixel(4, 2);
  g_braxel.pageflip();
  g_braxel.window(kFrontPage);
  ReadRow(4, 2, {&pixel, 1});
  return !Shows(pixel, texel);
}

// Opaque black vanishes over white only when it is added.
bool IsAdding() { return !LeavesBlack(kAlphaBit, kWhite); }

bool AddsByState() {
  RENDER_SetState(kAdditive, 1);
  const bool adds = IsAdding();
  RENDER_SetState(kAdditive, 0);
  return adds;
}

bool AddsByRawStates() {
  if (!g_braxel.setstate(kRawSourceBlend, 0)) return false;
  g_braxel.setstate(kRawTargetBlend, 0);
  const bool adds = IsAdding();
  g_braxel.setstate(kAdditive, 0);  // puts the usual factors back
  return adds;
}

bool UpdatesInFrame() {
  constexpr uint16_t kBlueTexel = 0x8003;
  constexpr uint16_t kRedTexel = 0x8C00;
  TestTexture texture("tickertest", TEXTURE_ARGB_1555);
  BeginScene(kBlack);
  texture.BindFilled(kBlueTexel);
  DrawWedge(0, 16, 12, kWhite);
  texture.BindFilled(kRedTexel);
  DrawWedge(16, 16, 12, kWhite);
  return Shows(ReadPixel(4, 2), kBlueTexel) && Shows(ReadPixel(20, 2), kRedTexel);
}

bool MapsExactly() {
  constexpr int kSide = 128;
  DTEX_reset();
  RENDER_SetState(kCull, kCullNone);
  RENDER_SetState(kFilter, 0);
  RENDER_SetState(kBlend, kBlendAlpha);
  BeginScene(kBlack);

  std::vector<uint16_t> comb(kSide * kSide);
  for (int x = 0; x < kSide; x += 2) comb[x] = 1;
  TestTexture texture("UV Test", TEXTURE_RGB_565, kSide);
  texture.Bind(comb);
  const BRAXELVERTEX quad[] = {Corner(0, 0, kWhite, 0, 0), Corner(kSide, 0, kWhite, 1, 0),
                               Corner(kSide, kSide, kWhite, 1, 1), Corner(0, kSide, kWhite, 0, 1)};
  g_braxel.drawquad(&quad[0], &quad[1], &quad[2], &quad[3]);

  std::array<uint16_t, kSide> row = {};
  ReadRow(0, 0, row);
  RENDER_SetState(kFilter, 1);
  return std::ranges::count_if(row, [](uint16_t pixel) { return (pixel & 0xF) == 0; }) == kSide / 2;
}

struct FormatTest {
  int format;
  uint16_t texel;  // an opaque dark blue
  Result offered;
  Result fades;
};

constexpr FormatTest kFormatTests[] = {
    {TEXTURE_ARGB_1555, 0x8003, kOffers1555, kVertexAlpha1555},
    {TEXTURE_RGB_565, 0x0003, kOffers565, kVertexAlpha565},
    {TEXTURE_ARGB_4444, 0xF003, kOffers4444, kVertexAlpha4444},
};

}  // namespace

uint32_t CardProbe_Run() {
  uint32_t result = 0;
  if (ScreenIs565()) result |= kScreen565;
  if (ShadesColours(result & kScreen565)) result |= kShading;
  if (Offers(TEXTURE_ARGB_1555) && LeavesBlack(0x7FFF, kBlack)) result |= kTransparency;
  for (const FormatTest& test : kFormatTests) {
    if (!Offers(test.format)) continue;
    result |= test.offered;
    if (FadesByVertexAlpha(test.format, test.texel)) result |= test.fades;
  }
  if (AddsByState()) result |= kAdds;
  if (AddsByRawStates()) result |= kAddsByRawStates;
  if (UpdatesInFrame()) result |= kUpdateInFrame;
  if (!MapsExactly()) result |= kMappingInexact;
  return result;
}
