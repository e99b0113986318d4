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

constexpr int16_t kEntireLeague = -1;

enum Column { kDateColumn, kHomeColumn, kAwayColumn, kScoreColumn, kResultColumn, kTimeColumn };
constexpr const char* kColumnTitles[] = {"TXT_DATE",  "TXT_HOME",   "TXT_AWAY",
                                         "TXT_SCORE", "TXT_RESULT", "TXT_TIME"};

struct Option {
  int16_t number;
  std::string city;
};

struct MatchReview {
  std::vector<Option> league;            // the in-season teams by city
  SETEAM team{}, opponent{};             // the opponent's number is kEntireLeague for none
  std::vector<Option> teams, opponents;  // what the two buttons offer now
  std::vector<const char*> team_names, opponent_names;
  std::vector<SESCHED> games;
  char banner[80] = "";  // the banner keeps it
};
MatchReview* g_review;  // under FELOCK

void MATCHREV_Exit(int choice);
Screen g_screen({.name = "matchrev", .on_exit = MATCHREV_Exit, .next_screen = STATS_NextScreen});

const char* CityOf(int16_t number) {
  for (const Option& option : g_review->league)
    if (option.number == number) return option.city.c_str();
  static SETEAM team;
  team = {};
  league::ReadTeam(number, &team);
  return team.CITYNAME;
}

// The team cannot be its own opponent: each button offers the teams but the other's, and the
// opponent's ends with the entire league.
void BuildOptions() {
  MatchReview& review = *g_review;
  review.teams.clear();
  review.opponents.clear();
  for (const Option& option : review.league) {
    if (option.number != review.opponent.TEAMNUM) review.teams.push_back(option);
    if (option.number != review.team.TEAMNUM) review.opponents.push_back(option);
  }
  review.opponents.push_back({kEntireLeague, TEXT_Get("TXT_ENTIRE_LEAGUE")});
  review.team_names.clear();
  review.opponent_names.clear();
  for (const Option& option : review.teams) review.team_names.push_back(option.city.c_str());
  for (const Option& option : review.opponents)
    review.opponent_names.push_back(option.city.c_str());
}

int PlaceOf(const std::vector<Option>& options, int16_t number) {
  const auto found = std::ranges::find(options, number, &Option::number);
  return found == options.end() ? 0 : static_cast<int>(found - options.begin());
}

// The team's games in the order of their dates and starting times, or only its season series.
void FilterSchedule() {
  const int16_t team = g_review->team.TEAMNUM, opponent = g_review->opponent.TEAMNUM;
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
      const bool at_home = game.HOME_TEAM == g_review->team.TEAMNUM;
      return TEXT_Get(home_won == at_home ? "TXT_W" : "TXT_L");
    }
    case kTimeColumn: return LOCALE_FormatClock(text, game.TIME_H, game.TIME_M);
    default: return "";
  }
}

Selector TeamButton();
Selector OpponentButton();

void Refresh() {
  LAYMAN_SetGridRowCount(g_screen, kGrid, std::ssize(g_review->games));
  LAYMAN_SetGridTopRow(g_screen, kGrid, 0);
  LAYMAN_MarkGridDirty(g_screen, kGrid);
  LAYMAN_SetLogo(g_screen, kTeamLogo, &g_review->team);
  const bool league = g_review->opponent.TEAMNUM == kEntireLeague;
  LAYMAN_SetLogo(g_screen, kOpponentLogo, league ? nullptr : &g_review->opponent);
  TeamButton().Show(g_screen);
  OpponentButton().Show(g_screen);
}

void Choose(SETEAM& side, int16_t number) {
  {
    const ScopedLock lock(FELOCK);
    side = {};
    if (number == kEntireLeague)
      side.TEAMNUM = kEntireLeague;
    else
      league::ReadTeam(number, &side);
    FilterSchedule();
    BuildOptions();
  }
  Refresh();
}

Selector TeamButton() {
  return {kTeam,
          kTeamList,
          g_review->team_names,
          PlaceOf(g_review->teams, g_review->team.TEAMNUM),
          [](int place) { Choose(g_review->team, g_review->teams[place].number); },
          0,
          VOLISTSTYLE_TEXTS};
}

Selector OpponentButton() {
  return {kOpponent,
          kOpponentList,
          g_review->opponent_names,
          PlaceOf(g_review->opponents, g_review->opponent.TEAMNUM),
          [](int place) { Choose(g_review->opponent, g_review->opponents[place].number); },
          0,
          VOLISTSTYLE_TEXTS};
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
  MATCHSETUP.selteam = g_review->team.TEAMNUM;
  delete std::exchange(g_review, nullptr);
  STATS_LeaveTables(choice);
}

// Under FELOCK. A chosen team outside the season gives way to the first of the league.
void Start() {
  MatchReview& review = *g_review;
  se_teams_filter("INSEASON > 0");
  se_teams_sort(-1, kTeamsByCity, 0);
  for (const SETEAM& team : TeamsInOrder()) review.league.push_back({team.TEAMNUM, team.CITYNAME});
  se_sched_sort(kGamesByDate);
  const bool in_season =
      std::ranges::find(review.league, MATCHSETUP.selteam, &Option::number) != review.league.end();
  const int16_t team = in_season               ? MATCHSETUP.selteam
                       : review.league.empty() ? int16_t{0}
                                               : review.league.front().number;
  league::ReadTeam(team, &review.team);
  review.opponent.TEAMNUM = kEntireLeague;
  FilterSchedule();
  BuildOptions();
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
  LAYMAN_CreateLogo(g_screen, kTeamLogo, nullptr, &g_review->team, nullptr);
  LAYMAN_CreateLogo(g_screen, kOpponentLogo, nullptr, nullptr, nullptr);
  LAYMAN_CreateGenericArt(g_screen, kVersus, 0, nullptr);
  CreateGrid();
  g_screen.AddToolbar(nullptr, STATS_OnToolBarTarget<g_screen>);
  g_screen.Show();
}
