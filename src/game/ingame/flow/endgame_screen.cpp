// The end of the game over the finished match: what to look at before the match is left, and in a
// network game what the two machines play next.
#include "game/audio/music.h"
#include "game/base/game_mode.h"
#include "game/base/screen.h"
#include "game/base/text_table.h"
#include "game/frontend/screen/skeleton.h"
#include "game/frontend/screen_switch.h"
#include "game/ingame/flow/in_game_menus.h"
#include "game/ingame/flow/ready_popup.h"
#include "game/ingame/ingame_screens.h"
#include "game/settings/game_options.h"
#include "game/state/game_setup.h"
#include "game/state/match_setup.h"
#include "game/state/messages.h"
#include "game/state/team_record.h"
#include "layouts/endgame.h"

namespace {

using namespace layouts::endgame;

constexpr int kChoicePlayerOfGame = kChoiceMenu + 1;
constexpr int kChoiceContinue = kChoiceMenu + 2;

// In a network game: a new pair of teams, or the same again.
constexpr int kOptionNextGame = 52;
constexpr const char* kNextGameTexts[] = {"TXT_PICKNEWTEAMS", "TXT_PLAYAGAIN"};

constexpr InGameExit kExits[] = {{kReplayButton, kScreenReplay},
                                 {kPlayerButton, kScreenPlayerOfGame}};

// Buttons that a layout of this screen may have beside those: the match again, the shot chart and
// the players' statistics.
constexpr int kAgainButton = 1, kShotChartButton = 4, kStatisticsButton = 5;

int NextScreen(int choice);
void OnMessage(HWND, UINT message, WPARAM wparam, LPARAM lparam);

Screen g_screen({.name = "endgame", .on_message = OnMessage, .next_screen = NextScreen});

InGameSide g_sides[2];  // home, away

// The final score, the away side first as the broadcast gives it.
void CreateScore() {
  INGAME_FormatSide(MATCHSETUP.away_team, TEAMRECS[1], &g_sides[1]);
  INGAME_FormatSide(MATCHSETUP.home_team, TEAMRECS[0], &g_sides[0]);
  LAYMAN_CreateText(g_screen, kAwayName, g_sides[1].name);
  LAYMAN_CreateText(g_screen, kAwayScore, g_sides[1].score);
  LAYMAN_CreateText(g_screen, kHomeName, g_sides[0].name);
  LAYMAN_CreateText(g_screen, kHomeScore, g_sides[0].score);
}

void ShowNextGame() {
  LAYMAN_SetText(g_screen, kNextGame, TEXT_Get(kNextGameTexts[GAMEOPT_Get(kOptionNextGame) != 0]));
}

void OnNextGame(int) { GAMEOPT_Set(kOptionNextGame, GAMEOPT_Get(kOptionNextGame) ? 0 : 1); }

void OnButton(int object) { g_screen.Leave(object, kWipeOutToLeft); }

void OnToolbar(int button) {
  if (button == kToolbarNext) {
    if (!INGAME_SendReady(g_screen)) g_screen.Leave(kChoiceContinue, kWipeOutToBottom);
    return;
  }
  if (GAMESETUP.mode == kModeMultiplayer) return INGAME_AskDisconnect(g_screen);
  g_screen.Leave(kChoicePlayerOfGame, kWipeOutToRight);
}

void OnMenu(int screen) { INGAME_LeaveForMenu(g_screen, screen); }

void OnPopupClosed(int result) { INGAME_AfterReadyPopup(g_screen, result, kChoiceContinue); }

void OnMessage(HWND, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kMsgOptionChanged && static_cast<int>(wparam) == kOptionNextGame &&
      GAMESETUP.mode == kModeMultiplayer)
    return ShowNextGame();
  if (message == kMsgConnectionLost) {
    if (READYPOPUP_IsOpen()) READYPOPUP_Close(0);
    if (SCREEN_IsAsking()) return;
    INGAME_LeaveNetworkGame();
    INGAME_SetMenuTarget(kScreenDisconnected);
    return g_screen.Leave(kChoiceMenu, kWipeOutToLeft);
  }
  READYPOPUP_OnMessage(message, wparam, lparam);
}

int NextScreen(int choice) {
  switch (choice) {
    case kChoiceContinue:
      // Both machines play again with the same teams once both are ready.
      if (GAMESETUP.mode == kModeMultiplayer) INGAME_EndMatch(GAMEOPT_Get(kOptionNextGame) != 0);
      return kScreenResumeMatch;
    case kChoicePlayerOfGame: return kScreenPlayerOfGame;
    case kChoiceMenu: return INGAME_MenuTarget();
    case kAgainButton: INGAME_EndMatch(1); return kScreenResumeMatch;
    case kShotChartButton: return kScreenShotChart;
    case kStatisticsButton: return kScreenLeaguePlayerStats;
    case kReplayButton: INGAME_FadeMusicOut(); return kScreenReplay;
    default: return INGAME_ExitScreen(kExits, choice);
  }
}

}  // namespace

void ENDGAME_Enter() {
  if (SCREEN_GetPrevious() == kScreenReplay) Music_PlaySong(nullptr);
  if (g_screen.IsBuilt()) return g_screen.Resume();
  g_screen.Load();
  LAYMAN_CreateBanner(g_screen, kTitle);
  CreateScore();
  INGAME_CreateExits(g_screen, kExits, Clicked<OnButton>);
  if (GAMESETUP.mode == kModeMultiplayer) {
    INGAME_ResetReady();
    LAYMAN_CreateText(g_screen, kNextGame, nullptr, 0, nullptr, Pressed<OnNextGame>);
    ShowNextGame();
  }
  g_screen.AddToolbar(OnToolbar, OnMenu);
  TOOLBAR_Command(kToolbarDisable, kToolbarStatsBit | kToolbarSaveBit);
  if (GAMEMODE_IsLeague()) TOOLBAR_Command(kToolbarDisable, kToolbarMainBit);
  if (!SCREEN_GetEntry(kScreenPlayerOfGame) && GAMESETUP.mode != kModeMultiplayer)
    TOOLBAR_Command(kToolbarDisable, kToolbarBackBit);
  READYPOPUP_SetClosed(OnPopupClosed);
  g_screen.Show(kWipeInFromRight);
}
