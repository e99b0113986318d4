// A stopped clock that a test of the game's sound steps, and that keeps the timer, the mixer and
// the reading of recordings in step with it.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <thread>
#include <utility>

#include "game/audio/speech/sound_async.h"
#include "mkdata/synth/signal.h"
#include "platform/clock.h"
#include "platform/clock_wait.h"
#include "platform/speakers.h"
#include "sound/sound.h"
#include "vaun/core/threads/thread.h"
#include "vaun/core/timing/timer.h"
#include "vaun/file/devices/file_system.h"
#include "vaun/file/devices/path.h"

// The left speaker, since the last call.
inline mkdata::Signal Heard() {
  mkdata::Signal heard;
  for (const platform::SoundFrame frame : platform::TakeHeardSound())
    heard.push_back(frame.left / 32768.0f);
  return heard;
}

// The clock, stopped, and moved on by the test one period of the runtime's timer at a time, and by
// each sleep of the game on the test's thread. A step returns once the recordings that were being
// read are read, the timer has ticked and, whenever its sleep has run out, the mixer has made its
// pass and let the library go. So the match, the timers and the heard sound keep in step, and each
// run does the same work in the same order, as fast as the machine allows and whatever else it is
// doing. Only the place where the speakers' ring began, while the clock still ran, differs from
// run to run: the mixer writes ahead from a multiple of 16 frames, so a sound may begin a frame
// sooner in one run than in another.
class SteppedClock {
 public:
  SteppedClock() {
    SNDOPTIONS options;
    SND_getoptions(&options);
    mix_rate_ = options.mixRate;
    mixer_sleep_ = options.sleepMs;
    EXPECT_LE(mixer_sleep_, kDrainStep) << "a pass in each step that drains the ring";
    // The mixer's first pass only fills the ring; the cursor moves in every pass after it.
    while ((pending_ = Heard()).empty()) THREAD_sleep(1);
    // Onto a moment of the grid on which the ring's frames fall due alike in every step, and past
    // any pass that was due, which runs once the lock is free.
    SND_lock();
    platform::SetClockSpeed(0);
    const int64_t stopped = Milliseconds();
    platform::StepClock(
        static_cast<DWORD>((stopped + mixer_sleep_ + kGrid - 1) / kGrid * kGrid - stopped));
    Take();
    SND_unlock();
    WaitForPass();
    // What fell due while the clock ran is heard in steps shorter than the mixer's lead, until a
    // pass hears no more than its own step, on the grid.
    for (bool behind = true; behind;) {
      for (int step = 0; step < kGrid / kDrainStep; ++step) {
        const int64_t from = Milliseconds();
        const size_t before = pending_.size();
        platform::StepClock(kDrainStep);
        WaitForPass();
        behind = pending_.size() - before != FramesBy(Milliseconds()) - FramesBy(from);
      }
    }
    pending_.clear();
    // Started again on the stopped clock, the timer ticks once in each step.
    TIMER_init(kTimerRate);
    reads_ = {FILE_namedevice("archive|entry"), FILE_namedevice("C:\\GAME\\")};
    platform::SetSleepStep([this] { Advance(); });
  }
  ~SteppedClock() {
    platform::SetSleepStep({});
    platform::SetClockSpeed(1);
  }
  SteppedClock(const SteppedClock&) = delete;

  // Answers what was heard in `seconds`, in steps.
  mkdata::Signal Run(double seconds) {
    for (long step = std::lround(seconds * kTimerRate); step > 0; --step) Advance();
    return std::exchange(pending_, {});
  }

 private:
  static constexpr int kTimerRate = 120;
  static constexpr int kGrid = 200;  // milliseconds: whole frames, and whole ticks of the timer
  static constexpr int kDrainStep = 10;
  static constexpr int kLeastUrgent = 255;

  static int64_t Milliseconds() { return platform::Now() / platform::kMillisecond; }
  size_t FramesBy(int64_t milliseconds) const { return milliseconds * mix_rate_ / 1000; }

  void Advance() {
    if (sndasync_busy()) {
      // Behind everything queued on the devices of the archives' entries and of their files.
      for (const int device : reads_) {
        const FileOp read = FILE_syncop(device, kLeastUrgent, nullptr);
        while (FILESYS_opstatus(read) == kFilePending) std::this_thread::yield();
        FILESYS_completeop(read);
      }
    }
    // A pass that falls due in the step waits for the timer's tick, which its callbacks read.
    SND_lock();
    const uint32_t ticks = TIMER_ticks();
    const int64_t at = ++steps_ * 1000 / kTimerRate;
    platform::StepClock(static_cast<DWORD>(at - at_));
    since_pass_ += at - at_;
    at_ = at;
    while (TIMER_ticks() == ticks) std::this_thread::yield();
    SND_unlock();
    if (since_pass_ >= mixer_sleep_) {
      WaitForPass();
      since_pass_ = 0;
    }
  }

  void Take() {
    const mkdata::Signal more = Heard();
    pending_.insert(pending_.end(), more.begin(), more.end());
  }

  // Something is heard once a pass has begun, and the lock is free once it has ended. A pass that
  // reaches the end of the ring is heard in two parts.
  void WaitForPass() {
    for (const size_t before = pending_.size(); pending_.size() == before;) {
      std::this_thread::yield();
      Take();
    }
    SND_lock();
    SND_unlock();
    Take();
  }

  int64_t mix_rate_ = 0;
  int mixer_sleep_ = 0;            // milliseconds
  std::array<int, 2> reads_ = {};  // the devices that read the recordings
  mkdata::Signal pending_;
  int64_t steps_ = 0;
  int64_t at_ = 0;  // milliseconds since the timer started
  int64_t since_pass_ = 0;
};
