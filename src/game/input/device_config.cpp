// The users' bindings and options, from and to the settings files.

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "game/base/format.h"
#include "game/base/text_table.h"
#include "game/input/input_state.h"
#include "game/input/key_names.h"
#include "game/state/feglobal.h"
#include "platform/file.h"
#include "platform/profile.h"

using namespace input;

namespace {

constexpr char kSavedFile[] = ".\\devcfgs.ini";
constexpr char kDraftFile[] = ".\\devcfgs.new";
constexpr int kGenericSectionCount = 20;
constexpr int kLastBindableButton = 28;  // a binding's code has no more bits

constexpr const char* kActionKeys[kActionCount] = {
    "up",    "down",  "left",   "right",     "turbo",       "playcalling", "direct_pass_switch",
    "pause", "shoot", "pass",   "pivot",     "dunk",        "drive",       "crossover",
    "steal", "jump",  "switch", "handcheck", "lastmanback", "faceup"};

// The button of each action on a joystick that no file describes.
constexpr std::pair<InputAction, int> kBuiltInButtons[] = {
    {kActionShoot, 1},       {kActionJump, 1},        {kActionPass, 2},
    {kActionSwitch, 2},      {kActionPivot, 3},       {kActionSteal, 3},
    {kActionDunk, 4},        {kActionHandCheck, 4},   {kActionDrive, 5},
    {kActionLastManBack, 5}, {kActionCrossover, 6},   {kActionFaceUp, 6},
    {kActionTurbo, 7},       {kActionPlayCalling, 8}, {kActionDirectPassSwitch, 9},
    {kActionPause, 10}};

struct OptionKey {
  const char* key;
  int16_t INPUTUSER::*field;
  int16_t fallback;
};

constexpr OptionKey kOptionKeys[] = {{"skill_level", &INPUTUSER::skilllevel, -1},
                                     {"shot_control", &INPUTUSER::shotcontrol, -1},
                                     {"movement", &INPUTUSER::movement, 1},
                                     {"roleplaying", &INPUTUSER::roleplaying, -1},
                                     {"analogmode", &INPUTUSER::analogmode, 0}};

struct Section {
  std::string file;
  std::string name;

  std::string Text(const std::string& key, const char* fallback = "") const {
    char value[64];
    GetPrivateProfileStringA(name.c_str(), key.c_str(), fallback, value, sizeof value,
                             file.c_str());
    return value;
  }
  int Number(const char* key, int fallback) const {
    return GetPrivateProfileIntA(name.c_str(), key, fallback, file.c_str());
  }
  int ButtonCount() const { return Number("numbuttons", 0); }

  bool Write(const char* key, const char* value) const {
    return WritePrivateProfileStringA(name.c_str(), key, value, file.c_str());
  }
};

std::string Numbered(const char* format, int number) {
  char text[32];
  return TEXT_Format(text, format, number);
}

std::string ButtonNameKey(int number) { return Numbered("button%02dname", number); }

std::string ModelSectionName(const INPUTDEVICE& joystick) {
  std::string name = joystick.name + Numbered("_%d", joystick.buttoncount);
  std::erase_if(name, [](char c) { return c == ']' || c < ' '; });  // would end the heading
  return name;
}

std::string OwnSectionName(int user) {
  const std::string device = devices[user].present ? ModelSectionName(devices[user]) : "Keyboard";
  return device + Numbered("_Slot%d", user + 1);
}

std::optional<Section> FindKeyboardSection(const std::string& file, int user, bool defaults) {
  const Section own = {file, OwnSectionName(user)};
  if (!defaults && !own.Text("up").empty()) return own;
  const Section shipped = {file, Numbered("KeyboardDefault%02d", user - kFirstKeyboardUser + 1)};
  if (!shipped.Text("up").empty()) return shipped;
  return {};
}

std::optional<Section> FindJoystickSection(const std::string& file, int user, bool defaults) {
  const Section own = {file, OwnSectionName(user)};
  if (!defaults && own.ButtonCount() > 0) return own;
  const Section model = {file, ModelSectionName(devices[user])};
  if (model.ButtonCount() > 0) return model;

  // The last generic section serves any number of buttons.
  for (int number = 1; number <= kGenericSectionCount; ++number) {
    const Section generic = {file, Numbered("Default%02d", number)};
    const int buttons = generic.ButtonCount();
    if (buttons > 0 && (buttons == devices[user].buttoncount || number == kGenericSectionCount))
      return generic;
  }
  return {};
}

std::optional<Section> FindSection(int user, bool defaults) {
  const auto find = devices[user].present ? FindJoystickSection : FindKeyboardSection;
  if (!defaults)
    if (std::optional<Section> saved = find(kSavedFile, user, defaults)) return saved;
  return find(std::string(feglobal.programfolder) + "inpdevs.ini", user, defaults);
}

// None for a number that is no button of a joystick.
uint32_t ButtonBinding(int kind, long number) {
  if (!JoystickOf(kind) || number < 1 || number > kLastBindableButton) return 0;
  return MakeBinding(kind, 1u << (number - 1));
}

uint32_t ParseBinding(const std::string& value, int kind) {
  if (!value.starts_with("SC_"))
    return ButtonBinding(kind, std::strtol(value.c_str(), nullptr, 10));
  return MakeBinding(kDeviceKeyboard, BindingCode(USERINPUT_KeyCode(value.c_str())));
}

void NameButtons(INPUTDEVICE& joystick, const std::optional<Section>& section) {
  const int named = section ? section->ButtonCount() : 0;
  for (int number = 1; number <= INPUTDEVICE::kMaxButtons; ++number) {
    auto& name = joystick.buttonnames[number - 1];
    TEXT_Format(name, "%s %d", TEXT_Get("GLOBALTXT_BUTTON"), number);
    if (number <= named) TEXT_Format(name, "%s", section->Text(ButtonNameKey(number), name));
  }
}

void ReadSection(int usernum, const Section& section) {
  INPUTUSER& user = users[usernum];
  for (int action = 0; action < kActionCount; ++action)
    USERINPUT_SetBinding(usernum, action,
                         ParseBinding(section.Text(kActionKeys[action]), user.kind));
  for (const OptionKey& option : kOptionKeys)
    user.*option.field = static_cast<int16_t>(section.Number(option.key, option.fallback));
  if (user.kind == kDeviceKeyboard) user.analogmode = 0;
}

void UseBuiltInDefaults(int usernum) {
  INPUTUSER& user = users[usernum];
  for (const auto& [action, button] : kBuiltInButtons)
    if (button <= devices[usernum].buttoncount)
      USERINPUT_SetBinding(usernum, action, ButtonBinding(user.kind, button));
  for (const OptionKey& option : kOptionKeys) user.*option.field = option.fallback;
}

void LoadUser(int user, bool defaults) {
  const bool has_joystick = devices[user].present;
  users[user] = {};
  if (!has_joystick && user < kFirstKeyboardUser) return;
  users[user].kind = has_joystick ? kDeviceJoystick + user : kDeviceKeyboard;

  const std::optional<Section> section = FindSection(user, defaults);
  if (section)
    ReadSection(user, *section);
  else
    UseBuiltInDefaults(user);

  if (!has_joystick) return;
  NameButtons(devices[user], section);
  for (int action = kActionUp; action <= kActionRight; ++action)
    USERINPUT_SetBinding(user, action, MakeBinding(users[user].kind, StickCode(action)));
}

std::string SpellBinding(uint32_t binding) {
  if (BindingKind(binding) == kDeviceKeyboard) return USERINPUT_KeyName(BindingCode(binding));
  return std::to_string(ButtonNumber(BindingCode(binding)));
}

// The keys and values of a user's section.
std::vector<std::pair<std::string, std::string>> Describe(const INPUTUSER& user,
                                                          const INPUTDEVICE& joystick) {
  std::vector<std::pair<std::string, std::string>> entries;
  entries.emplace_back("numbuttons", std::to_string(joystick.buttoncount));
  for (int button = 0; button < joystick.buttoncount; ++button)
    entries.emplace_back(ButtonNameKey(button + 1), joystick.buttonnames[button]);
  for (int action = joystick.present ? kActionTurbo : kActionUp; action < kActionCount; ++action)
    if (user.bindings[action])
      entries.emplace_back(kActionKeys[action], SpellBinding(user.bindings[action]));
  for (const OptionKey& option : kOptionKeys)
    entries.emplace_back(option.key, std::to_string(user.*option.field));
  return entries;
}

bool WriteUser(int user) {
  // One whose joystick has gone must not overwrite his keyboard section with its buttons.
  const bool on_keyboard = users[user].kind == kDeviceKeyboard && user >= kFirstKeyboardUser;
  if (users[user].kind == kDeviceNone || (!devices[user].present && !on_keyboard)) return true;

  const Section section = {kDraftFile, OwnSectionName(user)};
  if (!section.Write(nullptr, nullptr)) return false;
  return std::ranges::all_of(Describe(users[user], devices[user]), [&](const auto& entry) {
    return section.Write(entry.first.c_str(), entry.second.c_str());
  });
}

bool StartDraft() {
  if (GetFileAttributesA(kSavedFile) == INVALID_FILE_ATTRIBUTES)
    return platform::ReplaceWholeFile(kDraftFile, "");
  return CopyFileA(kSavedFile, kDraftFile, FALSE);
}

bool IsMeant(int user, int asked_for) { return asked_for == kAllUsers || asked_for == user; }

}  // namespace

void USERINPUT_LoadDeviceConfig(int user, bool defaults) {
  if (user != kAllUsers && !IsUser(user)) return;
  ScopedLock lock(USERINPUT_Lock());
  for (int each = 0; each < USERINPUT_MAXLOCALUSERS; ++each)
    if (IsMeant(each, user)) LoadUser(each, defaults);
}

// A section is written key by key, so into a draft that replaces the file once it is whole.
bool USERINPUT_SaveDeviceConfig(int user) {
  if (user != kAllUsers && !IsUser(user)) return false;
  ScopedLock lock(USERINPUT_Lock());
  bool written = StartDraft();
  for (int each = 0; each < USERINPUT_MAXLOCALUSERS; ++each)
    if (IsMeant(each, user)) written = written && WriteUser(each);
  if (written && MoveFileExA(kDraftFile, kSavedFile, MOVEFILE_REPLACE_EXISTING)) return true;
  DeleteFileA(kDraftFile);
  return false;
}
