// The league's side of the next match, and what the screens hand over to one another.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/state/game_setup.h"
#include "game/state/player.h"
#include "game/state/team.h"
#include "game/state/user.h"

constexpr int kMatchRosterSize = 12;
constexpr int kMaxShootoutContestants = 8;
constexpr int kUniformCodeSize = 3;  // without a terminator

struct MatchSide {
  int16_t player_count;
  SEPLAYER players[kMatchRosterSize];
  char uniforms[kMatchRosterSize][kUniformCodeSize];
  uint32_t first_colours[kMatchRosterSize], second_colours[kMatchRosterSize];  // 0xFFRRGGBB
};

struct MatchSetup {
  int16_t shootout_contestant_count;
  int16_t exhibhome, exhibaway;  // the two team numbers
  int16_t practiceplayer;
  // The team and id of the first and second selected player; -1 for none.
  int16_t selteam, selplayer, selteam2, selplayer2;

  // From here up to the network players is the block that a host sends to its peers.
  SETEAM home_team, away_team;
  MatchSide home, away;
  int16_t home_lineup[kMatchRosterSize], away_lineup[kMatchRosterSize];
  SEPLAYER extra_player;  // the renderer loads him after the two rosters
  char arena_code[3];
  ControllerSlot slots[kControllerSlotCount];
  int16_t location_id;  // 0 when the game has no location of its own
  char game_date[kDateSize];
  char court_code[3], court_model[16], court_shapes[16];
  char reserved[26];

  // The pair of a one-on-one game over the network.
  SEPLAYER network_away_player, network_home_player;
  int16_t home_all_stars[kMatchRosterSize], away_all_stars[kMatchRosterSize];

  int32_t speedgame, splitscreen, screentransitions;
  uint8_t soundquality;
  int32_t restartmatch;  // the match that just ended is entered again
  int32_t match_end_request;
  int32_t next_screen;

  // Team numbers, from the standings. The draft order has the teams outside the playoffs and then
  // those in them, each worst first.
  int16_t draftorder[32], westseeds[8], eastseeds[8];
  int16_t playoffplaces;
};
static_assert(offsetof(MatchSetup, network_away_player) - offsetof(MatchSetup, home_team) == 14304);

inline MatchSetup MATCHSETUP;

struct ShootoutContestant {
  SEPLAYER player;
  char uniform[kUniformCodeSize];
  uint32_t first_colour, second_colour;
  int32_t slot;
};
inline ShootoutContestant ShootoutContestants[kMaxShootoutContestants];
