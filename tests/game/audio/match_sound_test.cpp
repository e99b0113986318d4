// What the speakers play through whole matches: at the shipped volumes the crowd holds from
// tip-off to the last buzzer, quarter after quarter, and the sum of everything never clips; on
// the playground the street music plays at its own volume, a song and a radio clip in turn.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <functional>
#include <mutex>
#include <numbers>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "game/audio/music.h"
#include "game/base/screen.h"
#include "game/driver/game_run.h"
#include "game/driver/plain_screen.h"
#include "game/frontend/layout/toolbar.h"
#include "game/frontend/screen_switch.h"
#include "game/league/match/match_teams.h"
#include "game/match/loop/loop_calls.h"
#include "game/state/felock.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "mkdata/formats/sound_files.h"
#include "platform/speakers.h"

namespace {

using namespace player;

constexpr int kRate = 22050;
constexpr size_t kWindow = kRate / 10;
constexpr int kTonePeriod = 21;      // samples: a whole number of them in a window
constexpr double kCrowdFloor = -60;  // dB RMS: the quietest murmur of the beds is well above it
constexpr double kHeadroom = -1;     // dBFS that the loudest moment stays under

double Decibels(double level) { return 20 * std::log10(level + 1e-9); }

// 100 ms of both speakers, and whether the match was being played as it was heard.
struct Window {
  int screen;
  bool in_match;
  bool in_play;
  double rms;   // of the louder speaker, 0-1
  double peak;  // of both
  double tone;  // RMS of the left speaker's part at the test tone's frequency
};

// The match as it stood after its last tick, noted on the game thread for the listening thread,
// which may not read the match's records as they change.
std::atomic<bool> g_match_ticking = false, g_clock_running = false;
void (*g_after_tick)() = nullptr;

void NoteTheTick() {
  const MatchGlobals& g = MATCHGLOBALS;
  g_match_ticking = static_cast<bool>(g_bInMatch);
  g_clock_running = g.gameclock > 0 && g.gameclock < g.periodlength;
  if (g_after_tick) g_after_tick();
}

// Before the match starts.
void NoteEachTick() {
  OnGameThread([] {
    if (GAME_LoopCalls().network_tick != NoteTheTick)
      g_after_tick = std::exchange(GAME_LoopCalls().network_tick, NoteTheTick);
  });
}

bool InMatch() {
  const int screen = SCREEN_GetCurrent();
  return g_match_ticking && (screen == kScreenStartMatch || screen == kScreenResumeMatch);
}

// The clock between tip-off and the buzzer.
bool InPeriod() { return InMatch() && g_clock_running; }

// Of a window: the left speaker's content at the tone's frequency, by a single bin of its
// transform.
double ToneLevel(const std::vector<platform::SoundFrame>& frames) {
  double re = 0, im = 0;
  for (size_t at = 0; at < frames.size(); ++at) {
    const double phase = 2 * std::numbers::pi * double(at % kTonePeriod) / kTonePeriod;
    re += frames[at].left / 32768.0 * std::cos(phase);
    im += frames[at].left / 32768.0 * std::sin(phase);
  }
  return std::hypot(re, im) * std::numbers::sqrt2 / frames.size();
}

// Keeps what the speakers play, in windows, each marked by the state of the match when it was
// taken. The mixer runs only a pass ahead of the speakers, so a window lies within a frame or two
// of its mark.
class Listener {
 public:
  explicit Listener(std::function<bool()> in_play)
      : in_play_(std::move(in_play)), thread_([this] { Listen(); }) {}
  ~Listener() {
    done_ = true;
    thread_.join();
  }

  std::vector<Window> Windows() {
    const std::scoped_lock lock(mutex_);
    return windows_;
  }

 private:
  void Listen() {
    platform::ListenToSound();
    std::vector<platform::SoundFrame> pending;
    while (!done_) {
      const int screen = SCREEN_GetCurrent();
      const bool in_match = g_match_ticking, in_play = in_play_();
      for (const platform::SoundFrame frame : platform::TakeHeardSound()) {
        pending.push_back(frame);
        if (pending.size() == kWindow) Close(pending, {screen, in_match, in_play});
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  void Close(std::vector<platform::SoundFrame>& frames, Window window) {
    double left = 0, right = 0, peak = 0;
    for (const platform::SoundFrame frame : frames) {
      left += double(frame.left) * frame.left;
      right += double(frame.right) * frame.right;
      peak = std::max({peak, std::abs(frame.left / 32768.0), std::abs(frame.right / 32768.0)});
    }
    window.rms = std::sqrt(std::max(left, right) / frames.size()) / 32768;
    window.peak = peak;
    window.tone = ToneLevel(frames);
    frames.clear();
    const std::scoped_lock lock(mutex_);
    windows_.push_back(window);
  }

  const std::function<bool()> in_play_;
  std::atomic<bool> done_ = false;
  std::mutex mutex_;
  std::vector<Window> windows_;
  std::thread thread_;
};

void EnterMatch() { SCREEN_Set(kScreenStartMatch); }

TEST(MatchSound, TheCrowdHoldsThroughEveryQuarterAndNothingClips) {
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
    NoteEachTick();
    Listener listener(InPeriod);
    Click(Toolbar(kToolbarNext));
    PlayMatchUntil(kScreenGameSetup);
    const std::vector<Window> windows = listener.Windows();

    Window loudest = {};
    int played = 0, longest_gap = 0, gap = 0;
    for (const Window& window : windows) {
      if (window.in_match && window.peak > loudest.peak) loudest = window;
      if (!window.in_play) continue;
      ++played;
      gap = Decibels(window.rms) < kCrowdFloor ? gap + 1 : 0;
      longest_gap = std::max(longest_gap, gap);
    }
    EXPECT_GT(played, 4 * 30 * 10 * 3 / 4) << "windows of play, of four quarters";
    EXPECT_EQ(longest_gap, 0) << "100 ms windows of play without the crowd, in a row";
    EXPECT_LT(Decibels(loudest.peak), kHeadroom) << "dBFS, on screen " << loudest.screen;
  });
}

// A steady tone in the song's place, so that its level and its turns show through the radio's
// filters and the court's echo.
void InstallToneSong(double seconds) {
  mkdata::Signal tone(mkdata::Samples(seconds));
  for (size_t at = 0; at < tone.size(); ++at)
    tone[at] = 0.5 * std::sin(2 * std::numbers::pi * double(at % kTonePeriod) / kTonePeriod);
  InstallGame();
  WriteScratchFile("demo/songs/song001.asf", mkdata::StreamFile({tone, tone}));
}

// The street music's turns, as windows of the match that hear the tone or the shipped radio clip.
struct Turn {
  bool song;
  std::vector<double> tones;  // the tone's level in each window
};

std::vector<Turn> Turns(const std::vector<Window>& windows) {
  constexpr double kHeard = -45;
  std::vector<Turn> turns;
  for (const Window& window : windows) {
    if (!window.in_play || Decibels(window.rms) < kHeard) continue;
    const double share = window.tone / window.rms;
    if (share > 0.5 && share < 0.9) continue;  // where one gives way to the other
    const bool song = share >= 0.9;
    if (turns.empty() || turns.back().song != song) turns.push_back({song, {}});
    turns.back().tones.push_back(window.tone);
  }
  // A turn is a second at least; anything shorter is a seam.
  std::erase_if(turns, [](const Turn& turn) { return turn.tones.size() < 10; });
  return turns;
}

double MedianDecibels(std::vector<double> levels) {
  std::ranges::nth_element(levels, levels.begin() + levels.size() / 2);
  return Decibels(levels[levels.size() / 2]);
}

TEST(MatchSound, StreetMusicOnThePlaygroundIsSofterAndTakesTurnsWithTheRadio) {
  InstallToneSong(8);
  if (!std::filesystem::exists(ScratchFolder() / "saves")) plain::WriteLayout();
  // The longest game at a pace that a slow mixer keeps up with: the sound must hold two whole
  // turns of the song between radio clips before the match is over.
  const Start start = {.clock_speed = 8, .prepare = [] {
                         SCREEN_SetEntry(kScreenGameSetup, plain::Enter);
                         SCREEN_SetEntry(kScreenOneOnOneVictory, nullptr);
                       }};
  Play(start, [] {
    GAMESETUP.mode = kModeOneOnOne;
    GAMESETUP.oneonone = true;
    GAMESETUP.ptstowin = 21;
    GAMESETUP.oneononeplr2 = 765;
    GAMESETUP.oneononeplr1 = 350;
    GAMESETUP.musicvol = 100;
    GAMESETUP.sfxvol = GAMESETUP.crowdvol = GAMESETUP.speechvol = 0;
    OnGameThread([] {
      const ScopedLock lock(FELOCK);
      se_load_match_teams(MATCHSETUP.exhibhome, MATCHSETUP.exhibaway);
    });
    NoteEachTick();
    Listener listener(InMatch);
    plain::target = kScreenGameIntro;
    Click(plain::kButton);
    // The level of a song heard whole, between two radio clips, from turn `from` on, and the
    // turn after it.
    const auto whole_song = [&](size_t from) -> std::optional<std::pair<double, size_t>> {
      std::optional<std::pair<double, size_t>> song;
      WaitUntil("a whole turn of the song", [&] {
        const std::vector<Turn> turns = Turns(listener.Windows());
        for (size_t turn = std::max<size_t>(from, 1); turn + 1 < turns.size(); ++turn) {
          if (turns[turn].song && !turns[turn - 1].song && !turns[turn + 1].song) {
            song = {MedianDecibels(turns[turn].tones), turn + 1};
            return true;
          }
        }
        return SCREEN_GetCurrent() == kScreenGameSetup;
      });
      return song;
    };
    // The song as the match set it, and once more at the level that the rule gives for the
    // playground.
    const auto as_set = whole_song(0);
    ASSERT_TRUE(as_set) << "a radio clip before and after the song";
    Music_FadeTo(1, 100 / 2 - 8);
    const auto by_the_rule = whole_song(as_set->second + 1);
    ASSERT_TRUE(by_the_rule);
    EXPECT_NEAR(as_set->first, by_the_rule->first, 0.3)
        << "the song's level in the match, and at the playground's volume";
  });
}

}  // namespace
