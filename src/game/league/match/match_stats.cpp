#include "game/league/match/match_teams.h"
#include "game/league/tables/players.h"
#include "game/state/commentary_stats.h"

namespace {

void AddPlayer(CommentaryStats& block, int side, int slot, const SEPLAYER& player) {
  const int index = side * kMatchRosterSize + slot;
  const auto add = [&](CommentaryCounter& counter, int value) {
    counter.players[index] += value;
    counter.teams[side] += value;
  };
  const PlayerCounters& did = player.stats;
  block.player_ids[index] = player.PLAYERID;
  block.games[index] += player.GAMES;
  add(block.points, did.Points());
  add(block.rebounds, did.OFFREB + did.DEFREB);
  add(block.goals, did.FGMADE);
  add(block.shots, did.FGATTEMPTS);
  add(block.goals3, did.THREEPTMAD);
  add(block.shots3, did.THREEPTATT);
  add(block.free_throws, did.FTMADE);
  add(block.free_throw_attempts, did.FTATTEMPTS);
}

void FillBlock(CommentaryStats* block, std::initializer_list<PlayerStatLevel> levels) {
  if (!block) return;
  *block = {};
  const MatchSide* sides[] = {&MATCHSETUP.home, &MATCHSETUP.away};
  for (const PlayerStatLevel level : levels) {
    se_playr_bind_level(level);
    for (int side = 0; side < 2; ++side) {
      for (int slot = 0; slot < sides[side]->player_count; ++slot) {
        if (SEPLAYER player; league::ReadPlayer(sides[side]->players[slot].PLAYERID, &player))
          AddPlayer(*block, side, slot, player);
      }
    }
  }
}

}  // namespace

void se_load_match_stats() {
  FillBlock(CommentaryStatBlocks.season, {kSeasonLevel});
  FillBlock(CommentaryStatBlocks.playoffs, {kPlayoffLevel});
  FillBlock(CommentaryStatBlocks.all_games, {kPastLevel, kSeasonLevel});
  se_playr_sort(kSeasonLevel, league::kKeep, league::kKeep);
}
