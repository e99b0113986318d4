// The program's life, from start-up to each of its ends, around a screen of the test's own.

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <string_view>
#include <tuple>

#include "game/base/text_table.h"
#include "game/driver/game_run.h"
#include "game/driver/plain_screen.h"
#include "game/frontend/display_mode.h"
#include "game/frontend/frame.h"
#include "game/frontend/layout/create.h"
#include "game/frontend/layout/popup.h"
#include "game/frontend/layout/toolbar.h"
#include "game/frontend/screen_switch.h"
#include "game/frontend/transition.h"
#include "game/input/user_input.h"
#include "game/league/match/match_teams.h"
#include "game/match/events/match_events.h"
#include "game/match/loop/match_loop.h"
#include "game/match/simulation.h"
#include "game/render/frame/game_frame.h"
#include "game/shell/arena_video.h"
#include "game/shell/dispatcher.h"
#include "game/shell/movie_player.h"
#include "game/state/actor.h"
#include "game/state/ball.h"
#include "game/state/court.h"
#include "game/state/details.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "game/state/replay.h"
#include "game/state/team_record.h"
#include "layouts/endgame.h"
#include "layouts/eqscore.h"
#include "layouts/gintro1on1.h"
#include "layouts/gintro3pt7.h"
#include "layouts/gintro5on5.h"
#include "layouts/gintropractice.h"
#include "layouts/halftime.h"
#include "layouts/options.h"
#include "layouts/pause.h"
#include "layouts/rules5.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/message_box.h"
#include "platform/player_input.h"
#include "platform/window_messages.h"
#include "support/grey_movie.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/font/game_font.h"
#include "vaun/geom/braxel.h"
#include "vaun/net/connection/connection.h"
#include "vaun/texture/dtex.h"
#include "vaun/video/video.h"

namespace {

namespace fs = std::filesystem;
using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

using plain::kButton;

// The plain screen stands in for game set-up and for the standings.
Start Plain(Start start = {}) {
  InstallGame();
  plain::target = kScreenQuit;
  if (!fs::exists(ScratchFolder() / "saves")) plain::WriteLayout();
  start.prepare = [prepare = start.prepare] {
    SCREEN_SetEntry(kScreenGameSetup, plain::Enter);
    SCREEN_SetEntry(kScreenStandings, plain::Enter);
    // The matches here play through the screens that wait for a click at the ends of periods.
    for (const int screen : {kScreenKeyPlayers, kScreenPlayerOfGame, kScreenOneOnOneVictory})
      SCREEN_SetEntry(screen, nullptr);
    if (prepare) prepare();
  };
  return start;
}

void GoTo(int screen) {
  plain::target = screen;
  player::Click(kButton);
}

bool Exists(const char* name) { return fs::exists(ScratchFolder() / name); }

// The exhibition's two sides, for the match that follows.
void LoadTheTeams() {
  player::OnGameThread([] {
    const ScopedLock lock(FELOCK);
    se_load_match_teams(MATCHSETUP.exhibhome, MATCHSETUP.exhibaway);
  });
}

using Program = WithEachDriver;

TEST_P(Program, GoesThroughTheOpeningAndQuits) {
  InstallGame();
  WriteScratchFile("demo/movies/roveduva.pvl", GreyMovie(320, 240, 500).Key(127).Repeat().bytes);
  const auto skip_pictures = [] {
    SCREEN_SetEntry(kScreenLegal, nullptr);
    SCREEN_SetEntry(kScreenLogo, nullptr);
    SCREEN_SetEntry(kScreenTitle, FE_Init);
  };
  Play(Plain({.driver = GetParam(), .screen = kScreenFirstStart, .prepare = skip_pictures}), [] {
    player::WaitForScreen(kScreenGameSetup);
    EXPECT_EQ(SCREEN_GetPrevious(), kScreenTitle);
    player::Shot("plain");
    GoTo(kScreenQuit);
    player::PressKeysUntilExit();
  });
  EXPECT_TRUE(Exists("saves"));
}

TEST_P(Program, NeverLeavesThePlayerOnADeadScreen) {
  // The showcase leads to the title card, which this run leaves out.
  const auto without_card = [] { SCREEN_SetEntry(kScreenGameIntro, nullptr); };
  Play(Plain({.driver = GetParam(), .screen = kScreenStandings, .prepare = without_card}), [] {
    for (const int dead : {+kScreenExtras, 200}) {
      GoTo(dead);
      player::WaitForScreen(kScreenStandings);
      EXPECT_EQ(SCREEN_GetPrevious(), kScreenGameSetup);
    }
    // This one leaves the front end and comes back to it.
    GoTo(kScreenShowcase);
    player::WaitForScreen(kScreenGameSetup);
    EXPECT_EQ(plain::entries, 4);
    EXPECT_TRUE(player::CanClick(kButton));
  });
}

// Waits for the title card before the match, which leads on by itself after three seconds of the
// clock: the clock goes slowly until the card is drawn, and stands still while it is read, however
// long a slow build takes to answer. The match is then played fast.
void SeeTheTitleCard(const std::string& shot, const std::function<void()>& read) {
  platform::SetClockSpeed(0.25);
  GoTo(kScreenGameIntro);
  player::WaitUntil("the title card", [] { return SCREEN_GetCurrent() == kScreenGameIntro; });
  player::WaitForFrames(4);
  platform::SetClockSpeed(0);
  player::Shot(shot);
  read();
  platform::SetClockSpeed(16);
}

// A match of 30-second quarters between two of the shipped teams, from the front end through the
// title card and back to it.
TEST_P(Program, PlaysAMatchBetweenTwoPassesOfTheFrontEnd) {
  Play(Plain({.driver = GetParam(), .clock_speed = 16}), [] {
    const int timeout = CONNpackettimeout;
    GAMESETUP.quarter = 11;
    LoadTheTeams();
    SeeTheTitleCard("intro_5on5", [] {
      namespace card = layouts::gintro5on5;
      const SELOCATION& arena = MATCHSETUP.home_team.location;
      EXPECT_EQ(player::TextOf(card::kTitle),
                std::string("Live from ") + arena.STADIUM + ", " + arena.CITY);
      for (const int rank : {card::kHomeOverall, card::kAwayScoring, card::kAwayRebounding})
        EXPECT_THAT(player::TextOf(rank), ContainsRegex("^([0-9]+(st|nd|rd|th)|N/A)$"));
      EXPECT_EQ(player::TextOf(card::kAwayReboundingLabel), "Rebounding");
    });
    // The front end comes back once the match is over.
    player::PlayMatchUntil(kScreenGameSetup);
    EXPECT_EQ(CONNpackettimeout, timeout) << "the long time-out lasts while the match loads";
    EXPECT_FALSE(g_bInMatch);
    EXPECT_TRUE(MATCH_IsOver());
    EXPECT_GT(MATCHGLOBALS.tick, 4u * 30 * kMatchTicksPerSecond);
    EXPECT_NE(TEAMRECS[0].score, TEAMRECS[1].score);
    EXPECT_EQ(plain::entries, 2);
    EXPECT_TRUE(player::CanClick(kButton));
  });
}

// The request with which a user quit the match before is that match's alone.
TEST(Program, AMatchAfterOneThatWasQuitPlaysToItsEnd) {
  Play(Plain({.driver = "rastsz", .clock_speed = 16}), [] {
    GAMESETUP.quarter = 11;
    player::OnGameThread([] {
      const ScopedLock lock(FELOCK);
      se_load_match_teams(MATCHSETUP.exhibhome, MATCHSETUP.exhibaway);
      GAMESETUP.matchend = kMatchEndRequested;
    });
    GoTo(kScreenGameIntro);
    player::PlayMatchUntil(kScreenGameSetup);
    EXPECT_TRUE(MATCH_IsOver());
    EXPECT_GT(MATCHGLOBALS.tick, 4u * 30 * kMatchTicksPerSecond);
  });
}

// One-on-one to 11 on the playground, 765 at home against 350, and back to the set-up.
TEST_P(Program, PlaysOneOnOneToItsPointsAndGoesBack) {
  Play(Plain({.driver = GetParam(), .clock_speed = 16}), [] {
    GAMESETUP.mode = kModeOneOnOne;
    GAMESETUP.oneonone = true;
    GAMESETUP.ptstowin = 11;
    GAMESETUP.oneononeplr2 = 765;
    GAMESETUP.oneononeplr1 = 350;
    LoadTheTeams();
    EXPECT_EQ(MATCHSETUP.home.players[0].PLAYERID, 765);
    EXPECT_EQ(MATCHSETUP.away.players[0].PLAYERID, 350);
    SeeTheTitleCard("intro_1on1", [] {
      namespace card = layouts::gintro1on1;
      EXPECT_THAT(player::TextOf(card::kHomeName), HasSubstr(MATCHSETUP.home.players[0].NAME));
      EXPECT_THAT(player::TextOf(card::kAwayName), HasSubstr(MATCHSETUP.away.players[0].NAME));
    });
    player::PlayMatchUntil(kScreenGameSetup);
    EXPECT_TRUE(MATCH_IsOver());
    // A basket from beyond the arc counts two, so the winner may end on 12.
    const int winner = std::max(TEAMRECS[0].score, TEAMRECS[1].score);
    EXPECT_TRUE(winner == 11 || winner == 12) << winner;
  });
}

// The front end's renderer gives back the ball's models and textures as it stops, and what pointed
// at them with them: a match frame drawn before the next start finds no ball to draw.
TEST_P(Program, AFrameDrawnAfterTheFrontEndStopsReadsNothingThatItFreed) {
  Play(Plain({.driver = GetParam()}), [] {
    player::OnGameThread([] {
      const ScopedLock lock(FELOCK);
      static ACTOR ball;
      ball = {};
      ball.kind = kActorBall;
      ball.id = ball.slot = kFirstBallObject;
      ACTORTABLE[kBallActorSlot] = &ball;
      BALLS[0] = {};
      BALLS[0].actor = &ball;
      BALLS[0].holder = kNobody;
      FE_Shutdown();
      MATCHGLOBALS.drawflag = 1;
      Draw_GameFrame();
      ACTORTABLE[kBallActorSlot] = nullptr;
      BALLS[0] = {};
      FE_Init();
    });
    player::WaitForFrames(2);
  });
}

// Two matches in one run, on the card, whose details light the players and the ball every frame:
// the second is set up, drawn and played to its end after the first, whether that was quit from
// the pause menu or played out.
enum class MatchKind { kFiveOnFive, kOneOnOne };

struct TwoMatches {
  const char* name;
  MatchKind first;
  bool quit_first;
  MatchKind second;
};

constexpr double kFastClock = 16;

void SetUpMatch(MatchKind kind) {
  const bool one_on_one = kind == MatchKind::kOneOnOne;
  GAMESETUP.mode = one_on_one ? kModeOneOnOne : kModeExhibition;
  GAMESETUP.oneonone = one_on_one;
  GAMESETUP.ptstowin = 3;
  GAMESETUP.oneononeplr2 = 765;
  GAMESETUP.oneononeplr1 = 350;
  GAMESETUP.quarter = 11;
  LoadTheTeams();
}

// The matches whose loop has run to its end in this run.
std::atomic<int> g_matches_ended = 0;

// The loop ends before it shows the replay that the match's last dead ball asked for, as a high
// rated basket that wins a one-on-one does: each match here is left with one asked for, which the
// next must not show.
void CountTheMatches(MatchEvent event, int, int, int) {
  if (event != kEventAfterLoop) return;
  ++g_matches_ended;
  REPLAYDATA.autoreplay = 1;
}

// A one-on-one stops at no screen before its end, so on a slow build the click into it may come
// back only once the front end is idle again after it: the match is counted, not watched for.
void PlayOut(MatchKind kind) {
  SetUpMatch(kind);
  const int ended = g_matches_ended;
  GoTo(kScreenGameIntro);
  player::PlayMatchUntil(kScreenGameSetup);
  EXPECT_EQ(g_matches_ended, ended + 1) << "a match was played";
  EXPECT_TRUE(MATCH_IsOver());
  EXPECT_NE(TEAMRECS[0].score, TEAMRECS[1].score);
}

// The keyboard's player pauses, in real time so that the script finds the match in play. The click
// into the match may come back only after the tip-off on a slow build, so the clock is real until
// then; the introduction goes by fast once the script is back, and so does the pause menu.
constexpr int kKeyboardController = 2;
constexpr int kScanEscape = 0x01;  // the first keyboard player's pause

void QuitFromThePauseMenu(MatchKind kind) {
  SetUpMatch(kind);
  GAMESETUP.ctrlside[kKeyboardController] = kSideHome;
  platform::SetClockSpeed(1);
  GoTo(kScreenGameIntro);
  platform::SetClockSpeed(kFastClock);
  player::WaitUntil("the tip-off", [] { return GAME_TicksPlayed() > 0; });
  platform::SetClockSpeed(1);
  const uint32_t tip_off = GAME_TicksPlayed();
  player::WaitUntil("play",
                    [tip_off] { return GAME_TicksPlayed() > tip_off + 2 * kMatchTicksPerSecond; });
  platform::PressKey(kScanEscape);
  player::WaitForScreen(kScreenPause);
  platform::ReleaseKey(kScanEscape);
  platform::SetClockSpeed(kFastClock);
  player::PickFromList(player::Toolbar(kToolbarMain), 1);  // after the grudge match
  if (player::CanClick(kPopupYes)) player::Click(kPopupYes);
  player::WaitForScreen(kScreenGameSetup);
  EXPECT_FALSE(g_bInMatch);
  EXPECT_FALSE(MATCH_IsOver()) << "it was left part way";
  GAMESETUP.ctrlside[kKeyboardController] = kSideNone;
}

constexpr TwoMatches kTwoMatches[] = {
    {"QuitThenOneOnOne", MatchKind::kFiveOnFive, true, MatchKind::kOneOnOne},
    {"QuitThenAnother", MatchKind::kFiveOnFive, true, MatchKind::kFiveOnFive},
    {"OneOnOneThenFiveOnFive", MatchKind::kOneOnOne, false, MatchKind::kFiveOnFive},
    {"Rematch", MatchKind::kFiveOnFive, false, MatchKind::kFiveOnFive},
};

using TwoMatchesInARun = testing::TestWithParam<TwoMatches>;

TEST_P(TwoMatchesInARun, TheSecondPlaysToItsEndAfterTheFirst) {
  static TwoMatches matches;
  matches = GetParam();
  Start start = Plain({.driver = "rastd6z", .clock_speed = kFastClock});
  start.prepare = [prepare = start.prepare] {
    prepare();
    MATCHEVENT_SetListener(CountTheMatches);
  };
  Play(start, [] {
    if (matches.quit_first)
      QuitFromThePauseMenu(matches.first);
    else
      PlayOut(matches.first);
    PlayOut(matches.second);
    EXPECT_GT(GAME_FramesDrawn(), 0u) << "the second match was drawn";
  });
}

INSTANTIATE_TEST_SUITE_P(Each, TwoMatchesInARun, testing::ValuesIn(kTwoMatches),
                         [](const auto& test) { return test.param.name; });

TEST_P(Program, SurvivesTheBackgroundAndClosesInATransition) {
  Play(Plain({.driver = GetParam(), .switches = ""}), [] {
    for (const auto leave :
         {+[](bool away) { platform::FocusMainWindow(!away); }, platform::MinimiseMainWindow}) {
      leave(true);
      player::LetTimePass(500);
      leave(false);
      player::WaitUntilIdle();
    }
    platform::SetClockSpeed(1);
    player::OnWindowThread(
        [] { FE_StartTransitionOut(plain::Leave, 5, kWipeOutToTop, kLayoutScreen); });
    player::WaitForFrames(1);
  });
}

// The button, the toolbar's "back" and the dialog's "no" are all object 0.
TEST_P(Program, TheDriverTellsScreenToolbarAndDialogApart) {
  Play(Plain({.driver = GetParam()}), [] {
    static std::atomic<int> answer = -1;
    player::OnWindowThread([] {
      TOOLBAR_Load();
      const ButtonCallback ask = [](KOVBUTTONDATA*, int code) {
        if (code == BM_CLICK)
          POPUP_Show(
              kPopupYesNo, true, [](int a) { answer = a; }, 1, "Sure?");
      };
      TOOLBAR_Setup(ask, nullptr, nullptr);
      LAYMAN_EnableLayout(plain::Layout());
    });
    player::Click(player::Toolbar(kToolbarBack));
    player::Shot("plain_dialog");
    player::Click(kPopupNo);
    EXPECT_EQ(answer, kPopupNo);
    EXPECT_EQ(player::TextOf(kButton), TEXT_Get("GLOBALTXT_LOADING"));
  });
}

// The screens over a suspended match: each of their menus and back, and the way back into the
// match, which is then played to its end. In English and German, for their pictures.
class InGameScreens : public testing::TestWithParam<Language> {
 protected:
  static void LoadTeams() {
    GAMESETUP.quarter = 11;
    LoadTheTeams();
  }

  // Into the match and through it, back to the test's screen.
  static void GoOnWithTheMatch() {
    player::Click(player::Toolbar(kToolbarNext));
    player::PlayMatchUntil(kScreenGameSetup);
    EXPECT_TRUE(MATCH_IsOver());
  }
};

TEST_P(InGameScreens, PauseOpensItsMenusAndGoesBackToTheMatch) {
  Play(Plain({.driver = "rastsz", .language = GetParam(), .clock_speed = 16}), [] {
    LoadTeams();
    TEAMRECS[0].timeouts = 3;
    TEAMRECS[1].timeouts = 1;
    namespace pause = layouts::pause;
    GoTo(kScreenPause);
    player::WaitForScreen(kScreenPause);
    player::Shot("pause");
    if (feglobal.language == kEnglish) {
      EXPECT_EQ(player::TextOf(pause::kHomeTimeoutButton), "Home time-out (3 left)");
      EXPECT_EQ(player::TextOf(pause::kAwayTimeoutButton), "Away time-out (1 left)");
    }
    EXPECT_FALSE(player::CanClick(pause::kHomeTimeoutButton));
    EXPECT_FALSE(player::CanClick(player::Toolbar(kToolbarBack)));
    player::Click(pause::kOptionsButton);
    player::WaitForScreen(kScreenOptions);
    player::Click(layouts::options::kOkButton);
    player::WaitForScreen(kScreenPause);
    player::Click(pause::kRulesButton);
    player::WaitForScreen(kScreenRules);
    player::Click(layouts::rules5::kOkButton);
    player::WaitForScreen(kScreenPause);
    GoOnWithTheMatch();
  });
}

TEST_P(InGameScreens, HalfTimeAsksBeforeTheMatchIsLeftAndGoesOn) {
  Play(Plain({.driver = "rastsz", .language = GetParam(), .clock_speed = 16}), [] {
    LoadTeams();
    namespace half = layouts::halftime;
    GoTo(kScreenHalftime);
    player::WaitForScreen(kScreenHalftime);
    player::Shot("halftime");
    // The locker room has no way back into the match.
    EXPECT_FALSE(player::CanClick(half::kLockerRoomButton));
    player::Click(half::kQuitButton);
    player::Shot("halftime_quit");
    player::Click(kPopupNo);
    EXPECT_EQ(SCREEN_GetCurrent(), kScreenHalftime);
    EXPECT_EQ(GAMESETUP.matchend, 0);
    player::Click(half::kOptionsButton);
    player::WaitForScreen(kScreenOptions);
    player::Click(layouts::options::kOkButton);
    player::WaitForScreen(kScreenHalftime);
    GoOnWithTheMatch();
  });
}

TEST_P(InGameScreens, TheEndOfAPeriodShowsTheScoreAndGoesOnAndTheEndOfTheGameFollows) {
  Play(Plain({.driver = "rastsz", .language = GetParam(), .clock_speed = 16}), [] {
    LoadTeams();
    TEAMRECS[0].score = 24;
    TEAMRECS[1].score = 19;
    MATCHGLOBALS.period = kOvertimePeriod;
    MATCHGLOBALS.overtimes = 1;
    namespace eq = layouts::eqscore;
    GoTo(kScreenEqualScore);
    player::WaitForScreen(kScreenEqualScore);
    player::Shot("eqscore");
    EXPECT_THAT(player::TextOf(eq::kHomeScore), HasSubstr("24"));
    EXPECT_THAT(player::TextOf(eq::kAwayScore), HasSubstr("19"));
    if (feglobal.language == kEnglish) {
      EXPECT_EQ(player::TextOf(eq::kHeading), "On the air: end of overtime 1");
    }
    EXPECT_FALSE(player::CanClick(player::Toolbar(kToolbarBack)));
    // The match that follows begins at its start.
    MATCHGLOBALS.period = 0;
    MATCHGLOBALS.overtimes = 0;
    GoOnWithTheMatch();
    GoTo(kScreenEndGame);
    player::WaitForScreen(kScreenEndGame);
    player::Shot("endgame");
    namespace end = layouts::endgame;
    EXPECT_THAT(player::TextOf(end::kHomeScore), HasSubstr(std::to_string(TEAMRECS[0].score)));
    EXPECT_THAT(player::TextOf(end::kAwayScore), HasSubstr(std::to_string(TEAMRECS[1].score)));
    EXPECT_FALSE(player::TextOf(end::kHomeName).empty());
    EXPECT_FALSE(player::CanClick(player::Toolbar(kToolbarBack))) << "no player of the game yet";
  });
}

// The shoot-out's card shows each of seven shooters with his name under where they shoot, and a
// count of shooters that no card has goes on to the round without one; the practice card names its
// player.
TEST_P(InGameScreens, TheTitleCardsOfTheShootoutAndOfPracticeNameTheirPlayers) {
  const auto later = [] { SCREEN_SetEntry(kScreenThreePointRound, plain::Enter); };
  Play(Plain({.driver = "rastsz", .language = GetParam(), .clock_speed = 16, .prepare = later}),
       [] {
         LoadTeams();
         GAMESETUP.mode = kModeThreePoint;
         MATCHSETUP.shootout_contestant_count = 7;
         for (int i = 0; i < 7; ++i) ShootoutContestants[i].player = MATCHSETUP.home.players[i];
         SeeTheTitleCard("intro_3pt7", [] {
           namespace card = layouts::gintro3pt7;
           // The shipped league has no arena for the shoot-out.
           EXPECT_THAT(player::TextOf(card::kTitle), ContainsRegex("Roveduva"));
           for (int i = 0; i < 7; ++i)
             EXPECT_THAT(player::TextOf(card::kName1 + i),
                         HasSubstr(MATCHSETUP.home.players[i].NAME));
         });
         player::WaitForScreen(kScreenThreePointRound);

         MATCHSETUP.shootout_contestant_count = 9;
         const int shown = plain::entries;
         GoTo(kScreenGameIntro);
         player::WaitUntil("the round", [shown] { return plain::entries > shown; });
         EXPECT_EQ(SCREEN_GetCurrent(), kScreenThreePointRound);
         EXPECT_EQ(SCREEN_GetPrevious(), kScreenGameIntro);

         GAMESETUP.mode = kModePractice;
         MATCHSETUP.practiceplayer = MATCHSETUP.away.players[0].PLAYERID;
         SeeTheTitleCard("intro_practice", [] {
           EXPECT_THAT(player::TextOf(layouts::gintropractice::kName),
                       HasSubstr(MATCHSETUP.away.players[0].NAME));
         });
         player::WaitUntil("the practice", [] { return g_bInMatch.load(); });
       });
}

INSTANTIATE_TEST_SUITE_P(Each, InGameScreens, testing::Values(kEnglish, kGerman),
                         [](const auto& test) {
                           return test.param == kEnglish ? "English" : "German";
                         });

PLAY_WITH_EACH_DRIVER(Program);

TEST(ArenaVideo, LoopsInTheVideoTexture) {
  InstallGame();
  WriteScratchFile("demo/movies/loop.pvl", GreyMovie(32, 32, 500).Key(0).Key(127).Key(0).bytes);
  Play(Plain({.clock_speed = 4}), [] {
    DTEX_Texture* texture;
    player::OnGameThread([&] {
      texture = DTEX_create(256, 256, TEXTURE_RGB_565, PALETTE_NONE, 0, "video");
      VIDEO_settexture(texture);
      DETAILSVARS.jumbotron = true;
      ARENAVIDEO_Play("loop.pvl");
    });
    const auto is_lit = [&] {
      DTEX_LockInfo lock;
      bool lit;
      player::OnGameThread([&] {
        ARENAVIDEO_Update();
        DTEX_lock(texture, &lock);
        lit = *static_cast<uint16_t*>(lock.pixels) > 0x4000;
        DTEX_unlock(texture);
      });
      return lit;
    };
    for (const bool lit : {true, false, true})
      player::WaitUntil("the next picture", [&] { return is_lit() == lit; });
    player::OnGameThread(ARENAVIDEO_Stop);
  });
}

TEST(Closing, EndsTheGameWhileItIsMinimised) {
  Play(Plain(), [] {
    platform::MinimiseMainWindow(true);
    platform::WaitUntilMessagesHandled();
  });
}

TEST(Closing, EndsTheIntroWhichNoKeyDoes) {
  InstallGame();
  GreyMovie movie(320, 240, 1000);
  for (int second = 0; second < 60; ++second) movie.Key(127);
  WriteScratchFile("demo/movies/roveduva.pvl", movie.bytes);
  Play({.screen = kScreenFirstStart}, [] {
    player::WaitUntil("the picture", [] {
      const platform::Frame frame = platform::ShownFrame();
      return Movie_IsPlaying() && !frame.pixels.empty() && frame.at(630, 470) >> 11 == 31;
    });
    platform::TapKey(platform::KeyOf(VK_SPACE));
    platform::WaitUntilMessagesHandled();
    player::LetTimePass(500);
    EXPECT_TRUE(Movie_IsPlaying());
  });
}

TEST(StartUp, TakesTheLanguageFromTheInstallAndKeepsIt) {
  const auto expect_french = [] { EXPECT_EQ(feglobal.language, kFrench); };
  Play(Plain({.language = kFrench}), expect_french);
  Play(Plain(), expect_french);
}

TEST(StartUp, ASecondCopyEndsAtOnce) {
  const Ending first = Play(Plain(), [] {
    EXPECT_EQ(std::system((ScratchFolder() / "kovwin").c_str()), 0);
    player::WaitUntilIdle();
  });
  EXPECT_THAT(first.messages, HasSubstr("Kov Zuno 2000 is already running."));
}

struct Damage {
  const char* name;
  const char* file;
  const char* content;  // null removes the file
  const char* message;
};

constexpr Damage kDamages[] = {
    {"NoInstallTable", "install.dat", nullptr, "Please run SETUP from your CD."},
    {"BadInstallTable", "install.dat", "hd csv csv\n", "INSTALL.DAT corrupted."},
    {"CutInstallTable", "install.dat", "HD dbdata dbdata\nHD csv csv\n", "INSTALL.DAT corrupted."},
    {"NoTexts", "demo/csv/global.csv", nullptr, "global.csv"},
    {"CutClips", "demo/anims/feanim.bin", "KZCB\1", "feanim.bin"},
    {"CutFaceClips", "demo/anims/fanimnul.bin", "KZFB", "fanimnul.bin"},
    {"BadTexts", "demo/csv/global.csv", "KEY,\"a\"b", "invalid quotes"},
    {"BadDriver", "braxd/rastd6z.dll", "junk", "unable to start the display with braxd"},
    {"BadPicture", "demo/textart/1legal.fsh", "junk", "1legal.fsh"},
    {"BadArchive", "demo/logos/logos.viv", "junk", "logos.viv"},
    {"NoSchedule", "demo/origdb/SEASONL.DBF", nullptr, "SEASONL.DBF"},
    {"NoTemporaryFolder", "kovtemp", "a file", "Unable to create KOVTEMP directory."},
    {"NoControls", "Controls.dll", nullptr, "Could not load CTRLS.DLL"},
    {"NoFonts", "quillet.dll", nullptr, "quillet"},
    {"BadFonts", "quillet.dll", "junk", "quillet"},
    {"NoLayout", "demo/layouts/plain.lay", nullptr, "plain.lay"},
    {"BadLayout", "demo/layouts/plain.lay", "junk", "numobj"},
};

using DamagedInstall = testing::TestWithParam<Damage>;

TEST_P(DamagedInstall, GivesItsMessageAndAFailureCode) {
  const Start start = Plain({.exit_code = 1});
  const Damage& damage = GetParam();
  fs::remove(ScratchFolder() / damage.file);
  if (damage.content) WriteScratchFile(damage.file, damage.content);
  EXPECT_THAT(Play(start).messages, HasSubstr(damage.message));
}

INSTANTIATE_TEST_SUITE_P(Each, DamagedInstall, testing::ValuesIn(kDamages),
                         [](const auto& test) { return test.param.name; });

// The shipped files, as a failed copy leaves them.
struct Mishap {
  const char* name;
  const char* file;
  void (*spoil)(std::string& bytes);
  const char* message;
};

void CutShort(std::string& bytes) { bytes.resize(bytes.size() / 8); }
void ZeroTheEnd(std::string& bytes) { std::fill(bytes.begin() + bytes.size() / 2, bytes.end(), 0); }
void ZeroAll(std::string& bytes) { std::ranges::fill(bytes, 0); }

// Only Controls.dll draws with the banners' font, through its own copy of the runtime.
template <int kSlot>
void SpoilFont(std::string& bytes) {
  size_t at = 0;
  for (int slot = 0; slot <= kSlot; ++slot) at = bytes.find("FNTF", at) + 4;
  std::fill_n(bytes.begin() + at, 64, 0xFF);
}

constexpr Mishap kMishaps[] = {
    {"CutFonts", "quillet.dll", CutShort, "Could not load quillet.dll"},
    {"SmallFont", "quillet.dll", SpoilFont<kFontSmall>, "FNT_KOVSMALL from quillet.dll"},
    {"BannerFont", "quillet.dll", SpoilFont<kFontBanner>, "FNT_KOVBANNER from quillet.dll"},
    {"CutLayout", "demo/layouts/gsetup.lay", CutShort, "type == LAYMANOBJ_"},
    {"ZeroedDialog", "demo/layouts/popup.lay", ZeroAll, "numobj"},
    {"ZeroedTexts", "demo/csv/gsetup.csv", ZeroTheEnd, "parse error in file \"gsetup.csv\""},
};

using SpoiledFile = testing::TestWithParam<Mishap>;

TEST_P(SpoiledFile, GivesItsMessageAndAFailureCode) {
  InstallGame();
  const Mishap& mishap = GetParam();
  std::string bytes = ReadScratchText(mishap.file);
  mishap.spoil(bytes);
  fs::remove(ScratchFolder() / mishap.file);
  WriteScratchFile(mishap.file, bytes);

  const Ending ending =
      Play({.screen = kScreenFirstStart, .switches = "WINDOW HOST", .exit_code = 1}, [] {
        player::EndWith([] {
          player::WaitForScreen(kScreenGameSetup);
          player::OnWindowThread([] { POPUP_Show(kPopupYesNo, true, nullptr, 1, "Sure?"); });
        });
      });
  EXPECT_THAT(ending.messages, HasSubstr(mishap.message));
}

INSTANTIATE_TEST_SUITE_P(Each, SpoiledFile, testing::ValuesIn(kMishaps),
                         [](const auto& test) { return test.param.name; });

// ---- The league's tables at the start

// How a table comes to harm: a copy cut short, a file emptied, a count that its length belies.
struct TableDamage {
  const char* name;
  void (*spoil)(std::string& bytes);
};

constexpr TableDamage kTableDamages[] = {
    {"Cut", [](std::string& bytes) { bytes.resize(bytes.size() / 2); }},
    {"Emptied", [](std::string& bytes) { bytes.clear(); }},
    {"Flipped", [](std::string& bytes) { bytes[4] = static_cast<char>(~bytes[4]); }},
};

constexpr const char* kLeagueSet[] = {"PLAYERS", "TEAMS", "CAREER", "TMCAREER", "DAILYNWS"};

// As the player finds it under the game's folder, and as the messages name it.
std::string AsNamed(std::string file) {
  std::ranges::replace(file, '/', '\\');
  return file;
}

size_t CountOf(const std::string& text, std::string_view word) {
  size_t count = 0;
  for (size_t at = text.find(word); at != text.npos; at = text.find(word, at + 1)) ++count;
  return count;
}

// Of the working tables a fresh install has only those that no reset touches.
Start FreshInstall(bool with_saved_league, int exit_code = 0) {
  const Start start = Plain({.exit_code = exit_code});
  for (const auto& entry : fs::directory_iterator(ScratchFolder() / "demo/dbdata")) {
    const std::string name = entry.path().filename();
    if (name != "USERS.DBF" && name != "RTGXREF.DBF") fs::remove(entry.path());
  }
  if (with_saved_league) {
    for (const std::string table : kLeagueSet)
      WriteScratchFile("saves/DEFAULT/" + table + ".DBF",
                       ReadScratchText("demo/origdb/" + table + ".DBF"));
  }
  return start;
}

std::string Spoil(const std::string& file, const TableDamage& damage) {
  std::string bytes = ReadScratchText(file);
  damage.spoil(bytes);
  fs::remove(ScratchFolder() / file);
  WriteScratchFile(file, bytes);
  return bytes;
}

TEST(StartUp, AFreshInstallWithASavedLeagueMakesItsMissingTablesInSilence) {
  for (const bool saved : {true, false}) {
    const Ending ending = Play(FreshInstall(saved), [] {});
    EXPECT_THAT(ending.messages, Not(HasSubstr("damaged"))) << ending.messages;
    for (const std::string table : {"SCHOOLS", "LOCATION", "INJURY", "GMRESULT", "PLAYSTAT"})
      EXPECT_TRUE(ReadScratchText("demo/dbdata/" + table + ".DBF") ==
                  ReadScratchText("demo/origdb/" + table + ".DBF"))
          << table << " is not the shipped table";
  }
}

// A damaged table of the working folder or of the saved league is named, as the player finds it,
// once; the game goes on, and what was the player's is kept. The working tables are each mended on
// their own, so they are spoiled together; of a saved league only the first damaged table is named.
void ExpectEachNamedAndTheGameGoesOn(std::span<const char* const> files,
                                     const TableDamage& damage) {
  const Start start = FreshInstall(/*with_saved_league=*/true);
  std::vector<std::string> damaged;
  for (const std::string name : files) {
    // As an earlier start made it.
    if (name.starts_with("demo/dbdata/") && !fs::exists(ScratchFolder() / name))
      WriteScratchFile(name, ReadScratchText("demo/origdb/" + name.substr(12)));
    damaged.push_back(Spoil(name, damage));
  }
  const Ending ending = Play(start, [] {});
  EXPECT_EQ(CountOf(ending.messages, "damaged"), files.size()) << ending.messages;
  EXPECT_THAT(ending.messages, Not(HasSubstr("C:\\GAME")));
  for (size_t index = 0; index < files.size(); ++index) {
    const std::string name = files[index];
    EXPECT_EQ(CountOf(ending.messages, " " + AsNamed(name) + " "), 1u)
        << name << " is not named once\n"
        << ending.messages;
    if (name.starts_with("saves/")) {
      EXPECT_TRUE(ReadScratchText(name) == damaged[index]) << "the saved table was changed";
    } else {
      EXPECT_TRUE(ReadScratchText(name) == ReadScratchText("demo/origdb/" + name.substr(12)))
          << name << " is not the shipped table";
    }
    if (name.ends_with("USERS.DBF")) {
      EXPECT_TRUE(ReadScratchText("demo/dbdata/USERS.BAD") == damaged[index]) << "not kept aside";
    }
  }
}

constexpr const char* kWorkingTables[] = {"demo/dbdata/SCHOOLS.DBF", "demo/dbdata/LOCATION.DBF",
                                          "demo/dbdata/INJURY.DBF", "demo/dbdata/GMRESULT.DBF",
                                          "demo/dbdata/USERS.DBF"};

using DamagedWorkingTables = testing::TestWithParam<TableDamage>;

TEST_P(DamagedWorkingTables, AreEachNamedOnceAndTheGameGoesOn) {
  ExpectEachNamedAndTheGameGoesOn(kWorkingTables, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Each, DamagedWorkingTables, testing::ValuesIn(kTableDamages),
                         [](const auto& test) { return test.param.name; });

using DamagedTable = testing::TestWithParam<std::tuple<const char*, TableDamage>>;

TEST_P(DamagedTable, IsNamedAloneAndTheGameGoesOn) {
  const auto& [file, damage] = GetParam();
  ExpectEachNamedAndTheGameGoesOn(std::array{file}, damage);
}

constexpr const char* kSavedTables[] = {"saves/DEFAULT/PLAYERS.DBF", "saves/DEFAULT/TEAMS.DBF",
                                        "saves/DEFAULT/CAREER.DBF", "saves/DEFAULT/TMCAREER.DBF",
                                        "saves/DEFAULT/DAILYNWS.DBF"};

std::string NameOfTableCase(const std::string& file, const char* damage) {
  std::string name = file.substr(0, file.find('.')) + damage;
  std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
  return name;
}

INSTANTIATE_TEST_SUITE_P(Each, DamagedTable,
                         testing::Combine(testing::ValuesIn(kSavedTables),
                                          testing::ValuesIn(kTableDamages)),
                         [](const auto& test) {
                           return NameOfTableCase(std::get<0>(test.param),
                                                  std::get<1>(test.param).name);
                         });

// A fresh install without a saved league copies every shipped table that the start uses, the
// profiles too where it has none; a damaged one ends the game by its own name before it is copied.
using DamagedShippedTable = testing::TestWithParam<std::tuple<const char*, TableDamage>>;

TEST_P(DamagedShippedTable, EndsTheGameByItsNameBeforeItIsCopied) {
  const auto& [table, damage] = GetParam();
  const Start start = FreshInstall(/*with_saved_league=*/false, /*exit_code=*/1);
  fs::remove(ScratchFolder() / "demo/dbdata/USERS.DBF");
  const std::string damaged = Spoil("demo/origdb/" + std::string(table) + ".DBF", damage);
  const Ending ending = Play(start);
  EXPECT_EQ(CountOf(ending.messages, "damaged"), 1u) << ending.messages;
  EXPECT_THAT(ending.messages,
              HasSubstr("demo\\origdb\\" + std::string(table) + ".DBF, which came with the game"));
  for (const auto& entry : fs::directory_iterator(ScratchFolder() / "demo/dbdata")) {
    const std::string name = entry.path().lexically_relative(ScratchFolder());
    if (entry.file_size() == damaged.size()) {
      EXPECT_TRUE(ReadScratchText(name) != damaged) << name << " holds the damaged table";
    }
  }
}

constexpr const char* kStartsShippedTables[] = {"PLAYERS",  "TEAMS",    "CAREER",   "TMCAREER",
                                                "DAILYNWS", "SCHOOLS",  "LOCATION", "INJURY",
                                                "PLAYSTAT", "GMRESULT", "SEASONL",  "USERS"};

INSTANTIATE_TEST_SUITE_P(Each, DamagedShippedTable,
                         testing::Combine(testing::ValuesIn(kStartsShippedTables),
                                          testing::ValuesIn(kTableDamages)),
                         [](const auto& test) {
                           return std::string(std::get<0>(test.param)) +
                                  std::get<1>(test.param).name;
                         });

TEST(Joystick, WorksTheMenusAsEnterAndEscape) {
  Play(Plain(), [] {
    platform::Joystick pad;
    platform::PlugJoystick(pad);
    player::WaitUntil("the pad", [] { return USERINPUT_DeviceInfo(kDeviceJoystick); });
    const auto hold = [&](uint32_t buttons, int key) {
      pad.buttons = buttons;
      platform::UpdateJoystick(0, pad);
      player::WaitUntil("its key", [key] { return GetKeyState(key) < 0; });
    };
    hold(0b01, VK_RETURN);
    hold(0b10, VK_ESCAPE);
    EXPECT_GE(GetKeyState(VK_RETURN), 0);
    platform::UnplugJoystick(0);
    player::WaitUntil("the key to be let go", [] { return GetKeyState(VK_ESCAPE) >= 0; });
  });
}

TEST(DisplayMode, MayChangeInTheMiddleOfATransition) {
  Play(Plain({.clock_speed = 2}), [] {
    for (const int mode : {2, 1}) {
      player::OnGameThread([mode] {
        MATCHSETUP.screentransitions = true;
        FE_StartTransitionOut(plain::Leave, kScreenGameSetup, kWipeOutSpin, kLayoutScreen);
        FE_SetPendingMode(mode, false);
      });
      player::WaitForScreen(kScreenGameSetup);
      EXPECT_EQ(player::Shot("new_mode").width, g_braxel.about()->modes[mode].width);
    }
    EXPECT_EQ(plain::entries, 3);
    EXPECT_TRUE(player::CanClick(kButton));
  });
}

TEST(Screenshot, IsSavedByF12) {
  Play(Plain(), [] {
    player::LetTimePass(2000);  // a key on its own, not the end of a typed word
    player::Press(VK_F12);
  });
  EXPECT_GT(ReadScratchBytes("screenshots/scrn000.tga").size(), 640u * 480);
}

TEST(FatalError, IsShownWithItsSourceFromEitherThreadAndUnderTheLock) {
  for (const auto run_on : {player::OnGameThread, player::OnWindowThread}) {
    const Ending ending = Play(Plain({.exit_code = 1}), [run_on] {
      player::EndWith([run_on] {
        run_on([] {
          const ScopedLock lock(FELOCK);
          ERROR_report("Out of %s", "luck");
        });
      });
    });
    EXPECT_THAT(ending.messages,
                ContainsRegex("Abort Message: Out of luck\n\nFile:\t.*program_test.cpp\nLine:\t"));
  }
}

TEST(FatalError, AFailedAssertionEndsTheGameUnderTheLock) {
  const Ending ending = Play(Plain({.exit_code = 1}), [] {
    player::EndWith([] {
      player::OnGameThread([] {
        const ScopedLock lock(FELOCK);
        ASSERT(plain::entries == 0);
      });
    });
  });
  EXPECT_THAT(ending.messages, HasSubstr("Abort Message: Assertion Failed: plain::entries == 0"));
}

Ending Crash(void (*run_on)(const std::function<void()>&), std::function<void()> prepare = {}) {
  return Play(Plain({.prepare = prepare, .exit_code = 1}), [run_on] {
    player::EndWith([run_on] {
      run_on([] {
        GAMESETUP.ptstowin = 21;
        static constexpr char kReadOnly[] = "read-only";
        *const_cast<volatile char*>(kReadOnly) = 0;
      });
    });
  });
}

TEST(Crash, WritesNumberedDumpsThatCanBeLoaded) {
  EXPECT_THAT(Crash(player::OnGameThread).messages,
              HasSubstr("Dump file saved to C:\\GAME\\KOVDUMP.000"));
  Crash(player::OnWindowThread);

  const std::string dump = ReadScratchText("KOVDUMP.001");
  ASSERT_EQ(dump.size(), 63'412u);
  EXPECT_THAT(dump, StartsWith("Unhandled Exception 0xC0000005 occurred at address 0x"));
  EXPECT_THAT(
      dump.c_str(),
      ContainsRegex("\r\nStack Trace:\r\n.*\tgame_test\r\n.*\tgame_test\r\n.*\\?\r\n\n\x1A\n$"));
  EXPECT_EQ(dump[63'308 + offsetof(GameSetup, ptstowin)], 21);

  EXPECT_THAT(Play(Plain({.switches = "WINDOW LOADDUMP"}), [] {}).messages,
              HasSubstr("KOVDUMP.001:\nUnhandled Exception"));
}

TEST(Crash, WritesNothingWhenDeclinedAndSaysSoWhenItCannot) {
  Crash(player::OnGameThread,
        [] { platform::SetMessageBoxHook([](const char*, const char*, UINT) { return IDNO; }); });
  const Ending full_disk = Crash(player::OnGameThread, [] {
    platform::SetFileFaultHook([](platform::FileOperation, std::string_view path) {
      return path.find("KOVDUMP") != path.npos ? ERROR_DISK_FULL : ERROR_SUCCESS;
    });
  });
  EXPECT_THAT(full_disk.messages, HasSubstr("could not be saved"));
  EXPECT_FALSE(Exists("KOVDUMP.000"));
}

}  // namespace
