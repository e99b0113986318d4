#include "mkdata/source.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <set>

#include "mkdata/encoding.h"

namespace mkdata {
namespace {

constexpr std::string_view kBlanks = " \t\r";

std::string source_folder;
std::set<std::string> sources_used;

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == text.npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::vector<std::string> SplitAtBlanks(const Row& row, std::string_view text) {
  std::vector<std::string> fields;
  while (!(text = Trim(text)).empty()) {
    const size_t quote = text[0] == '"' ? 1 : 0;
    const size_t end = text.find_first_of(quote ? "\"" : kBlanks, quote);
    if (quote && end == text.npos) row.Fail("the closing quote is missing");
    fields.emplace_back(text.substr(quote, end - quote));
    text.remove_prefix(end == text.npos ? text.size() : end + 1);
  }
  return fields;
}

std::vector<std::string> SplitAtBars(const Row& row, std::string_view text) {
  std::vector<std::string> fields;
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find('|', start), text.size());
    std::string_view field = Trim(text.substr(start, end - start));
    if (field.empty())
      row.Fail("field " + std::to_string(fields.size() + 1) + " is blank (write \"\" to mean it)");
    if (field.size() >= 2 && field.starts_with('"') && field.ends_with('"'))
      field = field.substr(1, field.size() - 2);
    fields.emplace_back(field);
    start = end + 1;
  }
  return fields;
}

template <typename Number>
Number Parse(const Row& row, size_t index, const char* kind) {
  const std::string& text = row[index];
  const char* const end = text.data() + text.size();
  Number value{};
  const auto result = std::from_chars(text.data(), end, value);
  if (result.ec != std::errc() || result.ptr != end) row.Fail("'" + text + "' is not " + kind);
  return value;
}

}  // namespace

std::string Row::Place() const { return file + ":" + std::to_string(line); }

void Row::Fail(const std::string& message) const { throw Error(Place() + ": error: " + message); }

void Row::ExpectSize(size_t count) const {
  if (size() != count)
    Fail("expected " + std::to_string(count) + " fields, found " + std::to_string(size()));
}

const std::string& Row::operator[](size_t index) const {
  if (index >= size()) Fail("field " + std::to_string(index + 1) + " is missing");
  return fields[index];
}

int Row::Int(size_t index, int lowest, int highest) const {
  const int value = Parse<int>(*this, index, "a whole number");
  if (value < lowest || value > highest)
    Fail(fields[index] + " is outside " + std::to_string(lowest) + ".." + std::to_string(highest));
  return value;
}

double Row::Real(size_t index) const { return Parse<double>(*this, index, "a number"); }

std::string Row::GameText(size_t index) const {
  const std::optional<std::string> text = ToWindows1252((*this)[index]);
  if (!text) Fail("'" + fields[index] + "' has a character that Windows-1252 lacks");
  return *text;
}

void SetSourceFolder(const std::string& folder) { source_folder = folder; }

std::string SourceFile(const std::string& path) { return source_folder + "/" + path; }

std::vector<Row> ReadLines(const std::string& path) {
  const std::string file = SourceFile(path);
  std::ifstream stream(file);
  if (!stream) throw Error(file + ": error: cannot be read");
  DependOn(file);
  std::vector<Row> rows;
  for (std::string text; std::getline(stream, text);)
    rows.push_back({file, static_cast<int>(rows.size()) + 1, {text}});
  return rows;
}

std::vector<Row> ReadRows(const std::string& path, Split split) {
  std::vector<Row> rows;
  for (const Row& line : ReadLines(path)) {
    const std::string_view text = Trim(line[0]);
    if (text.empty() || text[0] == '#') continue;
    rows.push_back({line.file, line.line,
                    split == Split::kBars ? SplitAtBars(line, text) : SplitAtBlanks(line, text)});
  }
  if (split == Split::kBlanksToComment) DropComments(rows);
  return rows;
}

void DropComments(std::vector<Row>& rows) {
  const auto begins_comment = [](const std::string& field) { return field.starts_with('#'); };
  for (Row& row : rows)
    row.fields.erase(std::ranges::find_if(row.fields, begins_comment), row.fields.end());
}

std::vector<std::string> ListSources(const std::string& folder) {
  const std::string root = source_folder + "/" + folder;
  // A folder's time changes when a file comes or goes, so watching it catches new sources.
  DependOn(root);
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string host_path = entry.path().string();
    if (entry.is_directory())
      DependOn(host_path);
    else if (!entry.path().filename().string().starts_with('.') && !host_path.ends_with('~'))
      paths.push_back(host_path.substr(source_folder.size() + 1));
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

void DependOn(const std::string& host_path) { sources_used.insert(host_path); }

std::vector<std::string> SourcesUsed() { return {sources_used.begin(), sources_used.end()}; }

}  // namespace mkdata
