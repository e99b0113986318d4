#include "vaun/input/device.h"

#include "platform/text.h"
#include "vaun/display/main_window.h"
#include "vaun/input/mouse.h"

namespace {

// Where a device's state keeps one kind of object.
struct Objects {
  DWORD first_offset;
  DWORD stride;
  int limit;
};

constexpr Objects kAxes = {0, 4, 8};
constexpr Objects kPointsOfView = {32, 4, 4};
constexpr Objects kMouseButtons = {12, 1, 32};
constexpr Objects kJoystickButtons = {48, 1, 32};

// The mask of those present, searched until `count` are found.
uint32_t Probe(DirectInputDevice& device, Objects objects, DWORD count) {
  uint32_t mask = 0;
  for (int i = 0; i < objects.limit && count > 0; ++i) {
    if (!device.HasObject(objects.first_offset + i * objects.stride)) continue;
    mask |= 1u << i;
    --count;
  }
  return mask;
}

uint32_t ProbeButtons(DirectInputDevice& device, DWORD kind, DWORD count) {
  if (kind == DIDEVTYPE_MOUSE) return Probe(device, kMouseButtons, count);
  if (kind == DIDEVTYPE_JOYSTICK) return Probe(device, kJoystickButtons, count);
  return count >= 32 ? ~0u : (1u << count) - 1;
}

}  // namespace

DirectInputResult DIDEV_getstate(DirectInputDevice* device, void* buffer, DWORD size) {
  if (!device) return DIERR_NOTINITIALIZED;
  const DirectInputResult result = device->GetDeviceState(size, buffer);
  if (result != DIERR_INPUTLOST && result != DIERR_NOTACQUIRED) return result;
  const DirectInputResult acquired = device->Acquire();
  return acquired == DI_OK ? device->GetDeviceState(size, buffer) : acquired;
}

DirectInputResult DIDEV_setbuffersize(DirectInputDevice* device, DWORD size) {
  return device ? device->SetProperty(DIPROP_BUFFERSIZE, size) : DIERR_NOTINITIALIZED;
}

DirectInputResult DIDEV_getinfo(DirectInputDevice* device, DIDEVINFO* info) {
  if (!device) return DIERR_NOTINITIALIZED;
  DIDEVICEINSTANCEA instance;
  if (const DirectInputResult error = device->GetDeviceInfo(&instance)) return error;
  info->type = instance.dwDevType;
  platform::CopyText(info->instance_name, instance.tszInstanceName);
  platform::CopyText(info->product_name, instance.tszProductName);

  DIDEVCAPS caps;
  if (const DirectInputResult error = device->GetCapabilities(&caps)) return error;
  info->flags = caps.attached ? DIDEVINFO::kAttached : 0;
  info->buttons |= ProbeButtons(*device, info->type & 0xFF, caps.dwButtons);
  info->axes |= Probe(*device, kAxes, caps.dwAxes);
  info->points_of_view |= Probe(*device, kPointsOfView, caps.dwPOVs);
  return DI_OK;
}

DirectInputResult DIDEV_setaxismode(DirectInputDevice* device, int motion_mode) {
  if (!device) return DIERR_NOTINITIALIZED;
  if (const DirectInputResult result = device->Unacquire(); result < DI_OK) return result;
  return device->SetProperty(
      DIPROP_AXISMODE, motion_mode == MOUSE_ABSOLUTE ? DIPROPAXISMODE_ABS : DIPROPAXISMODE_REL);
}

int DIDEV_getaxismode(DirectInputDevice* device) {
  DWORD mode;
  if (!device || device->GetProperty(DIPROP_AXISMODE, 0, &mode) != DI_OK) return 0;
  return mode == DIPROPAXISMODE_ABS ? MOUSE_ABSOLUTE : MOUSE_RELATIVE;
}

DirectInputResult DIDEV_setlevel(DirectInputDevice* device, int input_mode) {
  if (!device) return DIERR_NOTINITIALIZED;
  device->Unacquire();
  return device->SetCooperativeLevel(GRAPH_gethwnd(), DIDEV_levelof(input_mode));
}

DWORD DIDEV_levelof(int input_mode) {
  return (input_mode == MOUSE_EXCLUSIVE ? DISCL_EXCLUSIVE : DISCL_NONEXCLUSIVE) | DISCL_FOREGROUND;
}

int DIDEV_getgranularity(DirectInputDevice* device, DWORD offset) {
  DWORD granularity;
  const bool known =
      device && device->GetProperty(DIPROP_GRANULARITY, offset, &granularity) == DI_OK;
  return known && granularity != 0 ? static_cast<int>(granularity) : 1;
}
