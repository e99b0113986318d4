#include "game/league/tables/schedule.h"

#include "game/base/format.h"
#include "game/base/vpath.h"
#include "game/league/create_table.h"
#include "game/league/dates.h"
#include "game/league/schema.h"
#include "platform/file.h"
#include "vaun/core/text/bounded_text.h"

using namespace league;

namespace {

constexpr TAG4INFO kTags[] = {
    {"NOSORT", "RECNO()"},
    {"HOMEINDEX", "HOME_TEAM"},
    {"AWAYINDEX", "AWAY_TEAM"},
    {"DATEINDEX", "DATE + str(TIME_H) + str(TIME_M)"},
    {"HOMEDATE", "str(HOME_TEAM,6) + DATE"},
    {"AWAYDATE", "str(AWAY_TEAM,6) + DATE"},
};

constexpr TableDefinition kDefinition = {
    .schema = schema::kSchedule,
    .index_file = "SCHEDUL1.CDX",
    .tags = kTags,
    .sort_file = "SCHEDUL2.CDX",
    .sorts_by_tags = true,
};

// A file that is there but does not open is somebody's season, and is never replaced.
void CreateIfMissing() {
  char path[kPathSize];
  VPATH_MakePath(path, "dbdata", "SCHEDULE.DBF");
  if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) return;
  if (DATA4* created = CreateTable(Environment(), path, schema::kSchedule)) d4close(created);
}

}  // namespace

Table& league::Schedule() {
  se_sched_open();
  return engine.schedule;
}

void se_sched_open() {
  if (engine.schedule.d4) return;
  CreateIfMissing();
  if (!engine.schedule.Open(kDefinition)) return;
  se_sched_sort(kGamesByDate);
  d4top(engine.schedule.d4);
}

void se_sched_close() { engine.schedule.Close(); }
int se_sched_sort(int column) { return Schedule().Sort(kKeep, column, 0) >= 0; }

int se_sched_filter(const char* format, ...) {
  VAUN_FORMAT_TEXT(filter, kFilterSize + 1, format);
  return Schedule().Filter(filter) >= 0;
}

int se_sched_sort_column() { return engine.schedule.order().column; }
int se_sched_count() { return Schedule().Count(); }
int se_sched_goto_nth(int n) { return Schedule().GoTo(n); }
int se_sched_position() { return Schedule().Position(); }
void se_sched_read(SESCHED* out, int count) { Schedule().Read(out, count, se_sched_read_record); }
void se_sched_read_record(SESCHED* out) { Schedule().ReadRow(out); }
int se_sched_seek_date(const char* date) { return Schedule().Seek("DATEINDEX", date); }

int se_sched_seek_ymd(int year, int month, int day) {
  return se_sched_seek_date(MakeDate(year, month, day).data());
}

int se_sched_seek_team_date(int team, const char* date, int home) {
  char key[32];
  return Schedule().Seek(home ? "HOMEDATE" : "AWAYDATE", TEXT_Format(key, "%6d%s", team, date));
}
