// A minute of a match between two made-up sides, headless and at the clock's pace, with all of its
// sound: the effects, the crowd, the jingles and the commentary, mixed tick by tick as the mixing
// thread would. The
// counters are the mixer's pace (seconds of sound mixed per second of work) and the voices that
// play at once. With KOV_SOUND=FILE the minute's left speaker is kept there as a WAV file.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "game/audio/court_sound.h"
#include "game/audio/crowd/crowd_sound.h"
#include "game/audio/sound_manager.h"
#include "game/audio/speech/bank_sequencer.h"
#include "game/audio/speech/speech_banks.h"
#include "game/base/vpath.h"
#include "game/input/user_input.h"
#include "game/match/made_up_teams.h"
#include "game/match/simulation.h"
#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "platform/text.h"
#include "sound/device/output.h"
#include "sound/mixer/mixer.h"
#include "sound/voice/voice.h"
#include "vaun/core/memory/memory.h"
#include "vaun/core/threads/critsect.h"
#include "vaun/core/timing/sync_task.h"
#include "vaun/core/timing/timer.h"
#include "vaun/file/devices/file_system.h"

namespace {

constexpr int kTicksPerSecond = 60;
constexpr int kSeconds = 60;
constexpr int kTimerTicks = 120;
constexpr int kFileOperations = 128;

void WriteWav(const char* path, const std::vector<int16_t>& samples, int rate) {
  std::FILE* out = std::fopen(path, "wb");
  if (!out) return;
  const auto word = [&](uint32_t value, int bytes) { std::fwrite(&value, bytes, 1, out); };
  const uint32_t data = samples.size() * 2;
  std::fwrite("RIFF", 4, 1, out), word(36 + data, 4), std::fwrite("WAVEfmt ", 8, 1, out);
  word(16, 4), word(1, 2), word(1, 2), word(rate, 4), word(rate * 2, 4), word(2, 2), word(16, 2);
  std::fwrite("data", 4, 1, out), word(data, 4);
  std::fwrite(samples.data(), 2, samples.size(), out);
  std::fclose(out);
}

// The runtime, the files and the install, as the game has them before a match.
void StartRuntime() {
  if (MEM_totalfree() == 0) MEM_startup();
  if (!FELOCK) FELOCK = CRITSECT_create();
  TIMER_init(kTimerTicks);
  FILESYS_init(0, 0, kFileOperations);
  feglobal = {};
  platform::CopyText(feglobal.programfolder, "C:\\GAME\\");
  INSTALL_Load();
}

void StopRuntime() {
  INSTALL_Free();
  FILESYS_shutdown();
}

void MatchMinuteWithSound(benchmark::State& state) {
  StartRuntime();
  const MatchInput idle[kMatchUsers] = {};
  std::vector<int16_t> kept;
  double mixing = 0, mixed = 0;
  int most_voices = 0;
  int64_t voice_ticks = 0, ticks = 0;
  // The commentary's phrases: how many, and the silences between them, in ticks.
  int phrases = 0, busy_ticks = 0, shortest_gap = 0, longest_gap = 0;
  for (auto _ : state) {
    SetUpMatch();
    GAMESETUP.speechvol = GAMESETUP.colourspeechvol = GAMESETUP.arenaspeechvol = kFullVolume;
    GAMESETUP.sfxvol = GAMESETUP.crowdvol = GAMESETUP.musicvol = kFullVolume;
    if (Sound_Init() < 0) return state.SkipWithError("no sound");
    sound::StopMixingThread();
    Sound_LoadBanks(kCourtBank);
    Sound_SetReverbSet();
    Sound_LoadCrowdBank();
    Sound_LoadFxBank();
    SPEECH_StartMatch();
    SPEECH_PrepareNames();
    MATCH_Setup();

    SNDOPTIONS options;
    SND_getoptions(&options);
    const int per_tick = options.mixRate / kTicksPerSecond;
    std::vector<int16_t> frames(2 * per_tick);
    const sound::Destination speakers[] = {{&frames[0], 2}, {&frames[1], 2}};
    kept.clear();
    bool was_busy = false;
    int gap = 0;
    phrases = busy_ticks = longest_gap = 0;
    shortest_gap = kSeconds * kTicksPerSecond;
    const auto began = std::chrono::steady_clock::now();
    for (int tick = 0; tick < kSeconds * kTicksPerSecond; ++tick) {
      // The match keeps the clock's pace, as the loading of recordings does.
      std::this_thread::sleep_until(began +
                                    std::chrono::microseconds(tick * 1000000LL / kTicksPerSecond));
      MATCH_Tick(idle);
      speech_update();
      SND_service();
      SYNCTASK_poll(0);
      const auto start = std::chrono::steady_clock::now();
      SND_lock();
      sound::Mix(speakers, per_tick);
      const auto voices = sound::Voices();
      const int playing = static_cast<int>(std::ranges::count_if(
          voices, [](const sound::SNDVOICE& v) { return v.state != sound::VoiceState::kFree; }));
      SND_unlock();
      mixing += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      mixed += static_cast<double>(per_tick) / options.mixRate;
      most_voices = std::max(most_voices, playing);
      voice_ticks += playing;
      ++ticks;
      for (int i = 0; i < per_tick; ++i) kept.push_back(frames[2 * i]);
      const int line = banksequencer_status(0);
      const bool busy = line == kSequencerPlaying || line == kSequencerStarting ||
                        line == kSequencerReady || line == kSequencerNext;
      if (busy && !was_busy) {
        if (phrases++ > 0) {
          shortest_gap = std::min(shortest_gap, gap);
          longest_gap = std::max(longest_gap, gap);
        }
        gap = 0;
      }
      busy_ticks += busy;
      if (!busy) ++gap;
      was_busy = busy;
    }
    SPEECH_EndMatch();
    CROWDSND_Stop();
    Sound_FreeFxBank();
    Sound_FreeCrowdBank();
    Sound_FreeBanks(kCourtBank);
    Sound_Shutdown();
    if (const char* path = std::getenv("KOV_SOUND")) WriteWav(path, kept, options.mixRate);
  }
  StopRuntime();
  state.counters["times_real_time"] = mixing > 0 ? mixed / mixing : 0;
  state.counters["most_voices"] = most_voices;
  state.counters["mean_voices"] = ticks ? static_cast<double>(voice_ticks) / ticks : 0;
  state.counters["phrases"] = phrases;
  state.counters["speaking_share"] = ticks ? static_cast<double>(busy_ticks) / ticks : 0;
  state.counters["shortest_gap_s"] = static_cast<double>(shortest_gap) / kTicksPerSecond;
  state.counters["longest_gap_s"] = static_cast<double>(longest_gap) / kTicksPerSecond;
  int peak = 0;
  int64_t clipped = 0;
  for (const int16_t sample : kept) {
    peak = std::max(peak, std::abs(static_cast<int>(sample)));
    clipped += sample >= 32767 || sample <= -32767;
  }
  state.counters["peak"] = peak / 32768.0;
  state.counters["clipped_samples"] = static_cast<double>(clipped);
}
BENCHMARK(MatchMinuteWithSound)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
