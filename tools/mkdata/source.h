// Reading the text files under data/. Every complaint about one names its file and line.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace mkdata {

// Ends a builder; its text is shown as it stands.
struct Error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One line of a source, split into fields.
struct Row {
  std::string file;
  int line = 0;
  std::vector<std::string> fields;

  // "file:line"
  std::string Place() const;
  [[noreturn]] void Fail(const std::string& message) const;

  size_t size() const { return fields.size(); }
  // These fail when the row is not as asked.
  void ExpectSize(size_t count) const;
  const std::string& operator[](size_t index) const;
  int Int(size_t index, int lowest, int highest) const;
  double Real(size_t index) const;
  // The field in Windows-1252.
  std::string GameText(size_t index) const;
};

enum class Split {
  kBlanks,           // fields between blanks; "double quotes" hold one together
  kBlanksToComment,  // the same, up to a field that begins with #
  kBars,             // fields between | bars, trimmed; "double quotes" keep the blanks at the ends
};

void SetSourceFolder(const std::string& folder);
// The host name of a source, as its complaints give it.
std::string SourceFile(const std::string& path);

// Paths are relative to data/. Empty lines and lines that begin with # are no rows.
std::vector<Row> ReadRows(const std::string& path, Split split = Split::kBlanks);
// Every line, as a row of one field.
std::vector<Row> ReadLines(const std::string& path);
// Cuts each row at its first field that begins with #.
void DropComments(std::vector<Row>& rows);
// The paths of the files below a folder, subfolders included, sorted.
std::vector<std::string> ListSources(const std::string& folder);

// Notes a host file that a builder used without reading it through this header.
void DependOn(const std::string& host_path);
// The host names of all that was read or listed, for the build system to watch.
std::vector<std::string> SourcesUsed();

}  // namespace mkdata
