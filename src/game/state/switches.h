// What the command line and the registry ask of this run. Set once, before any other thread starts.
// The driver's family is in g_bSoftDriver and g_bD3DDriver (vaun/texture/render_state.h).
#pragma once

#include <cstdint>

#include "platform/types.h"

enum CARDKIND : uint32_t {
  kCardSoftware = 0,
  kCardPermedia2 = 3,
  kCardRendition = 4,
  kCardRagePro = 5,
  kCardRiva128 = 6,
  kCardUnknown = 7,
  kCardVoodoo = 0x80000000,  // the first generation; every 3dfx board has this bit
  kCardVoodoo2 = 0x80000001,
  kCardVoodoo3 = 0x80000002,  // and the Banshee
};

struct STARTSWITCHES {
  bool windowed = false;
  bool nosound = false;

  bool connect = false;
  bool host = false;
  bool matchmaker = false;
  char address[20] = "";
  char nickname[16] = "";
  bool netplay = false;  // the network game can be reached

  bool driverchosen = false;
  char driverpath[MAX_PATH] = "braxd\\rastv2z.dll";
  CARDKIND cardkind = kCardUnknown;
  int d3ddevice = 0;  // -1 once the driver has been told
};

inline STARTSWITCHES g_switches;
