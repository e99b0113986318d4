#include "vaun/file/devices/path.h"

#include <cstring>
#include <string>

#include "platform/folder.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/file/devices/names.h"

namespace {

constexpr std::string_view kSeparators = "\\/";
constexpr size_t kFolderNameSize = 512;

// Empty when the system cannot make one.
std::string FullName(const char* name) {
  char full[MAX_PATH];
  const DWORD length = GetFullPathNameA(name, sizeof full, full, nullptr);
  return length > 0 && length < sizeof full ? full : "";
}

std::string RootOf(std::string_view path) {
  path = path.substr(0, kFileNameSize - 1);
  const auto is_separator = [](char letter) {
    return kSeparators.find(letter) != kSeparators.npos;
  };
  const auto pair = std::adjacent_find(
      path.begin(), path.end(), [&](char a, char b) { return is_separator(a) && is_separator(b); });

  // A share's root runs through two more separators: those after the server and after the share.
  const bool is_share = pair != path.end();
  auto end = is_share ? pair + 2 : path.begin();
  for (int left = is_share ? 2 : 1; left > 0 && end != path.end(); ++end) {
    if (is_separator(*end)) --left;
  }
  return {path.begin(), end};
}

void UseNameOnDisk(std::string& path) {
  FILEFIND find;
  if (!FILE_findfirst(path.c_str(), &find)) return;
  path.replace(path.find_last_of(kSeparators) + 1, path.npos, find.name);
  FILE_findclose(&find);
}

bool TakeMatch(const WIN32_FIND_DATAA& match, FILEFIND* find) {
  find->attributes = match.dwFileAttributes;
  find->size = match.nFileSizeLow;
  file::CopyName(match.cFileName, find->name);
  return true;
}

}  // namespace

bool FILE_getfullpath(const char* name, std::span<char> buffer) {
  std::string path = FullName(name);
  DWORD volume = 0;
  if (path.empty() || !GetVolumeInformationA(RootOf(path).c_str(), nullptr, 0, nullptr, nullptr,
                                             &volume, nullptr, 0)) {
    file::CopyName(path.empty() ? name : path, buffer);
    return false;
  }
  if (!(volume & FS_CASE_IS_PRESERVED)) std::ranges::transform(path, path.begin(), file::UpperCase);
  if (!(volume & FS_UNICODE_STORED_ON_DISK)) UseNameOnDisk(path);
  file::CopyName(path, buffer);
  return path.size() < buffer.size();
}

void FILE_pathroot(const char* path, std::span<char> buffer) {
  file::CopyName(RootOf(path), buffer);
}

char FILE_rootdriveletter(const char* path) {
  const std::string full = FullName(path);
  const std::string root = RootOf(full.empty() ? FullName(".") : full);
  const uint32_t drives = FILE_drives();
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const char drive_root[] = {letter, ':', '\\', '\0'};
    if (drives >> (letter - 'A') & 1 && file::SameName(root, drive_root)) return letter;
  }
  return 0;
}

char FILE_namedriveletter(const char* name) {
  if (name && std::strchr(name, kArchiveSeparator)) return 0;
  const std::string full = FullName(name ? name : ".");
  const char letter = full.size() >= 2 && full[1] == ':' ? file::UpperCase(full[0]) : 0;
  return letter >= 'A' && letter <= 'Z' ? letter : 0;
}

int FILE_namedrive(const char* name) {
  const char letter = FILE_namedriveletter(name);
  return letter ? letter - 'A' + 1 : 0;
}

uint32_t FILE_diskfree(const char* root) {
  DWORD sectors_per_cluster, bytes_per_sector, free_clusters, total_clusters;
  if (!GetDiskFreeSpaceA(root, &sectors_per_cluster, &bytes_per_sector, &free_clusters,
                         &total_clusters)) {
    return 0;
  }
  const uint64_t bytes = uint64_t{sectors_per_cluster} * bytes_per_sector * free_clusters;
  return std::min<uint64_t>(bytes, UINT32_MAX);
}

uint32_t FILE_drives() { return GetLogicalDrives(); }

bool setdirectory(const char* path) {
  if (SetCurrentDirectoryA(path)) return true;
  ERROR_report("setdirectory - FAILED ON '%s'\n", path);
  return false;
}

bool getdirectory(std::span<char> buffer) {
  const DWORD room = std::min(buffer.size(), kFolderNameSize);
  const DWORD length = GetCurrentDirectoryA(room, buffer.data());
  if (length > 0 && length < room) return true;
  file::CopyName("", buffer);
  ERROR_report("getdirectory - FAILED TO FETCH, OR WAS TOO LONG (%d CHAR).\n", length);
  return false;
}

bool FILE_findfirst(const char* pattern, FILEFIND* find) {
  WIN32_FIND_DATAA match;
  const HANDLE search = FindFirstFileA(pattern, &match);
  find->search = search == INVALID_HANDLE_VALUE ? nullptr : search;
  return find->search && TakeMatch(match, find);
}

bool FILE_findnext(FILEFIND* find) {
  WIN32_FIND_DATAA match;
  return find->search && FindNextFileA(static_cast<HANDLE>(find->search), &match) &&
         TakeMatch(match, find);
}

void FILE_findclose(FILEFIND* find) {
  if (find->search) FindClose(static_cast<HANDLE>(find->search));
  find->search = nullptr;
}
