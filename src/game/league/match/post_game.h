// From a finished match back to the league's tables.
#pragma once

#include <cstdint>

#include "game/state/player.h"

// Carries the box score in MATCHSETUP to the users and, unless the match was an exhibition or an
// all-star game, to the teams and the news.
void se_post_game_update();

// Zeroes the statistics of the season (1) or the playoffs (2), and at any level the teams' streaks.
void se_clear_level_stats(int16_t level);

// What one game counts towards the awards.
int se_playr_game_rating(const SEPLAYER* slot);
// Receives each player's record with the game added. It stores nothing and answers 0: the rows of
// PLAYERS keep their values after a game.
int16_t se_playr_write_record(const SEPLAYER* player);
