// The player statistics screen's state that its print-out reads. Window thread, or under FELOCK.
#pragma once

enum PlayerStatLevelView { kLevelSeason, kLevelPlayoff, kLevelRatings, kLevelGame };

struct PlayerStatsView {
  int level;
  bool averages;
  int year_index;  // the season shown is year_index + 1947 to + 1948
};
const PlayerStatsView& PLAYSTAT_View();

// Writes the rows of the box-score table, in its order and under its filter, to the first free
// "stats\statsNNN.txt": the level, the season, the headers and a line a player. Returns NNN, or
// -1 when nothing was written. Under FELOCK.
int PLAYSTAT_Print();
