// The keys in a player's hands, in the real game: a key that he presses acts on the next tick of
// the match, before and after a screen has held it.

#include <chrono>
#include <functional>
#include <thread>

#include "game/base/screen.h"
#include "game/driver/game_run.h"
#include "game/driver/plain_screen.h"
#include "game/frontend/layout/toolbar.h"
#include "game/frontend/screen_switch.h"
#include "game/league/match/match_teams.h"
#include "game/match/loop/match_loop.h"
#include "game/state/court.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "platform/clock.h"
#include "platform/player_input.h"
#include "vaun/core/threads/critsect.h"

namespace {

using namespace player;

constexpr int kScanEscape = 0x01;  // the first keyboard player's pause
constexpr int kKeyboardController = 2;
constexpr int kMostTicks = 300;  // more than the controllers' queues hold

Start WithAKeyboardPlayer() {
  InstallGame();
  plain::WriteLayout();
  return {.driver = "rastsz", .clock_speed = 16, .prepare = [] {
            SCREEN_SetEntry(kScreenGameSetup, plain::Enter);
            for (const int over : {kScreenKeyPlayers, kScreenPlayerOfGame, kScreenOneOnOneVictory})
              SCREEN_SetEntry(over, nullptr);
          }};
}

// A click that the match follows at once: the game is never idle while it plays.
void ClickIntoTheMatch(Object object) {
  const RECT rect = RectOf(object);
  WaitUntil("the click to be taken", [object] { return CanClick(object); });
  platform::ClickMouse((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

bool Paused() { return SCREEN_GetCurrent() == kScreenPause; }

// The match has played every tick that its clock has made due: what it shows is the moment.
bool UpToDate() { return GAME_TicksDue() == 0; }

// Gives the game a moment of real time to bring the condition about.
bool WithinAMoment(const std::function<bool()>& condition) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// With the clock stopped, a millisecond of it at a time: the ticks that the match plays from the
// press of the pause key to its pause menu. The press comes once the match has played every tick
// that fell due before it, and once the game has taken it in, so that however slowly a loaded
// machine runs the game's threads, the count is what a player sees. The game may wait for the
// clock between its passes, as a frame does for the display, so the clock moves on while the
// match catches up, and after each step the game has a moment to catch up with it.
int TicksToThePauseMenu() {
  platform::SetClockSpeed(0);
  while (!WithinAMoment(UpToDate)) platform::StepClock(1);
  const uint32_t pressed = GAME_TicksPlayed();
  platform::PressKey(kScanEscape);
  platform::WaitUntilMessagesHandled();
  for (int step = 0; step < kMostTicks * 1000 / kMatchTicksPerSecond && !Paused(); ++step) {
    platform::StepClock(1);
    WithinAMoment([] { return Paused() || UpToDate(); });
  }
  platform::SetClockSpeed(1);
  WaitForScreen(kScreenPause);
  platform::ReleaseKey(kScanEscape);
  return static_cast<int>(GAME_TicksPlayed() - pressed);
}

// The pause menu held the match for more than its controllers' queues hold, two seconds.
TEST(MatchKeys, ActOnTheNextTickAfterThePauseMenuAsBeforeIt) {
  Play(WithAKeyboardPlayer(), [] {
    GAMESETUP.ctrlside[kKeyboardController] = kSideHome;
    OnGameThread([] {
      const ScopedLock lock(FELOCK);
      se_load_match_teams(MATCHSETUP.exhibhome, MATCHSETUP.exhibaway);
    });
    // The match plays in real time, so that the script finds it in play.
    platform::SetClockSpeed(1);
    plain::target = kScreenStartMatch;
    ClickIntoTheMatch(plain::kButton);
    WaitUntil("play", [] { return GAME_TicksPlayed() > 2 * kMatchTicksPerSecond; });
    const int before = TicksToThePauseMenu();
    EXPECT_LE(before, 2);
    LetTimePass(4000);
    ClickIntoTheMatch(Toolbar(kToolbarNext));
    WaitUntil("the match", [] { return SCREEN_GetCurrent() == kScreenResumeMatch; });
    const uint32_t resumed = GAME_FramesDrawn();
    WaitUntil("play again", [resumed] { return GAME_FramesDrawn() > resumed + 30; });
    const int after = TicksToThePauseMenu();
    EXPECT_LE(after, 2) << "where before any pause it took " << before;
  });
}

}  // namespace
