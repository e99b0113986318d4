// An ini file as its lines, so that what we do not change is written back as it stood.
// Private to the platform layer.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Where a section or a key appears twice, the first counts.
class IniFile {
 public:
  explicit IniFile(std::string_view text);
  std::string Text() const;

  std::vector<std::string_view> Sections() const;
  std::vector<std::string_view> Keys(std::string_view section) const;
  bool HasSection(std::string_view section) const;
  std::optional<std::string_view> Value(std::string_view section, std::string_view key) const;

  void Set(std::string_view section, std::string_view key, std::string_view value);
  void RemoveKey(std::string_view section, std::string_view key);
  void RemoveSection(std::string_view section);

 private:
  // The lines from a section's heading up to the next heading; empty when there is none.
  struct Range {
    size_t begin, end;
  };
  Range FindSection(std::string_view section) const;
  std::optional<size_t> FindKey(Range range, std::string_view key) const;

  std::vector<std::string> lines_;
};

}  // namespace platform
