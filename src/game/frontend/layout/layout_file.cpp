#include "game/frontend/layout/layout_file.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr size_t kNowhere = std::string_view::npos;

// The text from the start of its second line on; blank lines do not count.
std::string_view SkipLine(std::string_view text) {
  const size_t next = text.find_first_not_of("\r\n", text.find('\n'));
  return next == kNowhere ? std::string_view() : text.substr(next);
}

// The text from the first line that begins with `prefix` on.
std::string_view FindLine(std::string_view text, std::string_view prefix) {
  while (!text.empty() && !text.starts_with(prefix)) text = SkipLine(text);
  return text;
}

std::string_view FindValue(std::string_view text, std::string_view section, std::string_view key) {
  std::string_view line = FindLine(LAYFILE_FindSection(text, section), key);
  line = line.substr(0, line.find_first_of("\r\n"));
  // One character, normally '=', parts the key from the value.
  return line.substr(std::min(key.size() + 1, line.size()));
}

}  // namespace

std::string_view LAYFILE_FindSection(std::string_view text, std::string_view section) {
  const std::string_view start = FindLine(text, section);
  const std::string_view rest = FindLine(SkipLine(start), "[");
  return start.substr(0, start.size() - rest.size());
}

int LAYFILE_GetInt(std::string_view text, std::string_view section, std::string_view key) {
  char digits[64] = "";
  FindValue(text, section, key).copy(digits, sizeof digits - 1);
  return static_cast<int>(std::strtol(digits, nullptr, 10));
}

void LAYFILE_GetString(std::string_view text, std::string_view section, std::string_view key,
                       std::span<char> value) {
  if (value.empty()) return;
  size_t length = 0;
  for (const char character : FindValue(text, section, key)) {
    if (character == '\t' || character == ';' || length == value.size() - 1) break;
    if (character != '"') value[length++] = character;
  }
  value[length] = '\0';
}
