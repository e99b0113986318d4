// The players' clips and poses between two drawn frames of a match. The simulation says where each
// player is, which way he faces and what he does; this chooses the clip that shows it, plays a
// gait at the pace that he really covers so that his feet stay where they meet the floor, and
// builds the poses. It changes nothing that the simulation reads. Game thread.
#pragma once

#include <cstdint>

// Forgets what the players played: every clip starts afresh at the next frame.
void GAME_ResetAnimation();

// Moves every clip on by the ticks played since the last frame, choosing the next clip of each
// player by what he does, then builds the poses and puts the ball in its holder's hand.
void GAME_AnimateActors(int ticks);

// The clip that a player's behaviour asks for now, before blending: for tests and the frames.
int16_t GAME_ChosenClip(int id);

// A gait's ground speed at its own rate, in positions a tick; 0 for a clip that does not travel.
int32_t GAME_GaitSpeed(int16_t clip);
