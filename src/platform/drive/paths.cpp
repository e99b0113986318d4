// Game paths and the current folder. Every file access of the game passes through HostPath.

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <mutex>

#include "platform/drive.h"
#include "platform/drive/host.h"
#include "platform/folder.h"
#include "platform/text.h"

using namespace platform;

namespace {

constexpr std::string_view kSeparators = "\\/";
constexpr std::string_view kRoot = "C:\\";

std::string ProgramFolder() {
  std::error_code ignored;
  return std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path();
}

struct Drive {
  std::mutex mutex;
  std::string host_folder = ProgramFolder();
  std::string current{kGameFolder};
};

std::string CurrentFolder() {
  auto& drive = Immortal<Drive>();
  std::scoped_lock lock(drive.mutex);
  return drive.current;
}

bool IsSeparator(char c) { return kSeparators.find(c) != std::string_view::npos; }

// Follows `path` from the folder `steps`. As on any drive, ".." at the root stays there.
void Walk(std::vector<std::string>& steps, std::string_view path) {
  while (!path.empty()) {
    std::string_view step = path.substr(0, path.find_first_of(kSeparators));
    path.remove_prefix(std::min(step.size() + 1, path.size()));
    if (step == ".." && !steps.empty()) steps.pop_back();
    // Dots and blanks at the end are not part of a name, which also does away with "." and "..".
    step = step.substr(0, step.find_last_not_of(". ") + 1);
    if (!step.empty()) steps.emplace_back(step);
  }
}

// The folders and the name that lead from C:\ to the path.
std::optional<std::vector<std::string>> StepsFromRoot(std::string_view path) {
  if (path.empty() || path.find('\0') != std::string_view::npos) return std::nullopt;
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) return std::nullopt;
  if (path.size() >= 2 && path[1] == ':') {
    if (ToUpper(path[0]) != kRoot[0]) return std::nullopt;
    path.remove_prefix(2);
  }
  std::vector<std::string> steps;
  if (path.empty() || !IsSeparator(path[0])) Walk(steps, CurrentFolder().substr(kRoot.size()));
  Walk(steps, path);
  return steps;
}

// The entry of a host folder that has this name in any case; for a new one, the name as given.
std::string HostSpelling(const std::string& folder, const std::string& name) {
  const std::string exact = ToUtf8(name);
  if (access((folder + '/' + exact).c_str(), F_OK) == 0) return exact;
  for (const std::string& entry : ListHostFolder(folder))
    if (EqualNoCase(entry, exact)) return entry;
  return exact;
}

}  // namespace

namespace platform {

void MountDrive(const std::string& host_folder) {
  auto& drive = Immortal<Drive>();
  std::scoped_lock lock(drive.mutex);
  drive.host_folder = std::filesystem::absolute(host_folder);
  drive.current = kGameFolder;
}

std::string MountedFolder() {
  auto& drive = Immortal<Drive>();
  std::scoped_lock lock(drive.mutex);
  return drive.host_folder;
}

std::optional<std::string> HostPath(std::string_view game_path) {
  const auto steps = StepsFromRoot(game_path);
  if (!steps || steps->empty() || !EqualNoCase(steps->front(), kGameFolder.substr(kRoot.size())))
    return std::nullopt;
  std::string host = MountedFolder();
  for (const std::string& step : std::span(*steps).subspan(1)) {
    if (step.find_first_of("*?\"<>|:") != std::string::npos) return std::nullopt;
    host += '/' + HostSpelling(host, step);
  }
  return host;
}

std::optional<std::string> Resolve(const char* game_path) {
  auto host = HostPath(game_path ? game_path : "");
  if (!host) SetLastError(ERROR_PATH_NOT_FOUND);
  return host;
}

std::optional<std::string> FullPath(std::string_view game_path) {
  const auto steps = StepsFromRoot(game_path);
  if (!steps) return std::nullopt;
  std::string full(kRoot);
  for (const std::string& step : *steps) full += full == kRoot ? step : '\\' + step;
  return full;
}

std::vector<std::string> ListHostFolder(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* const listing = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(listing)) {
      const std::string_view name = entry->d_name;
      if (name != "." && name != "..") names.emplace_back(name);
    }
    closedir(listing);
  }
  std::ranges::sort(names, [](const auto& a, const auto& b) {
    const int order = CompareNoCase(a, b);
    return order ? order < 0 : a < b;
  });
  return names;
}

DWORD AnswerText(std::string_view text, char* buffer, DWORD size) {
  if (!buffer || text.size() >= size) return text.size() + 1;
  return CopyText({buffer, size}, text);
}

}  // namespace platform

BOOL SetCurrentDirectoryA(const char* name) {
  const auto full = FullPath(name ? name : "");
  if (!full) return Fail(ERROR_PATH_NOT_FOUND);
  if (*full != kRoot) {
    const DWORD attributes = GetFileAttributesA(full->c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return FALSE;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return Fail(ERROR_PATH_NOT_FOUND);
  }
  auto& drive = Immortal<Drive>();
  std::scoped_lock lock(drive.mutex);
  drive.current = *full;
  return TRUE;
}

DWORD GetCurrentDirectoryA(DWORD size, char* buffer) {
  return AnswerText(CurrentFolder(), buffer, size);
}

DWORD GetFullPathNameA(const char* name, DWORD size, char* buffer, char** file_part) {
  const std::string_view given = name ? name : "";
  auto full = FullPath(given);
  if (!full) return Fail<DWORD>(ERROR_INVALID_NAME);
  if (IsSeparator(given.back()) && full->back() != '\\') *full += '\\';
  const DWORD length = AnswerText(*full, buffer, size);
  if (file_part && length == full->size())
    *file_part = full->back() == '\\' ? nullptr : buffer + full->rfind('\\') + 1;
  return length;
}
