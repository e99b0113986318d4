// Runs the real game for a test: headless, on the test's scratch install, with a fast clock.
//
//   TEST(Rules, AreKept) {
//     Play({.driver = "rastsz", .screen = kScreenRules}, [] {
//       player::Click(kShotClockBox);
//       player::Shot("rules");
//       player::Click(kOkButton);
//       player::WaitForScreen(kScreenGameSetup);
//     });
//     Play({}, [] { EXPECT_FALSE(GAMESETUP.shotclock); });  // again, on the same install
//   }
//
// Each run is a process of its own, so the test program itself must start no thread. The script
// runs on a thread of that process: it may look at the game's records and use EXPECT and ASSERT,
// but what it stores does not come back.
#pragma once

#include <gmock/gmock.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "game/driver/player.h"
#include "game/state/feglobal.h"
#include "game/state/game_setup.h"
#include "game/state/screen_id.h"
#include "support/scratch_drive.h"

struct Start {
  std::string driver = "rastd6z";    // empty leaves the choice to the registry
  std::optional<Language> language;  // by default the install keeps the one that it has

  // The script begins once this screen is idle, with game set-up behind it. kScreenFirstStart
  // begins it at once, and lets the game go through the intro and the opening pictures.
  int screen = kScreenGameSetup;

  std::string switches = "WINDOW";
  double clock_speed = 8;
  std::function<void()> prepare;  // in the game's process, just before WinMain
  int exit_code = 0;              // any other fails the test
  // After which the game is killed, which fails the test; the script's own waits give up earlier.
  std::chrono::seconds longest_run = std::chrono::minutes(15);
};

struct Ending {
  int exit_code;
  std::string messages;  // standard error and output: the text of every message box, and the log
};

// Copies the staged game to the scratch folder, unless that has been done. Play begins with it;
// call it first to change or damage the install.
void InstallGame();

// When the script returns, the window is closed. Without a script the game must end by itself. The
// test fails on a hang, on a sanitizer's report, and when the game ends under the script.
Ending Play(const Start& start, const std::function<void()>& script = nullptr);

// For TEST_P: GetParam() is the driver.
class WithEachDriver : public testing::TestWithParam<std::string> {};
#define PLAY_WITH_EACH_DRIVER(fixture)                                          \
  INSTANTIATE_TEST_SUITE_P(Each, fixture, testing::Values("rastsz", "rastd6z"), \
                           [](const auto& test) { return test.param; })
