// The screens of the league's statistics.

#include "game/driver/game_run.h"
#include "game/frontend/controls/controls.h"
#include "game/frontend/layout/grid.h"
#include "game/frontend/layout/popup.h"
#include "game/frontend/layout/toolbar.h"
#include "game/league/tables/players.h"
#include "game/shell/dispatcher.h"
#include "game/state/felock.h"
#include "layouts/lleaders.h"

namespace {

using namespace player;

// What the grid shows in a column, counted by its id, down every row.
std::vector<std::string> Column(int object, int id) {
  const HWND window = WindowOf(object);
  const ScopedLock lock(FELOCK);
  KOVDGRIDDATA* grid = VOCT_GridGetRecord(window);
  std::vector<std::string> cells;
  for (VODGRIDCOLUMN* column : Items4<VODGRIDCOLUMN>(grid->columns)) {
    if (column->id != id) continue;
    for (int row = 0; row < VOCT_GridGetRowCount(window); ++row)
      cells.emplace_back(column->cell_callback(grid, column, row));
  }
  return cells;
}

// Four players have played this season: made field goals, and free throws of which three in
// four tried often enough.
constexpr struct {
  int player_id, field_goals, free_throws, free_throw_attempts;
} kSeason[] = {{350, 15, 50, 100}, {765, 14, 30, 60}, {100, 14, 10, 20}, {200, 12, 1, 4}};

void PlayTheSeason() {
  static const ScreenEntry enter = SCREEN_SetEntry(kScreenLeagueLeaders, [] {
    {
      const ScopedLock lock(FELOCK);
      se_playr_bind_level(kSeasonLevel);
      for (const auto& played : kSeason) {
        league::EditPlayer(played.player_id, [&](SEPLAYER& player) {
          player.GAMES = 10;
          player.stats.FGMADE = played.field_goals;
          player.stats.FGATTEMPTS = 2 * played.field_goals;
          player.stats.FTMADE = played.free_throws;
          player.stats.FTATTEMPTS = played.free_throw_attempts;
          player.stats.MINUTES = 300;
        });
      }
    }
    enter();
  });
}

enum { kPoints, kFieldGoals = 2, kFreeThrowPercentage = 7, kMinutesPerGame = 21 };
constexpr int kStatColumn = 4;

TEST(LeagueLeaders, RankTiesAndKeepOnlyThoseWhoTriedEnough) {
  Play({.screen = kScreenLeagueLeaders, .prepare = PlayTheSeason}, [] {
    using namespace layouts::lleaders;
    using testing::ElementsAre;
    EXPECT_EQ(TextOf(kCategory), "Points");
    EXPECT_EQ(TextOf(kLevel), "Season");
    EXPECT_EQ(TextOf(kYear), "1999/2000");
    // 2 x 15 + 50 free throws.
    EXPECT_THAT(Column(kGrid, kStatColumn + kPoints), ElementsAre("80", "58", "38", "25"));
    EXPECT_EQ(TextOf(kRank), "Ranked 1st");

    PickFromList(kCategory, kFieldGoals);
    EXPECT_THAT(Column(kGrid, kStatColumn + kFieldGoals),
                ElementsAre("15/30", "14/28", "14/28", "12/24"));
    EXPECT_EQ(TextOf(kRank), "Ranked 1st");
    Click(kGrid);
    for (int step = kFieldGoals; step < kFreeThrowPercentage; ++step) ClickNext(kCategory);
    EXPECT_EQ(TextOf(kCategory), "Free Throw Percentage");
    // Of 184 tries by four players half the average is 23: the third and fourth are left out.
    EXPECT_EQ(Column(kGrid, kStatColumn + kFreeThrowPercentage).size(), 2u);
    Shot("league_leaders_free_throws");

    for (int step = kFreeThrowPercentage; step >= kPoints; --step) ClickPrevious(kCategory);
    EXPECT_EQ(TextOf(kCategory), "Minutes per Game");
    EXPECT_THAT(Column(kGrid, kStatColumn + kMinutesPerGame),
                ElementsAre("30.0", "30.0", "30.0", "30.0"));
    EXPECT_EQ(TextOf(kRank), "Tied for 1st");

    Click(Toolbar(kToolbarMain));
    Click(kPopupYes);
    WaitForScreen(kScreenGameSetup);
  });
}

TEST(LeagueLeaders, SpeakGerman) {
  Play({.language = kGerman, .screen = kScreenLeagueLeaders, .prepare = PlayTheSeason}, [] {
    using namespace layouts::lleaders;
    EXPECT_EQ(TextOf(kCategory), "Punkte");
    PickFromList(kCategory, kFieldGoals);
    EXPECT_EQ(TextOf(kRank), "Platz 1.");
    Shot("league_leaders_german");
  });
}

}  // namespace
