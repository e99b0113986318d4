// The starting line-ups before a match, as a player meets them after choosing sides.

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "game/base/screen.h"
#include "game/driver/game_run.h"
#include "game/frontend/layout/popup.h"
#include "game/frontend/layout/toolbar.h"
#include "game/ingame/menus/menus.h"
#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "game/state/match_setup.h"
#include "layouts/starters.h"
#include "platform/clock.h"

namespace {

using namespace player;
namespace starters = layouts::starters;

std::vector<int16_t> HomeLineup() {
  return {MATCHSETUP.home_lineup, MATCHSETUP.home_lineup + MATCHSETUP.home.player_count};
}

// A change comes back as a posted message, which may still be on its way when the click is done.
void WaitForHomeLineup(const std::vector<int16_t>& expected) {
  WaitUntil("the line-up", [&] { return HomeLineup() == expected; });
}

// Through the choice of sides, where the first controller stands on the home side.
void ReachStarters() {
  Click(Toolbar(kToolbarNext));
  WaitForScreen(kScreenStarters);
}

Start AtSides(Start start = {}) {
  start.screen = kScreenControllerSetup;
  return start;
}

TEST(Starters, BringBenchPlayersInForTheSideWithAController) {
  Play(AtSides(), [] {
    ReachStarters();
    ASSERT_EQ(MATCHSETUP.home.player_count, 12);
    EXPECT_TRUE(CanClick(starters::kHomeBench));
    EXPECT_FALSE(CanClick(starters::kAwayBench)) << "nobody plays the away side here";
    const std::vector<int16_t> before = HomeLineup();
    // A click on the centre's row picks him and ends the walk through the starters.
    const RECT grid = RectOf(starters::kHomeGrid);
    ClickAt({grid.left + 80, grid.top + 12});

    // Forwards: the centre goes to the end of the bench and the bench closes up behind the first.
    ClickNext(starters::kHomeBench);
    std::vector<int16_t> expected = before;
    std::rotate(expected.begin() + 5, expected.begin() + 6, expected.end());
    expected[0] = before[5];
    expected[11] = before[0];
    WaitForHomeLineup(expected);

    // Backwards undoes it: the last of the bench comes in and the bench moves back one place.
    ClickPrevious(starters::kHomeBench);
    WaitForHomeLineup(before);

    // From the list: the third bench player and the centre change places.
    PickFromList(starters::kHomeBench, 2);
    expected = before;
    std::swap(expected[0], expected[7]);
    WaitForHomeLineup(expected);
    LetTimePass(100);  // the grid redraws on its timer
    Shot("starters");

    // Back asks before it throws the changes away; "no" stays.
    Click(Toolbar(kToolbarBack));
    Click(kPopupNo);
    EXPECT_EQ(SCREEN_GetCurrent(), kScreenStarters);
    Click(Toolbar(kToolbarNext));
    WaitUntil("the way into the match", [] { return SCREEN_GetCurrent() != kScreenStarters; });
    EXPECT_EQ(HomeLineup(), expected);
  });
}

// Two starters who may not play: each gives his place to a different fit bench player, and since
// the user changed nothing, back leaves without a question.
TEST(Starters, ReplaceInjuredStartersOneAfterTheOther) {
  const auto enter = [] {
    for (const int place : {0, 1}) {
      SEPLAYER& player = MATCHSETUP.home.players[MATCHSETUP.home_lineup[place]];
      player.INJURYID = 3;
      player.ISPLAYABLE = 0;
    }
    // The first bench player is hurt too, and is passed over.
    SEPLAYER& bench = MATCHSETUP.home.players[MATCHSETUP.home_lineup[5]];
    bench.INJURYID = 3;
    bench.ISPLAYABLE = 0;
    STARTERS_Enter();
  };
  Play(AtSides({.prepare = [enter] { SCREEN_SetEntry(kScreenStarters, enter); }}), [] {
    const std::vector<int16_t> before = HomeLineup();
    ReachStarters();
    WaitUntil("the replacements", [&] { return HomeLineup() != before; });
    const std::vector<int16_t> after = HomeLineup();
    const auto is_out = [](int16_t roster) { return MATCHSETUP.home.players[roster].INJURYID > 0; };
    EXPECT_TRUE(std::none_of(after.begin(), after.begin() + 5, is_out));
    EXPECT_EQ(std::count_if(after.begin(), after.end(), is_out), 3);
    EXPECT_TRUE(std::is_permutation(after.begin(), after.end(), before.begin()));
    EXPECT_EQ(after[5], before[5]) << "the hurt bench player stays where he was";
    EXPECT_EQ(std::vector(after.begin() + 2, after.begin() + 5),
              std::vector(before.begin() + 2, before.begin() + 5));
    Click(Toolbar(kToolbarBack));
    WaitForScreen(kScreenControllerSetup);
  });
}

// With the portraits in 3D each side's starter stands in his team's card, idling. Some idles
// barely move for a second, so each card is watched for up to four seconds of game time. Figures
// that wait over two seconds for their next frame stand still: while they are watched the clock
// runs at a quarter of its pace, and a loaded machine's slow frames still move them.
TEST(Starters, StandIn3DInTheirTeamsCards) {
  Play(AtSides({.clock_speed = 1}), [] {
    ASSERT_EQ(feglobal.portraitstyle, 1) << "the 3D style is the first start's";
    ReachStarters();
    LetTimePass(5000);  // the walk has stopped on the point guards: what moves now is the idling
    platform::SetClockSpeed(0.25);
    const std::pair<Object, const SETEAM*> sides[] = {
        {starters::kHomePortrait, &MATCHSETUP.home_team},
        {starters::kAwayPortrait, &MATCHSETUP.away_team}};
    const auto inside = [](const RECT& card, auto&& visit) {
      for (int y = card.top + 5; y < card.bottom - 4; ++y)
        for (int x = card.left + 5; x < card.right - 5; ++x) visit(x, y);
    };
    const platform::Frame first = NextFrames(1).front();
    platform::Frame last = first;
    bool moved[2] = {false, false};
    for (int waited = 0; waited < 4000 && !(moved[0] && moved[1]); waited += 250) {
      LetTimePass(250);
      last = NextFrames(1).front();
      for (int side = 0; side < 2; ++side) {
        int changed = 0;
        inside(RectOf(sides[side].first),
               [&](int x, int y) { changed += last.at(x, y) != first.at(x, y); });
        moved[side] = moved[side] || changed > 40;
      }
    }
    Shot("starters_3d");
    const auto near = [](uint16_t pixel, uint32_t colour) {
      const int r = (pixel >> 11) << 3, g = ((pixel >> 5) & 63) << 2, b = (pixel & 31) << 3;
      return std::abs(r - int(colour >> 16 & 0xFF)) < 24 &&
             std::abs(g - int(colour >> 8 & 0xFF)) < 24 && std::abs(b - int(colour & 0xFF)) < 24;
    };
    for (int side = 0; side < 2; ++side) {
      const RECT card = RectOf(sides[side].first);
      int top = 0;
      inside(card, [&](int x, int y) {
        if (y < card.top + 15) top += near(last.at(x, y), sides[side].second->TOP);
      });
      EXPECT_GT(top, 100) << "the top of the card in the team's colour, side " << side;
      EXPECT_TRUE(moved[side]) << "the figure moves, side " << side;
    }
  });
}

TEST(Starters, ReadInGerman) {
  Play(AtSides({.language = kGerman}), [] {
    ReachStarters();
    LetTimePass(5000);  // the walk has shown every starter and stopped on the point guard
    Shot("starters");
  });
}

}  // namespace
