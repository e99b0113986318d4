// The score at the end of each period, as the broadcast shows it before the quick statistics.
#include "game/audio/commentary/play_by_play.h"
#include "game/audio/speech/speech_banks.h"
#include "game/base/format.h"
#include "game/base/screen.h"
#include "game/base/text_table.h"
#include "game/frontend/screen/skeleton.h"
#include "game/frontend/screen_switch.h"
#include "game/ingame/flow/in_game_menus.h"
#include "game/ingame/ingame_screens.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "game/state/messages.h"
#include "game/state/team_record.h"
#include "layouts/eqscore.h"

namespace {

using namespace layouts::eqscore;

constexpr int kTextSize = 100;
constexpr int32_t kFirstSpecialTeam = 3;  // teams from here on play in the house's studio

// By the period that the match has moved on to; the fourth leads to overtime or to the end.
constexpr const char* kPeriodEnds[] = {"TXT_END_OF_FIRST_QUARTER", "TXT_END_OF_FIRST_QUARTER",
                                       "TXT_END_OF_FIRST_HALF",    "TXT_END_OF_THIRD_QUARTER",
                                       "TXT_END_OF_SECOND_HALF",   "TXT_END_OF_GAME"};

InGameSide g_sides[2];
char g_heading[kTextSize], g_period[kTextSize], g_location[kTextSize];

// The commentators' lines of the screen: the final score, or the score after the period.
constexpr int kFinalScoreLine = 61, kPeriodScoreLine = 58;

void Shown() {
  SPEECH_StartTask();
  PBP_ScreenLines(MATCHGLOBALS.period == kGameOverPeriod ? kFinalScoreLine : kPeriodScoreLine);
}

void Stop(int) {
  SPEECH_StopAll();
  SPEECH_StopTask();
}

// The quick statistics follow, where they are; else the match goes on. A lost connection ends
// the match.
int NextScreen(int choice) {
  if (choice == kChoiceBack) return kScreenDisconnected;
  return SCREEN_GetEntry(kScreenQuickStats) ? kScreenQuickStats : kScreenResumeMatch;
}

void OnMessage(HWND, UINT message, WPARAM, LPARAM);

Screen g_screen({.name = "eqscore",
                 .on_shown = Shown,
                 .on_message = OnMessage,
                 .on_exit = Stop,
                 .next_screen = NextScreen});

void OnMessage(HWND, UINT message, WPARAM, LPARAM) {
  if (message != kMsgConnectionLost) return;
  INGAME_LeaveNetworkGame();
  g_screen.Leave(kChoiceBack, kWipeOutToLeft);
}

void OnToolbar(int button) {
  if (button == kToolbarNext) g_screen.Leave(kChoiceNext, kWipeOutToLeft);
}

void FormatPeriod() {
  const int period = MATCHGLOBALS.period;
  if (period == kOvertimePeriod && MATCHGLOBALS.overtimes > 0) {
    TEXT_Format(g_period, TEXT_Get("TXT_END_OF_OVERTIME"), MATCHGLOBALS.overtimes);
  } else {
    const int index = period < 0 ? 0 : period > kGameOverPeriod ? kGameOverPeriod : period;
    TEXT_Format(g_period, "%s", TEXT_Get(kPeriodEnds[index]));
  }
  TEXT_Format(g_heading, "%s %s", TEXT_Get("TXT_BANNER"), g_period);
}

void CreateSide(int city, int name, int score, const SETEAM& team, const TEAMREC& record,
                InGameSide& side) {
  INGAME_FormatSide(team, record, &side);
  LAYMAN_CreateText(g_screen, city, side.city);
  LAYMAN_CreateText(g_screen, name, side.name);
  LAYMAN_CreateText(g_screen, score, side.score);
}

}  // namespace

void EQSCORE_Enter() {
  g_screen.Load();
  CreateSide(kAwayCity, kAwayName, kAwayScore, MATCHSETUP.away_team, TEAMRECS[1], g_sides[1]);
  CreateSide(kHomeCity, kHomeName, kHomeScore, MATCHSETUP.home_team, TEAMRECS[0], g_sides[0]);
  for (const int art : {kProductLogo, kMakerLogo, kVersus})
    LAYMAN_CreateGenericArt(g_screen, art, 0, nullptr);
  g_screen.CreateTexts({kNetwork});
  const SETEAM& home = MATCHSETUP.home_team;
  if (home.TEAMCODE < kFirstSpecialTeam)
    TEXT_Format(g_location, "%s %s", TEXT_Get("TXT_FROM"), home.location.CITY);
  else
    TEXT_Format(g_location, "%s", TEXT_Get("TXT_ROVEDUVAARENA"));
  LAYMAN_CreateText(g_screen, kLocation, g_location);
  FormatPeriod();
  LAYMAN_CreateBanner(g_screen, kHeading, g_heading);
  g_screen.AddToolbar(OnToolbar);
  TOOLBAR_Command(kToolbarHide, kToolbarButtonBits & ~kToolbarNextBit);
  g_screen.Show(kWipeInFromBottom);
}
