#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "game/base/vpath.h"
#include "game/match/play_tables.h"
#include "game/state/play_tables.h"
#include "support/game_fixture.h"
#include "vaun/core/memory/memory.h"
#include "vaun/file/loading/whole_file.h"

namespace {

class PlayTablesTest : public GameTest {
 protected:
  PlayTablesTest() { PLAYTABLES = {}; }
  ~PlayTablesTest() override { PLAYTABLES = {}; }

  static std::vector<uint8_t> ShippedFile() {
    char path[kPathSize];
    VPATH_MakePath(path, "miscgame", "plays.bin");
    const MemPtr<uint8_t> file(static_cast<uint8_t*>(FILE_loadatomic(path, 0)));
    return {file.get(), file.get() + FILE_sizeatomic(path)};
  }

  static void Ship(const std::vector<uint8_t>& bytes) {
    char path[kPathSize];
    ASSERT_TRUE(FILE_saveatomic(VPATH_MakePath(path, "miscgame", "plays.bin"), bytes));
  }
};

// The play counts of the play-calling list, set by set.
constexpr std::array<int, kOffensiveSets> kPlayCounts = {9,  10, 8, 10, 7, 5, 8, 8, 10,
                                                         10, 10, 5, 10, 5, 1, 1, 1};

int StepCount(const PLAYSTEP (&steps)[kMaxPlaySteps]) {
  int count = 0;
  while (count < kMaxPlaySteps && steps[count].duration != kPlayEnd) ++count;
  return count;
}

TEST_F(PlayTablesTest, EverySetHoldsItsPlaysAndEveryPlayMovesAndEnds) {
  ASSERT_TRUE(PLAYTABLES_Load());
  int next = 0;
  for (int set = 0; set < kOffensiveSets; ++set) {
    EXPECT_EQ(PLAYTABLES.set[set].first, next) << set;
    EXPECT_EQ(PLAYTABLES.set[set].count, kPlayCounts[set]) << set;
    next += kPlayCounts[set];
  }
  for (int index = 0; index < kOffensivePlays; ++index) {
    const OFFENSIVEPLAY& play = PLAYTABLES.play[index];
    const int steps = StepCount(play.step);
    ASSERT_GE(steps, 2) << index;  // a move and the still step before the end
    ASSERT_LT(steps, kMaxPlaySteps) << index;
    int moved = 0;
    for (int step = 0; step < steps; ++step)
      for (const auto& path : play.path) moved += std::memcmp(&path[step], &path[step + 1], 4) != 0;
    EXPECT_GT(moved, 0) << index;
    // Everybody stays inside the frontcourt's lines.
    for (const auto& path : play.path)
      for (const PLAYKEY& key : path) {
        EXPECT_TRUE(key.y >= 0 && key.y <= 376 && key.x >= -200 && key.x <= 200) << index;
      }
  }
  for (const DEFENSIVESET& set : PLAYTABLES.defence) EXPECT_GE(StepCount(set.step), 2);
}

TEST_F(PlayTablesTest, AMirroredPlayRunsOnTheOtherSide) {
  ASSERT_TRUE(PLAYTABLES_Load());
  const OFFENSIVEPLAY& first = PLAYTABLES.play[0];
  const OFFENSIVEPLAY& mirrored = PLAYTABLES.play[1];  // "Box: pick and pop"
  for (int player = 0; player < kPlayers; ++player)
    for (int step = 0; step < kMaxPlaySteps; ++step) {
      EXPECT_EQ(mirrored.path[player][step].x, -first.path[player][step].x);
      EXPECT_EQ(mirrored.path[player][step].y, first.path[player][step].y);
    }
}

TEST_F(PlayTablesTest, ADamagedFileChangesNothing) {
  std::vector<uint8_t> good = ShippedFile();
  ASSERT_EQ(good.size(), sizeof(PlayTables));
  std::vector<uint8_t> cut(good.begin(), good.end() - 4);
  std::vector<uint8_t> bad_holder = good;
  PlayTables tables;
  std::memcpy(&tables, good.data(), sizeof tables);
  tables.play[3].step[0].flags = 6;
  std::memcpy(bad_holder.data(), &tables, sizeof tables);
  std::vector<uint8_t> bad_set = good;
  std::memcpy(&tables, good.data(), sizeof tables);
  tables.set[16].count = 2;  // past the last play
  std::memcpy(bad_set.data(), &tables, sizeof tables);

  for (const auto& bytes : {cut, bad_holder, bad_set}) {
    PLAYTABLES.set[0].count = 77;
    Ship(bytes);
    EXPECT_FALSE(PLAYTABLES_Load());
    EXPECT_EQ(PLAYTABLES.set[0].count, 77);
  }
}

}  // namespace
