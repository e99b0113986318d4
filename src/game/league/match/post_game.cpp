#include "game/league/match/post_game.h"

#include "game/base/network_game.h"
#include "game/league/tables/injuries.h"
#include "game/league/tables/news.h"
#include "game/league/tables/players.h"
#include "game/league/tables/teams.h"
#include "game/league/tables/users.h"
#include "game/state/feglobal.h"
#include "game/state/fmath.h"
#include "game/state/match_setup.h"
#include "game/state/random.h"

using namespace league;

namespace {

constexpr int kNewsworthyStreak = 5;

template <typename Group>
void AddTo(Group& totals, const Group& game) {
  for (int i = 0; i < Group::kCount; ++i) totals[i] += game[i];
}

bool IsRegularSeason() { return GAMESETUP.mode == kModeSeason || GAMESETUP.mode == kModeFranchise; }

void BindLevels(PlayerStatLevel players, TeamStatLevel teams) {
  se_playr_bind_level(players);
  se_teams_bind_level(teams);
}

// The host of a network game has the first half of the slots, and its guest the second.
std::span<const ControllerSlot> OwnSlots() {
  constexpr int kHalf = kControllerSlotCount / 2;
  return std::span(MATCHSETUP.slots).subspan(MP_IsActive() && !MP_IsHost() ? kHalf : 0, kHalf);
}

void UpdateUser(const ControllerSlot& slot) {
  if (!slot.USERNAME[0] || se_users_seek(slot.USERID) != 0) return;
  SEUSER user;
  se_users_read_record(&user);
  AddTo(user.stats, slot.stats);
  se_users_write_record(&user);
}

void UpdatePlayer(const SEPLAYER& slot) {
  SEPLAYER player;
  if (!ReadPlayer(slot.PLAYERID, &player)) return;
  // The match leaves the type of a new injury, negated.
  if (slot.INJURYID < 0)
    se_injury_assign(&player, se_injury_roll_class(), -slot.INJURYID, MATCHSETUP.game_date);

  AddTo(player.stats, slot.stats);
  player.GAMES += slot.GAMES;
  player.EJECT += slot.EJECT;
  player.GAMESSTART += slot.GAMESSTART;
  if (IsRegularSeason()) {
    for (int32_t* award : {&player.WEEKLYMVP, &player.MONTHLYMVP, &player.ALLSTARMVP})
      *award += se_playr_game_rating(&slot);
  }
  se_playr_write_record(&player);
}

void ExtendStreak(SETEAM& team, bool won) {
  const int16_t before = team.WINSTREAK;
  team.WINSTREAK = se_teams_streak(before, won ? 1 : -1);
  team.LONGESTW = std::max(team.LONGESTW, team.WINSTREAK);
  team.LONGESTL = std::min(team.LONGESTL, team.WINSTREAK);

  const int16_t length = std::abs(before);
  if (FMATH_Sign(team.WINSTREAK) == FMATH_Sign(before) || length < kNewsworthyStreak) return;
  const StreakNews news = {team.TEAMNUM, before > 0, length};
  se_dailynews_add(kStreakNews, &news, feglobal.curdate);
}

void UpdateTeam(const SETEAM& side, const SETEAM& opponent, bool won) {
  SETEAM team;
  if (!ReadTeam(side.TEAMNUM, &team)) return;
  AddTo(team.stats, side.stats);
  if (IsRegularSeason()) {
    ExtendStreak(team, won);
    if (side.DIVISION == opponent.DIVISION) ++(won ? team.DIVISIONW : team.DIVISIONL);
    if (side.CONFERENCE == opponent.CONFERENCE) ++(won ? team.CONFWINS : team.CONFLOSSES);
    se_teams_push_result(&team, won);
  }
  se_teams_write_record(&team);
}

template <typename Row>
void ClearStats(Table& table, int level) {
  const int bound_level = table.order().level;
  const Row blank = {};
  Excursion in_record_order(table, nullptr);
  table.BindLevel(level);
  table.ForEachRow([&] { table.WriteStats(&blank); });
  table.BindLevel(bound_level);
}

}  // namespace

void se_post_game_update() {
  if (GAMESETUP.mode == kModePlayoffs) BindLevels(kPlayoffLevel, kPlayoffTotals);
  if (IsRegularSeason()) BindLevels(kSeasonLevel, kSeasonTotals);
  std::ranges::for_each(OwnSlots(), UpdateUser);
  if (GAMESETUP.mode == kModeExhibition || engine.all_star_game) return;

  for (const MatchSide* side : {&MATCHSETUP.home, &MATCHSETUP.away})
    std::ranges::for_each(std::span(side->players, side->player_count), UpdatePlayer);
  const SETEAM& home = MATCHSETUP.home_team;
  const SETEAM& away = MATCHSETUP.away_team;
  UpdateTeam(home, away, home.stats.HWINS != 0);
  UpdateTeam(away, home, away.stats.AWINS != 0);
}

void se_clear_level_stats(int16_t level) {
  if (level == kSeasonLevel || level == kPlayoffLevel) {
    ClearStats<SEPLAYER>(engine.players, level);
    ClearStats<SETEAM>(engine.teams, level == kSeasonLevel ? kSeasonTotals : kPlayoffTotals);
  }
  Excursion in_record_order(engine.teams, nullptr);
  engine.teams.ForEachRow([] {
    for (const char* streak : {"WINSTREAK", "LONGESTW", "LONGESTL"}) engine.teams.SetInt(streak, 0);
  });
}

int se_playr_game_rating(const SEPLAYER* slot) {
  const PlayerCounters& did = slot->stats;
  return static_cast<int>(2 * did.FGMADE + did.THREEPTMAD + 1.25 * (did.OFFREB + did.FTMADE) +
                          2 * did.BLOCKS + 2.5 * did.STEALS + 1.5 * did.ASSISTS + did.DEFREB);
}

int16_t se_playr_write_record(const SEPLAYER*) { return 0; }
