#include "game/base/settings_file.h"

#include <string>

#include "game/state/feglobal.h"
#include "platform/profile.h"

namespace {

std::string File() { return std::string(feglobal.programfolder) + "kov2000.ini"; }

}  // namespace

int SettingsSection::Read(const char* key, int fallback) const {
  return GetPrivateProfileIntA(name, key, fallback, File().c_str());
}

int SettingsSection::Read(const char* key, int fallback, int lowest, int highest) const {
  const int value = Read(key, fallback);
  return value >= lowest && value <= highest ? value : fallback;
}

void SettingsSection::ReadText(const char* key, const char* fallback, std::span<char> text) const {
  GetPrivateProfileStringA(name, key, fallback, text.data(), text.size(), File().c_str());
}

void SettingsSection::Read(std::span<const NumberSetting> settings) const {
  for (const NumberSetting& setting : settings) {
    setting.field.Set(Read(setting.key, setting.fallback));
    const int value = setting.field.Get();
    if (value < setting.lowest || value > setting.highest) setting.field.Set(setting.fallback);
  }
}

void SettingsSection::Write(const char* key, int value) const {
  WriteText(key, std::to_string(value).c_str());
}

void SettingsSection::WriteText(const char* key, const char* text) const {
  WritePrivateProfileStringA(name, key, text, File().c_str());
}

void SettingsSection::Write(std::span<const NumberSetting> settings) const {
  for (const NumberSetting& setting : settings) Write(setting.key, setting.field.Get());
}
