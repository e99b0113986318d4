#include "game/match/box_score.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "game/state/court.h"
#include "game/state/game_setup.h"
#include "game/state/match_setup.h"
#include "game/state/stat_line.h"
#include "game/state/team_record.h"
#include "game/state/user_record.h"

namespace {

constexpr int kTicksPerMinute = 60 * kMatchTicksPerSecond;
constexpr int kSideFieldGoalsMade = 18;

int SideOf(int side) { return side == 0 ? 0 : 1; }
int FirstLine(int side) { return SideOf(side) * kMatchRosterSize; }

const MatchSide& RosterOf(int side) {
  return SideOf(side) == 0 ? MATCHSETUP.home : MATCHSETUP.away;
}
int RosterCount(int side) {
  return std::clamp<int>(RosterOf(side).player_count, 0, kMatchRosterSize);
}

int BlockOf(int block) { return block >= 0 && block < kBoxScorePeriods ? block : kBoxScoreGame; }

int SumCode(int side, int block, int code) {
  if (code == kStatTeamFouls) return TEAMRECS[SideOf(side)].fouls;
  int sum = 0;
  for (int i = 0; i < RosterCount(side); ++i)
    sum += STAT_GetPlayerValue(code, block, FirstLine(side) + i);
  return sum;
}

// Whole minutes of a side in one block, handed out by the largest remainders.
void RoundMinutes(int side, int block) {
  const int count = RosterCount(side);
  std::array<int, kMatchRosterSize> order{};
  int64_t total = 0;
  for (int i = 0; i < count; ++i) {
    STATLINE& line = BOXSCORE[FirstLine(side) + i];
    total += line.ticks[block];
    line.minutes[block] = static_cast<int16_t>(line.ticks[block] / kTicksPerMinute);
    order[i] = i;
  }
  int left = static_cast<int>((total + kTicksPerMinute / 2) / kTicksPerMinute);
  for (int i = 0; i < count; ++i) left -= BOXSCORE[FirstLine(side) + i].minutes[block];
  const auto remainder = [&](int i) {
    return BOXSCORE[FirstLine(side) + i].ticks[block] % kTicksPerMinute;
  };
  std::stable_sort(order.begin(), order.begin() + count,
                   [&](int a, int b) { return remainder(a) > remainder(b); });
  for (int k = 0; k < count && left > 0; ++k, --left)
    ++BOXSCORE[FirstLine(side) + order[k]].minutes[block];
}

// Where the league's counters take their figures from.
struct PlayerCode {
  int16_t PlayerCounters::*counter;
  StatCode code;
};
constexpr PlayerCode kPlayerCodes[] = {
    {&PlayerCounters::FGATTEMPTS, kStatFieldGoalsAttempted},
    {&PlayerCounters::FGMADE, kStatFieldGoalsMade},
    {&PlayerCounters::THREEPTATT, kStatThreesAttempted},
    {&PlayerCounters::THREEPTMAD, kStatThreesMade},
    {&PlayerCounters::FTATTEMPTS, kStatFreeThrowsAttempted},
    {&PlayerCounters::FTMADE, kStatFreeThrowsMade},
    {&PlayerCounters::BLOCKS, kStatBlocks},
    {&PlayerCounters::OFFREB, kStatOffensiveRebounds},
    {&PlayerCounters::ASSISTS, kStatAssists},
    {&PlayerCounters::PERFOUL, kStatFouls},
    {&PlayerCounters::STEALS, kStatSteals},
    {&PlayerCounters::DEFREB, kStatDefensiveRebounds},
    {&PlayerCounters::TURNOVERS, kStatTurnovers},
};

struct TeamCode {
  int32_t TeamTotals::*total;
  StatCode code;
};
constexpr TeamCode kTeamCodes[] = {
    {&TeamTotals::GOALS, kStatFieldGoalsMade},  {&TeamTotals::SHOTS, kStatFieldGoalsAttempted},
    {&TeamTotals::GOALS3, kStatThreesMade},     {&TeamTotals::SHOTS3, kStatThreesAttempted},
    {&TeamTotals::FTMADE, kStatFreeThrowsMade}, {&TeamTotals::FTATT, kStatFreeThrowsAttempted},
    {&TeamTotals::BLOCKS, kStatBlocks},         {&TeamTotals::REBOUNDS, kStatOffensiveRebounds},
    {&TeamTotals::ASSISTS, kStatAssists},       {&TeamTotals::FOULS, kStatFouls},
    {&TeamTotals::STEALS, kStatSteals},         {&TeamTotals::DEFREBS, kStatDefensiveRebounds},
    {&TeamTotals::TURNOVERS, kStatTurnovers},
};

void TallyPlayer(const STATLINE& line, SEPLAYER& player) {
  for (const PlayerCode& entry : kPlayerCodes)
    player.stats.*entry.counter = line.value[kBoxScoreGame][entry.code];
  player.stats.MINUTES = line.minutes[kBoxScoreGame];
  player.GAMES = line.ticks[kBoxScoreGame] > 0;
  player.EJECT = line.energy == kEnergyFouledOut;
  player.GAMESSTART = line.started != 0;
  if (line.injury > 0) player.INJURYID = static_cast<int16_t>(-line.injury);
}

void TallyTeam(int side, SETEAM& team) {
  TeamTotals& totals = team.stats;
  for (const TeamCode& entry : kTeamCodes)
    totals.*entry.total = SumCode(side, kBoxScoreGame, entry.code);
  totals.PTSFOR = TEAMRECS[side].score;
  totals.PTSAGST = TEAMRECS[1 - side].score;
  totals.GAMES = 1;
  int64_t ticks = 0;
  for (int i = 0; i < RosterCount(side); ++i)
    ticks += BOXSCORE[FirstLine(side) + i].ticks[kBoxScoreGame];
  totals.MINS = static_cast<int32_t>((ticks / 5 + kTicksPerMinute / 2) / kTicksPerMinute);
  // Equal scores count as an away win.
  const bool home_won = TEAMRECS[0].score > TEAMRECS[1].score;
  const bool won = side == 0 ? home_won : !home_won;
  totals.HWINS = side == 0 && won;
  totals.HLOSSES = side == 0 && !won;
  totals.AWINS = side == 1 && won;
  totals.ALOSSES = side == 1 && !won;
}

}  // namespace

int STAT_GetPlayerValue(int code, int block, int line) {
  if (line < 0 || line >= kStatLines || block < 0 || block >= kBoxScoreBlocks) return 0;
  if (code == kSideFieldGoalsMade) code = kStatFieldGoalsMade;
  if (code < 0 || code >= kStatCodes) return 0;
  return BOXSCORE[line].value[block][code];
}

void STAT_TeamTotals(int side, int block, int code1, int* sum1, int code2, int* sum2) {
  block = BlockOf(block);
  if (sum1) *sum1 = SumCode(side, block, code1);
  if (sum2 && code2 != -1) *sum2 = SumCode(side, block, code2);
}

int STAT_SideSum(int side, int block, int code) { return SumCode(side, BlockOf(block), code); }

void GAME_TallyMinutes() {
  for (int side = 0; side < 2; ++side)
    for (int block = 0; block < kBoxScoreBlocks; ++block) RoundMinutes(side, block);
}

void GAME_TallyTeams() {
  GAME_TallyMinutes();
  for (int side = 0; side < 2; ++side)
    TallyTeam(side, side == 0 ? MATCHSETUP.home_team : MATCHSETUP.away_team);
}

void GAME_TallyBoxScores() {
  GAME_TallyTeams();
  for (int side = 0; side < 2; ++side) {
    MatchSide& roster = side == 0 ? MATCHSETUP.home : MATCHSETUP.away;
    for (int i = 0; i < RosterCount(side); ++i)
      TallyPlayer(BOXSCORE[FirstLine(side) + i], roster.players[i]);
  }
}

void GAME_TallyPlayer(int line, SEPLAYER* player) {
  if (player && line >= 0 && line < kStatLines) TallyPlayer(BOXSCORE[line], *player);
}

void CTRLSLOT_TakeMatchStats(bool record_result) {
  const bool home_won = TEAMRECS[0].score > TEAMRECS[1].score;
  for (int slot = 0; slot < kMatchUsers; ++slot) {
    TeamTotals& totals = MATCHSETUP.slots[slot].stats;
    const TeamTotals& tonight = USERS[slot].tonight;
    for (int i = 0; i <= 14; ++i) totals[i] = tonight[i];  // GOALS to PTSAGST
    totals.MINS = tonight.MINS;
    totals.GAMES = 1;
    totals.HWINS = totals.HLOSSES = totals.AWINS = totals.ALOSSES = 0;
    const uint8_t side = GAMESETUP.ctrlside[slot];
    if (!record_result || side == kSideNone) continue;
    if (side == kSideHome)
      (home_won ? totals.HWINS : totals.HLOSSES) = 1;
    else
      (home_won ? totals.ALOSSES : totals.AWINS) = 1;
  }
}
