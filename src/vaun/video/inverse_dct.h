// The 8 x 8 inverse cosine transform in its scaled factorisation, which leaves most of its
// multiplications to the dequantiser.
#pragma once

#include <array>
#include <cstdint>

#include "vaun/video/pvl_codes.h"

namespace pvl {

// Wide enough that no coefficients of 32 bits overflow it.
using Block = std::array<int64_t, kBlockSamples>;

// What a coefficient must be multiplied by beforehand; 8,192 for the first.
int Prescale(int coefficient);

// Turns prescaled coefficients into samples, in place.
void InverseDct(Block& block);

}  // namespace pvl
