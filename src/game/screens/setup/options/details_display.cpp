#include <algorithm>
#include <bit>
#include <cmath>

#include "game/base/locale.h"
#include "game/frontend/layout/lists.h"
#include "game/frontend/screen/selector.h"
#include "game/frontend/screen/skeleton.h"
#include "game/render/texture_budget.h"
#include "game/screens/setup/options/details_pages.h"
#include "game/settings/detail_settings.h"
#include "game/state/felock.h"
#include "layouts/detailsd.h"
#include "vaun/geom/braxel.h"
#include "vaun/texture/render_state.h"

namespace {

using namespace layouts::detailsd;

// A setting, and the text that names it.
struct Labelled {
  Object setting, label;
};

constexpr Labelled kSettings[] = {{kGamma, kGammaLabel},
                                  {kMipmapBias, kMipmapBiasLabel},
                                  {kMode, kModeLabel},
                                  {kTextures, kTexturesLabel},
                                  {kTrilinear, kTrilinearLabel},
                                  {kTripleBuffer, kTripleBufferLabel},
                                  {kVerticalSync, kVerticalSyncLabel}};
constexpr Object kHeadingsAndNotes[] = {kScreenHeading, kTexturesHeading,  kModeNote,
                                        kGammaNote,     kVerticalSyncNote, kTripleBufferNote,
                                        kTexturesNote,  kMipmapBiasNote,   kTrilinearNote};

constexpr const char* kResolutionNames[kResolutionCount] = {"TXT_LOW", "TXT_MED", "TXT_HIGH"};
constexpr const char* kTextureNames[kTextureLevelCount] = {"TXT_DT_MINIMUM", "TXT_DEFAULT",
                                                           "TXT_MED", "TXT_HIGH", "TXT_DT_MAXIMUM"};

lminst* g_page;
DETAILPRESET& g_edited = g_details.current;
const char* g_modeNames[DisplayModeList::kCapacity];

void SetEnabled(Object setting, bool enabled) {
  const Labelled& labelled = *std::ranges::find(kSettings, setting, &Labelled::setting);
  for (const int object : {labelled.setting, labelled.label})
    (enabled ? LAYMAN_Enable : LAYMAN_Disable)(g_page, object);
}

// What the driver and the card allow

bool DriverTakesGamma() {
  const ScopedLock lock(FELOCK);
  const auto gamma = static_cast<float>(g_edited.gamma);
  return !g_bSoftDriver && g_braxel.setstate(braxel::kGamma, std::bit_cast<int32_t>(gamma));
}

bool DriverTakesTrilinear() {
  if (!g_bD3DDriver) return false;
  const ScopedLock lock(FELOCK);
  const bool taken = RENDER_SetState(braxel::kMipFilter, braxel::kTrilinear);
  // Cancelling applies nothing, so the filter in effect must come back now.
  RENDER_SetState(braxel::kMipFilter,
                  DETAILSVARS.trilinear ? braxel::kTrilinear : braxel::kBilinear);
  return taken;
}

// A bit for each level above the finest that fits.
uint32_t TextureLevelsTooLarge() {
  const ScopedLock lock(FELOCK);
  uint32_t levels = 0;
  for (int level = kTextureLevelCount - 1; level >= 0; --level) {
    if (TexMem_Choose(level, g_edited.displaymode, g_edited.triplebuffer)) break;
    levels |= 1 << level;
  }
  return levels;
}

bool ThirdBufferFits() {
  const ScopedLock lock(FELOCK);
  return TexMem_Fits(g_edited.texturedetail, g_edited.displaymode);
}

// The multi-buttons

// A new mode gets the gamma of DETAILSVARS from the front end.
void RequestMode() {
  const ScopedLock lock(FELOCK);
  DETAILSVARS.gamma = g_edited.gamma;
  FE_SetPendingMode(g_edited.displaymode, g_edited.triplebuffer);
}

void ChooseMode(int entry) {
  g_edited.displaymode = g_details.modelist.modes[entry];
  RequestMode();
  DETAILS_ShowDisplayValues();
}

void ChooseResolution(int level) { g_edited.resolution = level; }

void ChooseTextures(int level) {
  g_edited.texturedetail = level;
  DETAILS_ShowDisplayValues();
}

// The software rasteriser has one mode, and draws its 3D picture more or less finely in it.
Selector Mode() {
  if (g_bSoftDriver)
    return {kMode, kModeList, kResolutionNames, g_edited.resolution, ChooseResolution};

  const DisplayModeList& list = g_details.modelist;
  Selector selector = {kMode, kModeList, std::span(g_modeNames).first(list.count), 0, ChooseMode};
  selector.list_flags = VOLISTSTYLE_TEXTS;
  for (int entry = 0; entry < list.count; ++entry) {
    g_modeNames[entry] = list.names[entry];
    if (list.modes[entry] == g_edited.displaymode) selector.value = entry;
    if (!list.usable[entry]) selector.disabled |= 1 << entry;
  }
  return selector;
}

Selector Textures() {
  return {kTextures,      kTexturesList,          kTextureNames, g_edited.texturedetail,
          ChooseTextures, TextureLevelsTooLarge()};
}

void DETAILS_OnDisplayMultiButton(KOVMLTIBUTDATA* button, int code) {
  (button->id == kMode ? Mode() : Textures()).Handle(g_page, code);
}

// The other controls

uint8_t& SwitchOf(int check_box) {
  if (check_box == kTrilinear) return g_edited.trilinear;
  return check_box == kTripleBuffer ? g_edited.triplebuffer : g_edited.vsync;
}

void DETAILS_OnDisplayCheck(int check_box) {
  SwitchOf(check_box) = !SwitchOf(check_box);
  DETAILS_ShowDisplayValues();
}

const char* GammaText(KOVSLIDERDATA*, int tenths) {
  static char text[8];
  return LOCALE_FormatFixed(text, static_cast<float>(tenths) / 10, 1);
}

// Further right is sharper, which is a lower bias.
void DETAILS_OnDisplaySlider(KOVSLIDERDATA* slider, int) {
  if (slider->id == kMipmapBias) {
    g_edited.mipmapbias = -slider->position / 10.0;
  } else {
    g_edited.gamma = slider->position / 10.0;
    FE_SetPendingGamma(static_cast<float>(g_edited.gamma));
  }
}

void DETAILS_DisplayDefaults(int) {
  const DETAILPRESET before = g_edited;
  DETAILS_CopyDisplay(&g_edited, &kDefaultDisplay);
  if (g_bInMatch) g_edited.texturedetail = before.texturedetail;
  if (before.displaymode != g_edited.displaymode || before.triplebuffer) RequestMode();
  FE_SetPendingGamma(static_cast<float>(g_edited.gamma));
  DETAILS_ShowDisplayValues();
}

}  // namespace

void DETAILS_BuildDisplayPage(lminst* page) {
  g_page = page;
  for (const int text : kHeadingsAndNotes) LAYMAN_CreateText(page, text);
  for (const Labelled& labelled : kSettings) LAYMAN_CreateText(page, labelled.label);
  Mode().Create(page, DETAILS_OnDisplayMultiButton);
  Textures().Create(page, DETAILS_OnDisplayMultiButton);
  LAYMAN_CreateButton(page, kDefaultsButton, nullptr, nullptr, Clicked<DETAILS_DisplayDefaults>);
  for (const int check_box : {kTripleBuffer, kVerticalSync, kTrilinear})
    LAYMAN_CreateCheckbox(page, check_box, Pressed<DETAILS_OnDisplayCheck>, SwitchOf(check_box));
  LAYMAN_CreateSliderEx(page, kGamma, kLowestGammaTenths, kHighestGammaTenths, 1, 1, nullptr,
                        nullptr, DETAILS_OnDisplaySlider, GammaText);
  LAYMAN_CreateSlider(page, kMipmapBias, -kMostBiasTenths, kMostBiasTenths, 1, 1, nullptr, nullptr,
                      DETAILS_OnDisplaySlider);

  SetEnabled(kVerticalSync, !g_bSoftDriver);
  SetEnabled(kMipmapBias, !g_bSoftDriver);
  SetEnabled(kTextures, !g_bSoftDriver && !g_bInMatch);
  SetEnabled(kGamma, DriverTakesGamma());
  SetEnabled(kTrilinear, DriverTakesTrilinear());
}

void DETAILS_ShowDisplayValues() {
  DETAILS_RebuildModeList();
  SetEnabled(kTripleBuffer, ThirdBufferFits());
  Mode().Show(g_page);
  Textures().Show(g_page);
  for (const int check_box : {kTripleBuffer, kVerticalSync, kTrilinear})
    LAYMAN_SetCheck(g_page, check_box, SwitchOf(check_box));
  LAYMAN_SetSliderPos(g_page, kGamma, std::lround(g_edited.gamma * 10), /*notify=*/false);
  LAYMAN_SetSliderPos(g_page, kMipmapBias, std::lround(g_edited.mipmapbias * -10),
                      /*notify=*/false);
}
