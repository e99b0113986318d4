// The generator behind RANDOM_next, for modules that keep a sequence of their own.
#pragma once

#include <array>
#include <cstdint>

class RandomSequence {
 public:
  constexpr RandomSequence() = default;  // as if seeded with 0
  constexpr explicit RandomSequence(uint32_t seed) {
    for (uint32_t& word : words_) word += seed;
  }

  constexpr uint32_t Next() {
    // Each word takes in the one after it. The carry test misses a sum that wraps to its old value;
    // it stays so, since the sequence depends on it.
    bool carry = false;
    for (int i = 4; i >= 0; --i) {
      const uint32_t sum = words_[i] + words_[i + 1] + carry;
      carry = sum < words_[i];
      words_[i] = sum;
    }
    // Then all six count up as one number.
    for (int i = 5; i >= 0; --i) {
      if (++words_[i] != 0) break;
    }
    return words_[0];
  }

 private:
  std::array<uint32_t, 6> words_ = {0xF22D0E56, 0x883126E9, 0xC624DD2F,
                                    0x0702C49C, 0x9E353F7D, 0x6FDF3B64};
};
