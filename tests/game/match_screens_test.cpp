// The screens over a match, reached after a real match of the shipped teams.

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <string>
#include <vector>

#include "game/animation/cameras/cameras.h"
#include "game/animation/clip_numbers.h"
#include "game/animation/replay/replay.h"
#include "game/base/format.h"
#include "game/base/pcutil.h"
#include "game/base/screen.h"
#include "game/driver/game_run.h"
#include "game/driver/plain_screen.h"
#include "game/frontend/layout/create.h"
#include "game/frontend/layout/objects.h"
#include "game/frontend/layout/popup.h"
#include "game/frontend/layout/toolbar.h"
#include "game/frontend/screen/skeleton.h"
#include "game/frontend/screen_switch.h"
#include "game/frontend/transition.h"
#include "game/ingame/replay/replay_camera.h"
#include "game/ingame/replay/replay_viewer.h"
#include "game/league/match/match_teams.h"
#include "game/league/tables/users.h"
#include "game/match/simulation.h"
#include "game/net/window_messages.h"
#include "game/render/camera.h"
#include "game/render/player/player_model.h"
#include "game/screens/after/after_entries.h"
#include "game/state/actor.h"
#include "game/state/camera.h"
#include "game/state/details.h"
#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "game/state/play_tables.h"
#include "game/state/replay.h"
#include "game/state/team_record.h"
#include "game/state/user_record.h"
#include "layouts/camctrl.h"
#include "layouts/details.h"
#include "layouts/keyplyrs.h"
#include "layouts/matchup.h"
#include "layouts/options.h"
#include "layouts/pause.h"
#include "layouts/pcreplay2.h"
#include "layouts/popup.h"
#include "layouts/rules5.h"
#include "layouts/shotchrt.h"
#include "layouts/strategy.h"
#include "layouts/subs.h"
#include "layouts/teamstgy.h"
#include "platform/clock.h"
#include "platform/window_messages.h"
#include "support/scratch_drive.h"
#include "vaun/core/threads/critsect.h"

namespace {

using namespace player;
namespace chart = layouts::shotchrt;
namespace subs = layouts::subs;
namespace replay = layouts::pcreplay2;
namespace camera = layouts::camctrl;
namespace matchup = layouts::matchup;
namespace strategy = layouts::teamstgy;
namespace plays = layouts::strategy;

using plain::kButton;

// The screen that the end of the next match opens over it; 0 for none.
std::atomic<int> g_atTheEnd;
ScreenEntry g_pauseMenu;  // the game's own, which the screens' tests leave out

Start AfterAMatch(Language language) {
  InstallGame();
  plain::WriteLayout();
  return {.language = language, .clock_speed = 16, .prepare = [] {
            SCREEN_SetEntry(kScreenGameSetup, plain::Enter);
            // Until the pause menu and the end of the game are there, the screens over the
            // match return to the plain one.
            for (const int over : {kScreenPause, kScreenEndGame}) {
              const ScreenEntry own = SCREEN_SetEntry(over, [] { SCREEN_Set(kScreenGameSetup); });
              if (over == kScreenPause) g_pauseMenu = own;
            }
            // The match plays through the screens that wait for a click at the ends of periods.
            for (const int over : {kScreenKeyPlayers, kScreenPlayerOfGame, kScreenOneOnOneVictory})
              SCREEN_SetEntry(over, nullptr);
          }};
}

// What the screens over a match lend of it: the players of the first two actors and of actor 32,
// and the match's first body.
struct Lent {
  const SEPLAYER* rows[3];
  std::string body;
};
Lent LentNow() {
  Lent lent{};
  for (const int object : {0, 1, 8})
    lent.rows[object == 8 ? 2 : object] =
        ACTOR_Object(object) ? ACTOR_Object(object)->player : nullptr;
  const PLAYERMODEL* body = g_playerModels.body[0].get();
  lent.body = body ? body->name : "";
  return lent;
}
// As the match ended, and on the screen after the one over it.
Lent g_atEnd, g_after;

// The same, with the screen of g_atTheEnd over the match once it has ended, which then goes on to
// its end. The player of the game's own screen is entered as the match's end enters it.
Start OverTheEnd(Language language) {
  Start start = AfterAMatch(language);
  start.prepare = [plain = start.prepare] {
    plain();
    SCREEN_SetEntry(kScreenPlayerOfGame, [] {
      const int over = g_atTheEnd.exchange(0);
      if (over) g_atEnd = LentNow();
      if (over == kScreenPlayerOfGame) return PLROGAME_Enter();
      // The key players, which the periods' ends passed by, are there for the end.
      if (over == kScreenKeyPlayers) SCREEN_SetEntry(kScreenKeyPlayers, KEYPLYRS_Enter);
      over ? SCREEN_Set(over) : SCREEN_SetRunning(false);
    });
    // The screens that follow note what the match got back, and let it end.
    for (const int after : {kScreenHalftime, kScreenEndGame})
      SCREEN_SetEntry(after, [] {
        g_after = LentNow();
        SCREEN_Set(kScreenPlayerOfGame);
      });
  };
  return start;
}

// The click is done once the screen has been switched to and is idle.
void GoTo(int screen) {
  plain::target = screen;
  Click(kButton);
}

// A match of 30-second quarters between two of the shipped teams, up to its end.
void StartAMatch() {
  GAMESETUP.quarter = 11;
  OnGameThread([] {
    const ScopedLock lock(FELOCK);
    se_load_match_teams(MATCHSETUP.exhibhome, MATCHSETUP.exhibaway);
  });
  GoTo(kScreenStartMatch);
}

// The same, back to the plain screen.
void PlayAMatch() {
  StartAMatch();
  PlayMatchUntil(kScreenGameSetup);
  ASSERT_TRUE(MATCH_IsOver());
  ASSERT_GT(TEAMRECS[0].shotcount, 0);
  ASSERT_GT(TEAMRECS[1].shotcount, 0);
}

using MatchScreens = testing::TestWithParam<Language>;
INSTANTIATE_TEST_SUITE_P(Each, MatchScreens, testing::Values(kEnglish, kGerman),
                         [](const auto& test) {
                           return test.param == kEnglish ? "English" : "German";
                         });

TEST_P(MatchScreens, TheShotChartShowsEachSidesShotsByPlayerAndPeriod) {
  const bool english = GetParam() == kEnglish;
  Play(AfterAMatch(GetParam()), [english] {
    PlayAMatch();
    GoTo(kScreenShotChart);
    WaitForScreen(kScreenShotChart);
    EXPECT_EQ(TextOf(chart::kPeriod), english ? "Whole game" : "Ganzes Spiel");
    EXPECT_EQ(TextOf(chart::kSideLabel), english ? "Home" : "Heim");
    Shot("shotchart_home");

    // The first player of the home side, then the away side with all its players.
    ClickNext(chart::kPlayer);
    EXPECT_NE(TextOf(chart::kPlayer), english ? "All players" : "Alle Spieler");
    const std::string home_player = TextOf(chart::kPlayer);
    ClickNext(chart::kPeriod);
    EXPECT_EQ(TextOf(chart::kPeriod), english ? "1st quarter" : "1. Viertel");
    Shot("shotchart_player");
    ClickNext(chart::kSide);
    EXPECT_EQ(TextOf(chart::kSideLabel), english ? "Away" : "Auswärts");
    EXPECT_EQ(TextOf(chart::kPlayer), english ? "All players" : "Alle Spieler");
    EXPECT_EQ(TextOf(chart::kPeriod), english ? "1st quarter" : "1. Viertel")
        << "both sides share the period";
    Shot("shotchart_away");
    ClickNext(chart::kSide);
    EXPECT_EQ(TextOf(chart::kPlayer), home_player) << "each side keeps its own player";

    Click(Toolbar(kToolbarNext));
    WaitForScreen(kScreenGameSetup);
  });
}

// The middle of a row of a grid with one header row of the grid's line height.
POINT RowOfGrid(int grid, int row) {
  constexpr int kLine = 18;
  const RECT rect = RectOf(grid);
  return {rect.left + 60, rect.top + kLine * (row + 1) + kLine / 2};
}

// The roster slots of a side's five on court, as its actors stand.
std::vector<int> OnCourt(int side) {
  std::vector<int> slots;
  for (int place = 0; place < 5; ++place)
    slots.push_back(ACTOR_Object(side * 5 + place)->rosterslot);
  return slots;
}

// Over the match, as the pause menu opens it: with the home side's controller, a bench player goes
// on for the small forward, and is on court once the screen is done; cancel undoes every change.
TEST_P(MatchScreens, SubstitutionsPutABenchPlayerOnCourtAndCancelUndoesThem) {
  Play(AfterAMatch(GetParam()), [] {
    PlayAMatch();
    GAMESETUP.ctrlside[0] = kSideHome;
    g_bInMatch = true;
    const LINEUP before = TEAMRECS[0].lineup;
    const std::vector<int> away = OnCourt(1);
    GoTo(kScreenSubstitutions);
    WaitForScreen(kScreenSubstitutions);
    EXPECT_TRUE(CanClick(subs::kLineupType));
    ClickAt(RowOfGrid(subs::kCourtGrid, 2));
    ClickAt(RowOfGrid(subs::kBenchGrid, 1));
    ASSERT_TRUE(CanClick(subs::kSubstituteButton));
    Click(subs::kSubstituteButton);
    WaitUntil("the substitution", [&] { return TEAMRECS[0].lineup.index[2] != before.index[2]; });
    EXPECT_EQ(TEAMRECS[0].lineup.index[2], before.index[6]);
    EXPECT_EQ(TEAMRECS[0].lineup.index[6], before.index[2]);
    LetTimePass(100);  // the grids redraw on their timer
    Shot("substitutions");
    Click(Toolbar(kToolbarNext));
    WaitForScreen(kScreenGameSetup);
    EXPECT_EQ(OnCourt(0)[2], before.index[6]) << "he is on court at small forward";
    EXPECT_EQ(OnCourt(1), away);

    // A whole line-up at once, then cancel: both sides are as they were on entry.
    const LINEUP entered = TEAMRECS[0].lineup;
    const std::vector<int> court = OnCourt(0);
    GoTo(kScreenSubstitutions);
    WaitForScreen(kScreenSubstitutions);
    ClickNext(subs::kLineupType);
    WaitUntil("the three-point line-up", [&] {
      return !std::equal(entered.index, entered.index + 12, TEAMRECS[0].lineup.index);
    });
    Click(Toolbar(kToolbarBack));
    WaitForScreen(kScreenGameSetup);
    WaitUntil("the line-up of the entry", [&] {
      return std::equal(entered.index, entered.index + 12, TEAMRECS[0].lineup.index);
    });
    EXPECT_EQ(OnCourt(0), court);
    EXPECT_EQ(OnCourt(1), away);
    g_bInMatch = false;
  });
}

// Where the players, the ball and the clocks stand, and who controls whom.
struct MatchMoment {
  std::vector<std::array<int32_t, 3>> places;
  std::vector<int8_t> users;
  std::vector<int16_t> controlled;
  int32_t gameclock, shotclock;
  int camera;
  uint8_t polycount;
  bool operator==(const MatchMoment&) const = default;
};

MatchMoment Moment() {
  MatchMoment moment;
  for (int id = 0; id <= 10; ++id) {
    const ACTOR* actor = ACTOR_Object(id);
    moment.places.push_back(actor ? std::array{actor->pos[0], actor->pos[1], actor->pos[2]}
                                  : std::array<int32_t, 3>{});
    moment.users.push_back(actor ? actor->user : 0);
  }
  for (const USERREC& user : USERS) moment.controlled.push_back(user.controlled);
  moment.gameclock = MATCHGLOBALS.gameclock;
  moment.shotclock = MATCHGLOBALS.shotclock;
  moment.camera = GAMESETUP.currentcamera;
  moment.polycount = DETAILSVARS.polycount;
  return moment;
}

// What the game thread sees. It moves the replay, the camera and the flash, so the script reads
// them there too.
auto Seen(const auto& read) {
  decltype(read()) answer{};
  OnGameThread([&] { answer = read(); });
  return answer;
}

int Back() {
  return Seen([] { return REPLAYDATA.position; });
}

TEST_P(MatchScreens, TheReplayPlaysStepsRewindsAndChangesCameraThenGivesTheMatchBack) {
  const bool english = GetParam() == kEnglish;
  Play(AfterAMatch(GetParam()), [english] {
    // An automatic replay in the match's last seconds would leave the ring with only the frames
    // played since.
    GAMESETUP.autoreplay = 0;
    PlayAMatch();
    ASSERT_EQ(REPLAYDATA.frames, kReplayRing) << "the match's last frames are recorded";
    GAMESETUP.currentcamera = kCameraClassic;
    const MatchMoment before = Moment();
    // A click must stay shorter than the half second after which a held step repeats.
    platform::SetClockSpeed(1);
    GoTo(kScreenReplay);
    WaitForScreen(kScreenReplay);
    EXPECT_EQ(Back(), kReplayBack);
    EXPECT_NE(Seen([] { return MATCHGLOBALS.gameclock; }), before.gameclock)
        << "the clock of the replayed moment";
    EXPECT_EQ(TextOf(replay::kCamera), english ? "Broadcast" : "Fernsehkamera");
    Shot("replay_start");

    Click(replay::kPlayButton);
    WaitUntil("the replay plays", [] { return Back() < kReplayBack - 30; });
    Click(replay::kStopButton);
    const auto idle = [] { return Seen([] { return g_replayViewer.mode == kTransportIdle; }); };
    WaitUntil("it stops", idle);
    const int stopped = Back();
    Click(replay::kStepButton);
    WaitUntil("a step forward", [stopped] { return Back() == stopped - 1; });
    Click(replay::kStepBackButton);
    Click(replay::kStepBackButton);
    WaitUntil("two steps back", [stopped] { return Back() == stopped + 1; });
    Click(replay::kRewindButton);
    WaitUntil("rewound to the oldest frame",
              [idle] { return Back() == kReplayRing - 1 && idle(); });
    Shot("replay_rewound");

    ClickNext(replay::kCamera);
    WaitUntil("the next camera",
              [] { return Seen([] { return g_currentCamera->id == kCameraFollow; }); });
    EXPECT_EQ(TextOf(replay::kCamera), english ? "Follow" : "Verfolger");
    Click(replay::kPlayButton);
    WaitUntil("it plays again", [] { return Back() < kReplayRing - 60; });
    Shot("replay_follow");

    Click(replay::kBackButton);
    WaitForScreen(kScreenGameSetup);
    EXPECT_TRUE(Moment() == before) << "the match as it was, with its camera";
    EXPECT_EQ(REPLAYDATA.transport, 0);
  });
}

// Opens a screen from the pause menu and comes back to it by the screen's own button or toolbar.
void ThereAndBack(Object button, int screen, Object back) {
  Click(button);
  WaitForScreen(screen);
  Click(back);
  WaitForScreen(kScreenPause);
}

// The pause menu over the ended match at a dead ball, as the match's pause opens it: asking for the
// replay leaves the match's recording as it was, each entry of the menu opens and comes back, the
// substitutions too, and the home side's controller calls a time-out, after which the stoppage's
// window is shut to both sides.
TEST_P(MatchScreens, ThePauseMenuOpensEachEntryAndAtADeadBallTheSubstitutionsAndATimeOut) {
  namespace pause = layouts::pause;
  const bool english = GetParam() == kEnglish;
  Play(AfterAMatch(GetParam()), [english] {
    PlayAMatch();
    g_bInMatch = true;
    g_bPauseMenu = true;
    GAMESETUP.ctrlside[0] = kSideHome;
    MATCHGLOBALS.stoppage = kDeadOutOfBounds;
    TEAMRECS[0].timeouts = 2;
    const ReplayData before = REPLAYDATA;
    ASSERT_GE(before.frames, 2);
    SCREEN_SetEntry(kScreenPause, g_pauseMenu);
    GoTo(kScreenPause);
    WaitForScreen(kScreenPause);
    EXPECT_TRUE(CanClick(pause::kReplayButton));
    EXPECT_EQ(REPLAYDATA.transport, 0) << "no replay is shown over the match";
    EXPECT_EQ(REPLAYDATA.position, before.position);
    EXPECT_EQ(REPLAYDATA.frames, before.frames);
    EXPECT_TRUE(CanClick(pause::kHomeTimeoutButton));
    EXPECT_FALSE(CanClick(pause::kAwayTimeoutButton)) << "nobody plays the away side";
    Shot("pause_dead_ball");
    ThereAndBack(pause::kOptionsButton, kScreenOptions, layouts::options::kOkButton);
    ThereAndBack(pause::kRulesButton, kScreenRules, layouts::rules5::kOkButton);
    ThereAndBack(pause::kDetailsButton, kScreenDetails, layouts::details::kOkButton);
    ASSERT_TRUE(CanClick(pause::kSubstitutionsButton));
    ThereAndBack(pause::kSubstitutionsButton, kScreenSubstitutions, Toolbar(kToolbarNext));

    Click(pause::kHomeTimeoutButton);
    WaitUntil("the time-out", [] { return TEAMRECS[0].timeouts == 1; });
    EXPECT_EQ(MATCHGLOBALS.stoppage, kDeadTimeout);
    WaitUntil("the buttons shut", [] {
      return !CanClick(pause::kHomeTimeoutButton) && !CanClick(pause::kSubstitutionsButton);
    });
    EXPECT_EQ(TextOf(pause::kHomeTimeoutButton),
              english ? "Home time-out (1 left)" : "Auszeit Heim (noch 1)");
    Shot("pause_time_out");
    ThereAndBack(pause::kControllersButton, kScreenControllerSetup, Toolbar(kToolbarBack));
    g_bPauseMenu = false;
    g_bInMatch = false;
  });
}

// Every change reaches the match at once; cancel sends back what the screen found, done keeps it.
TEST_P(MatchScreens, TeamStrategyChangesTheMatchAtOnceAndCancelPutsItBack) {
  const bool english = GetParam() == kEnglish;
  Play(AfterAMatch(GetParam()), [english] {
    PlayAMatch();
    g_bInMatch = true;
    const TEAMSTRATEGY home = TEAMRECS[0].strategy, away = TEAMRECS[1].strategy;
    GoTo(kScreenTeamStrategy);
    WaitForScreen(kScreenTeamStrategy);
    EXPECT_FALSE(CanClick(strategy::kHomeTimeout)) << "nobody plays the home side";
    EXPECT_FALSE(CanClick(strategy::kAwayTimeout));
    Click(strategy::kHomeBoxOut);
    EXPECT_EQ(TEAMRECS[0].strategy.boxout, (home.boxout + 1) % 3);
    ClickNext(strategy::kAwayOffence);
    // The sets and the automatic choice after them, round.
    EXPECT_EQ(TEAMRECS[1].strategy.offset, (away.offset + 1) % (kChoosableOffensiveSets + 1));
    // With the computer's substitutions off, there is nothing to tell of them.
    Click(strategy::kAwayAutoSubs);
    EXPECT_EQ(TEAMRECS[1].strategy.autosubs, 0);
    EXPECT_FALSE(CanClick(strategy::kAwaySubNotify));
    EXPECT_EQ(TextOf(strategy::kAwayAutoSubs), english ? "Off" : "Aus");
    Shot("team_strategy");
    Click(Toolbar(kToolbarBack));
    WaitForScreen(kScreenGameSetup);
    EXPECT_EQ(TEAMRECS[0].strategy.boxout, home.boxout);
    EXPECT_EQ(TEAMRECS[1].strategy.offset, away.offset);
    EXPECT_EQ(TEAMRECS[1].strategy.autosubs, away.autosubs);

    GoTo(kScreenTeamStrategy);
    WaitForScreen(kScreenTeamStrategy);
    ClickPrevious(strategy::kHomeDefence);
    Click(Toolbar(kToolbarNext));
    WaitForScreen(kScreenGameSetup);
    EXPECT_EQ(TEAMRECS[0].strategy.defset, (home.defset + 5) % 6) << "done keeps it";

    // At a dead ball the side with a controller calls a time-out, and has one fewer.
    TEAMRECS[0].humancontrollers = 1;
    MATCHGLOBALS.stoppage = kDeadOutOfBounds;
    const int timeouts = TEAMRECS[0].timeouts;
    GoTo(kScreenTeamStrategy);
    WaitForScreen(kScreenTeamStrategy);
    EXPECT_FALSE(CanClick(strategy::kAwayTimeout));
    Click(strategy::kHomeTimeout);
    EXPECT_EQ(TEAMRECS[0].timeouts, timeouts - 1);
    EXPECT_EQ(MATCHGLOBALS.stoppage, kDeadTimeout);
    EXPECT_FALSE(CanClick(strategy::kHomeTimeout)) << "one time-out at a time";
    OnWindowThread([] { MP_CallTimeout(0); });
    EXPECT_EQ(TEAMRECS[0].timeouts, timeouts - 1) << "the match refuses a second one";
    Click(Toolbar(kToolbarNext));
    WaitForScreen(kScreenGameSetup);
    g_bInMatch = false;
  });
}

std::vector<int> Guards(int side) {
  std::vector<int> guards;
  for (int place = 0; place < 5; ++place)
    guards.push_back(ACTOR_Object(side * 5 + place)->guardindex);
  return guards;
}

// The home side's five change the men they guard, and the away centre is doubled and pressed;
// back undoes it all.
TEST_P(MatchScreens, MatchupsChangeTheMatchAtOnceAndBackUndoesThem) {
  const bool english = GetParam() == kEnglish;
  Play(AfterAMatch(GetParam()), [english] {
    PlayAMatch();
    g_bInMatch = true;
    const std::vector<int> home = Guards(0), away = Guards(1);
    GoTo(kScreenDefensiveMatchups);
    WaitForScreen(kScreenDefensiveMatchups);
    EXPECT_EQ(TextOf(matchup::kSideName), english ? "Home" : "Heim");
    Click(matchup::kOpponentName1);
    EXPECT_EQ(Guards(0), home) << "the current row changes places with itself";
    const std::string fourth = TextOf(matchup::kOpponentName4);
    Click(matchup::kName2);
    Click(matchup::kOpponentName4);
    std::vector<int> expected = home;
    std::swap(expected[1], expected[3]);
    EXPECT_EQ(Guards(0), expected);
    EXPECT_EQ(TextOf(matchup::kOpponentName2), fourth) << "the power forward guards him now";

    ACTOR* centre = ACTOR_Object(home[0]);  // whom the home centre guards
    Click(matchup::kDoubleTeam1);
    Click(matchup::kDoubleTeam1);
    EXPECT_EQ(centre->matchup & 0xFF, kDoubleTeamYes);
    EXPECT_EQ(TextOf(matchup::kDoubleTeam1), english ? "Yes" : "Ja");
    for (const int pressure : {kPressureLow, kPressureMedium, kPressureHigh}) {
      Click(matchup::kPressure1);
      EXPECT_EQ(centre->matchup >> 8, pressure);
    }
    Shot("matchups");
    Click(matchup::kPressure1);
    EXPECT_EQ(centre->matchup >> 8, kPressureAuto) << "high goes round to automatic";

    Click(Toolbar(kToolbarBack));
    WaitForScreen(kScreenGameSetup);
    EXPECT_EQ(Guards(0), home);
    EXPECT_EQ(Guards(1), away);
    EXPECT_EQ(centre->matchup, 0);
    g_bInMatch = false;
  });
}

// A stored user on the home side's first controller, with plays of his own.
int16_t StoreUser() {
  static int16_t id;
  OnGameThread([] {
    const ScopedLock lock(FELOCK);
    ControllerSlot& slot = MATCHSETUP.slots[0];
    slot = {};
    slot.USERID = kNoUser;
    TEXT_Format(slot.USERNAME, "%s", "Rosalind");
    slot.OFFPLAY[0] = 3;
    slot.PLAYNUM[0] = 2;
    slot.DEFPLAY[0] = 1;
    id = slot.USERID = se_users_write_record(&slot);
  });
  GAMESETUP.ctrlside[0] = kSideHome;
  return id;
}

SEUSER StoredUser(int16_t id) {
  static SEUSER user;
  OnGameThread([id] {
    const ScopedLock lock(FELOCK);
    se_users_seek(id);
    se_users_read(&user, 1);
  });
  return user;
}

TEST_P(MatchScreens, ThePlayScreensAnimateThePlaysAndAcceptStoresTheUsersChoice) {
  const bool english = GetParam() == kEnglish;
  Play(AfterAMatch(GetParam()), [english] {
    PlayAMatch();
    const int16_t id = StoreUser();
    const std::vector<uint8_t> stored = ReadScratchBytes("demo/dbdata/USERS.DBF");

    // Cancel changes nothing.
    GoTo(kScreenOffensiveStrategy);
    WaitForScreen(kScreenOffensiveStrategy);
    EXPECT_EQ(TextOf(plays::kPlay1), english ? "Zipper 2" : "Reißverschluss 2");
    EXPECT_EQ(TextOf(plays::kUser1Name), "Rosalind");
    ClickNext(plays::kPlay1);
    EXPECT_EQ(TextOf(plays::kPlay1), english ? "Zipper 3" : "Reißverschluss 3");
    LetTimePass(1500);
    Shot("plays_offence");
    Click(Toolbar(kToolbarBack));
    WaitForScreen(kScreenGameSetup);
    EXPECT_EQ(ReadScratchBytes("demo/dbdata/USERS.DBF"), stored);
    EXPECT_EQ(MATCHSETUP.slots[0].PLAYNUM[0], 2);

    // Accept keeps the new play in the controller and in the user's profile.
    GoTo(kScreenOffensiveStrategy);
    WaitForScreen(kScreenOffensiveStrategy);
    ClickNext(plays::kPlay1);
    Click(Toolbar(kToolbarNext));
    WaitForScreen(kScreenGameSetup);
    EXPECT_EQ(MATCHSETUP.slots[0].PLAYNUM[0], 3);
    EXPECT_EQ(StoredUser(id).PLAYNUM[0], 3);

    GoTo(kScreenDefensiveStrategy);
    WaitForScreen(kScreenDefensiveStrategy);
    ClickPrevious(plays::kPlay8);  // assignment 1 stands on the last row on defence
    LetTimePass(1500);
    Shot("plays_defence");
    Click(Toolbar(kToolbarNext));
    WaitForScreen(kScreenGameSetup);
    EXPECT_EQ(StoredUser(id).DEFPLAY[0], 0);
  });
}

}  // namespace

// How much of a part of the picture is not black, and how much of it is the flash's red.
struct PictureLook {
  int lit = 0, red = 0;
};
PictureLook LookOf(const platform::Frame& frame, int left, int top, int right, int bottom) {
  PictureLook look;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      const uint16_t pixel = frame.at(x, y);
      const int red = pixel >> 11, green = pixel >> 5 & 63, blue = pixel & 31;
      look.lit += pixel != 0;
      look.red += red >= 18 && green <= 2 && blue <= 1;
    }
  return look;
}

// The replay screen over the match that has just ended draws the replayed moment right of the
// camera panel and above the transport, flashes the target red, and saves a screenshot of the
// picture alone.
TEST_P(MatchScreens, TheReplayShowsThePictureOfTheMomentAndFlashesItsTarget) {
  Play(OverTheEnd(GetParam()), [] {
    g_atTheEnd = kScreenReplay;
    StartAMatch();
    PlayMatchUntil(kScreenReplay);
    ASSERT_TRUE(g_bInMatch);
    const platform::Frame frame = Shot("replay_picture");
    const int width = frame.width, height = frame.height;
    const int left = width / 4, bottom = height * 5 / 6;
    const PictureLook picture = LookOf(frame, left, 0, width, bottom);
    EXPECT_GT(picture.lit, (width - left) * bottom / 2) << "the arena fills the picture";

    // The player chosen flashes red; the flash is held on here until a frame has shown it. The
    // moment replayed depends on the machine's pace, so not every player is in the picture: each
    // is chosen in turn until one is seen.
    int flashed = -1;
    for (int target = 0; target < 10 && flashed < 0; ++target) {
      OnGameThread([target] {
        PCREPLAY_SelectTarget(target);
        g_replayViewer.flashcount = 1000;
      });
      // Eight frames of the front end in turn: the flash is red in every other one.
      for (const platform::Frame& shown : NextFrames(8)) {
        if (LookOf(shown, left, 0, width, bottom).red > picture.red + 200) flashed = target;
      }
    }
    ASSERT_GE(flashed, 0) << "no player chosen was drawn red";
    OnGameThread([] { g_replayViewer.flashcount = 1; });
    WaitUntil("the flash ends", [] { return Seen([] { return g_replayViewer.flash == 0; }); });
    EXPECT_EQ(Seen([] { return g_replayViewer.target; }), flashed);
    EXPECT_EQ(Seen([flashed] { return OBJECTHIGHLIGHT[flashed]; }), 0u);

    Click(replay::kScreenshotButton);
    WaitUntil("the screenshot's pop-up", [] { return SCREEN_IsAsking(); });
    EXPECT_FALSE(TextOf(layouts::popup::kLine1).empty());
    Shot("replay_screenshot_saved");
    Click(kPopupYes);
    bool saved = false;
    OnGameThread([&saved] { saved = PCUTIL_FileExists("screenshots\\scrn000.tga"); });
    EXPECT_TRUE(saved);

    Click(replay::kBackButton);
    WaitForScreen(kScreenGameSetup);
  });
}

// The camera screen over the ended match shows the match through the camera chosen, and done keeps
// the choice in the settings file; back undoes what was changed.
TEST_P(MatchScreens, TheCameraScreenChangesTheMatchsCameraAndBackUndoesIt) {
  const bool english = GetParam() == kEnglish;
  Play(OverTheEnd(GetParam()), [english] {
    GAMESETUP.currentcamera = kCameraPress;
    GAMESETUP.reverseangle = 0;
    GAMESETUP.zoomintokey = 0;
    g_atTheEnd = kScreenCameraControl;
    StartAMatch();
    PlayMatchUntil(kScreenCameraControl);
    EXPECT_EQ(TextOf(camera::kCamera), english ? "Press box" : "Pressetribüne");
    const platform::Frame press = Shot("camera_press");
    ClickNext(camera::kCamera);
    WaitUntil("the match looks through the next camera",
              [] { return Seen([] { return g_currentCamera->id == kCameraWire; }); });
    EXPECT_EQ(TextOf(camera::kCamera), english ? "Skycam" : "Seilkamera");
    Click(camera::kReverse);
    WaitUntil("from the other side", [] { return Seen([] { return CAM_GetFlag(0) != 0; }); });
    Click(camera::kKeyZoom);
    WaitForFrames(2);
    const platform::Frame wire = Shot("camera_wire_reversed");
    EXPECT_NE(press.pixels, wire.pixels) << "the picture above the panel follows the camera";
    Click(Toolbar(kToolbarNext));
    WaitForScreen(kScreenGameSetup);
    EXPECT_EQ(GAMESETUP.currentcamera, kCameraWire);
    EXPECT_EQ(GAMESETUP.reverseangle, 1);
    bool kept = false;
    OnGameThread([&kept] {
      GAMESETUP.currentcamera = kCameraPress;
      GAMESETUP.zoomintokey = 0;
      CAM_LoadSettings();
      kept = GAMESETUP.currentcamera == kCameraWire && GAMESETUP.zoomintokey == 1;
    });
    EXPECT_TRUE(kept) << "the settings file has the camera";

    GoTo(kScreenCameraControl);
    WaitForScreen(kScreenCameraControl);
    ClickNext(camera::kCamera);
    Click(camera::kReverse);
    Click(Toolbar(kToolbarBack));
    WaitForScreen(kScreenGameSetup);
    EXPECT_EQ(GAMESETUP.currentcamera, kCameraWire);
    EXPECT_EQ(GAMESETUP.reverseangle, 1);
  });
}

namespace {

using namespace player;

// Pixels of a rectangle that differ between two pictures, and that are near a colour.
struct CardLook {
  int moved, card;
};
CardLook LookOfCard(const platform::Frame& before, const platform::Frame& after, RECT card,
                    uint32_t colour) {
  const auto near = [colour](uint16_t pixel) {
    const int r = (pixel >> 11) << 3, g = ((pixel >> 5) & 63) << 2, b = (pixel & 31) << 3;
    return std::abs(r - int(colour >> 16 & 0xFF)) < 24 &&
           std::abs(g - int(colour >> 8 & 0xFF)) < 24 && std::abs(b - int(colour & 0xFF)) < 24;
  };
  CardLook look{};
  for (int y = card.top + 5; y < card.bottom - 4; ++y)
    for (int x = card.left + 5; x < card.right - 5; ++x) {
      look.moved += after.at(x, y) != before.at(x, y);
      look.card += near(after.at(x, y));
    }
  return look;
}

// Over the match the key players stand in 3D in their teams' cards, idling: the match's first two
// actors are lent to them, and the match's first body is the front end's own. The screen after
// finds the match's actors and bodies as the match left them.
TEST_P(MatchScreens, TheKeyPlayersStandIn3DOverTheMatchAndGiveItsActorsBack) {
  Play(OverTheEnd(GetParam()), [] {
    ASSERT_EQ(feglobal.portraitstyle, 1);
    g_atTheEnd = kScreenKeyPlayers;
    StartAMatch();
    PlayMatchUntil(kScreenKeyPlayers);
    ASSERT_TRUE(g_bInMatch);
    using namespace layouts::keyplyrs;
    // At the clock's own pace: a figure that waits over two seconds of game time for its next
    // frame stands still for it.
    platform::SetClockSpeed(1);
    WaitForFrames(4);
    const std::vector<platform::Frame> frames = NextFrames(2);
    const std::pair<player::Object, int> sides[] = {{kAwayPortrait, 1}, {kHomePortrait, 0}};
    const auto look_of = [&frames](const platform::Frame& later, player::Object portrait,
                                   int side) {
      const SETEAM& team = side == 0 ? MATCHSETUP.home_team : MATCHSETUP.away_team;
      return LookOfCard(frames[0], later, RectOf(portrait), team.TOP);
    };
    // A loaded machine may show the next frames late: look again until both have moved, or long
    // enough for an idle to have shown many times over.
    platform::Frame later;
    for (int waited = 0; waited < 12'000; waited += 600) {
      LetTimePass(600);
      later = Shot("keyplyrs_over_the_match");
      if (std::ranges::all_of(sides, [&](const auto& each) {
            return look_of(later, each.first, each.second).moved > 20;
          }))
        break;
    }
    platform::SetClockSpeed(16);
    for (const auto& [portrait, side] : sides) {
      const SEPLAYER& key =
          side == 0 ? MATCHSETUP.home.players[KEYPLYRS_KeyLine(side)]
                    : MATCHSETUP.away.players[KEYPLYRS_KeyLine(side) - kMatchRosterSize];
      const CardLook look = look_of(later, portrait, side);
      EXPECT_GT(look.card, 100) << "the card of side " << side;
      EXPECT_GT(look.moved, 20) << "the figure of side " << side << " idles";
      // The portraits take their places in the order the screen makes them: the away side first.
      const int object = side == 1 ? 0 : 1;
      EXPECT_EQ(Seen([object] { return ACTOR_Object(object)->player->PLAYERID; }),
                Seen([&key] { return key.PLAYERID; }));
    }
    EXPECT_EQ(Seen([] { return LentNow().body; }), "fehigh3r.bin");
    Click(Toolbar(kToolbarNext));
    WaitForScreen(kScreenGameSetup);
    // Both were noted on the game thread.
    OnGameThread([] {
      for (int i = 0; i < 3; ++i) EXPECT_EQ(g_after.rows[i], g_atEnd.rows[i]) << i;
      EXPECT_EQ(g_after.body, g_atEnd.body);
      EXPECT_NE(g_after.body, "fehigh3r.bin");
    });
  });
}

// Over the match the player of the game is actor 32 in the screen's pose, dressed as the chosen
// player; the screen after finds actor 32 with his own player again.
TEST_P(MatchScreens, ThePlayerOfTheGameStandsForTheChosenPlayerOverTheMatch) {
  Play(OverTheEnd(GetParam()), [] {
    g_atTheEnd = kScreenPlayerOfGame;
    StartAMatch();
    PlayMatchUntil(kScreenPlayerOfGame);
    ASSERT_TRUE(g_bInMatch);
    WaitForFrames(4);
    Shot("plrogame_over_the_match");
    const int16_t chosen = Seen([] { return PLROGAME_Chosen().player.PLAYERID; });
    EXPECT_EQ(Seen([] { return ACTOR_Object(8)->player->PLAYERID; }), chosen);
    EXPECT_EQ(Seen([] { return int(ACTOR_Object(8)->channel[0].clip); }), clip::kPresented);
    Click(Toolbar(kToolbarNext));
    WaitForScreen(kScreenGameSetup);
    OnGameThread([] { EXPECT_EQ(g_after.rows[2], g_atEnd.rows[2]); });
  });
}

}  // namespace
