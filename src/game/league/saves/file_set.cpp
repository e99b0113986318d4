#include "game/league/saves/file_set.h"

#include <algorithm>
#include <vector>

#include "game/base/pcutil.h"
#include "platform/file.h"
#include "sound/sound.h"

namespace league {
namespace {

std::string Staged(const FileCopy& copy) { return copy.target + ".NEW"; }
std::string Displaced(const FileCopy& copy) { return copy.target + ".OLD"; }

bool Stage(const FileCopy& copy) {
  SND_service();
  return PCUTIL_CopyFile(copy.source.c_str(), Staged(copy).c_str(), true);
}

bool Rename(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING);
}

// Puts the staged files in place. If one rename fails, those before it are undone.
bool Commit(std::span<const FileCopy> copies) {
  std::vector<FileCopy> renames;
  for (const FileCopy& copy : copies) {
    if (PCUTIL_FileExists(copy.target.c_str())) renames.push_back({copy.target, Displaced(copy)});
    renames.push_back({Staged(copy), copy.target});
  }

  size_t done = 0;
  while (done < renames.size() && Rename(renames[done].source, renames[done].target)) ++done;
  if (done == renames.size()) return true;
  while (done-- > 0) Rename(renames[done].target, renames[done].source);
  return false;
}

}  // namespace

bool CopyAllOrNone(std::span<const FileCopy> copies) {
  const bool copied = std::ranges::all_of(copies, Stage) && Commit(copies);
  for (const FileCopy& copy : copies)
    DeleteFileA((copied ? Displaced(copy) : Staged(copy)).c_str());
  return copied;
}

}  // namespace league
