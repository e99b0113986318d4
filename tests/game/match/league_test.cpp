#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "game/match/whole_league.h"
#include "game/state/stat_line.h"

namespace {

// Three rounds: every team plays six matches, three at home and three away, each on a seed of its
// own.
constexpr int kRounds = 3;

// Every team of the league plays the game of the late nineties, not only the two that come first:
// the league's figures are the era's; every team takes its threes, from about eight a game to
// twenty, as its shooters allow; the shots go round, no man taking two in five of his side's; and
// forty points in a game is rare, sixty unheard of.
TEST_F(WholeLeague, EveryTeamPlaysTheBasketballOfItsTime) {
  const std::vector<LeagueMatch> matches = PlayRounds(kRounds);
  ExpectTheGameOfItsTime(matches);
  int threes[kTeamCount] = {}, sides[kTeamCount] = {};
  int player_games = 0, forties = 0;
  for (const LeagueMatch& match : matches) {
    for (const LeagueSide& side : match.side) {
      threes[side.team] += side.Sum(kStatThreesAttempted);
      ++sides[side.team];
      EXPECT_LE(side.BusiestShare(), 0.4)
          << "the busiest shooter of team " << side.team << ", seed " << match.seed;
      for (const STATLINE& line : side.lines) {
        if (line.ticks[kBoxScoreGame] == 0) continue;
        ++player_games;
        const int points = line.value[kBoxScoreGame][kStatPoints];
        forties += points >= 40;
        EXPECT_LT(points, 60) << "team " << side.team << ", seed " << match.seed;
      }
    }
  }
  for (int team = 0; team < kTeamCount; ++team) {
    ASSERT_EQ(sides[team], 2 * kRounds);
    const double mean = threes[team] * 1.0 / sides[team];
    std::printf("team %d: %.1f threes\n", team, mean);
    EXPECT_GE(mean, 8) << "team " << team;
    EXPECT_LE(mean, 20) << "team " << team;
  }
  std::printf("forty points in %d of %d player games\n", forties, player_games);
  EXPECT_LE(forties * 200, player_games) << "forty-point games, in half a percent of them";
}

}  // namespace
