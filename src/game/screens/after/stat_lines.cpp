#include "game/screens/after/stat_lines.h"

#include <algorithm>

#include "game/base/locale.h"
#include "game/match/box_score.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "game/state/stat_line.h"

namespace {

constexpr StatRow kRows[] = {
    {"TXT_POINTS", kStatPoints, -1, StatRow::kCount},
    {"TXT_FIELD_GOALS", kStatFieldGoalsMade, kStatFieldGoalsAttempted, StatRow::kRatio},
    {"TXT_FIELD_GOAL%", kStatFieldGoalsMade, kStatFieldGoalsAttempted, StatRow::kPercent},
    {"TXT_3PT_FIELD_GOALS", kStatThreesMade, kStatThreesAttempted, StatRow::kRatio},
    {"TXT_3PT_FIELD_GOAL%", kStatThreesMade, kStatThreesAttempted, StatRow::kPercent},
    {"TXT_FREE_THROWS", kStatFreeThrowsMade, kStatFreeThrowsAttempted, StatRow::kRatio},
    {"TXT_FREE_THROW%", kStatFreeThrowsMade, kStatFreeThrowsAttempted, StatRow::kPercent},
    {"TXT_REBOUNDS", kStatRebounds, -1, StatRow::kCount},
    {"TXT_OFF_REBOUNDS", kStatOffensiveRebounds, -1, StatRow::kCount},
    {"TXT_DEF_REBOUNDS", kStatDefensiveRebounds, -1, StatRow::kCount},
    {"TXT_BLOCKS", kStatBlocks, -1, StatRow::kCount},
    {"TXT_STEALS", kStatSteals, -1, StatRow::kCount},
    {"TXT_TURNOVERS", kStatTurnovers, -1, StatRow::kCount},
    {"TXT_ASSISTS", kStatAssists, -1, StatRow::kCount},
};
constexpr int kTurnoversRow = 12;
// The sides as STAT_TeamTotals names them: by the object id of their first player on court.
constexpr int kHomeTotals = 0;
constexpr int kAwayTotals = 5;

// The player of the game has no turnovers row: his last row is the assists.
constexpr StatRow kPlayerOfGameRows[] = {
    kRows[0], kRows[1], kRows[2], kRows[3],  kRows[4],  kRows[5],  kRows[6],
    kRows[7], kRows[8], kRows[9], kRows[10], kRows[11], kRows[13],
};
static_assert(std::size(kPlayerOfGameRows) == std::size(kRows) - 1);
static_assert(kRows[kTurnoversRow].made == kStatTurnovers);

void Add(PeriodList& list, const char* key, int block) {
  list.keys[list.count] = key;
  list.blocks[list.count] = block;
  ++list.count;
}

}  // namespace

PeriodList STATLINE_BuildPeriods(PeriodsOf screen) {
  PeriodList list;
  const int last = MATCHGLOBALS.lastperiod;
  if (last >= 0) Add(list, "GLOBALTXT_1ST_QUARTER", 0);
  if (last >= 1) Add(list, "GLOBALTXT_2ND_QUARTER", 1);
  if (screen == PeriodsOf::kKeyPlayers) {
    Add(list, "TXT_HALF", kBoxScoreGame);
    list.current = list.count - 1;
    return list;
  }
  if (last >= 2) Add(list, "GLOBALTXT_3RD_QUARTER", 2);
  if (last >= 3) Add(list, "GLOBALTXT_4TH_QUARTER", 3);
  if (MATCHGLOBALS.overtimes > 0) Add(list, "GLOBALTXT_OVERTIME", kBoxScorePeriods - 1);
  Add(list, "TXT_GAME", kBoxScoreGame);
  list.current =
      screen == PeriodsOf::kQuickStats ? std::clamp(last, 0, list.count - 1) : list.count - 1;
  return list;
}

std::span<const StatRow> STATLINE_Rows(bool player_of_game) {
  if (player_of_game) return kPlayerOfGameRows;
  return kRows;
}

const char* STATLINE_Write(TextBuffer out, const StatRow& row, int made, int attempts) {
  static thread_local char shared[16];
  const std::span<char> text = out.Or(shared);
  switch (row.writer) {
    case StatRow::kCount: return TEXT_Format(text, "%d", made);
    case StatRow::kRatio: return TEXT_Format(text, "%d/%d", made, attempts);
    case StatRow::kPercent: return LOCALE_FormatAverage(text, made, attempts);
  }
  return "";
}

const char* STATLINE_TeamValue(TextBuffer out, const StatRow& row, int side, int block) {
  int made = 0, attempts = 0;
  STAT_TeamTotals(side == 0 ? kHomeTotals : kAwayTotals, block, row.made, &made, row.attempts,
                  row.attempts < 0 ? nullptr : &attempts);
  return STATLINE_Write(out, row, made, attempts);
}

const char* STATLINE_PlayerValue(TextBuffer out, const StatRow& row, int line, int block) {
  const int attempts = row.attempts < 0 ? 0 : STAT_GetPlayerValue(row.attempts, block, line);
  return STATLINE_Write(out, row, STAT_GetPlayerValue(row.made, block, line), attempts);
}

float STATLINE_KeyPlayerRating(int line) {
  const auto value = [line](int code) {
    return static_cast<float>(STAT_GetPlayerValue(code, kBoxScoreGame, line));
  };
  return 1.25f * (value(kStatOffensiveRebounds) + value(kStatFreeThrowsMade)) +
         value(kStatThreesMade) + 2 * value(kStatFieldGoalsMade) + 2 * value(kStatBlocks) +
         2.5f * value(kStatSteals) + 1.5f * value(kStatAssists) + value(kStatDefensiveRebounds);
}

int STATLINE_BestLine(int side, float* rating) {
  const int first = side == 0 ? 0 : kMatchRosterSize;
  int best_line = first;
  float best = 0.0f;
  for (int line = first; line < first + kMatchRosterSize; ++line) {
    const float r = STATLINE_KeyPlayerRating(line);
    if (r > best) {
      best = r;
      best_line = line;
    }
  }
  if (rating) *rating = best;
  return best_line;
}

Selector STATLINE_PeriodSelector(const PeriodList& periods, int object, int anchor,
                                 void (*choose)(int)) {
  return {object, anchor, periods.Names(), periods.current, choose};
}
