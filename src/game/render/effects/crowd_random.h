// The crowd's own random numbers, which the arena's effects also draw from, so that nothing drawn
// on the screen takes a number from the match's streams. Game thread.
#pragma once

#include <cstdint>

// Seeds the generator from the clock; once, when the renderer starts.
void RAND_Seed();
// Seeds it from a given value, as RAND_Seed does from the clock.
void RAND_SeedWith(uint32_t seed);

// 32 bits of the table and the congruential generator together.
uint32_t RAND_Mixed();

// A value below `limit` of the bits in `mask`; uniform when mask + 1 is a power of two at least
// limit. A limit of 0 gives 0.
uint32_t RAND_Range(uint32_t limit, uint32_t mask);
