#include "game/screens/league/league_setup.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "game/base/screen.h"
#include "game/base/text_table.h"
#include "game/frontend/layout/grid.h"
#include "game/frontend/layout/lists.h"
#include "game/frontend/layout/popup.h"
#include "game/frontend/screen/selector.h"
#include "game/frontend/screen/skeleton.h"
#include "game/league/players/marks.h"
#include "game/league/season/new_season.h"
#include "game/league/tables/teams.h"
#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/messages.h"
#include "game/state/screen_id.h"
#include "layouts/lsetup.h"

namespace {

using namespace layouts::lsetup;
using league::kKeep;

constexpr int kMarks[kDivisionSlots] = {kMark1, kMark2, kMark3, kMark4,
                                        kMark5, kMark6, kMark7, kMark8};
constexpr int kSlots[kDivisionSlots] = {kSlot1, kSlot2, kSlot3, kSlot4,
                                        kSlot5, kSlot6, kSlot7, kSlot8};
constexpr int kSlotLists[kDivisionSlots] = {kSlot1List, kSlot2List, kSlot3List, kSlot4List,
                                            kSlot5List, kSlot6List, kSlot7List, kSlot8List};

constexpr const char* kDivisionNames[] = {"TXT_COASTAL", "TXT_PRAIRIE", "TXT_UPLANDS",
                                          "TXT_SEABOARD"};
constexpr const char* kLeagueKinds[] = {"TXT_DEFAULT_KOV", "TXT_CUSTOM_LEAGUE"};
constexpr const char* kDefaultLengths[] = {"TXT_28_GAMES", "TXT_56_GAMES", "TXT_82_GAMES"};
constexpr const char* kCustomLengths[] = {"TXT_SHORT", "TXT_MEDIUM", "TXT_LONG"};
constexpr const char* kSchedules[] = {"TXT_KOV", "TXT_RANDOM"};
constexpr const char* kNoYes[] = {"TXT_NO", "TXT_YES"};

// How many teams each division of the default league seats.
constexpr int kDefaultSizes[kDivisionCount] = {7, 7, 8, 7};
constexpr int kTeamOrder = 4;  // by code, then city

struct Team {
  int16_t number;
  std::string city;
  int16_t division;  // where the default league seats it
};

// Under FELOCK, from the entry to the exit.
struct LeagueSetup {
  std::vector<Team> teams;  // all that may be placed, in the order of the lists
  DIVISIONTABLE backup;     // the custom divisions, while the default league is shown
  int division = 0;
  bool changed = false;
  int list_slot = 0;
  std::vector<int16_t> listed;  // the teams of the open slot list, after its empty entry
};
LeagueSetup g_setup;

int LSETUP_NextScreen(int choice) {
  return choice == kChoiceNext ? kScreenSeasonSettings : kScreenGameSetup;
}
void LSETUP_EnterDone();

Screen g_screen({.name = "lsetup", .on_shown = LSETUP_EnterDone, .next_screen = LSETUP_NextScreen});

bool IsCustom() { return feglobal.customleague != 0; }
DivisionSlot& SlotAt(int slot) { return feglobal.divisions[g_setup.division][slot]; }

bool IsPlaced(int16_t number) {
  for (const auto& division : feglobal.divisions)
    for (const DivisionSlot& slot : division)
      if (slot.team == number) return true;
  return false;
}

// The teams that no division holds, in the lists' order.
std::vector<int16_t> Available() {
  std::vector<int16_t> available;
  for (const Team& team : g_setup.teams)
    if (!IsPlaced(team.number)) available.push_back(team.number);
  return available;
}

const Team* TeamOf(int16_t number) {
  const auto found = std::ranges::find(g_setup.teams, number, &Team::number);
  return found != g_setup.teams.end() ? &*found : nullptr;
}

void EmptyTable(DIVISIONTABLE& table) {
  for (auto& division : table) std::ranges::fill(division, DivisionSlot{-1, 0});
}

// Each team goes to the division that it is shipped in, while that has room.
void LSETUP_FillDefaultDivisions() {
  std::vector<const Team*> by_number;
  for (const Team& team : g_setup.teams) by_number.push_back(&team);
  std::ranges::sort(by_number, {}, &Team::number);
  int seated[kDivisionCount] = {};
  for (const Team* team : by_number) {
    const int division = team->division;
    if (division < 0 || division >= kDivisionCount || seated[division] >= kDefaultSizes[division])
      continue;
    feglobal.divisions[division][seated[division]++] = {team->number, 0};
  }
}

void LSETUP_ResetDivisions() {
  EmptyTable(feglobal.divisions);
  EmptyTable(g_setup.backup);
  if (!IsCustom()) LSETUP_FillDefaultDivisions();
}

void ReadTeams() {
  g_setup.teams.clear();
  se_teams_filter("TEAMCODE = 0 .OR. TEAMCODE = 4");
  se_teams_sort(kKeep, kTeamOrder, kKeep);
  for (int row = 0, count = se_teams_count(); row < count; ++row) {
    SETEAM team;
    se_teams_goto_nth(row);
    se_teams_read(&team, 1);
    g_setup.teams.push_back({team.TEAMNUM, team.CITYNAME, team.DIVISION});
  }
}

// What the controls show

const char* const* Lengths() { return IsCustom() ? kCustomLengths : kDefaultLengths; }

void SetRandomByKind() {
  feglobal.randomoption = IsCustom() ? 1 : 0;
  LAYMAN_SetText(g_screen, kSchedule, TEXT_Get(kSchedules[feglobal.randomoption]));
  g_screen.SetEnabled({kSchedule}, !IsCustom());
}

void ShowSettings() {
  LAYMAN_SetText(g_screen, kDivision, TEXT_Get(kDivisionNames[g_setup.division]));
  LAYMAN_SetText(g_screen, kLeagueKind, TEXT_Get(kLeagueKinds[IsCustom()]));
  LAYMAN_SetText(g_screen, kSeasonLength,
                 TEXT_Get(Lengths()[std::clamp<int>(feglobal.seasonlength, 0, 2)]));
  LAYMAN_SetText(g_screen, kSchedule, TEXT_Get(kSchedules[feglobal.randomoption != 0]));
  LAYMAN_SetText(g_screen, kKeepRosters, TEXT_Get(kNoYes[feglobal.keepinseason != 0]));
}

void ShowMark(int slot) {
  const DivisionSlot& shown = SlotAt(slot);
  const int mark = kMarks[slot];
  if (shown.team < 0) {
    LAYMAN_SetTextShape(g_screen, mark, "miscfe", "user.fsh", 0);
    LAYMAN_SetText(g_screen, mark, TEXT_Get("TXT_N/A"));
  } else if (shown.usercontrolled) {
    LAYMAN_SetTextShape(g_screen, mark, "miscfe", "user.fsh", 0);
    LAYMAN_SetText(g_screen, mark, TEXT_Get("TXT_USER"));
  } else {
    LAYMAN_SetTextShape(g_screen, mark, "miscfe", "cpusmall.fsh", 1);
    LAYMAN_SetText(g_screen, mark, "");
  }
  g_screen.SetEnabled({mark}, shown.team >= 0);
}

void ShowSlot(int slot) {
  const Team* team = TeamOf(SlotAt(slot).team);
  LAYMAN_SetText(g_screen, kSlots[slot], team ? team->city.c_str() : TEXT_Get("TXT_EMPTY"));
  ShowMark(slot);
}

void LSETUP_ShowDivision() {
  for (int slot = 0; slot < kDivisionSlots; ++slot) ShowSlot(slot);
  LAYMAN_SetText(g_screen, kDivision, TEXT_Get(kDivisionNames[g_setup.division]));
}

// Any change of a slot makes the league one of the player's own.
void MadeCustom() {
  g_setup.changed = true;
  feglobal.customleague = 1;
  SetRandomByKind();
  ShowSettings();
}

// The slots

void Place(int slot, int16_t team) {
  SlotAt(slot).team = team;  // the user flag stays with the slot
  ShowSlot(slot);
  MadeCustom();
}

void StepSlot(int slot, int direction) {
  DivisionSlot& stepped = SlotAt(slot);
  const int16_t former = stepped.team;
  stepped.team = -1;  // given back
  const std::vector<int16_t> available = Available();
  if (available.empty()) return Place(slot, -1);
  if (former < 0) return Place(slot, direction < 0 ? available.back() : available.front());
  const auto at = std::ranges::find(available, former) - available.begin();
  const auto next = at + direction;
  Place(slot, next < 0 || next >= std::ssize(available) ? int16_t{-1} : available[next]);
}

const char* SlotListText(KOVDGRIDDATA*, VODGRIDCOLUMN*, int row) {
  if (row == 0) return TEXT_Get("TXT_EMPTY");
  if (row - 1 >= std::ssize(g_setup.listed)) return "";
  const Team* team = TeamOf(g_setup.listed[row - 1]);
  return team ? team->city.c_str() : "";
}

void LSETUP_SlotListClickFunc(int, int row) {
  const int slot = g_setup.list_slot;
  if (row < 0 || row > std::ssize(g_setup.listed)) return;
  Place(slot, row == 0 ? int16_t{-1} : g_setup.listed[row - 1]);
}

void OpenSlotList(int slot) {
  static VODGRIDCOLUMN column;
  g_setup.list_slot = slot;
  g_setup.listed = Available();
  LAYMAN_InitListColumn(&column);
  column.cell_callback = SlotListText;
  LAYMAN_PopupList({.layout = g_screen,
                    .object = kSlotLists[slot],
                    .count = static_cast<int>(g_setup.listed.size()) + 1,
                    .on_select = LSETUP_SlotListClickFunc,
                    .column = &column});
}

void LSETUP_OnSlotMSG(KOVMLTIBUTDATA* button, int code) {
  const int slot = static_cast<int>(std::ranges::find(kSlots, button->id) - kSlots);
  if (slot >= kDivisionSlots) return;
  if (code == kMsgMiddleClicked) return OpenSlotList(slot);
  if (code != kMsgLeftClicked && code != kMsgRightClicked) return;
  StepSlot(slot, code == kMsgLeftClicked ? -1 : 1);
}

void LSETUP_OnUserMSG(int object) {
  const int slot = static_cast<int>(std::ranges::find(kMarks, object) - kMarks);
  if (slot >= kDivisionSlots || SlotAt(slot).team < 0) return;
  SlotAt(slot).usercontrolled = !SlotAt(slot).usercontrolled;
  g_setup.changed = true;
  ShowMark(slot);
}

void LSETUP_OnClearMSG(int) {
  for (DivisionSlot& slot : feglobal.divisions[g_setup.division]) slot.team = -1;
  LSETUP_ShowDivision();
  MadeCustom();
}

// The settings

void LSETUP_SwitchLeagueKind() {
  if (IsCustom()) {
    std::memcpy(feglobal.divisions, g_setup.backup, sizeof(DIVISIONTABLE));
  } else {
    std::memcpy(g_setup.backup, feglobal.divisions, sizeof(DIVISIONTABLE));
    EmptyTable(feglobal.divisions);
    LSETUP_FillDefaultDivisions();
  }
}

void SetDivision(int division) {
  g_setup.division = division;
  LSETUP_ShowDivision();
}

void SetLeagueKind(int kind) {
  if (kind == feglobal.customleague) return;
  feglobal.customleague = static_cast<int16_t>(kind);
  LSETUP_SwitchLeagueKind();
  LSETUP_ShowDivision();
  SetRandomByKind();
  ShowSettings();
}

struct Setting {
  int object, anchor;
  std::span<const char* const> names;
  int (*value)();
  void (*set)(int value);
};

const Setting kSettings[] = {
    {kDivision, kDivisionList, kDivisionNames, [] { return g_setup.division; }, SetDivision},
    {kLeagueKind, kLeagueKindList, kLeagueKinds, [] { return int{feglobal.customleague}; },
     SetLeagueKind},
    {kSeasonLength, kSeasonLengthList, kDefaultLengths, [] { return int{feglobal.seasonlength}; },
     [](int length) { feglobal.seasonlength = static_cast<int16_t>(length); }},
    {kSchedule, kScheduleList, kSchedules, [] { return int{feglobal.randomoption}; },
     [](int random) { feglobal.randomoption = static_cast<int16_t>(random); }},
    {kKeepRosters, kKeepRostersList, kNoYes, [] { return int{feglobal.keepinseason}; },
     [](int keep) { feglobal.keepinseason = keep; }},
};

const Setting* SettingOf(int object) {
  const auto found = std::ranges::find(kSettings, object, &Setting::object);
  return found != std::end(kSettings) ? &*found : nullptr;
}

void Choose(const Setting& setting, int value) {
  g_setup.changed = true;
  setting.set(value);
  ShowSettings();
}

void LSETUP_ListClickFunc(int anchor, int row) {
  for (const Setting& setting : kSettings)
    if (setting.anchor == anchor) return Choose(setting, row);
}

void LSETUP_OnSettingMSG(KOVMLTIBUTDATA* button, int code) {
  const Setting* setting = SettingOf(button->id);
  if (!setting) return;
  const std::span<const char* const> names =
      setting->object == kSeasonLength ? std::span(Lengths(), 3) : setting->names;
  const int count = static_cast<int>(names.size());
  if (code == kMsgMiddleClicked)
    return LAYMAN_DropDown({.layout = g_screen,
                            .object = setting->anchor,
                            .count = count,
                            .entries = names.data(),
                            .selection = setting->value(),
                            .on_select = LSETUP_ListClickFunc});
  if (code != kMsgLeftClicked && code != kMsgRightClicked) return;
  const int step = code == kMsgLeftClicked ? -1 : 1;
  Choose(*setting, (setting->value() + step + count) % count);
}

// Leaving

void LSETUP_OnToolBarMSG(int choice) {
  if (g_screen.IsLeaving() || SCREEN_IsAsking()) return;
  if (choice == kChoiceBack) {
    if (!g_setup.changed) return g_screen.Leave(kChoiceBack, kWipeOutToRight);
    return g_screen.AskAndLeave("TXT_CONFIRMEXIT1", "TXT_CONFIRMEXIT2", kChoiceBack,
                                kWipeOutToLeft);
  }
  if (choice != kChoiceNext) return;
  if (LSETUP_Validate(GAMESETUP.mode)) g_screen.Leave(kChoiceNext, kWipeOutToLeft);
}

void LSETUP_EnterDone() { SetRandomByKind(); }

void Refuse(const char* line1, const char* line2, const char* line3 = nullptr) {
  POPUP_Show(kPopupOk, /*fade=*/true, nullptr, line3 ? 3 : 2, TEXT_Get(line1), TEXT_Get(line2),
             line3 ? TEXT_Get(line3) : nullptr);
}

}  // namespace

LeagueCheck LSETUP_CheckDivisions(const DIVISIONTABLE& divisions, int mode) {
  int sizes[kDivisionCount] = {};
  int total = 0, users = 0;
  for (int division = 0; division < kDivisionCount; ++division) {
    for (const DivisionSlot& slot : divisions[division]) {
      if (slot.team < 0) continue;
      ++sizes[division];
      ++total;
      users += slot.usercontrolled != 0;
    }
  }
  if (total == 0) return kNoTeamPlaced;
  if (users == 0) return kNoUserTeam;
  if (mode == kModeSeason && total < 4) return kTooFewForSeason;
  if (mode == kModeFranchise && total < 16) return kTooFewForFranchise;
  if (std::abs(sizes[0] - sizes[1]) > 1 || std::abs(sizes[2] - sizes[3]) > 1 ||
      std::abs(sizes[0] + sizes[1] - sizes[2] - sizes[3]) > 1)
    return kUnevenDivisions;
  return kLeagueValid;
}

// Each division's teams close up, so that its first empty slot ends it; and the league's lists
// follow the table.
void LSETUP_CompactDivisions() {
  feglobal.numgmteams = feglobal.numhumanteams = 0;
  std::ranges::fill(feglobal.divisionteams, nullptr);
  for (auto& division : feglobal.divisions) {
    const auto end = std::stable_partition(std::begin(division), std::end(division),
                                           [](const DivisionSlot& slot) { return slot.team >= 0; });
    std::fill(end, std::end(division), DivisionSlot{-1, 0});
    for (DivisionSlot* slot = division; slot != end; ++slot) {
      feglobal.divisionteams[feglobal.numgmteams++] = slot;
      feglobal.numhumanteams += slot->usercontrolled != 0;
    }
  }
}

bool LSETUP_Validate(int mode) {
  switch (LSETUP_CheckDivisions(feglobal.divisions, mode)) {
    case kNoTeamPlaced:
      Refuse("TXT_YOU_DID_NOT_PLACE_ANY_TEAMS", "TXT_IN_ANY_DIVISIONS");
      return false;
    case kNoUserTeam:
      Refuse("TXT_YOU_MUST_HAVE_AT_LEAST_ONE", "TXT_USER_CONTROLLED_TEAM");
      return false;
    case kTooFewForSeason: Refuse("TXT_THERE_MUST_BE_A_MININUM_OF", "TXT_4_TEAMS"); return false;
    case kTooFewForFranchise:
      Refuse("TXT_THERE_MUST_BE_A_MININUM_OF", "TXT_16_TEAMS");
      return false;
    case kUnevenDivisions:
      Refuse("TXT_DIVISIONS_OR_CONFERENCES", "TXT_CANNOT_DIFFER_IN_SIZE_BY_MORE",
             "TXT_THAN_ONE_TEAM");
      return false;
    default: break;
  }
  const ScopedLock lock(FELOCK);
  LSETUP_CompactDivisions();
  se_teams_apply_divisions();
  if (!feglobal.keepinseason) se_playr_mark_inseason();
  return true;
}

void LSETUP_Enter() {
  {
    const ScopedLock lock(FELOCK);
    g_setup.division = 0;
    ReadTeams();
    if (SCREEN_GetPrevious() == kScreenGameSetup) {
      feglobal.customleague = 0;
      feglobal.randomoption = 0;
      feglobal.keepinseason = 0;
      LSETUP_ResetDivisions();
      se_sched_first_season();
      feglobal.seasonlength = kSeasonLong;
      feglobal.freeagentoption = feglobal.cpuacceptance = feglobal.cputrades = 1;
      feglobal.keephistory = feglobal.offseason = feglobal.editcputeams = 1;
      feglobal.lastplayoffround = 3;
      g_setup.changed = false;
    }
  }
  g_screen.Load();
  LAYMAN_CreateBanner(g_screen, kTitle);
  g_screen.CreateTexts(
      {kDivisionLabel, kLeagueKindLabel, kSeasonLengthLabel, kScheduleLabel, kKeepRostersLabel});
  for (const int mark : kMarks)
    LAYMAN_CreateText(g_screen, mark, "", 0, nullptr, Pressed<LSETUP_OnUserMSG>);
  g_screen.CreateButtons({kClearButton}, Clicked<LSETUP_OnClearMSG>);
  for (const Setting& setting : kSettings)
    LAYMAN_CreateMultiButton(g_screen, setting.object, "", nullptr, LSETUP_OnSettingMSG);
  for (const int slot : kSlots)
    LAYMAN_CreateMultiButton(g_screen, slot, "", nullptr, LSETUP_OnSlotMSG);
  g_screen.AddToolbar(LSETUP_OnToolBarMSG);
  TOOLBAR_Command(kToolbarDisable, kToolbarMenuBits);
  ShowSettings();
  LSETUP_ShowDivision();
  g_screen.Show(kWipeInFromRight);
}
