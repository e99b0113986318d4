#include "mkdata/league/production.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace mkdata {
namespace {

constexpr int kStarters = 5;
// By rank in the team; those beyond the list are like its last.
constexpr double kMinutesAGame[] = {39, 36, 34, 31, 28, 23, 19, 15, 12, 9, 7, 5};
constexpr double kShareOfGames[] = {.96, .95, .95, .94, .94, .92, .9, .82, .7, .55, .42, .3};

double Squared(double value) { return value * value; }

void ShareMinutes(const TeamTotals& totals, std::span<StatLine> lines, Dice& dice) {
  std::vector<double> shares;
  double all_shares = 0;
  for (size_t rank = 0; rank < lines.size(); ++rank) {
    const size_t role = std::min(rank, std::size(kMinutesAGame) - 1);
    const int games = std::lround(totals.GAMES * (kShareOfGames[role] + dice.Spread(0.12)));
    lines[rank].games = std::clamp(games, 1, totals.GAMES);
    shares.push_back(lines[rank].games * (kMinutesAGame[role] + dice.Spread(2)));
    all_shares += shares.back();
  }
  int minutes_left = totals.MINS;
  int starts_left = kStarters * totals.GAMES;
  for (size_t rank = 0; rank < lines.size(); ++rank) {
    StatLine& line = lines[rank];
    line.counters.MINUTES = std::lround(minutes_left * std::min(1.0, shares[rank] / all_shares));
    minutes_left -= line.counters.MINUTES;
    all_shares -= shares[rank];
    line.starts = std::min(line.games, starts_left);
    starts_left -= line.starts;
  }
}

// What rounding left over is made up at the free-throw line.
void SettlePoints(std::span<StatLine> lines, int missing) {
  const int step = missing > 0 ? 1 : -1;
  for (size_t turn = 0; missing != 0; ++turn) {
    PlayerCounters& counters = lines[turn % kStarters].counters;
    if (counters.FTMADE + step < 0) continue;
    counters.FTMADE += step;
    counters.FTATTEMPTS += step;
    missing -= step;
  }
}

void AddToTotals(const PlayerCounters& counters, TeamTotals& totals) {
  totals.GOALS += counters.FGMADE;
  totals.SHOTS += counters.FGATTEMPTS;
  totals.GOALS3 += counters.THREEPTMAD;
  totals.SHOTS3 += counters.THREEPTATT;
  totals.FTMADE += counters.FTMADE;
  totals.FTATT += counters.FTATTEMPTS;
  totals.BLOCKS += counters.BLOCKS;
  totals.REBOUNDS += counters.OFFREB;
  totals.DEFREBS += counters.DEFREB;
  totals.ASSISTS += counters.ASSISTS;
  totals.FOULS += counters.PERFOUL;
  totals.STEALS += counters.STEALS;
  totals.TURNOVERS += counters.TURNOVERS;
}

}  // namespace

PlayerCounters Produce(const PlayerRatings& is, int minutes, double appetite, Dice dice) {
  const auto count = [&](double in_36_minutes) -> int16_t {
    return std::lround(in_36_minutes * minutes / 36 * (1 + dice.Spread(0.15)));
  };
  const auto made = [&](int attempts, double share) -> int16_t {
    return std::lround(attempts * std::min(0.95, share + dice.Spread(0.04)));
  };
  const double threat = (is.FGPBASE + is.OFFABILITY + is.INSIDESC) / 3.0;
  const double shots = appetite * (4 + Squared(threat) / 540);
  const double from_afar = std::clamp((is.THREEPTBAS - 32) / 140.0, 0.004, 0.5);
  const double assists = 0.7 + Squared(is.BALABILITY) * is.BALABILITY / 125'000;

  PlayerCounters counters{};
  const int twos = count(shots * (1 - from_afar));
  counters.THREEPTATT = count(shots * from_afar);
  counters.THREEPTMAD = made(counters.THREEPTATT, 0.21 + is.THREEPTBAS * 0.0022);
  counters.FGATTEMPTS = twos + counters.THREEPTATT;
  counters.FGMADE =
      counters.THREEPTMAD + made(twos, 0.32 + is.FGPBASE * 0.0008 + is.INSIDESC * 0.0016);
  counters.FTATTEMPTS = count(shots * (0.1 + is.INSIDESC * 0.003));
  counters.FTMADE = made(counters.FTATTEMPTS, 0.53 + is.FTPBASE * 0.0038);
  counters.OFFREB = count(0.2 + Squared(is.OREABILITY) / 1600);
  counters.DEFREB = count(0.5 + Squared(is.DREABILITY) / 850);
  counters.BLOCKS = count(0.05 + Squared(is.BLKABILITY) / 2200);
  counters.STEALS = count(0.25 + Squared(is.STLABILITY) / 3200);
  counters.ASSISTS = count(assists);
  counters.TURNOVERS = count(0.8 + 0.15 * assists + 0.06 * shots);
  counters.PERFOUL = count(3.9 + is.DSTRENGTH * 0.018 - is.DEFABILITY * 0.028);
  counters.MINUTES = minutes;
  return counters;
}

void ShareOut(std::span<const PlayerRatings> roster, TeamTotals& totals, std::span<StatLine> lines,
              Dice& dice) {
  ShareMinutes(totals, lines, dice);
  const int luck = dice.Between(0, 1'000'000);
  const auto play = [&](double appetite) {
    int points = 0;
    for (size_t rank = 0; rank < lines.size(); ++rank) {
      PlayerCounters& counters = lines[rank].counters;
      counters = Produce(roster[rank], counters.MINUTES, appetite, Dice("form", luck + rank));
      points += counters.Points();
    }
    return points;
  };
  // The first try shows how much more or less they must have shot to score what they did.
  const double appetite = static_cast<double>(totals.PTSFOR) / play(1);
  SettlePoints(lines, totals.PTSFOR - play(appetite));
  for (StatLine& line : lines) {
    line.ejections = dice.Spread(1) * line.counters.PERFOUL > 90;
    AddToTotals(line.counters, totals);
  }
}

}  // namespace mkdata
