// The hub of the front end: the kind of game, its two teams, and the way to everything else.
#pragma once

// Builds the screen, or refreshes it when an overlay has closed.
void GSETUP_Enter();
// Brings in the screen that GSETUP_Enter has built.
void GSETUP_Start();

// The dispatcher's entry: both of these, unless the title has already built the screen.
void GSETUP_Dispatch();
