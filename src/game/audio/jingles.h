// The arena's jingles, which play on the music's channel and at its volume. Game thread.
#pragma once

// Which lists a jingle may come from.
enum DittyKind : int {
  kDittySecondList = 1,
  kDittyLateLists = 2,  // the fourth three times in four, else the third
  kDittyEither = kDittySecondList | kDittyLateLists,
  kDittyFirstList = 4,
};

// At the start of a match.
void Ditty_Init();

// A random jingle for each of the kinds. None on the playground, or with the game clock at 0.
void Ditty_PlayKind(int kinds, int game_clock);
// One that is missing is passed over.
void Ditty_Play(int number);
void Ditty_Stop();

// Whether the latest jingle is of the fourth list, and has not been stopped.
bool Ditty_IsFlagged();
void Ditty_ClearFlag();
