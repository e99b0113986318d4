// The groups of numbers that several league records share. Members bear their columns' names, and
// each group can also be indexed, in member order.
#pragma once

#include <cstdint>

constexpr int kDateSize = 9;  // CCYYMMDD and a terminator

// Gives a group of `kCount` numbers of one type its two index operators.
#define KOV_INDEXED_GROUP(Type, count)                                         \
  static constexpr int kCount = count;                                         \
  Type& operator[](int index) { return reinterpret_cast<Type*>(this)[index]; } \
  const Type& operator[](int index) const { return reinterpret_cast<const Type*>(this)[index]; }

// What a player did on the court.
struct PlayerCounters {
  int16_t FGATTEMPTS, FGMADE;  // three-pointers included
  int16_t THREEPTATT, THREEPTMAD;
  int16_t FTATTEMPTS, FTMADE;
  int16_t BLOCKS, OFFREB, ASSISTS, PERFOUL, STEALS, DEFREB, TURNOVERS, MINUTES;

  KOV_INDEXED_GROUP(int16_t, 14)
  int Points() const { return 2 * FGMADE + THREEPTMAD + FTMADE; }
};
static_assert(sizeof(PlayerCounters) == 28);

// A player's abilities, or what an injury adds to them.
template <typename Value>
struct Ratings {
  Value FGPBASE, THREEPTBAS, FTPBASE;        // field goals, three-pointers, free throws
  Value DNKABILITY, STLABILITY, BLKABILITY;  // dunks, steals, blocks
  Value OREABILITY, DREABILITY, BALABILITY;  // offensive and defensive rebounds, ball handling
  Value OFFABILITY, DEFABILITY;              // awareness
  Value SPEED, QUICK, JUMP, DRIBBLE, DSTRENGTH, DHARDY;
  Value DSHOOTRANG, RANGE2;  // shooting ranges, in feet
  Value FATIGUE, INSIDESC, CLUTCH;

  KOV_INDEXED_GROUP(Value, 22)
};
using PlayerRatings = Ratings<uint8_t>;
static_assert(sizeof(PlayerRatings) == 22);

// What a team did, or the teams that a user played.
struct TeamTotals {
  int32_t GOALS, SHOTS, GOALS3, SHOTS3, FTMADE, FTATT, BLOCKS;
  int32_t REBOUNDS;  // offensive
  int32_t ASSISTS, FOULS, STEALS, DEFREBS, TURNOVERS, PTSFOR, PTSAGST, GAMES, MINS;
  int32_t HWINS, HLOSSES, AWINS, ALOSSES;  // at home and away

  KOV_INDEXED_GROUP(int32_t, 21)
  int Wins() const { return HWINS + AWINS; }
  int Losses() const { return HLOSSES + ALOSSES; }
};
static_assert(sizeof(TeamTotals) == 84);

#undef KOV_INDEXED_GROUP
