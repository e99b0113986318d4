#include "game/render/texture_budget.h"

#include <algorithm>
#include <array>
#include <span>

#include "game/state/game_setup.h"
#include "vaun/core/display_info.h"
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
using SlotList = std::array<SlotType, 5>;
struct SlotPlan {
  SlotList one_unit;
  SlotList two_units[2];
};

constexpr SlotPlan kPlainFrontEnd = {
    {{{128, k1555, 7}, {128, k4444, 1}, {64, k4444, 3}, {32, k4444, 1}}},
    {{{{128, k4444, 1}, {64, k4444, 3}, {32, k4444, 1}}}, {{{256, k565, 4, 3}, {128, k1555, 7}}}},
};
constexpr SlotPlan kMipMappedFrontEnd = {
    {{{256, k1555, 7}, {256, k565, 1}, {256, k4444, 2}, {128, k4444, 1}, {64, k4444, 2}}},
    {{{{256, k565, 1}, {256, k565, 1, 2}, {256, k4444, 2}, {64, k4444, 2}}},
     {{{256, k565, 1, 2}, {256, k1555, 7}}}},
};

void Register(const SlotList& list, int unit) {
  for (const SlotType& type : list) {
    if (type.side == 0) break;
    DTEX_registertype(0, type.count, type.side, type.side, type.format, PALETTE_NONE,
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
  const SlotPlan& plan = g_TextureLevel == kMipMappedLevel ? kMipMappedFrontEnd : kPlainFrontEnd;
  if (!g_textureUnits.two) return Register(plan.one_unit, 0);
  Register(plan.two_units[0], 0);
  Register(plan.two_units[1], 1);
}

void TexMem_Use3dfxSizes() { g_needs[kMipMappedLevel] = kMipMappedNeedOn3dfx; }
