// The screens after a period, a match or a season: statistics, the player of the game and the
// victory screens. The dispatcher runs each entry on the game thread.
#pragma once

#include "game/state/player.h"
#include "game/state/team.h"

// The two teams' figures of a period, over the suspended match after its end-of-period banner.
void QSTATS_Enter();
// The best player of each side at half time, and from the pause menu.
void KEYPLYRS_Enter();
// The best player of the match, after its end.
void PLROGAME_Enter();

// The end of a one-on-one game, and the pop-up of choices over it.
void VICT1ON1_Enter();
void END1ON1_Enter();

// The champions of a league's playoffs, and the pop-up over them while the league turns over.
void VICTORY_Enter();
void VICTPOP_Enter();

// Two teams' statistics side by side; in a match also the game's.
void TEAMSTAT_Enter();

// One row a player: statistics, ratings, or the match's box score. Ids 18 and 24.
void PLAYSTAT_Enter();

// The users' statistics: their careers, or in a match the controllers' figures in it.
void USERSTAT_Enter();

// The scenarios of the slot folders, and the playing of one.
void SCENARIO_Enter();

// The line of a side's key player that the screen shows (0 home, 1 away): 0-11 or 12-23.
int KEYPLYRS_KeyLine(int side);

struct PlayerOfGame {
  int line;   // of the box score
  bool home;  // of the home side
  SETEAM team;
  SEPLAYER player;
};
// The player of the game that the screen chose on its last entry.
const PlayerOfGame& PLROGAME_Chosen();

// The champion that the victory screen shows.
const SETEAM& VICTORY_Champion();
