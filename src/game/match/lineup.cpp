#include "game/match/lineup.h"

namespace {

constexpr int kStarters = 5;
constexpr int kNoChoice = 10000;

// What it costs to play a man of one position (column) in another (row).
constexpr int kPositionPenalty[kPositionCount][kPositionCount] = {
    {0, 25, 100, 150, 150},  // centre
    {25, 0, 25, 150, 150},   // power forward
    {100, 25, 0, 50, 150},   // small forward
    {150, 100, 50, 0, 25},   // shooting guard
    {150, 150, 100, 25, 0},  // point guard
};

}  // namespace

int LINEUP_FindReplacement(const SEPLAYER* players, int count, int position) {
  if (count <= kStarters || position < 0 || position >= kPositionCount) return -1;
  int best = -1, best_cost = kNoChoice;
  for (int slot = kStarters; slot < count; ++slot) {
    const SEPLAYER& player = players[slot];
    int cost = slot;
    if (player.POSITION != position && player.POSITION2 != position &&
        player.POSITION < kPositionCount)
      cost += kPositionPenalty[position][player.POSITION];
    if (cost < best_cost) best = slot, best_cost = cost;
  }
  return best;
}
