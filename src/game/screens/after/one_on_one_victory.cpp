// The end of a one-on-one game, while the match is still loaded: both players, seven rows of their
// figures, and the choices of a rematch. The end pop-up over it, and the ready pop-up of a network
// game, come back to it with the choice made.
#include <cstring>
#include <utility>

#include "game/base/format.h"
#include "game/base/network_game.h"
#include "game/base/screen.h"
#include "game/base/text_table.h"
#include "game/frontend/frame.h"
#include "game/frontend/screen/skeleton.h"
#include "game/frontend/screen_switch.h"
#include "game/ingame/flow/in_game_menus.h"
#include "game/ingame/flow/ready_popup.h"
#include "game/match/box_score.h"
#include "game/match/loop/match_loop.h"
#include "game/render/player/player_figures.h"
#include "game/screens/after/after_entries.h"
#include "game/screens/after/stat_grid.h"
#include "game/settings/game_options.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "game/state/messages.h"
#include "game/state/stat_line.h"
#include "game/state/team_record.h"
#include "layouts/end1on1.h"
#include "layouts/vict1on1.h"
#include "platform/window_messages.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/memory/memory.h"
#include "vaun/display/main_window.h"

namespace {

namespace vict = layouts::vict1on1;

enum Column { kAwayColumn, kLabelColumn, kHomeColumn };
enum Rematch { kRematchWinner, kRematchShoot, kRematchNewPlayers };

constexpr int kRowCount = 7;
constexpr int kCellSize = 256;
constexpr int kHomeTotals = 0;
constexpr int kAwayTotals = 5;
constexpr int16_t kHomeBall = 0;
constexpr int16_t kAwayBall = 5;
constexpr int16_t kShootForBall = -1;

struct Row {
  const char* label;
  int made;
  int attempts;  // -1 for a count
};
constexpr Row kRows[kRowCount] = {
    {"TXT_SCORE", kStatPoints, -1},
    {"TXT_FG", kStatTwosMade, kStatTwosAttempted},
    {"TXT_3PTFG", kStatThreesMade, kStatThreesAttempted},
    {"TXT_REBOUNDS", kStatRebounds, -1},
    {"TXT_BLOCKS", kStatBlocks, -1},
    {"TXT_STEALS", kStatSteals, -1},
    {"TXT_FOULS", kStatFouls, -1},
};

constexpr const char* kRematchKeys[] = {"TXT_REMATCHWINNER", "TXT_REMATCHSHOOT",
                                        "TXT_SELECTNEWPLAYERS"};

// The block that lives while the screen is open, also under its pop-ups.
struct VICT1ON1VARS {
  SETEAM awayteam;
  SETEAM hometeam;
  SEPLAYER awayplayer;  // the first of each roster
  SEPLAYER homeplayer;
  char awaytext[kRowCount][kCellSize];
  char hometext[kRowCount][kCellSize];
  int pendingmessage;  // the end pop-up's choice, acted on when the screen is back
};
VICT1ON1VARS* g_vars;
char g_rowLabels[kRowCount][kCellSize];
char g_cellBuffer[kCellSize];

bool IsMultiplayer() { return GAMESETUP.mode == kModeMultiplayer; }

// Over the match the players' figures borrowed the match's actors, and its finest body.
void VICT1ON1_Free() {
  MEM_free(std::exchange(g_vars, nullptr));
  if (!g_bInMatch) return;
  const ScopedLock lock(FELOCK);
  PLRMODEL_Release();
  PLRMODEL_FreeCommon();
}

void VICT1ON1_Exit(int message) {
  VICT1ON1_Free();
  switch (message) {
    case kMsgRematchWinnersBall:
      // Equal scores give the away side the ball.
      GAMESETUP.oneononeball =
          static_cast<uint16_t>(TEAMRECS[1].score) < static_cast<uint16_t>(TEAMRECS[0].score)
              ? kHomeBall
              : kAwayBall;
      [[fallthrough]];
    case kMsgRematchShootForBall:
      if (message == kMsgRematchShootForBall) GAMESETUP.oneononeball = kShootForBall;
      MATCHSETUP.restartmatch = 1;
      MATCHGLOBALS.matchover = 1;
      GAME_RequestRestart();
      return;
    case kMsgSelectNewPlayers:
      MATCHSETUP.restartmatch = 0;
      MATCHGLOBALS.matchover = IsMultiplayer() ? 0 : 1;
      SCREEN_SetRunning(false);
      SCREEN_SetPendingNext(IsMultiplayer() ? kScreenMultiplayerOneOnOne : kScreenOneOnOneSetup);
      return;
    default: return;
  }
}

int VICT1ON1_NextScreen(int message) {
  if (message == kMsgSelectNewPlayers) return SCREEN_GetCurrent();
  if (message == kChoiceConnectionLost) return kScreenDisconnected;
  return kScreenResumeMatch;
}

void VICT1ON1_EnterDone() {
  if (const int message = std::exchange(g_vars->pendingmessage, 0))
    PostMessageA(GRAPH_gethwnd(), message, 0, 0);
}

void VICT1ON1_OnGlobalMsg(HWND, UINT message, WPARAM wparam, LPARAM lparam);
void VICT1ON1_OnOption(int option);

Screen g_screen({.name = "vict1on1",
                 .texts = "1on1vict",
                 .on_shown = VICT1ON1_EnterDone,
                 .on_message = VICT1ON1_OnGlobalMsg,
                 .on_option = VICT1ON1_OnOption,
                 .on_exit = VICT1ON1_Exit,
                 .next_screen = VICT1ON1_NextScreen});

void VICT1ON1_Leave(int message) { g_screen.Leave(message, kWipeOutToLeft); }

void VICT1ON1_OnGlobalMsg(HWND, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case kMsgConnectionLost:
      if (READYPOPUP_IsOpen()) READYPOPUP_Close(0);
      INGAME_LeaveNetworkGame();
      if (g_screen.IsBuilt()) g_screen.Leave(kChoiceConnectionLost, kWipeOutToLeft);
      return;
    case kMsgReadyChanged:
    case kMsgBothReady: READYPOPUP_OnMessage(message, wparam, lparam); return;
    case kMsgRematchWinnersBall:
    case kMsgRematchShootForBall:
    case kMsgSelectNewPlayers:
    case kMsgLeaveOneOnOne: return VICT1ON1_Leave(static_cast<int>(message));
    default: return;
  }
}

const char* RematchText() {
  const int choice = GAMEOPT_Get(kOptionRematch);
  return TEXT_Get(kRematchKeys[choice >= 0 && choice < 3 ? choice : 0]);
}

void VICT1ON1_OnOption(int option) {
  if (option == kOptionRematch && g_screen.IsBuilt())
    LAYMAN_SetText(g_screen, vict::kRematch, RematchText());
}

void VICT1ON1_OnRematchClick(int) {
  GAMEOPT_Set(kOptionRematch, (GAMEOPT_Get(kOptionRematch) + 1) % 3);
}

void VICT1ON1_Fill() {
  VICT1ON1VARS& vars = *g_vars;
  vars.awayteam = MATCHSETUP.away_team;
  vars.hometeam = MATCHSETUP.home_team;
  vars.awayplayer = MATCHSETUP.away.players[0];
  vars.homeplayer = MATCHSETUP.home.players[0];
  for (int row = 0; row < kRowCount; ++row) {
    const Row& r = kRows[row];
    for (const int side : {kHomeTotals, kAwayTotals}) {
      int made = 0, attempts = 0;
      STAT_TeamTotals(side, kBoxScoreGame, r.made, &made, r.attempts,
                      r.attempts < 0 ? nullptr : &attempts);
      char* text = side == kHomeTotals ? vars.hometext[row] : vars.awaytext[row];
      if (r.attempts < 0)
        TEXT_Format({text, kCellSize}, "%d", made);
      else
        TEXT_Format({text, kCellSize}, "%d/%d", made, attempts);
    }
    TEXT_Format(g_rowLabels[row], "%s", TEXT_Get(r.label));
  }
}

const char* VICT1ON1_ColDispFunc(KOVDGRIDDATA*, VODGRIDCOLUMN* column, int row) {
  if (row > kRowCount - 1) {
    ERROR_abort("row=%d\n", row);
    return nullptr;
  }
  if (row < 0 || !g_vars) return nullptr;
  const char* text = column->id == kAwayColumn    ? g_vars->awaytext[row]
                     : column->id == kLabelColumn ? g_rowLabels[row]
                                                  : g_vars->hometext[row];
  return TEXT_Format(g_cellBuffer, "%s", text);
}

void VICT1ON1_OnToolBarMSG(int button) {
  if (button == kToolbarNext) {
    // Both machines play what the rematch choice says once both are ready.
    if (INGAME_SendReady(g_screen)) return;
    LAYMAN_DisableLayout(g_screen);
    return SCREEN_Set(kScreenOneOnOneEnd);
  }
  if (button == kToolbarBack && MP_IsActive()) INGAME_AskDisconnect(g_screen);
}

void CreateGrid() {
  static_cast<lminst*>(g_screen)->objects[vict::kGrid].style |=
      VOGRIDSTYLE_SEPARATORS | VOGRIDSTYLE_BANDS | VOGRIDSTYLE_SELECTROWS;
  LAYMAN_CreateDataGrid(g_screen, vict::kGrid, kRowCount, /*header_rows=*/0, 0, 0, 0, nullptr,
                        nullptr, nullptr, "vict1on1.gcd");
  STATGRID_AddColumns(g_screen, vict::kGrid, {kAwayColumn, kLabelColumn, kHomeColumn}, kLabelColumn,
                      VICT1ON1_ColDispFunc);
}

// The end pop-up

namespace end = layouts::end1on1;

constexpr int kEndButtons[] = {end::kWinnerButton, end::kShootButton, end::kPlayersButton,
                               end::kLeaveButton, end::kCancelButton};

Screen g_endPopup({.name = "end1on1", .texts = "endgame", .shape = ScreenShape::kOverlay});

void END1ON1_OnButtonMSG(int button) {
  int message = kMsgStayOnVictory;
  switch (button) {
    case end::kLeaveButton: message = kMsgLeaveOneOnOne; break;
    case end::kShootButton: message = kMsgRematchShootForBall; break;
    case end::kWinnerButton: message = kMsgRematchWinnersBall; break;
    case end::kPlayersButton: message = kMsgSelectNewPlayers; break;
    default: break;
  }
  if (g_vars) g_vars->pendingmessage = message;
  g_endPopup.Leave(kChoiceBack, kWipeCut);
}

// Once both machines are ready the screen is left by the rematch choice that they share.
void ReadyPopup_Closed(int result) {
  if (result != 1) return LAYMAN_EnableLayout(g_screen);
  LAYMAN_DisableLayout(g_screen);
  const int rematch = GAMEOPT_Get(kOptionRematch);
  MATCHSETUP.restartmatch = rematch == kRematchWinner || rematch == kRematchShoot;
  VICT1ON1_Leave(rematch == kRematchWinner  ? kMsgRematchWinnersBall
                 : rematch == kRematchShoot ? kMsgRematchShootForBall
                                            : kMsgSelectNewPlayers);
}

}  // namespace

void VICT1ON1_Enter() {
  if (g_screen.IsBuilt()) return g_screen.Show(kWipeCut, kLayoutScreen);
  if (!g_vars) g_vars = static_cast<VICT1ON1VARS*>(MEM_alloc("vict1on1vars", sizeof *g_vars, 0));
  // Without its block the screen has nothing to show: the game goes on as if it had been left.
  if (!g_vars) return SCREEN_Set(kScreenResumeMatch);
  std::memset(g_vars, 0, sizeof *g_vars);
  g_screen.Load();
  {
    const ScopedLock lock(FELOCK);
    VICT1ON1_Fill();
    if (g_bInMatch) PLRMODEL_LoadCommon();
  }
  LAYMAN_CreateBanner(g_screen, vict::kTitle);
  if (IsMultiplayer())
    LAYMAN_CreateText(g_screen, vict::kRematch, RematchText(), 0, nullptr,
                      Pressed<VICT1ON1_OnRematchClick>);
  // Over the match each portrait's figure is the match's actor of its place in the order made:
  // the first is the home player's own, who plays on, and the second a bench actor of the home
  // side, whom the court does not show, dressed as the away player. So each keeps his kit, on the
  // court and in his portrait.
  LAYMAN_CreatePortrait(g_screen, vict::kHomePortrait, nullptr, &g_vars->hometeam,
                        &g_vars->homeplayer, nullptr);
  LAYMAN_CreatePortrait(g_screen, vict::kAwayPortrait, nullptr, &g_vars->awayteam,
                        &g_vars->awayplayer, nullptr);
  CreateGrid();
  g_screen.AddToolbar(VICT1ON1_OnToolBarMSG);
  TOOLBAR_Command(kToolbarDisable,
                  IsMultiplayer() ? kToolbarMenuBits : kToolbarMenuBits | kToolbarBackBit);
  READYPOPUP_SetClosed(ReadyPopup_Closed);
  INGAME_ResetReady();
  g_screen.Show(kWipeInFromRight);
}

void END1ON1_Enter() {
  if (g_endPopup.IsBuilt()) ERROR_abort("endpoplay == NULL");
  g_endPopup.Load();
  g_endPopup.CreateTexts({end::kTitle});
  for (const int button : kEndButtons)
    LAYMAN_CreateButton(g_endPopup, button, nullptr, nullptr, Clicked<END1ON1_OnButtonMSG>);
  g_endPopup.Show(kWipeCut);
}
