// What the screens show of a team.
#include "game/base/format.h"
#include "game/base/text_table.h"
#include "game/league/tables/teams.h"

using namespace league;

namespace {

constexpr const char* kHeaders[] = {
    "GLOBALTXT_HDR_ID",       "GLOBALTXT_HDR_NAME",       "GLOBALTXT_HDR_CITY",
    "GLOBALTXT_HDR_TEAM",     "GLOBALTXT_HDR_LOCATION",   "GLOBALTXT_HDR_CITY",
    "GLOBALTXT_HDR_STATE",    "GLOBALTXT_HDR_SCORING",    "GLOBALTXT_HDR_REBOUNDS",
    "GLOBALTXT_HDR_BALLCTRL", "GLOBALTXT_DEFENSE_ABBREV", "GLOBALTXT_OVERALL",
};
constexpr int kStreakHeader = 50;

enum TeamStat {
  kNumber,
  kName,
  kCity,
  kAbbreviation,
  kLocation,
  kLocationCity,
  kLocationState,
  kScoringRank,
  kReboundingRank,
  kBallControlRank,
  kDefenceRank,
  kOverallRank,
  kFirstTotal,
  kFoulsPerGame = 43,
  kHomeRecord = kFirstTotal + kTotalsStatCount,  // four each
  kAwayRecord = kHomeRecord + 4,
  kWholeRecord = kAwayRecord + 4,
  kStatCount = kWholeRecord + 4,
};

// Wins, losses, record and winning percentage.
StatValue RecordText(StatText& text, int index, int wins, int losses, int games) {
  if (index == 2) return text.Record(wins, losses);
  if (index == 3) return text.Average(wins, games);
  return text.Count(index == 0 ? wins : losses);
}

StatValue TotalsText(StatText& text, int id, const TeamTotals& totals) {
  if (id < kHomeRecord) {
    const StatValue value = text.Totals(id - kFirstTotal, totals);
    return id == kFoulsPerGame ? Pair(totals.FOULS, totals.GAMES) : value;
  }
  const int index = (id - kHomeRecord) % 4;
  if (id < kAwayRecord)
    return RecordText(text, index, totals.HWINS, totals.HLOSSES, totals.HWINS + totals.HLOSSES);
  if (id < kWholeRecord)
    return RecordText(text, index, totals.AWINS, totals.ALOSSES, totals.AWINS + totals.ALOSSES);
  const StatValue value = RecordText(text, index, totals.Wins(), totals.Losses(), totals.GAMES);
  if (index == 2 && totals.Wins() < 0 && totals.Losses() < 0) text.String("-");
  return value;
}

}  // namespace

const char* se_teams_header(int id) {
  return id == kStreakHeader ? TEXT_Get("GLOBALTXT_HDR_WINSTREAK") : HeaderWithTotals(kHeaders, id);
}

StatValue se_teams_text(int id, const SETEAM* team, char* out, int length) {
  StatText text(out, length);
  switch (id) {
    case kNumber: return text.Number(team->TEAMNUM);
    case kName: return text.String(team->TEAMNAME);
    case kCity: return text.String(team->CITYNAME);
    case kAbbreviation: return text.String(team->ABBREV);
    case kLocation: return text.Number(team->LOCATIONID);
    case kLocationCity: return text.String(team->location.CITY);
    case kLocationState: return text.String(team->location.STATE);
    case kScoringRank: return text.Number(team->SCORING, kFormatOrdinal);
    case kReboundingRank: return text.Number(team->REBPOS, kFormatOrdinal);
    case kBallControlRank: return text.Number(team->BALLCTRL, kFormatOrdinal);
    case kDefenceRank: return text.Number(team->DEFENSE, kFormatOrdinal);
    case kOverallRank: return text.Number(team->OVERALL, kFormatOrdinal);
  }
  if (id >= kFirstTotal && id < kStatCount) return TotalsText(text, id, team->stats);
  ERROR_abort("Unknown TEAMSTAT\n");
  return 0;
}

void se_teams_display_names(const SETEAM* team, std::span<char> city, std::span<char> name) {
  const std::string_view code(team->TEAMABR2, 2);
  const char* first = team->CITYNAME;
  const char* second = team->TEAMNAME;
  if (code == "LL" || code == "LC") {
    first = "Lago Largo";
  } else if (code == "X1" || code == "X2") {
    first = "All-Stars";
    second = code == "X1" ? "East" : "West";
  }
  TEXT_Format(city, "%s", first);
  TEXT_Format(name, "%s", second);
}
