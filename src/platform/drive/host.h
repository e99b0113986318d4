// Where the virtual drive meets the host's files. Private to the platform layer.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drive/read_window.h"
#include "platform/file.h"
#include "platform/kernel/object.h"

namespace platform {

// The absolute form of a game path, without "." and "..". Empty for another drive or a share.
std::optional<std::string> FullPath(std::string_view game_path);

// HostPath, which sets the error when there is none.
std::optional<std::string> Resolve(const char* game_path);

// The names in a host folder, as the host spells them, sorted.
std::vector<std::string> ListHostFolder(const std::string& folder);

// The platform's error for errno after a call on that host path.
DWORD ErrorFromHost(const std::string& host_path);

// True, with the error set, when a test fails this operation.
bool FaultInjected(FileOperation operation, const std::string& host_path);

// Read-only means that nobody may write, and binds the superuser too.
DWORD AttributesOf(const struct stat& status);

// Copies a text result by the rule of GetCurrentDirectoryA and its kin.
DWORD AnswerText(std::string_view text, char* buffer, DWORD size);

struct File : Object {
  ~File() override;

  int descriptor = -1;
  std::string host_path;
  dev_t device = 0;
  ino_t inode = 0;
  DWORD access = 0;
  DWORD share = 0;
  off_t position = 0;
  ReadWindow window;
};

}  // namespace platform
