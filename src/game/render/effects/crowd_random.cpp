#include "game/render/effects/crowd_random.h"

#include <array>

#include "platform/clock.h"

namespace {

constexpr int kTableSize = 250;
constexpr int kSecondStart = 103;
constexpr int kFixedBitsFrom = 171;
constexpr int kFixedBitsStep = 7;
constexpr uint32_t kMultiplier = 1103515245u;
constexpr uint32_t kIncrement = 12345u;

struct Generator {
  uint32_t state = 1;
  std::array<uint8_t, kTableSize> table{};
  int first = 0, second = kSecondStart;
};
Generator g_random;

// The value is the middle of the 64-bit product; the state keeps its low 32 bits and wraps.
uint32_t Congruential() {
  const uint64_t product = uint64_t{g_random.state} * kMultiplier + kIncrement;
  g_random.state = static_cast<uint32_t>(product);
  return static_cast<uint32_t>(product >> 16);
}

int Advance(int index) { return index + 1 == kTableSize ? 0 : index + 1; }

uint8_t TableDraw() {
  const uint8_t value = g_random.table[g_random.first] ^ g_random.table[g_random.second];
  g_random.table[g_random.first] = value;
  g_random.first = Advance(g_random.first);
  g_random.second = Advance(g_random.second);
  return value;
}

}  // namespace

void RAND_SeedWith(uint32_t seed) {
  g_random.state = seed;
  for (int i = kTableSize - 1; i >= 0; --i)
    g_random.table[i] = static_cast<uint8_t>(Congruential());
  // Eight bytes with a known top bit, one each, keep the table's columns from all falling to 0.
  for (int k = 0; k < 8; ++k) {
    uint8_t& byte = g_random.table[kFixedBitsFrom + kFixedBitsStep * k];
    const uint8_t bit = static_cast<uint8_t>(1u << (7 - k));
    byte = static_cast<uint8_t>((byte & (bit - 1)) | bit);
  }
  g_random.first = 0;
  g_random.second = kSecondStart;
}

void RAND_Seed() { RAND_SeedWith(GetTickCount()); }

uint32_t RAND_Mixed() {
  const uint32_t table = TableDraw();
  return table ^ Congruential();
}

uint32_t RAND_Range(uint32_t limit, uint32_t mask) {
  // No value lies below 0, and the draws would never end.
  if (limit == 0) return 0;
  for (;;) {
    const uint32_t shift = (RAND_Mixed() >> 13) & 15;
    const uint32_t value = (RAND_Mixed() >> shift) & mask;
    if (value < limit) return value;
  }
}
