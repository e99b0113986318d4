#include "game/ingame/menus/auto_lineups.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>

#include "game/state/match_globals.h"
#include "game/state/stat_line.h"
#include "game/state/team_record.h"

namespace {

constexpr int kOnCourt = 5;
constexpr int kNone = -1;
constexpr uint8_t kNoPosition = 0xFF;

enum Position { kCentre, kPowerForward, kSmallForward, kShootingGuard, kPointGuard };

struct PositionKey {
  int position, second, key;
};
// The centre comes first and the point guard last; a player of two positions stands between.
constexpr PositionKey kKeys[] = {
    {0, kNone, 13}, {0, 1, 12},    {1, 0, 11},    {1, kNone, 10}, {1, 2, 9},
    {2, 1, 8},      {2, kNone, 7}, {2, 3, 6},     {3, 2, 5},      {3, kNone, 4},
    {3, 4, 3},      {4, 3, 2},     {4, kNone, 1},
};

int SecondPosition(const SEPLAYER& player) {
  return player.POSITION2 == kNoPosition ? kNone : player.POSITION2;
}

// A pair that the table lacks sorts as his first position alone.
int KeyOf(const SEPLAYER& player) {
  const int position = player.POSITION, second = SecondPosition(player);
  for (const PositionKey& key : kKeys)
    if (key.position == position && key.second == second) return key.key;
  for (const PositionKey& key : kKeys)
    if (key.position == position && key.second == kNone) return key.key;
  return 0;
}

bool Plays(const SEPLAYER& player, std::initializer_list<int> positions) {
  return std::ranges::any_of(
      positions, [&](int p) { return player.POSITION == p || SecondPosition(player) == p; });
}

using Value = int (*)(const SEPLAYER&);
using Filter = bool (*)(const SEPLAYER&);

bool Anyone(const SEPLAYER&) { return true; }

int ThreePoint(const SEPLAYER& p) { return p.ratings.THREEPTBAS; }
int FreeThrow(const SEPLAYER& p) { return p.ratings.FTPBASE; }
int Overall(const SEPLAYER& p) { return p.OVERALLRTG; }
int Height(const SEPLAYER& p) { return p.HEIGHT; }
int Rebounding(const SEPLAYER& p) { return p.ratings.OREABILITY + p.ratings.DREABILITY; }
int Quickness(const SEPLAYER& p) { return p.ratings.SPEED + p.ratings.QUICK; }
int Nimbleness(const SEPLAYER& p) { return std::max(0, Quickness(p) - p.WEIGHT / 3); }

// The five that a builder puts on court, chosen one place at a time.
class Builder {
 public:
  explicit Builder(int side) : side_(side), team_(TEAMRECS[side]) {}

  // The best who may play and is not yet chosen, the first slot on a tie; -1 for none.
  int Best(Filter filter, Value value) const {
    int best = kNone, best_value = 0;
    for (int slot = 0; slot < team_.rostercount; ++slot) {
      if (chosen_[slot] || SUBS_Status(side_, slot) < 0) continue;
      const SEPLAYER& player = *team_.players[slot];
      if (!filter(player)) continue;
      if (best == kNone || value(player) > best_value) best = slot, best_value = value(player);
    }
    return best;
  }

  void Put(int place, int slot) {
    if (slot == kNone || court_[place] != kNone) return;
    court_[place] = static_cast<int16_t>(slot);
    chosen_[slot] = true;
  }

  // Every place still empty takes the best that is left.
  void Fill(Value value) {
    for (int place = 0; place < kOnCourt; ++place)
      if (court_[place] == kNone) Put(place, Best(Anyone, value));
    KeepStanding();
  }

  void Finish(int16_t* lineup) {
    std::ranges::fill(lineup, lineup + kMatchRosterSize, kNone);
    std::ranges::copy(court_, lineup);
    SUBS_SortLineup(lineup, team_.players, side_ == 0);
  }

  bool IsChosen(int slot) const { return chosen_[slot]; }
  const TEAMREC& Team() const { return team_; }

 private:
  // Without five who may play, a place keeps the man who stands there, or another of the five.
  void KeepStanding() {
    for (int place = 0; place < kOnCourt; ++place) {
      if (court_[place] != kNone) continue;
      for (int from = 0; from < kOnCourt && court_[place] == kNone; ++from) {
        const int slot = team_.lineup.index[(place + from) % kOnCourt];
        if (slot >= 0 && slot < team_.rostercount && !chosen_[slot]) Put(place, slot);
      }
      for (int slot = 0; slot < team_.rostercount && court_[place] == kNone; ++slot)
        if (!chosen_[slot]) Put(place, slot);
    }
  }

  int side_;
  const TEAMREC& team_;
  std::array<int16_t, kOnCourt> court_{kNone, kNone, kNone, kNone, kNone};
  std::array<bool, kMatchRosterSize> chosen_{};
};

bool IsPerimeter(const SEPLAYER& p) {
  const int second = SecondPosition(p);
  return p.POSITION >= kSmallForward && p.POSITION <= kPointGuard &&
         (second == kNone || second >= kSmallForward);
}

constexpr int kShooterThreePoint = 25;

bool IsBig(const SEPLAYER& p) { return Plays(p, {kCentre, kPowerForward}); }
bool IsBigShooter(const SEPLAYER& p) {
  return IsBig(p) && p.ratings.THREEPTBAS > kShooterThreePoint;
}
bool IsBigRebounder(const SEPLAYER& p) {
  return IsBig(p) && p.ratings.THREEPTBAS <= kShooterThreePoint;
}
bool IsGuard(const SEPLAYER& p) { return Plays(p, {kShootingGuard, kPointGuard}); }
bool IsWing(const SEPLAYER& p) { return Plays(p, {kSmallForward, kShootingGuard}); }
bool IsOutside(const SEPLAYER& p) { return Plays(p, {kSmallForward, kShootingGuard, kPointGuard}); }
bool IsForward(const SEPLAYER& p) { return Plays(p, {kPowerForward, kSmallForward}); }
bool IsPointGuard(const SEPLAYER& p) { return Plays(p, {kPointGuard}); }

// The best of those that `filter` lets through go to the places `first` to `last`, in turn.
struct Pick {
  int first, last;
  bool (*filter)(const SEPLAYER&);
  int (*value)(const SEPLAYER&);
};

struct Recipe {
  std::span<const Pick> picks;
  int (*fill)(const SEPLAYER&);  // for the places that the picks leave empty
};

// The shooters among the big men come before the best rebounders of the others.
constexpr Pick kThreePointPicks[] = {{0, 2, IsPerimeter, ThreePoint},
                                     {3, 4, IsBigShooter, ThreePoint},
                                     {3, 4, IsBigRebounder, Rebounding}};
constexpr Pick kFastPicks[] = {
    {0, 1, IsGuard, Quickness}, {2, 3, IsWing, Quickness}, {4, 4, IsBig, Quickness}};
constexpr Pick kBigMenPicks[] = {
    {0, 0, IsPointGuard, Height}, {1, 1, IsWing, Overall}, {2, 4, IsBig, Overall}};
constexpr Pick kFreeThrowPicks[] = {{0, 0, IsPointGuard, ThreePoint},
                                    {1, 2, IsOutside, ThreePoint},
                                    {3, 3, IsForward, FreeThrow},
                                    {4, 4, IsBig, FreeThrow}};

void Cook(Builder& build, const Recipe& recipe) {
  for (const Pick& pick : recipe.picks)
    for (int place = pick.first; place <= pick.last; ++place)
      build.Put(place, build.Best(pick.filter, pick.value));
  build.Fill(recipe.fill);
}

// The bench's two best sit; every other fit bench player goes on.
void BuildTwelfthMan(Builder& build, int side) {
  const TEAMREC& team = build.Team();
  std::array<int, 2> best{kNone, kNone};
  for (int entry = kOnCourt; entry < team.rostercount; ++entry) {
    const int slot = team.lineup.index[entry];
    if (slot < 0 || slot >= team.rostercount || SUBS_Status(side, slot) < 0) continue;
    const int rating = team.players[slot]->OVERALLRTG;
    if (best[0] == kNone || rating > team.players[best[0]]->OVERALLRTG) {
      best = {slot, best[0]};
    } else if (best[1] == kNone || rating > team.players[best[1]]->OVERALLRTG) {
      best[1] = slot;
    }
  }
  std::array<int, kMatchRosterSize> bench{};
  int count = 0;
  for (int entry = kOnCourt; entry < team.rostercount; ++entry) {
    const int slot = team.lineup.index[entry];
    if (slot < 0 || slot >= team.rostercount || SUBS_Status(side, slot) < 0) continue;
    if (slot != best[0] && slot != best[1]) bench[count++] = slot;
  }
  std::sort(bench.begin(), bench.begin() + count);
  for (int i = 0, place = 0; i < count && place < kOnCourt; ++i) build.Put(place++, bench[i]);
  build.Fill(Overall);
}

void Build(int16_t* lineup, int home, const Recipe& recipe) {
  Builder build(home ? 0 : 1);
  Cook(build, recipe);
  build.Finish(lineup);
}

// During free throws the shooter of this side keeps his place on court.
void KeepShooter(int16_t* lineup, int side) {
  const int shooter = MATCHGLOBALS.freethrow.shooter;
  if (MATCHGLOBALS.stoppage <= 0 || shooter < side * kOnCourt || shooter >= (side + 1) * kOnCourt)
    return;
  const int place = shooter - side * kOnCourt;
  const int16_t slot = TEAMRECS[side].lineup.index[place];
  if (slot < 0 || lineup[place] == slot) return;
  int16_t* found = std::find(lineup, lineup + kMatchRosterSize, slot);
  if (found != lineup + kMatchRosterSize) std::swap(*found, lineup[place]);
}

}  // namespace

int16_t SUBS_Status(int side, int slot) {
  const TEAMREC& team = TEAMRECS[side];
  if (slot < 0 || slot >= team.rostercount) return kEnergyInjured;
  // The energy of a man on court is his actor's until he leaves it.
  const ACTOR* actor = team.actors[slot];
  if (actor && actor->rosterslot == slot && actor->state < kOffCourtState && actor->player)
    return actor->energy;
  return BOXSCORE[side * kMatchRosterSize + slot].energy;
}

void SUBS_LineupThreePoint(int16_t* lineup, int home) {
  Build(lineup, home, {kThreePointPicks, ThreePoint});
}
void SUBS_LineupFast(int16_t* lineup, int home) { Build(lineup, home, {kFastPicks, Nimbleness}); }
void SUBS_LineupBigMen(int16_t* lineup, int home) { Build(lineup, home, {kBigMenPicks, Height}); }
void SUBS_LineupFreeThrow(int16_t* lineup, int home) {
  Build(lineup, home, {kFreeThrowPicks, FreeThrow});
}

void SUBS_LineupTwelfthMan(int16_t* lineup, int home) {
  const int side = home ? 0 : 1;
  Builder build(side);
  BuildTwelfthMan(build, side);
  build.Finish(lineup);
}

void SUBS_SortLineup(int16_t* lineup, SEPLAYER* const* players, int home) {
  const int side = home ? 0 : 1;
  const int count = TEAMRECS[side].rostercount;
  std::stable_sort(lineup, lineup + kOnCourt, [players](int16_t a, int16_t b) {
    if (a < 0 || b < 0) return b < 0 && a >= 0;
    const int key_a = KeyOf(*players[a]), key_b = KeyOf(*players[b]);
    return key_a != key_b ? key_a > key_b : players[a]->HEIGHT > players[b]->HEIGHT;
  });
  std::array<bool, kMatchRosterSize> on_court{};
  for (int place = 0; place < kOnCourt; ++place)
    if (lineup[place] >= 0 && lineup[place] < count) on_court[lineup[place]] = true;
  int entry = kOnCourt;
  for (int slot = 0; slot < count; ++slot)
    if (!on_court[slot]) lineup[entry++] = static_cast<int16_t>(slot);
  std::fill(lineup + entry, lineup + kMatchRosterSize, kNone);
  KeepShooter(lineup, side);
}
