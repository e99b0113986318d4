// What the screens show of a past season.
#include "game/base/locale.h"
#include "game/base/text_table.h"
#include "game/league/tables/careers.h"

using namespace league;

namespace {

constexpr const char* kPlayerHeaders[] = {
    "GLOBALTXT_HDR_YEAR",         "GLOBALTXT_HDR_TEAM",        "GLOBALTXT_HDR_GAMESSTARTED",
    "GLOBALTXT_HDR_GAMESPLAYED",  "GLOBALTXT_HDR_MINSPLAYED",  "GLOBALTXT_HDR_FIELDGOALS",
    "GLOBALTXT_HDR_FGATTEMPTS",   "GLOBALTXT_HDR_FGMADE",      "GLOBALTXT_HDR_FGPERCENT",
    "GLOBALTXT_HDR_FREETHROWS",   "GLOBALTXT_HDR_FTATTEMPTS",  "GLOBALTXT_HDR_FTMADE",
    "GLOBALTXT_HDR_FTPERCENT",    "GLOBALTXT_HDR_3POINT",      "GLOBALTXT_HDR_3PATTEMPTS",
    "GLOBALTXT_HDR_3PMADE",       "GLOBALTXT_HDR_3PPERCENT",   "GLOBALTXT_HDR_POINTS",
    "GLOBALTXT_HDR_PPG",          "GLOBALTXT_HDR_OFFREB",      "GLOBALTXT_HDR_DEFREB",
    "GLOBALTXT_HDR_REBOUNDS",     "GLOBALTXT_HDR_PERFOULS",    "GLOBALTXT_HDR_EJECTIONS",
    "GLOBALTXT_HDR_ASSISTS",      "GLOBALTXT_HDR_ASSPERGAME",  "GLOBALTXT_HDR_STEALS",
    "GLOBALTXT_HDR_STLPERGAME",   "GLOBALTXT_HDR_BLOCKS",      "GLOBALTXT_HDR_BLKPERGAME",
    "GLOBALTXT_HDR_TURNOVERS",    "GLOBALTXT_HDR_TOPERGAME",   "GLOBALTXT_HDR_MINSPERGAME",
    "GLOBALTXT_HDR_OREBPERGAME",  "GLOBALTXT_HDR_DREBPERGAME", "GLOBALTXT_HDR_REBSPERGAME",
    "GLOBALTXT_HDR_FOULSPERGAME",
};

enum PlayerStat {
  kYear,
  kTeam,
  kFirstCount,
  kFieldGoals = 5,
  kFreeThrows = 9,
  kThreePointers = 13,
  kPoints = 17
};

constexpr const char* kTeamHeaders[] = {
    "GLOBALTXT_HDR_YEAR",
    "GLOBALTXT_HDR_LONGESTWIN",
    "GLOBALTXT_HDR_LONGESTLOSS",
};

enum TeamStat {
  kLongestWinningStreak = 1,
  kLongestLosingStreak,
  kFirstTotal,
  kFirstRecord = kFirstTotal + kTotalsStatCount,  // of all games, at home and away: four each
  kPlayoffResult = kFirstRecord + 12,
};

// From the points on, each statistic is a count or a count per game.
StatValue CountText(StatText& text, int id, const SECAREER& row) {
  const int points = 2 * row.FGMADE + row.THREEPTMA + row.FTMADE;
  const int rebounds = row.DEFREB + (row.OFFREB == -1 ? 0 : row.OFFREB);
  const struct {
    int count;
    bool per_game = false;
  } stats[] = {
      {points},
      {points, true},
      {row.OFFREB},
      {row.DEFREB},
      {rebounds},
      {row.PERFOUL},
      {row.EJECT},
      {row.ASSISTS},
      {row.ASSISTS, true},
      {row.STEALS},
      {row.STEALS, true},
      {row.BLOCKS},
      {row.BLOCKS, true},
      {row.TURNOVERS},
      {row.TURNOVERS, true},
      {row.MINUTES, true},
      {row.OFFREB, true},
      {row.DEFREB, true},
      {rebounds, true},
      {row.PERFOUL, true},
  };
  if (id - kPoints >= std::ssize(stats)) return 0;
  const auto [count, per_game] = stats[id - kPoints];
  return per_game ? Pair(text.PerGame(count, row.GAMES), row.GAMES) : text.Count(count);
}

// Wins, losses, record and winning percentage. The last is always over all games.
StatValue RecordText(StatText& text, int index, const TeamTotals& totals) {
  const int wins = std::array{totals.Wins(), totals.HWINS, totals.AWINS}[index / 4];
  const int losses = std::array{totals.Losses(), totals.HLOSSES, totals.ALOSSES}[index / 4];
  if (index % 4 < 2) return text.Count(index % 4 == 0 ? wins : losses);
  index % 4 == 2 ? text.Record(wins, losses) : text.Average(wins, totals.GAMES);
  return wins;
}

void PlayoffResultText(StatText& text, int result) {
  constexpr int kSeriesLength = 7;
  constexpr const char* kRounds[] = {"GLOBALTXT_PORESULT_R1", "GLOBALTXT_PORESULT_R2",
                                     "GLOBALTXT_PORESULT_SF", "GLOBALTXT_PORESULT_F"};
  const int round = (result - 1) / kSeriesLength;
  if (result <= 0) {
    text.Key("GLOBALTXT_PORESULT_DNQ");
  } else if (round >= std::ssize(kRounds)) {
    text.Key("GLOBALTXT_PORESULT_CHAMP");
  } else {
    LOCALE_Sprintf(engine.text, TEXT_Get("GLOBALTXT_PORESULT_ELIM"), TEXT_Get(kRounds[round]),
                   result - round * kSeriesLength);
  }
}

}  // namespace

const char* se_career_header(int id) { return Header(kPlayerHeaders, id); }

StatValue se_career_text(int id, const SECAREER* row, char* out, int length) {
  StatText text(out, length);
  if (id < 0) return 0;
  if (id == kYear) return text.Number(row->YEAR);
  if (id == kTeam) return text.String(row->TEAM);
  if (id < kFieldGoals)
    return text.Count(std::array<int, 3>{row->START, row->GAMES, row->MINUTES}[id - kFirstCount]);
  if (id < kFreeThrows) return text.Shooting(id - kFieldGoals, row->FGMADE, row->FGATTEMPT);
  if (id < kThreePointers) return text.Shooting(id - kFreeThrows, row->FTMADE, row->FTATTEMPT);
  if (id < kPoints) return text.Shooting(id - kThreePointers, row->THREEPTMA, row->THREEPTAT);
  return CountText(text, id, *row);
}

const char* se_tmcareer_header(int id) { return HeaderWithTotals(kTeamHeaders, id); }

StatValue se_tmcareer_text(int id, const SETMCAREER* row, char* out, int length) {
  StatText text(out, length);
  if (id < 0 || id > kPlayoffResult) return 0;
  if (id == kYear) return text.Number(row->YEAR);
  if (id == kLongestWinningStreak) return text.Number(row->LONGESTW);
  if (id == kLongestLosingStreak) return text.Number(-row->LONGESTL);
  if (id < kFirstRecord) return text.Totals(id - kFirstTotal, row->stats);
  if (id < kPlayoffResult) return RecordText(text, id - kFirstRecord, row->stats);
  PlayoffResultText(text, row->PORESULT);
  return row->PORESULT;
}
