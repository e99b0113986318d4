// The registry is C:\GAME\registry.ini. A key is a section, and every value is text:
//
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Vo Radoru\Kov Zuno 2000]
//   Braxel Driver=dx
#pragma once

#include "platform/error.h"

using HKEY = struct RegistryKeyHandle*;
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(-3))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(-4))

constexpr DWORD KEY_READ = 0x20019;
constexpr DWORD KEY_ALL_ACCESS = 0xF003F;
constexpr DWORD REG_SZ = 1;
constexpr DWORD ERROR_MORE_DATA = 234;

// These answer ERROR_SUCCESS or the error.
DWORD RegOpenKeyExA(HKEY root, const char* path, DWORD options, DWORD access, HKEY* key);
// `size` is the buffer's on entry and the value's, with its terminator, on return.
DWORD RegQueryValueExA(HKEY key, const char* name, DWORD* reserved, DWORD* type, void* data,
                       DWORD* size);
DWORD RegSetValueExA(HKEY key, const char* name, DWORD reserved, DWORD type, const void* data,
                     DWORD size);
DWORD RegCloseKey(HKEY key);
