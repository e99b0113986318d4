// Replacing several files as one.
#pragma once

#include <span>
#include <string>

namespace league {

struct FileCopy {
  std::string source;
  std::string target;
};

// Makes every copy, or else leaves every target as it was.
bool CopyAllOrNone(std::span<const FileCopy> copies);

}  // namespace league
