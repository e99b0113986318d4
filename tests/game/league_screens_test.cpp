// The league's screens: the draft lottery and the draft order.

#include <algorithm>
#include <numeric>
#include <set>

#include "controls/records.h"
#include "game/driver/game_run.h"
#include "game/frontend/controls/controls.h"
#include "game/frontend/layout/popup.h"
#include "game/frontend/layout/toolbar.h"
#include "game/frontend/screen_switch.h"
#include "game/league/season/divisions.h"
#include "game/league/tables/teams.h"
#include "game/screens/league/draft_lottery.h"
#include "game/screens/league/draft_order.h"
#include "game/shell/dispatcher.h"
#include "game/state/felock.h"
#include "game/state/match_setup.h"
#include "layouts/draftlot.h"
#include "layouts/draftord.h"

namespace {

using namespace player;

// What the grid shows in a row, counted from the first.
// On the window thread, where the screen's timer changes what the cells show.
std::vector<std::string> Row(int object, int row) {
  const HWND window = WindowOf(object);
  std::vector<std::string> cells;
  OnWindowThread([&] {
    const ScopedLock lock(FELOCK);
    KOVDGRIDDATA* grid = VOCT_GridGetRecord(window);
    if (grid->prerender_callback) grid->prerender_callback(grid, row);
    for (VODGRIDCOLUMN* column : Items4<VODGRIDCOLUMN>(grid->columns)) {
      const char* text = column->cell_callback(grid, column, row);
      cells.emplace_back(text ? text : "");
    }
  });
  return cells;
}

std::string CityOf(int16_t team) {
  SETEAM record;
  const ScopedLock lock(FELOCK);
  return league::ReadTeam(team, &record) ? record.CITYNAME : "?";
}

// A league of the first `teams` slots of four divisions, whose draft order is the league order
// backwards.
void SeatLeague(int teams) {
  for (auto& division : feglobal.divisions) std::ranges::fill(division, DivisionSlot{-1});
  feglobal.numgmteams = static_cast<int16_t>(teams);
  for (int index = 0; index < teams; ++index) {
    DivisionSlot& slot = feglobal.divisions[index % kDivisionCount][index / kDivisionCount];
    slot.team = static_cast<int16_t>(index);
    feglobal.divisionteams[index] = &slot;
    MATCHSETUP.draftorder[index] = static_cast<int16_t>(teams - 1 - index);
  }
}

TEST(DraftLottery, DrawsThreeTeamsAndKeepsTheOthersInOrder) {
  for (const int teams : {29, 14, 13, 5, 2, 1, 0}) {
    SeatLeague(teams);
    std::ranges::fill(feglobal.picklist, nullptr);
    const int places = DRAFTLOTTERY_Draw();
    EXPECT_EQ(places, std::min(teams, kLotteryPlaces)) << teams;

    std::vector<int> picked;  // places in the draft order, by pick
    for (int pick = 0; pick < teams; ++pick) {
      ASSERT_NE(feglobal.picklist[pick], nullptr) << teams << " " << pick;
      picked.push_back(teams - 1 - feglobal.picklist[pick]->team);
    }
    EXPECT_EQ(std::set<int>(picked.begin(), picked.end()).size(), size_t(teams)) << teams;
    const int drawn = std::min(places, kDrawnPicks);
    for (int pick = 0; pick < drawn; ++pick) EXPECT_LT(picked[pick], places) << teams;
    EXPECT_TRUE(std::ranges::is_sorted(picked.begin() + drawn, picked.begin() + places)) << teams;
    for (int pick = places; pick < teams; ++pick) EXPECT_EQ(picked[pick], pick) << teams;
    if (teams < kMaxLeagueTeams) {
      EXPECT_EQ(feglobal.picklist[teams], nullptr) << teams;
    }
  }
}

TEST(DraftLottery, FavoursTheFirstPlaces) {
  std::array<int, kLotteryPlaces> wins{};
  for (int draw = 0; draw < 4000; ++draw) ++wins[DRAFTLOTTERY_DrawOne()];
  EXPECT_NEAR(wins[0], 1000, 150);
  EXPECT_GT(wins[1], wins[6]);
  EXPECT_LT(wins[12], 60);
}

TEST(DraftOrder, ShufflesAnyLeagueIntoAPermutation) {
  for (const int count : {0, 1, 2, 29}) {
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    DRAFTORD_Shuffle(order);
    std::vector<int> sorted = order;
    std::ranges::sort(sorted);
    for (int place = 0; place < count; ++place) EXPECT_EQ(sorted[place], place);
  }
}

std::atomic<int> g_arrived;

template <int kScreen>
void Arrive() {
  g_arrived = kScreen;
  SCREEN_Set(kScreenGameSetup);
}

// The shipped league, or a league of its first `kTeams` teams, with the standings' draft order:
// the league order backwards.
template <int kScreen, int kTeams = kMaxLeagueTeams>
void WithShippedLeague() {
  static const ScreenEntry enter = SCREEN_SetEntry(kScreen, [] {
    {
      const ScopedLock lock(FELOCK);
      std::ranges::fill(feglobal.picklist, nullptr);
      if (kTeams < kMaxLeagueTeams) {
        SeatLeague(kTeams);
      } else {
        league::SeatDefaultDivisions();
        for (int index = 0; index < feglobal.numgmteams; ++index)
          MATCHSETUP.draftorder[index] =
              feglobal.divisionteams[feglobal.numgmteams - 1 - index]->team;
      }
    }
    enter();
  });
  SCREEN_SetEntry(kScreenReSignPlayer, Arrive<kScreenReSignPlayer>);
  SCREEN_SetEntry(kScreenDraft, Arrive<kScreenDraft>);
}

TEST(DraftLottery, RevealsAPickASecondFromTheLastLotteryPlace) {
  for (const Language language : {kEnglish, kGerman}) {
    Play({.language = language,
          .screen = kScreenDraftLottery,
          .prepare = WithShippedLeague<kScreenDraftLottery>},
         [] {
           using namespace layouts::draftlot;
           EXPECT_EQ(VOCT_GridGetRowCount(WindowOf(kPicks)), 29);
           EXPECT_EQ(VOCT_GridGetRowCount(WindowOf(kChances)), kLotteryPlaces);
           EXPECT_EQ(Row(kChances, 0)[0], CityOf(MATCHSETUP.draftorder[0]));
           EXPECT_EQ(Row(kChances, 0)[1], "250");
           EXPECT_EQ(Row(kPicks, 0)[1], "-");
           EXPECT_FALSE(CanClick(Toolbar(kToolbarBack)));
           EXPECT_TRUE(CanClick(Toolbar(kToolbarNext)));
           Shot("draft_lottery_start");
           EXPECT_EQ(Row(kPicks, 13)[1], CityOf(MATCHSETUP.draftorder[13]));
           WaitUntil("the last pick", [] { return CanClick(kPicksScroll); });
           for (int pick = 0; pick < kLotteryPlaces; ++pick)
             EXPECT_EQ(Row(kPicks, pick)[1], CityOf(feglobal.picklist[pick]->team));
           EXPECT_THAT(TextOf(kDraftDepth), testing::Not(testing::HasSubstr("TXT_")));
           LetTimePass(200);
           Shot("draft_lottery");
           Click(Toolbar(kToolbarNext));
           WaitUntil("re-signing", [] { return g_arrived == kScreenReSignPlayer; });
         });
  }
}

TEST(DraftOrder, MovesTeamsAsksBeforeLosingThemAndWritesThePickList) {
  Play({.screen = kScreenDraftOrder, .prepare = WithShippedLeague<kScreenDraftOrder>}, [] {
    using namespace layouts::draftord;
    Shot("draft_order");
    ASSERT_EQ(VOCT_GridGetRowCount(WindowOf(kGrid)), 29);
    const std::string first = Row(kGrid, 0)[1];
    const std::string second = Row(kGrid, 1)[1];
    Click(kUpButton);  // the first place is selected
    EXPECT_EQ(Row(kGrid, 0)[1], first);
    Click(Toolbar(kToolbarBack));  // nothing has changed, so it leaves without asking
    WaitForScreen(kScreenGameSetup);
  });
  Play({.language = kGerman,
        .screen = kScreenDraftOrder,
        .prepare = WithShippedLeague<kScreenDraftOrder>},
       [] {
         using namespace layouts::draftord;
         const std::string first = Row(kGrid, 0)[1];
         Click(kDownButton);
         EXPECT_EQ(Row(kGrid, 1)[1], first);
         EXPECT_EQ(VOCT_GridGetSelection(WindowOf(kGrid)), 1);
         Shot("draft_order");
         Click(Toolbar(kToolbarBack));
         Click(kPopupNo);
         EXPECT_EQ(SCREEN_GetCurrent(), kScreenDraftOrder);
         Click(kShuffleButton);
         std::vector<std::string> shown;
         for (int place = 0; place < 29; ++place) shown.push_back(Row(kGrid, place)[1]);
         Click(Toolbar(kToolbarNext));
         WaitUntil("the draft", [] { return g_arrived == kScreenDraft; });
         for (int place = 0; place < 29; ++place) {
           EXPECT_EQ(shown[place].substr(0, shown[place].find('\n')),
                     CityOf(feglobal.picklist[place]->team));
         }
       });
}

// A league smaller than the lottery: every team is drawn or placed, and both screens go on.
template <int kTeams>
void RunDraftScreensWith() {
  Play({.screen = kScreenDraftLottery, .prepare = WithShippedLeague<kScreenDraftLottery, kTeams>},
       [] {
         using namespace layouts::draftlot;
         EXPECT_EQ(VOCT_GridGetRowCount(WindowOf(kPicks)), kTeams);
         EXPECT_EQ(VOCT_GridGetRowCount(WindowOf(kChances)), kTeams);
         WaitUntil("the last pick", [] { return CanClick(kPicksScroll); });
         for (int pick = 0; pick < kTeams; ++pick)
           EXPECT_EQ(Row(kPicks, pick)[1], CityOf(feglobal.picklist[pick]->team)) << pick;
         EXPECT_EQ(feglobal.picklist[kTeams], nullptr);
         Shot("draft_lottery_" + std::to_string(kTeams));
         Click(Toolbar(kToolbarNext));
         WaitUntil("re-signing", [] { return g_arrived == kScreenReSignPlayer; });
       });
  Play({.screen = kScreenDraftOrder, .prepare = WithShippedLeague<kScreenDraftOrder, kTeams>}, [] {
    using namespace layouts::draftord;
    ASSERT_EQ(VOCT_GridGetRowCount(WindowOf(kGrid)), kTeams);
    Click(kShuffleButton);
    Click(kDownButton);
    std::vector<std::string> shown;
    for (int place = 0; place < kTeams; ++place) shown.push_back(Row(kGrid, place)[1]);
    Click(Toolbar(kToolbarNext));
    WaitUntil("the draft", [] { return g_arrived == kScreenDraft; });
    for (int place = 0; place < kTeams; ++place) {
      ASSERT_NE(feglobal.picklist[place], nullptr) << place;
      EXPECT_EQ(shown[place].substr(0, shown[place].find('\n')),
                CityOf(feglobal.picklist[place]->team));
    }
    EXPECT_EQ(feglobal.picklist[kTeams], nullptr);
  });
}

TEST(DraftLottery, AndTheDraftOrderRunToTheEndWithFewerTeamsThanLotteryPlaces) {
  RunDraftScreensWith<5>();
  RunDraftScreensWith<1>();
}

}  // namespace
