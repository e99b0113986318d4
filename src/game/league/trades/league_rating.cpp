// Classing the season's players by their offence and defence.
#include "game/league/tables/players.h"
#include "game/league/trades/trade_records.h"

using namespace league;

namespace {

using R = PlayerRatings;
constexpr uint8_t R::*kWeighted[] = {
    &R::FGPBASE,    &R::THREEPTBAS, &R::FTPBASE,    &R::DNKABILITY, &R::STLABILITY, &R::BLKABILITY,
    &R::OREABILITY, &R::DREABILITY, &R::BALABILITY, &R::DEFABILITY, &R::SPEED,      &R::QUICK,
    &R::JUMP,       &R::DRIBBLE,    &R::DSTRENGTH,  &R::FATIGUE,    &R::INSIDESC};

struct Aspect {
  const char* raw_column;
  const char* class_column;
  int sort_column;
  int weights[kPositionCount][std::size(kWeighted)];
};

constexpr Aspect kAspects[] = {
    {"RAWOFFVAL",
     "OFFVALUE",
     43,
     {{15, 1, 7, 0, 0, 0, 15, 0, 5, 10, 0, 4, 2, 2, 5, 6, 6},
      {16, 2, 7, 0, 0, 0, 13, 0, 6, 10, 0, 4, 3, 2, 6, 5, 6},
      {18, 10, 6, 0, 0, 0, 9, 0, 7, 10, 0, 4, 4, 2, 6, 4, 8},
      {18, 14, 6, 0, 0, 0, 5, 0, 9, 10, 0, 4, 5, 2, 8, 3, 6},
      {15, 10, 5, 0, 0, 0, 2, 0, 14, 12, 0, 4, 6, 2, 14, 2, 6}}},
    {"RAWDEFVAL",
     "DEFVALUE",
     44,
     {{0, 0, 0, 0, 8, 18, 0, 19, 0, 0, 20, 5, 5, 6, 0, 10, 9},
      {0, 0, 0, 0, 10, 16, 0, 18, 0, 0, 20, 6, 6, 6, 0, 10, 8},
      {0, 0, 0, 0, 13, 9, 0, 14, 0, 0, 20, 8, 8, 7, 0, 9, 12},
      {0, 0, 0, 0, 17, 6, 0, 8, 0, 0, 20, 12, 12, 7, 0, 7, 11},
      {0, 0, 0, 0, 20, 3, 0, 7, 0, 0, 20, 10, 15, 6, 0, 7, 12}}},
};

// In percent of the players, the worst first.
constexpr int kClassWidths[] = {6, 6, 6, 6, 6, 6, 7, 7, 7, 7, 6, 6, 6, 6, 6, 6};

Table& players = engine.players;

int PercentileClass(int percentile) {
  int player_class = 0;
  while ((percentile -= kClassWidths[player_class]) >= 0) ++player_class;
  return player_class;
}

void RateCurrentPlayer() {
  SEPLAYER player;
  se_playr_read_record(&player);
  if (player.POSITION >= kPositionCount) return;
  for (const Aspect& aspect : kAspects) {
    int raw = 0;
    for (size_t i = 0; i < std::size(kWeighted); ++i)
      raw += player.ratings.*kWeighted[i] * aspect.weights[player.POSITION][i];
    players.SetInt(aspect.raw_column, raw);
  }
}

}  // namespace

void TRADEAI_RateLeague() {
  se_playr_filter("INSEASON = .T.");
  se_playr_sort(kKeep, kPlayersByName, kKeep);
  players.ForEachRow(RateCurrentPlayer);

  for (const Aspect& aspect : kAspects) {
    se_playr_sort(kKeep, aspect.sort_column, false);
    for (int position = 0; position < kPositionCount; ++position) {
      se_playr_filter("INSEASON = .T. .AND. POSITION = %d", position);
      const int count = players.Count();
      int place = 0;
      players.ForEachRow(
          [&] { players.SetInt(aspect.class_column, PercentileClass(place++ * 100 / count)); });
    }
  }
}
