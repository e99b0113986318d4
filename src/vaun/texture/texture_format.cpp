#include "vaun/texture/texture_format.h"

#include <algorithm>
#include <array>

#include "vaun/geom/braxel.h"
#include "vaun/gfx/pixels/pixel_format.h"

namespace {

constexpr TextureFormatInfo kFormats[kTextureFormatCount + 1] = {
    {"TEXTURE_NA", 0, 0, 0, 0, 0, 0, kClutArgb},
    {"TEXTURE_INDEX_4", 1, 0, 0, 0, 0, 4, kShape4Bit, true},
    {"TEXTURE_INDEX_8", 1, 0, 0, 0, 0, 8, kShape8Bit, true},
    {"TEXTURE_ARGB_1555", 2, 1, 5, 5, 5, 16, kShape1555},
    {"TEXTURE_RGB_565", 2, 0, 5, 6, 5, 16, kShape565},
    {"TEXTURE_RGB_888", 3, 0, 8, 8, 8, 24, kShape24Bit},
    {"TEXTURE_ARGB_8888", 4, 8, 8, 8, 8, 32, kShape32Bit},
    {"TEXTURE_ARGB_4444", 2, 4, 4, 4, 4, 16, kShape4444},
    {"TEXTURE_ALPHAINTENSITY_44", 1, 4, 0, 0, 0, 8, 0x6C},
    {"TEXTURE_ALPHAINDEX_88", 2, 8, 0, 0, 0, 16, 0x6B, true},
    {"TEXTURE_YUV_8888", 2, 0, 5, 6, 5, 16, 0},
    {"TEXTURE_RGB_555", 2, 0, 5, 5, 5, 16, kShape1555},
    {"TEXTURE_TEX_565", 2, 0, 5, 6, 5, 16, 0},
};

// What each request would rather have, best first, up to the first 0.
using Preferences = std::array<int, kTextureFormatCount>;

Preferences g_formatPreferences[kTextureFormatCount + 1] = {
    {},
    {1, 2, 7, 6, 3, 4, 11, 5},
    {2, 7, 6, 3, 4, 11, 5},
    {3, 7, 6, 11, 4, 5},
    {4, 11, 3, 5, 7, 6},
    {5, 4, 11, 3, 7, 6},
    {6, 7, 3, 5, 4, 11},
    {7, 6, 3, 4, 11, 5},
    {8, 7, 6, 3, 4, 11, 5},
    {9, 7, 6, 3, 4, 11, 5},
    {},
    {11, 3, 4, 5, 7, 6},
    {12, 4, 11, 3, 5, 7, 6},
};

constexpr Preferences kPalettePreferences[kPaletteTypeCount + 1] = {
    {},
    {1, 2, 6, 3, 5, 4},
    {2, 1, 6, 3, 5, 4},
    {3, 4, 2, 1, 6, 5},
    {4, 5, 6, 3, 2, 1},
    {5, 4, 6, 2, 1, 3},
    {6, 5, 4, 1, 2, 3},
    {},
    {8, 2, 1, 6, 3, 5, 4},
};

constexpr int kImpossible = 10000;
constexpr int kDrawback = 20;
constexpr int kExpansion = 10;  // of indices into colours

bool FormatHasAlpha(int format) { return DTEX_formatinfo(format).alpha > 0; }

bool PaletteHasAlpha(int type) {
  return type == PALETTE_ARGB_8888 || type == PALETTE_ARGB_4444 || type == PALETTE_ARGB_1555;
}

// Formats and palette types are weighed alike.
struct Choice {
  std::span<const Preferences> preferences;
  bool (*has_alpha)(int);
  const uint32_t* offers;

  int Cost(int request, int candidate) const {
    const size_t wanted = PlainFormat(request);
    const Preferences& list = preferences[wanted < preferences.size() ? wanted : 0];
    const auto place = std::ranges::find(list, candidate);
    int cost = place == list.end() ? kDrawback : place - list.begin();

    const bool needs_alpha = has_alpha(wanted) && !(request & kAlphaNotNeeded);
    const bool keeps_alpha =
        has_alpha(candidate) && !(offers[candidate] & braxel::kFormatWithoutAlpha);
    if (needs_alpha && !keeps_alpha) cost += kDrawback;
    if (!(offers[candidate] & braxel::kFormatNative)) cost += kDrawback;
    return cost;
  }
};

struct Candidate {
  int format = TEXTURE_NA;
  int palettetype = PALETTE_NONE;
  int cost = kImpossible;
};

Candidate Cheapest(const BRAXELABOUT& driver, int format, int palettetype) {
  const Choice formats = {g_formatPreferences, FormatHasAlpha, driver.textureformats};
  const Choice palettes = {kPalettePreferences, PaletteHasAlpha, driver.palettetypes};
  const bool indexed = DTEX_formatinfo(format).indexed;
  Candidate best;
  if (indexed && PlainFormat(palettetype) == PALETTE_NONE) return best;

  const auto consider = [&](const Candidate& candidate) {
    if (candidate.cost < best.cost) best = candidate;
  };
  for (int offered = 1; offered <= driver.textureformatcount; ++offered) {
    if (!driver.textureformats[offered]) continue;
    const int cost = formats.Cost(format, offered);
    if (!DTEX_formatinfo(offered).indexed) {
      consider({offered, PALETTE_NONE, cost + (indexed ? kExpansion : 0)});
    } else if (indexed && driver.palettetypes) {
      for (int type = 1; type <= driver.palettetypecount; ++type) {
        if (!driver.palettetypes[type]) continue;
        consider({offered, type, cost + palettes.Cost(palettetype, type)});
      }
    }
  }
  return best;
}

const BRAXELABOUT* DriverWithFormats() {
  const BRAXELABOUT* driver = g_braxel.about ? g_braxel.about() : nullptr;
  return driver && driver->textureformats ? driver : nullptr;
}

bool IsFormat(int format) { return format >= 0 && format <= kTextureFormatCount; }

}  // namespace

const TextureFormatInfo& DTEX_formatinfo(int format) {
  format = PlainFormat(format);
  return kFormats[IsFormat(format) ? format : TEXTURE_NA];
}

void DTEX_setmode(int indexed) {
  g_formatPreferences[TEXTURE_INDEX_8][0] = indexed ? TEXTURE_INDEX_8 : TEXTURE_RGB_565;
}

void DTEX_setformatprefs(int format, std::span<const int> list) {
  if (!IsFormat(format)) return;
  Preferences& preferences = g_formatPreferences[format];
  preferences = {};
  std::copy_n(list.begin(), std::min(list.size(), preferences.size()), preferences.begin());
}

int DTEX_chooseformat(int* format, int* palettetype) {
  const BRAXELABOUT* driver = DriverWithFormats();
  const Candidate best = driver ? Cheapest(*driver, *format, *palettetype) : Candidate{};
  *palettetype = best.palettetype;
  return *format = best.format;
}

int DTEX_bestformat(int format) {
  int palettetype = PALETTE_NONE;
  return DTEX_chooseformat(&format, &palettetype);
}

int DTEX_formatcost2(int requested, int candidate) {
  constexpr int kAlphaWeight = 16;
  constexpr int kNotNative = 300;
  const TextureFormatInfo& wanted = DTEX_formatinfo(requested);
  const TextureFormatInfo& given = DTEX_formatinfo(candidate);
  const auto lost = [](int want, int have) { return std::max(want - have, 0); };

  const int alpha = given.alpha == 0 && DTEX_probestate10() ? 1 : given.alpha;
  const BRAXELABOUT* driver = DriverWithFormats();
  const bool native = driver && candidate >= 0 && candidate <= driver->textureformatcount &&
                      (driver->textureformats[candidate] & braxel::kFormatNative);
  return kAlphaWeight * lost(wanted.alpha, alpha) + lost(wanted.red, given.red) +
         lost(wanted.green, given.green) + lost(wanted.blue, given.blue) +
         lost(wanted.bits, given.bits) + (native ? 0 : kNotNative);
}

bool DTEX_probestate10() {
  const intptr_t before = g_braxel.getstate(braxel::kBlend);
  const bool accepted = g_braxel.setstate(braxel::kBlend, braxel::kBlendKeyed);
  g_braxel.setstate(braxel::kBlend, before);
  return accepted;
}
