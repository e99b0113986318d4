#include "game/render/texture_budget.h"

#include <algorithm>
#include <array>
#include <span>

#include "game/render/renderer.h"
#include "game/state/game_setup.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/geom/braxel.h"
#include "vaun/texture/dtex.h"
#include "vaun/texture/render_state.h"

namespace {

constexpr int kSoftwareLevel = 1;
constexpr int kMipMappedLevel = 2;
constexpr int kFirstLargeLevel = 3;
constexpr int kLargeSide = 512;

// In bytes, by level.
std::array<int64_t, 5> g_needs = {2097152, 4194304, 5662310, 10485760, 19188736};
constexpr int kMipMappedNeedOn3dfx = 7969177;

struct SlotType {
  int side;
  TextureFormat format;
  int count;
  int miplevels;
};

constexpr TextureFormat k1555 = TEXTURE_ARGB_1555;
constexpr TextureFormat k4444 = TEXTURE_ARGB_4444;
constexpr TextureFormat k565 = TEXTURE_RGB_565;

// A list ends at its first empty entry.
using SlotList = std::array<SlotType, 12>;
struct SlotPlan {
  SlotList one_unit;       // upload round 0
  SlotList one_unit_late;  // round 1
  SlotList two_units[2];   // round 0, for the first unit and for the second
};

constexpr SlotPlan kPlainFrontEnd = {
    {{{128, k1555, 7}, {128, k4444, 1}, {64, k4444, 3}, {32, k4444, 1}}},
    {},
    {{{{128, k4444, 1}, {64, k4444, 3}, {32, k4444, 1}}}, {{{256, k565, 4, 3}, {128, k1555, 7}}}},
};
constexpr SlotPlan kMipMappedFrontEnd = {
    {{{256, k1555, 7}, {256, k565, 1}, {256, k4444, 2}, {128, k4444, 1}, {64, k4444, 2}}},
    {},
    {{{{256, k565, 1}, {256, k565, 1, 2}, {256, k4444, 2}, {64, k4444, 2}}},
     {{{256, k565, 1, 2}, {256, k1555, 7}}}},
};

// What the scene is, for its textures.
enum TextureKind : int { kNormalMatch, kShootout, kPlayground, kFrontEndScene, kTextureKinds };

// By level 0-2 and kind.
constexpr SlotPlan kPlans[3][kTextureKinds] = {
    {
        {{{{256, k1555, 6},
           {128, k1555, 22},
           {64, k1555, 17},
           {32, k1555, 3},
           {64, k4444, 7},
           {32, k4444, 12}}},
         {{{256, k1555, 5}, {128, k1555, 5}}},
         {{{{256, k1555, 6},
            {128, k1555, 17},
            {64, k1555, 16},
            {32, k1555, 4},
            {64, k4444, 7},
            {32, k4444, 12}}},
          {{{256, k1555, 10}, {128, k1555, 12}, {64, k1555, 11}}}}},
        {{{{256, k1555, 7},
           {128, k1555, 18},
           {64, k1555, 11},
           {32, k1555, 5},
           {16, k1555, 4},
           {128, k4444, 1},
           {64, k4444, 9},
           {32, k4444, 5}}},
         {},
         {{{{256, k1555, 7},
            {128, k1555, 17},
            {64, k1555, 11},
            {32, k1555, 5},
            {16, k1555, 4},
            {128, k4444, 1},
            {64, k4444, 9},
            {32, k4444, 5}}},
          {{{256, k1555, 1}, {128, k1555, 1}, {64, k1555, 2}}}}},
        {{{{256, k1555, 8},
           {128, k1555, 18},
           {64, k1555, 3},
           {32, k1555, 2},
           {128, k4444, 1},
           {64, k4444, 4},
           {32, k4444, 4}}},
         {{{256, k1555, 1}}},
         {{{{256, k1555, 6},
            {128, k1555, 16},
            {64, k1555, 3},
            {32, k1555, 2},
            {128, k4444, 1},
            {64, k4444, 5},
            {32, k4444, 4}}},
          {{{256, k1555, 1}, {128, k1555, 1}, {64, k1555, 2}}}}},
        kPlainFrontEnd,
    },
    {
        {{{{256, k565, 10, 2},
           {256, k1555, 9},
           {128, k1555, 14},
           {64, k1555, 13},
           {32, k1555, 3},
           {64, k4444, 17},
           {32, k4444, 2}}},
         {},
         {{{{256, k1555, 9},
            {128, k1555, 14},
            {64, k1555, 13},
            {32, k1555, 3},
            {64, k4444, 17},
            {32, k4444, 2}}},
          {{{256, k565, 10, 2}, {128, k1555, 1}}}}},
        {{{{256, k565, 1, 2},
           {256, k1555, 5},
           {128, k1555, 17},
           {64, k1555, 13},
           {32, k1555, 6},
           {16, k1555, 4},
           {128, k4444, 2},
           {64, k4444, 7},
           {32, k4444, 3}}},
         {},
         {{{{256, k1555, 5},
            {128, k1555, 17},
            {64, k1555, 13},
            {32, k1555, 6},
            {16, k1555, 4},
            {128, k4444, 2},
            {64, k4444, 7},
            {32, k4444, 3}}},
          {{{256, k565, 1, 2}, {128, k1555, 1}}}}},
        {{{{256, k565, 1, 2},
           {256, k1555, 9},
           {128, k1555, 11},
           {64, k1555, 1},
           {32, k1555, 3},
           {128, k4444, 1},
           {64, k4444, 7},
           {32, k4444, 2}}},
         {{{256, k1555, 2}}},
         {{{{256, k1555, 9},
            {128, k1555, 11},
            {64, k1555, 1},
            {32, k1555, 3},
            {128, k4444, 1},
            {64, k4444, 7},
            {32, k4444, 2}}},
          {{{256, k565, 1, 2}, {128, k1555, 1}}}}},
        kPlainFrontEnd,
    },
    {
        {{{{256, k565, 21, 2},
           {256, k1555, 1},
           {64, k1555, 1},
           {256, k1555, 10, 3},
           {128, k1555, 16, 3},
           {64, k1555, 1, 3},
           {32, k1555, 2, 3},
           {128, k4444, 1},
           {64, k4444, 7},
           {32, k4444, 2},
           {64, k4444, 9, 3}}},
         {},
         {{{{128, k1555, 1},
            {64, k1555, 1},
            {256, k1555, 10, 3},
            {128, k1555, 16, 3},
            {64, k1555, 2, 3},
            {32, k1555, 2, 3},
            {64, k4444, 7},
            {32, k4444, 2},
            {64, k4444, 9, 3}}},
          {{{256, k565, 23, 2}, {256, k1555, 1}}}}},
        {{{{256, k565, 3, 2},
           {256, k1555, 5, 3},
           {128, k1555, 17, 3},
           {64, k1555, 13, 3},
           {32, k1555, 3, 3},
           {16, k1555, 4, 3},
           {128, k4444, 1},
           {64, k4444, 6},
           {32, k4444, 3},
           {64, k4444, 1, 3}}},
         {},
         {{{{256, k1555, 5, 3},
            {128, k1555, 17, 3},
            {64, k1555, 13, 3},
            {32, k1555, 3, 3},
            {16, k1555, 4, 3},
            {64, k4444, 6},
            {32, k4444, 3},
            {64, k4444, 1, 3}}},
          {{{256, k565, 3, 2}}}}},
        {{{{256, k565, 3, 2},
           {256, k1555, 11, 3},
           {128, k1555, 12, 3},
           {64, k1555, 1},
           {32, k1555, 1, 3},
           {128, k4444, 1},
           {64, k4444, 5},
           {32, k4444, 1},
           {64, k4444, 1, 3}}},
         {{{256, k1555, 2, 3}}},
         {{{{256, k1555, 11, 3},
            {128, k1555, 12, 3},
            {64, k1555, 1},
            {32, k1555, 1, 3},
            {64, k4444, 5},
            {32, k4444, 1},
            {64, k4444, 1, 3}}},
          {{{256, k565, 3, 2}}}}},
        kMipMappedFrontEnd,
    },
};

TextureKind KindOfScene() {
  if (GAMESETUP.courtflag) return kPlayground;
  if (GAMESETUP.threepoint) return kShootout;
  return RENDER_IsFrontEnd() ? kFrontEndScene : kNormalMatch;
}

void Register(const SlotList& list, int round, int unit) {
  for (const SlotType& type : list) {
    if (type.side == 0) break;
    DTEX_registertype(round, type.count, type.side, type.side, type.format, PALETTE_NONE,
                      unit << 16 | type.miplevels);
  }
}

bool IsPossible(int level, int mode) {
  return level >= 0 && level < std::ssize(g_needs) && mode >= 1 &&
         mode <= g_braxel.about()->modecount && (level < kFirstLargeLevel || TexMem_Has512());
}

int MemoryModel() {
  constexpr int kModelFlag = 0x8000;
  return g_braxel.about()->memorymodel & ~kModelFlag;
}

bool HasSeparateMemory() { return !g_bD3DDriver && MemoryModel() == braxel::kMemorySeparate; }

int64_t PageBytes(int width, int height) { return int64_t{2} * width * height; }

// Each of these sets has a depth buffer beside its pages.
int64_t ScreenBytes(int width, int height, bool triple_buffer) {
  return PageBytes(width, height) * (triple_buffer ? 4 : 3);
}

int64_t RoomForTextures(const BRAXELMODE& mode, bool triple_buffer) {
  const int64_t reported = g_braxel.about()->texturememory;
  const int64_t all_units = reported * (g_textureUnits.two ? 2 : 1);
  if (HasSeparateMemory()) return all_units;
  const int64_t held_now = ScreenBytes(DISPLAYINFO.screen_width, DISPLAYINFO.screen_height,
                                       DISPLAYINFO.buffer_count == 3);
  const int64_t card = MemoryModel() >= braxel::kMemoryShared ? all_units + held_now : reported;
  return card - ScreenBytes(mode.width, mode.height, triple_buffer);
}

}  // namespace

bool TexMem_Fits(int level, int mode) {
  if (g_bSoftDriver || !IsPossible(level, mode)) return false;
  const BRAXELMODE& size = g_braxel.about()->modes[mode];
  if (HasSeparateMemory()) return size.pages >= 3;
  return RoomForTextures(size, false) - g_needs[level] > PageBytes(size.width, size.height);
}

bool TexMem_Choose(int level, int mode, bool triple_buffer) {
  if (g_bSoftDriver) return level == kSoftwareLevel;
  if ((g_bInMatch && level != g_TextureLevel) || !IsPossible(level, mode)) return false;
  return RoomForTextures(g_braxel.about()->modes[mode], triple_buffer) >= g_needs[level];
}

bool TexMem_Has512() {
  const BRAXELABOUT& driver = *g_braxel.about();
  return std::min(driver.maxtexturewidth, driver.maxtextureheight) >= kLargeSide;
}

void TexMem_RegisterSlotTypes() {
  if (g_bSoftDriver || g_TextureLevel >= kFirstLargeLevel) return;
  const SlotPlan& plan = kPlans[std::clamp(g_TextureLevel, 0, kMipMappedLevel)][KindOfScene()];
  if (!g_textureUnits.two) {
    Register(plan.one_unit, 0, 0);
    Register(plan.one_unit_late, 1, 0);
    return;
  }
  Register(plan.two_units[0], 0, 0);
  Register(plan.two_units[1], 0, 1);
}

void TexMem_Use3dfxSizes() { g_needs[kMipMappedLevel] = kMipMappedNeedOn3dfx; }
