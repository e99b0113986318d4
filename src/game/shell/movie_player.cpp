#include "game/shell/movie_player.h"

#include <atomic>
#include <cstring>

#include "game/base/vpath.h"
#include "game/input/input_service.h"
#include "game/shell/switches.h"
#include "game/state/felock.h"
#include "game/state/game_files.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "vaun/core/diagnostics/print.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/file/loading/whole_file.h"
#include "vaun/texture/dtex.h"
#include "vaun/video/pvl_output.h"
#include "vaun/video/show_movie.h"

namespace {

constexpr char kSettingsFile[] = ".\\pivlot.ini";
constexpr int kByProcessor = -1;

std::atomic<bool> g_playing = false;

struct Settings {
  MovieOutput output;
  bool noextra;
};

int ReadSetting(const char* section, const char* key, int fallback) {
  return GetPrivateProfileIntA(section, key, fallback, kSettingsFile);
}

// The best way of doubling that the processor can keep up.
PvlSizeMode AffordableSizeMode() {
  const ProcessorInfo& processor = DISPLAYINFO.processor;
  const bool intel = std::strcmp(processor.vendor, "GenuineIntel") == 0;
  if (processor.clock < (intel ? 133'000'000 : 166'000'000)) return kPvlDoubleAlternateRows;
  if (processor.clock < (intel ? 200'000'000 : 233'000'000)) return kPvlDoubleSmoothRows;
  return kPvlDoubleSmooth;
}

Settings ReadSettings() {
  const bool standard_screen = DISPLAYINFO.screen_width == 640 && DISPLAYINFO.screen_height == 480;
  const bool braxel =
      ReadSetting("render", "braxel", g_switches.cardkind == kCardVoodoo) || !standard_screen;
  const bool software_only = !braxel || ReadSetting("render", "software", 0);

  const PvlSizeMode affordable = AffordableSizeMode();
  int size_mode = ReadSetting("render", "mode", kByProcessor);
  if (size_mode < kPvlSameSize || size_mode > kPvlDoubleSmooth) size_mode = affordable;
  const bool noextra = ReadSetting("decode", "noextra", 0) || affordable == kPvlDoubleAlternateRows;
  return {{braxel, size_mode, software_only}, noextra};
}

// The window thread may need the lock to get as far as the key.
bool KeyWasPressed() {
  CRITSECT_leave(FELOCK);
  const bool pressed = USERINPUT_TakeKeyPress();
  CRITSECT_enter(FELOCK);
  return pressed;
}

void Play(const char* path, bool can_be_skipped) {
  const Settings settings = ReadSettings();
  DTEX_releaseall();
  const MovieStatistics counts =
      showpvl(path, settings.noextra, settings.output, can_be_skipped ? KeyWasPressed : nullptr);
  DTEX_upload();
  PRINT_channel(kChannelCodec, "%s: %d shown, %d skipped, %d + %d dropped, %d ms late\n", path,
                counts.shown, counts.skipped, counts.dropped, counts.dropped_extra,
                counts.lateness);
}

}  // namespace

void Movie_Play(const char* name) {
  const ScopedLock lock(FELOCK);
  g_playing = true;
  USERINPUT_SetKeyPress(false);
  char path[kPathSize];
  if (FILE_exists(VPATH_MakePath(path, "movies", name)))
    Play(path, !platform::EqualNoCase(name, gamefile::kIntroMovie.name));
  g_playing = false;
}

bool Movie_IsPlaying() { return g_playing; }
