// Operations on an input device. A null device, one whose set-up failed, fails them all.
#pragma once

#include "platform/direct_input.h"

struct DIDEVINFO {
  static constexpr uint32_t kAttached = 1;

  uint32_t type;  // its low byte is a DIDEVTYPE
  uint32_t flags;
  uint32_t axes;  // X, Y, Z, three rotations, two sliders
  uint32_t buttons;
  uint32_t points_of_view;
  char instance_name[260];
  char product_name[260];
};

// Reads the state, first acquiring a device that is not acquired.
DirectInputResult DIDEV_getstate(DirectInputDevice* device, void* buffer, DWORD size);
DirectInputResult DIDEV_setbuffersize(DirectInputDevice* device, DWORD size);

// Adds what the device has to the record's masks; it never takes a bit away.
DirectInputResult DIDEV_getinfo(DirectInputDevice* device, DIDEVINFO* info);

// The modes are those of mouse.h. Setting one unacquires the device.
DirectInputResult DIDEV_setaxismode(DirectInputDevice* device, int motion_mode);
int DIDEV_getaxismode(DirectInputDevice* device);  // 0 when unknown
DirectInputResult DIDEV_setlevel(DirectInputDevice* device, int input_mode);
DWORD DIDEV_levelof(int input_mode);

// The smallest step of the axis at an offset of the device's state; 1 when unknown.
int DIDEV_getgranularity(DirectInputDevice* device, DWORD offset);
