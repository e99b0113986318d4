#include "private_drive.h"

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace fs = std::filesystem;

namespace {

// The league's tables and the indexes built from them, in any case.
bool IsLeagueFile(const fs::path& file) {
  std::string extension = file.extension().string();
  std::ranges::transform(extension, extension.begin(),
                         [](unsigned char c) { return char(std::tolower(c)); });
  return extension == ".dbf" || extension == ".cdx";
}

bool Mirror(const fs::path& install, const fs::path& folder) {
  std::error_code error;
  for (auto entry = fs::recursive_directory_iterator(install, error);
       !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
    const fs::path target = folder / entry->path().lexically_relative(install);
    if (entry->is_directory(error)) {
      fs::create_directory(target, error);
    } else if (IsLeagueFile(entry->path())) {
      fs::copy_file(entry->path(), target, error);
    } else {
      fs::create_symlink(entry->path(), target, error);
    }
  }
  return !error;
}

}  // namespace

PrivateDrive::PrivateDrive(const fs::path& install) {
  std::error_code error;
  std::string name = fs::temp_directory_path(error) / "kovmatch-XXXXXX";
  if (error || !mkdtemp(name.data())) return;
  folder_ = name;
  ready_ = Mirror(fs::canonical(install, error), folder_) && !error;
}

PrivateDrive::~PrivateDrive() {
  std::error_code ignored;
  if (!folder_.empty()) fs::remove_all(folder_, ignored);  // the links, not what they lead to
}
