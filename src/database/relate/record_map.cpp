#include "database/relate/record_map.h"

#include <algorithm>
#include <functional>

#include "database/base/environment.h"
#include "database/base/error.h"
#include "database/base/memory.h"

namespace {

int ByteCount(int32_t bitCount) { return bitCount / 8 + 2; }

bool Covers(const RECMAP4* map, int32_t bit) { return bit >= 0 && bit < map->bitCount; }

bool BitAt(const RECMAP4* map, int32_t bit) {
  return Covers(map, bit) && (map->bits[bit / 8] >> bit % 8 & 1);
}

bool Usable(RECMAP4* map) {
  if (!map->env || !env4failed(map->env)) return true;
  recmap4free(map);
  return false;
}

int Assign(RECMAP4* map, int32_t first, int32_t count, bool value) {
  if (!Usable(map)) return kDbErrUnacknowledged;
  const int64_t end = std::min<int64_t>(int64_t{first} + count, map->bitCount);
  for (int32_t bit = std::max(first, 0); bit < end; ++bit) {
    uint8_t& byte = map->bits[bit / 8];
    byte = (byte & ~(1 << bit % 8)) | value << bit % 8;
  }
  return 0;
}

template <typename Operation>
int Combine(RECMAP4* map, const RECMAP4* other, Operation operation) {
  if (!Usable(map)) return kDbErrUnacknowledged;
  if (!map->bits || !other->bits || map->bitCount != other->bitCount) {
    return error4report(map->env, kDbErrInfo, "incompatible bitmaps");
  }
  const int flip = map->inverted ? 0xFF : 0;
  const int otherFlip = other->inverted ? 0xFF : 0;
  for (int i = 0; i < ByteCount(map->bitCount); ++i) {
    map->bits[i] = operation(map->bits[i] ^ flip, other->bits[i] ^ otherFlip);
  }
  map->inverted = false;
  return 0;
}

}  // namespace

int recmap4create(RECMAP4* map, ENV4* env, int32_t bitCount) {
  *map = {.env = env};
  if (env4failed(env)) return kDbErrUnacknowledged;
  map->bits = static_cast<uint8_t*>(u4allocRetry(env, ByteCount(bitCount)));
  if (!map->bits) return kDbErrMemory;
  map->bitCount = bitCount;
  return 0;
}

void recmap4free(RECMAP4* map) {
  u4freeDefault(map->bits);
  *map = {.env = map->env};
}

int recmap4set(RECMAP4* map, int32_t bit) { return Assign(map, bit, 1, true); }

int recmap4clear(RECMAP4* map, int32_t bit) { return Assign(map, bit, 1, false); }

int recmap4setRun(RECMAP4* map, int32_t first, int32_t count) {
  return Assign(map, first, count, true);
}

int recmap4isSet(RECMAP4* map, int32_t bit) { return recmap4allSet(map, bit, bit); }

int recmap4allSet(RECMAP4* map, int32_t first, int32_t last) {
  if (!Usable(map)) return kDbErrUnacknowledged;
  for (int32_t bit = first; bit <= last; ++bit) {
    if (!BitAt(map, bit)) return 0;
  }
  return 1;
}

int recmap4and(RECMAP4* map, const RECMAP4* other) { return Combine(map, other, std::bit_and()); }

int recmap4or(RECMAP4* map, const RECMAP4* other) { return Combine(map, other, std::bit_or()); }

bool recmap4has(const RECMAP4* map, int32_t recNo) {
  return !Covers(map, recNo) || BitAt(map, recNo) != map->inverted;
}
