#include <algorithm>
#include <span>

#include "game/base/text_table.h"
#include "game/frontend/screen/skeleton.h"
#include "game/screens/setup/options/details_pages.h"
#include "game/settings/detail_settings.h"
#include "game/state/game_setup.h"
#include "layouts/detailsgp.h"
#include "vaun/texture/render_state.h"

namespace {

using namespace layouts::detailsgp;

// Where a detail cannot be had, or cannot be changed.
enum Circumstance : uint32_t {
  kInSoftware = 0x01,
  kWithDirect3D = 0x02,
  kInShootOut = 0x04,
  kOnPlayground = 0x08,
  kInMatch = 0x10,
  kInSoftwarePlaygroundMatch = 0x20,
};

constexpr const char* kOffLowHigh[] = {"TXT_OFF", "TXT_LOW", "TXT_HIGH"};
constexpr const char* kLowHigh[] = {"TXT_LOW", "TXT_HIGH"};
constexpr const char* kLowMediumHigh[] = {"TXT_LOW", "TXT_MED", "TXT_HIGH"};
constexpr const char* kShadowNames[] = {"TXT_OFF", "TXT_SMALLSHADOW", "TXT_MEDSHADOW", "TXT_HIGH"};
constexpr const char* kLightingNames[] = {"TXT_STATIC", "TXT_REALTIME"};
constexpr const char* kMarks[] = {
    "TXT_NONE", "TXT_POS", "TXT_NAME", "TXT_NUMBER", "TXT_POSITION_NUMBER", "TXT_USER"};
constexpr const char* kMarked[] = {"TXT_ACTIVEPLAYER", "TXT_ACTIVETEAM", "TXT_ALLPLAYERS"};

struct Detail {
  Object object, label;
  uint8_t DETAILPRESET::*field;
  std::span<const char* const> names;  // of a button's values; a check box has none
  uint32_t disabled_by = 0;
  int highest_in_software = 0;  // where that is not the last of its names

  bool is_check_box() const { return names.empty(); }
  uint8_t& value() const { return g_details.current.*field; }
};

constexpr Detail kDetails[] = {
    {kAntialias, kAntialiasLabel, &DETAILPRESET::antialias, {}, kInSoftware | kWithDirect3D},
    {kGlassReflections, kGlassReflectionsLabel, &DETAILPRESET::glassreflect, {}},
    {kBoardReflections, kBoardReflectionsLabel, &DETAILPRESET::refboard, kOffLowHigh, kOnPlayground,
     1},
    {kStands, kStandsLabel, &DETAILPRESET::BB_stands, {}},
    {kCrowd, kCrowdLabel, &DETAILPRESET::crowddetail, kOffLowHigh},
    {kCrowdMotion, kCrowdMotionLabel, &DETAILPRESET::crowdanim, kLowHigh,
     kInSoftware | kOnPlayground | kInMatch},
    {kBoardMotion, kBoardMotionLabel, &DETAILPRESET::boardanim, {}, kOnPlayground},
    {kFatigue, kFatigueLabel, &DETAILPRESET::fatigueind, {}, kInShootOut},
    {kIdDisplay, kIdDisplayLabel, &DETAILPRESET::iddisplay, kMarked},
    {kJumbotron, kJumbotronLabel, &DETAILPRESET::jumbotron, {}, kOnPlayground},
    {kLightReflections, kLightReflectionsLabel, &DETAILPRESET::reflight, {}, kOnPlayground},
    {kBench, kBenchLabel, &DETAILPRESET::playerbench, kLowHigh, kInSoftwarePlaygroundMatch},
    {kPolygons, kPolygonsLabel, &DETAILPRESET::polycount, kLowMediumHigh},
    {kStarMarks, kStarMarksLabel, &DETAILPRESET::star_ids, kMarks},
    {kPlayerReflections, kPlayerReflectionsLabel, &DETAILPRESET::reflections, kOffLowHigh,
     kOnPlayground, 1},
    {kRoofLights, kRoofLightsLabel, &DETAILPRESET::rooflights, kLowMediumHigh, kOnPlayground},
    {kLighting, kLightingLabel, &DETAILPRESET::rtplayerlighting, kLightingNames,
     kInSoftware | kOnPlayground},
    {kSmallScore, kSmallScoreLabel, &DETAILPRESET::smallscoreovl, {}, kInShootOut},
    {kShadows, kShadowsLabel, &DETAILPRESET::shadows, kShadowNames},
    {kOtherReflections, kOtherReflectionsLabel, &DETAILPRESET::refother, kOffLowHigh, kOnPlayground,
     1},
    {kTexturedKey, kTexturedKeyLabel, &DETAILPRESET::texturedkey, {}, kInSoftware},
};
constexpr Object kHeadings[] = {kPlayersHeading, kReflectionsHeading, kArenaHeading,
                                kPictureHeading};

lminst* g_page;
void (*g_onEdit)();

uint32_t Circumstances() {
  uint32_t now = 0;
  if (g_bSoftDriver) now |= kInSoftware;
  if (g_bD3DDriver) now |= kWithDirect3D;
  if (GAMESETUP.mode == kModeThreePoint) now |= kInShootOut;
  if (GAMESETUP.courtflag) now |= kOnPlayground;
  if (g_bInMatch) now |= kInMatch;
  if (g_bSoftDriver && GAMESETUP.courtflag && g_bInMatch) now |= kInSoftwarePlaygroundMatch;
  return now;
}

int Highest(const Detail& detail) {
  return detail.is_check_box() ? 1 : static_cast<int>(detail.names.size()) - 1;
}

// The playground's onlookers are either there or not.
bool IsAllOrNothing(const Detail& detail) {
  return detail.field == &DETAILPRESET::crowddetail && GAMESETUP.courtflag;
}

int NextValue(const Detail& detail) {
  if (IsAllOrNothing(detail)) return detail.value() ? 0 : Highest(detail);
  const bool limited = g_bSoftDriver && detail.highest_in_software;
  const int highest = limited ? detail.highest_in_software : Highest(detail);
  return detail.value() < highest ? detail.value() + 1 : 0;
}

const char* ValueName(const Detail& detail) {
  const int shown = IsAllOrNothing(detail) && detail.value() ? Highest(detail) : detail.value();
  return TEXT_Get(detail.names[shown]);
}

void OnDetail(int object) {
  const Detail& detail = *std::ranges::find(kDetails, object, &Detail::object);
  detail.value() = NextValue(detail);
  g_details.curpreset = kPresetCustom;
  DETAILS_CopyPreset(&g_details.presets[kPresetCustom], &g_details.current);
  g_onEdit();
  DETAILS_ShowGamePlayValues();
}

}  // namespace

void DETAILS_BuildGamePlayPage(lminst* page, void (*on_edit)()) {
  g_page = page;
  g_onEdit = on_edit;
  for (const int heading : kHeadings) LAYMAN_CreateText(page, heading);
  for (const Detail& detail : kDetails) {
    LAYMAN_CreateText(page, detail.label);
    if (detail.is_check_box())
      LAYMAN_CreateCheckbox(page, detail.object, Pressed<OnDetail>, detail.value());
    else
      LAYMAN_CreateButton(page, detail.object, ValueName(detail), nullptr, Clicked<OnDetail>);

    if (!(detail.disabled_by & Circumstances())) continue;
    LAYMAN_Disable(page, detail.label);
    LAYMAN_Disable(page, detail.object);
  }
}

void DETAILS_ShowGamePlayValues() {
  for (const Detail& detail : kDetails) {
    if (detail.is_check_box())
      LAYMAN_SetCheck(g_page, detail.object, detail.value());
    else
      LAYMAN_SetText(g_page, detail.object, ValueName(detail));
  }
}
