#include "game/screens/league/report_card_screen.h"

#include <strings.h>
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/base/format.h"
#include "game/base/language.h"
#include "game/base/locale.h"
#include "game/base/text_table.h"
#include "game/frontend/layout/grid.h"
#include "game/frontend/layout/lists.h"
#include "game/frontend/screen/selector.h"
#include "game/frontend/screen/skeleton.h"
#include "game/frontend/screen/table_look.h"
#include "game/frontend/screen_switch.h"
#include "game/league/saves/saves.h"
#include "game/league/tables/careers.h"
#include "game/league/tables/players.h"
#include "game/league/tables/teams.h"
#include "game/state/felock.h"
#include "game/state/screen_id.h"
#include "layouts/reportcard.h"

namespace {

using namespace layouts::reportcard;

constexpr int16_t kFirstYear = 1999;
constexpr int16_t kChampion = 29;
constexpr int kGoodRating = 60;
constexpr int kYearColumn = 1;
constexpr int kSeasonFields = 0, kPlayoffFields = 1;
constexpr int kNotInPlayoffs = -1;

enum Column { kFactorColumn, kRecordColumn, kAverageColumn, kGradeColumn };
constexpr const char* kColumnTitles[] = {"TXT_PERFORMANCE_FACTORS", "", "", "TXT_GRADE"};
constexpr const char* kFactorNames[] = {"TXT_REGULAR_SEASON_RECORD", "TXT_PLAYOFF_RECORD",
                                        "TXT_CHAMPIONSHIPS_WON", "TXT_CONSECUTIVE_CHAMPIONSHIPS",
                                        "TXT_RECENT_DRAFT_SUCCESS"};
constexpr int kSpacerRow = 5, kOverallGridRow = 6, kGridRows = 7;

constexpr const char* kLetterGrades[] = {"F", "D-", "D", "C-", "C", "C+", "B", "B+", "A", "A+"};
constexpr const char* kPercentGrades[] = {"0%",  "25%", "45%", "55%", "60%",
                                          "65%", "75%", "80%", "90%", "95%"};

// The least that earns each grade from 10 down; anything less earns the lowest.
using Thresholds = std::array<int, 9>;
constexpr Thresholds kRecordGrades = {780, 680, 650, 600, 570, 530, 500, 400, 250};
constexpr int kNoSuchGrade = INT16_MAX;
constexpr Thresholds kChampionshipGrades = {12, 8, 6, 5, 4, 3, 2, 1, kNoSuchGrade};
constexpr Thresholds kConsecutiveGrades = {8, 6, 5, 3, 2, 1, kNoSuchGrade, INT16_MIN, kNoSuchGrade};
constexpr Thresholds kDraftGrades = {10, 8, 6, 5, 4, 3, 2, 1, kNoSuchGrade};

int GradeOf(int value, const Thresholds& thresholds) {
  for (int index = 0; index < std::ssize(thresholds); ++index)
    if (value >= thresholds[index]) return kBestGrade - index;
  return 1;
}

void REPORTCARD_Exit(int choice);
Screen g_screen({.name = "reportcard", .on_exit = REPORTCARD_Exit, .next_screen = [](int) {
                   return int{kScreenGameSetup};
                 }});

// Under FELOCK, from the entry to the exit.
struct Card {
  std::vector<int16_t> teams;
  std::vector<std::string> cities;
  std::vector<const char*> names;
  int current;
  ReportCard report;
};
Card g_card;

// The report

const char* CellText(int grid_row, int column) {
  static char text[40];
  if (grid_row == kSpacerRow || grid_row >= kGridRows) return "";
  const int row = grid_row == kOverallGridRow ? kOverallRow : grid_row;
  const ReportRow& line = g_card.report.rows[row];
  switch (column) {
    case kFactorColumn:
      return TEXT_Get(row == kOverallRow ? "TXT_OVERALL_PERFORMANCE" : kFactorNames[row]);
    case kRecordColumn:
      if (row <= kPlayoffRow)
        return TEXT_Format(text, "%d-%d", line.first, line.second - line.first);
      if (row <= kConsecutiveRow) return TEXT_Format(text, "%d", line.first);
      return "";
    case kAverageColumn:
      return row <= kPlayoffRow ? LOCALE_FormatAverage(text, line.first, line.second) : "";
    case kGradeColumn: return line.text;
    default: return "";
  }
}

const char* REPORTCARD_ColDispFunc(KOVDGRIDDATA*, VODGRIDCOLUMN* column, int row) {
  return CellText(row, column->id);
}

void CreateGrid() {
  static_cast<lminst*>(g_screen)->objects[kGrid].style |=
      VOGRIDSTYLE_BANDS | VOGRIDSTYLE_SEPARATORS;
  LAYMAN_CreateDataGrid(g_screen, kGrid, kGridRows, /*header_rows=*/1, 0, 0, 0, nullptr, nullptr,
                        nullptr, "reportcard.gcd");
  GridColumnDefinition column = TableColumn(VOALIGN_LEFT);
  column.line_height = 30;
  column.header_text_colour = column.current_text_colour = 0xFFFFFFFF;
  column.current_highlight = 0xFF0000AA;
  column.cell_font = column.header_font = 4;
  for (int id = 0; id < std::ssize(kColumnTitles); ++id) {
    column.cell_alignment = column.header_alignment = id == kFactorColumn  ? VOALIGN_LEFT
                                                      : id == kGradeColumn ? VOALIGN_CENTRE
                                                                           : VOALIGN_RIGHT;
    const char* title = *kColumnTitles[id] ? TEXT_Get(kColumnTitles[id]) : "";
    LAYMAN_AddGridColumn(g_screen, kGrid, id, &column, title, REPORTCARD_ColDispFunc);
  }
  LAYMAN_GridLoadColumns(g_screen, kGrid);
}

// The team

void ReadTeams() {
  g_card.teams.clear();
  g_card.cities.clear();
  g_card.names.clear();
  se_teams_filter("INSEASON > 0");
  for (int place = 0, count = se_teams_count(); place < count; ++place) {
    SETEAM team;
    se_teams_goto_nth(place);
    se_teams_read(&team, 1);
    g_card.teams.push_back(team.TEAMNUM);
    g_card.cities.emplace_back(team.CITYNAME);
  }
  for (const std::string& city : g_card.cities) g_card.names.push_back(city.c_str());
}

void ChooseTeam(int place) {
  {
    const ScopedLock lock(FELOCK);
    g_card.current = place;
    REPORTCARD_Compute(g_card.teams[place], &g_card.report);
  }
  LAYMAN_MarkGridDirty(g_screen, kGrid);
}

Selector Team() {
  return {kTeam, kTeamList, g_card.names, g_card.current, ChooseTeam, 0, VOLISTSTYLE_TEXTS};
}

void REPORTCARD_OnTeamButtonMSG(KOVMLTIBUTDATA*, int code) { Team().Handle(g_screen, code); }

void REPORTCARD_Exit(int) {
  const ScopedLock lock(FELOCK);
  se_reset_mode_database();
}

}  // namespace

int REPORTCARD_RecordGrade(int per_mille) { return GradeOf(per_mille, kRecordGrades); }
int REPORTCARD_ChampionshipsGrade(int count) { return GradeOf(count, kChampionshipGrades); }
int REPORTCARD_ConsecutiveGrade(int count) { return GradeOf(count, kConsecutiveGrades); }
int REPORTCARD_DraftGrade(int count) { return GradeOf(count, kDraftGrades); }

int REPORTCARD_OverallGrade(std::span<const int16_t, kOverallRow> grades) {
  const auto [lowest, highest] = std::ranges::minmax(grades);
  int sum = -lowest - highest;
  for (const int grade : grades) sum += grade;
  return static_cast<int>((sum + 1.5) / 3);
}

const char* REPORTCARD_GradeText(int grade) {
  const int index = std::clamp(grade, 1, kBestGrade) - 1;
  return CurrentLanguage() == kEnglish ? kLetterGrades[index] : kPercentGrades[index];
}

void REPORTCARD_Compute(int16_t team_number, ReportCard* report) {
  *report = {};
  ReportRow* rows = report->rows;
  SETEAM team = {};
  if (se_teams_seek(team_number) == 0) se_teams_read(&team, 1);

  se_tmcareer_filter_team(team_number);
  se_tmcareer_sort(kSeasonFields, kYearColumn, /*descending=*/false);
  se_playr_filter("INSEASON = .T.");
  engine.tmcareer.ForEachRow([&] {
    SETMCAREER season;
    se_tmcareer_read_record(&season);
    if (season.YEAR < kFirstYear) return;
    rows[kSeasonRow].first += season.stats.Wins();
    rows[kSeasonRow].second += season.stats.GAMES;
  });

  se_tmcareer_sort(kPlayoffFields, kYearColumn, /*descending=*/false);
  bool after_championship = false;
  engine.tmcareer.ForEachRow([&] {
    SETMCAREER season;
    se_tmcareer_read_record(&season);
    if (season.YEAR < kFirstYear) return;
    if (season.stats.GAMES != kNotInPlayoffs) {
      rows[kPlayoffRow].first += season.stats.Wins();
      rows[kPlayoffRow].second += season.stats.GAMES;
    }
    const bool champion = season.PORESULT == kChampion;
    if (champion) {
      ++rows[kChampionshipsRow].first;
      if (after_championship) ++rows[kConsecutiveRow].first;
    }
    after_championship = champion;
  });

  engine.players.ForEachRow([&] {
    SEPLAYER player;
    se_playr_read_record(&player);
    if (player.DRAFTYEAR >= kFirstYear && player.OVERALLRTG >= kGoodRating &&
        strcasecmp(player.DRAFTEDBY, team.ABBREV) == 0)
      ++rows[kDraftRow].first;
  });

  for (const int row : {kSeasonRow, kPlayoffRow}) {
    const int games = rows[row].second;
    rows[row].grade = REPORTCARD_RecordGrade(games ? rows[row].first * 1000 / games : 0);
  }
  rows[kChampionshipsRow].grade = REPORTCARD_ChampionshipsGrade(rows[kChampionshipsRow].first);
  rows[kConsecutiveRow].grade = REPORTCARD_ConsecutiveGrade(rows[kConsecutiveRow].first);
  rows[kDraftRow].grade = REPORTCARD_DraftGrade(rows[kDraftRow].first);
  int16_t grades[kOverallRow];
  for (int row = 0; row < kOverallRow; ++row) grades[row] = rows[row].grade;
  rows[kOverallRow].grade = REPORTCARD_OverallGrade(grades);
  for (ReportRow& row : report->rows)
    std::ranges::copy(std::string_view(REPORTCARD_GradeText(row.grade)), std::begin(row.text));
}

// Nothing sets a team for it to open on: it opens on the first of the league.
void REPORTCARD_Enter() {
  {
    const ScopedLock lock(FELOCK);
    ReadTeams();
    g_card.current = 0;
    if (!g_card.teams.empty()) REPORTCARD_Compute(g_card.teams[0], &g_card.report);
  }
  if (g_card.teams.empty()) return SCREEN_Set(kScreenGameSetup);
  g_screen.Load();
  LAYMAN_CreateBanner(g_screen, kTitle);
  Team().Create(g_screen, REPORTCARD_OnTeamButtonMSG);
  CreateGrid();
  g_screen.AddToolbar();
  TOOLBAR_Command(kToolbarDisable, kToolbarButtonBits & ~kToolbarNextBit);
  g_screen.Show();
}
