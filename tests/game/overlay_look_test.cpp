// KOV_SHOTS=DIR keeps the pictures of a real match's broadcast overlay on each driver, frame after
// frame as its captions slide in and out, and of the screens that its periods end with; without it
// there is nothing to see and the test is skipped.

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <tuple>

#include "game/base/screen.h"
#include "game/driver/game_run.h"
#include "game/driver/plain_screen.h"
#include "game/frontend/layout/create.h"
#include "game/frontend/layout/objects.h"
#include "game/frontend/layout/toolbar.h"
#include "game/frontend/screen_switch.h"
#include "game/frontend/transition.h"
#include "game/ingame/overlay/overlay.h"
#include "game/input/user_input.h"
#include "game/league/match/match_teams.h"
#include "game/match/loop/loop_calls.h"
#include "game/match/loop/match_loop.h"
#include "game/match/sim_state.h"
#include "game/render/frame/game_frame.h"
#include "game/state/felock.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "game/state/team_record.h"
#include "game/state/user_record.h"
#include "platform/clock.h"
#include "platform/player_input.h"
#include "platform/window_messages.h"
#include "support/scratch_drive.h"
#include "vaun/core/threads/critsect.h"

namespace {

using namespace player;

std::string Numbered(const std::string& what, int n) {
  char name[96];
  std::snprintf(name, sizeof name, "%s_%03d", what.c_str(), n);
  return name;
}

// What the script asks of the match's game thread, run before the overlay's step of a frame.
std::atomic<const std::function<void()>*> g_errand = nullptr;
void (*g_startOverlay)() = nullptr;

void OverlayStep() {
  if (const auto* errand = g_errand.load()) {
    (*errand)();
    g_errand = nullptr;
  }
  OVERLAY_Update();
}

void StartOverlay() {
  g_startOverlay();
  Draw_SetOverlayStep(OverlayStep);
}

void InTheMatch(const std::function<void()>& errand) {
  g_errand = &errand;
  WaitUntil("a frame of the match", [] { return g_errand == nullptr; });
}

// Captions over the match: each asked for, then its slide in, its hold and its slide out.
void SeeCaptions() {
  struct Caption {
    const char* name;
    int id, value;
    const char* text;
  };
  static constexpr Caption kCaptions[] = {
      {"score", 33, -1, nullptr},   {"arena", 31, -1, nullptr},    {"fouls", 28, 6, nullptr},
      {"points", 50, 2, nullptr},   {"rebounds", 16, -1, nullptr}, {"headline", 36, -1, "Baseline"},
      {"call", 37, 2, "Travelling"}};
  for (const Caption& caption : kCaptions) {
    InTheMatch([&] { OVERLAY_Show(caption.id, caption.value, caption.text); });
    for (int n = 0; n < 12; ++n) {
      Shot(Numbered(std::string("caption_") + caption.name, n));
      LetTimePass(200);
    }
    InTheMatch([] { OVERLAY_Purge(); });
  }
}

// The game, to go from its set-up straight into a match with its clock at the game's own pace.
Start AMatchInRealTime(const std::string& driver, Language language) {
  InstallGame();
  plain::WriteLayout();
  plain::target = kScreenGameIntro;
  return {.driver = driver, .language = language, .clock_speed = 1, .prepare = [] {
            SCREEN_SetEntry(kScreenGameSetup, plain::Enter);
            for (const int over : {kScreenKeyPlayers, kScreenPlayerOfGame, kScreenOneOnOneVictory})
              SCREEN_SetEntry(over, nullptr);
          }};
}

// The shipped teams' match, whose overlay runs the script's errands, some seconds into play.
void IntoTheMatch() {
  OnGameThread([] {
    const ScopedLock lock(FELOCK);
    se_load_match_teams(MATCHSETUP.exhibhome, MATCHSETUP.exhibaway);
  });
  OnGameThread([] {
    g_startOverlay = GAME_LoopCalls().overlay_init;
    GAME_LoopCalls().overlay_init = StartOverlay;
  });
  Click(plain::kButton);
  WaitUntil("the match", [] { return g_bInMatch && GAME_TicksPlayed() > 60 * 3; });
}

// Each driver, in English and in German.
class OverlayLook : public testing::TestWithParam<std::tuple<std::string, Language>> {};

TEST_P(OverlayLook, CaptionsClocksAndTheScreensOverAMatch) {
  if (!std::getenv("KOV_SHOTS")) GTEST_SKIP() << "KOV_SHOTS is not set";
  Play(AMatchInRealTime(std::get<0>(GetParam()), std::get<1>(GetParam())), [] {
    IntoTheMatch();
    SeeCaptions();
    platform::SetClockSpeed(16);
    // The end of the first period, over the frozen match.
    WaitForScreen(kScreenEqualScore);
    Shot("over_the_match");
  });
}

INSTANTIATE_TEST_SUITE_P(Each, OverlayLook,
                         testing::Combine(testing::Values("rastsz", "rastd6z"),
                                          testing::Values(kEnglish, kGerman)),
                         [](const auto& test) {
                           return std::get<0>(test.param) +
                                  (std::get<1>(test.param) == kEnglish ? "_English" : "_German");
                         });

constexpr int kKeyboardController = 2;

// The aiming meter and the match's tick as the last tick left them, noted on the game thread.
std::atomic<int> g_aiming = 0;
std::atomic<uint32_t> g_tick = 0;

void NoteTheAim() {
  g_aiming = MATCHGLOBALS.aiming;
  g_tick = MATCHGLOBALS.tick;
}

// Where the aiming meter's marker across stands in a frame: the first of its bright pixels along
// the meter's groove across, or -1.
int MarkerAcross(const platform::Frame& frame) {
  constexpr int kCorner = 20, kGroove = 58, kSide = 116;
  for (int x = kCorner; x < kCorner + kSide; ++x) {
    const uint16_t p = frame.at(x, kCorner + kGroove);
    if ((p >> 11) > 26 && ((p >> 5) & 63) > 52) return x;
  }
  return -1;
}

// Fouled in play, the keyboard player takes his free throw with the meter: its markers swing in
// the frames until his shoot key lets the throw go, and then the meter is gone.
TEST(FreeThrowLook, HisMarkersSwingInTheFramesUntilHisShootKey) {
  Play(AMatchInRealTime("rastsz", kEnglish), [] {
    OnGameThread([] { GAMESETUP.ctrlside[kKeyboardController] = kSideHome; });
    AfterEachTick(NoteTheAim);
    IntoTheMatch();
    bool fouled = false;
    uint32_t foul = 0;
    for (int frame = 0; frame < 60 * 60 && !fouled; ++frame) {
      InTheMatch([&fouled, &foul] {
        const int shooter = USERS[kKeyboardController].controlled;
        if (MATCHGLOBALS.stoppage || CURRENTBALL->state == kBallShot || shooter < 0) return;
        REF_CallFoul(kRulingDefensiveFoul, 5 + shooter % 5, shooter, 1);
        fouled = true;
        foul = MATCHGLOBALS.tick;
      });
    }
    ASSERT_TRUE(fouled) << "his man never had the ball in play";
    // Frames of the match go on, so that each wait ends with the match's time.
    WaitUntil("the meter", [foul] { return g_aiming != 0 || g_tick > foul + 10 * 60; });
    ASSERT_TRUE(g_aiming) << "he shot without the meter";
    std::set<int> places;
    for (int n = 0; n < 16; ++n) {
      places.insert(MarkerAcross(Shot(Numbered("free_throw_meter", n))));
      LetTimePass(90);
    }
    places.erase(-1);
    EXPECT_GE(places.size(), 6u) << "the marker across stood still";
    ASSERT_FALSE(places.empty());
    EXPECT_GT(*places.rbegin() - *places.begin(), 40);
    int shoot = 0;
    InTheMatch([&shoot] {
      shoot =
          static_cast<int>(BindingCode(USERINPUT_GetBinding(kKeyboardController, kActionShoot)));
    });
    platform::PressKey(shoot);
    const uint32_t press = g_tick;
    WaitUntil("the throw", [press] { return g_aiming == 0 || g_tick > press + 60; });
    platform::ReleaseKey(shoot);
    EXPECT_EQ(g_aiming, 0) << "his key did not shoot";
    // The picture of a frame drawn after the throw, however slowly frames come.
    const uint32_t thrown = GAME_FramesDrawn();
    WaitUntil("a frame after the throw", [thrown] { return GAME_FramesDrawn() > thrown + 1; });
    EXPECT_EQ(MarkerAcross(Shot("free_throw_up")), -1);
  });
}

}  // namespace
