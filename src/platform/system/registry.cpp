#include "platform/registry.h"

#include "platform/file.h"
#include "platform/kernel/object.h"
#include "platform/profile.h"
#include "platform/system/ini_file.h"
#include "platform/text.h"

using namespace platform;

namespace {

constexpr char kRegistryFile[] = "C:\\GAME\\registry.ini";

struct Key : Object {
  std::string section;
};

IniFile ReadRegistry() { return IniFile(ReadWholeFile(kRegistryFile).value_or("")); }

std::shared_ptr<Key> FindKey(HKEY key) { return Find<Key>(reinterpret_cast<HANDLE>(key)); }

}  // namespace

DWORD RegOpenKeyExA(HKEY root, const char* path, DWORD, DWORD, HKEY* opened) {
  if (root != HKEY_LOCAL_MACHINE && root != HKEY_CURRENT_USER) return ERROR_INVALID_HANDLE;
  const auto key = std::make_shared<Key>();
  key->section = root == HKEY_LOCAL_MACHINE ? "HKEY_LOCAL_MACHINE\\" : "HKEY_CURRENT_USER\\";
  key->section += path;
  if (!ReadRegistry().HasSection(key->section)) return ERROR_FILE_NOT_FOUND;
  *opened = reinterpret_cast<HKEY>(OpenHandle(key));
  return ERROR_SUCCESS;
}

DWORD RegQueryValueExA(HKEY handle, const char* name, DWORD*, DWORD* type, void* data,
                       DWORD* size) {
  const auto key = FindKey(handle);
  if (!key) return ERROR_INVALID_HANDLE;
  const IniFile registry = ReadRegistry();
  const auto value = registry.Value(key->section, name);
  if (!value) return ERROR_FILE_NOT_FOUND;

  if (type) *type = REG_SZ;
  const DWORD room = *size;
  *size = value->size() + 1;
  if (!data) return ERROR_SUCCESS;
  if (room < *size) return ERROR_MORE_DATA;
  CopyText({static_cast<char*>(data), room}, *value);
  return ERROR_SUCCESS;
}

DWORD RegSetValueExA(HKEY handle, const char* name, DWORD, DWORD type, const void* data,
                     DWORD size) {
  const auto key = FindKey(handle);
  if (!key) return ERROR_INVALID_HANDLE;
  if (type != REG_SZ) return ERROR_INVALID_PARAMETER;
  const std::string value(FieldText({static_cast<const char*>(data), size}));
  const bool written =
      WritePrivateProfileStringA(key->section.c_str(), name, value.c_str(), kRegistryFile);
  return written ? ERROR_SUCCESS : GetLastError();
}

DWORD RegCloseKey(HKEY key) {
  const bool closed = FindKey(key) && CloseHandle(reinterpret_cast<HANDLE>(key));
  return closed ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
