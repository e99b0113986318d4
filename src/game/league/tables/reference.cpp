#include "game/league/tables/reference.h"

#include <cctype>

#include "database/database.h"
#include "game/base/format.h"
#include "game/league/schema.h"
#include "game/state/feglobal.h"
#include "vaun/core/text/bounded_text.h"

using namespace league;

namespace {

constexpr TAG4INFO kLocationTags[] = {
    {"NOSORT", "RECNO()"}, {"LOCATIONID", "LOCATIONID"}, {"CITY", "CITY"}};
constexpr TableDefinition kLocationDefinition = {
    .schema = schema::kLocation,
    .index_file = "LOCATIO1.CDX",
    .tags = kLocationTags,
};

enum SchoolSort { kSchoolsById, kSchoolsByName };
constexpr TAG4INFO kSchoolTags[] = {
    {"SCHOOLID", "SCHOOLID"}, {"SCHOOLNAME", "SCHOOLNAME"}, {"SCHOOLFREQ", "SCHOOLFREQ"}};
constexpr const char* kSchoolNameKey[] = {"SCHOOLNAME"};
constexpr SortKeys kSchoolSortKeys[] = {{kSchoolsByName, kSchoolNameKey}};
constexpr TableDefinition kSchoolDefinition = {
    .schema = schema::kSchools,
    .index_file = "SCHOOLS1.CDX",
    .tags = kSchoolTags,
    .sort_file = "SCHOOLS2.CDX",
    .sort_keys = kSchoolSortKeys,
    .sort_tag = {kSchoolsById, "SCHOOLID"},
};

constexpr TableDefinition kRtgXrefDefinition = {.schema = schema::kRtgXref};

Table& locations = engine.location;
Table& schools = engine.schools;

}  // namespace

void se_location_open() {
  if (!locations.Open(kLocationDefinition)) return;
  locations.SelectTag("LOCATIONID");
  d4top(locations.d4);
}

void se_location_close() { locations.Close(); }
int se_location_seek(int16_t location_id) { return locations.Seek("LOCATIONID", location_id); }

void se_location_read(SELOCATION* out, int count) {
  locations.Read(out, count, se_location_read_record);
}

void se_location_read_record(SELOCATION* out) {
  locations.ReadRow(out);
  const int letter = std::toupper(f4char(locations.Field("STADMODEL")));
  TEXT_Format(out->model, out->LOCATIONID == -1 ? "HSTAD" : "STA%c", letter);
}

int se_schools_open() {
  if (schools.Open(kSchoolDefinition)) {
    schools.BindLanguage(feglobal.language);
    schools.SetOrder({.column = kSchoolsByName});
    d4top(schools.d4);
  }
  return 1;
}

int se_schools_close() {
  schools.Close();
  return 1;
}

int se_schools_sort(int index, int descending) {
  schools.Sort(kKeep, index == kKeep || index == kSchoolsById ? index : kSchoolsByName, descending);
  return 1;
}

int se_schools_filter(const char* format, ...) {
  VAUN_FORMAT_TEXT(filter, kFilterSize + 1, format);
  return schools.SetOrder({.column = schools.order().column, .filter = filter});
}

int se_schools_seek(int16_t school_id) { return schools.Seek("SCHOOLID", school_id); }
int se_schools_count() { return schools.Count(); }
int se_schools_goto(int n) { return schools.GoTo(n); }
int se_schools_position() { return schools.Position(); }

int se_schools_read(SESCHOOL* out, int count) {
  schools.Read(out, count, se_schools_read_record);
  return 1;
}

void se_schools_read_record(SESCHOOL* out) { schools.ReadRow(out); }

void se_rtgxref_open() { engine.rtgxref.Open(kRtgXrefDefinition); }
void se_rtgxref_close() { engine.rtgxref.Close(); }

int se_rtgxref_find(int16_t xref_id, SERTGXREF* out) {
  const int result = engine.rtgxref.Find("XREFID", xref_id);
  if (result == kDbSuccess) engine.rtgxref.ReadRow(out);
  return result;
}

void league::ReadSchool(SEPLAYER* player) {
  player->school = {player->school.SCHOOLID};
  if (se_schools_seek(player->school.SCHOOLID) == 0) se_schools_read_record(&player->school);
}
