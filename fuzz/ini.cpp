// Ini files, and the registry that the platform keeps in one: every section and key that a file
// lists is read back, and a change is written into it.

#include <cstring>

#include "fuzz/fuzz.h"
#include "platform/profile.h"
#include "platform/registry.h"

namespace {

constexpr char kFile[] = "fuzz.ini";

// Each file read reads the whole file, so a few names of each list are enough.
constexpr int kNamesRead = 16;

// The first of the terminated names of a list, which ends with an empty one.
template <typename Visit>
void EachName(const char* list, Visit visit) {
  int count = 0;
  for (const char* name = list; *name && count++ < kNamesRead; name += std::strlen(name) + 1)
    visit(name);
}

void ReadRegistry() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vo Radoru\\Kov Zuno 2000", 0, KEY_READ, &key))
    return;
  char value[64];
  DWORD type = 0, size = sizeof value;
  RegQueryValueExA(key, "Braxel Driver", nullptr, &type, value, &size);
  RegCloseKey(key);
}

}  // namespace

void FUZZ_Input(FuzzBytes input) {
  FUZZ_WriteFile(kFile, input);
  static char sections[4096], keys[4096], value[256];
  GetPrivateProfileStringA(nullptr, nullptr, "", sections, sizeof sections, kFile);
  EachName(sections, [&](const char* section) {
    GetPrivateProfileStringA(section, nullptr, "", keys, sizeof keys, kFile);
    EachName(keys, [&](const char* key) {
      GetPrivateProfileStringA(section, key, "", value, sizeof value, kFile);
      GetPrivateProfileIntA(section, key, 7, kFile);
    });
  });
  WritePrivateProfileStringA("SalaryCapVariables", "salarycap", "34000000", kFile);
  GetPrivateProfileIntA("SalaryCapVariables", "salarycap", 0, kFile);
  FUZZ_WriteFile("registry.ini", input);
  ReadRegistry();
}
