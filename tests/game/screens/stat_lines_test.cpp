#include "game/screens/after/stat_lines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/base/locale.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "game/state/stat_line.h"

namespace {

class StatLines : public testing::Test {
 protected:
  void SetUp() override {
    std::memset(BOXSCORE, 0, sizeof BOXSCORE);
    MATCHSETUP.home.player_count = MATCHSETUP.away.player_count = kMatchRosterSize;
    MATCHGLOBALS.lastperiod = 0;
    MATCHGLOBALS.overtimes = 0;
  }
  static void Give(int line, int code, int value) {
    BOXSCORE[line].value[kBoxScoreGame][code] = static_cast<int16_t>(value);
  }
};

std::string Keys(const PeriodList& list) {
  std::string keys;
  for (const char* key : list.Names()) keys += std::string(key) + " ";
  return keys;
}

TEST_F(StatLines, OfferThePeriodsPlayed) {
  struct Case {
    PeriodsOf screen;
    int lastperiod, overtimes;
    const char* keys;
    int current;
  };
  const Case cases[] = {
      {PeriodsOf::kQuickStats, 0, 0, "GLOBALTXT_1ST_QUARTER TXT_GAME ", 0},
      {PeriodsOf::kQuickStats, 4, 1,
       "GLOBALTXT_1ST_QUARTER GLOBALTXT_2ND_QUARTER GLOBALTXT_3RD_QUARTER GLOBALTXT_4TH_QUARTER "
       "GLOBALTXT_OVERTIME TXT_GAME ",
       4},
      {PeriodsOf::kPlayerOfGame, 3, 0,
       "GLOBALTXT_1ST_QUARTER GLOBALTXT_2ND_QUARTER GLOBALTXT_3RD_QUARTER GLOBALTXT_4TH_QUARTER "
       "TXT_GAME ",
       4},
      {PeriodsOf::kKeyPlayers, 1, 0, "GLOBALTXT_1ST_QUARTER GLOBALTXT_2ND_QUARTER TXT_HALF ", 2},
  };
  for (const Case& c : cases) {
    MATCHGLOBALS.lastperiod = static_cast<int16_t>(c.lastperiod);
    MATCHGLOBALS.overtimes = static_cast<int16_t>(c.overtimes);
    const PeriodList list = STATLINE_BuildPeriods(c.screen);
    EXPECT_EQ(Keys(list), c.keys);
    EXPECT_EQ(list.current, c.current) << c.keys;
    EXPECT_EQ(list.blocks[list.count - 1], kBoxScoreGame);
  }
}

TEST_F(StatLines, PickTheFirstOfTheBestAndTheFirstLineWhenNobodyRates) {
  Give(3, kStatSteals, 2);   // 5.0
  Give(5, kStatAssists, 2);  // 3.0
  Give(7, kStatFieldGoalsMade, 2);
  Give(7, kStatThreesMade, 1);  // 5.0, but after line 3
  float rating = 0;
  EXPECT_EQ(STATLINE_BestLine(0, &rating), 3);
  EXPECT_FLOAT_EQ(rating, 5.0f);
  EXPECT_EQ(STATLINE_BestLine(1, &rating), kMatchRosterSize);
  EXPECT_EQ(rating, 0.0f);

  Give(15, kStatOffensiveRebounds, 2);
  Give(15, kStatFreeThrowsMade, 2);
  Give(15, kStatBlocks, 1);
  Give(15, kStatDefensiveRebounds, 3);
  EXPECT_FLOAT_EQ(STATLINE_KeyPlayerRating(15), 1.25f * 4 + 2 + 3);
}

TEST_F(StatLines, WriteCountsRatiosAndTheLocalesAverage) {
  const auto rows = STATLINE_Rows(false);
  ASSERT_EQ(rows.size(), 14u);
  EXPECT_EQ(STATLINE_Rows(true).back().label, std::string("TXT_ASSISTS"));
  EXPECT_EQ(STATLINE_Rows(true).size(), 13u);
  for (int i = 0; i < 3; ++i) {
    BOXSCORE[i].value[1][kStatFieldGoalsMade] = 2;
    BOXSCORE[i].value[1][kStatFieldGoalsAttempted] = 5;
    BOXSCORE[kMatchRosterSize + i].value[1][kStatPoints] = 7;
  }
  char text[16], expected[16];
  EXPECT_STREQ(STATLINE_TeamValue(text, rows[1], 0, 1), "6/15");
  EXPECT_STREQ(STATLINE_TeamValue(text, rows[2], 0, 1), LOCALE_FormatAverage(expected, 6, 15));
  EXPECT_STREQ(STATLINE_TeamValue(text, rows[0], 1, 1), "21");
  EXPECT_STREQ(STATLINE_TeamValue(text, rows[0], 0, 1), "0");
  EXPECT_STREQ(STATLINE_PlayerValue(text, rows[4], 0, 1), LOCALE_FormatAverage(expected, 0, 0));
}

}  // namespace
