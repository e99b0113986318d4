#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "game/base/format.h"
#include "game/base/game_mode.h"
#include "game/base/text_align.h"
#include "game/base/text_table.h"
#include "game/frontend/colours.h"
#include "game/frontend/layout/grid.h"
#include "game/frontend/layout/objects.h"
#include "game/frontend/screen/skeleton.h"
#include "game/league/engine.h"
#include "game/league/tables/careers.h"
#include "game/league/tables/teams.h"
#include "game/screens/league/stats/stats_entries.h"
#include "game/screens/league/stats/stats_screen.h"
#include "game/screens/league/stats/team_choice.h"
#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "game/state/match_setup.h"
#include "game/state/messages.h"
#include "layouts/tprogres.h"
#include "vaun/font/game_font.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/pixels/colour.h"
#include "vaun/gfx/windows/window.h"

namespace {

using namespace layouts::tprogres;

constexpr int kFirstYear = 1999;
constexpr int kTeamOrder = kTeamsByCodeAndCity;
constexpr int kMostSeasons = 25;
constexpr int kShownSeasons = 5;
constexpr int kRankScale = 32;
constexpr int kHeaderHeight = 15;
constexpr int kLabelFont = 2;  // the tiny one, so that a season fits its column
constexpr uint32_t kBackground = 0xFF080808;

enum Column { kSeasonColumn, kGamesColumn, kRecordColumn, kPercentageColumn };
enum SeasonText { kGamesText, kRecordText, kPercentageText, kSeasonTexts };

struct Line {
  int team_sort, career_sort;  // the columns of the two tables' sorts
  int team_tie, career_tie;    // the texts that decide ties
  bool fewest_first;
  const char* colour;
  int checkbox;
};

constexpr Line kLines[] = {
    {20, 6, 12, 3, false, "COLOUR_GRAPH_RED", kPointsForBox},
    {22, 8, 14, 5, true, "COLOUR_GRAPH_YELLOW", kPointsAgainstBox},
    {33, 19, 28, 19, false, "COLOUR_GRAPH_GREEN", kReboundsBox},
    {43, 29, 38, 29, false, "COLOUR_GRAPH_BLUE", kAssistsBox},
    {62, 40, 57, 40, false, "COLOUR_GRAPH_WHITE", kWinningPercentageBox},
};
constexpr int kLineCount = std::ssize(kLines);
// The season texts of the grid, of the teams and of their careers.
constexpr std::array<int, kSeasonTexts> kTeamTexts = {44, 56, 57};
constexpr std::array<int, kSeasonTexts> kCareerTexts = {35, 39, 40};

// A team's seasons: its rank in each line, 0 for none, and the grid's texts.
struct History {
  std::array<std::array<int, kMostSeasons>, kLineCount> ranks{};
  std::array<std::array<std::string, kSeasonTexts>, kMostSeasons> texts;
};

struct Progress {
  TeamChoice teams;
  std::vector<int16_t> listed;  // the season's teams, in the order of the history
  std::vector<History> history;
  bool all_played = true;
  std::array<bool, kLineCount> shown{true, true, true, true, true};
};
Progress* g_progress;  // under FELOCK

void TPROGRES_Exit(int choice);
void TPROGRES_Shown();
Screen g_screen({.name = "tprogres",
                 .on_shown = TPROGRES_Shown,
                 .on_exit = TPROGRES_Exit,
                 .next_screen = STATS_NextScreen});

int SeasonCount() { return std::clamp(feglobal.seasonindex + 1, 1, kMostSeasons); }

int FindListed(int16_t team) {
  const auto found = std::ranges::find(g_progress->listed, team);
  return found == g_progress->listed.end() ? -1
                                           : static_cast<int>(found - g_progress->listed.begin());
}

// One season of every line: the current from the teams, the others from the team careers.
void ComputeSeason(int season) {
  const bool current = season == feglobal.seasonindex;
  int count;
  if (current) {
    count = se_teams_count();
  } else {
    se_tmcareer_filter("YEAR = %d .AND. TEAMNUM <> %d .AND. TEAMNUM <> %d .AND. TEAMNUM <> %d",
                       kFirstYear + season, engine.first_all_stars, engine.second_all_stars,
                       engine.free_agents);
    count = se_tmcareer_count();
  }
  // Reads the row's team and one of its texts.
  const auto read = [current](int row, int text_id, char(&text)[80]) -> int16_t {
    if (current) {
      SETEAM team;
      se_teams_goto_nth(row);
      se_teams_read_record(&team);
      se_teams_text(text_id, &team, text, sizeof text);
      return team.TEAMNUM;
    }
    SETMCAREER career;
    se_tmcareer_goto(row);
    se_tmcareer_read_record(&career);
    se_tmcareer_text(text_id, &career, text, sizeof text);
    return career.TEAMNUM;
  };
  char text[80];
  for (int line = 0; line < kLineCount; ++line) {
    const Line& shown = kLines[line];
    if (current)
      se_teams_sort(kSeasonTotals, shown.team_sort, !shown.fewest_first);
    else
      se_tmcareer_sort(kSeasonTotals, shown.career_sort, !shown.fewest_first);
    RankCounter counter;
    for (int row = 0; row < count; ++row) {
      const int16_t team = read(row, current ? shown.team_tie : shown.career_tie, text);
      const int rank = counter.Next(text);
      if (const int index = FindListed(team); index >= 0)
        g_progress->history[index].ranks[line][season] = rank;
    }
  }
  if (current)
    se_teams_sort(kSeasonTotals, kTeamOrder, 0);
  else
    se_tmcareer_sort(kSeasonTotals, 2, 0);
  for (int row = 0; row < count; ++row) {
    const auto& ids = current ? kTeamTexts : kCareerTexts;
    for (int kind = 0; kind < kSeasonTexts; ++kind) {
      const int index = FindListed(read(row, ids[kind], text));
      if (index >= 0) g_progress->history[index].texts[season][kind] = text;
    }
  }
}

void ComputeHistory() {
  g_progress->history.assign(g_progress->listed.size(), {});
  se_tmcareer_bind_level(kSeasonTotals);
  for (int season = 0; season < SeasonCount(); ++season) ComputeSeason(season);
  se_teams_sort(kSeasonTotals, kTeamOrder, 0);
}

const History* Shown() {
  const int index = FindListed(g_progress->teams.Number());
  return index < 0 ? nullptr : &g_progress->history[index];
}

// The graph

int SeasonStep(const WINDOW* graph) { return graph->width / kShownSeasons; }

void DrawFrame(int first) {
  WINDOW* graph = LAYMAN_GetWindow(g_screen, kGraph);
  if (!graph) return;
  const ScopedLock lock(FELOCK);
  WINDOW_set(graph);
  WINDOW_clear(COLOUR_pack(kBackground));
  const uint32_t blue = COLOUR_pack(COLOURCACHE.blue2000);
  const int step = SeasonStep(graph);
  GRAPH_line(0, 0, 0, graph->height, blue);
  GRAPH_line(graph->width - 1, 0, graph->width - 1, graph->height, blue);
  WINDOW_fillrect(0, 0, graph->width, kHeaderHeight, blue);
  for (int k = 1; k < kShownSeasons; ++k) GRAPH_line(k * step, 0, k * step, graph->height, blue);
  FONT_Select(kLabelFont);
  FONT_SetColour(COLOURCACHE.text1);
  for (int k = 0; k < kShownSeasons; ++k) {
    const int year = kFirstYear + first + k;
    TEXTALIGN_Drawf(k * step + 6, 2, kAlignLeft, "%d/%d", year, year + 1);
  }
  WINDOW_release();
}

// Two pixels thick. A season without a rank is drawn as rank 0, above rank 1.
void DrawSegment(WINDOW* graph, int x1, int value1, int x2, int value2, int line) {
  const int step = SeasonStep(graph);
  const int scale = (graph->height - kHeaderHeight) / kRankScale;
  const uint32_t colour = COLOUR_pack(VOColour_Get(kLines[line].colour));
  for (const int offset : {16, 17})
    GRAPH_line(step * x1, scale * value1 + offset, step * x2, scale * value2 + offset, colour);
}

void DrawLines() {
  const int first = LAYMAN_GetSliderPos(g_screen, kSeasonSlider);
  WINDOW* graph = LAYMAN_GetWindow(g_screen, kGraph);
  if (!graph) return;
  {
    const ScopedLock lock(FELOCK);
    const int count = SeasonCount();
    // Until every team has played this season, it takes three seasons to draw a line.
    const int last = g_progress->all_played ? count - 1 : count - 2;
    const History* history = Shown();
    if (history && first < last && count - first - 1 > 0) {
      WINDOW_set(graph);
      for (int d = 0; d < count - first - 1 && d < kShownSeasons; ++d) {
        for (int line = 0; line < kLineCount; ++line) {
          if (!g_progress->shown[line]) continue;
          const auto& ranks = history->ranks[line];
          DrawSegment(graph, d, ranks[first + d] - 1, d + 1, ranks[first + d + 1] - 1, line);
        }
      }
      WINDOW_release();
    }
  }
  if (const HWND art = static_cast<lminst*>(g_screen)->objects[kGraph].hwnd)
    PostMessageA(art, kMsgSetDirty, 1, 0);
}

void Redraw() {
  DrawFrame(LAYMAN_GetSliderPos(g_screen, kSeasonSlider));
  DrawLines();
}

// The grid

std::string SeasonLabel(int season) {
  char text[16];
  return TEXT_Format(text, "%02d/%02d", (season + 99) % 100, season % 100);
}

const char* TPROGRES_ColDispFunc(KOVDGRIDDATA*, VODGRIDCOLUMN* column, int row) {
  static std::string text;
  if (!g_progress || row < 0 || row >= SeasonCount()) return "";
  if (column->id == kSeasonColumn) return (text = SeasonLabel(row)).c_str();
  const History* history = Shown();
  if (!history || column->id > kPercentageColumn) return "";
  return history->texts[row][column->id - kGamesColumn].c_str();
}

void CreateGrid() {
  static_cast<lminst*>(g_screen)->objects[kGrid].style |=
      VOGRIDSTYLE_SELECTIONINVIEW | VOGRIDSTYLE_SEPARATORS | VOGRIDSTYLE_BANDS |
      VOGRIDSTYLE_AUTOVERTICALBAR | VOGRIDSTYLE_HIGHLIGHT;
  LAYMAN_CreateDataGrid(g_screen, kGrid, SeasonCount(), /*header_rows=*/1, 0, 0, 0, nullptr,
                        nullptr, nullptr, "tprogress.gcd");
  STATS_AddColumn(g_screen, kGrid, kSeasonColumn, VOALIGN_LEFT, TEXT_Get("TXT_SEASON"),
                  TPROGRES_ColDispFunc);
  STATS_AddColumn(g_screen, kGrid, kGamesColumn, VOALIGN_RIGHT, TEXT_Get("TXT_G"),
                  TPROGRES_ColDispFunc);
  STATS_AddColumn(g_screen, kGrid, kRecordColumn, VOALIGN_RIGHT, TEXT_Get("TXT_W/L"),
                  TPROGRES_ColDispFunc);
  STATS_AddColumn(g_screen, kGrid, kPercentageColumn, VOALIGN_RIGHT, "%", TPROGRES_ColDispFunc);
  LAYMAN_GridLoadColumns(g_screen, kGrid);
  LAYMAN_CreateSlider(g_screen, kGridSlider, 0, 0, 6, 1, nullptr, nullptr, nullptr);
  LAYMAN_AttachGridSlider(g_screen, kGrid, kGridSlider);
}

// The controls

void ChooseTeam(int place) {
  {
    const ScopedLock lock(FELOCK);
    g_progress->teams.Choose(place);
  }
  LAYMAN_SetLogo(g_screen, kLogo, &g_progress->teams.team);
  LAYMAN_MarkGridDirty(g_screen, kGrid);
  Redraw();
}

Selector Team() { return g_progress->teams.Button(kTeam, kTeamList, ChooseTeam); }
void TPROGRES_OnMultiButton(KOVMLTIBUTDATA*, int code) { Team().Handle(g_screen, code); }
void TPROGRES_OnSlider(KOVSLIDERDATA*, int) { Redraw(); }

void OnLineSwitch(int object) {
  for (int line = 0; line < kLineCount; ++line)
    if (kLines[line].checkbox == object) g_progress->shown[line] = !g_progress->shown[line];
  Redraw();
}

void TPROGRES_Exit(int choice) {
  const ScopedLock lock(FELOCK);
  delete std::exchange(g_progress, nullptr);
  STATS_LeaveTables(choice);
}

void TPROGRES_Shown() { Redraw(); }

// Under FELOCK.
void Start() {
  se_teams_bind_level(kSeasonTotals);
  se_tmcareer_bind_level(kSeasonTotals);
  se_teams_filter("INSEASON > 0");
  se_teams_sort(kSeasonTotals, kTeamOrder, 0);
  for (const SETEAM& team : TeamsInOrder()) {
    g_progress->listed.push_back(team.TEAMNUM);
    if (team.stats.GAMES == 0) g_progress->all_played = false;
  }
  ComputeHistory();
  const char* filter = GAMEMODE_IsSeasonOrFranchise() ? "INSEASON > 0" : "INPLAYOFF > 0";
  g_progress->teams.Read(filter, kTeamOrder, MATCHSETUP.selteam);
}

}  // namespace

void TPROGRES_Enter() {
  if (g_screen.IsBuilt()) return g_screen.Resume();
  g_progress = new Progress;
  {
    const ScopedLock lock(FELOCK);
    Start();
  }
  g_screen.Load();
  LAYMAN_CreateBanner(g_screen, kTitle);
  LAYMAN_CreateLogo(g_screen, kLogo, nullptr, &g_progress->teams.team, nullptr);
  Team().Create(g_screen, TPROGRES_OnMultiButton);
  LAYMAN_CreateSlider(g_screen, kSeasonSlider, 0, kMostSeasons - kShownSeasons, 2, 1, nullptr,
                      nullptr, TPROGRES_OnSlider);
  LAYMAN_CreateGenericArt(g_screen, kGraph, 0, nullptr);
  g_screen.CreateTexts({kPointsForLabel, kPointsAgainstLabel, kReboundsLabel, kAssistsLabel,
                        kWinningPercentageLabel, kCategories, kRank1, kRank10, kRank20, kRank30});
  for (const Line& line : kLines)
    LAYMAN_CreateCheckbox(g_screen, line.checkbox, Pressed<OnLineSwitch>, true);
  CreateGrid();
  g_screen.AddToolbar(nullptr, STATS_OnToolBarTarget<g_screen>);
  g_screen.Show();
}
