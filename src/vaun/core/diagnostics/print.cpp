#include "vaun/core/diagnostics/print.h"

#include <array>
#include <cctype>
#include <mutex>
#include <span>
#include <string_view>
#include <utility>

#include "platform/process.h"
#include "vaun/core/diagnostics/mono_screen.h"
#include "vaun/core/text/bounded_text.h"

namespace {

constexpr int kLineSize = 256;
constexpr int kDebugTextSize = 512;
constexpr size_t kLongestSetting = 255;

// A channel or a device; only devices have an output.
struct Switch {
  const char* name;
  PrintOutput output;
  bool on;
};

constexpr const char* kLibraryChannels[kChannelFirstFree] = {
    "all",   "vaun",   "alert", "general", "memory", "connection", "graphics", "file",
    "input", "system", "3d",    "font",    "codec",  "math",       "vogl",     "capture"};

int ToMono(int, const char* text) { return MONO_printf("%s", text); }

int ToConsole(int, const char* text) {
  std::fputs(text, stdout);
  return std::fflush(stdout);
}

int ToDebugger(int, const char* text) {
  OutputDebugStringA(text);
  return 0;
}

std::mutex tables_mutex;  // never held while an output runs
bool initialised;
std::array<Switch, kChannelCount> channels;
std::array<Switch, kDeviceCount> devices;

bool IsChannel(int index) { return index >= 0 && index < kChannelCount; }
bool IsDevice(int index) { return index >= 0 && index < kDeviceCount; }

void SwitchChannel(int index, bool on) {
  std::span<Switch> chosen = std::span(channels).subspan(index, 1);
  if (index == kChannelAll) chosen = channels;
  if (index == kChannelVaun) chosen = std::span(channels).first(kChannelFirstFree);
  for (Switch& channel : chosen) channel.on = on;
}

void SwitchDevice(int index, bool on) { devices[index].on = on; }

size_t CommonPrefix(std::string_view token, const char* name) {
  size_t length = 0;
  while (name && length < token.size() &&
         std::tolower(token[length]) == std::tolower(name[length])) {
    ++length;
  }
  return length;
}

// The first entry whose name shares most of `token`, or -1.
int BestMatch(std::span<const Switch> table, std::string_view token) {
  int best = -1;
  size_t best_length = 0;
  for (size_t index = 0; index < table.size(); ++index) {
    const size_t length = CommonPrefix(token, table[index].name);
    if (length <= best_length) continue;
    best = index;
    best_length = length;
  }
  return best;
}

void ApplyVariable(const char* variable, std::span<const Switch> table, void (*set)(int, bool)) {
  const char* value = platform::EnvironmentValue(variable);
  std::string_view rest = std::string_view(value ? value : "").substr(0, kLongestSetting);
  while (!rest.empty()) {
    std::string_view token = rest.substr(0, rest.find_first_of(" ,"));
    rest.remove_prefix(std::min(token.size() + 1, rest.size()));
    const bool off = token.starts_with('-');
    if (off) token.remove_prefix(1);
    if (const int index = BestMatch(table, token); index >= 0) set(index, !off);
  }
}

void ApplyChannelVariable() { ApplyVariable("PRINT_CHANNEL", channels, SwitchChannel); }
void ApplyDeviceVariable() { ApplyVariable("PRINT_DEVICE", devices, SwitchDevice); }

// Locks the tables, and gives them their defaults if they have none.
[[nodiscard]] std::unique_lock<std::mutex> OpenTables() {
  std::unique_lock lock(tables_mutex);
  if (std::exchange(initialised, true)) return lock;
  channels = {};
  for (int index = 0; index < kChannelFirstFree; ++index)
    channels[index].name = kLibraryChannels[index];
  devices = {{{"mono", ToMono}, {"console", ToConsole}, {"debugger", ToDebugger}}};
  SwitchChannel(kChannelAlert, true);
  SwitchDevice(kDeviceConsole, true);
  ApplyChannelVariable();
  ApplyDeviceVariable();
  return lock;
}

Switch DeviceAt(int index) {
  const auto lock = OpenTables();
  return IsDevice(index) ? devices[index] : Switch{};
}

void SendToDevices(int channel, const char* text) {
  for (int index = 0; index < kDeviceCount; ++index) {
    const Switch device = DeviceAt(index);
    if (device.on && device.output) device.output(channel, text);
  }
}

}  // namespace

void DEBUG_printf(const char* format, ...) {
  if (!PRINT_ischannelon(kChannelAlert)) return;
  VAUN_FORMAT_TEXT(text, kDebugTextSize, format);
  SendToDevices(kChannelAlert, text);
}

void PRINT_channel(int channel, const char* format, ...) {
  if (!PRINT_ischannelon(channel)) return;
  VAUN_FORMAT_TEXT(text, kLineSize, format);
  SendToDevices(channel, text);
}

void PRINT_init() { const auto lock = OpenTables(); }

bool PRINT_reset() {
  std::scoped_lock lock(tables_mutex);
  return std::exchange(initialised, false);
}

void PRINT_setchannel(int channel, bool on) {
  const auto lock = OpenTables();
  if (IsChannel(channel)) SwitchChannel(channel, on);
  ApplyChannelVariable();
}

void PRINT_setdevice(int device, bool on) {
  const auto lock = OpenTables();
  if (IsDevice(device)) SwitchDevice(device, on);
  ApplyDeviceVariable();
}

void PRINT_namechannel(int channel, const char* name) {
  const auto lock = OpenTables();
  if (IsChannel(channel)) channels[channel].name = name;
  ApplyChannelVariable();
}

void PRINT_namedevice(int device, const char* name, PrintOutput output) {
  const auto lock = OpenTables();
  if (IsDevice(device)) devices[device] = {name, output, devices[device].on};
  ApplyDeviceVariable();
}

bool PRINT_ischannelon(int channel) {
  const auto lock = OpenTables();
  return IsChannel(channel) && channels[channel].on;
}

bool PRINT_isdeviceon(int device) { return DeviceAt(device).on; }

int PRINT_devicecall(int device, int channel, const char* text) {
  const PrintOutput output = DeviceAt(device).output;
  return output ? output(channel, text) : 0;
}
