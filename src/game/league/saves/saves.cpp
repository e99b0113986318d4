#include "game/league/saves/saves.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "database/database.h"
#include "game/base/format.h"
#include "game/base/game_mode.h"
#include "game/base/pcutil.h"
#include "game/base/text_table.h"
#include "game/base/vpath.h"
#include "game/league/engine.h"
#include "game/league/players/health.h"
#include "game/league/saves/file_set.h"
#include "game/league/schema.h"
#include "game/league/season/new_season.h"
#include "game/league/tables/teams.h"
#include "game/state/feglobal.h"
#include "game/state/game_setup.h"
#include "platform/file.h"
#include "platform/folder.h"
#include "platform/text.h"
#include "vaun/core/diagnostics/error.h"

using namespace league;

namespace {

using FileSet = std::vector<FileCopy>;

constexpr const char* kLeagueTables[] = {"PLAYERS", "TEAMS", "CAREER", "TMCAREER", "DAILYNWS"};
constexpr const char* kOtherShippedTables[] = {"SCHOOLS", "LOCATION", "INJURY", "PLAYSTAT",
                                               "GMRESULT"};

// The players' own, which no reset touches.
constexpr const char* kProfileTables[] = {"USERS"};

constexpr const char* kLeagueIndexes[] = {"PLAYERS1", "PLAYERS2", "TEAMS1",   "TEAMS2",  "CAREER1",
                                          "CAREER2",  "TMCAREE1", "TMCAREE2", "DAILYNWS"};
constexpr const char* kScheduleIndexes[] = {"SCHEDUL1"};
constexpr const char* kOtherShippedIndexes[] = {"LOCATIO1", "SCHOOLS1", "SCHOOLS2", "INJURY1"};

std::string PathIn(const char* folder, const std::string& file) {
  return VPATH_MakePath(nullptr, folder, file.c_str());
}

std::string WorkingTable(const std::string& table) { return PathIn("dbdata", table + ".DBF"); }
std::string ShippedTable(const std::string& table) { return PathIn("origdb", table + ".DBF"); }
std::string SavesFolder() { return std::string(feglobal.programfolder) + "saves"; }

std::string ThreeDigits(int number) {
  char digits[16];
  return TEXT_Format(digits, "%03d", number);
}

std::string SlotFolder(int slot, int type) {
  return SavesFolder() + '\\' + (type == kSaveDefault ? "DEFAULT" : ThreeDigits(slot));
}

// From the working tables to `folder`, under another extension.
FileSet LeagueFiles(const std::string& folder, const std::string& extension) {
  FileSet files;
  for (const char* table : kLeagueTables)
    files.push_back({WorkingTable(table), folder + '\\' + table + '.' + extension});
  return files;
}

FileSet SnapshotFiles(int n) { return LeagueFiles(SavesFolder(), ThreeDigits(n)); }

FileSet SlotFiles(int slot, int type) {
  const std::string folder = SlotFolder(slot, type);
  FileSet files = LeagueFiles(folder, "DBF");
  if (type == kSaveWithSchedule)
    files.push_back({WorkingTable("SCHEDULE"), folder + "\\SCHEDULE.DBF"});
  return files;
}

void DeleteIndexes(std::span<const char* const> names) {
  for (const std::string name : names) DeleteFileA(PathIn("dbdata", name + ".CDX").c_str());
}

void Reopen();

bool CopyOut(const FileSet& files) {
  se_close(kMainTables);
  const bool copied = CopyAllOrNone(files);
  Reopen();
  return copied;
}

// The season templates are schedules; the names are matched in any case, as the drive does.
const TableSchema* SchemaOf(const std::string& path) {
  const std::string name = platform::ToUpper(path.substr(path.rfind('\\') + 1));
  if (name == "SEASONS.DBF" || name == "SEASONM.DBF" || name == "SEASONL.DBF")
    return &schema::kSchedule;
  for (const TableSchema& schema : schema::kAllTables)
    if (name == std::string(schema.name) + ".DBF") return &schema;
  return nullptr;
}

bool HasColumns(DATA4* table, const TableSchema& schema) {
  for (const Column& column : schema.columns) {
    const FIELD4* field = d4field(table, column.name);
    if (!field || f4type(field) != column.type || f4len(field) != column.width) return false;
  }
  return true;
}

// A number is right-aligned: blanks, then a sign, digits and one point. A blank value is none.
bool IsNumber(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  if (text.starts_with('-')) text.remove_prefix(1);
  const size_t point = text.find('.');
  if (point != std::string_view::npos && text.find('.', point + 1) != std::string_view::npos)
    return false;
  return std::ranges::all_of(text, [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

bool IsDate(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos ||
         std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

bool IsFlag(std::string_view text) {
  return text.size() == 1 && std::string_view(" ?TtFfYyNn").find(text[0]) != std::string_view::npos;
}

bool IsValue(const FIELD4* field) {
  const std::string_view text(f4ptr(field), f4len(field));
  switch (f4type(field)) {
    case 'N':
    case 'F': return IsNumber(text);
    case 'D': return IsDate(text);
    case 'L': return IsFlag(text);
    default: return true;  // any byte may be a letter of a name
  }
}

// Every record is marked live or deleted, and every number, date and flag in it reads as one.
bool HasSoundRecords(DATA4* table) {
  const int32_t count = dfile4recordTotal(table->dataFile);
  for (int32_t record = 1; record <= count; ++record) {
    if (d4go(table, record) != kDbSuccess) return false;
    const char mark = d4record(table)[0];
    if (mark != ' ' && mark != '*') return false;
    for (int field = 1; field <= d4numFields(table); ++field)
      if (!IsValue(d4fieldJ(table, field))) return false;
  }
  return true;
}

// A table is whole when it opens, its header's count fits its length exactly, it has every column
// that the game reads, of its type and width, and its records hold what their columns say. It is
// looked at in an environment of its own, since the engine's may not be started, and is closed
// when the tables are being copied.
bool IsWhole(const std::string& path) {
  const TableSchema* schema = SchemaOf(path);
  if (!schema) return false;
  ENV4 environment;
  env4init(&environment, 0, kDbVersion, sizeof environment);
  environment.errSilent = 1;
  environment.errOnFieldName = 0;
  environment.recordCountCheck = 1;
  environment.autoOpen = 0;
  DATA4* table = d4open(&environment, path.c_str());
  const bool whole = table && HasColumns(table, *schema) && HasSoundRecords(table);
  if (table) d4close(table);
  env4initUndo(&environment);
  return whole;
}

enum class TableState { kWhole, kMissing, kDamaged };

TableState StateOf(const std::string& path) {
  if (!PCUTIL_FileExists(path.c_str())) return TableState::kMissing;
  return IsWhole(path) ? TableState::kWhole : TableState::kDamaged;
}

void Tell(const char* key, const std::string& path, const std::string& kept = "") {
  char text[2 * kPathSize + 128];
  PCUTIL_ErrorBox(
      TEXT_Format(text, TEXT_Get(key), VPATH_AsFound(path).c_str(), VPATH_AsFound(kept).c_str()));
}

// Names the first damaged table of a saved set to the player.
bool AllWhole(const FileSet& files) {
  for (const FileCopy& file : files) {
    if (IsWhole(file.target)) continue;
    Tell("GLOBALTXT_DAMAGED_LEAGUE", file.target);
    return false;
  }
  return true;
}

// A shipped table is what every repair falls back on, so a damaged one ends the game, by its name.
// A missing one is left to the copy, which fails.
void CheckShipped(const std::string& path) {
  if (StateOf(path) != TableState::kDamaged) return;
  char text[kPathSize + 128];
  ERROR_report("%s", TEXT_Format(text, TEXT_Get("GLOBALTXT_DAMAGED_SHIPPED"), path.c_str()));
}

bool CopyShipped(const std::string& shipped, const std::string& working) {
  CheckShipped(shipped);
  return PCUTIL_CopyFile(shipped.c_str(), working.c_str(), /*overwrite=*/true);
}

// The working tables beside the league's come from the shipped folder, as the game cannot start
// without them: one that is missing, as on a fresh install, in silence, and one that is damaged
// once the player is told which. The profiles are the players' own, so a damaged table of theirs
// is first kept beside the new one for whoever can mend it.
void MendFromShipped(const std::string& table, bool keep_damaged) {
  const std::string working = WorkingTable(table);
  const TableState state = StateOf(working);
  if (state == TableState::kWhole) return;
  CheckShipped(ShippedTable(table));
  FileSet copies;
  const std::string kept = PathIn("dbdata", table + ".BAD");
  if (state == TableState::kDamaged && keep_damaged) {
    Tell("GLOBALTXT_DAMAGED_PROFILES", working, kept);
    copies.push_back({working, kept});
  } else if (state == TableState::kDamaged) {
    Tell("GLOBALTXT_REPLACED_TABLE", working);
  }
  copies.push_back({ShippedTable(table), working});
  CopyAllOrNone(copies);
}

void Reopen() {
  if (engine.started) return se_open(kMainTables);
  for (const char* table : kOtherShippedTables) MendFromShipped(table, /*keep_damaged=*/false);
  for (const char* table : kProfileTables) MendFromShipped(table, /*keep_damaged=*/true);
  se_init();
}

// When a saved league is refused at the start, the game goes on with the working league, or where
// that is not whole, with the shipped one. Only a damaged working table is named: a fresh install
// has none.
void KeepWorkingLeague(const FileSet& files) {
  if (engine.started) return;
  bool whole = true;
  for (const FileCopy& file : files) {
    const TableState state = StateOf(file.source);
    if (state == TableState::kDamaged) Tell("GLOBALTXT_REPLACED_TABLE", file.source);
    whole = whole && state == TableState::kWhole;
  }
  if (!whole) se_reset_from_origdb();
  Reopen();
}

bool CopyBack(FileSet files) {
  for (FileCopy& file : files) std::swap(file.source, file.target);
  se_close(kMainTables);
  const bool copied = CopyAllOrNone(files);
  DeleteIndexes(kLeagueIndexes);
  DeleteIndexes(kScheduleIndexes);
  Reopen();
  return copied;
}

}  // namespace

int se_save_league(int16_t slot, int type) {
  CreateDirectoryA(SavesFolder().c_str(), nullptr);
  CreateDirectoryA(SlotFolder(slot, type).c_str(), nullptr);
  return CopyOut(SlotFiles(slot, type));
}

int se_load_league(int16_t slot, int type) {
  const FileSet files = SlotFiles(slot, type);
  if (type == kSaveDefault && !PCUTIL_FileExists(files.front().target.c_str())) {
    se_close(kMainTables);
    se_reset_from_origdb();
    Reopen();
    return 0;
  }
  if (!AllWhole(files)) {
    KeepWorkingLeague(files);
    return 0;
  }
  const bool loaded = CopyBack(files);
  se_teams_recalc();
  return loaded;
}

bool se_snapshot_save(int n) {
  CreateDirectoryA(SavesFolder().c_str(), nullptr);
  return CopyOut(SnapshotFiles(n));
}

bool se_snapshot_restore(int n) {
  if (!CopyBack(SnapshotFiles(n))) return false;
  se_snapshot_delete(n);
  return true;
}

bool se_snapshot_delete(int n) {
  bool deleted = false;
  for (const FileCopy& file : SnapshotFiles(n)) deleted = DeleteFileA(file.target.c_str());
  return deleted;
}

bool se_copy_shipped_table(const char* shipped, const char* working) {
  return CopyShipped(PathIn("origdb", shipped), PathIn("dbdata", working));
}

bool se_reset_from_origdb() {
  FileSet files = {{ShippedTable("SEASONL"), WorkingTable("SCHEDULE")}};
  for (const auto& tables : {std::span(kLeagueTables), std::span(kOtherShippedTables)})
    for (const std::string table : tables)
      files.push_back({ShippedTable(table), WorkingTable(table)});
  for (const FileCopy& file : files) CheckShipped(file.source);
  const bool copied = CopyAllOrNone(files);
  DeleteIndexes(kLeagueIndexes);
  DeleteIndexes(kOtherShippedIndexes);
  return copied;
}

void se_reset_mode_database() {
  if (GAMEMODE_IsLeague()) {
    se_load_league(0, kSaveDefault);
    se_playr_recover_injuries(nullptr, false);
    se_sched_first_season();
  }
  const uint8_t mode = std::exchange(GAMESETUP.mode, kModeExhibition);
  se_teams_recalc();
  GAMESETUP.mode = mode;
}
