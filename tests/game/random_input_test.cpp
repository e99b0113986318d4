// A player who clicks, drags and types at random, and waits for nothing. KOV_RANDOM_STEPS and
// KOV_RANDOM_SEED give a longer or another run.

#include <cstdlib>
#include <random>

#include "game/base/screen.h"
#include "game/driver/game_run.h"
#include "platform/message_queue.h"
#include "platform/window.h"
#include "vaun/display/main_window.h"

namespace {

constexpr RECT kYesButton = {346, 276, 396, 316};  // of the question whether to quit
constexpr int kKeys[] = {VK_RETURN, VK_ESCAPE, VK_TAB, VK_BACK, VK_SPACE,
                         VK_LEFT,   VK_DOWN,   'A',    '7'};

int FromEnvironment(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value ? std::atoi(value) : fallback;
}

std::vector<RECT> UsableControls() {
  std::vector<RECT> rects;
  const auto collect = [](HWND window, LPARAM list) {
    RECT rect;
    if (IsWindowVisible(window) && IsWindowEnabled(window) && IsWindowEnabled(GetParent(window)) &&
        GetWindowRect(window, &rect)) {
      MapWindowRect(nullptr, GRAPH_gethwnd(), &rect);
      reinterpret_cast<std::vector<RECT>*>(list)->push_back(rect);
    }
    return TRUE;
  };
  EnumChildWindows(GRAPH_gethwnd(), collect, reinterpret_cast<LPARAM>(&rects));
  return rects;
}

class RandomPlayer {
 public:
  void Act() {
    const POINT at = Target();
    platform::MoveMouse(at.x, at.y);
    switch (Below(10)) {
      case 0: platform::TapKey(platform::KeyOf(kKeys[Below(std::size(kKeys))])); break;
      case 1: platform::TurnMouseWheel(Below(5) - 2); break;
      case 2: DragTo(Target()); break;
      case 3: platform::ClickMouse(at.x, at.y); [[fallthrough]];
      default: platform::ClickMouse(at.x, at.y);
    }
    platform::WaitUntilMessagesHandled();
    player::LetTimePass(Below(120));
  }

 private:
  int Below(int limit) { return random_() % std::max(limit, 1); }

  POINT Target() {
    const std::vector<RECT> rects = UsableControls();
    const RECT rect =
        rects.empty() || !Below(8) ? RECT{0, 0, 640, 480} : rects[Below(rects.size())];
    const POINT at = {rect.left + Below(rect.right - rect.left),
                      rect.top + Below(rect.bottom - rect.top)};
    const bool might_quit = at.x >= kYesButton.left && at.x < kYesButton.right &&
                            at.y >= kYesButton.top && at.y < kYesButton.bottom;
    return might_quit ? Target() : at;
  }

  static void DragTo(POINT to) {
    platform::PressMouseButton();
    platform::MoveMouse(to.x, to.y);
    platform::ReleaseMouseButton();
  }

  std::mt19937 random_{static_cast<unsigned>(FromEnvironment("KOV_RANDOM_SEED", 1))};
};

using RandomInput = WithEachDriver;

TEST_P(RandomInput, NeverBreaksTheFrontEnd) {
  // The road into a match ends before its title card, so that the player stays in the front end.
  const auto no_match = [] { SCREEN_SetEntry(kScreenGameIntro, nullptr); };
  Play({.driver = GetParam(), .prepare = no_match}, [] {
    RandomPlayer player;
    for (int step = FromEnvironment("KOV_RANDOM_STEPS", 400); step > 0; --step) player.Act();
    player::WaitUntilIdle();
    player::Shot("random");
    // Clicks may find their way through the line-ups to the showcase that fades into the match,
    // where the road ends: that screen has no controls. Every other screen has some to use.
    const int screen = SCREEN_GetCurrent();
    if (screen != kScreenShowcase && screen != kScreenGameIntro) {
      EXPECT_FALSE(UsableControls().empty()) << "on screen " << screen;
    }
  });
}

PLAY_WITH_EACH_DRIVER(RandomInput);

}  // namespace
