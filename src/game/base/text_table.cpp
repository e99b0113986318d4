#include "game/base/text_table.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "game/base/language.h"
#include "game/base/vpath.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/memory/memory.h"
#include "vaun/file/loading/whole_file.h"

namespace {

constexpr size_t kMaxLineLength = 1999;

// The key, then its text in each language.
using TextRow = std::array<const char*, 1 + kLanguageCount>;

struct Table {
  MemPtr<char> buffer;  // null while nothing is loaded
  std::vector<TextRow> rows;
};

struct TableKind {
  const char* tag;
  size_t max_rows;
};

constexpr TableKind kGlobalKind = {"globallangbuf", 1000};
constexpr TableKind kLocalKind = {"locallangbuf", 1500};

// Never destroyed: the heap that holds the texts goes first. No report is made under the lock.
struct Tables {
  std::mutex lock;
  Table global;
  Table local;
  std::vector<Table> pushed;
};
Tables& tables = *new Tables;

const char* KeyOf(const TextRow& row) { return row[0]; }
bool KeyLess(const char* a, const char* b) { return std::strcmp(a, b) < 0; }

std::string TakeLine(std::string_view& text) {
  const size_t length = std::min(text.find('\n'), text.size());
  std::string line(text.substr(0, length));
  text.remove_prefix(std::min(length + 1, text.size()));
  std::erase(line, '\r');
  line.resize(std::min(line.size(), kMaxLineLength));
  return line;
}

// Copies the field that begins at `at`, leaving that on the comma or line end behind it. False,
// with `at` just past the quote, when something else follows a closing quote.
bool CopyField(std::string_view line, size_t& at, char*& out) {
  if (line[at] != '"') {
    while (at < line.size() && line[at] != ',') *out++ = line[at++];
    return true;
  }
  for (++at; at < line.size(); ++at) {
    if (line[at] == '"') {
      if (++at == line.size() || line[at] == ',') return true;
      if (line[at] != '"') return false;
    }
    *out++ = line[at];
  }
  return true;
}

// Returns the column of a misplaced quote, or 0. Empty fields take no room, so a row never needs
// more than its line and one terminator.
int ParseRow(std::string_view line, TextRow& row, char*& out) {
  row.fill("");
  size_t at = 0;
  for (const char*& field : row) {
    if (at >= line.size()) break;
    field = out;
    if (!CopyField(line, at, out)) return static_cast<int>(at);
    *out++ = '\0';
    ++at;
  }
  return 0;
}

// Reports what is wrong, and then returns no table.
Table Parse(std::string_view text, const char* file, const TableKind& kind) {
  Table table;
  table.buffer.reset(static_cast<char*>(MEM_alloc(kind.tag, text.size() + 1, MEM_defaultflags)));
  char* out = table.buffer.get();
  if (!out) {
    ERROR_report("memory error loading file \"%s\"\n", file);
    return {};
  }
  for (int line_number = 1; !text.empty(); ++line_number) {
    const std::string line = TakeLine(text);
    if (line.find('\0') != line.npos) {
      ERROR_report("parse error in file \"%s\" line %d\nnot a text file\n", file, line_number);
      return {};
    }
    if (line.empty() || line[0] == ',' || line[0] == ';') continue;
    if (table.rows.size() == kind.max_rows) {
      ERROR_report("parse error in file \"%s\" line %d\nmaximum %zu loadstrings exceeded\n", file,
                   line_number, kind.max_rows);
      return {};
    }
    if (const int column = ParseRow(line, table.rows.emplace_back(), out)) {
      ERROR_report("parse error in file \"%s\" line %d\nsyntax error (invalid quotes), column %d\n",
                   file, line_number, column);
      return {};
    }
  }
  std::ranges::sort(table.rows, KeyLess, KeyOf);
  return table;
}

bool IsLoaded(const Table& table) {
  std::scoped_lock lock(tables.lock);
  return table.buffer != nullptr;
}

void Load(Table& table, const char* file, const TableKind& kind) {
  const MemPtr<char> text(
      static_cast<char*>(VPATH_LoadShape(FILE_loadatomic, "csv", file, kMemTop)));
  if (!text) return;
  if (IsLoaded(table)) {
    ERROR_report("memory error loading file \"%s\"\nlanguage already loaded (purge not called?)\n",
                 file);
    return;
  }
  Table parsed = Parse(std::string_view(text.get(), MEM_blocksize(text.get())), file, kind);
  std::scoped_lock lock(tables.lock);
  table = std::move(parsed);
}

void Purge(Table& table) {
  if (!IsLoaded(table)) ERROR_report("Tried to purge empty language buffer\n");
  std::scoped_lock lock(tables.lock);
  table = {};
}

// Returns why the local table could not be brought back, or null.
const char* Pop() {
  std::scoped_lock lock(tables.lock);
  if (tables.pushed.empty()) return "tried to pop empty stack\n";
  if (tables.local.buffer) return "memory error\nmust purge language before popping\n";
  tables.local = std::move(tables.pushed.back());
  tables.pushed.pop_back();
  return nullptr;
}

}  // namespace

void TEXT_LoadGlobal(const char* file) { Load(tables.global, file, kGlobalKind); }
void TEXT_LoadLocal(const char* file) { Load(tables.local, file, kLocalKind); }

void TEXT_PurgeGlobal() { Purge(tables.global); }
void TEXT_PurgeLocal() { Purge(tables.local); }

bool TEXT_IsGlobalLoaded() { return IsLoaded(tables.global); }
bool TEXT_IsLocalLoaded() { return IsLoaded(tables.local); }

void TEXT_PushLocal() {
  std::scoped_lock lock(tables.lock);
  tables.pushed.push_back(std::exchange(tables.local, {}));
}

void TEXT_PopLocal() {
  if (const char* problem = Pop()) ERROR_report("%s", problem);
}

const char* TEXT_Get(const char* key) {
  if (!key || !*key) return "";
  std::scoped_lock lock(tables.lock);
  for (const Table* table : {&tables.global, &tables.local}) {
    const auto row = std::ranges::lower_bound(table->rows, key, KeyLess, KeyOf);
    if (row != table->rows.end() && !KeyLess(key, KeyOf(*row)))
      return (*row)[1 + CurrentLanguage()];
  }
  return key;
}
