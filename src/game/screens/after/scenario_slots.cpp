#include "game/screens/after/scenario_slots.h"

#include <algorithm>
#include <cstring>

#include "game/base/format.h"
#include "game/base/settings_file.h"
#include "game/base/vpath.h"
#include "game/league/saves/saves.h"
#include "game/match/saved/saved_match.h"
#include "game/settings/game_options.h"
#include "game/state/feglobal.h"
#include "game/state/game_setup.h"
#include "game/state/match_setup.h"
#include "platform/file.h"
#include "platform/folder.h"
#include "vaun/file/loading/whole_file.h"

namespace {

constexpr int kSlotNumbers = 1000;
constexpr size_t kTitleOffset = 4;
constexpr size_t kDescriptionOffset = kTitleOffset + kScenarioTitleBytes;
constexpr size_t kSettingsOffset = kDescriptionOffset + kScenarioDescriptionBytes;
static_assert(kSettingsOffset == 772);

// The bytes after the two team numbers, in file order.
constexpr int kOptionsInFile[] = {kOptionStyle,     kOptionMode,           kOptionSkill,
                                  kOptionQuarter,   kOptionDefensiveFouls, kOptionCharging,
                                  kOptionFoulOut,   kOptionOutOfBounds,    kOptionBackcourt,
                                  kOptionTraveling, kOptionGoaltending,    kOptionThreeInKey,
                                  kOptionInbound,   kOptionHalfCourt,      kOptionShotClock,
                                  kOptionInjuries,  kOptionFatigue,        kOptionIllegalDefense};
static_assert(kSettingsOffset + 2 + std::size(kOptionsInFile) == kScenarioFileBytes);

std::string SlotPath(const std::string& folder, int slot, const char* file) {
  char path[kFolderSize * 2];
  return TEXT_Format(path, "%s\\%03d\\%s", folder, slot, file);
}

bool IsSlotName(const char* name) {
  return std::strlen(name) >= 3 &&
         std::all_of(name, name + 3, [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<uint8_t> ReadScenarioFile(const std::string& path) {
  const int size = FILE_sizeatomicq(path.c_str());
  if (size != kScenarioFileBytes) return {};
  std::vector<uint8_t> bytes(size);
  if (FILE_loadatatomicq(path.c_str(), bytes, 0) != size) return {};
  return bytes;
}

int Compare(const ScenarioSlot& a, const ScenarioSlot& b, int column) {
  switch (column) {
    case 1: {
      const int order = std::strcmp(a.title, b.title);  // funsigned-char: byte by byte, unsigned
      return (order > 0) - (order < 0);
    }
    case 2:
      if (a.status != b.status) return a.status ? 1 : -1;
      return a.slot - b.slot;
    default: return a.slot - b.slot;
  }
}

}  // namespace

int SCENARIO_CountSlots(const std::string& folder) {
  WIN32_FIND_DATAA found;
  const HANDLE search = FindFirstFileA((folder + "\\???").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  int count = 0;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && IsSlotName(found.cFileName)) ++count;
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return count;
}

void SCENARIO_DropLineFeeds(char* text) {
  char* out = text;
  for (const char* in = text; *in; ++in)
    if (*in != '\n' || (in > text && in[-1] == '\n')) *out++ = *in;
  *out = '\0';
}

void SCENARIO_Wrap(const char* text, char (&lines)[kScenarioLines][kScenarioLineWidth + 1]) {
  std::memset(lines, 0, sizeof lines);
  const char* at = text;
  for (auto& line : lines) {
    if (*at == ' ') ++at;
    const size_t left = std::strlen(at);
    size_t length = std::min<size_t>(left, kScenarioLineWidth);
    if (length < left) {
      const char* blank = nullptr;
      for (size_t i = 0; i < length; ++i)
        if (at[i] == ' ') blank = at + i;
      if (blank) length = blank - at + 1;
    }
    std::memcpy(line, at, length);
    at += length;
  }
}

bool SCENARIO_Parse(std::span<const uint8_t> bytes, int16_t slot, ScenarioSlot* out) {
  if (bytes.size() != kScenarioFileBytes) return false;
  *out = {};
  out->slot = slot;
  std::memcpy(&out->status_word, bytes.data(), sizeof out->status_word);
  std::memcpy(out->title, bytes.data() + kTitleOffset, kScenarioTitleBytes);
  std::memcpy(out->description, bytes.data() + kDescriptionOffset, kScenarioDescriptionBytes);
  out->title[kScenarioTitleBytes - 1] = '\0';
  out->description[kScenarioDescriptionBytes - 1] = '\0';
  // The status shown is the file's own status word.
  out->status = out->status_word != 0;
  SCENARIO_DropLineFeeds(out->description);
  SCENARIO_Wrap(out->description, out->lines);
  return true;
}

std::vector<ScenarioSlot> SCENARIO_ListSlots(const std::string& folder) {
  std::vector<ScenarioSlot> slots;
  const int count = SCENARIO_CountSlots(folder);
  for (int slot = 0; slot < kSlotNumbers && std::ssize(slots) < count; ++slot) {
    ScenarioSlot record;
    const std::vector<uint8_t> bytes = ReadScenarioFile(SlotPath(folder, slot, "scenario.dat"));
    if (SCENARIO_Parse(bytes, static_cast<int16_t>(slot), &record)) slots.push_back(record);
  }
  return slots;
}

void SCENARIO_ChooseSort(ScenarioOrder& order, int column) {
  order.reverse = column == order.column ? !order.reverse : false;
  order.column = column;
}

void SCENARIO_Sort(std::vector<ScenarioSlot>& slots, const ScenarioOrder& order) {
  std::stable_sort(slots.begin(), slots.end(), [&](const ScenarioSlot& a, const ScenarioSlot& b) {
    return order.reverse ? Compare(b, a, order.column) < 0 : Compare(a, b, order.column) < 0;
  });
}

std::vector<uint8_t> SCENARIO_Format(uint32_t status_word, const std::string& title,
                                     const std::string& description) {
  std::vector<uint8_t> bytes(kScenarioFileBytes);
  std::memcpy(bytes.data(), &status_word, sizeof status_word);
  std::memcpy(bytes.data() + kTitleOffset, title.data(),
              std::min<size_t>(title.size(), kScenarioTitleBytes - 1));
  std::memcpy(bytes.data() + kDescriptionOffset, description.data(),
              std::min<size_t>(description.size(), kScenarioDescriptionBytes - 1));
  bytes[kSettingsOffset] = static_cast<uint8_t>(MATCHSETUP.exhibaway);
  bytes[kSettingsOffset + 1] = static_cast<uint8_t>(MATCHSETUP.exhibhome);
  for (size_t i = 0; i < std::size(kOptionsInFile); ++i)
    bytes[kSettingsOffset + 2 + i] = static_cast<uint8_t>(GAMEOPT_Get(kOptionsInFile[i]));
  return bytes;
}

bool SCENARIO_Load(int16_t slot) {
  char folder[kFolderSize];
  VPATH_Resolve(folder, "scen");
  const std::vector<uint8_t> bytes = ReadScenarioFile(SlotPath(folder, slot, "scenario.dat"));
  if (bytes.empty()) return false;
  MATCHSETUP.exhibaway = bytes[kSettingsOffset];
  MATCHSETUP.exhibhome = bytes[kSettingsOffset + 1];
  for (size_t i = 0; i < std::size(kOptionsInFile); ++i)
    if (const SettingField* field = GAMEOPT_Field(kOptionsInFile[i]))
      field->Set(bytes[kSettingsOffset + 2 + i]);
  if (GAMEOPT_Get(kOptionMode) == 0 && !se_load_league(slot, kSaveWithSchedule)) return false;
  if (!MATCH_LoadGame(SlotPath(folder, slot, "game.dat").c_str())) return false;
  feglobal.scenario = 1;
  return true;
}
