#include "platform/system/ini_file.h"

#include <algorithm>

#include "platform/text.h"

namespace platform {
namespace {

std::optional<std::string_view> HeadingOf(std::string_view line) {
  line = Trim(line);
  if (!line.starts_with('[')) return std::nullopt;
  line.remove_prefix(1);
  return Trim(line.substr(0, line.rfind(']')));
}

std::optional<std::string_view> KeyOf(std::string_view line) {
  line = Trim(line);
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos || line.starts_with(';') || line.starts_with('['))
    return std::nullopt;
  return Trim(line.substr(0, equals));
}

std::string_view ValueOf(std::string_view line) {
  const std::string_view value = Trim(line.substr(line.find('=') + 1));
  const bool quoted =
      value.size() >= 2 && value.front() == value.back() && (value[0] == '"' || value[0] == '\'');
  return quoted ? value.substr(1, value.size() - 2) : value;
}

// A line break inside a name or a value would start an entry of its own.
std::string OneLine(std::string_view text) {
  return std::string(text.substr(0, text.find_first_of("\r\n")));
}

}  // namespace

IniFile::IniFile(std::string_view text) {
  while (!text.empty()) {
    std::string_view line = text.substr(0, text.find('\n'));
    text.remove_prefix(std::min(line.size() + 1, text.size()));
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines_.emplace_back(line);
  }
}

std::string IniFile::Text() const {
  std::string text;
  for (const std::string& line : lines_) text.append(line).append("\r\n");
  return text;
}

IniFile::Range IniFile::FindSection(std::string_view section) const {
  size_t begin = 0;
  for (; begin < lines_.size(); ++begin) {
    const auto heading = HeadingOf(lines_[begin]);
    if (heading && EqualNoCase(*heading, Trim(section))) break;
  }
  size_t end = std::min(begin + 1, lines_.size());
  while (end < lines_.size() && !HeadingOf(lines_[end])) ++end;
  return {begin, end};
}

std::optional<size_t> IniFile::FindKey(Range range, std::string_view key) const {
  for (size_t i = range.begin; i < range.end; ++i)
    if (const auto found = KeyOf(lines_[i]); found && EqualNoCase(*found, Trim(key))) return i;
  return std::nullopt;
}

std::vector<std::string_view> IniFile::Sections() const {
  std::vector<std::string_view> sections;
  for (const std::string& line : lines_)
    if (const auto heading = HeadingOf(line)) sections.push_back(*heading);
  return sections;
}

std::vector<std::string_view> IniFile::Keys(std::string_view section) const {
  std::vector<std::string_view> keys;
  const Range range = FindSection(section);
  for (size_t i = range.begin; i < range.end; ++i)
    if (const auto key = KeyOf(lines_[i])) keys.push_back(*key);
  return keys;
}

bool IniFile::HasSection(std::string_view section) const {
  return FindSection(section).begin < lines_.size();
}

std::optional<std::string_view> IniFile::Value(std::string_view section,
                                               std::string_view key) const {
  const auto line = FindKey(FindSection(section), key);
  return line ? std::optional(ValueOf(lines_[*line])) : std::nullopt;
}

void IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  if (!HasSection(OneLine(section))) {
    if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.emplace_back();
    lines_.push_back('[' + OneLine(section) + ']');
  }
  Range range = FindSection(OneLine(section));
  if (const auto line = FindKey(range, key)) {
    lines_[*line] = std::string(*KeyOf(lines_[*line])) + '=' + OneLine(value);
    return;
  }
  while (Trim(lines_[range.end - 1]).empty()) --range.end;
  lines_.insert(lines_.begin() + range.end, OneLine(key) + '=' + OneLine(value));
}

void IniFile::RemoveKey(std::string_view section, std::string_view key) {
  if (const auto line = FindKey(FindSection(section), key)) lines_.erase(lines_.begin() + *line);
}

void IniFile::RemoveSection(std::string_view section) {
  const Range range = FindSection(section);
  lines_.erase(lines_.begin() + range.begin, lines_.begin() + range.end);
}

}  // namespace platform
