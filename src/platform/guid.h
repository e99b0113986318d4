// The 16-byte identifier of a device, a network provider or a game.
#pragma once

#include "platform/types.h"

struct GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];

  bool operator==(const GUID&) const = default;
};
static_assert(sizeof(GUID) == 16);
