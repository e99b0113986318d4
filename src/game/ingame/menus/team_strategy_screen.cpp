// Both sides' sets and team options over the suspended match. Each change goes to the match at
// once as a strategy message, whose answer shows the values again; cancel sends back what the
// screen found on its entry. After a match-up screen the screen keeps the values of its last visit.
#include <algorithm>
#include <array>
#include <cstdio>

#include "game/base/format.h"
#include "game/base/game_mode.h"
#include "game/base/screen.h"
#include "game/base/text_table.h"
#include "game/frontend/layout/lists.h"
#include "game/frontend/layout/objects.h"
#include "game/frontend/layout/popup.h"
#include "game/frontend/screen/selector.h"
#include "game/frontend/screen/skeleton.h"
#include "game/ingame/ingame_screens.h"
#include "game/ingame/menus/leaving.h"
#include "game/ingame/menus/menus.h"
#include "game/match/simulation.h"
#include "game/net/window_messages.h"
#include "game/settings/game_options.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "game/state/messages.h"
#include "game/state/screen_id.h"
#include "game/state/team_record.h"
#include "layouts/teamstgy.h"

namespace {

using namespace layouts::teamstgy;

enum SideIndex { kHome, kAway };

enum Setting {
  kOffence,
  kDefence,
  kBoxOut,
  kCrashBoards,
  kAutoSubs,
  kSubNotify,
  kPlayNotify,
  kSettings
};
using Settings = std::array<int, kSettings>;

constexpr const char* kOffensiveSets[] = {
    "GLOBALTXT_BOX",         "GLOBALTXT_MOTION",           "GLOBALTXT_14HIGH",
    "GLOBALTXT_ZIPPER",      "GLOBALTXT_HIGHPOST",         "GLOBALTXT_WINGS",
    "GLOBALTXT_DOUBLEHIGH",  "GLOBALTXT_SIDELINETRIANGLE", "GLOBALTXT_INSIDETRIANGLE",
    "GLOBALTXT_QUICKHITTER", "GLOBALTXT_BALLSCREEN",       "GLOBALTXT_FLEX",
    "GLOBALTXT_TURNOUT",     "GLOBALTXT_THREEPOINT",       "TXT_AUTOSWITCH"};
constexpr const char* kDefensiveSets[] = {"GLOBALTXT_FCPRESS", "GLOBALTXT_THREEQCOURT",
                                          "GLOBALTXT_HCTRAP",  "GLOBALTXT_HCPRESS",
                                          "GLOBALTXT_QCOURT",  "TXT_AUTOSWITCH"};
constexpr const char* kThreeStates[] = {"TXT_AUTO", "TXT_OFF", "TXT_ON"};
constexpr const char* kTwoStates[] = {"TXT_OFF", "TXT_ON"};

struct SettingLook {
  std::span<const char* const> names;
  const char* help;
};
constexpr SettingLook kLooks[kSettings] = {
    {kOffensiveSets, "TXT_TEAM_OFF_HELP"}, {kDefensiveSets, "TXT_TEAM_DEF_HELP"},
    {kThreeStates, "TXT_BOX_OUT_HELP"},    {kThreeStates, "TXT_CRASH_BOARDS_HELP"},
    {kTwoStates, "TXT_AUTO_SUBS_HELP"},    {kTwoStates, "TXT_AUTO_SUBS_NOTIFY_HELP"},
    {kTwoStates, "TXT_PLAY_NOTIFY_HELP"},
};

// Each setting's value control and its label, and the two lists of the sets.
struct SideObjects {
  std::array<int, kSettings> value, label;
  int offence_list, defence_list, logo, timeout;
};
constexpr SideObjects kObjects[2] = {
    {{kHomeOffence, kHomeDefence, kHomeBoxOut, kHomeCrashBoards, kHomeAutoSubs, kHomeSubNotify,
      kHomePlayNotify},
     {kHomeOffenceLabel, kHomeDefenceLabel, kHomeBoxOutLabel, kHomeCrashBoardsLabel,
      kHomeAutoSubsLabel, kHomeSubNotifyLabel, kHomePlayNotifyLabel},
     kHomeOffenceList,
     kHomeDefenceList,
     kHomeLogo,
     kHomeTimeout},
    {{kAwayOffence, kAwayDefence, kAwayBoxOut, kAwayCrashBoards, kAwayAutoSubs, kAwaySubNotify,
      kAwayPlayNotify},
     {kAwayOffenceLabel, kAwayDefenceLabel, kAwayBoxOutLabel, kAwayCrashBoardsLabel,
      kAwayAutoSubsLabel, kAwaySubNotifyLabel, kAwayPlayNotifyLabel},
     kAwayOffenceList,
     kAwayDefenceList,
     kAwayLogo,
     kAwayTimeout},
};

struct Strategy {
  std::array<Settings, 2> working{}, at_entry{};
  std::array<char[64], 2> timeout_texts{};
};
Strategy g_strategy;

void OnMessage(HWND, UINT message, WPARAM wparam, LPARAM lparam);
void OnExit(int choice);
int NextScreen(int choice);

Screen g_screen(
    {.name = "teamstgy", .on_message = OnMessage, .on_exit = OnExit, .next_screen = NextScreen});

Settings FromTeam(const TEAMSTRATEGY& s) {
  return {s.offset, s.defset, s.boxout, s.crashboards, s.autosubs, s.subnotify, s.playnotify};
}

void Send(int side) {
  const Settings& v = g_strategy.working[side];
  MPSTRATEGY record{};
  record.side = side;
  record.autosubs = static_cast<uint8_t>(v[kAutoSubs]);
  record.subnotify = static_cast<uint8_t>(v[kSubNotify]);
  record.playnotify = v[kPlayNotify];
  record.crashboards = static_cast<uint8_t>(v[kCrashBoards]);
  record.boxout = static_cast<uint8_t>(v[kBoxOut]);
  record.offset = static_cast<uint8_t>(v[kOffence]);
  record.defset = static_cast<uint8_t>(v[kDefence]);
  MP_PostStrategy(record);
}

// Showing

bool IsSet(int setting) { return setting == kOffence || setting == kDefence; }

void Change(int side, int setting, int value);

Selector SetChooser(int side, int setting, void (*choose)(int value)) {
  const SideObjects& objects = kObjects[side];
  return {objects.value[setting], setting == kOffence ? objects.offence_list : objects.defence_list,
          kLooks[setting].names, g_strategy.working[side][setting], choose};
}

const char* ValueText(int side, int setting) {
  const auto names = kLooks[setting].names;
  const int value = g_strategy.working[side][setting];
  return value >= 0 && value < std::ssize(names) ? TEXT_Get(names[value]) : "";
}

void ShowValues() {
  for (const int side : {kHome, kAway}) {
    for (int setting = 0; setting < kSettings; ++setting)
      LAYMAN_SetText(g_screen, kObjects[side].value[setting], ValueText(side, setting));
    // Who is not substituted for by the computer needs no word of it.
    g_screen.SetEnabled({kObjects[side].value[kSubNotify]}, g_strategy.working[side][kAutoSubs]);
  }
}

void SetTimeoutButtons() {
  const int owner = SUBS_OpenWindow();
  const bool allowed = !GAMESETUP.practice && !GAMESETUP.threepoint && MATCHGLOBALS.period != 2;
  bool home = allowed && TEAMRECS[kHome].humancontrollers > 0 && owner >= 0 && owner != 5;
  bool away = allowed && TEAMRECS[kAway].humancontrollers > 0 && owner > 0;
  if (GAMESETUP.mode == kModeMultiplayer) {
    home = home && CONTSET_CountSide(/*home=*/true, /*all_slots=*/false) > 0;
    away = away && CONTSET_CountSide(/*home=*/false, /*all_slots=*/false) > 0;
  }
  g_screen.SetEnabled({kHomeTimeout}, home);
  g_screen.SetEnabled({kAwayTimeout}, away);
}

void ShowTimeouts() {
  for (const int side : {kHome, kAway}) {
    TEXT_Format(g_strategy.timeout_texts[side], TEXT_Get("TXT_BUT_TIMEOUT"),
                int{TEAMRECS[side].timeouts});
    LAYMAN_SetText(g_screen, kObjects[side].timeout, g_strategy.timeout_texts[side]);
  }
  SetTimeoutButtons();
}

// Changing

void Change(int side, int setting, int value) {
  g_strategy.working[side][setting] = value;
  Send(side);
}

// The control that an object is, on which side.
bool Find(int object, int* side, int* setting, bool* label) {
  for (const int s : {kHome, kAway})
    for (int i = 0; i < kSettings; ++i)
      if (kObjects[s].value[i] == object || kObjects[s].label[i] == object) {
        *side = s;
        *setting = i;
        *label = kObjects[s].label[i] == object;
        return true;
      }
  return false;
}

void OnValueClicked(KOVTEXTCONTROL* text, int code) {
  int side, setting;
  bool label;
  if (code != WM_LBUTTONDOWN || !Find(text->id, &side, &setting, &label) || label) return;
  const int count = static_cast<int>(kLooks[setting].names.size());
  Change(side, setting, (g_strategy.working[side][setting] + 1) % count);
}

void OnHover(KOVTEXTCONTROL* text, int code) {
  int side, setting;
  bool label;
  const bool found = Find(text->id, &side, &setting, &label);
  const bool helps = found && (label || !IsSet(setting));
  LAYMAN_SetText(g_screen, kHelp,
                 helps && code == kMsgPointerEntered ? TEXT_Get(kLooks[setting].help) : "");
}

template <int kSide, int kSetting>
void OnSet(KOVMLTIBUTDATA*, int code) {
  SetChooser(kSide, kSetting, [](int value) {
    Change(kSide, kSetting, value);
  }).Handle(g_screen, code);
}

void OnTimeout(int object) { MP_CallTimeout(object == kHomeTimeout ? kHome : kAway); }

// Messages

void OnMessage(HWND, UINT message, WPARAM wparam, LPARAM) {
  if (message == kMsgStrategyChanged) {
    const int side = wparam == 0 ? kHome : kAway;
    g_strategy.working[side] = FromTeam(TEAMRECS[side].strategy);
    ShowValues();
  } else if (message == kMsgTimeoutCalled) {
    ShowTimeouts();
  }
}

// Leaving

// Game set-up ends the match, after a question.
void OnToolbarTarget(int screen) { menus::LeaveFor(g_screen, screen); }

void OnExit(int choice) {
  if (choice == menus::kChoiceLeaveMatch) {
    INGAMESCREEN_QuitMatch();
    return;
  }
  if (choice == kChoiceBack) g_strategy.working = g_strategy.at_entry;
  Send(kHome);
  Send(kAway);
}

int NextScreen(int choice) {
  return choice == menus::kChoiceLeaveMatch ? kScreenGameSetup : SCREEN_AfterGame();
}

void CreateControls() {
  for (const int side : {kHome, kAway}) {
    const SideObjects& objects = kObjects[side];
    LAYMAN_CreateLogo(g_screen, objects.logo, nullptr,
                      side == kHome ? &MATCHSETUP.home_team : &MATCHSETUP.away_team, nullptr);
    for (int setting = 0; setting < kSettings; ++setting) {
      LAYMAN_CreateText(g_screen, objects.label[setting], nullptr, 0, nullptr, nullptr, OnHover);
      if (IsSet(setting)) continue;
      LAYMAN_CreateText(g_screen, objects.value[setting], ValueText(side, setting), 0, nullptr,
                        OnValueClicked, OnHover);
    }
  }
  LAYMAN_CreateMultiButton(g_screen, kHomeOffence, "", nullptr, OnSet<kHome, kOffence>);
  LAYMAN_CreateMultiButton(g_screen, kHomeDefence, "", nullptr, OnSet<kHome, kDefence>);
  LAYMAN_CreateMultiButton(g_screen, kAwayOffence, "", nullptr, OnSet<kAway, kOffence>);
  LAYMAN_CreateMultiButton(g_screen, kAwayDefence, "", nullptr, OnSet<kAway, kDefence>);
  g_screen.CreateButtons({kAwayTimeout, kHomeTimeout}, Clicked<OnTimeout>);
}

}  // namespace

void TEAMSTRATEGY_Enter() {
  if (g_screen.IsBuilt()) return;
  const int previous = SCREEN_GetPrevious();
  if (previous != kScreenDefensiveMatchups && previous != kScreenOffensiveMatchups) {
    for (const int side : {kHome, kAway})
      g_strategy.working[side] = g_strategy.at_entry[side] = FromTeam(TEAMRECS[side].strategy);
  }
  g_screen.Load();
  LAYMAN_CreateBanner(g_screen, kTitle);
  g_screen.CreateTexts({kHomeHeading, kAwayHeading, kHelp});
  CreateControls();
  ShowValues();
  ShowTimeouts();
  g_screen.AddToolbar(nullptr, OnToolbarTarget);
  TOOLBAR_Command(kToolbarDisable, kToolbarSaveBit);
  TOOLBAR_EnableEntries(false, {kScreenResumeMatch});
  g_screen.Show();
}
