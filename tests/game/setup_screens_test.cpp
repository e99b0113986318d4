// The opening, the game set-up, its rules and options, and the way out, as a player meets them.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include "game/base/legal_picture.h"
#include "game/base/settings_file.h"
#include "game/base/vpath.h"
#include "game/driver/game_run.h"
#include "game/frontend/controls/framework.h"
#include "game/frontend/layout/lists.h"
#include "game/frontend/layout/popup.h"
#include "game/frontend/layout/toolbar.h"
#include "game/frontend/screen/skeleton.h"
#include "game/frontend/screen_switch.h"
#include "game/input/input_service.h"
#include "game/screens/setup/pictures.h"
#include "game/screens/viewer/fe_player.h"
#include "game/settings/game_options.h"
#include "game/settings/game_settings.h"
#include "game/shell/dispatcher.h"
#include "game/state/details.h"
#include "game/state/match_setup.h"
#include "game/state/messages.h"
#include "layouts/credits.h"
#include "layouts/gsetup.h"
#include "layouts/options.h"
#include "layouts/rules1.h"
#include "layouts/rules5.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/message_queue.h"
#include "platform/window.h"
#include "vaun/core/memory/memory.h"
#include "vaun/core/timing/timer.h"
#include "vaun/display/main_window.h"
#include "vaun/gfx/shapes/shape_file.h"

namespace {

using namespace player;
using testing::HasSubstr;
using testing::Not;

namespace setup = layouts::gsetup;

namespace rules = layouts::rules5;
namespace one_on_one_rules = layouts::rules1;
namespace options = layouts::options;

constexpr char kIni[] = "kov2000.ini";

void InstallWithSettings(const std::string& settings) {
  InstallGame();
  WriteScratchFile(kIni, settings);
}

// Drags a slider from where its thumb is, given as a share of its length, to its left end.
void DragToZero(int slider, double thumb) {
  const RECT rect = RectOf(slider);
  const int y = (rect.top + rect.bottom) / 2;
  Drag({static_cast<int>(rect.left + thumb * (rect.right - rect.left)), y}, {rect.left - 8, y});
}

bool IsChecked(int box) { return SendMessageA(WindowOf(box), kMsgGetChecked, 0, 0); }

void Post(UINT message) {
  PostMessageA(GRAPH_gethwnd(), message, 0, 0);
  WaitUntilIdle();
}

[[noreturn]] void Quit() {
  Click(Toolbar(kToolbarBack));
  Click(kPopupYes);
  PressKeysUntilExit();
}

std::atomic<int> g_reached;

// Stands in for a screen, and leads straight back.
void Bounce() {
  g_reached = SCREEN_GetCurrent();
  SCREEN_Set(kScreenGameSetup);
}

void BounceOffLaterScreens() {
  for (const int screen : {kScreenControllerSetup, kScreenOneOnOneSetup, kScreenNetworkConnect})
    SCREEN_SetEntry(screen, Bounce);
}

using SetUpScreens = WithEachDriver;

// Keys are pressed all the way, and shorten nothing but the legal notice.
TEST_P(SetUpScreens, OpenWithThePicturesAndCloseWithTheSlides) {
  static std::atomic<uint32_t> logo_at, title_at, title_over_at;
  const auto time_the_pictures = [] {
    SCREEN_SetEntry(kScreenLogo, [] {
      logo_at = TIMER_ticks();
      LOGOLEGAL_Show();
    });
    SCREEN_SetEntry(kScreenTitle, [] {
      title_at = TIMER_ticks();
      TITLE_Show();
      title_over_at = TIMER_ticks();
    });
  };
  Play({.driver = GetParam(), .screen = kScreenFirstStart, .prepare = time_the_pictures}, [] {
    WaitUntil("the legal notice", [] { return SCREEN_GetCurrent() >= kScreenLegal; });
    Shot("legal");
    for (const int screen : {kScreenLogo, kScreenTitle}) {
      WaitUntil("a picture", [screen] {
        platform::TapKey(platform::KeyOf(VK_SPACE));
        LetTimePass(100);
        return SCREEN_GetCurrent() >= screen;
      });
      LetTimePass(1500);
      Shot(screen == kScreenLogo ? "logo" : "title");
    }
    WaitForScreen(kScreenGameSetup);
    Shot("after_title");
    EXPECT_GE(logo_at - APP_LegalShownAt(), 360u);
    EXPECT_GE(title_at - logo_at, 600u);
    EXPECT_GE(title_over_at - title_at, 600u);
    EXPECT_GT(GAMESETUP.legalframes, 0);
    EXPECT_EQ(GAMESETUP.oneononeplr2, 765);

    Click(Toolbar(kToolbarBack));
    Click(kPopupYes);
    LetTimePass(2000);
    Shot("slide");
    PressKeysUntilExit();
  });
}

// The front end runs behind the title for its last two seconds, and shows nothing else.
TEST_P(SetUpScreens, TheTitleStaysUntilTheGameSetUpComesInOverIt) {
#if defined(__SANITIZE_THREAD__)
  // The test measures the title's seconds on the fast clock, which this build's pace cannot keep.
  GTEST_SKIP() << "the title's timing is not measured under ThreadSanitizer";
#endif
  static std::atomic<uint32_t> title_at;
  const auto time_the_title = [] {
    title_at = 0;
    SCREEN_SetEntry(kScreenTitle, [] {
      title_at = TIMER_ticks();
      TITLE_Show();
    });
  };
  Play({.driver = GetParam(), .screen = kScreenFirstStart, .prepare = time_the_title}, [] {
    WaitUntil("the title", [] { return SCREEN_GetCurrent() == kScreenTitle && title_at != 0; });
    // The card keeps pictures in textures of fewer bits, which may cost green its lowest one.
    const auto near = [](uint16_t a, uint16_t b) {
      return std::abs((a >> 11) - (b >> 11)) <= 1 && std::abs((a >> 5 & 63) - (b >> 5 & 63)) <= 2 &&
             std::abs((a & 31) - (b & 31)) <= 1;
    };
    constexpr POINT kPoints[] = {{320, 120}, {100, 300}, {540, 440}};
    // A slow build may show the picture late; take it once it has come in and stands still.
    LetTimePass(1500);
    platform::Frame shown = platform::ShownFrame();
    WaitUntil("the title's picture", [&] {
      const platform::Frame now = platform::ShownFrame();
      bool still = true;
      for (const POINT point : kPoints)
        still = still && now.at(point.x, point.y) != 0 &&
                near(now.at(point.x, point.y), shown.at(point.x, point.y));
      shown = now;
      return still;
    });
    ASSERT_LT(TIMER_ticks() - title_at, 3.5 * 120) << "the title stood too short a time to test";
    WaitUntil("its last two seconds", [] { return TIMER_ticks() - title_at > 3.5 * 120; });
    const platform::Frame later = platform::ShownFrame();
    ASSERT_EQ(SCREEN_GetCurrent(), kScreenTitle);
    for (const POINT point : kPoints) {
      EXPECT_TRUE(near(later.at(point.x, point.y), shown.at(point.x, point.y)))
          << point.x << ": " << later.at(point.x, point.y) << " for " << shown.at(point.x, point.y);
    }
    WaitForScreen(kScreenGameSetup);
  });
}

TEST_P(SetUpScreens, KeepEverythingThatWasAccepted) {
  Play({.driver = GetParam()}, [] {
    PickFromList(setup::kSkill, kSkillSuperstar);
    ClickNext(setup::kFirst);
    EXPECT_FALSE(GAMESETUP.traveling) << "the arcade rules come with the style";

    Click(setup::kRulesButton);
    Click(rules::kIllegalDefenseLabel);
    Click(rules::kShotClock);
    Click(rules::kOkButton);

    Click(setup::kOptionsButton);
    DragToZero(options::kSpeech, 0.95);
    DragToZero(options::kAutoReplay, 0.5);
    for (const int object : {+options::kMomentum, +options::kBackgroundLabel, +options::kPortraits,
                             +options::kShotControl})
      Click(object);
    EXPECT_EQ(TextOf(options::kShotControl), "Computer");
    Click(options::kOkButton);
    EXPECT_TRUE(GAMESETUP.refereeactive);

    ClickPrevious(setup::kMode);
    Click(setup::kFirstCourt);
    EXPECT_TRUE(CanClick(setup::kSecondCourt));
    Quit();
  });
  Play({.driver = GetParam()}, [] {
    EXPECT_EQ(TextOf(setup::kMode), "One-on-One");
    EXPECT_EQ(TextOf(setup::kSkill), "Superstar");
    EXPECT_EQ(TextOf(setup::kFirst), "Arcade");
    EXPECT_EQ(GAMESETUP.oneononecourt, 2);
    EXPECT_TRUE(GAMESETUP.illegaldefense && !GAMESETUP.shotclock && !GAMESETUP.fatigue);
    EXPECT_TRUE(feglobal.simulationrules.shotclock);
    for (const int off : {GAMESETUP.speechvol, GAMESETUP.colourspeechvol, GAMESETUP.autoreplay,
                          GAMESETUP.momentum, GAMESETUP.shotcontrol, DETAILSVARS.movingbg})
      EXPECT_EQ(off, 0);
    EXPECT_EQ(feglobal.portraitstyle, 0);
  });
}

PLAY_WITH_EACH_DRIVER(SetUpScreens);

TEST(SetUpOverlays, KeepNothingWhenCancelledOrDisconnected) {
  Play({.language = kGerman}, [] {
    const std::string file = ReadScratchText(kIni);
    const GameSetup before = GAMESETUP;
    for (const bool disconnects : {false, true}) {
      Click(setup::kRulesButton);
      DragToZero(rules::kFoulOut, 0.67);
      EXPECT_EQ(GAMESETUP.foulout, 0);
      ClickNext(rules::kStyle);
      EXPECT_FALSE(IsChecked(rules::kIllegalDefense)) << "the other set shows at once";
      Click(rules::kShotClock);
      disconnects ? Post(kMsgConnectionLost) : Click(rules::kCancelButton);

      Click(setup::kOptionsButton);
      DragToZero(options::kMusic, 0.95);
      Click(options::kReferee);
      Click(options::kSpeechLanguage);
      EXPECT_EQ(TextOf(options::kSpeechLanguage), "Englisch");
      EXPECT_EQ(GAMESETUP.musicvol + GAMESETUP.referee, 0);
      disconnects ? Post(kMsgConnectionLost) : Click(options::kCancelButton);

      WaitForScreen(kScreenGameSetup);
      EXPECT_EQ(std::memcmp(&before, &GAMESETUP, offsetof(GameSetup, seed)), 0);
      EXPECT_TRUE(GAMESETUP.referee && feglobal.arcaderules.shotclock);
      EXPECT_EQ(feglobal.speechlanguage, kGerman);
    }
    EXPECT_EQ(ReadScratchText(kIni), file);
  });
}

TEST(SetUpOverlays, RestoreDefaultsAndFollowTheMode) {
  InstallWithSettings("[rules_arcade]\nshotclock=0\n[rules_simulation]\noob=0\n");
  Play({}, [] {
    Click(setup::kRulesButton);
    PickFromList(rules::kStyle, kStyleArcade);
    Click(rules::kDefaultsButton);
    EXPECT_TRUE(IsChecked(rules::kShotClock));
    Click(rules::kOkButton);
    EXPECT_EQ(TextOf(setup::kFirst), "Arcade");
    EXPECT_FALSE(feglobal.simulationrules.oob);

    ClickNext(setup::kMode);
    Click(setup::kRulesButton);
    EXPECT_FALSE(CanClick(one_on_one_rules::kFatigue));
    for (const char* next :
         {"Winner's Ball", "Change After Three", "Loser's Ball", "Winner's Ball"}) {
      Click(one_on_one_rules::kPossession);
      EXPECT_EQ(TextOf(one_on_one_rules::kPossession), next);
    }
    Click(one_on_one_rules::kOkButton);
    OnWindowThread([] { GAMESETUP.hintsshown = 3; });
    ClickNext(setup::kFirst);
    EXPECT_EQ(GAMESETUP.hintsshown, 2) << "another rule of possession needs its hint again";

    Click(setup::kOptionsButton);
    EXPECT_FALSE(CanClick(options::kSpeech) || CanClick(options::kReferee));
  });
}

TEST(SetUpOverlays, KeepTheToolbarDisabledThoughItsMenuWasStillClosing) {
  Play({}, [] {
    Click(Toolbar(kToolbarStats));
    platform::SetClockSpeed(1);
    OnWindowThread([] {
      LAYMAN_ClosePopup();
      SCREEN_Set(kScreenOptions);
    });
    WaitForScreen(kScreenOptions);
    EXPECT_FALSE(CanClick(Toolbar(kToolbarNext)));
  });
}

TEST(GameSetUp, AListClosesOnEscapeAndOnAClickElsewhereThatStillCounts) {
  Play({}, [] {
    const std::string skill = TextOf(setup::kSkill);
    Click(setup::kSkill);
    ASSERT_TRUE(LAYMAN_IsPopupOpen());
    Press(VK_ESCAPE);
    EXPECT_FALSE(LAYMAN_IsPopupOpen());
    EXPECT_EQ(TextOf(setup::kSkill), skill);

    Click(setup::kSkill);
    ASSERT_TRUE(LAYMAN_IsPopupOpen());
    const RECT rules_button = RectOf(setup::kRulesButton);
    ClickAt({(rules_button.left + rules_button.right) / 2,
             (rules_button.top + rules_button.bottom) / 2});
    EXPECT_FALSE(LAYMAN_IsPopupOpen());
    EXPECT_TRUE(CanClick(rules::kOkButton));
  });
}

// A click on another menu's button while one menu is open opens that one.
TEST(GameSetUp, AClickOnAnotherMenuOpensItsList) {
  Play({}, [] {
    Click(Toolbar(kToolbarStats));
    ASSERT_TRUE(LAYMAN_IsPopupOpen());
    const RECT team = RectOf(Toolbar(kToolbarTeam));
    ClickAt({(team.left + team.right) / 2, (team.top + team.bottom) / 2});
    WaitUntil("the team menu", [&] {
      RECT list;
      if (!LAYMAN_IsPopupOpen() || !GetWindowRect(LAYMAN_GetPopupWindow(), &list)) return false;
      MapWindowRect(nullptr, GRAPH_gethwnd(), &list);
      return list.left < team.right && list.right > team.left;
    });
  });
}

TEST(GameSetUp, AMenuButtonStaysLitWhileItsListIsOpen) {
  Play({}, [] {
    // Its left third, which the pointer never covers here.
    const RECT button = RectOf(Toolbar(kToolbarLeague));
    const auto look = [&] {
      const platform::Frame shot = Shot("more_menu");
      std::vector<uint16_t> pixels;
      for (int y = button.top; y < button.bottom; ++y)
        for (int x = button.left; x < button.left + (button.right - button.left) / 3; ++x)
          pixels.push_back(shot.at(x, y));
      return pixels;
    };
    const auto unlit = look();
    Click(Toolbar(kToolbarLeague));
    ASSERT_TRUE(LAYMAN_IsPopupOpen());
    const auto lit = look();
    ASSERT_NE(lit, unlit);

    RECT list;
    GetWindowRect(LAYMAN_GetPopupWindow(), &list);
    MapWindowRect(nullptr, GRAPH_gethwnd(), &list);
    ClickAt({(list.left + list.right) / 2, (list.top + list.bottom) / 2});
    EXPECT_TRUE(LAYMAN_IsPopupOpen()) << "its one entry, the music, is greyed here";
    EXPECT_EQ(look(), lit);
    Press(VK_ESCAPE);
    EXPECT_EQ(look(), unlit);
  });
}

TEST(GameSetUp, OffersTwoModesAndLeadsOnByThem) {
  Play({.prepare = BounceOffLaterScreens}, [] {
    EXPECT_FALSE(CanClick(setup::kSecond) || CanClick(setup::kAwaySlider));
    EXPECT_STREQ(MATCHSETUP.home_team.ABBREV, "SA");
    ClickPrevious(setup::kSort);
    PickFromList(setup::kMode, kModeSeason);
    if (LAYMAN_IsPopupOpen()) OnWindowThread(LAYMAN_ClosePopup);
    Click(Toolbar(kToolbarNext));
    EXPECT_EQ(g_reached, kScreenControllerSetup);
    EXPECT_THAT(TextOf(1), testing::MatchesRegex("[0-9]+(st|nd|rd|th)"));
    Shot("ranks");

    PickFromList(setup::kMode, kModeOneOnOne);
    EXPECT_EQ(TextOf(setup::kSecond), "11 Points");
    Click(Toolbar(kToolbarNext));
    EXPECT_EQ(g_reached, kScreenOneOnOneSetup);
    EXPECT_EQ(GAMESETUP.ptstowin, 11);
  });
}

TEST(GameSetUp, AsksForANicknameBeforeANetworkGame) {
  InstallWithSettings("[gamesetup]\nmpmodekey=1\n[Multiplayer]\nnickname=Al\n");
  Play({.prepare = BounceOffLaterScreens}, [] {
    const auto enter_name = [](int erased, const char* typed) {
      GAMEOPT_Set(kOptionMode, kModeMultiplayer);
      Click(Toolbar(kToolbarNext));
      Click(1);
      while (erased--) Press(VK_BACK);
      Type(typed);
      if (*typed) Shot("nickname");
      Click(0);
      WaitForScreen(kScreenGameSetup);
      return ReadScratchText(kIni);
    };
    EXPECT_THAT(enter_name(0, "_y K!"), HasSubstr("nickname=Aly K!"));
    EXPECT_EQ(g_reached, kScreenNetworkConnect);
    EXPECT_THAT(enter_name(6, ""), HasSubstr("nickname=Player"));
  });
}

TEST(GameSetUp, KeepsItsSelectionsAcrossADemonstration) {
  Play({.prepare = BounceOffLaterScreens}, [] {
    ClickNext(setup::kSkill);
    ClickNext(setup::kMode);
    Click(Toolbar(kToolbarBack));
    Post(kMsgIdleTimeout);
    EXPECT_EQ(GAMESETUP.attractstate, kAttractOff) << "not from under a question";
    Click(kPopupNo);

    Post(kMsgIdleTimeout);
    WaitUntil("the demonstration", [] { return g_reached == kScreenControllerSetup; });
    WaitForScreen(kScreenGameSetup);
    EXPECT_EQ(GAMESETUP.attractstate, kAttractOff);
    EXPECT_EQ(TextOf(setup::kSkill), "All-Star");
    EXPECT_EQ(GAMESETUP.mode, kModeOneOnOne);
    EXPECT_EQ(kGameSetupSection.Read("skill", -1), kSkillAllStar);
  });
}

TEST(Opening, EndsWhenTheWindowIsClosed) {
  for (const int picture : {kScreenLegal, kScreenTitle}) {
    Play({.screen = kScreenFirstStart},
         [picture] { WaitUntil("the picture", [&] { return SCREEN_GetCurrent() >= picture; }); });
  }
}

TEST(Slides, TakeTwentySecondsEachUnlessAKeyIsPressedMeanwhile) {
  const auto time_the_slides = [] {
    SCREEN_SetEntry(kScreenQuit, [] {
      platform::SetClockSpeed(50);
      USERINPUT_SetKeyPress(true);
      const uint32_t start = TIMER_ticks();
      DEMOSLIDES_Show();
      EXPECT_GE(TIMER_ticks() - start, 5u * 2400);
    });
  };
  Play({.screen = kScreenQuit, .prepare = time_the_slides});
}

// How many pixels of an area the shown frame has otherwise than the English first slide.
int DifferFromEnglish(const RECT& area) {
  const platform::Frame frame = platform::ShownFrame();
  if (frame.pixels.empty() || SCREEN_GetCurrent() != kScreenQuit) return -1;
  const MemPtr<SHAPEFILE> file(
      VPATH_LoadShape(SHAPE_load, "textart", "01league", MEM_defaultflags));
  const SHAPE* english = SHAPE_entry(file.get(), 0);
  int differences = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      uint16_t pixel;
      std::memcpy(&pixel, english->pixels() + y * SHAPE_rowbytes(english) + 2 * x, sizeof pixel);
      differences += frame.at(x, y) != pixel;
    }
  }
  return differences;
}

// The slides' words are the install's language's, around the mark that every language shares.
TEST(Slides, SpeakTheInstallsLanguage) {
  for (const Language language : {kEnglish, kGerman, kFrench}) {
    Play({.language = language, .screen = kScreenQuit}, [language] {
      static constexpr RECT kMark = {40, 436, 200, 462};
      static constexpr RECT kWords = {40, 40, 330, 240};
      WaitUntil("the first slide", [] { return DifferFromEnglish(kMark) == 0; });
      Shot("first_slide");
      if (language == kEnglish) {
        EXPECT_EQ(DifferFromEnglish(kWords), 0);
      } else {
        EXPECT_GT(DifferFromEnglish(kWords), 1000);
      }
      PressKeysUntilExit();
    });
  }
}

// A screen with nothing of its own, in the middle of a season.
TEST(Skeleton, AsksBeforeAMenuEndsTheLeague) {
  static Screen screen({.name = "gsetup"});
  const auto enter = [] {
    feglobal.exhibitiononly = false;
    GAMESETUP.mode = kModeSeason;
    screen.Load();
    screen.AddToolbar();
    screen.Show();
  };
  Play({.screen = kScreenTeamRank, .prepare = [enter] { SCREEN_SetEntry(kScreenTeamRank, enter); }},
       [] {
         OnWindowThread([] { screen.LeaveFor(kScreenTeamRank); });
         EXPECT_FALSE(screen.IsLeaving() || SCREEN_IsAsking());
         for (const PopupAnswer answer : {kPopupNo, kPopupYes}) {
           EXPECT_EQ(SCREEN_GetCurrent(), kScreenTeamRank);
           Click(Toolbar(kToolbarMain));
           Shot("leave_league");
           Click(answer);
         }
         WaitForScreen(kScreenGameSetup);
         EXPECT_FALSE(screen.IsBuilt());
       });
}

TEST(Settings, AreCutToTheirWidthAndThenJudged) {
  InstallWithSettings(
      "[gamesetup]\nstyle=2\nskill=4\nmode=3\nquarter=9\nspeedgame=7\nsplitscreen=-1\nmpmodekey=4\n"
      "mpgamemodekey=2\noneononecourt=0\nsoundquality=-3\n"
      "[options]\nmusicvol=200\nsfxvol=300\nautoreplay=130\nslowmo=2\nportraitstyle=-1\n"
      "screentransitions=-1\nspeechlanguage=5\n"
      "[rules_arcade]\nfoulout=9\noob=2\npossession=3\ncharging=265\n"
      "[rules_simulation]\nfoulout=9\noob=2\n");
  Play({.language = kFrench}, [] {
    const std::pair<int, int> read_and_expected[] = {{GAMESETUP.style, 0},
                                                     {GAMESETUP.skill, 0},
                                                     {GAMESETUP.mode, 0},
                                                     {GAMESETUP.quarter, 4},
                                                     {MATCHSETUP.speedgame, 0},
                                                     {MATCHSETUP.splitscreen, 0},
                                                     {g_setupChoices.mpmodekey, 0},
                                                     {GAMESETUP.mpgamemodekey, 0},
                                                     {GAMESETUP.oneononecourt, 1},
                                                     {GAMESETUP.musicvol, 127},
                                                     {GAMESETUP.sfxvol, 44},
                                                     {GAMESETUP.autoreplay, 64},
                                                     {GAMESETUP.slowmo, 0},
                                                     {feglobal.portraitstyle, -1},
                                                     {MATCHSETUP.screentransitions, -1},
                                                     {feglobal.speechlanguage, kFrench},
                                                     {GAMESETUP.foulout, 0},
                                                     {GAMESETUP.oob, 0},
                                                     {GAMESETUP.possession, 0},
                                                     {GAMESETUP.charging, 9},
                                                     {feglobal.simulationrules.foulout, 6},
                                                     {feglobal.simulationrules.oob, 1}};
    int row = 0;
    for (const auto& [read, expected] : read_and_expected)
      EXPECT_EQ(read, expected) << "row " << row++;
    Click(setup::kOptionsButton);
    EXPECT_EQ(TextOf(options::kPortraits), "3D");
    OnWindowThread(GSETUP_SaveIni);
    EXPECT_EQ(kGameSetupSection.Read("soundquality", 0), -3);
  });
}

std::string Nonsense() {
  std::string text = "[options]\nmusicvol=99999999999999999999\n=\n[gamesetup\nskill=x\n";
  for (unsigned n = 0; n < 20'000; ++n) text += static_cast<char>(n * n * 2654435761u >> 24);
  return text;
}

using BadSettings = testing::TestWithParam<std::string>;

TEST_P(BadSettings, NeverStopTheGame) {
  const std::string& kind = GetParam();
  InstallWithSettings(kind == "Empty" ? "" : kind == "Nonsense" ? Nonsense() : "[gamesetup]\nsty");
  if (kind == "ReadOnly")
    std::filesystem::permissions(ScratchFolder() / kIni, std::filesystem::perms::owner_read);
  Play({}, [] {
    EXPECT_EQ(TextOf(setup::kFirst), "Simulation");
    Click(setup::kOptionsButton);
    Click(options::kMomentum);
    Click(options::kOkButton);
    Quit();
  });
  Play({}, [&] { EXPECT_EQ(GAMESETUP.momentum, kind == "ReadOnly"); });
}

INSTANTIATE_TEST_SUITE_P(Each, BadSettings,
                         testing::Values("Empty", "CutShort", "Nonsense", "ReadOnly"),
                         [](const auto& test) { return test.param; });

TEST(GameOptions, ShareOutSidesAndPositions) {
  Play({}, [] {
    const auto position = [](int slot) { return GAMEOPT_Get(kOptionControllerPosition, slot); };
    GAMEOPT_SetControllers(kControllerToHome, kAllControllers);
    EXPECT_THAT(GAMESETUP.ctrlside, testing::ElementsAre(2, 2, 2, 2, 2, 0, 0, 0));
    EXPECT_EQ(CONTSET_CountSide(/*home=*/true, /*all_slots=*/false), 4);

    GAMEOPT_SetControllers(kControllerToPointGuard, kAllControllers);
    EXPECT_THAT(GAMESETUP.ctrlpos, testing::ElementsAre(4, -1, -1, -1, -1, 4, 4, 4));
    GAMEOPT_SetControllers(kControllerToPreviousPosition, 1);
    EXPECT_EQ(position(1), 3);
    GAMEOPT_SetControllers(kControllerToNextPosition, 1);
    EXPECT_EQ(position(1), -1);
    GAMEOPT_Set(kOptionControllerPosition, 7, 7);
    GAMEOPT_Set(kOptionControllerSide, kSideAway, 5);
    GAMEOPT_Set(kOptionControllerSide, kSideAway, 6);
    EXPECT_THAT(GAMESETUP.ctrlpos, testing::ElementsAre(4, -1, -1, -1, -1, 4, -1, -1));

    GAMEOPT_Set(kOptionMode, kModeOneOnOne);
    GAMEOPT_Set(kOptionControllerSide, kSideAway, 0);
    GAMEOPT_Set(kOptionControllerSide, kSideAway, 1);
    EXPECT_THAT(GAMESETUP.ctrlside, testing::ElementsAre(0, 1, 2, 2, 2, 1, 1, 0));
    GAMEOPT_Set(kOptionMode, kModePractice);
    GAMEOPT_Set(kOptionControllerSide, kSideHome, 0);
    GAMEOPT_Set(kOptionControllerSide, kSideAway, 3);
    GAMEOPT_Set(kOptionControllerSide, kSideAway, 8);
    EXPECT_THAT(GAMESETUP.ctrlside, testing::ElementsAre(2, 0, 0, 0, 2, 1, 1, 0));

    GAMEOPT_Set(kOptionSeed, 0x5678, 0x9234);
    EXPECT_EQ(GAMESETUP.seed, 0x92345678u);
    GAMEOPT_Set(kOptionFirstPlayer, -2);
    EXPECT_EQ(GAMEOPT_Get(kOptionFirstPlayer), 0xFFFE);
    for (const int none : {+kOptionUnused, +kOptionCount, -1}) {
      GAMEOPT_Set(none, 1);
      EXPECT_EQ(GAMEOPT_Get(none), 0);
    }
  });
}

TEST(GameOptions, KeepTheRulesOfNetworkGamesApart) {
  InstallWithSettings(
      "[Multiplayer_5on5]\nfoulout=9\ncharging=2\nquarterlen=12\nhometeam=200\nawayteam=3\n"
      "ptstowin=12\nhelp1on1=513\n[Multiplayer_1on1]\nptstowin=21\n");
  Play({}, [] {
    OnWindowThread(MP_LoadRulesIni);
    EXPECT_THAT((std::vector<int>{GAMESETUP.foulout, GAMESETUP.charging, GAMESETUP.quarter,
                                  GAMESETUP.hometeam, GAMESETUP.awayteam, GAMESETUP.ptstowin,
                                  GAMESETUP.hintsshown}),
                testing::ElementsAre(6, 2, 0, MATCHSETUP.exhibhome, 3, 11, 513));
    GAMEOPT_Set(kOptionNetworkGameKind, 1);
    OnWindowThread(MP_SaveRulesIni);
    OnWindowThread(MP_LoadRulesIni);
    EXPECT_EQ(GAMESETUP.charging, 2);
    EXPECT_EQ(GAMESETUP.ptstowin, 21);
  });
}

using EachLanguage = testing::TestWithParam<Language>;

void ExpectNoRawKey(const std::string& name) {
  Shot(name);
  const auto check = [](HWND window, LPARAM) {
    char text[256] = "";
    GetWindowTextA(window, text, sizeof text);
    EXPECT_THAT(text, Not(HasSubstr("TXT_")));
    return TRUE;
  };
  EnumChildWindows(GRAPH_gethwnd(), check, 0);
}

TEST_P(EachLanguage, HasEveryTextOfTheSetUpScreens) {
  Play({.driver = GetParam() % 2 ? "rastsz" : "rastd6z", .language = GetParam()}, [] {
    Click(setup::kMode);
    Shot("modes");
    OnWindowThread(LAYMAN_ClosePopup);
    WaitUntilIdle();
    for (const std::string mode : {"5", "1"}) {
      ExpectNoRawKey("gsetup" + mode);
      Click(setup::kRulesButton);
      ExpectNoRawKey("rules" + mode);
      Click(mode == "5" ? +rules::kCancelButton : +one_on_one_rules::kCancelButton);
      Click(setup::kOptionsButton);
      ExpectNoRawKey("options" + mode);
      Click(options::kCancelButton);
      ClickNext(setup::kMode);
    }
    Click(Toolbar(kToolbarBack));
    ExpectNoRawKey("quit");
  });
}

INSTANTIATE_TEST_SUITE_P(Each, EachLanguage,
                         testing::Values(kEnglish, kGerman, kFrench, kSpanish, kItalian));

}  // namespace

namespace {

// How much of the credits' player is seen.
float ShownPlayer() {
  float alpha = -1;
  OnGameThread([&] { alpha = FEPLAYER_GetAlpha(feplayer::kFirstSlot); });
  return alpha;
}

TEST(Credits, RollTheMakersUpBesideTheCaptionedSlidesAndGoOnAfterAGame) {
  for (const Language language : {kEnglish, kGerman}) {
    Play({.language = language, .screen = kScreenCredits}, [language] {
      using namespace layouts::credits;
      const bool english = language == kEnglish;
      const int start = RectOf(kRow1).top;
      // The panel slides in once the screen's player has gone through his showcase and faded out,
      // and its first slide opens with its captions.
      const std::string first = english ? "The Match Ball" : "Der Spielball";
      WaitUntil(first, [&first] { return TextOf(kCaption1) == first; });
      EXPECT_EQ(ShownPlayer(), 0.0f);
      EXPECT_EQ(TextOf(kCaption2),
                english ? "Stitched, lit and spinning" : "Genäht, beleuchtet, in Drehung");
      EXPECT_LT(RectOf(kRow1).top, start);
      // Read between two steps of the roll.
      const HWND first_row = WindowOf(kRow1), second_row = WindowOf(kRow2);
      int first_y = 0, second_y = 0;
      OnWindowThread([&] {
        VOCT_GetWindowRect(first_row, nullptr, &first_y, nullptr, nullptr);
        VOCT_GetWindowRect(second_row, nullptr, &second_y, nullptr, nullptr);
      });
      EXPECT_EQ(second_y - first_y, 75);
      LetTimePass(12000);
      Shot(english ? "credits" : "credits_german");
      EXPECT_FALSE(CanClick(Toolbar(kToolbarBack)));
      if (english) {
        // Every slide in turn, and after the last the first again; between them the player comes
        // back in front and goes again.
        bool back = false;
        for (const char* caption : {"Twenty-Nine Crests", "The Faces", "The Court", "The Controls",
                                    "The Keyboard", "The Arenas", "The Emblem", "Rivals",
                                    "The Stars", "The Trophy", "Kov Zuno 2000", "The Match Ball"}) {
          WaitUntil(caption, [caption, &back] {
            back = back || ShownPlayer() == 1.0f;
            return TextOf(kCaption1) == caption;
          });
          LetTimePass(300);  // until it has opened
          Shot(std::string("credits_slide_") + caption);
          if (std::string_view(caption) != "Kov Zuno 2000") continue;
          // The game's frames wait while the last slide closes and the panel slides out: the
          // player comes back only with the next frame, and the panel waits for him. With no
          // frames he stays away, so no new slide may open meanwhile.
          std::string opened;
          OnGameThread([&opened] {
            for (int waited = 0, gone = 0; waited < 400 && gone < 50; ++waited, Sleep(100)) {
              const std::string shown = TextOf(kCaption1);
              if (shown.empty()) ++gone;
              if (!shown.empty() && shown != "Kov Zuno 2000") {
                opened = shown;
                return;
              }
            }
          });
          EXPECT_EQ(opened, "") << "the panel waits for the player";
        }
        EXPECT_TRUE(back);
      }
      Click(Toolbar(kToolbarNext));
      WaitForScreen(kScreenGameSetup);
    });
  }
}

// A cut archive of portraits and a missing one of slides leave the rows and the slides without
// pictures; the credits roll and the captions show all the same.
TEST(Credits, RollWithoutPicturesWhenTheirArchivesAreDamaged) {
  InstallGame();
  std::vector<uint8_t> portraits = ReadScratchBytes("demo/credits/credits.viv");
  portraits.resize(portraits.size() / 2);
  WriteScratchFile("demo/credits/credits.viv", portraits);
  std::filesystem::remove(ScratchFolder() / "demo" / "credits" / "slides.viv");
  Play({.screen = kScreenCredits}, [] {
    using namespace layouts::credits;
    const int start = RectOf(kRow1).top;
    WaitUntil("the first slide", [] { return TextOf(kCaption1) == "The Match Ball"; });
    EXPECT_LT(RectOf(kRow1).top, start);
    LetTimePass(8000);
    Shot("credits_without_pictures");
  });
}

}  // namespace
