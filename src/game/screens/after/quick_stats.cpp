// The two teams' figures after each period, shown over the suspended match after the end-of-period
// banner. It leads on to the key players at half time, to the player of the game at the end, and
// otherwise back to the match.
#include "game/audio/commentary/play_by_play.h"
#include "game/audio/match_effects.h"
#include "game/audio/speech/speech_banks.h"
#include "game/base/format.h"
#include "game/base/screen.h"
#include "game/base/text_table.h"
#include "game/frontend/screen/skeleton.h"
#include "game/ingame/flow/in_game_menus.h"
#include "game/ingame/flow/ready_popup.h"
#include "game/screens/after/after_entries.h"
#include "game/screens/after/stat_grid.h"
#include "game/screens/after/stat_lines.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "game/state/messages.h"
#include "layouts/qstats.h"

namespace {

using namespace layouts::qstats;

enum Column { kHomeColumn, kAwayColumn, kLabelColumn };
enum Side { kHome, kAway };

constexpr int kRowCount = 14;

bool AtHalfOrEnd() {
  return MATCHGLOBALS.matchstop == kStopHalfTime || MATCHGLOBALS.matchstop == kStopEndOfGame;
}

void QSTATS_Exit(int) {
  SPEECH_StopAll();
  SPEECH_StopTask();
}

int QSTATS_NextScreen(int choice) {
  if (choice == kChoiceConnectionLost) return kScreenDisconnected;
  if (choice != kChoiceNext) return kScreenEqualScore;
  if (MATCHGLOBALS.matchstop == kStopEndOfGame) return kScreenPlayerOfGame;
  return MATCHGLOBALS.matchstop == kStopHalfTime ? kScreenKeyPlayers : kScreenResumeMatch;
}

// The commentators' lines of the screen: a look at the numbers, or the final buzzer at the end.
constexpr int kNumbersLine = 55, kFinalBuzzerLine = 60;

void QSTATS_EnterDone() {
  Sound_Pause();
  PBP_ScreenLines(MATCHGLOBALS.matchstop == kStopEndOfGame ? kFinalBuzzerLine : kNumbersLine);
}

void QSTATS_OnGlobalMsg(HWND, UINT message, WPARAM wparam, LPARAM lparam);

Screen g_screen({.name = "qstats",
                 .on_shown = QSTATS_EnterDone,
                 .on_message = QSTATS_OnGlobalMsg,
                 .on_exit = QSTATS_Exit,
                 .next_screen = QSTATS_NextScreen});

void QSTATS_LeaveForMatch(int choice) {
  if (choice == kChoiceBack || AtHalfOrEnd()) return g_screen.Leave(choice, kWipeOutToLeft);
  g_screen.Leave(choice, kWipeOutToBottom, kLayoutScreen | kLayoutToolbar);
}

void QSTATS_OnReadyPopupClosed(int result) {
  if (result == 1) return QSTATS_LeaveForMatch(kChoiceNext);
  LAYMAN_EnableLayout(g_screen);
}

void QSTATS_OnGlobalMsg(HWND, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != kMsgConnectionLost) {
    READYPOPUP_OnMessage(message, wparam, lparam);
    return;
  }
  if (READYPOPUP_IsOpen()) READYPOPUP_Close(0);
  INGAME_LeaveNetworkGame();
  g_screen.Leave(kChoiceConnectionLost, kWipeOutToLeft);
}

PeriodList g_periods;
// Each row's label and the two sides' values, built for the current period. Under FELOCK.
struct Line {
  const char* label;
  char value[2][10];
};
Line g_lines[kRowCount];

void QSTATS_BuildLines() {
  const std::span<const StatRow> rows = STATLINE_Rows(/*player_of_game=*/false);
  for (size_t i = 0; i < rows.size(); ++i) {
    g_lines[i].label = TEXT_Get(rows[i].label);
    for (const Side side : {kHome, kAway})
      STATLINE_TeamValue(g_lines[i].value[side], rows[i], side, g_periods.Block());
  }
}

const char* QSTATS_ColDispFunc(KOVDGRIDDATA*, VODGRIDCOLUMN* column, int row) {
  if (row < 0 || row >= kRowCount) return nullptr;
  switch (column->id) {
    case kHomeColumn: return g_lines[row].value[kHome];
    case kAwayColumn: return g_lines[row].value[kAway];
    default: return g_lines[row].label;
  }
}

void QSTATS_ChoosePeriod(int entry) {
  {
    const ScopedLock lock(FELOCK);
    g_periods.current = entry;
    QSTATS_BuildLines();
  }
  LAYMAN_MarkGridDirty(g_screen, kGrid);
}

Selector Period() {
  return STATLINE_PeriodSelector(g_periods, kPeriod, kPeriodList, QSTATS_ChoosePeriod);
}

void QSTATS_OnPeriodButton(KOVMLTIBUTDATA*, int code) { Period().Handle(g_screen, code); }

// Back to the match after a period, in a network game once both machines are ready; half time
// and the end of the game have their own screens for that.
void QSTATS_OnToolBarMSG(int choice) {
  if (choice == kChoiceNext && !AtHalfOrEnd() && INGAME_SendReady(g_screen)) return;
  QSTATS_LeaveForMatch(choice);
}

}  // namespace

void QSTATS_Enter() {
  {
    const ScopedLock lock(FELOCK);
    g_periods = STATLINE_BuildPeriods(PeriodsOf::kQuickStats);
    QSTATS_BuildLines();
  }
  g_screen.Load();
  LAYMAN_CreateBanner(g_screen, kTitle);
  LAYMAN_CreateLogo(g_screen, kHomeLogo, nullptr, &MATCHSETUP.home_team, nullptr);
  LAYMAN_CreateLogo(g_screen, kAwayLogo, nullptr, &MATCHSETUP.away_team, nullptr);
  Period().Create(g_screen, QSTATS_OnPeriodButton);
  static_cast<lminst*>(g_screen)->objects[kGrid].style |=
      VOGRIDSTYLE_SELECTIONINVIEW | VOGRIDSTYLE_SEPARATORS | VOGRIDSTYLE_BANDS;
  LAYMAN_CreateDataGrid(g_screen, kGrid, kRowCount, /*header_rows=*/0, 0, 0, 0, nullptr, nullptr,
                        nullptr, "qstats.gcd");
  STATGRID_AddColumns(g_screen, kGrid, {kAwayColumn, kLabelColumn, kHomeColumn}, kLabelColumn,
                      QSTATS_ColDispFunc);
  g_screen.AddToolbar(QSTATS_OnToolBarMSG);
  TOOLBAR_Command(kToolbarHide, kToolbarMenuBits);
  READYPOPUP_SetClosed(QSTATS_OnReadyPopupClosed);
  INGAME_ResetReady();
  g_screen.Show();
}
