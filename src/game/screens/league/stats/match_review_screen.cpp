#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/base/format.h"
#include "game/base/locale.h"
#include "game/base/screen.h"
#include "game/base/text_table.h"
#include "game/frontend/colours.h"
#include "game/frontend/layout/grid.h"
#include "game/frontend/layout/lists.h"
#include "game/frontend/screen/selector.h"
#include "game/frontend/screen/skeleton.h"
#include "game/frontend/screen/table_look.h"
#include "game/league/saves/saves.h"
#include "game/league/tables/schedule.h"
#include "game/league/tables/teams.h"
#include "game/screens/league/stats/stats_entries.h"
#include "game/screens/league/stats/stats_screen.h"
#include "game/screens/league/stats/team_choice.h"
#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "game/state/match_setup.h"
#include "game/state/screen_id.h"
#include "layouts/matchrev.h"

namespace {

using namespace layouts::matchrev;

enum Column { kDateColumn, kHomeColumn, kAwayColumn, kScoreColumn, kResultColumn, kTimeColumn };
constexpr const char* kColumnTitles[] = {"TXT_DATE",  "TXT_HOME",   "TXT_AWAY",
                                         "TXT_SCORE", "TXT_RESULT", "TXT_TIME"};

struct MatchReview {
  TeamAndOpponent sides;  // of the season's teams
  std::vector<SESCHED> games;
  char banner[80] = "";  // the banner keeps it
};
MatchReview* g_review;  // under FELOCK

void MATCHREV_Exit(int choice);
Screen g_screen({.name = "matchrev", .on_exit = MATCHREV_Exit, .next_screen = STATS_NextScreen});

// A team outside the season, as a schedule may have, is read.
const char* CityOf(int16_t number) {
  if (const char* city = g_review->sides.CityOf(number); *city) return city;
  static SETEAM team;
  team = {};
  league::ReadTeam(number, &team);
  return team.CITYNAME;
}

// The team's games in the order of their dates and starting times, or only its season series.
void FilterSchedule() {
  const int16_t team = g_review->sides.team.TEAMNUM, opponent = g_review->sides.opponent.TEAMNUM;
  if (opponent == kEntireLeague)
    se_sched_filter("HOME_TEAM = %d .OR. AWAY_TEAM = %d", team, team);
  else
    se_sched_filter(
        "(HOME_TEAM = %d .AND. AWAY_TEAM = %d) .OR. (HOME_TEAM = %d .AND. AWAY_TEAM = %d)", team,
        opponent, opponent, team);
  std::vector<SESCHED>& games = g_review->games;
  games.clear();
  for (int row = 0, count = se_sched_count(); row < count; ++row) {
    SESCHED game;
    se_sched_goto_nth(row);
    se_sched_read_record(&game);
    games.push_back(game);
  }
}

const char* MATCHREV_ColDispFunc(KOVDGRIDDATA*, VODGRIDCOLUMN* column, int row) {
  static char text[80];
  if (!g_review || row < 0 || row >= std::ssize(g_review->games)) return "";
  const SESCHED& game = g_review->games[row];
  column->text_colour = game.PLAYED ? COLOURCACHE.text1 : COLOURCACHE.text4;
  column->current_text_colour = game.PLAYED ? COLOURCACHE.text2 : COLOURCACHE.text4;
  switch (column->id) {
    case kDateColumn: return LOCALE_FormatDatePicture(text, game.DATE);
    case kHomeColumn: return CityOf(game.HOME_TEAM);
    case kAwayColumn: return CityOf(game.AWAY_TEAM);
    case kScoreColumn:
      if (!game.PLAYED) return TEXT_Get("GLOBALTXT_NA");
      if (game.OVERTIME)
        return TEXT_Format(text, "%d-%d (%s)", game.HOME_SCORE, game.AWAY_SCORE,
                           TEXT_Get("TXT_OT"));
      return TEXT_Format(text, "%d-%d", game.HOME_SCORE, game.AWAY_SCORE);
    case kResultColumn: {
      if (!game.PLAYED) return TEXT_Get("GLOBALTXT_NA");
      // Equal scores, which a finished game never has, go to the away side.
      const bool home_won = game.HOME_SCORE > game.AWAY_SCORE;
      const bool at_home = game.HOME_TEAM == g_review->sides.team.TEAMNUM;
      return TEXT_Get(home_won == at_home ? "TXT_W" : "TXT_L");
    }
    case kTimeColumn: return LOCALE_FormatClock(text, game.TIME_H, game.TIME_M);
    default: return "";
  }
}

Selector TeamButton();
Selector OpponentButton();

void Refresh() {
  const TeamAndOpponent& sides = g_review->sides;
  LAYMAN_SetGridRowCount(g_screen, kGrid, std::ssize(g_review->games));
  LAYMAN_SetGridTopRow(g_screen, kGrid, 0);
  LAYMAN_MarkGridDirty(g_screen, kGrid);
  LAYMAN_SetLogo(g_screen, kTeamLogo, &sides.team);
  LAYMAN_SetLogo(g_screen, kOpponentLogo, sides.HasOpponent() ? &sides.opponent : nullptr);
  TeamButton().Show(g_screen);
  OpponentButton().Show(g_screen);
}

template <void (TeamAndOpponent::*kChoose)(int)>
void Choose(int place) {
  {
    const ScopedLock lock(FELOCK);
    (g_review->sides.*kChoose)(place);
    FilterSchedule();
  }
  Refresh();
}

Selector TeamButton() {
  return g_review->sides.TeamButton(kTeam, kTeamList, Choose<&TeamAndOpponent::ChooseTeam>);
}
Selector OpponentButton() {
  return g_review->sides.OpponentButton(kOpponent, kOpponentList,
                                        Choose<&TeamAndOpponent::ChooseOpponent>);
}

void MATCHREV_OnMultiButton(KOVMLTIBUTDATA* button, int code) {
  switch (button->id) {
    case kTeam: return TeamButton().Handle(g_screen, code);
    case kOpponent: return OpponentButton().Handle(g_screen, code);
    default: return;
  }
}

void CreateGrid() {
  static_cast<lminst*>(g_screen)->objects[kGrid].style |= VOGRIDSTYLE_SELECTIONINVIEW |
                                                          VOGRIDSTYLE_SEPARATORS |
                                                          VOGRIDSTYLE_BANDS | VOGRIDSTYLE_HIGHLIGHT;
  LAYMAN_CreateDataGrid(g_screen, kGrid, std::ssize(g_review->games), /*header_rows=*/1, 0, 0, 0,
                        nullptr, nullptr, nullptr, "matchrev.gcd");
  for (int id = 0; id < std::ssize(kColumnTitles); ++id) {
    const bool centred = id == kScoreColumn || id == kResultColumn;
    STATS_AddColumn(g_screen, kGrid, id, centred ? VOALIGN_CENTRE : VOALIGN_LEFT,
                    TEXT_Get(kColumnTitles[id]), MATCHREV_ColDispFunc);
  }
  LAYMAN_GridLoadColumns(g_screen, kGrid);
  LAYMAN_CreateSlider(g_screen, kSlider, 0, 13, 5, 1, nullptr, nullptr, nullptr);
  LAYMAN_AttachGridSlider(g_screen, kGrid, kSlider);
  LAYMAN_AttachSliderKeys(g_screen, kSlider);
}

// The team chosen here is the next screen's, however the screen is left.
void MATCHREV_Exit(int choice) {
  LAYMAN_DetachSliderKeys(g_screen, kSlider);
  const ScopedLock lock(FELOCK);
  MATCHSETUP.selteam = g_review->sides.team.TEAMNUM;
  delete std::exchange(g_review, nullptr);
  STATS_LeaveTables(choice);
}

// Under FELOCK. A chosen team outside the season gives way to the first of the league.
void Start() {
  g_review->sides.Read("INSEASON > 0", MATCHSETUP.selteam);
  se_sched_sort(kGamesByDate);
  FilterSchedule();
}

}  // namespace

void MATCHREV_Enter() {
  if (g_screen.IsBuilt()) return g_screen.Resume();
  g_review = new MatchReview;
  {
    const ScopedLock lock(FELOCK);
    Start();
  }
  g_screen.Load();
  char(&banner)[80] = g_review->banner;
  TEXT_Format(banner, TEXT_Get("TXT_MATCHUP_REVIEW"), feglobal.seasonyear, feglobal.seasonyear + 1);
  LAYMAN_CreateBanner(g_screen, kTitle, banner);
  TeamButton().Create(g_screen, MATCHREV_OnMultiButton);
  OpponentButton().Create(g_screen, MATCHREV_OnMultiButton);
  LAYMAN_CreateLogo(g_screen, kTeamLogo, nullptr, &g_review->sides.team, nullptr);
  LAYMAN_CreateLogo(g_screen, kOpponentLogo, nullptr, nullptr, nullptr);
  LAYMAN_CreateGenericArt(g_screen, kVersus, 0, nullptr);
  CreateGrid();
  g_screen.AddToolbar(nullptr, STATS_OnToolBarTarget<g_screen>);
  g_screen.Show();
}
