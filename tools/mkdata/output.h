// Where the builders put what they make.
#pragma once

#include <string>
#include <vector>

#include "game/state/game_files.h"
#include "mkdata/bytes.h"

namespace mkdata {

// `stage` is the assembled game; `work` takes what the build needs but the game does not load.
void SetOutputFolders(const std::string& stage, const std::string& work);
const std::string& StageFolder();
const std::string& WorkFolder();

// The path, from the install folder, of a file in a virtual folder of data/folders.txt.
std::string DataPath(const std::string& virtual_folder, const std::string& name);

// Writes a file of the game; the path starts at the install folder.
void WriteGameFile(const std::string& path, const Bytes& bytes);
// The same for a file in a virtual folder.
void WriteData(const std::string& virtual_folder, const std::string& name, const Bytes& bytes);
void WriteData(const GameFile& file, const Bytes& bytes);
// Writes a file into the work folder.
void WriteWorkFile(const std::string& name, const Bytes& bytes);

// Writes a header for the build of the game, into the work folder's include/. One that would not
// change is left alone, so that nothing recompiles for it.
void WriteHeader(const std::string& name, const std::string& text);

// The paths of the game files written so far: what installing copies.
const std::vector<std::string>& GameFilesWritten();

}  // namespace mkdata
