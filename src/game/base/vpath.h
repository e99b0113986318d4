// Virtual folders: install.dat says where "layouts", "csv" and the others lie. The table is loaded
// at start-up and then only read, by any thread. Names are compared without regard to case.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "game/base/text_buffer.h"

constexpr int kPathSize = 256;

// Fatal unless the program folder has an install.dat.
void INSTALL_Check();
// Reads install.dat from the current folder; sets the language and the base folder of feglobal.
void INSTALL_Load();
void INSTALL_Free();

bool VPATH_IsLocal(const char* name);
// Null when there is no such row.
const char* VPATH_GetDirectory(const char* name);
const char* VPATH_GetName(const char* directory);

// The folder, and the path of a file in it. An unknown name stands for the base folder. A path that
// does not fit is reported, and comes out empty.
char* VPATH_Resolve(TextBuffer out, const char* name);
char* VPATH_MakePath(TextBuffer out, const char* name, const char* file);

// A file as the player finds it, under the game's folder, as the game's messages name it.
std::string VPATH_AsFound(const std::string& path);

// Closes the current archive.
void VPATH_ResetBuffer();

// A file's bytes, valid until FILE_close(*handle). Empty, with a handle of 0, on failure.
std::span<const uint8_t> VPATH_MapFile(const char* path, int* handle);

// What each load through VPATH_LoadShape steps: the loading bar, which the application sets at
// start-up. Null steps nothing. Any thread.
void VPATH_SetLoadStep(void (*step)());

namespace vpath {
const char* BeginLoad(std::span<char> path, const char* name, const char* file);
void EndLoad();
}  // namespace vpath

// Returns loader(path, argument) and steps the loading bar. A file without a dot gets ".fsh".
template <typename Loader>
auto VPATH_LoadShape(Loader loader, const char* name, const char* file, int argument) {
  char path[kPathSize];
  auto loaded = loader(vpath::BeginLoad(path, name, file), argument);
  vpath::EndLoad();
  return loaded;
}
