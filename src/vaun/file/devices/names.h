// File and entry names as the file system handles them inside.
#pragma once

#include <algorithm>
#include <span>
#include <string_view>

namespace file {

// Only the ASCII letters have a case.
constexpr char UpperCase(char letter) {
  return letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter;
}

inline bool SameName(std::string_view first, std::string_view second) {
  return first.size() == second.size() &&
         std::equal(first.begin(), first.end(), second.begin(),
                    [](char a, char b) { return UpperCase(a) == UpperCase(b); });
}

// Copies as much as fits, and always terminates it.
inline void CopyName(std::string_view name, std::span<char> buffer) {
  if (!buffer.empty()) buffer[name.copy(buffer.data(), buffer.size() - 1)] = '\0';
}

}  // namespace file
