#include "vaun/core/algorithms/random.h"

#include <mutex>

#include "vaun/core/algorithms/random_sequence.h"

namespace {

std::mutex sequence_mutex;
RandomSequence sequence;

}  // namespace

void RANDOM_seed(uint32_t seed) {
  std::scoped_lock lock(sequence_mutex);
  sequence = RandomSequence(seed);
}

uint32_t RANDOM_next() {
  std::scoped_lock lock(sequence_mutex);
  return sequence.Next();
}
