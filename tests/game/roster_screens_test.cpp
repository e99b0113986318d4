// The league's screens of teams and players: the rosters, the trades, the release of a player,
// the player card, the manager status, the league set-up and the custom textures.

#include <atomic>
#include <filesystem>
#include <vector>

#include "controls/records.h"
#include "game/base/vpath.h"
#include "game/driver/game_run.h"
#include "game/frontend/controls/controls.h"
#include "game/frontend/layout/popup.h"
#include "game/frontend/layout/toolbar.h"
#include "game/frontend/screen_switch.h"
#include "game/league/players/rosters.h"
#include "game/league/saves/saves.h"
#include "game/league/season/divisions.h"
#include "game/league/tables/careers.h"
#include "game/league/tables/players.h"
#include "game/league/tables/teams.h"
#include "game/screens/league/texture_picker.h"
#include "game/shell/dispatcher.h"
#include "game/state/felock.h"
#include "game/state/match_setup.h"
#include "layouts/cpcustx.h"
#include "layouts/lsetup.h"
#include "layouts/mgrstate.h"
#include "layouts/release.h"
#include "layouts/rosters.h"
#include "layouts/trades.h"
#include "layouts/viewplr.h"
#include "platform/file.h"
#include "platform/folder.h"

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

// What a grid's cell in the column of `column_id` reads as it would be drawn, on the window thread.
std::string CellOf(int object, int row, int column_id) {
  const HWND window = WindowOf(object);
  std::string cell = "(no such column)";
  OnWindowThread([&] {
    const ScopedLock lock(FELOCK);
    KOVDGRIDDATA* grid = VOCT_GridGetRecord(window);
    if (grid->prerender_callback) grid->prerender_callback(grid, grid->top_row);
    if (grid->row_callback) grid->row_callback(grid, row - grid->top_row);
    for (VODGRIDCOLUMN* column : Items4<VODGRIDCOLUMN>(grid->columns)) {
      if (column->id != column_id) continue;
      const char* text = column->cell_callback(grid, column, row);
      cell = text ? text : "";
    }
  });
  return cell;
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

// The home team has seventeen players, two more than a roster's places.
void OverfillHomeRoster() {
  SEPLAYER agents[kMaxRosterSize];
  const int count =
      std::min(se_playr_read_team(engine.free_agents, agents, kMaxRosterSize), kMaxRosterSize);
  int size = se_playr_read_team(engine.default_home, nullptr, 0);
  for (int index = 0; index < count && size < kMaxRosterSize + 2; ++index, ++size)
    se_playr_move_to_team(agents[index].PLAYERID, engine.default_home, kEndOfRoster);
}

TEST(Rosters, ShowThePlayersPastTheFifteenthOnInjuredReserve) {
  Play({.screen = kScreenReorderRosters,
        .prepare = [] { OpenOnHomeTeam<kScreenReorderRosters>(OverfillHomeRoster); }},
       [] {
         using namespace layouts::rosters;
         const std::vector<int16_t> players = Roster(MATCHSETUP.selteam);
         ASSERT_EQ(players.size(), size_t(kMaxRosterSize + 2));
         EXPECT_EQ(VOCT_GridGetRowCount(WindowOf(kGrid)), kMaxRosterSize + 2);
         constexpr int kSlot = 87, kName = 6;
         EXPECT_EQ(CellOf(kGrid, kMaxRosterSize - 1, kSlot), std::to_string(kMaxRosterSize));
         for (const int row : {kMaxRosterSize, kMaxRosterSize + 1}) {
           SEPLAYER player;
           {
             const ScopedLock lock(FELOCK);
             ASSERT_TRUE(league::ReadPlayer(players[row], &player));
           }
           EXPECT_EQ(CellOf(kGrid, row, kSlot), "IR");
           EXPECT_THAT(CellOf(kGrid, row, kName), HasSubstr(player.NAME)) << row;
         }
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

// Offers the first player of the left side for the first of the right, and answers the player
// given.
int16_t ProposeFirstForFirst(int16_t left) {
  using namespace layouts::trades;
  const int16_t given = FirstOf(left);
  ClickAt(InGrid(kLeftGrid, 80, 0));
  ClickAt(InGrid(kRightGrid, 80, 0));
  Click(kProposeButton);
  return given;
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
         const int16_t given = ProposeFirstForFirst(left);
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

// The default league cannot be saved: a file stands where its folder would be.
void BlockTheDefaultSave() {
  TradeFreely();
  std::filesystem::remove_all(ScratchFolder() / "saves" / "DEFAULT");
  WriteScratchFile("saves/DEFAULT", "in the way");
}

TEST(Trades, SayWhenTheLeagueCannotBeSavedAndCancelStillUndoesTheTrade) {
  Play({.screen = kScreenTrades,
        .prepare = [] { OpenOnHomeTeam<kScreenTrades>(BlockTheDefaultSave); }},
       [] {
         using namespace layouts::trades;
         const int16_t left = MATCHSETUP.selteam;
         const int16_t given = ProposeFirstForFirst(left);
         WaitUntil("the trade", [&] { return TeamOf(given) != left; });
         Click(Toolbar(kToolbarNext));
         EXPECT_THAT(PopupLines(2), HasSubstr("could not be saved"));
         Shot("trades_save_failed");
         Click(kPopupYes);
         EXPECT_EQ(SCREEN_GetCurrent(), kScreenTrades);
         Click(Toolbar(kToolbarBack));
         Click(kPopupYes);
         WaitForScreen(kScreenGameSetup);
         EXPECT_EQ(TeamOf(given), left);
       });
}

TEST(Rosters, SayWhenTheLeagueCannotBeSavedAndCancelStillUndoesTheMoves) {
  Play({.screen = kScreenReorderRosters,
        .prepare = [] { OpenOnHomeTeam<kScreenReorderRosters>(BlockTheDefaultSave); }},
       [] {
         using namespace layouts::rosters;
         const int16_t team = MATCHSETUP.selteam;
         const std::vector<int16_t> before = Roster(team);
         ClickAt(InGrid(kGrid, 80, 0));
         Click(kDownButton);
         ASSERT_NE(Roster(team), before);
         Click(Toolbar(kToolbarNext));
         EXPECT_THAT(PopupLines(2), HasSubstr("could not be saved"));
         Click(kPopupYes);
         EXPECT_EQ(SCREEN_GetCurrent(), kScreenReorderRosters);
         Click(Toolbar(kToolbarBack));
         Click(kPopupYes);
         WaitForScreen(kScreenGameSetup);
         EXPECT_EQ(Roster(team), before);
       });
}

// A season in which nobody controls a team and the computer's teams are not to be edited.
void SeasonOfComputerTeams() {
  GAMESETUP.mode = kModeSeason;
  feglobal.editcputeams = 0;
  league::SeatDefaultDivisions();
  se_teams_apply_divisions();
}

TEST(Trades, LeaveTradesBetweenComputerTeamsToTheCommissionerNamingTheTeam) {
  Play({.screen = kScreenTrades,
        .prepare = [] { OpenOnHomeTeam<kScreenTrades>(SeasonOfComputerTeams); }},
       [] {
         using namespace layouts::trades;
         const int16_t left = MATCHSETUP.selteam;
         const std::string right_city = TextOf(kRightTeam);
         const int16_t given = ProposeFirstForFirst(left);
         EXPECT_THAT(PopupLines(1), HasSubstr(right_city + " turns the trade down."));
         Shot("trades_computer_teams");
         Click(layouts::popup::kDeclineChoice);
         LetTimePass(200);
         EXPECT_EQ(TeamOf(given), left);
       });
}

}  // namespace

namespace {

// A season in which a person controls the home team, whose roster is cut to nine.
void CutHomeTeamToNine() {
  GAMESETUP.mode = kModeSeason;
  league::SeatDefaultDivisions();
  for (int index = 0; index < feglobal.numgmteams; ++index) {
    DivisionSlot* slot = feglobal.divisionteams[index];
    slot->usercontrolled = slot->team == engine.default_home;
  }
  feglobal.numhumanteams = 1;
  se_teams_apply_divisions();
  SEPLAYER roster[kMaxRosterSize];
  const int count =
      std::min(se_playr_read_team(engine.default_home, roster, kMaxRosterSize), kMaxRosterSize);
  for (int index = 9; index < count; ++index)
    se_playr_move_to_team(roster[index].PLAYERID, engine.free_agents, kEndOfRoster);
}

TEST(ReleasePlayer, ReleasesToTheFreeAgentsAndKeepsMoreThanEight) {
  for (const Language language : {kEnglish, kGerman}) {
    Play({.language = language,
          .screen = kScreenReleasePlayer,
          .prepare =
              [] {
                OpenOnHomeTeam<kScreenReleasePlayer>(CutHomeTeamToNine);
                // In the regular season the screen goes back to the schedule.
                SCREEN_SetEntry(kScreenSchedule, [] { SCREEN_Set(kScreenGameSetup); });
              }},
         [] {
           using namespace layouts::release;
           const int16_t team = engine.default_home;
           EXPECT_EQ(TextOf(kTeam), CityOf(team));
           EXPECT_FALSE(CanClick(kTeam));  // the only team a person controls
           ASSERT_EQ(VOCT_GridGetRowCount(WindowOf(kGrid)), 9);
           EXPECT_EQ(TextOf(kSpots), "6");
           Shot("release");
           ASSERT_TRUE(CanClick(kReleaseButton));
           const std::string name = TextOf(kName);
           Click(kReleaseButton);
           Click(kPopupYes);
           WaitUntil("the release", [&] { return Roster(team).size() == 8; });
           EXPECT_EQ(VOCT_GridGetRowCount(WindowOf(kGrid)), 8);
           EXPECT_EQ(TextOf(kSpots), "7");
           EXPECT_NE(TextOf(kName), name);
           EXPECT_FALSE(CanClick(kReleaseButton));
           Click(Toolbar(kToolbarBack));
           WaitForScreen(kScreenGameSetup);
         });
  }
}

// A player with seasons behind him, and a rookie.
int16_t g_veteran, g_rookie;

void FindVeteranAndRookie() {
  SEPLAYER roster[kMaxRosterSize];
  const int count =
      std::min(se_playr_read_team(engine.default_home, roster, kMaxRosterSize), kMaxRosterSize);
  g_veteran = g_rookie = -1;
  for (int index = 0; index < count; ++index) {
    if (roster[index].YEARSEXP >= 3 && g_veteran < 0) g_veteran = roster[index].PLAYERID;
  }
  g_rookie = roster[count - 1].PLAYERID;
  league::EditPlayer(g_rookie, [](SEPLAYER& player) { player.YEARSEXP = 0; });
  MATCHSETUP.selplayer = g_veteran;
}

int CareerRows(int16_t player) {
  const ScopedLock lock(FELOCK);
  se_career_filter_player(player);
  return se_career_count();
}

TEST(ViewPlayer, ShowsTheSeasonsWithACareerRowOrTheRatings) {
  for (const Language language : {kEnglish, kGerman}) {
    Play({.language = language,
          .screen = kScreenViewPlayer,
          .prepare = [] { OpenOnHomeTeam<kScreenViewPlayer>(FindVeteranAndRookie); }},
         [] {
           using namespace layouts::viewplr;
           SEPLAYER veteran;
           {
             const ScopedLock lock(FELOCK);
             ASSERT_TRUE(league::ReadPlayer(MATCHSETUP.selplayer, &veteran));
           }
           EXPECT_THAT(TextOf(kName), HasSubstr(veteran.NAME));
           const int seasons = CareerRows(veteran.PLAYERID);
           ASSERT_GT(seasons, 0);
           EXPECT_EQ(VOCT_GridGetRowCount(WindowOf(kGrid)), seasons + 1);
           Shot("view_player");
           ClickNext(kCategory);  // the playoffs
           ClickNext(kCategory);
           EXPECT_EQ(VOCT_GridGetRowCount(WindowOf(kGrid)), 1);
           EXPECT_FALSE(CanClick(kColumns));
           Shot("view_player_ratings");
           ClickNext(kCategory);
           EXPECT_TRUE(CanClick(kColumns));
           // The last of the team, by name, is somewhere in the list; step back from the first.
           ClickPrevious(kPlayer);
           LetTimePass(300);
           EXPECT_NE(TextOf(kName), "");
           Click(Toolbar(kToolbarBack));
           WaitForScreen(kScreenGameSetup);
         });
  }
}

TEST(ViewPlayer, ShowsThatARookieHasNoSeasonsYet) {
  Play({.screen = kScreenViewPlayer,
        .prepare =
            [] {
              OpenOnHomeTeam<kScreenViewPlayer>([] {
                FindVeteranAndRookie();
                MATCHSETUP.selplayer = g_rookie;
              });
            }},
       [] {
         using namespace layouts::viewplr;
         EXPECT_EQ(TextOf(kYearsPro), "Rookie");
         EXPECT_EQ(TextOf(kNoCareer), "No seasons played yet");
         EXPECT_FALSE(CanClick(kGrid));
         Shot("view_player_rookie");
         ClickPrevious(kCategory);  // the ratings have a row for him
         EXPECT_TRUE(CanClick(kGrid));
         EXPECT_EQ(VOCT_GridGetRowCount(WindowOf(kGrid)), 1);
       });
}

}  // namespace

namespace {

std::atomic<int> g_arrived;

// The league set-up of a season, entered from game set-up as the menus do.
void SetUpASeason() {
  GAMESETUP.mode = kModeSeason;
  SCREEN_SetEntry(kScreenSeasonSettings, [] {
    g_arrived = kScreenSeasonSettings;
    SCREEN_Set(kScreenGameSetup);
  });
}

TEST(LeagueSetup, BuildsTheDefaultLeagueWithAPersonsTeam) {
  for (const Language language : {kEnglish, kGerman}) {
    Play({.language = language, .screen = kScreenLeagueSetup, .prepare = SetUpASeason}, [] {
      using namespace layouts::lsetup;
      const bool german = feglobal.language == kGerman;
      EXPECT_NE(TextOf(kSlot1), german ? "Leer" : "Empty");
      EXPECT_EQ(TextOf(kSlot8), german ? "Leer" : "Empty");  // the first division seats seven
      Click(Toolbar(kToolbarNext));
      EXPECT_THAT(PopupLines(2), HasSubstr(german ? "Team muss" : "must"));
      Click(kPopupYes);
      Click(kMark2);
      Shot("league_setup");
      const int16_t human = feglobal.divisions[0][1].team;
      Click(Toolbar(kToolbarNext));
      WaitUntil("the season's settings", [] { return g_arrived == kScreenSeasonSettings; });
      EXPECT_EQ(feglobal.numgmteams, 29);
      EXPECT_EQ(feglobal.numhumanteams, 1);
      SETEAM team;
      {
        const ScopedLock lock(FELOCK);
        ASSERT_TRUE(league::ReadTeam(human, &team));
      }
      EXPECT_TRUE(team.ISHUMAN);
      EXPECT_EQ(team.INSEASON, 1);
    });
  }
}

TEST(LeagueSetup, AsksBeforeLosingAChangedLeague) {
  Play({.screen = kScreenLeagueSetup, .prepare = SetUpASeason}, [] {
    using namespace layouts::lsetup;
    const std::string first = TextOf(kSlot1);
    ClickNext(kSlot1);  // the first team goes back, and the next free one takes its place
    EXPECT_NE(TextOf(kSlot1), first);
    EXPECT_EQ(TextOf(kLeagueKind), "A league of my own");
    Click(kClearButton);
    EXPECT_EQ(TextOf(kSlot1), "Empty");
    Shot("league_setup_custom");
    Click(Toolbar(kToolbarBack));
    Click(kPopupNo);
    EXPECT_EQ(SCREEN_GetCurrent(), kScreenLeagueSetup);
    Click(Toolbar(kToolbarBack));
    Click(kPopupYes);
    WaitForScreen(kScreenGameSetup);
  });
}

}  // namespace

namespace {

// The home team still pays a player of the away team, his second contract.
void PayAnAwayPlayer() {
  CutHomeTeamToNine();
  const int16_t player = Roster(engine.default_away).at(0);
  league::EditPlayer(player, [](SEPLAYER& record) {
    record.SALARYTM2 = engine.default_home;
    record.SALARY2 = 1234567;
    record.YRSREMAIN2 = 2;
  });
}

TEST(ManagerStatus, ListsTheContractsThatTheTeamPays) {
  for (const Language language : {kEnglish, kGerman}) {
    Play({.language = language,
          .screen = kScreenManagerStatement,
          .prepare = [] { OpenOnHomeTeam<kScreenManagerStatement>(PayAnAwayPlayer); }},
         [] {
           using namespace layouts::mgrstate;
           EXPECT_EQ(TextOf(kTeam), CityOf(engine.default_home));
           EXPECT_EQ(VOCT_GridGetRowCount(WindowOf(kActiveGrid)), 9);
           ASSERT_EQ(VOCT_GridGetRowCount(WindowOf(kWaivedGrid)), 1);
           EXPECT_EQ(TextOf(kSpots), "6");
           Shot("manager_status");
           const RECT waived = RectOf(kWaivedGrid);
           ClickAt({waived.left + 60, waived.top + kRowHeight + kRowHeight / 2});
           Click(kViewButton);
           WaitUntil("the card", [] { return SCREEN_GetCurrent() != kScreenManagerStatement; });
           EXPECT_EQ(MATCHSETUP.selplayer, Roster(engine.default_away).at(0));
         });
  }
}

// In free agency: the away player is paid the minimum on the home team's contract, more on his
// own; a home player's contract has run out.
void FreeAgencyWithAnExpiredContract() {
  PayAnAwayPlayer();
  league::EditPlayer(Roster(engine.default_away).at(0), [](SEPLAYER& record) {
    record.SALARY = 2 * feglobal.minsalary + 100;
    record.SALARY2 = feglobal.minsalary;
  });
  league::EditPlayer(Roster(engine.default_home).at(0),
                     [](SEPLAYER& record) { record.YRSREMAIN = 0; });
  feglobal.seasonphase = 1;  // free agency
}

TEST(ManagerStatus, ShowsTheMinimumOfTheContractShownAndNoRowForAnExpiredContract) {
  Play(
      {.screen = kScreenManagerStatement,
       .prepare = [] { OpenOnHomeTeam<kScreenManagerStatement>(FreeAgencyWithAnExpiredContract); }},
      [] {
        using namespace layouts::mgrstate;
        EXPECT_EQ(VOCT_GridGetRowCount(WindowOf(kActiveGrid)), 8);
        ASSERT_EQ(VOCT_GridGetRowCount(WindowOf(kWaivedGrid)), 1);
        EXPECT_EQ(TextOf(kSpots), "7");
        EXPECT_EQ(CellOf(kWaivedGrid, 0, /*salary*/ 3), "Minimum/2");
        Shot("manager_status_free_agency");
      });
}

}  // namespace

namespace {

// Two textures in the folder of the updated players: copies of two icons of the front end, put
// there once the game's folders are known.
void TwoCustomTextures() {
  static const ScreenEntry enter = SCREEN_SetEntry(kScreenTexturePicker, [] {
    char folder[kPathSize], source[kPathSize], target[kPathSize];
    VPATH_Resolve(folder, "updateplrdata");
    CreateDirectoryA(folder, nullptr);
    for (const char* name : {"user.fsh", "cpusmall.fsh"}) {
      VPATH_MakePath(source, "miscfe", name);
      VPATH_MakePath(target, "updateplrdata", name);
      CopyFileA(source, target, FALSE);
    }
    enter();
  });
}

TEST(TexturePicker, StepsRoundTheFolderFromNoFileToTheFirstOrLast) {
  for (const Language language : {kEnglish, kGerman}) {
    Play({.language = language, .screen = kScreenTexturePicker, .prepare = TwoCustomTextures}, [] {
      using namespace layouts::cpcustx;
      ASSERT_EQ(CREATEP_FileCount(), 2);
      EXPECT_EQ(CREATEP_CurrentFile(), -1);
      ClickNext(kFile);  // from none to the first
      EXPECT_EQ(CREATEP_CurrentFile(), 0);
      ClickPrevious(kFile);  // and round to the last
      EXPECT_EQ(CREATEP_CurrentFile(), 1);
      ClickNext(kFile);
      EXPECT_EQ(CREATEP_CurrentFile(), 0);
      Shot("texture_picker");
      Click(kDoneButton);
      WaitForScreen(kScreenGameSetup);
    });
  }
}

}  // namespace
