// The two random streams that a match and the league share. Their seeds are in GAMESETUP, so a
// saved match goes on with the same numbers. Callers use the low 16 bits of a draw.
#pragma once

#include <cstdint>

#include "game/state/game_setup.h"
#include "platform/clock.h"

inline int32_t RAND_Advance(uint32_t& seed) {
  seed = seed * 1103515245u + 12345u;
  return static_cast<int32_t>(seed) >> 15;
}

// The main stream, and the second.
inline int32_t RAND_NextGame() { return RAND_Advance(GAMESETUP.seed); }
inline int32_t RAND_Next() { return RAND_Advance(GAMESETUP.seed2); }
// The league's draw, from the second stream: 0 to range - 1.
inline int RAND_Below(int range) { return static_cast<uint16_t>(RAND_Next()) % range; }

// Starts both streams at one of 1024 places, by the time of day. Once, at start-up.
inline void RAND_SeedStreams() {
  constexpr uint32_t kFirstSeed = 885465509;
  GAMESETUP.seed = kFirstSeed;
  GAMESETUP.seed2 = kFirstSeed;
  for (int64_t draws = platform::CalendarSeconds() % 1024; draws > 0; --draws) {
    RAND_NextGame();
    RAND_Next();
  }
}
