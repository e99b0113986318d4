// The runtime's random numbers: one sequence for each seed, shared by all threads.
#pragma once

#include <cstdint>

void RANDOM_seed(uint32_t seed);
uint32_t RANDOM_next();
