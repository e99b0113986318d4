// The set-up of a five-on-five network game: both machines show it, and every change goes through
// the shared options, so both show the same teams, rules and controllers. When both players are
// ready the host sends the match set-up and both go on to the match.

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <vector>

#include "game/base/format.h"
#include "game/base/network_game.h"
#include "game/base/screen.h"
#include "game/base/text_table.h"
#include "game/frontend/cursor.h"
#include "game/frontend/layout/lists.h"
#include "game/frontend/layout/popup.h"
#include "game/frontend/screen/skeleton.h"
#include "game/input/user_input.h"
#include "game/league/match/match_teams.h"
#include "game/league/tables/teams.h"
#include "game/net/packets.h"
#include "game/net/session.h"
#include "game/screens/net/net_entries.h"
#include "game/screens/net/setup_ready.h"
#include "game/screens/net/setup_rules.h"
#include "game/screens/setup/controllers/local_controllers.h"
#include "game/settings/game_options.h"
#include "game/state/felock.h"
#include "game/state/match_setup.h"
#include "game/state/messages.h"
#include "layouts/mpsetup.h"
#include "platform/mouse.h"
#include "platform/text.h"
#include "platform/window.h"
#include "vaun/display/main_window.h"
#include "vaun/net/connection/connection.h"

namespace {

using namespace layouts::mpsetup;

constexpr int kLinkTimeout = 1200;
// Where a dropped icon lands, in the main window's coordinates.
constexpr int kAwayEdge = 300;
constexpr int kHomeEdge = 340;
constexpr uint32_t kLeft = 1 << kActionLeft;
constexpr uint32_t kRight = 1 << kActionRight;

struct Controller {
  Object icon, away_spot, home_spot, other_away, other_home;
};
constexpr Controller kControllers[kLocalControllers] = {
    {kController1Icon, kController1AwaySpot, kController1HomeSpot, kOther1Away, kOther1Home},
    {kController2Icon, kController2AwaySpot, kController2HomeSpot, kOther2Away, kOther2Home},
    {kController3Icon, kController3AwaySpot, kController3HomeSpot, kOther3Away, kOther3Home},
    {kController4Icon, kController4AwaySpot, kController4HomeSpot, kOther4Away, kOther4Home},
};
constexpr RuleCheck kChecks[] = {
    {kComputerAssistBox, kOptionComputerAssist},
    {kSlowMotionBox, kOptionSlowMotion},
    {kMomentumBox, kOptionMomentum},
    {kOutOfBoundsBox, kOptionOutOfBounds},
    {kBackcourtBox, kOptionBackcourt},
    {kThreeInKeyBox, kOptionThreeInKey},
    {kInboundBox, kOptionInbound},
    {kHalfCourtBox, kOptionHalfCourt},
    {kIllegalDefenseBox, kOptionIllegalDefense},
    {kShotClockBox, kOptionShotClock},
    {kInjuriesBox, kOptionInjuries},
    {kFatigueBox, kOptionFatigue},
    {kTravelingBox, kOptionTraveling},
    {kGoaltendingBox, kOptionGoaltending},
    {kOutOfPlayBox, kOptionOutOfPlay},
};

constexpr RuleSlider kSlides[] = {
    {kQuarter, kOptionQuarter, 10, 1, 1},
    {kAutoReplay, kOptionAutoReplay, 127, 20, 16},
    {kDefensiveFouls, kOptionDefensiveFouls, 9, 3, 1},
    {kCharging, kOptionCharging, 9, 3, 1},
    {kFoulOut, kOptionFoulOut, 8, 2, 1},
};

struct Choice {
  Object button;
  GameOption option;
  std::vector<const char*> names;  // one a value, from 0
};
const Choice kChoices[] = {
    {kStyle, kOptionStyle, {"TXT_ARCADE", "TXT_SIMULATION"}},
    {kSkill, kOptionSkill, {"TXT_ROOKIE", "TXT_STARTER", "TXT_ALL_STAR", "TXT_SUPERSTAR"}},
    {kShotControl, kOptionShotControl, {"TXT_CPU", "TXT_USER"}},
    {kReferee, kOptionReferee, {"GLOBALTXT_OFF", "GLOBALTXT_ON"}},
};

// The teams that a network game may play, in the order of the list.
std::vector<SETEAM> g_teams;
SETEAM g_home, g_away;
std::array<POINT, kLocalControllers> g_noSide;
std::array<POINT, kLocalControllers> g_awaySpot, g_homeSpot;
std::optional<int> g_dragged;
std::array<uint32_t, kLocalControllers> g_held;

int OwnSlot(int user) { return CONTROLLER_SlotIndex(user); }
int OtherSlot(int user) { return (OwnSlot(user) + kLocalControllers) % (2 * kLocalControllers); }

void MPSETUP_Exit(int choice);
void MPSETUP_EnterDone();
void MPSETUP_OnGlobalMsg(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
void MPSETUP_OnOption(int option);

Screen g_screen({.name = "mpsetup",
                 .on_shown = MPSETUP_EnterDone,
                 .on_message = MPSETUP_OnGlobalMsg,
                 .on_option = MPSETUP_OnOption,
                 .on_exit = MPSETUP_Exit,
                 .next_screen = SETUPREADY_NextScreen});

// Showing

const SETEAM* TeamRow(int16_t number) {
  const auto found = std::ranges::find(g_teams, number, &SETEAM::TEAMNUM);
  return found != g_teams.end() ? &*found : nullptr;
}

// The city before the name, where the team is known by both.
const char* TeamName(const SETEAM& team) {
  static char text[64];
  char city[32], name[32];
  se_teams_display_names(&team, city, name);
  if (city[0])
    std::snprintf(text, sizeof text, "%s %s", city, name);
  else
    std::snprintf(text, sizeof text, "%s", name);
  return text;
}

void ShowTeam(GameOption option, SETEAM* row, int button) {
  if (const SETEAM* team = TeamRow(static_cast<int16_t>(GAMEOPT_Get(option)))) *row = *team;
  LAYMAN_SetText(g_screen, button, TeamName(*row));
}

void MPSETUP_ShowTeams() {
  ShowTeam(kOptionHomeTeam, &g_home, kHomeTeam);
  ShowTeam(kOptionAwayTeam, &g_away, kAwayTeam);
}

void MPSETUP_ShowToggles() { SETUPRULES_ShowChecks(g_screen, kChecks); }

void MPSETUP_ShowRules() {
  for (const Choice& choice : kChoices) {
    const size_t value = std::min<size_t>(GAMEOPT_Get(choice.option), choice.names.size() - 1);
    LAYMAN_SetText(g_screen, choice.button, TEXT_Get(choice.names[value]));
  }
}

void MPSETUP_ShowSliders() { SETUPRULES_ShowSliders(g_screen, kSlides); }

void MoveTo(int object, POINT place) {
  SetWindowPos(static_cast<lminst*>(g_screen)->objects[object].hwnd, nullptr, place.x, place.y, 0,
               0, SWP_NOSIZE | SWP_NOZORDER);
}

// Of the keyboard's users only the first two play; another device plays when it is there.
bool IsShown(int user) { return CONTROLLER_IsUsable(user); }

void MPSETUP_ShowControllers() {
  bool sided = false;
  for (int user = 0; user < kLocalControllers; ++user) {
    const Controller& icons = kControllers[user];
    const int side = GAMEOPT_Get(kOptionControllerSide, OwnSlot(user));
    if (g_dragged != user)
      MoveTo(icons.icon, side == kSideAway   ? g_awaySpot[user]
                         : side == kSideHome ? g_homeSpot[user]
                                             : g_noSide[user]);
    sided |= side == kSideAway || side == kSideHome;
    const int other = GAMEOPT_Get(kOptionControllerSide, OtherSlot(user));
    g_screen.SetVisible({icons.other_away}, other == kSideAway);
    g_screen.SetVisible({icons.other_home}, other == kSideHome);
    if (IsShown(user)) {
      LAYMAN_SetGenericArt(g_screen, icons.icon, "miscfe", kControllerIconFiles[user],
                           CONTROLLER_IconShape(user));
      if (g_dragged != user) LAYMAN_Show(g_screen, icons.icon);
    } else {
      LAYMAN_Hide(g_screen, icons.icon);
    }
  }
  TOOLBAR_Command(sided ? kToolbarEnable : kToolbarDisable, kToolbarNextBit);
}

void ShowAll() {
  MPSETUP_ShowSliders();
  MPSETUP_ShowToggles();
  MPSETUP_ShowTeams();
  MPSETUP_ShowRules();
  MPSETUP_ShowControllers();
}

void MPSETUP_OnOption(int option) {
  switch (option) {
    case kOptionShotControl:
    case kOptionStyle:
    case kOptionSkill:
    case kOptionReferee: return MPSETUP_ShowRules();
    case kOptionFoulOut:
    case kOptionQuarter:
    case kOptionDefensiveFouls:
    case kOptionCharging:
    case kOptionAutoReplay: return MPSETUP_ShowSliders();
    case kOptionHomeTeam:
    case kOptionAwayTeam: return MPSETUP_ShowTeams();
    case kOptionControllerSide: return MPSETUP_ShowControllers();
    default:
      if (SETUPRULES_IsChecked(kChecks, option)) MPSETUP_ShowToggles();
  }
}

// Changing

void OnCheck(int box) { SETUPRULES_Toggle(kChecks, box); }

void OnChoice(int button) {
  const auto choice = std::ranges::find(kChoices, button, &Choice::button);
  if (choice == std::end(kChoices)) return;
  const int count = static_cast<int>(choice->names.size());
  GAMEOPT_Set(choice->option, (GAMEOPT_Get(choice->option) + 1) % count);
}

void OnSlider(KOVSLIDERDATA* slider, int code) {
  if (code != SB_THUMBTRACK) SETUPRULES_Slide(kSlides, slider->id, slider->position);
}

const char* QuarterText(KOVSLIDERDATA*, int position) {
  static char text[32];
  return TEXT_Format(text, TEXT_Get("TXT_QUARTER_MINUTES"), position + 2);
}

const char* FoulOutText(KOVSLIDERDATA*, int fouls) {
  static char text[12];
  if (fouls == 0) return TEXT_Get("TXT_OFF");
  std::snprintf(text, sizeof text, "%d", fouls);
  return text;
}

GameOption TeamOption(int button) {
  return button == kAwayTeam ? kOptionAwayTeam : kOptionHomeTeam;
}

int TeamIndex(int button) {
  const int16_t number = static_cast<int16_t>(GAMEOPT_Get(TeamOption(button)));
  const auto found = std::ranges::find(g_teams, number, &SETEAM::TEAMNUM);
  return found != g_teams.end() ? static_cast<int>(found - g_teams.begin()) : 0;
}

void ChooseTeam(int anchor, int row) {
  const int button = anchor == kAwayTeamList ? kAwayTeam : kHomeTeam;
  if (row >= 0 && row < std::ssize(g_teams)) GAMEOPT_Set(TeamOption(button), g_teams[row].TEAMNUM);
}

void OnTeam(KOVMLTIBUTDATA* button, int code) {
  const int count = static_cast<int>(g_teams.size());
  if (count == 0) return;
  const int anchor = button->id == kAwayTeam ? kAwayTeamList : kHomeTeamList;
  if (code == kMsgMiddleClicked) {
    static std::vector<const char*> names;
    static std::vector<std::string> texts;
    texts.clear();
    for (const SETEAM& team : g_teams) texts.emplace_back(TeamName(team));
    names.clear();
    for (const std::string& text : texts) names.push_back(text.c_str());
    return LAYMAN_DropDown({.layout = g_screen,
                            .object = anchor,
                            .count = count,
                            .entries = names.data(),
                            .selection = TeamIndex(button->id),
                            .on_select = ChooseTeam,
                            .on_close = [](int) { ShowAll(); },
                            .flags = VOLISTSTYLE_TEXTS});
  }
  if (code != kMsgLeftClicked && code != kMsgRightClicked) return;
  const int step = code == kMsgLeftClicked ? -1 : 1;
  ChooseTeam(anchor, (TeamIndex(button->id) + step + count) % count);
}

// The controllers

std::optional<int> UserOfIcon(int object) {
  for (int user = 0; user < kLocalControllers; ++user)
    if (kControllers[user].icon == object) return user;
  return {};
}

void OnIcon(KOVGENARTDATA* icon, UINT message, int x, int y) {
  if (message != WM_LBUTTONDOWN || g_dragged || SETUPREADY_IsOpen()) return;
  g_dragged = UserOfIcon(icon->id);
  if (!g_dragged) return;
  {
    const ScopedLock lock(FELOCK);
    MOUSE_AttachShape(LAYMAN_GetShape(g_screen, icon->id), -x, -y);
  }
  LAYMAN_Hide(g_screen, icon->id);
}

void EndDrag() {
  if (!g_dragged) return;
  {
    const ScopedLock lock(FELOCK);
    MOUSE_AttachShape(nullptr, 0, 0);
  }
  g_dragged.reset();
}

int CommandAt(int x) {
  if (x < kAwayEdge) return kControllerToAway;
  return x > kHomeEdge ? kControllerToHome : kControllerToNoSide;
}

void Drop(HWND window, POINT point) {
  if (!g_dragged) return;
  MapWindowPoints(window, GRAPH_gethwnd(), &point, 1);
  const int user = *g_dragged;
  EndDrag();
  GAMEOPT_SetControllers(CommandAt(point.x), OwnSlot(user));
  MPSETUP_ShowControllers();
}

void OnPad(int user, int change) {
  if (user < 0 || user >= kLocalControllers) return;
  if (change == kInputConnected || change == kInputDisconnected) return MPSETUP_ShowControllers();
  const bool busy = GAMESETUP.attractstate != kAttractOff || g_dragged || FE_InTransition() ||
                    GetCapture() || SETUPREADY_IsOpen();
  if (busy) return;
  const uint32_t actions = USERINPUT_GetUserActions(user);
  uint32_t& held = g_held[user];
  if (held && !(actions & held)) held = 0;
  if (!held && (actions & (kLeft | kRight))) {
    held = actions & kLeft ? kLeft : kRight;
    const int side = GAMEOPT_Get(kOptionControllerSide, OwnSlot(user));
    const bool towards_away = held == kLeft;
    int command = kControllerToNoSide;
    if (side == kSideNone) command = towards_away ? kControllerToAway : kControllerToHome;
    if ((side == kSideHome && towards_away) || (side == kSideAway && !towards_away))
      command = kControllerToNoSide;
    if ((side == kSideAway && towards_away) || (side == kSideHome && !towards_away)) return;
    GAMEOPT_SetControllers(command, OwnSlot(user));
  }
  MPSETUP_ShowControllers();
}

// Going

void PrepareMatch() {
  se_teams_recalc();
  se_load_match_teams(g_home.TEAMNUM, g_away.TEAMNUM);
  MATCHSETUP.exhibhome = MATCHSETUP.home_team.TEAMNUM;
  MATCHSETUP.exhibaway = MATCHSETUP.away_team.TEAMNUM;
}

void MPSETUP_OnGlobalMsg(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kMsgBothReady) EndDrag();
  if (SETUPREADY_OnMessage(message, wparam, lparam)) return;
  switch (message) {
    case WM_LBUTTONUP: return Drop(window, UnpackPoint(lparam));
    case kMsgInputChanged: return OnPad(LOWORD(wparam), HIWORD(wparam));
    case kMsgConnectionLost: return SETUPREADY_Lost();
    case kMsgRulesReceived: return ShowAll();  // the host's, in place of this machine's own
  }
}

void MPSETUP_OnToolBarMSG(int choice) {
  if (choice == kChoiceNext) return MP_SendReady(1);
  SETUPREADY_AskDisconnect();
}

void MPSETUP_EnterDone() { TOOLBAR_Command(kToolbarDisable, kToolbarNextBit); }

void MPSETUP_Exit(int choice) {
  EndDrag();
  SETUPREADY_Exit(choice);
}

// Entering

void ReadTeams() {
  se_teams_sort(-1, 4, 0);
  se_teams_filter("TEAMCODE = 0 .OR. TEAMCODE = 6");
  g_teams.resize(se_teams_count());
  for (int n = 0; n < std::ssize(g_teams); ++n) {
    se_teams_goto_nth(n);
    se_teams_read_record(&g_teams[n]);
  }
  g_home = g_away = {};
}

POINT PlaceOf(int object) {
  const laymanobj& spot = static_cast<lminst*>(g_screen)->objects[object];
  return {spot.x, spot.y};
}

void ReadPlaces() {
  for (int user = 0; user < kLocalControllers; ++user) {
    g_noSide[user] = PlaceOf(kControllers[user].icon);
    g_awaySpot[user] = PlaceOf(kControllers[user].away_spot);
    g_homeSpot[user] = PlaceOf(kControllers[user].home_spot);
  }
}

void CreateControls() {
  LAYMAN_CreateBanner(g_screen, kTitle);
  g_screen.CreateTexts({kAwayLabel, kHomeLabel, kOwnNickname, kOwnCaption, kOtherNickname,
                        kOtherCaption, kStyleLabel, kSkillLabel, kShotControlLabel, kRefereeLabel,
                        kQuarterLabel, kAutoReplayLabel, kDefensiveFoulsLabel, kChargingLabel,
                        kFoulOutLabel});
  for (const RuleCheck& check : kChecks)
    LAYMAN_CreateCheckbox(g_screen, check.box, Pressed<OnCheck>, 0);
  for (const int label :
       {kComputerAssistLabel, kSlowMotionLabel, kMomentumLabel, kOutOfBoundsLabel, kBackcourtLabel,
        kThreeInKeyLabel, kInboundLabel, kHalfCourtLabel, kIllegalDefenseLabel, kShotClockLabel,
        kInjuriesLabel, kFatigueLabel, kTravelingLabel, kGoaltendingLabel, kOutOfPlayLabel})
    g_screen.CreateTexts({label});
  for (const Choice& choice : kChoices)
    LAYMAN_CreateButton(g_screen, choice.button, "", nullptr, Clicked<OnChoice>);
  for (const RuleSlider& slide : kSlides)
    LAYMAN_CreateSliderEx(g_screen, slide.slider, 0, slide.highest, slide.page, slide.line, nullptr,
                          nullptr, OnSlider,
                          slide.option == kOptionQuarter   ? QuarterText
                          : slide.option == kOptionFoulOut ? FoulOutText
                                                           : nullptr);
  for (const int team : {kAwayTeam, kHomeTeam})
    LAYMAN_CreateMultiButton(g_screen, team, "", nullptr, OnTeam);
  for (const Controller& icons : kControllers) {
    LAYMAN_CreateGenericArt(g_screen, icons.icon, 0, OnIcon);
    LAYMAN_CreateGenericArt(g_screen, icons.other_away, 0, nullptr);
    LAYMAN_CreateGenericArt(g_screen, icons.other_home, 0, nullptr);
  }
  SETUPRULES_ShowNicknames(g_screen, kOwnNickname, kOtherNickname);
}

}  // namespace

void MPSETUP_Enter() {
  CONNpackettimeout = kLinkTimeout;
  g_dragged.reset();
  g_held = {};
  SETUPREADY_Begin({&g_screen, PrepareMatch});
  for (int user = 0; user < kLocalControllers; ++user)
    GAMEOPT_SetControllers(kControllerToNoSide, OwnSlot(user));
  MP_SetReadyDone(0);
  g_screen.Load();
  ReadPlaces();
  ReadTeams();
  CreateControls();
  g_screen.AddToolbar(MPSETUP_OnToolBarMSG);
  ShowAll();
  g_screen.Show(kWipeInFromRight);
}
