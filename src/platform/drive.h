// The one virtual drive. The game sees its install folder as C:\GAME\, and nothing else.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::string_view kGameFolder = "C:\\GAME";

// Puts a host folder behind C:\GAME\ and makes it the current folder. Until this is called, the
// folder of the running program is mounted.
void MountDrive(const std::string& host_folder);
std::string MountedFolder();

// The host's name for a game path, which need not exist yet: relative names start at the current
// folder, either slash separates, and case is ignored. Empty for a path that leaves C:\GAME\.
std::optional<std::string> HostPath(std::string_view game_path);

}  // namespace platform
