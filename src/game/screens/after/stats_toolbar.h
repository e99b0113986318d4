// The toolbar of the statistics screens, which a match over them and the league's phase limit.
#pragma once

#include "game/frontend/layout/toolbar.h"

class Screen;

// Adds the toolbar with the screen's callbacks. Over a match there is no way back, and after its
// end no statistics or saving; in the draft nothing leads away; in a one-on-one game nothing of a
// team. Game thread, while the screen is built.
void STATSBAR_SetUp(Screen& screen, void (*on_button)(int choice), ToolbarMenuCallback on_target,
                    bool in_match);

// Under FELOCK, as a statistics screen leaves for a menu's screen. Over a match, game set-up ends
// the match and stops the front end, and the match's restart ends it to be played again; outside
// one, game set-up leaves the league.
void STATSBAR_LeaveFor(int target, bool in_match);
