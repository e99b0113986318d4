#include "game/base/vpath.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <optional>
#include <string>

#include "game/base/language.h"
#include "game/state/feglobal.h"
#include "game/state/game_files.h"
#include "platform/file.h"
#include "platform/text.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/memory/memory.h"
#include "vaun/file/archives/big_archive.h"
#include "vaun/file/devices/blocking_file.h"
#include "vaun/file/devices/native_file.h"

namespace {

std::atomic<void (*)()> g_loadStep = nullptr;

constexpr char kDirectoryPrefix[] = "demo\\";
constexpr int kMaxRows = 200;

struct Row {
  bool local;
  char* name;
  char* directory;
};

Row row_slots[kMaxRows];
int row_count;

thread_local char shared_path[kPathSize];

std::span<Row> Rows() { return std::span(row_slots).first(row_count); }

const Row* FindRow(char* Row::*field, const char* text) {
  for (const Row& row : Rows())
    if (platform::EqualNoCase(row.*field, text)) return &row;
  return nullptr;
}

// Empty at the end of the text.
std::string_view TakeToken(std::string_view& text) {
  constexpr char kWhitespace[] = " \t\r\n\v\f";
  text.remove_prefix(std::min(text.find_first_not_of(kWhitespace), text.size()));
  const std::string_view token = text.substr(0, text.find_first_of(kWhitespace));
  text.remove_prefix(token.size());
  return token;
}

char* CopyToHeap(const char* tag, std::string_view text) {
  const size_t size = text.size() + 1;
  auto* copy = static_cast<char*>(MEM_alloc(tag, size, MEM_defaultflags));
  if (copy) platform::CopyText({copy, size}, text);
  return copy;
}

Language LanguageNamed(std::string_view word) {
  for (int language = 0; language < kLanguageCount; ++language)
    if (platform::EqualNoCase(word, kLanguageWords[language])) return Language(language);
  return kEnglish;
}

bool AddRow(std::string_view kind, std::string_view name, std::string_view directory) {
  if ((kind != "HD" && kind != "CD") || directory.empty()) return false;
  Row& row = row_slots[row_count++];
  row = {kind == "HD", CopyToHeap("installdatbuffer", name),
         CopyToHeap("demovpath", kDirectoryPrefix + std::string(directory))};
  return row.name && row.directory;
}

constexpr char kCorrupted[] = "Fatal error!\nINSTALL.DAT corrupted.  Please reinstall.\n";

// Returns the message of what is wrong with the text, or null.
const char* ReadRecords(std::string_view text) {
  while (row_count < kMaxRows) {
    const std::string_view kind = TakeToken(text);
    const std::string_view name = TakeToken(text);
    const std::string_view directory = TakeToken(text);
    // A table ends with its END record: one that stops short of it was cut, by a failed copy
    // say, and its rows cannot be trusted to be all the game needs.
    if (kind.empty()) return kCorrupted;
    if (kind == "END") {
      feglobal.language = LanguageNamed(directory);
      return nullptr;
    }
    if (!AddRow(kind, name, directory)) return kCorrupted;
  }
  return "Fatal error!  Max vpaths exceeded!\n";
}

std::string FolderOf(const char* name) {
  const Row* row = FindRow(&Row::name, name);
  if (row && row->local) return row->directory;
  return std::string(feglobal.basefolder) + (row ? row->directory : "");
}

// A path cut to fit might name another file, so none is given.
char* Deliver(TextBuffer out, std::string path) {
  const std::span<char> room = out.Or(shared_path);
  if (path.size() >= room.size()) {
    ERROR_report("Path too long: %s\n", path.c_str());
    path.clear();
  }
  platform::CopyText(room, path);
  return room.data();
}

}  // namespace

void INSTALL_Check() {
  const std::string path = std::string(feglobal.programfolder) + gamefile::kInstallTable;
  if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return;
  ERROR_report(
      "Please run SETUP from your CD.\nBitte SETUP von der CD starten.\n"
      "Veuillez lancer le programme SETUP du CD.\nPor favor, ejecuta SETUP desde tu CD.\n"
      "Esegui SETUP dal CD, grazie.\n");
}

void INSTALL_Load() {
  if (GetFileAttributesA(gamefile::kInstallTable) == INVALID_FILE_ATTRIBUTES) {
    ERROR_report("Fatal error!\nINSTALL.DAT missing.  Please reinstall.\n");
    return;
  }
  INSTALL_Free();
  const std::optional<std::string> text = platform::ReadWholeFile(gamefile::kInstallTable);
  if (!text) return;

  platform::CopyText(feglobal.basefolder, feglobal.programfolder);
  if (const char* problem = ReadRecords(*text)) {
    INSTALL_Free();
    ERROR_report("%s", problem);
  }
}

void INSTALL_Free() {
  for (const Row& row : Rows()) {
    MEM_free(row.name);
    MEM_free(row.directory);
  }
  row_count = 0;
}

bool VPATH_IsLocal(const char* name) {
  const Row* row = FindRow(&Row::name, name);
  return row && row->local;
}

const char* VPATH_GetDirectory(const char* name) {
  const Row* row = FindRow(&Row::name, name);
  return row ? row->directory : nullptr;
}

const char* VPATH_GetName(const char* directory) {
  const Row* row = FindRow(&Row::directory, directory);
  return row ? row->name : nullptr;
}

char* VPATH_Resolve(TextBuffer out, const char* name) { return Deliver(out, FolderOf(name)); }

char* VPATH_MakePath(TextBuffer out, const char* name, const char* file) {
  return Deliver(out, FolderOf(name) + '\\' + file);
}

std::string VPATH_AsFound(const std::string& path) {
  const std::string_view folder = feglobal.programfolder;
  const bool inside =
      !folder.empty() && path.size() > folder.size() &&
      platform::EqualNoCase(std::string_view(path).substr(0, folder.size()), folder);
  return inside ? path.substr(folder.size()) : path;
}

void VPATH_ResetBuffer() { BIG_setcurrent(nullptr); }

std::span<const uint8_t> VPATH_MapFile(const char* path, int* handle) {
  if (!FILE_open(path, kFileReadOnly | kFileMapped, kFileDefaultPriority, handle)) return {};
  return FILE_handleinfo(*handle);
}

const char* vpath::BeginLoad(std::span<char> path, const char* name, const char* file) {
  std::string file_name = file;
  if (!std::strchr(file, '.')) file_name += ".fsh";
  VPATH_ResetBuffer();
  return VPATH_MakePath(path, name, file_name.c_str());
}

void VPATH_SetLoadStep(void (*step)()) { g_loadStep = step; }

void vpath::EndLoad() {
  if (void (*step)() = g_loadStep) step();
}
