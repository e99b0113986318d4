// What the three screens over a suspended match share: the periods they offer, the rows of
// box-score figures they show, and the rating by which they pick a side's key player. Any thread
// that holds FELOCK, or the game thread while the match is suspended.
#pragma once

#include <array>
#include <span>

#include "game/base/text_buffer.h"
#include "game/frontend/screen/selector.h"

// The periods that a screen offers, each a text key and a box-score block.
struct PeriodList {
  std::array<const char*, 6> keys{};
  std::array<int, 6> blocks{};
  int count = 0;
  int current = 0;

  std::span<const char* const> Names() const { return {keys.data(), static_cast<size_t>(count)}; }
  int Block() const { return blocks[current]; }
};

enum class PeriodsOf {
  kQuickStats,    // the quarters played, any overtime, the game; the period just played is current
  kPlayerOfGame,  // the same, with the game current
  kKeyPlayers,    // the first two quarters and the half, which is current
};
PeriodList STATLINE_BuildPeriods(PeriodsOf screen);

// One row of figures: its label, the codes it reads, and how it writes them.
struct StatRow {
  enum Writer { kCount, kRatio, kPercent };
  const char* label;
  int made;
  int attempts;  // -1 for a count
  Writer writer;
};
// The fourteen rows of the quick statistics and the key players; the player of the game shows
// the first twelve and the assists.
std::span<const StatRow> STATLINE_Rows(bool player_of_game);

// "%d", "%d/%d" or the locale's average of the row's figures.
const char* STATLINE_Write(TextBuffer out, const StatRow& row, int made, int attempts);

// A side's roster summed, or one line's figures, in a block.
const char* STATLINE_TeamValue(TextBuffer out, const StatRow& row, int side, int block);
const char* STATLINE_PlayerValue(TextBuffer out, const StatRow& row, int line, int block);

// 1.25 x (offensive rebounds + free throws made) + threes made + 2 x field goals made + 2 x blocks
// + 2.5 x steals + 1.5 x assists + defensive rebounds, over the whole game, in single precision.
float STATLINE_KeyPlayerRating(int line);
// The line of a side's best rating (0 home, 1 away); the first of equal ones, and the side's first
// line when none is above 0. `rating` gets its rating.
int STATLINE_BestLine(int side, float* rating);

// The period multi-button's selector: its arrows wrap, its middle opens the list.
Selector STATLINE_PeriodSelector(const PeriodList& periods, int object, int anchor,
                                 void (*choose)(int));
