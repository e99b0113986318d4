// What the colour commentator knows about the players of a match.
#pragma once

#include <cstdint>

#include "game/state/match_setup.h"

constexpr int kCommentaryPlayers = 2 * kMatchRosterSize;  // the home slots, then the away slots

struct CommentaryCounter {
  int16_t players[kCommentaryPlayers];
  int16_t teams[2];  // home, away
};

struct CommentaryStats {
  int16_t games[kCommentaryPlayers];
  CommentaryCounter points, rebounds;
  CommentaryCounter goals, shots, goals3, shots3, free_throws, free_throw_attempts;
  int16_t player_ids[kCommentaryPlayers];
  int16_t reserved[2];
};
static_assert(sizeof(CommentaryStats) == 516);

// The commentary owns the blocks.
struct CommentaryBlocks {
  CommentaryStats* season;
  CommentaryStats* playoffs;
  CommentaryStats* all_games;
};
inline CommentaryBlocks CommentaryStatBlocks;
