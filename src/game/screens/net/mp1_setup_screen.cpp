// The set-up of a one-on-one network game: each player picks his own player from the league and
// sends him to the other machine, sees the other's pick, chooses his controller and agrees on the
// rules, which go through the shared options as on the five-on-five set-up.

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

#include "game/base/format.h"
#include "game/base/network_game.h"
#include "game/base/text_table.h"
#include "game/frontend/screen/skeleton.h"
#include "game/league/match/match_teams.h"
#include "game/league/players/player_text.h"
#include "game/league/tables/players.h"
#include "game/league/tables/teams.h"
#include "game/net/packets.h"
#include "game/net/session.h"
#include "game/screens/net/net_entries.h"
#include "game/screens/net/setup_ready.h"
#include "game/screens/net/setup_rules.h"
#include "game/screens/setup/controllers/local_controllers.h"
#include "game/screens/setup/players/player_picker.h"
#include "game/settings/game_options.h"
#include "game/state/felock.h"
#include "game/state/match_setup.h"
#include "game/state/messages.h"
#include "layouts/mp1setup.h"
#include "platform/text.h"
#include "vaun/net/connection/connection.h"

namespace {

using namespace layouts::mp1setup;

constexpr int kLinkTimeout = 1200;
constexpr uint32_t kPlayerBlock = 3;
constexpr RuleCheck kChecks[] = {
    {kComputerAssistBox, kOptionComputerAssist},
    {kSlowMotionBox, kOptionSlowMotion},
    {kMomentumBox, kOptionMomentum},
    {kOutOfBoundsBox, kOptionOutOfBounds},
    {kTravelingBox, kOptionTraveling},
    {kGoaltendingBox, kOptionGoaltending},
};

constexpr RuleSlider kSlides[] = {
    {kAutoReplay, kOptionAutoReplay, 127, 20, 16},
    {kDefensiveFouls, kOptionDefensiveFouls, 9, 3, 1},
    {kCharging, kOptionCharging, 9, 3, 1},
};

// A button that steps its option through values, each with its text.
struct Choice {
  Object button;
  GameOption option;
  std::vector<int> values;
  std::vector<const char*> names;  // none: the value is shown as a number
};
const Choice kChoices[] = {
    {kCourt, kOptionCourt, {1, 2}, {"TXT_DAYTIME", "TXT_NIGHTTIME"}},
    {kStyle, kOptionStyle, {0, 1}, {"TXT_ARCADE", "TXT_SIMULATION"}},
    {kPointsToWin, kOptionPointsToWin, {11, 15, 21}, {}},
    {kPossession, kOptionPossession, {0, 1, 2}, {"TXT_LOSEROUT", "TXT_WINNEROUT", "TXT_AFTER3"}},
    {kShotControl, kOptionShotControl, {0, 1}, {"TXT_CPU", "TXT_USER"}},
    {kSkill,
     kOptionSkill,
     {0, 1, 2, 3},
     {"TXT_ROOKIE", "TXT_STARTER", "TXT_ALL_STAR", "TXT_SUPERSTAR"}},
};

// Which options and record are this machine's. The host plays the home side.
struct Role {
  GameOption own_team, own_player, other_team, other_player;
  int controller_command;
  SEPLAYER* own_record;
  SEPLAYER* other_record;
};

Role g_role;
PickerState g_picker;
PickedPlayer g_own = {.portrait = kOwnPortrait, .name = kOwnName};
SEPLAYER g_other;
SETEAM g_otherTeam;
int g_user;

void MP1SETUP_EnterDone();
void MP1SETUP_OnGlobalMsg(HWND, UINT message, WPARAM wparam, LPARAM lparam);
void MP1SETUP_OnOption(int option);
void MP1SETUP_Exit(int choice);

Screen g_screen({.name = "mp1setup",
                 .texts = "mpsetup",
                 .on_shown = MP1SETUP_EnterDone,
                 .on_message = MP1SETUP_OnGlobalMsg,
                 .on_option = MP1SETUP_OnOption,
                 .on_exit = MP1SETUP_Exit,
                 .next_screen = SETUPREADY_NextScreen});

Role RoleOfThisMachine() {
  if (MP_IsHost())
    return {kOptionHomeTeam,
            kOptionFirstPlayer,
            kOptionAwayTeam,
            kOptionSecondPlayer,
            kControllerToHome,
            &MATCHSETUP.network_home_player,
            &MATCHSETUP.network_away_player};
  return {kOptionAwayTeam,
          kOptionSecondPlayer,
          kOptionHomeTeam,
          kOptionFirstPlayer,
          kControllerToAway,
          &MATCHSETUP.network_away_player,
          &MATCHSETUP.network_home_player};
}

// Showing

void MP1SETUP_ShowTexts() {
  // A button keeps its text by pointer, so each number has a place of its own.
  static char numbers[std::size(kChoices)][12];
  for (size_t n = 0; n < std::size(kChoices); ++n) {
    const Choice& choice = kChoices[n];
    const int value = GAMEOPT_Get(choice.option);
    const auto at = std::ranges::find(choice.values, value);
    const size_t index = at != choice.values.end() ? at - choice.values.begin() : 0;
    if (!choice.names.empty()) {
      LAYMAN_SetText(g_screen, choice.button, TEXT_Get(choice.names[index]));
      continue;
    }
    std::snprintf(numbers[n], sizeof numbers[n], "%d", choice.values[index]);
    LAYMAN_SetText(g_screen, choice.button, numbers[n]);
  }
  LAYMAN_SetText(g_screen, kOwnName, g_own.player.NAME);
  LAYMAN_SetPortrait(g_screen, kOwnPortrait, &g_own.team, &g_own.player);
  LAYMAN_SetText(g_screen, kOtherName, g_other.NAME);
  char rating[8];
  static char text[40];
  se_playr_rating(kOverallRating, &g_other, rating, sizeof rating);
  LAYMAN_SetText(g_screen, kOtherRating, TEXT_Format(text, TEXT_Get("TXT_RATING_s"), rating));
}

void MP1SETUP_ShowSliders() { SETUPRULES_ShowSliders(g_screen, kSlides); }

void MP1SETUP_ShowChecks() { SETUPRULES_ShowChecks(g_screen, kChecks); }

void MP1SETUP_ShowController() {
  LAYMAN_SetGenericArt(g_screen, kController, "miscfe", kControllerIconFiles[g_user],
                       CONTROLLER_IconShape(g_user));
}

void MP1SETUP_OnOption(int option) {
  switch (option) {
    case kOptionShotControl:
    case kOptionStyle:
    case kOptionSkill:
    case kOptionPossession:
    case kOptionPointsToWin:
    case kOptionCourt: return MP1SETUP_ShowTexts();
    case kOptionDefensiveFouls:
    case kOptionCharging:
    case kOptionAutoReplay: return MP1SETUP_ShowSliders();
    case kOptionControllerSide: return MP1SETUP_ShowController();
    default:
      if (SETUPRULES_IsChecked(kChecks, option)) MP1SETUP_ShowChecks();
  }
}

// Changing

// Steps to the next user who has something to play with, and gives him this machine's side.
void MP1SETUP_NextController() {
  for (int step = 1; step <= kLocalControllers; ++step) {
    const int user = (g_user + step) % kLocalControllers;
    if (!CONTROLLER_IsUsable(user)) continue;
    g_user = user;
    GAMEOPT_SetControllers(g_role.controller_command, CONTROLLER_SlotIndex(user));
    break;
  }
  MP1SETUP_ShowController();
}

void OnCheck(int box) { SETUPRULES_Toggle(kChecks, box); }

void OnChoice(int button) {
  const auto choice = std::ranges::find(kChoices, button, &Choice::button);
  if (choice == std::end(kChoices)) return;
  const auto at = std::ranges::find(choice->values, GAMEOPT_Get(choice->option));
  const size_t next = at != choice->values.end() ? (at - choice->values.begin() + 1) : 0;
  GAMEOPT_Set(choice->option, choice->values[next % choice->values.size()]);
}

void OnSlider(KOVSLIDERDATA* slider, int code) {
  if (code != SB_THUMBTRACK) SETUPRULES_Slide(kSlides, slider->id, slider->position);
}

void OnOwnTeam(int team) {
  if (team >= 0) GAMEOPT_Set(g_role.own_team, team);
}

// Sends the player of a row to the other machine; he is this machine's once that is acknowledged.
void SendPlayer(int row) {
  if (row < 0 || MPPKT_IsSendingBlock(kPlayerBlock)) return;
  PickedPlayer picked = {.portrait = kOwnPortrait, .name = kOwnName};
  {
    const ScopedLock lock(FELOCK);
    se_playr_goto_nth(row);
    se_playr_read(&picked.player, 1);
  }
  *g_role.own_record = picked.player;
  g_screen.SetEnabled({kSendButton, kGrid}, false);
  MPPKT_StartBlockSend(kPlayerBlock);
}

void OnSend(int) { SendPlayer(PICKER_SelectedRow()); }

void TakeOwnPlayer() {
  g_own.ReadById(g_role.own_record->PLAYERID);
  GAMEOPT_Set(g_role.own_player, g_own.player.PLAYERID);
  g_screen.SetEnabled({kSendButton, kGrid}, true);
  MP1SETUP_ShowTexts();
}

void ReadTeamOf(const SEPLAYER& player, SETEAM* team) {
  const ScopedLock lock(FELOCK);
  if (!league::ReadTeam(player.TEAM, team)) *team = {};
}

void TakeOtherPlayer() {
  g_other = *g_role.other_record;
  ReadTeamOf(g_other, &g_otherTeam);
  MP1SETUP_ShowTexts();
}

// Going

void PrepareMatch() {
  GAMESETUP.oneonone = 1;
  GAMEOPT_Set(g_role.own_player, g_own.player.PLAYERID);
  GAMEOPT_Set(g_role.other_player, g_other.PLAYERID);
  se_load_match_teams(g_own.team.TEAMNUM, g_otherTeam.TEAMNUM);
  MATCHSETUP.exhibhome = MATCHSETUP.home_team.TEAMNUM;
  MATCHSETUP.exhibaway = MATCHSETUP.away_team.TEAMNUM;
}

void MP1SETUP_OnGlobalMsg(HWND, UINT message, WPARAM wparam, LPARAM) {
  if (SETUPREADY_OnMessage(message, wparam, 0)) return;
  switch (message) {
    case kMsgBlockAcknowledged:
      if (wparam == kPlayerBlock) TakeOwnPlayer();
      return;
    case kMsgBlockReceived:
      if (wparam == kPlayerBlock) TakeOtherPlayer();
      return;
    case kMsgConnectionLost: return SETUPREADY_Lost();
    case kMsgRulesReceived:  // the host's, in place of this machine's own
      MP1SETUP_ShowTexts();
      MP1SETUP_ShowSliders();
      return MP1SETUP_ShowChecks();
  }
}

void MP1SETUP_OnToolBarMSG(int choice) {
  if (choice == kChoiceNext) return MP_SendReady(1);
  SETUPREADY_AskDisconnect();
}

void MP1SETUP_EnterDone() {}

void MP1SETUP_Exit(int choice) {
  PICKER_Free();
  SETUPREADY_Exit(choice);
}

// Entering

void CreateControls() {
  g_screen.CreateTexts({kOwnNickname, kOtherNickname, kOtherName, kOtherRating, kStyleLabel,
                        kSkillLabel, kShotControlLabel, kCourtLabel, kPointsToWinLabel,
                        kPossessionLabel, kAutoReplayLabel, kDefensiveFoulsLabel, kChargingLabel,
                        kComputerAssistLabel, kSlowMotionLabel, kMomentumLabel, kOutOfBoundsLabel,
                        kTravelingLabel, kGoaltendingLabel});
  g_own.Create(g_screen, nullptr);
  for (const Choice& choice : kChoices)
    LAYMAN_CreateButton(g_screen, choice.button, "", nullptr, Clicked<OnChoice>);
  for (const RuleSlider& slide : kSlides)
    LAYMAN_CreateSliderEx(g_screen, slide.slider, 0, slide.highest, slide.page, slide.line, nullptr,
                          nullptr, OnSlider, nullptr);
  for (const RuleCheck& check : kChecks)
    LAYMAN_CreateCheckbox(g_screen, check.box, Pressed<OnCheck>, 0);
  g_screen.CreateButtons({kSendButton}, Clicked<OnSend>);
  LAYMAN_CreateGenericArt(g_screen, kController, 0, [](KOVGENARTDATA*, UINT message, int, int) {
    if (message == WM_LBUTTONDOWN) MP1SETUP_NextController();
  });
  SETUPRULES_ShowNicknames(g_screen, kOwnNickname, kOtherNickname);
}

}  // namespace

void MP1SETUP_Enter() {
  CONNpackettimeout = kLinkTimeout;
  for (int user = 0; user < kLocalControllers; ++user)
    GAMEOPT_SetControllers(kControllerToNoSide, CONTROLLER_SlotIndex(user));
  MP_SetReadyDone(0);
  g_role = RoleOfThisMachine();
  SETUPREADY_Begin({&g_screen, PrepareMatch});
  GAMEOPT_SetControllers(kControllerToNoPosition, kAllControllers);
  PICKER_Load(g_screen,
              {.column_file = "mp1setup.gcd",
               .row_slider = kRowSlider,
               .column_slider = kColumnSlider,
               .on_double_click = SendPlayer,
               .title = kTitle,
               .grid = kGrid,
               .team = kTeam,
               .team_list = kTeamList,
               .league_teams_only = true,
               .on_toolbar = MP1SETUP_OnToolBarMSG,
               .on_team = OnOwnTeam},
              &g_picker);
  g_other = *g_role.other_record;
  ReadTeamOf(g_other, &g_otherTeam);
  g_own.ReadById(g_role.own_record->PLAYERID);
  PICKER_SelectPlayer(g_own.player.PLAYERID);
  CreateControls();
  g_user = kLocalControllers - 1;
  MP1SETUP_NextController();
  MP1SETUP_ShowTexts();
  MP1SETUP_ShowSliders();
  MP1SETUP_ShowChecks();
  g_screen.Show(kWipeInFromRight);
}
