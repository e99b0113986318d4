#include "platform/joystick.h"

#include <cstdlib>
#include <mutex>
#include <optional>

#include "platform/desktop/host.h"
#include "platform/player_input.h"

using platform::Joystick;

namespace {

constexpr UINT kIdCount = 16;
constexpr int kDeadZone = 2048;
constexpr UINT kAxisMaximum = 0xFFFF;

std::mutex mutex;
auto& joysticks = *new std::array<std::optional<Joystick>, kIdCount>;

UINT Read(UINT id, Joystick* joystick) {
  if (id >= kIdCount) return JOYERR_PARMS;
  const std::scoped_lock lock(mutex);
  if (!joysticks[id]) return JOYERR_UNPLUGGED;
  *joystick = *joysticks[id];
  return JOYERR_NOERROR;
}

}  // namespace

UINT joyGetNumDevs() {
  platform::host::Start();
  return kIdCount;
}

UINT joyGetDevCapsA(UINT id, JOYCAPSA* caps) {
  Joystick joystick;
  if (const UINT error = Read(id, &joystick)) return error;
  *caps = {.wXmax = joystick.axis_count > 0 ? kAxisMaximum : 0,
           .wYmax = joystick.axis_count > 1 ? kAxisMaximum : 0,
           .wNumButtons = static_cast<UINT>(joystick.button_count),
           .wCaps = joystick.has_hat ? JOYCAPS_HASPOV : 0,
           .szRegKey = "joystick"};
  joystick.name.copy(caps->szPname, sizeof caps->szPname - 1);
  int axis = 2;
  for (UINT flag : {JOYCAPS_HASZ, JOYCAPS_HASR, JOYCAPS_HASU, JOYCAPS_HASV})
    if (axis++ < joystick.axis_count) caps->wCaps |= flag;
  return JOYERR_NOERROR;
}

UINT joyGetPosEx(UINT id, JOYINFOEX* info) {
  Joystick joystick;
  if (const UINT error = Read(id, &joystick)) return error;
  auto& axes = joystick.axes;
  if (info->dwFlags & JOY_USEDEADZONE) {
    for (uint16_t& axis : axes)
      if (std::abs(axis - Joystick::kCentre) < kDeadZone) axis = Joystick::kCentre;
  }
  *info = {info->dwFlags, axes[0], axes[1],          axes[2],     axes[3],
           axes[4],       axes[5], joystick.buttons, joystick.hat};
  return JOYERR_NOERROR;
}

int platform::PlugJoystick(const Joystick& joystick) {
  const std::scoped_lock lock(mutex);
  for (UINT id = 0; id < kIdCount; ++id) {
    if (joysticks[id]) continue;
    joysticks[id] = joystick;
    return static_cast<int>(id);
  }
  return -1;
}

void platform::UpdateJoystick(int id, const Joystick& joystick) {
  const std::scoped_lock lock(mutex);
  if (static_cast<UINT>(id) < kIdCount && joysticks[id]) joysticks[id] = joystick;
}

void platform::UnplugJoystick(int id) {
  const std::scoped_lock lock(mutex);
  if (static_cast<UINT>(id) < kIdCount) joysticks[id].reset();
}
