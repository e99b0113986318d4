// Debug text, sent through named channels to named devices. The environment variables PRINT_CHANNEL
// and PRINT_DEVICE switch them by name: "graphics,-memory". Any thread may print.
#pragma once

#include "vaun/core/diagnostics/error.h"

enum PrintChannel {
  kChannelAll,   // switches every channel
  kChannelVaun,  // switches the channels named here
  kChannelAlert,
  kChannelGeneral,
  kChannelMemory,
  kChannelConnection,
  kChannelGraphics,
  kChannelFile,
  kChannelInput,
  kChannelSystem,
  kChannel3d,
  kChannelFont,
  kChannelCodec,
  kChannelMath,
  kChannelVogl,
  kChannelCapture,
  kChannelFirstFree,
  kChannelCount = 64,
};

enum PrintDevice {
  kDeviceMono,
  kDeviceConsole,
  kDeviceDebugger,
  kDeviceFirstFree,
  kDeviceCount = 8
};

using PrintOutput = int (*)(int channel, const char* text);

// Prints up to 511 characters on the alert channel.
void DEBUG_printf(const char* format, ...) VAUN_PRINTF(1);

// Prints up to 255 characters on every enabled device, if the channel is enabled.
void PRINT_channel(int channel, const char* format, ...) VAUN_PRINTF(2);

// Sets the defaults, alerts to the console, unless that is done. Every other call begins with it.
void PRINT_init();

// Has the next use set the defaults again. Returns whether they had been set.
bool PRINT_reset();

// After each of these the environment has the last word. Names are kept, not copied.
void PRINT_setchannel(int channel, bool on);
void PRINT_setdevice(int device, bool on);
void PRINT_namechannel(int channel, const char* name);
void PRINT_namedevice(int device, const char* name, PrintOutput output);

bool PRINT_ischannelon(int channel);
bool PRINT_isdeviceon(int device);

// Calls a device's output, enabled or not. 0 if it has none.
int PRINT_devicecall(int device, int channel, const char* text);
