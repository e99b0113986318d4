// The pause menu over the suspended match, from the match loop's pause. Game thread.
#pragma once

// Runs the front end on the pause menu, and returns when the match goes on or is to end. While
// it runs, the screens that the menu opens come back to it.
void GAME_PauseMenu();
