// What the speakers play through whole matches: at the shipped volumes the crowd holds from
// tip-off to the last buzzer, quarter after quarter, and the sum of everything never clips; the
// menus and a match in play are as loud as each other, and the match's speech, crowd, effects and
// music keep their places in its mix; on the playground the street music plays at its own
// volume, a song and a radio clip in turn.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <numbers>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game/audio/jingles.h"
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

// How much faster than real time the matches are played. This build's mixer, many times slower,
// falls behind a clock of sixteen times on a loaded machine, which then hears barely half of the
// match; at eight times it keeps up.
#if defined(__SANITIZE_THREAD__)
constexpr double kPace = 8;
constexpr bool kSlowMixer = true;
#else
constexpr double kPace = 16;
constexpr bool kSlowMixer = false;
#endif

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
std::atomic<int> g_period = 0;
void (*g_after_tick)() = nullptr;

void NoteTheTick() {
  const MatchGlobals& g = MATCHGLOBALS;
  g_match_ticking = static_cast<bool>(g_bInMatch);
  g_clock_running = g.gameclock > 0 && g.gameclock < g.periodlength;
  g_period = g.period;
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

  // With KOV_SOUND=DIR, the windows that `keep` picks are kept there as one WAV file.
  void KeepSound(const char* file, const std::function<bool(const Window&)>& keep) {
    const char* folder = std::getenv("KOV_SOUND");
    if (!folder) return;
    std::FILE* out = std::fopen((std::string(folder) + "/" + file).c_str(), "wb");
    if (!out) return;
    const std::scoped_lock lock(mutex_);
    std::vector<platform::SoundFrame> frames;
    for (size_t at = 0; at < windows_.size() && at < heard_.size(); ++at)
      if (keep(windows_[at])) frames.insert(frames.end(), heard_[at].begin(), heard_[at].end());
    const auto word = [&](uint32_t value, int bytes) { std::fwrite(&value, bytes, 1, out); };
    const uint32_t data = frames.size() * 4;
    std::fwrite("RIFF", 4, 1, out), word(36 + data, 4), std::fwrite("WAVEfmt ", 8, 1, out);
    word(16, 4), word(1, 2), word(2, 2), word(kRate, 4), word(kRate * 4, 4), word(4, 2);
    word(16, 2), std::fwrite("data", 4, 1, out), word(data, 4);
    std::fwrite(frames.data(), 4, frames.size(), out);
    std::fclose(out);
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
    const std::scoped_lock lock(mutex_);
    windows_.push_back(window);
    if (keep_) heard_.push_back(frames);
    frames.clear();
  }

  const std::function<bool()> in_play_;
  std::atomic<bool> done_ = false;
  const bool keep_ = std::getenv("KOV_SOUND") != nullptr;
  std::mutex mutex_;
  std::vector<Window> windows_;
  std::vector<std::vector<platform::SoundFrame>> heard_;
  std::thread thread_;
};

void EnterMatch() { SCREEN_Set(kScreenStartMatch); }

// The game from `screen` on, with matches of thirty-second quarters: half time goes on to the
// third quarter at once; the others show the score and the quick statistics, which pause the
// sound.
Start QuartersStart(int screen, double pace = kPace) {
  return {.screen = screen, .clock_speed = pace, .prepare = [] {
            if (!SCREEN_GetEntry(kScreenGameIntro)) SCREEN_SetEntry(kScreenGameIntro, EnterMatch);
            for (const int over : {kScreenKeyPlayers, kScreenPlayerOfGame, kScreenOneOnOneVictory})
              SCREEN_SetEntry(over, nullptr);
          }};
}

void ExpectShippedVolumes() {
  for (const uint8_t volume :
       {GAMESETUP.musicvol, GAMESETUP.sfxvol, GAMESETUP.crowdvol, GAMESETUP.speechvol})
    ASSERT_EQ(volume, 127) << "the shipped volumes";
}

// From the controller set-up into a match of thirty-second quarters, listened to from its start.
std::unique_ptr<Listener> StartListenedMatch() {
  GAMESETUP.quarter = 11;
  Click(Toolbar(kToolbarNext));
  WaitForScreen(kScreenStarters);
  NoteEachTick();
  auto listener = std::make_unique<Listener>(InPeriod);
  Click(Toolbar(kToolbarNext));
  return listener;
}

// How loud the windows that `keep` picks are together: their power's mean as dB RMS, and the
// loudest sample of any, dBFS.
struct Loudness {
  double rms, peak;
  int windows;
};
Loudness LoudnessOf(const std::vector<Window>& windows,
                    const std::function<bool(const Window&)>& keep) {
  double power = 0, peak = 0;
  int count = 0;
  for (const Window& window : windows) {
    if (!keep(window)) continue;
    power += window.rms * window.rms;
    peak = std::max(peak, window.peak);
    ++count;
  }
  return {Decibels(std::sqrt(power / std::max(count, 1))), Decibels(peak), count};
}

bool InPlay(const Window& window) { return window.in_play; }
// Of a match, where something sounds.
bool Heard(const Window& window) { return window.in_match && Decibels(window.rms) > kCrowdFloor; }
bool InMenus(const Window& window) { return !window.in_match && window.screen == kScreenGameSetup; }

TEST(MatchSound, TheCrowdHoldsThroughEveryQuarterAndNothingClips) {
  Play(QuartersStart(kScreenControllerSetup), [] {
    ExpectShippedVolumes();
    const std::unique_ptr<Listener> listener = StartListenedMatch();
    PlayMatchUntil(kScreenGameSetup);
    const std::vector<Window> windows = listener->Windows();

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

// A player who sets his volume in the menus keeps it for the match: at the shipped volumes the
// game set-up's song and clicks and a match in play are within a few dB of each other, and
// neither comes near full scale.
TEST(MatchSound, TheMenusAndAMatchInPlayAreAsLoudAsEachOther) {
  constexpr double kOneLoudness = 4;  // dB
  Play(QuartersStart(kScreenGameSetup), [] {
    ExpectShippedVolumes();
    auto menus = std::make_unique<Listener>(InPeriod);
    LetTimePass(40000);  // the first half of the song
    Click(Toolbar(kToolbarNext));
    WaitForScreen(kScreenControllerSetup);
    const Loudness in_menus = LoudnessOf(menus->Windows(), InMenus);
    menus->KeepSound("menus.wav", InMenus);
    menus.reset();
    const std::unique_ptr<Listener> listener = StartListenedMatch();
    PlayMatchUntil(kScreenGameSetup);
    const Loudness in_play = LoudnessOf(listener->Windows(), InPlay);
    listener->KeepSound("match.wav", InPlay);
    std::printf("menus %.1f dB RMS, peak %.1f dBFS; match in play %.1f dB RMS, peak %.1f dBFS\n",
                in_menus.rms, in_menus.peak, in_play.rms, in_play.peak);
    // Forty seconds of the clock; the speakers may lag it on a loaded machine.
    ASSERT_GT(in_menus.windows, 250) << "windows of the menus";
    ASSERT_GT(in_play.windows, 900) << "windows of play";
    EXPECT_NEAR(in_play.rms, in_menus.rms, kOneLoudness) << "dB RMS, the match against the menus";
    EXPECT_LT(in_play.peak, kHeadroom) << "dBFS, the match";
    EXPECT_LT(in_menus.peak, kHeadroom) << "dBFS, the menus";
  });
}

// Each class of a match's sound alone at the shipped volume, the others silent, over the first
// quarter to its buzzer: how loud each is where it sounds, the level that a tenth of those 100 ms
// windows reach (the crowd's cheers, the commentary's calls, the buzzer, a jingle), their places in
// the mix, which a change of the game's loudness keeps.
TEST(MatchSound, SpeechCrowdEffectsAndMusicKeepTheirPlacesInTheMatchsMix) {
  struct Class {
    const char* name;
    double loud;  // dB RMS that a tenth of the windows where it sounds reach
  };
  constexpr Class kClasses[] = {
      {"speech", -26.5}, {"crowd", -29.5}, {"effects", -20.5}, {"music", -28}};
  constexpr double kKept = 3;  // dB
  for (const Class& kind : kClasses) {
    SCOPED_TRACE(kind.name);
    // The commentary moves on once in each pass of the match's loop, and its recordings take
    // their real time to read: the few slow passes of a loaded machine leave it little of a
    // quarter on the fast clock to speak in.
    const double pace = std::string(kind.name) == "speech" ? kPace / 2 : kPace;
    Play(QuartersStart(kScreenControllerSetup, pace), [kind] {
      const std::string name = kind.name;
      // On the window's thread, as the volume sliders set them: its music timer reads them.
      OnWindowThread([&name] {
        const ScopedLock lock(FELOCK);
        GAMESETUP.speechvol = GAMESETUP.colourspeechvol = GAMESETUP.arenaspeechvol =
            name == "speech" ? 127 : 0;
        GAMESETUP.crowdvol = name == "crowd" ? 127 : 0;
        GAMESETUP.sfxvol = name == "effects" ? 127 : 0;
        GAMESETUP.musicvol = name == "music" ? 127 : 0;
      });
      const std::unique_ptr<Listener> listener = StartListenedMatch();
      // By the match's own clock: a loaded machine's mixer plays on while the game's ticks lag.
      g_period = 0;
      WaitUntil("the first quarter's buzzer", [] { return g_period >= 1; });
      // The jingle of a period's start, which the first quarter may not have had.
      if (name == "music") OnGameThread([] { Ditty_Play(1); });
      LetTimePass(8000);
      listener->KeepSound((name + ".wav").c_str(), Heard);
      std::vector<double> heard;
      for (const Window& window : listener->Windows())
        if (Heard(window)) heard.push_back(window.rms);
      ASSERT_GE(heard.size(), 20u) << "windows where it sounds";
      std::ranges::sort(heard);
      const double loud = Decibels(heard[heard.size() * 9 / 10]);
      std::printf("%s alone: %.1f dB RMS\n", kind.name, loud);
      // The level of each class is the mix's, which the build without the thread sanitizer
      // measures: this one's mixer, many times slower, loses some of a class's moments to a busy
      // machine.
      if (!kSlowMixer) {
        EXPECT_NEAR(loud, kind.loud, kKept) << "dB RMS that a tenth of its windows reach";
      }
    });
  }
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
    // On the window's thread, as the set-up screens set them: its music timer reads them.
    OnWindowThread([] {
      const ScopedLock lock(FELOCK);
      GAMESETUP.mode = kModeOneOnOne;
      GAMESETUP.oneonone = true;
      GAMESETUP.ptstowin = 21;
      GAMESETUP.oneononeplr2 = 765;
      GAMESETUP.oneononeplr1 = 350;
      GAMESETUP.musicvol = 100;
      GAMESETUP.sfxvol = GAMESETUP.crowdvol = GAMESETUP.speechvol = 0;
    });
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
