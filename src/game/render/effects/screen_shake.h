// The screen shakes while the match's shake counter runs. Game thread, or under FELOCK.
#pragma once

// How far this frame's picture moves from its centre, in pixels, -15 to 14 each way, from the
// effects' own random numbers: false, with no move, when the counter is out, in a replay (which
// plays none of the match's ticks) and behind a front-end screen over the suspended match.
bool SHAKE_ScreenOffset(float* x, float* y);
