// Loadable modules, and the resources that they carry.
#pragma once

#include "platform/types.h"

// Loads a shared object from the virtual drive. A name without an extension gets ".dll"; one
// without a folder is looked for beside the program, then in the current folder.
HMODULE LoadLibraryA(const char* name);
BOOL FreeLibrary(HMODULE module);
// A module already loaded, by its file name; null names the program.
HMODULE GetModuleHandleA(const char* name);
// The game path of a module; null names the program, C:\GAME\kovwin. Answers the length.
DWORD GetModuleFileNameA(HMODULE module, char* buffer, DWORD size);

// Finds a KOV_EXPORT function. The decorated name "_Name@8" finds the export "Name".
void* GetProcAddress(HMODULE module, const char* name);

// A module's resources are embedded by kov_embed() of cmake/Targets.cmake.
struct Resource {
  const char* type;
  const char* name;
  const uint8_t* begin;  // aligned to 16, read-only
  const uint8_t* end;
};
using HRSRC = const Resource*;

// Case is ignored. Null when the module has no such resource.
HRSRC FindResourceA(HMODULE module, const char* name, const char* type);
const void* LoadResource(HMODULE module, HRSRC resource);
const void* LockResource(const void* loaded);
DWORD SizeofResource(HMODULE module, HRSRC resource);
