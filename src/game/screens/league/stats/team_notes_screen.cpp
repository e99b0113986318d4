#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "game/base/format.h"
#include "game/base/game_mode.h"
#include "game/base/locale.h"
#include "game/base/text_table.h"
#include "game/frontend/colours.h"
#include "game/frontend/layout/grid.h"
#include "game/frontend/layout/lists.h"
#include "game/frontend/layout/objects.h"
#include "game/frontend/layout/toolbar.h"
#include "game/frontend/screen/selector.h"
#include "game/frontend/screen/skeleton.h"
#include "game/league/dates.h"
#include "game/league/engine.h"
#include "game/league/saves/saves.h"
#include "game/league/tables/game_results.h"
#include "game/league/tables/teams.h"
#include "game/screens/league/stats/stats_entries.h"
#include "game/screens/league/stats/stats_screen.h"
#include "game/screens/league/stats/team_choice.h"
#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "game/state/match_setup.h"
#include "layouts/teamnote.h"
#include "platform/message_queue.h"
#include "platform/window_messages.h"
#include "vaun/display/main_window.h"

namespace {

using namespace layouts::teamnote;

constexpr int kTimer = 30;
constexpr int kTimerMilliseconds = 100;
constexpr int kSettleMilliseconds = 500;  // after the last change
constexpr int kSummaryRows = 23;
constexpr const char* kFirstPreviousDate = "19740621";

constexpr const char* kDayNames[] = {
    "GLOBALTXT_SUNDAY",   "GLOBALTXT_MONDAY", "GLOBALTXT_TUESDAY",  "GLOBALTXT_WEDNESDAY",
    "GLOBALTXT_THURSDAY", "GLOBALTXT_FRIDAY", "GLOBALTXT_SATURDAY", "TXT_ALL_DAYS"};
constexpr const char* kSeasonTypeNames[] = {"TXT_SEASON", "TXT_PLAYOFF", "TXT_BOTH"};
constexpr const char* kHomeAwayNames[] = {"TXT_HOME", "TXT_AWAY", "TXT_BOTH"};
constexpr const char* kMonthNames[] = {
    "GLOBALTXT_OCTOBER",  "GLOBALTXT_NOVEMBER", "GLOBALTXT_DECEMBER", "GLOBALTXT_JANUARY",
    "GLOBALTXT_FEBRUARY", "GLOBALTXT_MARCH",    "GLOBALTXT_APRIL",    "GLOBALTXT_MAY",
    "GLOBALTXT_JUNE",     "TXT_ALL_MONTHS"};
constexpr int kMonthNumbers[] = {10, 11, 12, 1, 2, 3, 4, 5, 6};
constexpr const char* kViewNames[] = {"TXT_DETAILS", "TXT_SUMMARY"};
enum { kBoth = 2, kAllMonths = 9, kAllDays = 7 };
enum View { kDetails, kSummary };

// The game list's columns: each shows the game-result text of its id less one, and sorts by the
// key of its id.
constexpr int kGameColumns[] = {3, 7, 6, 8, 5, 9, 14, 10, 11, 12, 13, 15};

struct Streak {
  int length = 0;  // won so many in a row, or lost (below zero)
  std::string start, end;

  void Step(int result, const char* date) {
    if ((length > 0) != (result > 0) || length == 0) start = date;
    end = date;
    length = se_teams_streak(static_cast<int16_t>(length), static_cast<int16_t>(result));
  }
};

struct GameRecord {
  int own = 0, against = 0, margin = 0;
  std::string city, date;  // no date for none
};

struct PointsRecord {
  int points = 0;
  std::string city, date;
};

struct Summary {
  int wins = 0, losses = 0, home_wins = 0, home_losses = 0, away_wins = 0, away_losses = 0;
  int second_wins = 0, second_losses = 0, after_road_wins = 0, after_road_losses = 0;
  Streak streak, home_streak, away_streak, longest_win, longest_loss;
  GameRecord big_home_win, big_away_win, big_home_loss, big_away_loss;
  PointsRecord most_home_scored, most_away_scored, most_home_allowed, most_away_allowed;
};

struct Notes {
  int year = 0;  // a stored season, or all of them at `years`
  int season_type = kBoth, home_away = kBoth, month = kAllMonths, day = kAllDays;
  int view = kSummary;
  int years = 0, first_year = 0;
  TeamAndOpponent sides;
  std::vector<std::string> season_texts;
  std::vector<const char*> season_names;
  std::vector<SEGMRESULT> games;
  bool descending = false;
  bool dirty = false;
  int elapsed = 0;
  Summary summary;
  std::string title;
};
Notes* g_notes;  // under FELOCK

void TEAMNOTE_Exit(int choice);
void TEAMNOTE_OnGlobalMsg(HWND, UINT message, WPARAM wparam, LPARAM);
void TEAMNOTE_Shown();
Screen g_screen({.name = "teamnote",
                 .on_shown = TEAMNOTE_Shown,
                 .on_message = TEAMNOTE_OnGlobalMsg,
                 .on_exit = TEAMNOTE_Exit,
                 .next_screen = STATS_NextScreen});

// A season as "1999/00", or all of them.
std::string SeasonText(int index) {
  if (index >= g_notes->years) return TEXT_Get("TXT_ALL_YEARS");
  const int year = g_notes->first_year + index;
  char text[16];
  return TEXT_Format(text, "%2d%02d/%02d", year / 100, year % 100, (year % 100 + 1) % 100);
}

// The tables

// Marks which of the team's games came the day after its previous one, and which home games came
// after a road game, over every stored season in the order they were played.
void MarkSchedule(int16_t team) {
  league::Table& results = league::GameResults();
  std::string previous = kFirstPreviousDate;
  bool previous_at_home = true;
  for (int year = 0; year < g_notes->years; ++year) {
    se_gmresult_filter("YEARIDX=%d .AND. (HOMETEAM=%d .OR. AWAYTEAM=%d)", year, team, team);
    results.ForEachRow([&] {
      SEGMRESULT game;
      se_gmresult_read_record(&game);
      const bool next_day =
          se_sched_date_to_days(game.DATE) - se_sched_date_to_days(previous.c_str()) == 1;
      if (game.HOMETEAM == team) {
        results.SetFlag("AFTERROAD", !previous_at_home);
        previous_at_home = true;
        results.SetFlag("H2NDGAME", next_day);
      } else {
        results.SetFlag("A2NDGAME", next_day);
        previous_at_home = false;
      }
      previous = game.DATE;
    });
  }
}

std::string FilterText() {
  const Notes& notes = *g_notes;
  const int16_t team = notes.sides.team.TEAMNUM, opponent = notes.sides.opponent.TEAMNUM;
  char text[256];
  if (notes.sides.HasOpponent())
    TEXT_Format(text, "((HOMETEAM=%d .AND. AWAYTEAM=%d) .OR. (HOMETEAM=%d .AND. AWAYTEAM=%d))",
                team, opponent, opponent, team);
  else
    TEXT_Format(text, "(HOMETEAM=%d .OR. AWAYTEAM=%d)", team, team);
  std::string filter = text;
  if (notes.year < notes.years) filter += " .AND. YEARIDX=" + std::to_string(notes.year);
  if (notes.season_type != kBoth)
    filter += notes.season_type == 0 ? " .AND. SEASON = .T." : " .AND. SEASON = .F.";
  if (notes.home_away != kBoth)
    filter += notes.home_away == 0 ? " .AND. ISHOME = .T." : " .AND. ISHOME = .F.";
  if (notes.month != kAllMonths)
    filter += " .AND. MONTH(DATE) = " + std::to_string(kMonthNumbers[notes.month]);
  if (notes.day != kAllDays) filter += " .AND. DOW(DATE) = " + std::to_string(notes.day + 1);
  return filter;
}

// The team's games, seen from its side: ISHOME says that it played at home.
void Filter() {
  int column, descending;
  se_gmresult_get_sort(&column, &descending);
  se_gmresult_sort(0, 0);
  const int16_t team = g_notes->sides.team.TEAMNUM;
  MarkSchedule(team);
  league::Table& results = league::GameResults();
  se_gmresult_filter("(HOMETEAM=%d .OR. AWAYTEAM=%d)", team, team);
  results.ForEachRow([&] { results.SetFlag("ISHOME", results.Int("HOMETEAM") == team); });
  d4flush(results.Handle());
  se_gmresult_filter("%s", FilterText().c_str());
  se_gmresult_sort(column, descending);
}

void Compute() {
  int column, descending;
  se_gmresult_get_sort(&column, &descending);
  se_gmresult_sort(0, 0);
  Summary& sum = g_notes->summary;
  sum = {};
  int previous_year = 0;
  league::GameResults().ForEachRow([&] {
    SEGMRESULT game;
    se_gmresult_read_record(&game);
    if (game.YEARIDX != previous_year) sum.streak = sum.home_streak = sum.away_streak = {};
    previous_year = game.YEARIDX;
    const bool home = game.ISHOME;
    // A tie is an away win, as the table's games are written.
    const bool won = home ? game.HOMESCORE > game.AWAYSCORE : game.HOMESCORE <= game.AWAYSCORE;
    const bool second = home ? game.H2NDGAME : game.A2NDGAME;
    const int own = home ? game.HOMESCORE : game.AWAYSCORE;
    const int against = home ? game.AWAYSCORE : game.HOMESCORE;
    const char* city = home ? game.ACITYNAME : game.HCITYNAME;
    ++(won ? sum.wins : sum.losses);
    if (home) ++(won ? sum.home_wins : sum.home_losses);
    if (home && game.AFTERROAD) ++(won ? sum.after_road_wins : sum.after_road_losses);
    if (!home) ++(won ? sum.away_wins : sum.away_losses);
    if (second) ++(won ? sum.second_wins : sum.second_losses);

    const int result = won ? 1 : -1;
    sum.streak.Step(result, game.DATE);
    (home ? sum.home_streak : sum.away_streak).Step(result, game.DATE);

    GameRecord& big = home ? (won ? sum.big_home_win : sum.big_home_loss)
                           : (won ? sum.big_away_win : sum.big_away_loss);
    const int margin = won ? own - against : against - own;
    if (margin > big.margin) big = {own, against, margin, city, game.DATE};

    if (won && sum.streak.length > sum.longest_win.length) sum.longest_win = sum.streak;
    if (!won && sum.streak.length < sum.longest_loss.length) sum.longest_loss = sum.streak;

    PointsRecord& scored = home ? sum.most_home_scored : sum.most_away_scored;
    if (own > scored.points) scored = {own, city, game.DATE};
    PointsRecord& allowed = home ? sum.most_home_allowed : sum.most_away_allowed;
    if (against > allowed.points) allowed = {against, city, game.DATE};
  });
  se_gmresult_sort(column, descending);
}

void ReadGames() {
  std::vector<SEGMRESULT>& games = g_notes->games;
  games.assign(se_gmresult_count(1), {});
  for (int row = 0; row < std::ssize(games); ++row) {
    se_gmresult_goto(row);
    se_gmresult_read_record(&games[row]);
  }
}

// The series title, over the summary.
void SetTitle() {
  const Notes& notes = *g_notes;
  if (notes.year < notes.years) {
    g_notes->title =
        std::string(TEXT_Get("TXT_HISTORICAL_SERIES")) + " (" + SeasonText(notes.year) + ")";
  } else {
    g_notes->title = std::string(TEXT_Get("TXT_HISTORICAL_SERIES_ALL")) + " (" + SeasonText(0) +
                     " - " + SeasonText(std::max(notes.years - 1, 0)) + ")";
  }
}

// The summary

std::string DateText(const std::string& date) {
  char text[40];
  return date.empty() ? "" : LOCALE_FormatDatePicture(text, date.c_str());
}

std::string Dates(const Streak& streak) {
  if (streak.start.empty()) return "";
  return " (" + DateText(streak.start) + "-" + DateText(streak.end) + ")";
}

std::string StreakText(const Streak& streak) {
  char text[80];
  TEXT_Format(text, TEXT_Get(streak.length < 0 ? "TXT_LOST_d" : "TXT_WON_d"),
              std::abs(streak.length));
  return text + Dates(streak);
}

std::string GameText(const std::string& city, const std::string& date) {
  char text[120];
  return TEXT_Format(text, TEXT_Get("TXT_VS_s_s"), city.c_str(), DateText(date).c_str());
}

template <typename... Arguments>
std::string Line(const char* key, const Arguments&... arguments) {
  char text[200];
  return TEXT_Format(text, TEXT_Get(key), arguments...);
}

// A line that the choice of home or away games leaves out.
std::string NotApplicable(const char* key) { return TEXT_Get((std::string(key) + "_NA").c_str()); }

// Every score is the team's first, its opponent's second.
std::string GameLine(const char* key, const GameRecord& game, bool left_out) {
  if (left_out || game.date.empty()) return NotApplicable(key);
  return Line(key, game.own, game.against, GameText(game.city, game.date).c_str());
}

std::string PointsLine(const char* key, const PointsRecord& record, bool left_out) {
  if (left_out || record.date.empty()) return NotApplicable(key);
  return Line(key, record.points, GameText(record.city, record.date).c_str());
}

std::string SummaryLine(int row) {
  const Summary& sum = g_notes->summary;
  const bool away_only = g_notes->home_away == 1, home_only = g_notes->home_away == 0;
  switch (row) {
    case 0: return TEXT_Get("TXT_RECORD");
    case 1: return Line("TXT_OVERALL_RECORD", sum.wins, sum.losses);
    case 2:
      return away_only ? NotApplicable("TXT_HOME_RECORD")
                       : Line("TXT_HOME_RECORD", sum.home_wins, sum.home_losses);
    case 3:
      return home_only ? NotApplicable("TXT_AWAY_RECORD")
                       : Line("TXT_AWAY_RECORD", sum.away_wins, sum.away_losses);
    case 4: return Line("TXT_2ND_GAME", sum.second_wins, sum.second_losses);
    case 5:
      return away_only ? NotApplicable("TXT_FOLLOWING_ROAD")
                       : Line("TXT_FOLLOWING_ROAD", sum.after_road_wins, sum.after_road_losses);
    case 7: return TEXT_Get("TXT_STREAKS");
    case 8: return Line("TXT_CURRENT_STREAK", StreakText(sum.streak).c_str());
    case 9:
      return away_only ? NotApplicable("TXT_CURRENT_HOME_STREAK")
                       : Line("TXT_CURRENT_HOME_STREAK", StreakText(sum.home_streak).c_str());
    case 10:
      return home_only ? NotApplicable("TXT_CURRENT_AWAY_STREAK")
                       : Line("TXT_CURRENT_AWAY_STREAK", StreakText(sum.away_streak).c_str());
    case 11:
      return Line("TXT_LONGEST_WINNING_STREAK", sum.longest_win.length) + Dates(sum.longest_win);
    case 12:
      return Line("TXT_LONGEST_LOSING_STREAK", -sum.longest_loss.length) + Dates(sum.longest_loss);
    case 14: return TEXT_Get("TXT_TOP_PERFORMANCES");
    case 15: return GameLine("TXT_BIGGEST_HOME_WIN", sum.big_home_win, away_only);
    case 16: return GameLine("TXT_BIGGEST_AWAY_WIN", sum.big_away_win, home_only);
    case 17: return GameLine("TXT_BIGGEST_HOME_LOSS", sum.big_home_loss, away_only);
    case 18: return GameLine("TXT_BIGGEST_AWAY_LOSS", sum.big_away_loss, home_only);
    case 19: return PointsLine("TXT_MOST_HOME_POINTS_SCORED", sum.most_home_scored, away_only);
    case 20: return PointsLine("TXT_MOST_AWAY_POINTS_SCORED", sum.most_away_scored, home_only);
    case 21: return PointsLine("TXT_MOST_HOME_POINTS_ALLOWED", sum.most_home_allowed, away_only);
    case 22: return PointsLine("TXT_MOST_AWAY_POINTS_ALLOWED", sum.most_away_allowed, home_only);
    default: return "";
  }
}

const char* TEAMNOTE_SummaryColDispFunc(KOVDGRIDDATA*, VODGRIDCOLUMN* column, int row) {
  static std::string text;
  if (!g_notes || row < 0 || row >= kSummaryRows) return "";
  const bool heading = row == 0 || row == 7 || row == 14;
  column->text_colour = column->current_text_colour =
      heading ? COLOURCACHE.purple2000 : COLOURCACHE.text1;
  text = SummaryLine(row);
  return text.c_str();
}

const char* TEAMNOTE_ColDispFunc(KOVDGRIDDATA*, VODGRIDCOLUMN* column, int row) {
  static char text[80];
  if (!g_notes || row < 0 || row >= std::ssize(g_notes->games)) return "";
  se_gmresult_text(column->id - 1, &g_notes->games[row], text, sizeof text);
  return text;
}

// The first click on a title sorts by it from the top, the next from the bottom.
LRESULT TEAMNOTE_GridClick(KOVDGRIDDATA*, VODGRIDCOLUMN* column, int row, UINT message) {
  if (row != -1 || message != WM_LBUTTONDOWN || !column) return 0;
  {
    const ScopedLock lock(FELOCK);
    int sorted, descending;
    se_gmresult_get_sort(&sorted, &descending);
    g_notes->descending = sorted == column->id ? !g_notes->descending : true;
    se_gmresult_sort(column->id, g_notes->descending);
    ReadGames();
  }
  LAYMAN_MarkGridDirty(g_screen, kGames);
  return 0;
}

// The view and the deferred work

void ShowTitle() {
  VODGRIDCOLUMN column;
  LAYMAN_GetGridColumn(g_screen, kSummaryGrid, 0, &column);
  std::snprintf(column.title, sizeof column.title, "%s", g_notes->title.c_str());
  LAYMAN_SetGridColumn(g_screen, kSummaryGrid, 0, &column);
}

void ShowView() {
  const bool summary = g_notes->view == kSummary;
  g_screen.SetVisible({kGames, kGamesSlider}, !summary);
  g_screen.SetEnabled({kGamesColumnSlider}, !summary);
  g_screen.SetVisible({kSummaryGrid, kSummarySlider}, summary);
  if (summary) ShowTitle();
}

void Recompute() {
  {
    const ScopedLock lock(FELOCK);
    Filter();
    Compute();
    SetTitle();
    ReadGames();
    g_notes->dirty = false;
  }
  LAYMAN_SetGridRowCount(g_screen, kGames, std::ssize(g_notes->games));
  if (g_notes->view == kSummary) {
    ShowTitle();
    LAYMAN_MarkGridDirty(g_screen, kSummaryGrid);
  } else {
    LAYMAN_MarkGridDirty(g_screen, kGames);
  }
}

// A change waits until nothing has changed for half a second.
void MarkChanged() {
  g_notes->elapsed = 0;
  g_notes->dirty = true;
}

void TEAMNOTE_OnGlobalMsg(HWND, UINT message, WPARAM wparam, LPARAM) {
  if (message != WM_TIMER || wparam != kTimer || !g_notes || !g_notes->dirty) return;
  g_notes->elapsed += kTimerMilliseconds;
  if (g_notes->elapsed > kSettleMilliseconds) Recompute();
}

// The choices

template <int Notes::*kValue>
void Set(int value) {
  g_notes->*kValue = value;
  MarkChanged();
}

Selector Day() { return {kDay, kDayList, kDayNames, g_notes->day, Set<&Notes::day>}; }
Selector SeasonType() {
  return {kGameType, kGameTypeList, kSeasonTypeNames, g_notes->season_type,
          Set<&Notes::season_type>};
}
Selector HomeAway() {
  return {kHomeAway, kHomeAwayList, kHomeAwayNames, g_notes->home_away, Set<&Notes::home_away>};
}
Selector Month() { return {kMonth, kMonthList, kMonthNames, g_notes->month, Set<&Notes::month>}; }
Selector Season() {
  return {kSeason,           kSeasonList, g_notes->season_names, g_notes->year,
          Set<&Notes::year>, 0,           VOLISTSTYLE_TEXTS};
}
Selector ViewChoice() {
  return {kView, kViewList, kViewNames, g_notes->view, [](int view) {
            g_notes->view = view;
            {
              const ScopedLock lock(FELOCK);
              SetTitle();
            }
            ShowView();
          }};
}

Selector TeamButton();
Selector OpponentButton();

template <void (TeamAndOpponent::*kChoose)(int)>
void ChooseSide(int place) {
  {
    const ScopedLock lock(FELOCK);
    (g_notes->sides.*kChoose)(place);
  }
  TeamButton().Show(g_screen);
  OpponentButton().Show(g_screen);
  MarkChanged();
}

Selector TeamButton() {
  return g_notes->sides.TeamButton(kTeam, kTeamList, ChooseSide<&TeamAndOpponent::ChooseTeam>);
}
Selector OpponentButton() {
  return g_notes->sides.OpponentButton(kOpponent, kOpponentList,
                                       ChooseSide<&TeamAndOpponent::ChooseOpponent>);
}

Selector ChoiceOf(int object) {
  switch (object) {
    case kDay: return Day();
    case kGameType: return SeasonType();
    case kHomeAway: return HomeAway();
    case kMonth: return Month();
    case kSeason: return Season();
    case kView: return ViewChoice();
    case kTeam: return TeamButton();
    default: return OpponentButton();
  }
}

constexpr int kChoices[] = {kOpponent, kSeason, kGameType, kHomeAway, kMonth, kDay, kView, kTeam};

void TEAMNOTE_OnMultiButton(KOVMLTIBUTDATA* button, int code) {
  if (std::ranges::find(kChoices, button->id) == std::end(kChoices)) return;
  ChoiceOf(button->id).Handle(g_screen, code);
}

// Building

void CreateGrids() {
  static_cast<lminst*>(g_screen)->objects[kGames].style |=
      VOGRIDSTYLE_SELECTIONINVIEW | VOGRIDSTYLE_SEPARATORS | VOGRIDSTYLE_BANDS |
      VOGRIDSTYLE_HIGHLIGHT;
  LAYMAN_CreateDataGrid(g_screen, kGames, std::ssize(g_notes->games), /*header_rows=*/1, 0, 0, 0,
                        nullptr, nullptr, TEAMNOTE_GridClick, "teamnote.gcd");
  GridColumnDefinition column = STATS_Column(VOALIGN_LEFT);
  column.header_background = COLOURCACHE.purple2000;
  for (const int id : kGameColumns)
    LAYMAN_AddGridColumn(g_screen, kGames, id, &column, se_gmresult_header(id - 1),
                         TEAMNOTE_ColDispFunc);
  LAYMAN_GridLoadColumns(g_screen, kGames);
  LAYMAN_AttachGridSlider(g_screen, kGames, kGamesSlider);
  LAYMAN_AttachGridSlider(g_screen, kGames, kGamesColumnSlider);

  static_cast<lminst*>(g_screen)->objects[kSummaryGrid].style |=
      VOGRIDSTYLE_SEPARATORS | VOGRIDSTYLE_BANDS | VOGRIDSTYLE_SILENT;
  LAYMAN_CreateDataGrid(g_screen, kSummaryGrid, kSummaryRows, /*header_rows=*/1, 0, 0, 0, nullptr,
                        nullptr, nullptr, nullptr);
  column = STATS_Column(VOALIGN_LEFT);
  column.header_background = COLOURCACHE.purple2000;
  column.width = static_cast<lminst*>(g_screen)->objects[kSummaryGrid].width;
  LAYMAN_AddGridColumn(g_screen, kSummaryGrid, 0, &column, g_notes->title.c_str(),
                       TEAMNOTE_SummaryColDispFunc);
  LAYMAN_AttachGridSlider(g_screen, kSummaryGrid, kSummarySlider);
}

void TEAMNOTE_Exit(int choice) {
  LAYMAN_DetachSliderKeys(g_screen, kGamesSlider);
  LAYMAN_DetachSliderKeys(g_screen, kGamesColumnSlider);
  KillTimer(GRAPH_gethwnd(), kTimer);
  const ScopedLock lock(FELOCK);
  delete std::exchange(g_notes, nullptr);
  STATS_LeaveTables(choice);
}

void TEAMNOTE_Shown() { ShowView(); }

// Under FELOCK.
void Start() {
  Notes& notes = *g_notes;
  se_gmresult_open();
  notes.years = engine.result_seasons;
  notes.first_year = engine.first_result_year;
  notes.year = notes.years;
  se_gmresult_sort(0, 0);
  notes.sides.Read("TEAMCODE = 0", MATCHSETUP.selteam);
  Filter();
  Compute();
  ReadGames();
}

// Once the screen's texts are loaded.
void NameSeasons() {
  Notes& notes = *g_notes;
  for (int index = 0; index <= notes.years; ++index)
    notes.season_texts.push_back(SeasonText(index));
  for (const std::string& text : notes.season_texts) notes.season_names.push_back(text.c_str());
  SetTitle();
}

}  // namespace

void TEAMNOTE_Enter() {
  if (g_screen.IsBuilt()) return g_screen.Resume();
  g_notes = new Notes;
  {
    const ScopedLock lock(FELOCK);
    Start();
  }
  g_screen.Load();
  NameSeasons();
  LAYMAN_CreateBanner(g_screen, kTitle);
  g_screen.CreateTexts(
      {kOpponentLabel, kSeasonLabel, kGameTypeLabel, kHomeAwayLabel, kMonthLabel, kDayLabel});
  for (const int object : kChoices) ChoiceOf(object).Create(g_screen, TEAMNOTE_OnMultiButton);
  LAYMAN_CreateSlider(g_screen, kGamesColumnSlider, 0, 0, 1, 1, nullptr, nullptr, nullptr);
  LAYMAN_CreateSlider(g_screen, kGamesSlider, 0, 0, 6, 1, nullptr, nullptr, nullptr);
  LAYMAN_CreateSlider(g_screen, kSummarySlider, 0, 0, 6, 1, nullptr, nullptr, nullptr);
  CreateGrids();
  g_screen.AddToolbar(nullptr, STATS_OnToolBarTarget<g_screen>);
  if (feglobal.seasonphase == 2) TOOLBAR_Command(kToolbarDisable, kToolbarMenuBits);
  ShowView();
  SetTimer(GRAPH_gethwnd(), kTimer, kTimerMilliseconds, nullptr);
  LAYMAN_AttachSliderKeys(g_screen, kGamesSlider);
  LAYMAN_AttachSliderKeys(g_screen, kGamesColumnSlider);
  g_screen.Show();
}
