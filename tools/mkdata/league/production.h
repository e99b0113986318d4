// The statistics that go with ratings.
#pragma once

#include <span>

#include "game/state/statistics.h"
#include "mkdata/league/dice.h"

namespace mkdata {

// One player's part in a season or its playoffs.
struct StatLine {
  PlayerCounters counters{};
  int games = 0;
  int starts = 0;
  int ejections = 0;
};

// What such a player does in so many minutes, if he shoots `appetite` times as often as usual.
PlayerCounters Produce(const PlayerRatings& ratings, int minutes, double appetite, Dice dice);

// Shares a team's games, minutes and points out among a roster that is sorted best first, and adds
// the other counters to `totals`. The lines add up to the totals exactly.
void ShareOut(std::span<const PlayerRatings> roster, TeamTotals& totals, std::span<StatLine> lines,
              Dice& dice);

}  // namespace mkdata
