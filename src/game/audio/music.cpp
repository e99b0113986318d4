#include "game/audio/music.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <utility>

#include "game/audio/music_channel.h"
#include "game/audio/sound_state.h"
#include "game/base/pcutil.h"
#include "game/base/vpath.h"
#include "game/frontend/frame.h"
#include "game/state/feglobal.h"
#include "game/state/game_files.h"
#include "game/state/game_setup.h"
#include "game/state/ticks.h"
#include "platform/message_queue.h"
#include "sound/stream.h"
#include "vaun/core/algorithms/random.h"
#include "vaun/core/memory/memory.h"
#include "vaun/core/threads/thread.h"
#include "vaun/core/timing/timer.h"
#include "vaun/display/main_window.h"

using namespace audio;

namespace {

constexpr const char* kSongs[] = {gamefile::kFirstSong.name};
constexpr char kRunOnClip[] = "runon1.asf";
constexpr char kTimeoutClip[] = "tpoint.asf";

constexpr int kItems = 2;
constexpr int kPackets = 60;
constexpr int kPacketsOfRoom = 150;
constexpr int kRingSize = 256 * 1024;
constexpr int kSongPrebufferMs = 150;

constexpr uintptr_t kTimerId = 16;
constexpr UINT kTimerMs = 500;
constexpr int kQueueAheadMs = 4000;

constexpr int kFadeGraceTicks = 10;
constexpr int kPlaygroundVolumeCut = 8;
constexpr int kLastTimeoutClock = 300;

struct Tone {
  int low_pass;
  int high_pass;
  int reverb_send;
};
constexpr Tone kClearTone = {65535, 0, 0};
constexpr Tone kRadioTone = {2000, 400, kSoundFullVolume};  // a small set at the side of the court

// A list that is played through, and then shuffled.
struct Rotation {
  int Next() {
    if (position != 0) Sound_ShuffleList(entries);
    position = 1;
    return entries[0];
  }

  int16_t entries[1];
  int position = -1;
};

// The file that a queued item was read from.
struct Source {
  int item = -1;
  std::string file;
};

struct Music {
  void* buffer = nullptr;
  int channel = -1;
  int item = -1;
  int song = -1;
  HWND timer_window = nullptr;

  Rotation playlist = {{0}};  // indexes of kSongs
  Rotation radio = {{1}};     // numbers of the radio clips, which count from 1
  bool radio_is_next = false;
  bool street_suspended = false;

  bool clip_plays = false;
  uint32_t timeout_deadline = 0;

  // Those of the queue, and one that has ended since the last look at them.
  std::array<Source, kItems + 1> sources;
};

Music g_music;

bool IsStreetMusic() { return GAMESETUP.oneonone && !g_music.street_suspended; }
bool IsMusicOn() { return GAMESETUP.musicvol != 0; }
bool IsSelected(int song) { return feglobal.selectedsongs >> song & 1; }

int Volume() {
  if (!IsStreetMusic()) return GAMESETUP.musicvol;
  return std::max(0, GAMESETUP.musicvol / 2 - (GAMESETUP.courtflag ? kPlaygroundVolumeCut : 0));
}

void ApplyVolume() { SNDSTREAM_setvolume(g_music.channel, Volume()); }

void SetTone(const Tone& tone) {
  SNDSTREAM_setlowpass(g_music.channel, tone.low_pass);
  SNDSTREAM_sethighpass(g_music.channel, tone.high_pass);
  SNDSTREAM_setreverbsend(g_music.channel, 0, tone.reverb_send);
}

bool QueueFromSongs(const char* file, int prebuffer_ms) {
  char path[kPathSize];
  return IsMusicOn() && QueueFile(VPATH_MakePath(path, "songs", file), path, prebuffer_ms);
}

bool QueueMusic(const char* file) {
  if (!QueueFromSongs(file, kSongPrebufferMs)) return false;
  SetTone(IsStreetMusic() ? kRadioTone : kClearTone);
  return true;
}

bool QueueClip(const char* file, int prebuffer_ms) {
  if (!QueueFromSongs(file, prebuffer_ms)) return false;
  ApplyVolume();
  return true;
}

int NextSong() {
  // Only the first song's bit counts, for the table has no other.
  if (!IsSelected(0)) return -1;
  if (!IsStreetMusic()) return std::max(g_music.song, 0);
  if (std::exchange(g_music.radio_is_next, !g_music.radio_is_next)) return g_music.radio.Next();
  return g_music.playlist.Next();
}

bool QueueRadioClip() {
  const int number = NextSong();
  char file[32];
  std::snprintf(file, sizeof file, "radio%03d.asf", number);
  return number >= 0 && QueueMusic(file);
}

// Street music takes its turns, a song and a radio clip.
bool QueueWhatIsNext() {
  if (IsStreetMusic() && g_music.radio_is_next) return QueueRadioClip();
  g_music.song = NextSong();
  return g_music.song >= 0 && QueueMusic(kSongs[g_music.song]);
}

bool IsOutputBusy() {
  SNDOPTIONS options;
  SND_getoptions(&options);
  return options.busyQuery && options.busyQuery();
}

void Music_TimerProc(HWND, UINT, uintptr_t, DWORD) {
  const std::scoped_lock lock(g_lock);
  if (g_status < 0 || !g_music.timer_window) return;
  if (!FE_IsActive() && !(g_bInMatch && GAMESETUP.oneonone)) return;
  if (IsOutputBusy()) return;

  SNDSTREAMSTATUS status{};
  SNDSTREAM_itemstatus(g_music.item, &status);
  if (status.state == kItemPlaying && status.remainingMs <= kQueueAheadMs) QueueWhatIsNext();
}

void StopTimer() {
  if (const HWND window = std::exchange(g_music.timer_window, nullptr)) KillTimer(window, kTimerId);
}

void Stop() {
  SNDSTREAM_stop(g_music.channel);
  g_music.clip_plays = false;
}

// Names the file of each item that ended early, and forgets every item that has ended.
void NoteEndedItems() {
  for (Source& source : g_music.sources) {
    SNDSTREAMSTATUS status;
    const int answer = source.item < 0 ? 0 : SNDSTREAM_itemstatus(source.item, &status);
    if (source.item < 0 || (answer >= 0 && status.state != kItemDone)) continue;
    if (answer == kSoundFailed) NoteRefused(source.file.c_str());
    source = {};
  }
}

// Runs with every SND_service, on whichever thread runs that. It holds nobody up for the lock: the
// next pass comes soon enough.
void NoteEndedItemsIfFree() {
  const std::unique_lock lock(g_lock, std::try_to_lock);
  if (lock) NoteEndedItems();
}

void CloseChannel() {
  NoteEndedItems();
  SND_removeservice(NoteEndedItemsIfFree);
  Stop();
  SNDSTREAM_destroy(std::exchange(g_music.channel, -1));
  MEM_free(std::exchange(g_music.buffer, nullptr));
  g_music.item = -1;
  g_music.sources = {};
}

void WaitForSilence(int most_ticks) {
  const uint32_t start = TIMER_ticks();
  while (SNDSTREAM_getvolume(g_music.channel) > 0 &&
         static_cast<int>(TIMER_ticks() - start) < most_ticks) {
    SND_service();
    THREAD_sleepticks(1);
  }
  SNDSTREAM_setvolume(g_music.channel, 0);
}

}  // namespace

int audio::MusicChannel() { return g_music.channel; }

bool audio::QueueFile(const char* path, const char* source, int prebuffer_ms) {
  NoteEndedItems();  // which leaves room for this one
  const int item =
      PCUTIL_FileExists(path) ? SNDSTREAM_queue(g_music.channel, prebuffer_ms, path) : -1;
  if (item < 0) return false;
  g_music.item = item;
  const auto free = std::ranges::find(g_music.sources, -1, &Source::item);
  if (free != g_music.sources.end()) *free = {item, source};
  return true;
}

bool audio::HasItem() {
  SNDSTREAMINFO info;
  return SNDSTREAM_status(g_music.channel, &info) >= 0 && info.items > 0;
}

void audio::CloseMusic() {
  StopTimer();
  CloseChannel();
  g_music = {};
}

void Sound_ShuffleList(std::span<int16_t> list) {
  for (int16_t& entry : list) std::swap(entry, list[(RANDOM_next() & 0xFFFF) % list.size()]);
}

void Sound_AllocStreamBuffer() {
  const Access sound;
  if (!sound || g_music.buffer) return;
  const int size = SNDSTREAM_memsize(kItems, kPacketsOfRoom) + kRingSize;
  g_music.buffer = MEM_alloc("SNDSTRMBUF", size, MEM_defaultflags);
  if (!g_music.buffer) return;
  const SNDPLAYOPTS options;
  g_music.channel = SNDSTREAM_create(&options, kItems, kPackets, g_music.buffer, size);
  if (g_music.channel < 0) return CloseChannel();
  SND_addservice(NoteEndedItemsIfFree);
  if (!IsStreetMusic()) return;
  Sound_ShuffleList(g_music.playlist.entries);
  Sound_ShuffleList(g_music.radio.entries);
}

void Sound_FreeStreamBuffer() {
  if (const Access sound{}) CloseChannel();
}

void Music_StartTimer() {
  const Access sound;
  if (!sound) return;
  const HWND window = GRAPH_gethwnd();
  if (!g_music.timer_window && SetTimer(window, kTimerId, kTimerMs, Music_TimerProc))
    g_music.timer_window = window;
  ApplyVolume();
}

void Music_StopTimer() {
  if (const Access sound{}) StopTimer();
}

void Music_PlaySong(const char* name) {
  const Access sound;
  if (!sound) return;
  if (name) {
    Stop();
    g_music.song = IsSelected(0) ? 0 : -1;
    if (g_music.song >= 0 && QueueMusic(kSongs[g_music.song])) ApplyVolume();
  } else if (!HasItem() && QueueWhatIsNext()) {
    ApplyVolume();
  }
}

int Music_NextSong() {
  const Access sound;
  return sound ? NextSong() : -1;
}

void Music_Stop() {
  if (const Access sound{}) Stop();
}

void Music_StopIfOn() {
  if (IsMusicOn()) Music_Stop();
}

void Music_StopIfItem() {
  if (const Access sound; sound && HasItem()) Stop();
}

bool Music_IsPlaying() {
  const Access sound;
  return sound && HasItem();
}

bool Music_IsSongPlaying(int index) {
  const Access sound;
  return sound && !IsStreetMusic() && HasItem() && index == g_music.song;
}

void Music_SuspendStreetMusic(bool suspended) {
  if (const Access sound{}) g_music.street_suspended = suspended;
}

int Music_Volume() {
  const std::scoped_lock lock(g_lock);
  return Volume();
}

void Music_ApplyVolume() {
  const Access sound;
  if (!sound) return;
  ApplyVolume();
  if (IsMusicOn()) Music_PlaySong(nullptr);
}

void Music_FadeTo(int milliseconds, int volume) {
  if (const Access sound{}) SNDSTREAM_fade(g_music.channel, milliseconds, volume);
}

void Music_Fade(int ticks, bool wait) {
  const Access sound;
  if (!sound) return;
  SNDSTREAM_fade(g_music.channel, ticks * 1000 / kTicksPerSecond, 0);
  if (wait) WaitForSilence(ticks + kFadeGraceTicks);
}

void Music_PlayRunOn() {
  if (const Access sound{}) QueueClip(kRunOnClip, 0);
}

void Music_PlayTimeout(uint32_t deadline) {
  const Access sound;
  if (!sound || !QueueClip(kTimeoutClip, kItemHold)) return;
  SNDSTREAM_setlowpass(g_music.channel, kClearTone.low_pass);
  SNDSTREAM_sethighpass(g_music.channel, kClearTone.high_pass);
  g_music.timeout_deadline = deadline;
  g_music.clip_plays = false;
}

bool Sound_ServiceTimed() {
  const Access sound;
  if (!sound) return true;
  if (static_cast<int>(TIMER_ticks() - g_music.timeout_deadline) < 0) return false;
  if (IsMusicOn() && SNDSTREAM_setitemprebuffer(g_music.item, 0) >= 0) g_music.clip_plays = true;
  return true;
}

void Music_PlayTimeoutIfLate(int game_clock) {
  const Access sound;
  if (sound && game_clock > kLastTimeoutClock && QueueClip(kTimeoutClip, 0))
    g_music.clip_plays = true;
}

void Music_StopClip() {
  if (const Access sound; sound && g_music.clip_plays && IsMusicOn()) Stop();
}
