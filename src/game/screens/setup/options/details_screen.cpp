#include "game/screens/entries.h"

#include "game/frontend/screen/selector.h"
#include "game/frontend/screen/skeleton.h"
#include "game/screens/setup/options/details_pages.h"
#include "game/settings/detail_settings.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "layouts/details.h"
#include "platform/window.h"

namespace {

using namespace layouts::details;

constexpr const char* kPageLayouts[kDetailsPageCount] = {"detailsgp.lay", "detailsd.lay"};
constexpr const char* kPageNames[kDetailsPageCount] = {"TXT_GAMEPLAY", "TXT_DISPLAY"};
constexpr const char* kPresetNames[kPresetCount] = {
    "TXT_DT_CUSTOM", "TXT_DT_MINIMUM",  "TXT_DT_LOW",    "TXT_DT_MEDIUM",
    "TXT_DT_HIGH",   "TXT_DT_VERYHIGH", "TXT_DT_MAXIMUM"};

// What cancelling needs that DETAILSVARS does not keep.
struct Before {
  int preset;
  DETAILPRESET custom;
  double gamma;
};

void DETAILS_ShowPage();
void DETAILS_Exit(int choice);

Screen g_screen({.name = "details",
                 .shape = ScreenShape::kOverlay,
                 .on_shown = DETAILS_ShowPage,
                 .cancel_choice = kCancelButton,
                 .on_exit = DETAILS_Exit});
lminst* g_pages[kDetailsPageCount];
Before g_before;

// The pages

lminst* LoadPage(const char* file) {
  lminst* page = LAYMAN_Load(file, kLayoutPopup);
  const lminst* frame = g_screen;
  const laymanobj& place = frame->objects[kPagePlace];
  ShowWindow(page->frame, SW_HIDE);
  SetParent(page->frame, frame->frame);
  VOCT_MoveControl(page->frame, place.x, place.y);
  return page;
}

void DETAILS_ShowPage() {
  const bool game_play = g_details.curmode == kGamePlayPage;
  lminst* shown = g_pages[g_details.curmode];
  lminst* hidden = g_pages[game_play ? kDisplayPage : kGamePlayPage];
  LAYMAN_HideAll(hidden);  // gives their textures back
  ShowWindow(hidden->frame, SW_HIDE);
  LAYMAN_ShowAll(shown);
  ShowWindow(shown->frame, SW_SHOW);

  g_screen.SetVisible({kPreset, kPresetLabel}, game_play);
  game_play ? DETAILS_ShowGamePlayValues() : DETAILS_ShowDisplayValues();
}

// The frame

void ChoosePage(int page) {
  g_details.curmode = page;
  DETAILS_ShowPage();
}

void ChoosePreset(int preset) {
  g_details.curpreset = preset;
  DETAILS_SelectPreset();
  DETAILS_ShowGamePlayValues();
}

Selector Page() { return {kPage, kPageList, kPageNames, g_details.curmode, ChoosePage}; }
Selector Preset() {
  return {kPreset, kPresetList, kPresetNames, g_details.curpreset, ChoosePreset};
}

void DETAILS_OnFrameMSG(KOVMLTIBUTDATA* button, int code) {
  (button->id == kPage ? Page() : Preset()).Handle(g_screen, code);
}

void DETAILS_OnButtonMSG(int button) { g_screen.Leave(button); }

// Leaving

void UndoEdits() {
  const ScopedLock lock(FELOCK);
  const DETAILPRESET& edited = g_details.current;
  g_details.curpreset = g_before.preset;
  g_details.presets[kPresetCustom] = g_before.custom;

  DETAILSVARS.gamma = g_before.gamma;
  if (edited.gamma != g_before.gamma) FE_SetPendingGamma(static_cast<float>(g_before.gamma));
  if (edited.displaymode != DETAILSVARS.displaymode ||
      edited.triplebuffer != DETAILSVARS.triplebuffer)
    FE_SetPendingMode(DETAILSVARS.displaymode, DETAILSVARS.triplebuffer);
  DETAILS_ReadBack();
}

void DETAILS_Exit(int choice) {
  for (lminst* page : g_pages) LAYMAN_Free(page);
  if (choice != kOkButton) return UndoEdits();
  DETAILS_Apply(g_bInMatch);
  DETAILS_SaveIni();
}

}  // namespace

void DETAILS_Enter() {
  DETAILS_ReadBack();
  g_before = {g_details.curpreset, g_details.presets[kPresetCustom], DETAILSVARS.gamma};
  g_details.curmode = kGamePlayPage;

  g_screen.Load();
  g_screen.CreateTexts({kTitle, kPresetLabel});
  Page().Create(g_screen, DETAILS_OnFrameMSG);
  Preset().Create(g_screen, DETAILS_OnFrameMSG);
  g_screen.CreateButtons({kOkButton, kCancelButton}, Clicked<DETAILS_OnButtonMSG>);

  for (const int page : {kGamePlayPage, kDisplayPage}) g_pages[page] = LoadPage(kPageLayouts[page]);
  DETAILS_BuildGamePlayPage(g_pages[kGamePlayPage], [] { Preset().Show(g_screen); });
  DETAILS_BuildDisplayPage(g_pages[kDisplayPage]);
  g_screen.Show();
}
