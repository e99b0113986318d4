// How the screens over a suspended match leave it. Window thread.
#pragma once

#include "game/frontend/screen/skeleton.h"

namespace menus {

// The screen's own choice that ends the match and goes to game set-up.
constexpr int kChoiceLeaveMatch = 5;

// For a screen of the toolbar's menus: game set-up during a match ends it, after a question, with
// kChoiceLeaveMatch; any other screen is left for at once.
void LeaveFor(Screen& screen, int target);

}  // namespace menus
