// The screens with a table: one-on-one, practice, the standings, the retired players, the report
// card, the statistic calculator and the songs.

#include "controls/records.h"
#include "game/audio/music.h"
#include "game/driver/game_run.h"
#include "game/frontend/controls/controls.h"
#include "game/frontend/layout/popup.h"
#include "game/frontend/layout/toolbar.h"
#include "game/frontend/screen_switch.h"
#include "game/league/players/player_text.h"
#include "game/league/season/divisions.h"
#include "game/league/season/standings.h"
#include "game/league/tables/players.h"
#include "game/league/tables/teams.h"
#include "game/screens/league/calculator_screen.h"
#include "game/screens/league/report_card_screen.h"
#include "game/screens/setup/players/one_on_one_screen.h"
#include "game/shell/dispatcher.h"
#include "game/state/felock.h"
#include "game/state/match_setup.h"
#include "layouts/oneonone.h"
#include "layouts/plyrcalc.h"
#include "layouts/practice.h"
#include "layouts/reportcard.h"
#include "layouts/retire.h"
#include "layouts/standing.h"
#include "layouts/zunomusicp.h"

namespace {

using namespace player;
using testing::ElementsAre;
using testing::EndsWith;

// Of the player picker's grid.
enum { kNameColumn = 1, kOverallColumn = 5 };

constexpr int kRowHeight = 18;
constexpr int kLeagueTeams = 29;

// What the grid shows in a row that is in view, counted from the top one.
std::vector<std::string> Row(int object, int row) {
  const HWND window = WindowOf(object);
  const ScopedLock lock(FELOCK);
  KOVDGRIDDATA* grid = VOCT_GridGetRecord(window);
  if (grid->prerender_callback) grid->prerender_callback(grid, grid->top_row);
  // A grid that reads its rows one by one, from the top.
  for (int fetched = 0; grid->row_callback && fetched <= row; ++fetched)
    grid->row_callback(grid, fetched);
  std::vector<std::string> cells;
  for (VODGRIDCOLUMN* column : Items4<VODGRIDCOLUMN>(grid->columns))
    cells.emplace_back(column->cell_callback(grid, column, grid->top_row + row));
  return cells;
}

int RowCount(int object) { return VOCT_GridGetRowCount(WindowOf(object)); }

// Row -1 is the header.
POINT InPickerGrid(int x, int row) {
  const RECT grid = RectOf(layouts::practice::kGrid);
  return {grid.left + x, grid.top + (row + 1) * kRowHeight + kRowHeight / 2};
}

SEPLAYER PlayerOf(int id) {
  const ScopedLock lock(FELOCK);
  SEPLAYER player;
  se_playr_seek(id);
  se_playr_read(&player, 1);
  return player;
}

std::atomic<int> g_selectedOnArrival;

// Stands in for a later screen, and leads straight back.
template <int kBackTo>
void Bounce() {
  g_selectedOnArrival = MATCHSETUP.selplayer;
  SCREEN_Set(kBackTo);
}

void BounceOffLaterScreens() {
  SCREEN_SetEntry(kScreenControllerSetup, Bounce<kScreenGameSetup>);
  SCREEN_SetEntry(kScreenViewPlayer, Bounce<kScreenPracticeSetup>);
}

// The legal screen, which the driver skips, would have chosen them.
void ChooseThePair() {
  GAMESETUP.oneononeplr1 = 350;
  GAMESETUP.oneononeplr2 = 765;
}

TEST(Practice, FiltersByTeamAndSortsByAnyColumn) {
  Play({.screen = kScreenPracticeSetup}, [] {
    using namespace layouts::practice;
    const int league = RowCount(kGrid);
    EXPECT_GT(league, 400);
    ClickNext(kTeam);
    EXPECT_LE(RowCount(kGrid), 15);
    const std::string first_team = TextOf(kTeam);
    ClickPrevious(kTeam);
    EXPECT_EQ(TextOf(kTeam), "Entire League");
    EXPECT_EQ(RowCount(kGrid), league);
    ClickPrevious(kTeam);
    EXPECT_NE(TextOf(kTeam), first_team);
    Click(kTeam);
    Shot("practice_teams");
    ClickAt({600, 100});
    ClickNext(kTeam);

    const auto sort_by_overall = [] {
      ClickAt(InPickerGrid(370, -1));
      return std::stoi(Row(kGrid, 0)[kOverallColumn]);
    };
    const int lowest = sort_by_overall();
    EXPECT_GT(sort_by_overall(), lowest + 20);
    EXPECT_EQ(sort_by_overall(), lowest);
  });
}

TEST(Practice, KeepsItsPlayerAcrossAVisitAndStartsWithHim) {
  Play({.screen = kScreenPracticeSetup, .prepare = BounceOffLaterScreens}, [] {
    using namespace layouts::practice;
    EXPECT_EQ(TextOf(kName), PlayerOf(350).NAME);
    ClickNext(kTeam);
    const std::string team = TextOf(kTeam);
    DoubleClickAt(InPickerGrid(80, 3));
    EXPECT_THAT(Row(kGrid, 3)[kNameColumn], EndsWith(TextOf(kName)));
    ClickAt(InPickerGrid(80, 5));
    Click(kSelectButton);
    EXPECT_THAT(Row(kGrid, 5)[kNameColumn], EndsWith(TextOf(kName)));

    GAMESETUP.seed2 = 2;  // the next draw is negative
    const std::string selected = TextOf(kName);
    Click(kRandomButton);
    const std::string name = TextOf(kName);
    EXPECT_NE(name, selected);

    Click(kViewButton);
    WaitUntil("the visit", [] { return g_selectedOnArrival > 0; });
    WaitForScreen(kScreenPracticeSetup);
    const SEPLAYER player = PlayerOf(g_selectedOnArrival);
    EXPECT_EQ(player.NAME, name);
    EXPECT_EQ(TextOf(kName), name);
    EXPECT_EQ(TextOf(kTeam), team);

    Click(Toolbar(kToolbarNext));
    WaitForScreen(kScreenGameSetup);
    EXPECT_EQ(g_selectedOnArrival, -1);
    EXPECT_EQ(MATCHSETUP.practiceplayer, player.PLAYERID);
  });
}

TEST(OneOnOne, MarksASlotAndStartsWithBothPlayersTeams) {
  const auto check_the_start = [] {
    ChooseThePair();
    SCREEN_SetEntry(kScreenControllerSetup, [] {
      EXPECT_TRUE(GAMESETUP.oneonone);
      EXPECT_EQ(MATCHSETUP.exhibaway, PlayerOf(GAMESETUP.oneononeplr1).TEAM);
      EXPECT_EQ(MATCHSETUP.exhibhome, PlayerOf(GAMESETUP.oneononeplr2).TEAM);
      Bounce<kScreenGameSetup>();
    });
  };
  Play({.screen = kScreenOneOnOneSetup, .prepare = check_the_start}, [] {
    using namespace layouts::oneonone;
    EXPECT_EQ(TextOf(kAwayName), PlayerOf(GAMESETUP.oneononeplr1).NAME);
    EXPECT_FALSE(CanClick(kAwayRandomButton));
    const auto is_framed = [](int x) { return platform::ShownFrame().at(x, 85) >> 11 > 24; };
    EXPECT_TRUE(is_framed(70) && !is_framed(560));
    Click(kHomePortrait);
    EXPECT_TRUE(!is_framed(70) && is_framed(560));

    Click(Toolbar(kToolbarNext));
    WaitForScreen(kScreenGameSetup);
    EXPECT_EQ(g_selectedOnArrival, -1);
  });
}

TEST(OneOnOne, KeepsAChangedPairAcrossAVisitToTheActivePlayersCard) {
  const auto bounce_off_the_card = [] {
    ChooseThePair();
    SCREEN_SetEntry(kScreenViewPlayer, Bounce<kScreenOneOnOneSetup>);
  };
  Play({.screen = kScreenOneOnOneSetup, .prepare = bounce_off_the_card}, [] {
    using namespace layouts::oneonone;
    ONEONONE_SetPlayer(/*row=*/3, /*slot=*/2);
    const std::string name = TextOf(kHomeName);
    EXPECT_THAT(Row(kGrid, 3)[kNameColumn], EndsWith(name));
    Click(kHomePortrait);

    g_selectedOnArrival = 0;
    ONEONONE_ViewExit(/*compare=*/false);
    WaitUntil("the visit", [] { return g_selectedOnArrival > 0; });
    WaitForScreen(kScreenOneOnOneSetup);
    EXPECT_EQ(PlayerOf(g_selectedOnArrival).NAME, name);
    EXPECT_EQ(TextOf(kHomeName), name);
    EXPECT_EQ(TextOf(kAwayName), PlayerOf(GAMESETUP.oneononeplr1).NAME);
  });
}

// Puts the teams into their divisions, and gives each a finished season.
void PlaySeason() {
  const ScopedLock lock(FELOCK);
  league::SeatDefaultDivisions();
  se_teams_bind_level(kSeasonTotals);
  for (int division = 0; division < kDivisionCount; ++division) {
    feglobal.divisions[division][2].usercontrolled = true;
    for (int place = 0; const DivisionSlot& slot : league::Division(division)) {
      const int wins = 60 - 5 * place - division;
      se_teams_seek(slot.team);
      engine.teams.SetInt("SHWINS", wins);
      engine.teams.SetInt("SHLOSSES", 82 - wins);
      engine.teams.SetInt("WINSTREAK", 1 - place++);
    }
  }
  MATCHSETUP.selteam = feglobal.divisions[0][0].team;
}

void AfterASeason() {
  static const ScreenEntry enter = SCREEN_SetEntry(kScreenStandings, [] {
    PlaySeason();
    enter();
  });
}

TEST(Standings, ShowEachViewAndAskBeforeTheMainMenu) {
  Play({.screen = kScreenStandings, .prepare = AfterASeason}, [] {
    using namespace layouts::standing;
    using testing::_;
    EXPECT_EQ(TextOf(kView), "Coastal Division");
    EXPECT_THAT(Row(kGrid, 0), ElementsAre("+*", _, "60", "22", " -", ".732", "W 1"));
    EXPECT_THAT(Row(kGrid, 1), ElementsAre("", _, "55", "27", "5.0", ".671", "-"));
    EXPECT_THAT(Row(kGrid, 2), ElementsAre("", _, "50", "32", "10.0", ".610", "L 1"));

    ClickNext(kView);
    EXPECT_EQ(TextOf(kView), "Entire League");
    EXPECT_EQ(RowCount(kGrid), kLeagueTeams);
    Shot("standings_league");
    ClickPrevious(kView);
    EXPECT_EQ(TextOf(kView), "Coastal Division");
    PickFromList(kView, kViewEast);
    EXPECT_EQ(RowCount(kGrid), 15);

    Click(Toolbar(kToolbarMain));
    Click(kPopupNo);
    EXPECT_EQ(SCREEN_GetCurrent(), kScreenStandings);
    Click(Toolbar(kToolbarMain));
    Click(kPopupYes);
    WaitForScreen(kScreenGameSetup);
  });
}

// Two retire after last season, one a season earlier; all three from teams of their own.
constexpr int kRetirees[] = {350, 765, 120};

// The shipped league's retirees of last season retire a season earlier.
void BounceOffRetirees() {
  SCREEN_SetEntry(kScreenAfterRetirements, Bounce<kScreenGameSetup>);
  SCREEN_SetEntry(kScreenComparePlayers, Bounce<kScreenGameSetup>);
  static const ScreenEntry enter = SCREEN_SetEntry(kScreenRetiredPlayers, [] {
    {
      const ScopedLock lock(FELOCK);
      const int last_season = feglobal.seasonyear - 1;
      league::ForEveryPlayer([&](league::Table& players) {
        if (players.Int("TEAM") == engine.retired && players.Int("RETIREYEAR") == last_season)
          players.SetInt("RETIREYEAR", last_season - 1);
      });
    }
    enter();
  });
}

// Within the entry that clears the shipped retirees.
void RetireSome() {
  static const ScreenEntry enter = SCREEN_SetEntry(kScreenRetiredPlayers, [] {
    {
      const ScopedLock lock(FELOCK);
      for (int year = feglobal.seasonyear - 1; const int id : kRetirees) {
        league::EditPlayer(id, [&](SEPLAYER& player) {
          player.ORIGTEAM = player.TEAM;
          player.TEAM = engine.retired;
          player.RETIREYEAR = year;
        });
        if (id == kRetirees[1]) --year;
      }
    }
    enter();
  });
  BounceOffRetirees();
}

std::string AbbrevOf(int team_number) {
  const ScopedLock lock(FELOCK);
  SETEAM team;
  se_teams_seek(team_number);
  se_teams_read(&team, 1);
  return team.ABBREV;
}

TEST(RetiredPlayers, ListLastSeasonsRetireesWithTheirOldTeams) {
  Play({.screen = kScreenRetiredPlayers, .prepare = RetireSome}, [] {
    using namespace layouts::retire;
    const SEPLAYER first = PlayerOf(kRetirees[0]), second = PlayerOf(kRetirees[1]);
    const SEPLAYER& earlier = std::string(first.NAME) < second.NAME ? first : second;
    ASSERT_EQ(RowCount(kGrid), 2);
    EXPECT_EQ(TextOf(kName), earlier.NAME);
    EXPECT_EQ(Row(kGrid, 0)[2], AbbrevOf(earlier.ORIGTEAM));
    // His age on the league's date, the opening day of its first season.
    EXPECT_EQ(Row(kGrid, 0)[3], std::to_string(se_playr_age("19991101", &earlier)));
    EXPECT_GT(std::stoi(Row(kGrid, 0)[3]), 20);
    EXPECT_NE(Row(kGrid, 0)[1], Row(kGrid, 1)[1]);
    EXPECT_NE(earlier.ORIGTEAM, engine.retired);
    EXPECT_THAT(TextOf(kHeight), testing::StartsWith("Height: "));
    EXPECT_TRUE(CanClick(kCompareButton));
    EXPECT_FALSE(CanClick(Toolbar(kToolbarBack)));
    Shot("retire");

    Click(kCompareButton);
    WaitForScreen(kScreenGameSetup);
    EXPECT_EQ(g_selectedOnArrival, earlier.PLAYERID);
  });
}

TEST(RetiredPlayers, WithNoneShowNothingToView) {
  Play({.screen = kScreenRetiredPlayers, .prepare = BounceOffRetirees}, [] {
    using namespace layouts::retire;
    EXPECT_EQ(RowCount(kGrid), 0);
    EXPECT_EQ(TextOf(kPosition), "N/A");
    EXPECT_EQ(TextOf(kSalary), "Last salary: N/A");
    EXPECT_FALSE(CanClick(kViewButton));
    EXPECT_FALSE(CanClick(kCompareButton));
    Click(Toolbar(kToolbarNext));
    WaitForScreen(kScreenGameSetup);
  });
}

TEST(ReportCard, GradesTheOverallOnTheMiddleThree) {
  EXPECT_EQ(REPORTCARD_OverallGrade(std::array<int16_t, 5>{10, 10, 10, 10, 1}), 10);
  EXPECT_EQ(REPORTCARD_OverallGrade(std::array<int16_t, 5>{5, 5, 6, 6, 6}), 6);
  EXPECT_EQ(REPORTCARD_OverallGrade(std::array<int16_t, 5>{1, 2, 3, 3, 9}), 3);
  // Each factor's lowest values, and the least that earns 10.
  EXPECT_EQ(REPORTCARD_RecordGrade(249), 1);
  EXPECT_EQ(REPORTCARD_RecordGrade(250), 2);
  EXPECT_EQ(REPORTCARD_RecordGrade(780), 10);
  EXPECT_EQ(REPORTCARD_ChampionshipsGrade(0), 1);
  EXPECT_EQ(REPORTCARD_ChampionshipsGrade(1), 3);
  EXPECT_EQ(REPORTCARD_ChampionshipsGrade(12), 10);
  EXPECT_EQ(REPORTCARD_ConsecutiveGrade(0), 3);
  EXPECT_EQ(REPORTCARD_ConsecutiveGrade(1), 5);
  EXPECT_EQ(REPORTCARD_ConsecutiveGrade(8), 10);
  EXPECT_EQ(REPORTCARD_DraftGrade(0), 1);
  EXPECT_EQ(REPORTCARD_DraftGrade(10), 10);
}

// The shipped league's teams have no seasons of their own yet, nor draft picks since 1999.
TEST(ReportCard, ReadsAsFailedForATeamWithoutHistory) {
  Play({.screen = kScreenReportCard}, [] {
    using namespace layouts::reportcard;
    EXPECT_THAT(Row(kGrid, 0), ElementsAre("Regular season record", "0-0", testing::_, "F"));
    EXPECT_THAT(Row(kGrid, 1), ElementsAre("Playoff record", "0-0", testing::_, "F"));
    EXPECT_THAT(Row(kGrid, 2), ElementsAre("Championships won", "0", "", "F"));
    EXPECT_THAT(Row(kGrid, 3), ElementsAre("Consecutive championships", "0", "", "D"));
    EXPECT_THAT(Row(kGrid, 4)[3], "F");
    EXPECT_THAT(Row(kGrid, 5), ElementsAre("", "", "", ""));
    EXPECT_THAT(Row(kGrid, 6), ElementsAre("Overall performance", "", "", "F"));
    const std::string first = TextOf(kTeam);
    ClickPrevious(kTeam);
    EXPECT_NE(TextOf(kTeam), first);
    ClickNext(kTeam);
    EXPECT_EQ(TextOf(kTeam), first);
    Shot("reportcard");
    EXPECT_FALSE(CanClick(Toolbar(kToolbarBack)));
    Click(Toolbar(kToolbarNext));
    WaitForScreen(kScreenGameSetup);
  });
  Play({.language = kGerman, .screen = kScreenReportCard}, [] {
    using namespace layouts::reportcard;
    EXPECT_EQ(Row(kGrid, 3)[3], "45%");
    EXPECT_EQ(Row(kGrid, 6)[3], "0%");
    Shot("reportcard");
  });
}

// What the calculator's display and expression read, on the window thread.
using Formula = std::pair<std::string, std::string>;
Formula Typed() {
  std::string expression;
  OnWindowThread([&] { expression = PLYRCALC_Expression(); });
  return {TextOf(layouts::plyrcalc::kDisplay), expression};
}

TEST(StatCalculator, BuildsAFormulaWithFieldsAsTerms) {
  Play({.screen = kScreenStatCalculator}, [] {
    using namespace layouts::plyrcalc;
    Click(kKey2);
    Click(kTimes);
    const RECT fields = RectOf(kFields);
    ClickAt({fields.left + 40, fields.top + 3 * 15 + 7});  // minutes per game
    EXPECT_EQ(Typed(), Formula("2*MPG", "2*(MINUTES/GAMES)"));
    Type("+41");
    EXPECT_EQ(Typed().second, "2*(MINUTES/GAMES)+41");
    Shot("plyrcalc");
    // Undo takes a field back whole.
    for (int key = 0; key < 4; ++key) Click(kBackspace);
    EXPECT_EQ(Typed(), Formula("2*", "2*"));
    Click(kEquals);
    WaitForScreen(kScreenGameSetup);
    Open(kScreenStatCalculator);
    EXPECT_EQ(TextOf(kDisplay), "2*");
    Click(kBackspace);
    EXPECT_EQ(TextOf(kDisplay), "2");
    // Nothing is added that would make either string too long.
    for (int key = 0; key < 260; ++key) Type("9");
    EXPECT_EQ(Typed().second.size(), 255u);
    Click(kClear);
    EXPECT_EQ(Typed(), Formula());
    Click(kDone);
    WaitForScreen(kScreenGameSetup);
  });
}

TEST(Songs, StopWithTheLastTickAndAreKept) {
  Play({.screen = kScreenMusicSelect}, [] {
    using namespace layouts::zunomusicp;
    EXPECT_FALSE(CanClick(Toolbar(kToolbarBack)));
    WaitUntil("music", Music_IsPlaying);
    Click(kSong5Box);
    EXPECT_TRUE(Music_IsPlaying());
    for (const int box : {kSong1Box, kSong2Box, kSong3Box, kSong4Box}) Click(box);
    EXPECT_EQ(feglobal.selectedsongs, 0);
    WaitUntil("silence", [] { return !Music_IsPlaying(); });
    Click(kSelectAllButton);
    WaitUntil("music again", Music_IsPlaying);
    Click(kSong2Box);
    Click(Toolbar(kToolbarNext));
    WaitForScreen(kScreenGameSetup);
  });
  Play({}, [] { EXPECT_EQ(feglobal.selectedsongs, 0b11101); });
}

class TableScreen : public testing::TestWithParam<int> {};

// A text that each screen shows, to be read in every language.
int CaptionOf(int screen) {
  switch (screen) {
    case kScreenOneOnOneSetup: return layouts::oneonone::kTeam;
    case kScreenStandings: return layouts::standing::kView;
    case kScreenMusicSelect: return layouts::zunomusicp::kSongHeading;
    case kScreenRetiredPlayers: return layouts::retire::kPosition;
    case kScreenReportCard: return layouts::reportcard::kTeam;
    default: return layouts::practice::kTeam;
  }
}

TEST_P(TableScreen, ShowsWithEachDriverAndMode) {
  constexpr struct {
    const char* driver;
    Language language;
    int width, height;
  } kRuns[] = {{"rastsz", kGerman, 640, 480},
               {"rastd6z", kFrench, 800, 600},
               {"rastd6z", kSpanish, 1024, 768}};
  const auto prepare = [] {
    ChooseThePair();
    AfterASeason();
  };
  InstallGame();
  for (const auto& run : kRuns) {
    WriteScratchFile("kov2000.ini", "[details_hardware]\ntexturedetail=0\ntriplebuffer=0\nwidth=" +
                                        std::to_string(run.width) +
                                        "\nheight=" + std::to_string(run.height));
    Play({.driver = run.driver, .language = run.language, .screen = GetParam(), .prepare = prepare},
         [&] {
           if (GetParam() == kScreenStandings) PickFromList(layouts::standing::kView, kViewEast);
           const int caption = CaptionOf(GetParam());
           EXPECT_THAT(TextOf(caption), testing::Not(testing::HasSubstr("TXT_")));
           EXPECT_EQ(Shot("screen" + std::to_string(GetParam())).width, run.width);
         });
  }
}

INSTANTIATE_TEST_SUITE_P(Each, TableScreen,
                         testing::Values(kScreenPracticeSetup, kScreenOneOnOneSetup,
                                         kScreenStandings, kScreenMusicSelect,
                                         kScreenRetiredPlayers, kScreenReportCard));

}  // namespace
