#include "game/audio/sound_manager.h"

#include <utility>

#include "game/audio/movie_sound.h"
#include "game/audio/music.h"
#include "game/audio/sound_state.h"
#include "game/base/settings_file.h"
#include "game/base/text_table.h"
#include "game/base/vpath.h"
#include "game/frontend/controls/hooks.h"
#include "game/frontend/display_mode.h"
#include "game/state/game_files.h"
#include "game/state/match_setup.h"
#include "vaun/core/memory/memory.h"

using namespace audio;

namespace {

constexpr int kLibraryMemory = 256000;

constexpr int kBestQuality = 100;
constexpr int kPlainQuality = 49;  // the most that does without cubic interpolation
constexpr int kUnsetQuality = 101;
constexpr int kSlowScore = 50;
constexpr int kFastScore = 60;

// From the code -1 downwards.
constexpr const char* kErrorKeys[] = {
    "GLOBALTXT_GENERAL_FAILURE",
    "GLOBALTXT_AUDIOCARD_NOT_DETECTED",
    "GLOBALTXT_ENVIRONMENT_VARIABLE_NOT_SET",
    "GLOBALTXT_ERROR_IN_ENV_VARIABLE",
    "GLOBALTXT_ERROR_READ_WRITE_HARDWARE",
    "GLOBALTXT_ERROR_ALLOCATING_DMA_BUFFER",
    "GLOBALTXT_ERROR_AUDIO_DATA_FILE_FORMAT",
    "GLOBALTXT_ERROR_PARAMETER_PASSED_TO_FUNCTION",
    "GLOBALTXT_ERROR_CHANNEL_ALLOCATION",
    "GLOBALTXT_ERROR_NO_USABLE_DRIVER",
    "GLOBALTXT_ERROR_INCOMPATIBLE_VERSION",
    "GLOBALTXT_ERROR_MODE_NOT_SUPPORTED",
    "GLOBALTXT_ERROR_TOO_MANY_SEQUENCES",
    nullptr,
    "GLOBALTXT_ERROR_UNSUPPORTED_OPERATION",
    "GLOBALTXT_ERROR_OUT_OF_ORDER",
    "GLOBALTXT_ERROR_TIMEOUT",
    "GLOBALTXT_ERROR_INUSE",
};

constexpr VOCTSOUNDHOOKS kControlSounds = {
    [](int sample) { Sound_PlayFrontEndEffect(static_cast<Sound>(sample)); },
    Sound_StartAmbience,
    Sound_StopAmbience,
};

constexpr FEMUSICDIP kMusicDip = {Music_IsPlaying, Music_Volume, Music_FadeTo};

void* g_libraryMemory = nullptr;
Bank g_banks[kBankKindCount];
int g_ambience = -1;

void ChooseOptions() {
  SNDOPTIONS options;
  SND_getoptions(&options);
  SND_setoptions(&options);
  const int stored = kGameSetupSection.Read("soundquality", kUnsetQuality);
  options.quality = MATCHSETUP.soundquality = Sound_ChooseQuality(stored, SND_calibrate());
  options.use3DHardware = false;
  SND_setoptions(&options);
}

const char* BankFile(BankKind kind) {
  if (kind == kFrontEndBank) return gamefile::kFrontEndBank.name;
  if (kind == kCrowdBank) return "crdev01.bnk";
  if (GAMESETUP.threepoint) return "threept2.bnk";
  if (!IsStreetCourt() && !GAMESETUP.oneonone) return "ctfx10c.bnk";
  return IsNightCourt() ? "nurbctpc.bnk" : "urbctpc.bnk";
}

int PlayInFrontEnd(Sound sample) {
  if (GAMESETUP.sfxvol == 0) return -1;
  return g_banks[kFrontEndBank].Play(static_cast<int>(sample), GAMESETUP.sfxvol);
}

}  // namespace

int Sound_ChooseQuality(int stored, int speed_score) {
  if (speed_score < kSlowScore) return kPlainQuality;
  if (stored >= 0 && stored <= kBestQuality) return stored;
  return speed_score > kFastScore ? kBestQuality : kPlainQuality;
}

int Sound_Init() {
  if (g_status >= 0) return g_status;
  ChooseOptions();
  SND_installservice();
  g_libraryMemory = MEM_alloc("GENAUDIOBUF", kLibraryMemory, MEM_defaultflags);
  g_status = g_libraryMemory ? SND_init(g_libraryMemory, kLibraryMemory) : kSoundFailed;
  if (g_status < 0) {
    MEM_free(std::exchange(g_libraryMemory, nullptr));
    return g_status;
  }

  VOCT_SetSoundHooks(&kControlSounds);
  FE_SetMusicDip(&kMusicDip);
  VIDEO_setsound(&kMovieSound);
  return g_status;
}

void Sound_Shutdown() {
  const std::scoped_lock lock(g_lock);
  if (g_status < 0) return;
  VIDEO_setsound(nullptr);
  CloseMusic();
  FreeCourtSound();
  for (Bank& bank : g_banks) bank.Free();
  g_ambience = -1;

  g_status = kSoundFailed;
  SND_shutdown();
  MEM_free(std::exchange(g_libraryMemory, nullptr));
}

const char* Sound_ErrorText(int code) {
  const bool listed = code < 0 && code >= -std::ssize(kErrorKeys);
  const char* const key = listed ? kErrorKeys[-code - 1] : nullptr;
  return TEXT_Get(key ? key : "GLOBALTXT_ERROR_ACCESSING_AUDIO_CARD");
}

int Sound_LoadBanks(BankKind kind) {
  const Access sound;
  if (!sound) return -1;
  Bank& bank = g_banks[kind];
  char path[kPathSize];
  if (!bank.loaded()) bank.Load(VPATH_MakePath(path, "sound", BankFile(kind)));
  return bank.handle();
}

void Sound_FreeBanks(BankKind kind) {
  if (const Access sound{}) g_banks[kind].Free();
}

int Sound_GetBankHandle(BankKind kind) {
  const std::scoped_lock lock(g_lock);
  return g_banks[kind == kCrowdBank ? kCrowdBank : kCourtBank].handle();
}

void Sound_PlayFrontEndEffect(Sound sample) {
  if (const Access sound{}) PlayInFrontEnd(sample);
}

void Sound_StartAmbience() {
  const Access sound;
  if (!sound) return;
  if (SND_isdone(g_ambience))
    g_ambience = PlayInFrontEnd(Sound::kSliderRun);
  else
    SND_setvolume(g_ambience, GAMESETUP.sfxvol);
}

void Sound_StopAmbience() {
  if (const Access sound{}) SND_stop(std::exchange(g_ambience, -1));
}
