#include "game/league/tables/careers.h"

#include "game/league/schema.h"
#include "game/league/tables/sort_keys.h"
#include "game/league/tables/teams.h"
#include "game/state/feglobal.h"
#include "vaun/core/text/bounded_text.h"

using namespace league;

namespace {

constexpr int kCareerSeasons = 18;

constexpr TAG4INFO kPlayerTags[] = {
    {"NOSORT", "RECNO()"}, {"PLAYERID", "PLAYERID"}, {"YEAR", "YEAR"}, {"TEAM", "TEAM"}};

constexpr const char* kCareerStatKeys[] = {
    "GAMES",
    "START",
    "MINUTES",
    "MINUTES/GAMES",
    "FGMADE",
    "FGMADE/FGATTEMPT",
    "FTMADE",
    "FTMADE/FTATTEMPT",
    "THREEPTMA",
    "THREEPTMA/THREEPTAT",
    "(FGMADE*2)+THREEPTMA+FTMADE",
    "((FGMADE*2)+THREEPTMA+FTMADE)/GAMES",
};
constexpr SortKeys kPlayerSortKeys[] = {{5, kCareerStatKeys, true}, {17, kPlayerFloorKeys, true}};

constexpr TableDefinition kPlayerDefinition = {
    .schema = schema::kCareer,
    .levels = 2,
    .index_file = "CAREER1.CDX",
    .tags = kPlayerTags,
    .sort_file = "CAREER2.CDX",
    .sorts_by_tags = true,
    .sort_keys = kPlayerSortKeys,
    .sort_tag = {1, "PLAYERID"},
    .sort_leaves_hidden_row = true,
};

constexpr TAG4INFO kTeamTags[] = {
    {"NOSORT", "RECNO()"},       {"YEAR", "YEAR"}, {"TEAMNUM", "TEAMNUM"}, {"LONGESTW", "LONGESTW"},
    {"LONGESTL", "-1*LONGESTL"},
};

constexpr SortKeys kTeamSortKeys[] = {
    {6, kTotalsKeys, true},
    {37, kRecordKeys, true},
    {41, kHomeRecordKeys, true},
    {45, kAwayRecordKeys, true},
};

constexpr TableDefinition kTeamDefinition = {
    .schema = schema::kTmCareer,
    .levels = 2,
    .index_file = "TMCAREE1.CDX",
    .tags = kTeamTags,
    .sort_file = "TMCAREE2.CDX",
    .sorts_by_tags = true,
    .sort_keys = kTeamSortKeys,
    .sort_leaves_hidden_row = true,
};

Table& career = engine.career;
Table& tmcareer = engine.tmcareer;

int FilterBy(Table& table, const char* column, int value, int wildcard) {
  return table.Filter(value == wildcard ? "" : column + (" = " + std::to_string(value)));
}

// The playoffs' record gives the columns that both levels have.
int16_t AppendSeason(Table& table, const void* season, const void* playoff) {
  const int level = table.order().level;
  const int result = table.Append([&] {
    table.BindLevel(kSeasonTotals);
    table.WriteStats(season);
    table.BindLevel(kPlayoffTotals);
    table.WriteRow(playoff);
  });
  table.BindLevel(level);
  return static_cast<int16_t>(result);
}

}  // namespace

void se_career_open() {
  if (!career.Open(kPlayerDefinition)) return;
  career.SetOrder({});
  engine.career_seasons = kCareerSeasons;
}

void se_career_close() { career.Close(); }
int se_career_count() { return career.Count(); }
int se_career_goto(int n) { return career.GoTo(n); }

int se_career_seek(int16_t player_id, int first) {
  return first ? career.Seek("PLAYERID", player_id) : career.SeekNext("PLAYERID", player_id);
}

int se_career_find(int16_t player_id) { return career.Find("PLAYERID", player_id); }
void se_career_read(SECAREER* out, int count) { career.Read(out, count, se_career_read_record); }
void se_career_read_record(SECAREER* out) { career.ReadRow(out); }

int16_t se_career_append(const SECAREER* season, const SECAREER* playoff, int16_t player_id) {
  SECAREER row = *playoff;
  row.PLAYERID = player_id;
  return AppendSeason(career, season, &row);
}

int se_career_filter_player(int16_t player_id) {
  return FilterBy(career, "PLAYERID", player_id, -1);
}
int se_career_filter_year(int16_t year) { return FilterBy(career, "YEAR", year, 0); }

int se_career_sort(int level, int column, int descending) {
  return career.Sort(level, column, descending);
}

void se_career_get_sort(int* level, int* column, int* descending) {
  career.GetSort(level, column, descending);
}

void se_career_bind_fields(int level) { career.BindLevel(level); }

void se_tmcareer_open() {
  if (tmcareer.Open(kTeamDefinition)) tmcareer.SetOrder({});
}

void se_tmcareer_close() { tmcareer.Close(); }
int se_tmcareer_count() { return tmcareer.Count(); }
int se_tmcareer_goto(int n) { return tmcareer.GoTo(n); }
int se_tmcareer_seek(int16_t team) { return tmcareer.Seek("TEAMNUM", team); }
int se_tmcareer_find_team(int16_t team) { return tmcareer.Find("TEAMNUM", team); }

void se_tmcareer_read(SETMCAREER* out, int count) {
  tmcareer.Read(out, count, se_tmcareer_read_record);
}

void se_tmcareer_read_record(SETMCAREER* out) { tmcareer.ReadRow(out); }

int16_t se_tmcareer_append(const SETMCAREER* season, const SETMCAREER* playoff) {
  SETMCAREER row = *season;
  row.YEAR = feglobal.seasonyear;
  row.PORESULT = playoff->PORESULT;
  row.stats = playoff->stats;
  return AppendSeason(tmcareer, season, &row);
}

int se_tmcareer_filter_team(int16_t team) { return FilterBy(tmcareer, "TEAMNUM", team, -1); }
int se_tmcareer_filter_year(int16_t year) { return FilterBy(tmcareer, "YEAR", year, 0); }

int se_tmcareer_filter(const char* format, ...) {
  VAUN_FORMAT_TEXT(filter, kFilterSize + 1, format);
  return tmcareer.Filter(filter);
}

int se_tmcareer_sort(int level, int column, int descending) {
  return tmcareer.Sort(level, column, descending);
}

void se_tmcareer_get_sort(int* level, int* column, int* descending) {
  tmcareer.GetSort(level, column, descending);
}

void se_tmcareer_bind_level(int level) { tmcareer.BindLevel(level); }
