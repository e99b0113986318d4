// The match's own sounds: the effects of the ball and the court, and how the sound pauses and
// comes back with the match. Game thread.
#pragma once

// By effect type, the index of the court's bank; loudness follows the ball where it should.
// Answers the sound, or 0 for none.
int Sound_PlayEffect(int type);

// Makes no sound: the draws from the match's second random stream that the hooks count on.
int Sound_StarPlayerCue(int player);

// A match's effects start afresh: no close contact waits for its rest, and no user's pause is
// remembered. The match's start calls it; the rest is kept in ticks of a timer that may have
// started again since.
void Sound_ResetEffects();

// Play halts and resumes, as the game mode has it.
void Sound_Pause();
void Sound_Resume();
