#include "game/render/camera.h"

#include <algorithm>
#include <string>

#include "game/state/feglobal.h"
#include "game/state/game_setup.h"
#include "platform/profile.h"

namespace {

constexpr char kSection[] = "options";
constexpr int kFullZoom = 127;

struct Setting {
  const char* key;
  uint8_t* value;
  int fallback;
  int highest;
};

constexpr Setting ZoomSetting(const char* key, CameraId camera) {
  return {key, &GAMESETUP.camzoom[camera], kFullZoom, UINT8_MAX};
}

constexpr Setting kSettings[] = {
    {"reverseangle", &GAMESETUP.reverseangle, 0, 1},
    {"zoomintokey", &GAMESETUP.zoomintokey, 0, 1},
    ZoomSetting("presscamzoom", kCameraPress),
    ZoomSetting("classiczoom", kCameraClassic),
    ZoomSetting("followzoom", kCameraFollow),
    ZoomSetting("sidelinezoom", kCameraSideline),
    ZoomSetting("overheadzoom", kCameraOverhead),
    ZoomSetting("behindzoom", kCameraBehind),
    ZoomSetting("wirecamzoom", kCameraWire),
    {"camflip", &GAMESETUP.camflip, 1, 1},
    {"currentcamera", &GAMESETUP.currentcamera, kCameraPress, kCameraCount - 1},
};

std::string SettingsFile() { return std::string(feglobal.programfolder) + "kov2000.ini"; }

}  // namespace

void CAM_LoadSettings() {
  const std::string file = SettingsFile();
  for (const Setting& setting : kSettings) {
    const int value = GetPrivateProfileIntA(kSection, setting.key, setting.fallback, file.c_str());
    *setting.value = std::clamp(value, 0, setting.highest);
  }
}

bool CAM_SaveSettings() {
  const std::string file = SettingsFile();
  return std::ranges::all_of(kSettings, [&](const Setting& setting) {
    const std::string value = std::to_string(*setting.value);
    return WritePrivateProfileStringA(kSection, setting.key, value.c_str(), file.c_str());
  });
}
