#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>

#include "platform/drive.h"
#include "platform/drive/host.h"
#include "platform/folder.h"
#include "platform/text.h"

using namespace platform;

namespace {

constexpr DWORD kBytesPerSector = 512;
constexpr DWORD kSectorsPerCluster = 64;

struct Search : Object {
  std::deque<WIN32_FIND_DATAA> remaining;
};

bool Matches(std::string_view pattern, std::string_view name) {
  // On a mismatch only the latest star needs to take one more character.
  size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || ToUpper(pattern[p]) == ToUpper(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  // "*.*" and "name.*" also match a name that has no dot.
  const std::string_view rest = pattern.substr(p);
  return rest.find_first_not_of('*') == std::string_view::npos || rest == ".*" || rest == "*.*";
}

void AddMatch(Search& search, const std::string& host_path, std::string_view name) {
  struct stat status;
  if (stat(host_path.c_str(), &status) != 0) return;
  WIN32_FIND_DATAA found{AttributesOf(status)};
  if (S_ISREG(status.st_mode)) found.nFileSizeLow = static_cast<DWORD>(status.st_size);
  CopyText(found.cFileName, name);
  search.remaining.push_back(found);
}

bool IsOurVolume(const char* root) { return !root || FullPath(root) || Fail(ERROR_PATH_NOT_FOUND); }

}  // namespace

BOOL CreateDirectoryA(const char* name, void*) {
  const auto host = Resolve(name);
  if (!host) return FALSE;
  if (mkdir(host->c_str(), 0777) == 0) return TRUE;
  return Fail(errno == EEXIST ? ERROR_ALREADY_EXISTS : ErrorFromHost(*host));
}

BOOL RemoveDirectoryA(const char* name) {
  const auto host = Resolve(name);
  if (!host) return FALSE;
  if (*host == MountedFolder()) return Fail(ERROR_ACCESS_DENIED);
  return rmdir(host->c_str()) == 0 || Fail(ErrorFromHost(*host));
}

HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* found) {
  const auto full = FullPath(pattern ? pattern : "");
  if (!full) return Fail(ERROR_PATH_NOT_FOUND, INVALID_HANDLE_VALUE);
  const size_t name_start = full->rfind('\\') + 1;
  const std::string folder = full->substr(0, name_start);
  const std::string wanted = full->substr(name_start);

  const auto search = std::make_shared<Search>();
  if (const auto host = HostPath(folder)) {
    for (const std::string& entry : ListHostFolder(*host))
      if (const std::string name = FromUtf8(entry); Matches(wanted, name))
        AddMatch(*search, *host + '/' + entry, name);
  } else if (kGameFolder.starts_with(folder) && Matches(wanted, kGameFolder.substr(name_start))) {
    AddMatch(*search, MountedFolder(), kGameFolder.substr(name_start));
  }
  if (search->remaining.empty()) return Fail(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);

  const HANDLE handle = OpenHandle(search);
  FindNextFileA(handle, found);
  return handle;
}

BOOL FindNextFileA(HANDLE handle, WIN32_FIND_DATAA* found) {
  const auto search = Find<Search>(handle);
  if (!search) return FALSE;
  if (search->remaining.empty()) return Fail(ERROR_NO_MORE_FILES);
  *found = search->remaining.front();
  search->remaining.pop_front();
  return TRUE;
}

BOOL FindClose(HANDLE search) { return Find<Search>(search) && CloseHandle(search); }

DWORD GetLogicalDrives() { return 1 << ('C' - 'A'); }

BOOL GetDiskFreeSpaceA(const char* root, DWORD* sectors_per_cluster, DWORD* bytes_per_sector,
                       DWORD* free_clusters, DWORD* total_clusters) {
  if (!IsOurVolume(root)) return FALSE;
  struct statvfs volume;
  if (statvfs(MountedFolder().c_str(), &volume) != 0) return Fail(ErrorFromHost(MountedFolder()));
  const auto clusters = [&](uint64_t blocks) {
    return std::min<uint64_t>(blocks * volume.f_frsize / (kBytesPerSector * kSectorsPerCluster),
                              UINT32_MAX);
  };
  if (sectors_per_cluster) *sectors_per_cluster = kSectorsPerCluster;
  if (bytes_per_sector) *bytes_per_sector = kBytesPerSector;
  if (free_clusters) *free_clusters = clusters(volume.f_bavail);
  if (total_clusters) *total_clusters = clusters(volume.f_blocks);
  return TRUE;
}

BOOL GetVolumeInformationA(const char* root, char*, DWORD, DWORD*, DWORD*, DWORD* flags, char*,
                           DWORD) {
  if (!IsOurVolume(root)) return FALSE;
  if (flags) *flags = FS_CASE_IS_PRESERVED | FS_UNICODE_STORED_ON_DISK;
  return TRUE;
}
