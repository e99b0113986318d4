#include "game/frontend/colours.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "game/base/vpath.h"
#include "game/state/game_files.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/memory/memory.h"
#include "vaun/file/loading/whole_file.h"

namespace {

constexpr std::string_view kPrefix = "COLOUR_";
constexpr std::string_view kLineEnd = "\r\n";

constexpr std::pair<const char*, uint32_t ColourCache::*> kCached[] = {
    {"COLOUR_TEXT1", &ColourCache::text1},
    {"COLOUR_TEXT2", &ColourCache::text2},
    {"COLOUR_TEXT3", &ColourCache::text3},
    {"COLOUR_TEXT4", &ColourCache::text4},
    {"COLOUR_ORANGE2000", &ColourCache::orange2000},
    {"COLOUR_BLUE2000", &ColourCache::blue2000},
    {"COLOUR_GREEN2000", &ColourCache::green2000},
    {"COLOUR_PURPLE2000", &ColourCache::purple2000},
    {"COLOUR_YELLOW2000", &ColourCache::yellow2000},
    {"COLOUR_DEF_WHITE", &ColourCache::def_white},
    {"COLOUR_DEF_BLACK", &ColourCache::def_black},
};

std::vector<ColourItem>* g_ppvocColours;

// Moves past the first `word`; false when there is none.
bool SkipPast(std::string_view& line, std::string_view word) {
  const size_t at = line.find(word);
  if (at == line.npos) return false;
  line.remove_prefix(at + word.size());
  return true;
}

void SkipBlanks(std::string_view& line) {
  line.remove_prefix(std::min(line.find_first_not_of(" \t\r"), line.size()));
}

// Empty unless a blank ends it, since the file may have been cut short.
std::string TakeToken(std::string_view& line) {
  const size_t length = line.find_first_of(" \t\r\n");
  if (length == line.npos) return {};
  const std::string token(line.substr(0, length));
  line.remove_prefix(length);
  return token;
}

// The line includes its line end.
std::optional<ColourItem> ReadDefinition(std::string_view line) {
  if (!SkipPast(line, "#define")) return {};
  SkipBlanks(line);
  if (!line.starts_with('C') || !SkipPast(line, kPrefix)) return {};
  const std::string name = TakeToken(line);
  SkipBlanks(line);
  const std::string value = TakeToken(line);
  if (name.empty() || value.empty()) return {};
  return ColourItem{std::string(kPrefix) + name,
                    static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 0))};
}

std::vector<ColourItem> ReadDefinitions(std::string_view text) {
  std::vector<ColourItem> items;
  while (!text.empty()) {
    const size_t end = text.find(kLineEnd);
    const std::string_view line = text.substr(0, end == text.npos ? end : end + kLineEnd.size());
    text.remove_prefix(line.size());
    if (std::optional<ColourItem> item = ReadDefinition(line)) items.push_back(std::move(*item));
  }
  return items;
}

}  // namespace

void VOColour_Init() {
  VOColour_Load();
  VOColour_Sort();
  for (const auto& [name, field] : kCached) COLOURCACHE.*field = VOColour_Get(name);
}

void VOColour_Shutdown() { VOColour_Free(); }

void VOColour_Load() {
  char path[kPathSize];
  VPATH_MakePath(path, gamefile::kColourTable.folder, gamefile::kColourTable.name);
  const MemPtr<char> file(static_cast<char*>(FILE_loadatomic(path, 0)));
  const std::string_view text(file.get(), file ? MEM_blocksize(file.get()) : 0);

  ASSERT(g_ppvocColours == NULL);
  VOColour_Free();
  g_ppvocColours = new std::vector(ReadDefinitions(text));
}

void VOColour_Sort() {
  if (g_ppvocColours) std::ranges::sort(*g_ppvocColours, {}, &ColourItem::name);
}

void VOColour_Free() {
  delete g_ppvocColours;
  g_ppvocColours = nullptr;
}

uint32_t VOColour_Get(std::string_view name) {
  if (!g_ppvocColours) return kUnknownColour;
  const int count = static_cast<int>(g_ppvocColours->size());
  return VOColour_Find(g_ppvocColours->data(), 0, count - 1, name);
}

uint32_t VOColour_Find(const ColourItem* table, int low, int high, std::string_view name) {
  if (low > high) return kUnknownColour;
  const ColourItem* end = table + high + 1;
  const ColourItem* found = std::ranges::lower_bound(table + low, end, name, {}, &ColourItem::name);
  return found != end && found->name == name ? found->value : kUnknownColour;
}
