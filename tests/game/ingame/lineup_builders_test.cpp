#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <vector>

#include "game/ingame/menus/auto_lineups.h"
#include "game/ingame/menus/energy_bar.h"
#include "game/state/match_globals.h"
#include "game/state/stat_line.h"
#include "game/state/team_record.h"
#include "support/runtime.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/windows/window.h"

namespace {

constexpr uint8_t kNone = 0xFF;

struct Made {
  uint8_t position, second, height, overall, three, free_throw;
};

// Twelve of the home side: two of each position and two who play two.
constexpr Made kRoster[kMatchRosterSize] = {
    {0, kNone, 84, 80, 10, 60}, {1, 0, 82, 78, 20, 65},     {2, 3, 79, 76, 40, 80},
    {3, kNone, 77, 74, 45, 85}, {4, kNone, 74, 82, 44, 88}, {0, 1, 83, 70, 12, 55},
    {1, kNone, 81, 66, 18, 60}, {2, 1, 80, 64, 99, 70},     {3, 4, 76, 60, 42, 75},
    {4, 3, 73, 58, 41, 79},     {2, kNone, 78, 55, 30, 72}, {0, kNone, 85, 52, 5, 40},
};

class LineupBuilders : public RuntimeTest {
 protected:
  LineupBuilders() {
    TEAMRECS[0] = {};
    TEAMRECS[0].rostercount = kMatchRosterSize;
    for (int slot = 0; slot < kMatchRosterSize; ++slot) {
      SEPLAYER& p = players_[slot];
      p = {};
      p.POSITION = kRoster[slot].position;
      p.POSITION2 = kRoster[slot].second;
      p.HEIGHT = kRoster[slot].height;
      p.OVERALLRTG = kRoster[slot].overall;
      p.ratings.THREEPTBAS = kRoster[slot].three;
      p.ratings.FTPBASE = kRoster[slot].free_throw;
      p.ratings.OREABILITY = p.ratings.DREABILITY = p.HEIGHT;
      p.ratings.SPEED = p.ratings.QUICK = static_cast<uint8_t>(160 - p.HEIGHT);
      p.WEIGHT = static_cast<int16_t>(p.HEIGHT * 3);
      TEAMRECS[0].players[slot] = &p;
      TEAMRECS[0].lineup.index[slot] = static_cast<int16_t>(slot);
      BOXSCORE[slot].energy = kEnergyFull;
    }
    MATCHGLOBALS = {};
    MATCHGLOBALS.freethrow.shooter = -1;
  }

  static std::vector<int16_t> Build(void (*builder)(int16_t*, int)) {
    std::array<int16_t, kMatchRosterSize> lineup;
    lineup.fill(-7);
    builder(lineup.data(), /*home=*/1);
    return {lineup.begin(), lineup.end()};
  }

  static bool IsPermutation(const std::vector<int16_t>& lineup) {
    std::vector<int16_t> slots(kMatchRosterSize);
    std::iota(slots.begin(), slots.end(), 0);
    return std::is_permutation(lineup.begin(), lineup.end(), slots.begin());
  }

  std::array<SEPLAYER, kMatchRosterSize> players_;
};

constexpr void (*kBuilders[])(int16_t*, int) = {SUBS_LineupThreePoint, SUBS_LineupFast,
                                                SUBS_LineupBigMen, SUBS_LineupFreeThrow,
                                                SUBS_LineupTwelfthMan};

TEST_F(LineupBuilders, PutOnlyFitPlayersOnCourtAndKeepTheShooterAtHisPlace) {
  BOXSCORE[4].energy = kEnergyInjured;
  BOXSCORE[7].energy = kEnergyFouledOut;
  MATCHGLOBALS.stoppage = 1;
  MATCHGLOBALS.freethrow.shooter = 2;  // the home small forward
  for (const auto builder : kBuilders) {
    const std::vector<int16_t> lineup = Build(builder);
    EXPECT_TRUE(IsPermutation(lineup));
    for (int place = 0; place < 5; ++place)
      EXPECT_GE(BOXSCORE[lineup[place]].energy, 0) << "place " << place;
    EXPECT_EQ(lineup[2], 2) << "the shooter stays at small forward";
  }
}

TEST_F(LineupBuilders, KeepTheMenStandingWhenFewerThanFiveMayPlay) {
  for (int slot = 3; slot < kMatchRosterSize; ++slot) BOXSCORE[slot].energy = kEnergyInjured;
  for (const auto builder : kBuilders) {
    const std::vector<int16_t> lineup = Build(builder);
    EXPECT_TRUE(IsPermutation(lineup)) << "no empty place";
    for (const int16_t fit : {0, 1, 2})
      EXPECT_NE(std::find(lineup.begin(), lineup.begin() + 5, fit), lineup.begin() + 5);
  }
}

// The bench is slots 5-11; its two best (5 and 6) sit and the five others go on.
TEST_F(LineupBuilders, TheTwelfthManLineupIsTheBenchButItsTwoBest) {
  std::vector<int16_t> court = Build(SUBS_LineupTwelfthMan);
  court.resize(5);
  std::ranges::sort(court);
  EXPECT_EQ(court, (std::vector<int16_t>{7, 8, 9, 10, 11}));
}

// Slot 7, a small forward who also plays power forward, shoots threes best of all: the three
// perimeter shooters are the guards and forwards 3, 4 and 8, and he comes on as a big man.
TEST_F(LineupBuilders, TheThreePointLineupTakesAForwardWhoPlaysInsideAsABigMan) {
  players_[1].ratings.THREEPTBAS = 60;  // a power forward with range
  players_[5].ratings.THREEPTBAS = 50;  // and a centre
  const std::vector<int16_t> lineup = Build(SUBS_LineupThreePoint);
  std::vector<int16_t> court(lineup.begin(), lineup.begin() + 5);
  std::ranges::sort(court);
  EXPECT_EQ(court, (std::vector<int16_t>{1, 3, 4, 7, 8}));
}

TEST_F(LineupBuilders, SortByPositionsWithTheTallerFirstAndAnUnlistedPairByItsFirst) {
  struct Case {
    std::array<int16_t, 5> court;
    std::array<int16_t, 5> sorted;
  };
  players_[9].POSITION2 = 0;  // a point guard who plays centre: no pair of the table
  const Case cases[] = {
      {{4, 3, 2, 1, 0}, {0, 1, 2, 3, 4}},
      {{11, 0, 3, 10, 2}, {11, 0, 10, 2, 3}},  // two centres and two small forwards
      {{9, 8, 6, 5, 7}, {5, 6, 7, 8, 9}},
  };
  for (const Case& c : cases) {
    std::array<int16_t, kMatchRosterSize> lineup;
    lineup.fill(-1);
    std::ranges::copy(c.court, lineup.begin());
    SUBS_SortLineup(lineup.data(), TEAMRECS[0].players, 1);
    EXPECT_TRUE(std::equal(c.sorted.begin(), c.sorted.end(), lineup.begin()));
    EXPECT_TRUE(IsPermutation({lineup.begin(), lineup.end()}));
    EXPECT_TRUE(std::is_sorted(lineup.begin() + 5, lineup.end())) << "the bench in slot order";
  }
}

class EnergyBar : public RuntimeTest {
 protected:
  EnergyBar() : window_(WINDOW_new(80, 4, 32, 0)) { WINDOW_set(window_); }
  ~EnergyBar() override {
    WINDOW_release();
    WINDOW_destroy(window_);
  }

  // The lit columns of the bar's middle row: neither the ground nor an unlit segment.
  int LitColumns() const {
    int lit = 0;
    for (int x = 0; x < window_->width; ++x) {
      uint32_t pixel;
      std::memcpy(&pixel, WINDOW_current()->address(x, 1), sizeof pixel);
      if ((pixel & 0xFFFFFF) != 0x505050 && (pixel & 0xFFFFFF) != 0x080808) ++lit;
    }
    return lit;
  }

  WINDOW* window_;
};

TEST_F(EnergyBar, LightsItsShareOfSixteenSegmentsAndSurvivesANarrowCell) {
  struct Case {
    int width, value, lit;
  };
  // 65 pixels give 64 usable: 16 segments of 4, three of them lit and one between.
  const Case cases[] = {{65, kEnergyFull, 48},
                        {65, kEnergyFull / 2, 21},
                        {65, 0, 0},
                        {10, kEnergyFull, 0},
                        {1, kEnergyFull, 0}};
  for (const Case& c : cases) {
    WINDOW_clear(0xFF505050);
    SUBS_DrawEnergyBar(0, 0, c.width, 4, 16, c.value);
    EXPECT_EQ(LitColumns(), c.lit) << c.width << " " << c.value;
  }
}

}  // namespace
