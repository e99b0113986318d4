// Presents the two players of a one-on-one game, and leads on to the controllers.
#pragma once

void ONEONONE_Enter();

// What the screen's disabled buttons would do, while it is shown.

// Puts the player of a row of the grid into slot 1 or 2.
void ONEONONE_SetPlayer(int row, int slot);
// Leaves for the active player's card, or for the comparison of the pair, and keeps the pair for
// the way back.
void ONEONONE_ViewExit(bool compare);
