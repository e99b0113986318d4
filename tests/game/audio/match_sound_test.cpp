// What the speakers play through a whole match at the shipped volumes: the crowd holds from
// tip-off to the last buzzer, quarter after quarter.

#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

#include "game/base/screen.h"
#include "game/driver/game_run.h"
#include "game/frontend/layout/toolbar.h"
#include "game/frontend/screen_switch.h"
#include "game/state/match_globals.h"
#include "platform/speakers.h"

namespace {

using namespace player;

constexpr int kRate = 22050;
constexpr size_t kWindow = kRate / 10;
constexpr double kCrowdFloor = -55;  // dB RMS: the quietest murmur of the beds is well above it

double Decibels(double level) { return 20 * std::log10(level + 1e-9); }

// 100 ms of both speakers, and whether the match was being played as it was heard: its own
// screen, the clock between tip-off and the buzzer.
struct Window {
  bool in_play;
  double rms;  // of the louder speaker, 0-1
  double peak;
};

// Keeps what the speakers play, in windows, each marked by the state of the match when it was
// taken. The mixer runs only a pass ahead of the speakers, so a window lies within a frame or two
// of its mark.
class Listener {
 public:
  Listener() : thread_([this] { Listen(); }) {}
  ~Listener() {
    done_ = true;
    thread_.join();
  }

  std::vector<Window> Windows() {
    const std::scoped_lock lock(mutex_);
    return windows_;
  }

 private:
  static bool InPlay() {
    const int screen = SCREEN_GetCurrent();
    const MatchGlobals& g = MATCHGLOBALS;
    return (screen == kScreenStartMatch || screen == kScreenResumeMatch) && g.gameclock > 0 &&
           g.gameclock < g.periodlength;
  }

  void Listen() {
    platform::ListenToSound();
    std::vector<platform::SoundFrame> pending;
    while (!done_) {
      const bool in_play = InPlay();
      for (const platform::SoundFrame frame : platform::TakeHeardSound()) {
        pending.push_back(frame);
        if (pending.size() == kWindow) Close(pending, in_play);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  void Close(std::vector<platform::SoundFrame>& frames, bool in_play) {
    double left = 0, right = 0, peak = 0;
    for (const platform::SoundFrame frame : frames) {
      left += double(frame.left) * frame.left;
      right += double(frame.right) * frame.right;
      peak = std::max({peak, std::abs(frame.left / 32768.0), std::abs(frame.right / 32768.0)});
    }
    const double rms = std::sqrt(std::max(left, right) / frames.size()) / 32768;
    frames.clear();
    const std::scoped_lock lock(mutex_);
    windows_.push_back({in_play, rms, peak});
  }

  std::atomic<bool> done_ = false;
  std::mutex mutex_;
  std::vector<Window> windows_;
  std::thread thread_;
};

void EnterMatch() { SCREEN_Set(kScreenStartMatch); }

TEST(MatchSound, TheCrowdHoldsThroughEveryQuarter) {
  const Start start = {
      .screen = kScreenControllerSetup, .clock_speed = 16, .prepare = [] {
        if (!SCREEN_GetEntry(kScreenGameIntro)) SCREEN_SetEntry(kScreenGameIntro, EnterMatch);
        // Half time goes on to the third quarter at once; the others show the score and the
        // quick statistics, which pause the sound.
        for (const int over : {kScreenKeyPlayers, kScreenPlayerOfGame, kScreenOneOnOneVictory})
          SCREEN_SetEntry(over, nullptr);
      }};
  Play(start, [] {
    for (const uint8_t volume :
         {GAMESETUP.musicvol, GAMESETUP.sfxvol, GAMESETUP.crowdvol, GAMESETUP.speechvol})
      ASSERT_EQ(volume, 127) << "the shipped volumes";
    GAMESETUP.quarter = 11;  // quarters of thirty seconds
    Click(Toolbar(kToolbarNext));
    WaitForScreen(kScreenStarters);
    Listener listener;
    Click(Toolbar(kToolbarNext));
    PlayMatchUntil(kScreenGameSetup);
    const std::vector<Window> windows = listener.Windows();

    int played = 0, longest_gap = 0, gap = 0;
    for (const Window& window : windows) {
      if (!window.in_play) continue;
      ++played;
      gap = Decibels(window.rms) < kCrowdFloor ? gap + 1 : 0;
      longest_gap = std::max(longest_gap, gap);
    }
    EXPECT_GT(played, 4 * 30 * 10 * 3 / 4) << "windows of play, of four quarters";
    EXPECT_EQ(longest_gap, 0) << "100 ms windows of play without the crowd, in a row";
  });
}

}  // namespace
