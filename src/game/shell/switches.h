// Reads what the command line and the registry ask of this run into g_switches.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/state/switches.h"

// Reads the variable ZEVOVUD and then the command line, and settles the driver and the card kind.
void APP_ParseCommandLine(std::string_view command_line);

// Whether the registry names a driver, which then becomes the driver path.
bool APP_ReadDriverFromRegistry();

// The card that the registry names. Also stores the Direct3D device.
CARDKIND APP_ReadCardKind(bool for_direct3d);
