#include "game/match/whole_league.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "game/league/match/match_teams.h"
#include "game/match/box_score.h"
#include "game/match/play_tables.h"
#include "game/match/simulation.h"
#include "game/settings/game_settings.h"
#include "game/state/game_setup.h"
#include "game/state/play_tables.h"
#include "game/state/team_record.h"

int LeagueSide::Sum(int code) const {
  int sum = 0;
  for (const STATLINE& line : lines) sum += line.value[kBoxScoreGame][code];
  return sum;
}

double LeagueSide::BusiestShare() const {
  int most = 0;
  for (const STATLINE& line : lines)
    most = std::max<int>(most, line.value[kBoxScoreGame][kStatFieldGoalsAttempted]);
  return most * 1.0 / std::max(Sum(kStatFieldGoalsAttempted), 1);
}

WholeLeague::WholeLeague() { EXPECT_TRUE(PLAYTABLES_Load()); }
WholeLeague::~WholeLeague() { PLAYTABLES = {}; }

LeagueMatch WholeLeague::PlayMatch(int home, int away, uint32_t seed) {
  GAMESETUP = {};
  GAMESETUP.mode = kModeExhibition;
  GSETUP_SimulationRules(12);
  GAMESETUP.skill = kSkillStarter;
  GAMESETUP.seed = seed;
  GAMESETUP.seed2 = seed * 2654435761u + 1;
  MATCHSETUP.exhibhome = static_cast<int16_t>(home);
  MATCHSETUP.exhibaway = static_cast<int16_t>(away);
  se_load_match_teams(MATCHSETUP.exhibhome, MATCHSETUP.exhibaway);
  MATCH_Setup();
  static constexpr MatchInput kNoInput[kMatchUsers] = {};
  while (!MATCH_IsOver()) MATCH_Tick(kNoInput);
  GAME_TallyMinutes();
  LeagueMatch match;
  match.seed = seed;
  for (int s = 0; s < 2; ++s) {
    LeagueSide& side = match.side[s];
    side.team = TEAMRECS[s].teamid;
    side.score = TEAMRECS[s].score;
    std::copy_n(BOXSCORE + s * kMatchRosterSize, kMatchRosterSize, side.lines);
  }
  for (int e = 0; e < kEventCount; ++e) match.events[e] = MATCHEVENT_Count(MatchEvent(e));
  return match;
}

std::vector<LeagueMatch> WholeLeague::PlayRounds(int rounds,
                                                 const std::function<void(LeagueMatch&)>& after) {
  std::vector<LeagueMatch> matches;
  for (int round = 1; round <= rounds; ++round) {
    for (int home = 0; home < kTeamCount; ++home) {
      matches.push_back(
          PlayMatch(home, (home + round) % kTeamCount, static_cast<uint32_t>(round * 1000 + home)));
      if (after) after(matches.back());
    }
  }
  return matches;
}

void WholeLeague::ExpectTheGameOfItsTime(const std::vector<LeagueMatch>& matches) {
  double total[kStatCodes] = {};
  for (const LeagueMatch& match : matches)
    for (const LeagueSide& side : match.side)
      for (int code = 0; code < kStatCodes; ++code) total[code] += side.Sum(code);
  const double sides = 2.0 * static_cast<double>(matches.size());
  const auto per_side = [&](int code) { return total[code] / sides; };
  const auto rate = [&](int made, int tried) { return total[made] / std::max(total[tried], 1.0); };
  const struct {
    const char* what;
    double value, low, high;
  } figures[] = {
      {"points", per_side(kStatPoints), 86, 108},
      {"field goals attempted", per_side(kStatFieldGoalsAttempted), 72, 91},
      {"field goals", rate(kStatFieldGoalsMade, kStatFieldGoalsAttempted), 0.40, 0.495},
      {"threes attempted", per_side(kStatThreesAttempted), 10.8, 16.2},
      {"threes", rate(kStatThreesMade, kStatThreesAttempted), 0.31, 0.385},
      {"free throws attempted", per_side(kStatFreeThrowsAttempted), 22.5, 27.5},
      {"free throws", rate(kStatFreeThrowsMade, kStatFreeThrowsAttempted), 0.67, 0.82},
      {"steals", per_side(kStatSteals), 6.4, 9.6},
      {"turnovers", per_side(kStatTurnovers), 13.5, 16.5},
      {"fouls", per_side(kStatFouls), 18, 27},
      // Most baskets come off a pass.
      {"assisted baskets", rate(kStatAssists, kStatFieldGoalsMade), 0.45, 0.75},
  };
  for (const auto& [what, value, low, high] : figures) {
    std::printf("%s %.3f\n", what, value);
    EXPECT_GE(value, low) << what;
    EXPECT_LE(value, high) << what;
  }
}
