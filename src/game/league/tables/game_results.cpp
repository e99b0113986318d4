#include "game/league/tables/game_results.h"

#include "game/league/dates.h"
#include "game/league/schema.h"
#include "vaun/core/text/bounded_text.h"

using namespace league;

namespace {

constexpr char kMargin[] = "IIF(ISHOME = .T., HOMESCORE - AWAYSCORE, AWAYSCORE - HOMESCORE)";
constexpr const char* kKeys[] = {
    "RECNO()",
    "IIF(ISHOME = .T., HCITYNAME, ACITYNAME)",
    "IIF(ISHOME = .T., HTEAMNAME, ATEAMNAME)",
    "IIF(ISHOME = .T., ACITYNAME, HCITYNAME)",
    "IIF(ISHOME = .T., ATEAMNAME, HTEAMNAME)",
    "DOW(DATE)",
    "DAY(DATE)",
    "MONTH(DATE)",
    "DTOS(DATE)",
    "SEASON",
    "ISHOME",
    "IIF(ISHOME = .T., HOMESCORE, AWAYSCORE)",
    "IIF(ISHOME = .T., AWAYSCORE, HOMESCORE)",
    kMargin,
    kMargin,
    "OVERTIME",
};
constexpr SortKeys kSortKeys[] = {{0, kKeys}};

constexpr TableDefinition kDefinition = {
    .schema = schema::kGmResult,
    .sort_file = "GMRESULT.CDX",
    .sort_keys = kSortKeys,
};

constexpr const char* kHeaders[] = {
    "GLOBALTXT_HDR_TEAM",
    "GLOBALTXT_HDR_TEAM",
    "GLOBALTXT_HDR_OPPONENT",
    "GLOBALTXT_HDR_OPPONENT",
    "GLOBALTXT_HDR_DAY",
    "GLOBALTXT_HDR_DATE",
    "GLOBALTXT_HDR_MONTH",
    "GLOBALTXT_HDR_YEAR",
    "GLOBALTXT_HDR_GAMETYPE",
    "GLOBALTXT_HDR_PLAYED",
    "GLOBALTXT_HDR_POINTS_FOR",
    "GLOBALTXT_HDR_POINTS_AGAINST",
    "GLOBALTXT_HDR_POINT_DIFFERENTIAL",
    "GLOBALTXT_HDR_WIN/LOSS",
    "GLOBALTXT_HDR_OVERTIME",
};

constexpr const char* kWeekdays[] = {
    "GLOBALTXT_SUNDAY",   "GLOBALTXT_MONDAY", "GLOBALTXT_TUESDAY",  "GLOBALTXT_WEDNESDAY",
    "GLOBALTXT_THURSDAY", "GLOBALTXT_FRIDAY", "GLOBALTXT_SATURDAY",
};
constexpr const char* kMonths[] = {
    "GLOBALTXT_JANUARY",   "GLOBALTXT_FEBRUARY", "GLOBALTXT_MARCH",    "GLOBALTXT_APRIL",
    "GLOBALTXT_MAY",       "GLOBALTXT_JUNE",     "GLOBALTXT_JULY",     "GLOBALTXT_AUGUST",
    "GLOBALTXT_SEPTEMBER", "GLOBALTXT_OCTOBER",  "GLOBALTXT_NOVEMBER", "GLOBALTXT_DECEMBER",
};

enum Stat {
  kCity,
  kTeam,
  kOpponentCity,
  kOpponentTeam,
  kWeekday,
  kDay,
  kMonth,
  kYear,
  kGameType,
  kVenue,
  kPointsFor,
  kPointsAgainst,
  kDifference,
  kOutcome,
  kOvertime
};

}  // namespace

Table& league::GameResults() {
  se_gmresult_open();
  return engine.gmresult;
}

void se_gmresult_open() {
  Table& results = engine.gmresult;
  if (!results.Open(kDefinition)) return;
  engine.first_result_year = se_sched_year(f4str(results.Field("DATE")));
  d4bottom(results.d4);
  engine.result_seasons = results.Int("YEARIDX") + 1;
  d4top(results.d4);
  results.Filter("");
}

void se_gmresult_close() { engine.gmresult.Close(); }
int se_gmresult_goto(int n) { return GameResults().GoTo(n); }
int se_gmresult_position() { return GameResults().Position(); }
int se_gmresult_count(int walk) {
  return walk ? GameResults().Count() : GameResults().RecordCount();
}

void se_gmresult_read(SEGMRESULT* out, int count) {
  GameResults().Read(out, count, se_gmresult_read_record);
}

void se_gmresult_read_record(SEGMRESULT* out) { GameResults().ReadRow(out); }

int16_t se_gmresult_append(const SEGMRESULT* result) {
  se_gmresult_sort(0, 0);
  return engine.gmresult.Append([&] { engine.gmresult.WriteRow(result); });
}

int se_gmresult_filter(const char* format, ...) {
  VAUN_FORMAT_TEXT(filter, kFilterSize + 1, format);
  return GameResults().Filter(filter);
}

int se_gmresult_sort(int column, int descending) {
  return GameResults().Sort(kKeep, column, descending);
}

void se_gmresult_get_sort(int* column, int* descending) {
  engine.gmresult.GetSort(nullptr, column, descending);
}

const char* se_gmresult_header(int id) { return Header(kHeaders, id); }

StatValue se_gmresult_text(int id, const SEGMRESULT* row, char* out, int length) {
  StatText text(out, length);
  const bool home = row->ISHOME;
  const int scored = home ? row->HOMESCORE : row->AWAYSCORE;
  const int allowed = home ? row->AWAYSCORE : row->HOMESCORE;
  switch (id) {
    case kCity: return text.String(home ? row->HCITYNAME : row->ACITYNAME);
    case kTeam: return text.String(home ? row->HTEAMNAME : row->ATEAMNAME);
    case kOpponentCity: return text.String(home ? row->ACITYNAME : row->HCITYNAME);
    case kOpponentTeam: return text.String(home ? row->ATEAMNAME : row->HTEAMNAME);
    case kWeekday: return text.String(Header(kWeekdays, se_sched_weekday(row->DATE) - 1));
    case kDay: return text.Number(se_sched_day(row->DATE));
    case kMonth: return text.String(Header(kMonths, se_sched_month(row->DATE) - 1));
    case kYear: return text.Number(se_sched_year(row->DATE));
    case kGameType: return text.Key(row->SEASON ? "GLOBALTXT_SEASON" : "GLOBALTXT_PLAYOFF");
    case kVenue: return text.Key(home ? "GLOBALTXT_HOME" : "GLOBALTXT_AWAY");
    case kPointsFor: return text.Number(scored);
    case kPointsAgainst: return text.Number(allowed);
    case kDifference: return text.Number(scored - allowed);
    case kOutcome:
      text.Key(scored > allowed ? "GLOBALTXT_W" : "GLOBALTXT_L");
      return scored > allowed;
    case kOvertime: return text.Key(row->OVERTIME ? "GLOBALTXT_YES" : "GLOBALTXT_NO");
  }
  ERROR_abort("Unknown GAMERESULTSTAT %d\n", id);
  return 0;
}
