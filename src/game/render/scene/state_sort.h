// The state sort: the arena's crowd and stands grouped by texture and render states, drawn in
// three passes. Game thread.
#pragma once

// Chooses it, at the renderer's start: for a match with a hardware driver.
void StateSort_Choose(bool on);

// Whether it is in force: chosen, and not given up for the front end's frames over the match.
bool StateSort_IsOn();
