// A set of record numbers, one bit each.
#pragma once

#include <cstdint>

struct ENV4;

// All zeros is a map without bits, which holds every record.
struct RECMAP4 {
  ENV4* env;
  uint8_t* bits;
  int32_t bitCount;  // bit n stands for record n
  bool inverted;     // the bits mark the records that are outside the set
};

// With every bit clear. 0, kDbErrMemory (not reported) or kDbErrUnacknowledged.
int recmap4create(RECMAP4* map, ENV4* env, int32_t bitCount);
void recmap4free(RECMAP4* map);

// While the environment holds an error, these free the bits and answer kDbErrUnacknowledged. Bits
// that the map does not have stay clear.
int recmap4set(RECMAP4* map, int32_t bit);
int recmap4clear(RECMAP4* map, int32_t bit);
int recmap4setRun(RECMAP4* map, int32_t first, int32_t count);
int recmap4isSet(RECMAP4* map, int32_t bit);
int recmap4allSet(RECMAP4* map, int32_t first, int32_t last);
inline int recmap4setAll(RECMAP4* map) { return recmap4setRun(map, 0, map->bitCount); }

// Of two sets of the same size; `map` takes the result and is no longer inverted.
int recmap4and(RECMAP4* map, const RECMAP4* other);
int recmap4or(RECMAP4* map, const RECMAP4* other);
inline void recmap4invert(RECMAP4* map) { map->inverted = !map->inverted; }

// A record that is newer than the map is in the set.
bool recmap4has(const RECMAP4* map, int32_t recNo);
