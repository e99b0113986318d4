#include "game/audio/jingles.h"

#include <cstdio>
#include <string>

#include "game/audio/music.h"
#include "game/audio/music_channel.h"
#include "game/audio/sound_state.h"
#include "game/base/vpath.h"
#include "game/state/game_setup.h"
#include "game/state/random.h"
#include "sound/stream.h"

using namespace audio;

namespace {

constexpr int kJingleCopies = 2;  // a list of temporary files
constexpr int kFadeMs = 150;

int16_t g_first[] = {1};
int16_t g_second[] = {2, 3};
int16_t g_third[] = {4, 5};
int16_t g_fourth[] = {50};
constexpr std::span<int16_t> kLists[] = {g_first, g_second, g_third, g_fourth};

bool g_flagged = false;

std::string JingleFile(int number) {
  char file[32];
  std::snprintf(file, sizeof file, "ditty%02d.asf", number);
  return file;
}

char* JinglePath(std::span<char> out, int number) {
  return LocalPath(out, "ditty", JingleFile(number).c_str(), kJingleCopies);
}

void PlayAnyOf(std::span<const int16_t> list) {
  Ditty_Play(list[(RAND_Next() & 0xFFFF) % list.size()]);
}

}  // namespace

void Ditty_Init() {
  g_flagged = false;
  const Access sound;
  if (!sound) return;
  for (const std::span<int16_t> list : std::span(kLists).first(3)) Sound_ShuffleList(list);

  // Asking for the paths makes the copies now, so that the match does not wait for the disc.
  char path[kPathSize];
  for (const std::span<int16_t> list : kLists)
    for (const int number : list) JinglePath(path, number);
}

void Ditty_PlayKind(int kinds, int game_clock) {
  g_flagged = false;
  if (g_status < 0 || GAMESETUP.courtflag || game_clock == 0) return;
  if (kinds == kDittyEither) kinds = RAND_Next() & 1 ? kDittyLateLists : kDittySecondList;
  if (kinds & kDittySecondList) PlayAnyOf(g_second);
  if (kinds & kDittyLateLists) {
    const bool fourth = RAND_Next() & 3;
    fourth ? PlayAnyOf(g_fourth) : PlayAnyOf(g_third);
    g_flagged = fourth;
  }
  if (kinds & kDittyFirstList) PlayAnyOf(g_first);
}

void Ditty_Play(int number) {
  const Access sound;
  if (!sound || GAMESETUP.musicvol == 0) return;
  char path[kPathSize];
  char source[kPathSize];
  VPATH_MakePath(source, "ditty", JingleFile(number).c_str());
  if (!QueueFile(JinglePath(path, number), source, 0)) return;
  SNDSTREAM_setvolume(MusicChannel(), Music_Volume());
  SNDSTREAM_setreverbsend(MusicChannel(), 0, kSoundFullVolume);
}

void Ditty_Stop() {
  g_flagged = false;
  if (Music_IsPlaying()) Music_FadeTo(kFadeMs, 0);
}

bool Ditty_IsFlagged() { return g_flagged; }
void Ditty_ClearFlag() { g_flagged = false; }
