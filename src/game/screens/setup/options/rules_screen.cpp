#include "game/screens/entries.h"

#include <algorithm>
#include <cstdio>

#include "game/base/game_mode.h"
#include "game/base/network_game.h"
#include "game/base/text_table.h"
#include "game/frontend/screen/selector.h"
#include "game/frontend/screen/skeleton.h"
#include "game/screens/setup/names.h"
#include "game/settings/rule_sets.h"
#include "game/state/game_setup.h"
#include "layouts/rules1.h"
#include "layouts/rules5.h"

namespace {

enum class Kind { kCheckBox, kSlider, kButton, kUnavailable };

// A rule's place in a layout.
struct Row {
  GameOption option;
  Kind kind;
  int label;
  int control;
  int page = 0;  // of a slider
};

namespace five = layouts::rules5;
namespace one = layouts::rules1;

constexpr Row kFiveOnFiveRows[] = {
    {kOptionDefensiveFouls, Kind::kSlider, five::kDefensiveFoulsLabel, five::kDefensiveFouls, 3},
    {kOptionCharging, Kind::kSlider, five::kChargingLabel, five::kCharging, 3},
    {kOptionFoulOut, Kind::kSlider, five::kFoulOutLabel, five::kFoulOut, 2},
    {kOptionOutOfBounds, Kind::kCheckBox, five::kOutOfBoundsLabel, five::kOutOfBounds},
    {kOptionTraveling, Kind::kCheckBox, five::kTravelingLabel, five::kTraveling},
    {kOptionGoaltending, Kind::kCheckBox, five::kGoaltendingLabel, five::kGoaltending},
    {kOptionFatigue, Kind::kCheckBox, five::kFatigueLabel, five::kFatigue},
    {kOptionThreeInKey, Kind::kCheckBox, five::kThreeInKeyLabel, five::kThreeInKey},
    {kOptionInbound, Kind::kCheckBox, five::kInboundLabel, five::kInbound},
    {kOptionHalfCourt, Kind::kCheckBox, five::kHalfCourtLabel, five::kHalfCourt},
    {kOptionShotClock, Kind::kCheckBox, five::kShotClockLabel, five::kShotClock},
    {kOptionInjuries, Kind::kCheckBox, five::kInjuriesLabel, five::kInjuries},
    {kOptionIllegalDefense, Kind::kCheckBox, five::kIllegalDefenseLabel, five::kIllegalDefense},
    {kOptionBackcourt, Kind::kCheckBox, five::kBackcourtLabel, five::kBackcourt},
};

constexpr Row kOneOnOneRows[] = {
    {kOptionDefensiveFouls, Kind::kSlider, one::kDefensiveFoulsLabel, one::kDefensiveFouls, 3},
    {kOptionCharging, Kind::kSlider, one::kChargingLabel, one::kCharging, 3},
    {kOptionOutOfBounds, Kind::kCheckBox, one::kOutOfBoundsLabel, one::kOutOfBounds},
    {kOptionTraveling, Kind::kCheckBox, one::kTravelingLabel, one::kTraveling},
    {kOptionGoaltending, Kind::kCheckBox, one::kGoaltendingLabel, one::kGoaltending},
    {kOptionFatigue, Kind::kUnavailable, one::kFatigueLabel, one::kFatigue},
    {kOptionPossession, Kind::kButton, one::kPossessionLabel, one::kPossession},
};

// The objects of one of the two layouts.
struct Form {
  const char* layout;
  std::span<const Row> rows;
  int title, style_label, style_list, style;
  int ok, cancel, defaults;
};

constexpr Form kFiveOnFive = {"rules5",          kFiveOnFiveRows,     five::kTitle,
                              five::kStyleLabel, five::kStyleList,    five::kStyle,
                              five::kOkButton,   five::kCancelButton, five::kDefaultsButton};
constexpr Form kOneOnOne = {"rules1",         kOneOnOneRows,      one::kTitle,
                            one::kStyleLabel, one::kStyleList,    one::kStyle,
                            one::kOkButton,   one::kCancelButton, one::kDefaultsButton};

constexpr const char* kPossessionNames[] = {"TXT_LOSEROUT", "TXT_WINNEROUT", "TXT_AFTER3"};

const Form* g_form;

struct {
  RULESET arcade, simulation;
  uint8_t style;
} g_onEntry;

void RULES_ShowOption(int option);
void RULES_Exit(int choice);

Screen g_screen({.name = "rules",
                 .shape = ScreenShape::kOverlay,
                 .on_option = RULES_ShowOption,
                 .on_exit = RULES_Exit});

const GameRule& RuleOf(const Row& row) {
  return *std::ranges::find(GAMERULES_All(), row.option, &GameRule::option);
}

const Row& RowOf(int object) {
  return *std::ranges::find_if(g_form->rows, [object](const Row& row) {
    return row.label == object || row.control == object;
  });
}

void ShowRow(const Row& row) {
  const int value = GAMEOPT_Get(row.option);
  switch (row.kind) {
    case Kind::kCheckBox: return LAYMAN_SetCheck(g_screen, row.control, value);
    case Kind::kSlider: return LAYMAN_SetSliderPos(g_screen, row.control, value, /*notify=*/false);
    case Kind::kButton:
      return LAYMAN_SetText(g_screen, row.control,
                            TEXT_Get(kPossessionNames[value % std::size(kPossessionNames)]));
    case Kind::kUnavailable: return;
  }
}

void RULES_ShowOption(int option) {
  for (const Row& row : g_form->rows)
    if (row.option == option) ShowRow(row);
}

// Editing changes the current style's set. The controls follow when the option is announced.

void SetRule(const GameRule& rule, int value) {
  rule.ValueIn(GAMESETUP.style) = value;
  GAMEOPT_Set(rule.option, value);
}

void RULES_SendAll() {
  for (const GameRule& rule : GAMERULES_All())
    GAMEOPT_Set(rule.option, rule.ValueIn(GAMESETUP.style));
}

// For a check box, the possession's button, and the label of either.
void StepRule(int object) {
  const GameRule& rule = RuleOf(RowOf(object));
  SetRule(rule, (rule.ValueIn(GAMESETUP.style) + 1) % (rule.highest + 1));
}

void RULES_OnSliderMSG(KOVSLIDERDATA* slider, int code) {
  if (code != SB_THUMBTRACK) SetRule(RuleOf(RowOf(slider->id)), slider->position);
}

void ChooseStyle(int style) {
  GAMESETUP.style = style;
  RULES_SendAll();
}

Selector Style() {
  return {g_form->style, g_form->style_list, kStyleNames, GAMESETUP.style, ChooseStyle};
}

void RULES_OnButtonMSG(int button) {
  if (button != g_form->defaults) return g_screen.Leave(button);
  for (const GameRule& rule : GAMERULES_All()) SetRule(rule, rule.DefaultIn(GAMESETUP.style));
}

void RULES_Exit(int choice) {
  const bool accepted = choice == g_form->ok;
  if (!accepted) {
    feglobal.arcaderules = g_onEntry.arcade;
    feglobal.simulationrules = g_onEntry.simulation;
    GAMESETUP.style = g_onEntry.style;
  }
  if (MP_IsActive()) return;
  GAMERULES_CopySet();
  if (accepted) GAMERULES_SaveIni();
}

const char* RULES_FoulOutText(KOVSLIDERDATA*, int fouls) {
  static char number[12];
  if (fouls == 0) return TEXT_Get("TXT_OFF");
  std::snprintf(number, sizeof number, "%d", fouls);
  return number;
}

void CreateRow(const Row& row) {
  g_screen.CreateTexts({row.label},
                       row.kind == Kind::kSlider ? nullptr : TextCallback{Pressed<StepRule>});
  if (row.kind == Kind::kSlider) {
    LAYMAN_CreateSliderEx(g_screen, row.control, 0, RuleOf(row).highest, row.page, 1, nullptr,
                          nullptr, RULES_OnSliderMSG,
                          row.option == kOptionFoulOut ? RULES_FoulOutText : nullptr);
  } else if (row.kind == Kind::kButton) {
    LAYMAN_CreateButton(g_screen, row.control, "", nullptr, Clicked<StepRule>);
  } else {
    LAYMAN_CreateCheckbox(g_screen, row.control, Pressed<StepRule>, false);
  }
  if (row.kind == Kind::kUnavailable) g_screen.SetEnabled({row.label, row.control}, false);
  ShowRow(row);
}

}  // namespace

void RULES_Enter() {
  g_form = GAMEMODE_IsOneOnOne() ? &kOneOnOne : &kFiveOnFive;
  g_screen.Load(g_form->layout);
  g_onEntry = {feglobal.arcaderules, feglobal.simulationrules, GAMESETUP.style};
  // A network game has the host's rules, and no way back from a change.
  if (!MP_IsActive()) RULES_SendAll();

  g_screen.CreateTexts({g_form->title, g_form->style_label});
  Style().Create(g_screen, [](KOVMLTIBUTDATA*, int code) { Style().Handle(g_screen, code); });
  for (const Row& row : g_form->rows) CreateRow(row);
  g_screen.CreateButtons({g_form->ok, g_form->cancel, g_form->defaults},
                         Clicked<RULES_OnButtonMSG>);

  if (MP_IsActive()) {
    LAYMAN_Hide(g_screen, g_form->cancel);
    LAYMAN_Disable(g_screen, g_form->defaults);
  }
  if (g_bInMatch) LAYMAN_Disable(g_screen, g_form->style);
  g_screen.Show();
}
