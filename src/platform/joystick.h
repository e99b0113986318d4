// Joysticks and game pads. A device keeps its id for as long as it stays plugged in. Any thread.
#pragma once

#include "platform/types.h"

constexpr UINT JOYERR_NOERROR = 0;
constexpr UINT JOYERR_PARMS = 165;
constexpr UINT JOYERR_UNPLUGGED = 167;

constexpr UINT JOYCAPS_HASZ = 0x01;
constexpr UINT JOYCAPS_HASR = 0x02;
constexpr UINT JOYCAPS_HASU = 0x04;
constexpr UINT JOYCAPS_HASV = 0x08;
constexpr UINT JOYCAPS_HASPOV = 0x10;

struct JOYCAPSA {
  char szPname[32];
  UINT wXmin;
  UINT wXmax;
  UINT wYmin;
  UINT wYmax;
  UINT wNumButtons;
  UINT wCaps;
  char szRegKey[32];
};

constexpr DWORD JOY_USEDEADZONE = 0x800;  // an axis close to its centre reads as centred
constexpr DWORD JOY_POVCENTERED = 0xFFFF;

// Every value is filled in. Axes run from 0 to 65535.
struct JOYINFOEX {
  DWORD dwFlags;
  DWORD dwXpos;
  DWORD dwYpos;
  DWORD dwZpos;
  DWORD dwRpos;
  DWORD dwUpos;
  DWORD dwVpos;
  DWORD dwButtons;
  DWORD dwPOV;  // hundredths of a degree clockwise from forward
};

// The number of ids, whether anything is plugged in or not.
UINT joyGetNumDevs();
UINT joyGetDevCapsA(UINT id, JOYCAPSA* caps);
UINT joyGetPosEx(UINT id, JOYINFOEX* info);
