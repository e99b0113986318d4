// The part of the game set-up screen that shows the two teams of an exhibition game.
#pragma once

#include "game/frontend/screen/skeleton.h"

// Also settles the two teams, and hands the home team's row to the match set-up.
void GSETUP_CreateTeamArea(const Screen& screen);
void GSETUP_ShowTeamArea(bool shown);
