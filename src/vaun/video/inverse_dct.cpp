#include "vaun/video/inverse_dct.h"

#include <cmath>
#include <numbers>

namespace pvl {
namespace {

constexpr int kFractionBits = 20;

consteval int64_t Factor(double value) {
  return static_cast<int64_t>(value * (1 << kFractionBits) + 0.5);
}

int64_t Times(int64_t value, int64_t factor) {
  return (value * factor + (1 << (kFractionBits - 1))) >> kFractionBits;
}

// Transforms eight values, and writes them down a column so that the next pass finds rows again.
void TransformRow(const int64_t* x, int64_t* column) {
  if ((x[1] | x[2] | x[3] | x[4] | x[5] | x[6] | x[7]) == 0) {
    for (int n = 0; n < kBlockSide; ++n) column[n * kBlockSide] = x[0];
    return;
  }
  constexpr int64_t kRootHalf = Factor(std::numbers::sqrt2 / 2);

  const int64_t inner = Times(x[2] - x[6], kRootHalf);
  const int64_t outer = x[2] + x[6] + inner;
  const int64_t even[] = {x[0] + x[4] + outer, x[0] - x[4] + inner, x[0] - x[4] - inner,
                          x[0] + x[4] - outer};

  // The two differences are turned through a sixteenth of a circle, in three products.
  const int64_t sum17 = x[1] + x[7];
  const int64_t sum53 = x[5] + x[3];
  const int64_t difference17 = x[1] - x[7];
  const int64_t difference53 = x[5] - x[3];
  const int64_t shared = Times(difference17 + difference53, Factor(0.3826834));
  const int64_t first = Times(difference17, Factor(1.3065630)) - shared;
  const int64_t middle = Times(sum17 - sum53, kRootHalf);
  const int64_t last = Times(difference53, Factor(0.5411961)) + shared;
  const int64_t odd[] = {sum17 + sum53 + first, first + middle, middle + last, last};

  for (int n = 0; n < 4; ++n) {
    column[n * kBlockSide] = even[n] + odd[n];
    column[(7 - n) * kBlockSide] = even[n] - odd[n];
  }
}

void TransformRows(const Block& rows, Block& columns) {
  for (int row = 0; row < kBlockSide; ++row) TransformRow(&rows[row * kBlockSide], &columns[row]);
}

double Gain(int frequency) {
  return frequency == 0 ? 1 : std::numbers::sqrt2 * std::cos(frequency * std::numbers::pi / 16);
}

}  // namespace

int Prescale(int coefficient) {
  return std::lrint(8192 / (Gain(coefficient / kBlockSide) * Gain(coefficient % kBlockSide)));
}

void InverseDct(Block& block) {
  Block work;
  TransformRows(block, work);
  TransformRows(work, block);
}

}  // namespace pvl
