// The figures of the front end's 3D portraits: eight actors of the viewer's own for draw slots
// 0-7, each standing through the front end's idle clips a group of four after another, blinking
// and pulling a face now and then. The renderer reaches them through g_portraitFigures. Game
// thread, under FELOCK.
#pragma once

#include <cstdint>

#include "game/state/actor.h"

// Fills the renderer's table; the viewer's start and stop bind the figures to their draw slots
// outside a match, and let them go.
void PORTRAITFIGURES_Register();
void PORTRAITFIGURES_Start();
void PORTRAITFIGURES_Stop();
// Figure 0-7, or null.
ACTOR* PORTRAITFIGURES_Actor(int index);

// The figure as a screen first shows a player: reset, in the standing clip of the bank loaded
// (the front end's or the match's), facing the camera (turned to the player of the game's camera
// on his screen over a match), looking ahead.
void PLRMODEL_ResetFigure(ACTOR* actor);
// One of the bank's idle clips at random, with the rest of its group of four queued after it,
// from a random frame.
void PLRMODEL_StartIdle(ACTOR* actor);
// A new group of idles when the figure has played out its clips, and a step on.
void Portrait_StepIdle(ACTOR* actor);
// Now and then a blink, and a face.
void Portrait_RandomFace(ACTOR* actor);
// Moves the figures on by the time since the last call: all of them in a staged frame, else only
// figure count - 1, on a clock of its own. After a pause of more than two seconds nothing moves
// that call. Over a match the figures are the actor table's objects 0-7.
void PORTRAITFIGURES_Advance(int count);
// The same with the clock at `ticks`.
void PORTRAITFIGURES_AdvanceTo(int count, uint32_t ticks);
