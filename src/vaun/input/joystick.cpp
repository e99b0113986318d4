#include "vaun/input/joystick.h"

#include <atomic>
#include <optional>
#include <string>

#include "platform/joystick.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/input/outputs.h"

namespace {

// What each of the first ten buttons adds to a digital reading. The fifth and eighth share a bit.
constexpr uint32_t kDigitalButtons[] = {0x10,  0x40,  0x20,  0x80,   0x100,
                                        0x200, 0x400, 0x100, 0x8000, 0x10000};

std::atomic<int> joystick_count = 0;
std::atomic<uint32_t> pair_x[2];
std::atomic<uint32_t> pair_y[2];

// A value under the registry's control branch.
std::optional<std::string> ReadSetting(const std::string& path, const std::string& name) {
  HKEY key;
  const std::string full_path = "System\\CurrentControlSet\\Control\\" + path;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, full_path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return {};
  char value[MAX_PATH];
  DWORD size = sizeof value;
  const DWORD error = RegQueryValueExA(key, name.c_str(), nullptr, nullptr, value, &size);
  RegCloseKey(key);
  return error == ERROR_SUCCESS ? std::optional<std::string>(value) : std::nullopt;
}

// The maker's name for the device when the registry has one, else the driver's.
std::string NameOf(int id, const JOYCAPSA& caps) {
  std::optional<std::string> name = ReadSetting(
      std::string("MediaResources\\Joystick\\") + caps.szRegKey + "\\CurrentJoystickSettings",
      "Joystick" + std::to_string(id + 1) + "OEMName");
  if (name)
    name = ReadSetting("MediaProperties\\PrivateProperties\\Joystick\\OEM\\" + *name, "OEMName");
  return name.value_or(caps.szPname);
}

int AxesOf(const JOYCAPSA& caps) {
  constexpr std::pair<UINT, JOYAXES> kOptional[] = {{JOYCAPS_HASZ, JOY_HASZ},
                                                    {JOYCAPS_HASR, JOY_HASR},
                                                    {JOYCAPS_HASU, JOY_HASU},
                                                    {JOYCAPS_HASV, JOY_HASV},
                                                    {JOYCAPS_HASPOV, JOY_HASPOV}};
  int axes = (caps.wXmin != caps.wXmax ? JOY_HASX : 0) | (caps.wYmin != caps.wYmax ? JOY_HASY : 0);
  for (const auto& [capability, axis] : kOptional)
    if (caps.wCaps & capability) axes |= axis;
  return axes;
}

uint32_t Direction(uint32_t position, JOYDIRECTIONS low, JOYDIRECTIONS high) {
  if (position < kJoyLowThreshold) return low;
  return position > kJoyHighThreshold ? high : 0;
}

uint32_t ReadPair(bool keep_positions) {
  constexpr uint32_t kTwoButtons = 0x003;
  constexpr uint32_t kAnswered = 0x300;
  uint32_t result = 0;
  for (int id : {0, 1}) {
    uint32_t buttons, x, y;
    if (!JOY_getpos(id, &buttons, &x, &y)) continue;
    result |= ((buttons & kTwoButtons) | kAnswered) << 2 * id;
    if (!keep_positions) continue;
    pair_x[id] = x;
    pair_y[id] = y;
  }
  return result;
}

}  // namespace

void JOY_init() {
  joystick_count = static_cast<int>(joyGetNumDevs());
  bool present = false;
  for (int id = 0; id < joystick_count; ++id) present |= JOY_caps(id, nullptr, nullptr, nullptr);
  DISPLAYINFO.joystick_present = present;
}

bool JOY_caps(int id, char* name, int* button_count, int* axes) {
  JOYCAPSA caps;
  if (!JOY_getpos(id, nullptr, nullptr, nullptr) || joyGetDevCapsA(id, &caps) != JOYERR_NOERROR)
    return false;
  if (name) platform::CopyText(std::span(name, kJoyNameCapacity), NameOf(id, caps));
  SetOutputs<int>({{button_count, caps.wNumButtons}, {axes, AxesOf(caps)}});
  return true;
}

bool JOY_getpos(int id, uint32_t* buttons, uint32_t* x, uint32_t* y, uint32_t* z, uint32_t* r,
                uint32_t* u, uint32_t* v, uint32_t* point_of_view) {
  JOYINFOEX info = {.dwFlags = JOY_USEDEADZONE};
  if (id < 0 || id >= joystick_count || joyGetPosEx(id, &info) != JOYERR_NOERROR) return false;
  SetOutputs<uint32_t>({{buttons, info.dwButtons},
                        {x, info.dwXpos},
                        {y, info.dwYpos},
                        {z, info.dwZpos},
                        {r, info.dwRpos},
                        {u, info.dwUpos},
                        {v, info.dwVpos},
                        {point_of_view, info.dwPOV}});
  return true;
}

uint32_t JOY_readdigital(int id) {
  uint32_t buttons, x, y;
  if (!JOY_getpos(id, &buttons, &x, &y)) return 0;
  uint32_t result = Direction(x, JOY_LEFT, JOY_RIGHT) | Direction(y, JOY_UP, JOY_DOWN);
  for (size_t button = 0; button < std::size(kDigitalButtons); ++button)
    if (buttons >> button & 1) result |= kDigitalButtons[button];
  return result;
}

uint32_t JOY_readpairbuttons() { return ReadPair(false); }
uint32_t JOY_readpair() { return ReadPair(true); }

void JOY_pairposition(int id, uint32_t* x, uint32_t* y) {
  SetOutputs<uint32_t>({{x, pair_x[id & 1]}, {y, pair_y[id & 1]}});
}
