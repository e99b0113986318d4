// A module's version resource, which kov_embed_version() of cmake/Targets.cmake gives it.
#pragma once

#include "platform/types.h"

struct VS_FIXEDFILEINFO {
  DWORD dwFileVersionMS;  // major and minor
  DWORD dwFileVersionLS;  // build and revision
};

// Of the program or a loaded module. The size is 0 when it has no version resource.
DWORD GetFileVersionInfoSizeA(const char* file, std::nullptr_t unused);
BOOL GetFileVersionInfoA(const char* file, DWORD unused, DWORD size, void* block);

// Points into the block. "\" is the VS_FIXEDFILEINFO; "\VarFileInfo\Translation" is two words,
// language and code page; "\StringFileInfo\040904E4\ProductName" is a text in that translation.
BOOL VerQueryValueA(const void* block, const char* path, const void** value, UINT* size);
