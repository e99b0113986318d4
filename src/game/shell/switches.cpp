#include "game/shell/switches.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "game/shell/crash.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/file/loading/whole_file.h"
#include "vaun/texture/render_state.h"

using platform::CopyText;
using platform::EqualNoCase;
using platform::StartsWithNoCase;

namespace {

constexpr size_t kLongestCommandLine = 199;
constexpr char kRegistryKey[] = "SOFTWARE\\Vo Radoru\\Kov Zuno 2000";
constexpr char kDriverValue[] = "Braxel Driver";
constexpr char kSoftwareDriver[] = "rastsz.dll";
constexpr char kDirect3DDriver[] = "rastd6z.dll";

struct CardName {
  std::string_view text;
  CARDKIND kind;
};

// The first match counts, so the plain "VOODOO" comes after its successors.
constexpr CardName kCardNames[] = {
    {"PERMEDIA 2", kCardPermedia2}, {"PERMEDIA2", kCardPermedia2}, {"RENDITION", kCardRendition},
    {"RAGE PRO", kCardRagePro},     {"RIVA 128", kCardRiva128},    {"BANSHEE", kCardVoodoo3},
    {"VOODOO3", kCardVoodoo3},      {"VOODOO2", kCardVoodoo2},     {"VOODOO", kCardVoodoo},
    {"RUSH", kCardVoodoo},
};

std::optional<std::string> ReadRegistry(const char* name) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRegistryKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return std::nullopt;
  char value[256];
  DWORD size = sizeof value;
  const DWORD result = RegQueryValueExA(key, name, nullptr, nullptr, value, &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS) return std::nullopt;
  return value;
}

// A driver is code, so its name may not lead out of the drivers' folder.
bool IsBareName(std::string_view name) { return name.find_first_of("\\/:|") == name.npos; }

std::string DriverPath(std::string_view file) { return "braxd\\" + std::string(file); }

void SetDriver(std::string_view file) { CopyText(g_switches.driverpath, DriverPath(file)); }

void TryDriver(std::string file) {
  if (file.find(".dll") == file.npos) file += ".dll";
  if (!IsBareName(file) || !FILE_fexists(DriverPath(file).c_str())) return;
  SetDriver(file);
  g_switches.driverchosen = true;
}

// Takes the prefix off a token that has it.
bool TakePrefix(std::string& token, std::string_view prefix) {
  if (!StartsWithNoCase(token, prefix)) return false;
  token.erase(0, prefix.size());
  return true;
}

void ReadToken(std::string token) {
  if (EqualNoCase(token, "NOSOUND")) {
    g_switches.nosound = true;
  } else if (EqualNoCase(token, "WINDOW")) {
    g_switches.windowed = true;
    DISPLAYINFO.flags = kDisplayWindowed;
  } else if (EqualNoCase(token, "3dfx")) {
    g_switches.driverchosen = true;
  } else if (TakePrefix(token, "LOADDUMP:")) {
    CRASH_LoadDump(std::atoi(token.c_str()), false);
  } else if (EqualNoCase(token, "LOADDUMP")) {
    CRASH_LoadDump(kNewestDump, false);
  } else if (TakePrefix(token, "CONNECT:")) {
    CopyText(g_switches.address, token);
    g_switches.connect = true;
  } else if (EqualNoCase(token, "HOST")) {
    g_switches.host = true;
  } else if (TakePrefix(token, "NICKNAME:")) {
    CopyText(g_switches.nickname, token);
  } else if (EqualNoCase(token, "MATCHMAKER")) {
    g_switches.matchmaker = true;
  } else if (EqualNoCase(token, "NETPLAY")) {
    g_switches.netplay = true;
  } else {
    TryDriver(token);
  }
}

void ReadTokens(std::string_view text) {
  const char* separators = " ";  // a semicolon does not end the first token
  while (true) {
    text.remove_prefix(std::min(text.find_first_not_of(separators), text.size()));
    if (text.empty()) return;
    const std::string_view token = text.substr(0, text.find_first_of(separators));
    ReadToken(std::string(token));
    text.remove_prefix(token.size());
    separators = " ;";
  }
}

void ClassifyDriver() {
  const std::string path = g_switches.driverpath;
  const std::string file = path.substr(path.rfind('\\') + 1);
  g_bSoftDriver = StartsWithNoCase(file, "rasts");
  g_bD3DDriver = StartsWithNoCase(file, "rastd");

  if (g_bSoftDriver) {
    g_switches.cardkind = kCardSoftware;
  } else if (g_bD3DDriver) {
    g_switches.cardkind = APP_ReadCardKind(true);
  } else if (StartsWithNoCase(file, "rastv")) {
    // The first boards have a driver of their own, of the same variant as the one that was named.
    if (APP_ReadCardKind(false) == kCardVoodoo)
      SetDriver("rastv" + file.substr(file.rfind('.') - 1, 1) + ".dll");
    g_switches.cardkind = kCardVoodoo;
  }
}

}  // namespace

void APP_ParseCommandLine(std::string_view command_line) {
  const char* const preset = platform::EnvironmentValue("ZEVOVUD");
  const std::string text = (preset ? preset : "") + std::string(command_line);
  ReadTokens(std::string_view(text).substr(0, kLongestCommandLine));

  if (!g_switches.driverchosen && !APP_ReadDriverFromRegistry()) SetDriver(kSoftwareDriver);
  g_switches.driverchosen = true;
  ClassifyDriver();
}

bool APP_ReadDriverFromRegistry() {
  const std::optional<std::string> name = ReadRegistry(kDriverValue);
  if (!name || !IsBareName(*name)) return false;
  const std::string file = EqualNoCase(*name, "dx")         ? kDirect3DDriver
                           : EqualNoCase(*name, "softdraw") ? kSoftwareDriver
                                                            : *name + "z.dll";
  if (DriverPath(file).size() >= sizeof g_switches.driverpath) return false;
  SetDriver(file);
  return true;
}

CARDKIND APP_ReadCardKind(bool for_direct3d) {
  if (for_direct3d && !StartsWithNoCase(ReadRegistry(kDriverValue).value_or("dx"), "dx"))
    return kCardUnknown;
  g_switches.d3ddevice = std::atoi(ReadRegistry("D3D Device").value_or("0").c_str());

  const std::string card = platform::ToUpper(ReadRegistry("3D Card").value_or(""));
  for (const CardName& name : kCardNames)
    if (card.find(name.text) != card.npos) return name.kind;
  return kCardUnknown;
}
