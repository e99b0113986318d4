// The screens that move players: the rosters, the trades and the release of a player.

#include <vector>

#include "controls/records.h"
#include "game/driver/game_run.h"
#include "game/frontend/controls/controls.h"
#include "game/frontend/layout/popup.h"
#include "game/frontend/layout/toolbar.h"
#include "game/frontend/screen_switch.h"
#include "game/league/players/rosters.h"
#include "game/league/saves/saves.h"
#include "game/league/season/divisions.h"
#include "game/league/tables/players.h"
#include "game/league/tables/teams.h"
#include "game/shell/dispatcher.h"
#include "game/state/felock.h"
#include "game/state/match_setup.h"
#include "layouts/release.h"
#include "layouts/rosters.h"
#include "layouts/trades.h"

namespace {

using namespace player;
using testing::HasSubstr;

constexpr int kRowHeight = 18;

// The middle of a row of a grid with one header row, at x from its left.
POINT InGrid(int object, int x, int row) {
  const RECT grid = RectOf(object);
  return {grid.left + x, grid.top + (row + 1) * kRowHeight + kRowHeight / 2};
}

// A team's players in roster order.
std::vector<int16_t> Roster(int16_t team) {
  const ScopedLock lock(FELOCK);
  SEPLAYER players[20];
  const int count = std::min(se_playr_read_team(team, players, 20), 20);
  std::vector<int16_t> ids;
  for (int index = 0; index < count; ++index) ids.push_back(players[index].PLAYERID);
  return ids;
}

std::string CityOf(int16_t team) {
  SETEAM record;
  const ScopedLock lock(FELOCK);
  return league::ReadTeam(team, &record) ? record.CITYNAME : "?";
}

// The open pop-up's first lines.
std::string PopupLines(int count) {
  using namespace layouts::popup;
  const int lines[] = {kLine1, kLine2, kLine3, kLine4};
  std::string text;
  for (int line = 0; line < count; ++line) text += TextOf(lines[line]) + "|";
  return text;
}

// The screen opens on the default home team, after `edit` has run in the started league.
template <int kScreen>
void OpenOnHomeTeam(void (*edit)()) {
  static void (*g_edit)() = edit;
  static const ScreenEntry enter = SCREEN_SetEntry(kScreen, [] {
    {
      const ScopedLock lock(FELOCK);
      MATCHSETUP.selteam = engine.default_home;
      if (g_edit) g_edit();
    }
    enter();
  });
}

// The player on the sixth place of the home team cannot play.
void BenchInjury() {
  SEPLAYER roster[6];
  se_playr_read_team(engine.default_home, roster, 6);
  league::EditPlayer(roster[5].PLAYERID, [](SEPLAYER& player) {
    player.INJURYID = 1;
    player.ISPLAYABLE = 0;
  });
}

TEST(Rosters, MovesPlayersByButtonAndDragAndCancelUndoesTheVisit) {
  Play({.screen = kScreenReorderRosters,
        .prepare = [] { OpenOnHomeTeam<kScreenReorderRosters>(BenchInjury); }},
       [] {
         using namespace layouts::rosters;
         const int16_t team = MATCHSETUP.selteam;
         const std::vector<int16_t> before = Roster(team);
         ASSERT_GE(before.size(), 8u);
         EXPECT_EQ(TextOf(kTeam), CityOf(team));
         EXPECT_EQ(VOCT_GridGetRowCount(WindowOf(kGrid)), int(before.size()));
         Shot("rosters");

         // The last starter goes past the injured man to the first who can play.
         ClickAt(InGrid(kGrid, 80, 4));
         Click(kDownButton);
         std::vector<int16_t> now = Roster(team);
         EXPECT_EQ(now[6], before[4]);
         EXPECT_EQ(now[4], before[6]);
         EXPECT_EQ(now[5], before[5]);
         // The injured man does not climb among the starters.
         ClickAt(InGrid(kGrid, 80, 5));
         Click(kUpButton);
         EXPECT_EQ(Roster(team), now);

         // A name dragged onto another row changes places with it; from another column nothing.
         Drag(InGrid(kGrid, 80, 0), InGrid(kGrid, 80, 2));
         WaitUntil("the drop", [&] { return Roster(team)[0] == now[2]; });
         EXPECT_EQ(Roster(team)[2], now[0]);
         now = Roster(team);
         Drag(InGrid(kGrid, 10, 0), InGrid(kGrid, 10, 2));
         LetTimePass(300);
         EXPECT_EQ(Roster(team), now);

         Click(Toolbar(kToolbarBack));
         EXPECT_THAT(PopupLines(2), HasSubstr("discard"));
         Click(kPopupYes);
         WaitForScreen(kScreenGameSetup);
         EXPECT_EQ(Roster(team), before);
       });
}

TEST(Rosters, DoneSavesTheMovesAndALeagueKeepsComputerTeamsAsTheyAre) {
  Play({.screen = kScreenReorderRosters,
        .prepare = [] { OpenOnHomeTeam<kScreenReorderRosters>(nullptr); }},
       [] {
         using namespace layouts::rosters;
         const int16_t team = MATCHSETUP.selteam;
         const std::vector<int16_t> before = Roster(team);
         ClickAt(InGrid(kGrid, 80, 0));
         Click(kDownButton);
         EXPECT_EQ(Roster(team)[1], before[0]);
         Click(Toolbar(kToolbarNext));
         WaitForScreen(kScreenGameSetup);
         // Undone in the working tables, the move comes back with the default league.
         {
           const ScopedLock lock(FELOCK);
           se_playr_move_to_team(before[0], kSameTeam, 0);
         }
         EXPECT_EQ(Roster(team), before);
         {
           const ScopedLock lock(FELOCK);
           ASSERT_EQ(se_load_league(0, kSaveDefault), 1);
         }
         EXPECT_EQ(Roster(team)[1], before[0]);
       });

  // In a season the computer's teams keep their order.
  Play({.language = kGerman,
        .screen = kScreenReorderRosters,
        .prepare =
            [] {
              OpenOnHomeTeam<kScreenReorderRosters>([] {
                GAMESETUP.mode = kModeSeason;
                feglobal.editcputeams = 0;
                league::SeatDefaultDivisions();
                se_teams_apply_divisions();
              });
            }},
       [] {
         using namespace layouts::rosters;
         const std::vector<int16_t> before = Roster(MATCHSETUP.selteam);
         EXPECT_FALSE(CanClick(kResetButton));
         ClickAt(InGrid(kGrid, 80, 0));
         Click(kDownButton);
         EXPECT_THAT(PopupLines(2), HasSubstr("Computerteams"));
         Shot("rosters_refused");
         Click(kPopupYes);
         EXPECT_EQ(Roster(MATCHSETUP.selteam), before);
       });
}

}  // namespace

namespace {

int16_t TeamOf(int16_t player) {
  SEPLAYER record;
  const ScopedLock lock(FELOCK);
  return league::ReadPlayer(player, &record) ? record.TEAM : -1;
}

// The first player of a team's roster.
int16_t FirstOf(int16_t team) { return Roster(team).at(0); }

// Without the computer's answer, a proposal that the rules allow is carried out.
void TradeFreely() { feglobal.cpuacceptance = 0; }

// The home team's roster is full.
void FillHomeRoster() {
  TradeFreely();
  SEPLAYER agents[kMaxRosterSize];
  const int count =
      std::min(se_playr_read_team(engine.free_agents, agents, kMaxRosterSize), kMaxRosterSize);
  int size = se_playr_read_team(engine.default_home, nullptr, 0);
  for (int index = 0; index < count && size < kMaxRosterSize; ++index, ++size)
    se_playr_move_to_team(agents[index].PLAYERID, engine.default_home, kEndOfRoster);
}

TEST(Trades, SwapsOneForOneAndCancelUndoesEveryTrade) {
  Play({.screen = kScreenTrades, .prepare = [] { OpenOnHomeTeam<kScreenTrades>(TradeFreely); }},
       [] {
         using namespace layouts::trades;
         const int16_t left = MATCHSETUP.selteam;
         EXPECT_EQ(TextOf(kLeftTeam), CityOf(left));
         EXPECT_FALSE(CanClick(kProposeButton));
         const int16_t given = FirstOf(left);
         ClickAt(InGrid(kLeftGrid, 80, 0));
         EXPECT_TRUE(CanClick(kProposeButton));
         // A second click takes him back, a third chooses him again.
         ClickAt(InGrid(kLeftGrid, 80, 0));
         EXPECT_FALSE(CanClick(kProposeButton));
         ClickAt(InGrid(kLeftGrid, 80, 0));
         ClickAt(InGrid(kRightGrid, 80, 0));
         Shot("trades");
         const std::string right_city = TextOf(kRightTeam);
         const std::vector<int16_t> kept = Roster(left);
         Click(kProposeButton);
         WaitUntil("the trade", [&] { return TeamOf(given) != left; });
         const int16_t right = TeamOf(given);
         EXPECT_EQ(CityOf(right), right_city);
         int16_t taken = -1;
         for (const int16_t player : Roster(left))
           if (std::ranges::find(kept, player) == kept.end()) taken = player;
         ASSERT_NE(taken, -1);
         EXPECT_EQ(Roster(left).size(), kept.size());
         EXPECT_FALSE(CanClick(kProposeButton));

         Click(Toolbar(kToolbarBack));
         EXPECT_THAT(PopupLines(2), HasSubstr("undo"));
         Click(kPopupYes);
         WaitForScreen(kScreenGameSetup);
         EXPECT_EQ(TeamOf(given), left);
         EXPECT_EQ(TeamOf(taken), right);
       });
}

TEST(Trades, RefusesASixteenthPlayerAndDoneSavesATrade) {
  Play({.language = kGerman,
        .screen = kScreenTrades,
        .prepare = [] { OpenOnHomeTeam<kScreenTrades>(FillHomeRoster); }},
       [] {
         using namespace layouts::trades;
         const int16_t left = MATCHSETUP.selteam;
         ASSERT_EQ(Roster(left).size(), size_t(kMaxRosterSize));
         ClickAt(InGrid(kRightGrid, 80, 0));
         ClickAt(InGrid(kRightGrid, 80, 1));
         ClickAt(InGrid(kLeftGrid, 80, 0));
         Click(kProposeButton);
         EXPECT_THAT(PopupLines(4), HasSubstr(CityOf(left) + " hätte danach mehr"));
         Shot("trades_refused");
         Click(kPopupYes);
         EXPECT_EQ(Roster(left).size(), size_t(kMaxRosterSize));

         // One for one goes through, and stays in the default league.
         Click(kClearButton);
         const int16_t given = FirstOf(left);
         ClickAt(InGrid(kLeftGrid, 80, 0));
         ClickAt(InGrid(kRightGrid, 80, 0));
         Click(kProposeButton);
         WaitUntil("the trade", [&] { return TeamOf(given) != left; });
         const int16_t right = TeamOf(given);
         Click(Toolbar(kToolbarNext));
         WaitForScreen(kScreenGameSetup);
         {
           const ScopedLock lock(FELOCK);
           se_playr_move_to_team(given, left, kEndOfRoster);
           ASSERT_EQ(se_load_league(0, kSaveDefault), 1);
         }
         EXPECT_EQ(TeamOf(given), right);
       });
}

}  // namespace
