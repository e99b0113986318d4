// The seasons before the coming one. Their games are played out, so that scores, records, playoffs
// and the players' statistics all agree.
#pragma once

#include <vector>

#include "game/state/league_rows.h"
#include "mkdata/league/fixtures.h"
#include "mkdata/league/players.h"
#include "mkdata/league/production.h"

namespace mkdata {

enum Stage { kRegularSeason, kPlayoffs, kStageCount };  // the history tables' stat levels

struct PastGame : Fixture {
  Stage stage = kRegularSeason;
  int home_score = 0;
  int away_score = 0;
  bool overtime = false;
  int home_count = 0;  // which game of the stage it was for each side
  int away_count = 0;
};

struct PlayerSeason {
  int player = 0;  // index
  int team = 0;
  StatLine lines[kStageCount] = {};
};

struct TeamSeason {
  TeamTotals totals[kStageCount] = {};
  int streak = 0;  // losses count below zero
  int best_streak = 0;
  int worst_streak = 0;
  int playoff_result = 0;
};

struct Season {
  int year = 0;
  std::vector<PastGame> games;  // by date
  std::vector<TeamSeason> teams;
  std::vector<PlayerSeason> players;
};

// Oldest first, from the first season that anyone played, and at least `fewest`.
std::vector<Season> PlayHistory(const std::vector<Team>& teams, const std::vector<Player>& players,
                                int fewest);

}  // namespace mkdata
