#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "game/match/simulation.h"
#include "game/match/whole_league.h"
#include "game/state/match_globals.h"
#include "game/state/stat_line.h"

namespace {

using LeagueCalls = WholeLeague;

// Over every team at home and away, the referee calls what the game of the late nineties saw:
// goaltending and three seconds about once a match or less, a shot-clock violation now and then,
// a man fouled out in about one match in five; and the coaches ride their starters for thirty to
// forty minutes with eight or nine men in the rotation, resting them for fatigue and fouls.
TEST_F(LeagueCalls, TheRefereeAndTheBenchesOfTheWholeLeagueAreThoseOfTheirTime) {
  struct Calls {
    int goaltending = 0, three_seconds = 0, shot_clock = 0;
  } calls;
  int fouled_out_matches = 0;
  const std::vector<LeagueMatch> matches = PlayRounds(2, [&](LeagueMatch& match) {
    bool fouled_out = false;
    for (int side = 0; side < 2; ++side) {
      calls.goaltending +=
          MATCH_Calls(side, kRulingGoaltendingTwo) + MATCH_Calls(side, kRulingGoaltendingThree);
      calls.three_seconds += MATCH_Calls(side, kRulingThreeSeconds);
      calls.shot_clock += MATCH_Calls(side, kRulingShotClock);
      for (const STATLINE& line : match.side[side].lines)
        fouled_out |= line.energy == kEnergyFouledOut;
    }
    fouled_out_matches += fouled_out;
  });
  double starter_minutes = 0, rotation = 0;
  int starters = 0;
  for (const LeagueMatch& match : matches) {
    for (const LeagueSide& side : match.side) {
      for (const STATLINE& line : side.lines) {
        if (line.started) starter_minutes += line.minutes[kBoxScoreGame], ++starters;
        rotation += line.minutes[kBoxScoreGame] >= 8;
      }
    }
  }
  const double count = static_cast<double>(matches.size());
  const struct {
    const char* what;
    double value, low, high;
  } figures[] = {
      {"goaltending a match", calls.goaltending / count, 0.1, 1.0},
      {"three seconds a match", calls.three_seconds / count, 0.0, 1.0},
      {"shot-clock violations a match", calls.shot_clock / count, 0.05, 1.0},
      {"matches with a man fouled out", fouled_out_matches / count, 0.05, 0.35},
      {"a starter's minutes", starter_minutes / starters, 30, 40},
      // Men a side who played eight minutes or more.
      {"the rotation", rotation / (2 * count), 7.5, 9.5},
  };
  for (const auto& [what, value, low, high] : figures) {
    std::printf("%s %.2f\n", what, value);
    EXPECT_GE(value, low) << what;
    EXPECT_LE(value, high) << what;
  }
}

}  // namespace
