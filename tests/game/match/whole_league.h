// The shipped league played out with the shipped plays, as kovmatch plays a match: one match, or
// rounds in which every team plays once at home and once away, each to its end with its minutes
// tallied, and what each left kept for the figures.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "game/league/shipped_league.h"
#include "game/match/events/match_events.h"
#include "game/state/match_setup.h"
#include "game/state/stat_line.h"

struct LeagueSide {
  int team = 0, score = 0;
  STATLINE lines[kMatchRosterSize] = {};  // by roster slot
  int Sum(int code) const;                // of the whole game
  // The field-goal attempts of the side's busiest shooter, as a share of its own.
  double BusiestShare() const;
};

struct LeagueMatch {
  uint32_t seed = 0;
  LeagueSide side[2];  // home, away
  uint32_t events[kEventCount] = {};
};

class WholeLeague : public ShippedLeagueTest {
 protected:
  WholeLeague();
  ~WholeLeague() override;

  // Plays a match with the rules and seeds that kovmatch gives it.
  static LeagueMatch PlayMatch(int home, int away, uint32_t seed);

  // Plays `rounds` rounds: in round r, from 1, each team is at home to the team r places after it.
  // `after` sees each match at its end, before the next is set up.
  static std::vector<LeagueMatch> PlayRounds(
      int rounds, const std::function<void(LeagueMatch&)>& after = nullptr);

  // A side's figures over the matches are those of the professional game of the late nineties,
  // within about a tenth, a fifth for the threes and the steals: its pace, its shots, its threes,
  // its free throws, its steals and turnovers, its fouls and its passing.
  static void ExpectTheGameOfItsTime(const std::vector<LeagueMatch>& matches);
};
