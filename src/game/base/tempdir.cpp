#include "game/base/tempdir.h"

#include <atomic>
#include <cstring>
#include <string>

#include "platform/file.h"
#include "platform/folder.h"
#include "platform/text.h"
#include "vaun/core/diagnostics/error.h"

namespace {

constexpr char kFolder[] = "kovtemp";
constexpr const char* kSubFolders[] = {"colour", "playspch", "gamespch", "network", "oneonone"};
constexpr int kListCount = 4;

std::atomic<bool> available;

std::string Inside(std::string_view name) { return kFolder + ('\\' + std::string(name)); }

std::string ListFile(int list) { return Inside("$kovlst" + std::to_string(list + 1) + ".tmp"); }

bool CanUseList(int list, const char* caller) {
  if (!available) return false;
  if (list >= 0 && list < kListCount) return true;
  ERROR_report("ERROR: %s - Lists id is greater than number of lists supported.\n", caller);
  return false;
}

// Empty when the name has none.
std::string FullPath(const char* name) {
  char path[MAX_PATH];
  const DWORD length = GetFullPathNameA(name, sizeof path, path, nullptr);
  return length > 0 && length < sizeof path ? path : "";
}

// Anything may have written to a list, so its names are not trusted.
void DeleteIfInside(const char* name) {
  const std::string path = FullPath(name);
  if (platform::StartsWithNoCase(path, FullPath(kFolder) + '\\')) DeleteFileA(path.c_str());
}

}  // namespace

bool tempdir_create() {
  CreateDirectoryA(kFolder, nullptr);
  for (const char* name : kSubFolders) CreateDirectoryA(Inside(name).c_str(), nullptr);
  const DWORD attributes = GetFileAttributesA(kFolder);
  available = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
  return available;
}

char* tempdir_path(std::span<char> out, const char* file) {
  const std::string path = Inside(file);
  platform::CopyText(out, available && path.size() < out.size() ? path : "");
  return out.data();
}

bool tempdir_addfile(const char* name, int list) {
  if (!CanUseList(list, "tempdir_addfile")) return false;
  std::FILE* file = platform::OpenStream(ListFile(list).c_str(), "ab");
  if (!file) return false;
  const bool written = std::fwrite(name, std::strlen(name) + 1, 1, file) == 1;
  return std::fclose(file) == 0 && written;
}

void tempdir_clear(int list) {
  if (!CanUseList(list, "tempdir_clear")) return;
  const std::string names = platform::ReadWholeFile(ListFile(list).c_str()).value_or("");
  for (size_t at = 0; at < names.size(); at += std::strlen(&names[at]) + 1)
    DeleteIfInside(&names[at]);
  DeleteFileA(ListFile(list).c_str());
}

void tempdir_exithandler() {
  if (!available) return;
  for (int list = 0; list < kListCount; ++list) tempdir_clear(list);
  for (const char* name : kSubFolders) RemoveDirectoryA(Inside(name).c_str());
  RemoveDirectoryA(kFolder);
  available = false;
}
