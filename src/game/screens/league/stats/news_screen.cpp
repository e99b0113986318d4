#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "game/base/format.h"
#include "game/base/game_mode.h"
#include "game/base/locale.h"
#include "game/base/text_align.h"
#include "game/base/text_table.h"
#include "game/frontend/colours.h"
#include "game/frontend/layout/grid.h"
#include "game/frontend/layout/lists.h"
#include "game/frontend/layout/objects.h"
#include "game/frontend/screen/selector.h"
#include "game/frontend/screen/skeleton.h"
#include "game/league/dates.h"
#include "game/league/engine.h"
#include "game/league/tables/injuries.h"
#include "game/league/tables/news.h"
#include "game/league/tables/players.h"
#include "game/league/tables/teams.h"
#include "game/screens/league/stats/stats_entries.h"
#include "game/screens/league/stats/stats_screen.h"
#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/random.h"
#include "layouts/aaglance.h"
#include "vaun/font/game_font.h"

namespace {

using namespace layouts::aaglance;

constexpr int kTextFont = 3;
constexpr int kWrapMargin = 10;

struct Month {
  int days, number;
  const char* name;
};
// The season's months; the first stands for the off-season.
constexpr Month kMonths[] = {
    {0, 10, "TXT_OFFSEASON"},     {30, 11, "GLOBALTXT_NOVEMBER"}, {31, 12, "GLOBALTXT_DECEMBER"},
    {31, 1, "GLOBALTXT_JANUARY"}, {28, 2, "GLOBALTXT_FEBRUARY"},  {31, 3, "GLOBALTXT_MARCH"},
    {30, 4, "GLOBALTXT_APRIL"},   {31, 5, "GLOBALTXT_MAY"},       {30, 6, "GLOBALTXT_JUNE"},
};
constexpr int kMonthCount = std::ssize(kMonths);
constexpr int kFebruary = 4;
constexpr const char* kMonthNames[] = {
    kMonths[0].name, kMonths[1].name, kMonths[2].name, kMonths[3].name, kMonths[4].name,
    kMonths[5].name, kMonths[6].name, kMonths[7].name, kMonths[8].name,
};

struct Kind {
  NewsType type;
  int checkbox, label;
  const char* key;
};
constexpr Kind kKinds[] = {
    {kTransactionNews, kTransactionsBox, kTransactionsLabel, "TXT_TRANSACTION"},
    {kInjuryNews, kInjuriesBox, kInjuriesLabel, "TXT_INJURY"},
    {kStreakNews, kStreaksBox, kStreaksLabel, "TXT_TEAMSTREAKS"},
    {kMonthlyAwardNews, kMonthlyAwardsBox, kMonthlyAwardsLabel, "TXT_MONTHLYAWARD"},
    {kWeeklyAwardNews, kWeeklyAwardsBox, kWeeklyAwardsLabel, "TXT_WEEKLYAWARD"},
};
constexpr int kKindCount = std::ssize(kKinds);

struct NewsLine {
  std::string date;  // empty on a continuation and on a blank line
  std::string text;
  bool user = false;
};

struct Glance {
  int month = 0, day = 0, month_number = 10, year = 0;
  std::array<int, kMonthCount> days{};
  std::array<bool, kKindCount> kinds{true, true, true, true, true};
  char offseason[kDateSize] = "";  // the day before the season's first
  uint32_t colour = 0;
  int wrap_width = 0;
  std::vector<NewsLine> lines;
  std::vector<std::string> day_texts;
  std::vector<const char*> day_names;
};
Glance* g_glance;  // under FELOCK

void AAGLANCE_Exit(int choice);
Screen g_screen({.name = "aaglance", .on_exit = AAGLANCE_Exit, .next_screen = STATS_NextScreen});

// The sentences

int Variant(int count) { return static_cast<uint16_t>(RAND_Next()) % count + 1; }

std::string Key(const char* stem, int variant, const char* letter = "") {
  return std::string(stem) + std::to_string(variant) + letter;
}

std::string PlayerName(int16_t id) {
  SEPLAYER player{};
  if (id < 0 || !league::ReadPlayer(id, &player)) return "";
  return std::string(player.FNAME) + " " + player.NAME;
}

int16_t TeamOfPlayer(int16_t id) {
  SEPLAYER player{};
  return id >= 0 && league::ReadPlayer(id, &player) ? player.TEAM : -1;
}

std::string TeamName(int16_t number) {
  SETEAM team{};
  league::ReadTeam(number, &team);
  return team.TEAMNAME;
}

// "A, B and C": the last name after the word for and.
std::string PlayerList(const int16_t* ids, int count) {
  std::string list;
  for (int index = 0; index < std::min(count, 3); ++index) {
    if (index > 0) list += ", ";
    if (index > 0 && index == std::min(count, 3) - 1)
      list += std::string(TEXT_Get("TXT_AND")) + " ";
    list += PlayerName(ids[index]);
  }
  return list;
}

template <typename... Arguments>
std::string Sentence(const std::string& key, const Arguments&... arguments) {
  char text[512];
  return LOCALE_Sprintf(text, TEXT_Get(key.c_str()), arguments...);
}

bool IsFranchise() {
  return GAMESETUP.mode == kModeFranchise ||
         (GAMESETUP.mode == kModePlayoffs && feglobal.leaguekind == kLeagueFranchise);
}

std::string TransactionSentence(const TransactionNews& news) {
  const std::string team1 = TeamName(news.TEAMNUM1), team2 = TeamName(news.TEAMNUM2);
  const std::string players1 = PlayerList(news.players1, news.NUMPLYRS1);
  char salary[32];
  LOCALE_FormatNumber(salary, news.SALARY1);
  const char* term = news.YRSSIGNED1 == 1 ? "a" : "b";
  const auto contract = [&](const std::string& key, const std::string& team) {
    return Sentence(key, team.c_str(), players1.c_str(), salary, news.YRSSIGNED1);
  };
  if (news.TEAMNUM1 == news.TEAMNUM2) return contract(Key("TXT_RESIGN", Variant(3), term), team1);
  if (news.TEAMNUM2 == engine.free_agents)
    return contract(Key("TXT_RELEASE", Variant(news.NUMPLYRS1 <= 1 ? 4 : 2)), team1);
  if (news.TEAMNUM1 == engine.free_agents) {
    const int variant = Variant(3);
    if (IsFranchise()) return contract(Key("TXT_FREEAGENT", variant, term), team2);
    return Sentence(Key("TXT_FREEAGENT", variant, "s"), team2.c_str(), players1.c_str());
  }
  const std::string players2 = PlayerList(news.players2, news.NUMPLYRS2);
  const std::string key = news.NUMPLYRS1 <= 0   ? "TXT_TRADE5"
                          : news.NUMPLYRS2 <= 0 ? "TXT_TRADE4"
                                                : Key("TXT_TRADE", Variant(3));
  return Sentence(key, team1.c_str(), team2.c_str(), players1.c_str(), players2.c_str());
}

std::string InjurySentence(const InjuryNews& news) {
  SEINJURY injury{};
  if (se_injury_seek(news.INJURYID) == 0) se_injury_read_record(&injury);
  char date[64];
  LOCALE_FormatDbDate(date, news.RECOVERED ? news.INJURYDATE : news.RECOVRDATE);
  return Sentence(news.RECOVERED ? "TXT_INJURYR1" : "TXT_INJURY1", injury.description,
                  PlayerName(news.PLAYERID1).c_str(), date);
}

std::string AwardSentence(const char* stem, const AwardNews& news) {
  const int variant = Variant(3);
  const std::string first = PlayerName(news.PLAYERID1);
  if (news.PLAYERID2 < 0) return Sentence(Key(stem, variant, "b"), first.c_str());
  return Sentence(Key(stem, variant), first.c_str(), PlayerName(news.PLAYERID2).c_str());
}

std::string SentenceOf(const SENEWS& news) {
  switch (news.TYPE) {
    case kTransactionNews: return TransactionSentence(news.transaction);
    case kInjuryNews: return InjurySentence(news.injury);
    case kStreakNews:
      return Sentence(Key(news.streak.WIN ? "TXT_STREAKSW" : "TXT_STREAKSL", Variant(3)),
                      TeamName(news.streak.TEAMNUM1).c_str(), news.streak.NUMGAMES);
    case kMonthlyAwardNews: return AwardSentence("TXT_MONTHLYAWARD", news.monthly_award);
    case kWeeklyAwardNews: return AwardSentence("TXT_WEEKLYAWARD", news.weekly_award);
    default: return "";
  }
}

// Whether the news concerns a team that a user plays: in a playoffs league the first team given
// decides, by its place in the bracket.
bool IsUserNews(int16_t team1, int16_t team2, int16_t player1, int16_t player2) {
  const std::array<int16_t, 4> teams = {team1, team2, TeamOfPlayer(player1), TeamOfPlayer(player2)};
  if (GAMESETUP.mode == kModePlayoffs && feglobal.leaguekind == kLeaguePlayoffsOnly) {
    const auto given = std::ranges::find_if(teams, [](int16_t team) { return team >= 0; });
    if (given == teams.end()) return false;
    return std::ranges::any_of(feglobal.playoffbracket, [&](const PlayoffEntry& entry) {
      return entry.team == *given && entry.usercontrolled;
    });
  }
  for (const auto& division : feglobal.divisions)
    for (const DivisionSlot& slot : division)
      if (slot.usercontrolled && slot.team >= 0 &&
          std::ranges::find(teams, slot.team) != teams.end())
        return true;
  return false;
}

bool IsUserNews(const SENEWS& news) {
  switch (news.TYPE) {
    case kTransactionNews:
      return IsUserNews(news.transaction.TEAMNUM1, news.transaction.TEAMNUM2, -1, -1);
    case kInjuryNews: return IsUserNews(-1, -1, news.injury.PLAYERID1, -1);
    case kStreakNews: return IsUserNews(news.streak.TEAMNUM1, -1, -1, -1);
    case kMonthlyAwardNews:
      return IsUserNews(-1, -1, news.monthly_award.PLAYERID1, news.monthly_award.PLAYERID2);
    case kWeeklyAwardNews:
      return IsUserNews(-1, -1, news.weekly_award.PLAYERID1, news.weekly_award.PLAYERID2);
    default: return false;
  }
}

// The lines

// Each item is cut at blanks to the width, its continuations starting with their blank and
// without the date, and followed by a blank line. A word wider than the width is broken.
std::vector<NewsLine> Wrap(const std::vector<NewsLine>& items, int width) {
  FONT_Select(kTextFont);
  std::vector<NewsLine> lines;
  for (NewsLine rest : items) {
    while (TEXTALIGN_Width(rest.text.c_str()) > width) {
      size_t cut = rest.text.size();
      while (cut > 0 && TEXTALIGN_Width(rest.text.substr(0, cut).c_str()) > width) {
        const size_t blank = rest.text.rfind(' ', cut - 1);
        cut = blank == std::string::npos || blank == 0 ? 0 : blank;
      }
      if (cut == 0) {
        cut = 1;
        while (cut < rest.text.size() &&
               TEXTALIGN_Width(rest.text.substr(0, cut + 1).c_str()) <= width)
          ++cut;
      }
      if (cut >= rest.text.size()) break;
      lines.push_back({rest.date, rest.text.substr(0, cut), rest.user});
      rest = {"", rest.text.substr(cut), rest.user};
    }
    lines.push_back(rest);
    lines.push_back({});
  }
  return lines;
}

void BuildList() {
  Glance& glance = *g_glance;
  glance.lines.clear();
  std::string kinds;
  for (int kind = 0; kind < kKindCount; ++kind) {
    if (!glance.kinds[kind]) continue;
    kinds += kinds.empty() ? " .AND. (" : " .OR. ";
    kinds += "TYPE = " + std::to_string(kKinds[kind].type);
  }
  if (kinds.empty()) return;
  kinds += ")";
  char filter[160];
  if (glance.day == 0) {
    TEXT_Format(filter, "MONTH(DATE) = %d", glance.month_number);
  } else {
    char date[16];
    TEXT_Format(date, "%4d%02d%02d", glance.year, glance.month_number, glance.day);
    TEXT_Format(filter, "(DTOS(DATE) = \"%s\")", date);
  }
  se_dailynews_sort("%s%s", filter, kinds.c_str());
  std::vector<NewsLine> items;
  engine.dailynews.ForEachRow([&] {
    SENEWS news;
    se_dailynews_read_record(&news);
    items.push_back({news.DATE, SentenceOf(news), IsUserNews(news)});
  });
  glance.lines = Wrap(items, glance.wrap_width);
}

const char* AAGLANCE_ColDispFunc(KOVDGRIDDATA*, VODGRIDCOLUMN* column, int row) {
  static char text[40];
  if (!g_glance || row < 0 || row >= std::ssize(g_glance->lines)) return "";
  const NewsLine& line = g_glance->lines[row];
  column->text_colour = column->current_text_colour =
      line.user ? COLOURCACHE.def_white : g_glance->colour;
  if (column->id == 1) return line.text.c_str();
  if (line.date.empty()) return "";
  if (line.date == g_glance->offseason) return TEXT_Get("TXT_OFFSEASON");
  return LOCALE_FormatDatePicture(text, line.date.c_str());
}

// The choice of month and day

Selector MonthChoice();
Selector DayChoice();

// The month's days, and its year: November and December are the league year's.
void ReadMonth() {
  Glance& glance = *g_glance;
  const Month& month = kMonths[glance.month];
  const int days = glance.days[glance.month];
  glance.day = days ? std::min(glance.day, days) : 0;
  glance.month_number = month.number;
  glance.year = feglobal.seasonyear + (month.number >= 10 ? 0 : 1);
  glance.day_texts = {TEXT_Get("TXT_ALLDAYS")};
  for (int day = 1; day <= days; ++day) glance.day_texts.push_back(std::to_string(day));
  glance.day_names.clear();
  for (const std::string& text : glance.day_texts) glance.day_names.push_back(text.c_str());
}

// The day button's texts are drawn on the window thread, under the lock.
void Refresh() {
  {
    const ScopedLock lock(FELOCK);
    ReadMonth();
    BuildList();
  }
  MonthChoice().Show(g_screen);
  DayChoice().Show(g_screen);
  g_screen.SetEnabled({kDay}, g_glance->month != 0);
  LAYMAN_SetGridRowCount(g_screen, kGrid, std::ssize(g_glance->lines));
  LAYMAN_SetGridTopRow(g_screen, kGrid, 0);
  LAYMAN_MarkGridDirty(g_screen, kGrid);
}

Selector MonthChoice() {
  return {kMonth, kMonthList, kMonthNames, g_glance->month, [](int month) {
            const bool same = month == 0 && g_glance->month == 0;
            g_glance->month = month;
            if (!same) Refresh();
          }};
}

Selector DayChoice() {
  return {kDay,
          kDayList,
          g_glance->day_names,
          g_glance->day,
          [](int day) {
            g_glance->day = day;
            Refresh();
          },
          0,
          VOLISTSTYLE_TEXTS};
}

void AAGLANCE_OnMultiButton(KOVMLTIBUTDATA* button, int code) {
  switch (button->id) {
    case kMonth: return MonthChoice().Handle(g_screen, code);
    case kDay: return DayChoice().Handle(g_screen, code);
    default: return;
  }
}

void OnKind(int object) {
  for (int kind = 0; kind < kKindCount; ++kind) {
    if (kKinds[kind].checkbox != object) continue;
    g_glance->kinds[kind] = !g_glance->kinds[kind];
    LAYMAN_SetCheck(g_screen, object, g_glance->kinds[kind]);
  }
  Refresh();
}

void CreateGrid() {
  static_cast<lminst*>(g_screen)->objects[kGrid].style |=
      VOGRIDSTYLE_SEPARATORS | VOGRIDSTYLE_BANDS | VOGRIDSTYLE_AUTOVERTICALBAR;
  LAYMAN_CreateDataGrid(g_screen, kGrid, 0, /*header_rows=*/1, 0, 0, 0, nullptr, nullptr, nullptr,
                        "aaglance.gcd");
  STATS_AddColumn(g_screen, kGrid, 0, VOALIGN_LEFT, TEXT_Get("TXT_DATE"), AAGLANCE_ColDispFunc);
  STATS_AddColumn(g_screen, kGrid, 1, VOALIGN_LEFT, TEXT_Get("TXT_AAGLANCE"), AAGLANCE_ColDispFunc);
  LAYMAN_GridLoadColumns(g_screen, kGrid);
  VODGRIDCOLUMN text;
  LAYMAN_GetGridColumn(g_screen, kGrid, 1, &text);
  g_glance->wrap_width = text.width - kWrapMargin;
  LAYMAN_CreateSlider(g_screen, kSlider, 0, 0, 6, 1, nullptr, nullptr, nullptr);
  LAYMAN_AttachGridSlider(g_screen, kGrid, kSlider);
  LAYMAN_AttachSliderKeys(g_screen, kSlider);
}

void AAGLANCE_Exit(int choice) {
  LAYMAN_DetachSliderKeys(g_screen, kSlider);
  const ScopedLock lock(FELOCK);
  delete std::exchange(g_glance, nullptr);
  STATS_LeaveTables(choice);
}

// The month of the league's date, and the off-season outside the season's months.
void Start() {
  Glance& glance = *g_glance;
  for (int month = 0; month < kMonthCount; ++month) glance.days[month] = kMonths[month].days;
  if (se_sched_is_leap_year(feglobal.seasonyear + 1)) ++glance.days[kFebruary];
  const int number = se_sched_month(feglobal.curdate);
  const auto found = std::ranges::find(kMonths, number, &Month::number);
  glance.month = found == std::end(kMonths) ? 0 : static_cast<int>(found - std::begin(kMonths));
  if (feglobal.glanceoffseason) {
    glance.month = 0;
    feglobal.glanceoffseason = 0;
  }
  const auto first = league::MakeDate(feglobal.seasonyear, 11, 1);
  se_sched_days_to_date(glance.offseason, se_sched_date_to_days(first.data()) - 1);
  glance.colour = VOColour_Get("COLOUR_DARK_WHITE");
}

}  // namespace

void AAGLANCE_Enter() {
  if (g_screen.IsBuilt()) return g_screen.Resume();
  g_glance = new Glance;
  {
    const ScopedLock lock(FELOCK);
    Start();
  }
  g_screen.Load();
  LAYMAN_CreateBanner(g_screen, kTitle);
  for (const Kind& kind : kKinds) {
    LAYMAN_CreateCheckbox(g_screen, kind.checkbox, Pressed<OnKind>, true);
    g_screen.CreateTexts({kind.label});
  }
  CreateGrid();
  ReadMonth();
  MonthChoice().Create(g_screen, AAGLANCE_OnMultiButton);
  DayChoice().Create(g_screen, AAGLANCE_OnMultiButton);
  Refresh();
  g_screen.AddToolbar(nullptr, STATS_OnToolBarTarget<g_screen>);
  g_screen.Show();
}
