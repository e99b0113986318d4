#include <algorithm>

#include "sound/device/output.h"
#include "sound/library.h"

using namespace sound;

namespace {

constexpr int kDefaultBanks = 16;
constexpr int kMostBanks = 255;  // a handle fits a byte, and 255 stands for none
constexpr int kLongestSleep = 200;

SNDSETTINGS DefaultSettings(const SNDCAPS& caps) {
  return {
      .maxBanks = kDefaultBanks,
      .mixRate = 22050,
      .sleepMs = 10,
      .speakers = 2,
      .voices = 24,
      .allowSSE = 1,
      .useReverb = caps.reverbAvailable,
      .use3DHardware = caps.hw3DBuffers > 0,
      .speakerAngles =
          {{{0}, {0x4000, 0xC000}, {0x2AAA, 0x8000, 0xD555}, {0x2000, 0x6000, 0xA000, 0xE000}}},
      .spareAngles =
          {{{0}, {0x2000, 0xE000}, {0x2AAA, 0x8000, 0xD555}, {0x1555, 0x6AAA, 0x9555, 0xEAAA}}},
  };
}

int ProbeOnce() {
  if (g_library.probed) return 0;
  g_library.probed = true;
  SNDCAPS caps = {};
  const int error = ProbeDevice(caps);
  static_cast<SNDCAPS&>(g_library.options) = caps;
  static_cast<SNDSETTINGS&>(g_library.options) =
      error ? SNDSETTINGS{.maxBanks = kDefaultBanks} : DefaultSettings(caps);
  return error;
}

SNDSETTINGS WithinLimits(SNDSETTINGS settings, const SNDCAPS& caps) {
  if (caps.hw3DBuffers == 0) settings.use3DHardware = 0;
  if (caps.hw3DBuffers <= 4) settings.speakerBuffers = 0;
  if (!caps.reverbAvailable) settings.useReverb = 0;
  settings.speakers = std::clamp(settings.speakers, caps.minSpeakers, caps.maxSpeakers);
  if (!settings.speakerBuffers) settings.speakers = std::min<int>(settings.speakers, 2);
  settings.mixRate = std::clamp(settings.mixRate, caps.minRate, caps.maxRate);
  settings.voices = std::min(settings.voices, caps.maxVoices);
  settings.maxBanks = std::min<int>(settings.maxBanks, kMostBanks);
  settings.sleepMs = std::clamp<int>(settings.sleepMs, 1, kLongestSleep);
  return settings;
}

}  // namespace

int SND_getoptions(SNDOPTIONS* options) {
  const Lock lock;
  const int error = ProbeOnce();
  *options = g_library.options;
  return error;
}

int SND_setoptions(const SNDOPTIONS* options) {
  const Lock lock;
  ProbeOnce();
  SNDOPTIONS& applied = g_library.options;
  if (!g_library.running) static_cast<SNDSETTINGS&>(applied) = WithinLimits(*options, applied);
  applied.busyQuery = options->busyQuery;
  applied.spareHook = options->spareHook;
  return 0;
}
