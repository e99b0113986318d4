#include "game/settings/detail_settings.h"

#include <cstdlib>
#include <string>

#include "game/base/settings_file.h"
#include "game/render/renderer.h"
#include "game/render/texture_budget.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/switches.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/geom/braxel.h"
#include "vaun/gfx/windows/window.h"
#include "vaun/texture/render_state.h"

namespace {

constexpr int kMissing = -1;
constexpr int kLargestSide = 32767;
constexpr int kDepth = 16;

struct PresetField {
  const char* key;
  uint8_t DETAILPRESET::*member;
  uint8_t highest;
  // A digit for each preset, from minimum to maximum.
  const char* in_software;
  const char* on_a_card;
};

// In the order of the settings file.
constexpr PresetField kPresetFields[] = {
    {"reflections", &DETAILPRESET::reflections, 2, "000011", "000112"},
    {"shadows", &DETAILPRESET::shadows, 3, "011123", "011233"},
    {"antialias", &DETAILPRESET::antialias, 1, "000000", "000011"},
    {"BB_stands", &DETAILPRESET::BB_stands, 1, "001111", "011111"},
    {"star_ids", &DETAILPRESET::star_ids, 5, "022222", "022222"},
    {"iddisplay", &DETAILPRESET::iddisplay, 2, "000002", "000002"},
    {"polycount", &DETAILPRESET::polycount, 2, "001112", "011122"},
    {"reflight", &DETAILPRESET::reflight, 1, "000001", "001111"},
    {"refboard", &DETAILPRESET::refboard, 2, "000011", "001112"},
    {"refother", &DETAILPRESET::refother, 2, "000011", "001111"},
    {"crowddetail", &DETAILPRESET::crowddetail, 2, "000122", "011222"},
    {"crowdanim", &DETAILPRESET::crowdanim, 1, "000000", "000011"},
    {"boardanim", &DETAILPRESET::boardanim, 1, "111111", "111111"},
    {"glassreflect", &DETAILPRESET::glassreflect, 1, "000111", "001111"},
    {"rooflights", &DETAILPRESET::rooflights, 2, "001112", "012222"},
    {"fatigueind", &DETAILPRESET::fatigueind, 1, "011111", "011111"},
    {"rtplayerlighting", &DETAILPRESET::rtplayerlighting, 1, "000000", "000011"},
    {"texturedkey", &DETAILPRESET::texturedkey, 1, "000000", "011111"},
    {"smallscoreovl", &DETAILPRESET::smallscoreovl, 1, "011111", "011111"},
    {"playerbench", &DETAILPRESET::playerbench, 1, "000011", "000011"},
    {"jumbotron", &DETAILPRESET::jumbotron, 1, "000011", "001111"},
};

SettingsSection Section() { return {g_bSoftDriver ? "details_software" : "details_hardware"}; }

int PresetForClock(int32_t hz) {
  constexpr int32_t kFastestClocks[] = {195'000'000, 240'000'000, 305'000'000, 370'000'000};
  int preset = kPresetLow;
  for (const int32_t fastest : kFastestClocks) preset += hz > fastest;
  return preset;
}

uint8_t ReadByte(const char* key, uint8_t fallback, uint8_t highest) {
  uint8_t value;
  const NumberSetting setting[] = {{key, &value, fallback, highest}};
  Section().Read(setting);
  return value;
}

double ReadReal(const char* key, double fallback, int lowest_tenths, int highest_tenths) {
  char text[32];
  Section().ReadText(key, "", text);
  char* end;
  const double value = std::strtod(text, &end);
  const bool in_range = value >= lowest_tenths / 10.0 && value <= highest_tenths / 10.0;
  return end != text && in_range ? value : fallback;
}

// False when there is none, which makes this a first run.
bool ReadChoice() {
  const SettingsSection section = Section();
  if (section.Read("firsttime", true)) return false;
  g_details.curmode = section.Read("curmode", kMissing, 0, kDetailsPageCount - 1);
  g_details.curpreset = section.Read("curpreset", kMissing, 0, kPresetCount - 1);
  if (g_details.curmode == kMissing || g_details.curpreset == kMissing) return false;

  for (const PresetField& field : kPresetFields)
    g_details.presets[kPresetCustom].*field.member = ReadByte(field.key, 0, field.highest);
  return true;
}

void ReadDisplay(DETAILPRESET& details) {
  DETAILS_LoadDisplayIni(&details.displaymode, &details.texturedetail, &details.triplebuffer,
                         &details.gamma);
  details.mipmapbias =
      ReadReal("mipmapbias", kDefaultDisplay.mipmapbias, -kMostBiasTenths, kMostBiasTenths);
  details.resolution = ReadByte("resolution", kDefaultDisplay.resolution, kResolutionCount - 1);
  details.vsync = ReadByte("vsync", kDefaultDisplay.vsync, 1);
  details.trilinear = ReadByte("trilinear", kDefaultDisplay.trilinear, 1);
}

void MakeFirstChoice() {
  g_details.curpreset = PresetForClock(DISPLAYINFO.processor.clock);
  g_details.curmode = kGamePlayPage;
  g_details.current.mipmapbias = kDefaultDisplay.mipmapbias;
  g_details.current.vsync = kDefaultDisplay.vsync;
  g_details.current.trilinear = kDefaultDisplay.trilinear;
  DETAILS_CopyPreset(&g_details.presets[kPresetCustom], &g_details.presets[g_details.curpreset]);
}

void LimitToSoftware(DETAILPRESET& details, bool in_match) {
  details.displaymode = kDefaultDisplay.displaymode;
  details.vsync = true;
  details.trilinear = details.triplebuffer = false;
  details.rtplayerlighting = details.antialias = details.texturedkey = details.crowdanim = false;
  details.texturedetail = in_match ? DETAILSVARS.texturedetail : kSoftwareTextureLevel;
}

void LimitToCard(DETAILPRESET& details, bool in_match) {
  details.resolution = kDefaultDisplay.resolution;
  if (g_switches.cardkind != kCardVoodoo) details.antialias = false;
  if (!in_match) return;
  // A match has already loaded its textures and its crowd.
  details.texturedetail = DETAILSVARS.texturedetail;
  details.crowdanim = DETAILSVARS.crowdanim;
  if (GAMESETUP.courtflag) details.rtplayerlighting = true;
}

void CopyBoth(DETAILPRESET* destination, const DETAILPRESET* source) {
  DETAILS_CopyPreset(destination, source);
  DETAILS_CopyDisplay(destination, source);
}

}  // namespace

void DETAILS_InitPresets() {
  for (int level = kPresetMinimum; level <= kPresetMaximum; ++level) {
    DETAILPRESET& preset = g_details.presets[level];
    for (const PresetField& field : kPresetFields) {
      const char* digits = g_bSoftDriver ? field.in_software : field.on_a_card;
      preset.*field.member = digits[level - kPresetMinimum] - '0';
    }
    if (g_bD3DDriver) preset.antialias = false;
  }
}

void DETAILS_LoadIni() {
  DETAILS_InitPresets();
  const bool first_run = !ReadChoice();
  ReadDisplay(g_details.current);
  DETAILS_RebuildModeList();
  if (first_run) MakeFirstChoice();
  DETAILS_SelectPreset();
  if (first_run) DETAILS_SaveIni();
}

void DETAILS_LoadDisplayIni(uint8_t* mode, uint8_t* texture_detail, uint8_t* triple_buffer,
                            double* gamma) {
  *mode = kDefaultDisplay.displaymode;
  *texture_detail = kDefaultDisplay.texturedetail;
  *triple_buffer = kDefaultDisplay.triplebuffer;
  *gamma = kDefaultDisplay.gamma;

  const SettingsSection section = Section();
  const int width = section.Read("width", kMissing, 1, kLargestSide);
  const int height = section.Read("height", kMissing, 1, kLargestSide);
  int level = section.Read("texturedetail", kMissing, 0, kTextureLevelCount - 1);
  const int third_page = section.Read("triplebuffer", kMissing, 0, 1);
  if (width == kMissing || height == kMissing || level == kMissing || third_page == kMissing)
    return;

  int best = DISPLAY_bestmode(width, height, kDepth, 2 + third_page, /*depth_buffer=*/true);
  if (!best) best = kDefaultDisplay.displaymode;
  const bool triple = third_page && TexMem_Fits(level, best);
  while (level >= 0 && !TexMem_Choose(level, best, triple)) --level;
  if (level < 0) return;

  *mode = best;
  *texture_detail = level;
  *triple_buffer = triple;
  *gamma = ReadReal("gamma", kDefaultDisplay.gamma, kLowestGammaTenths, kHighestGammaTenths);
}

void DETAILS_SaveIni() {
  const SettingsSection section = Section();
  const DETAILPRESET& details = g_details.current;
  const BRAXELMODE& mode = g_braxel.about()->modes[details.displaymode];
  section.Write("firsttime", false);
  section.Write("curpreset", g_details.curpreset);
  section.Write("curmode", g_details.curmode);
  for (const PresetField& field : kPresetFields) section.Write(field.key, details.*field.member);
  section.Write("cardtype", g_switches.cardkind);
  section.Write("resolution", details.resolution);
  section.Write("width", mode.width);
  section.Write("height", mode.height);
  section.Write("vsync", details.vsync);
  section.Write("trilinear", details.trilinear);
  section.Write("texturedetail", details.texturedetail);
  section.Write("triplebuffer", details.triplebuffer);
  section.WriteText("gamma", std::to_string(details.gamma).c_str());
  section.WriteText("mipmapbias", std::to_string(details.mipmapbias).c_str());
}

void DETAILS_SaveDisplayIni() {
  const SettingsSection section = Section();
  section.Write("cardtype", g_switches.cardkind);
  section.Write("displaymode", g_details.current.displaymode);
  section.Write("texturedetail", g_details.current.texturedetail);
  section.Write("triplebuffer", g_details.current.triplebuffer);
}

void DETAILS_Apply(bool in_match) {
  const ScopedLock lock(FELOCK);
  DETAILPRESET details = g_details.current;
  (g_bSoftDriver ? LimitToSoftware : LimitToCard)(details, in_match);

  const bool mode_changes = details.displaymode != DETAILSVARS.displaymode ||
                            details.triplebuffer != DETAILSVARS.triplebuffer;
  if (!g_bSoftDriver && mode_changes) FE_SetPendingMode(details.displaymode, details.triplebuffer);
  CopyBoth(&DETAILSVARS, &details);
  RENDER_ApplyDisplayOptions();
}

void DETAILS_ReadBack() { CopyBoth(&g_details.current, &DETAILSVARS); }

void DETAILS_SelectPreset() {
  DETAILS_CopyPreset(&g_details.current, &g_details.presets[g_details.curpreset]);
}

void DETAILS_CopyPreset(DETAILPRESET* destination, const DETAILPRESET* source) {
  for (const PresetField& field : kPresetFields) destination->*field.member = source->*field.member;
}

void DETAILS_CopyDisplay(DETAILPRESET* destination, const DETAILPRESET* source) {
  destination->gamma = source->gamma;
  destination->mipmapbias = source->mipmapbias;
  destination->resolution = source->resolution;
  destination->displaymode = source->displaymode;
  destination->texturedetail = source->texturedetail;
  destination->triplebuffer = source->triplebuffer;
  destination->trilinear = source->trilinear;
  destination->vsync = source->vsync;
}

void DETAILS_RebuildModeList() {
  // What the card has room for depends on the mode that it is in.
  const ScopedLock lock(FELOCK);
  DisplayModeList& list = g_details.modelist;
  list.count = FE_ListDisplayModes(list.names, list.modes, list.usable, DisplayModeList::kCapacity,
                                   g_details.current.texturedetail, g_details.current.triplebuffer);
}
