#include "vaun/core/random.h"

#include <array>
#include <mutex>

namespace {

using Words = std::array<uint32_t, 6>;

constexpr Words kSeedOffsets = {0xF22D0E56, 0x883126E9, 0xC624DD2F,
                                0x0702C49C, 0x9E353F7D, 0x6FDF3B64};

std::mutex words_mutex;
Words words = kSeedOffsets;  // as if seeded with 0

}  // namespace

void RANDOM_seed(uint32_t seed) {
  std::scoped_lock lock(words_mutex);
  words = kSeedOffsets;
  for (uint32_t& word : words) word += seed;
}

uint32_t RANDOM_next() {
  std::scoped_lock lock(words_mutex);
  // Each word takes in the one after it. The carry test misses a sum that wraps to its old value;
  // it stays so, since the sequence depends on it.
  bool carry = false;
  for (int i = 4; i >= 0; --i) {
    const uint32_t sum = words[i] + words[i + 1] + carry;
    carry = sum < words[i];
    words[i] = sum;
  }
  // Then all six count up as one number.
  for (int i = 5; i >= 0; --i) {
    if (++words[i] != 0) break;
  }
  return words[0];
}
