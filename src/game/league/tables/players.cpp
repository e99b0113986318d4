#include "game/league/tables/players.h"

#include "database/database.h"
#include "game/league/schema.h"
#include "game/league/tables/injuries.h"
#include "game/league/tables/reference.h"
#include "game/league/tables/sort_keys.h"
#include "game/league/tables/teams.h"
#include "vaun/core/text/bounded_text.h"

using namespace league;

namespace {

constexpr TAG4INFO kTags[] = {
    {"NOSORT", "RECNO()"},
    {"NAME", "UPPER(NAME + FNAME)"},
    {"FNAME", "FNAME + NAME"},
    {"TEAM", "TEAM"},
    {"PLAYPOS", "STR(POSITION)+NAME"},
    {"JERSEY", "NUMBER"},
    {"HEIGHT", "HEIGHT"},
    {"WEIGHT", "WEIGHT"},
    {"BIRTHDATE", "BIRTHDATE"},
    {"BIRTHTOWN", "BIRTHTOWN"},
    {"BIRTHSTATE", "BIRTHSTATE"},
    {"YEARSEXP", "YEARSEXP"},
    {"FGRATING", "FGPBASE"},
    {"3PTRATING", "THREEPTBAS"},
    {"FTRATING", "FTPBASE"},
    {"DUNKRATING", "DNKABILITY"},
    {"STEALRATING", "STLABILITY"},
    {"BLOCKRATING", "BLKABILITY"},
    {"OREBRATING", "OREABILITY"},
    {"DREBRATING", "DREABILITY"},
    {"BHRATING", "BALABILITY"},
    {"OFFRATING", "OFFABILITY"},
    {"DEFRATING", "DEFABILITY"},
    {"SPEED", "SPEED"},
    {"QUICK", "QUICK"},
    {"JUMP", "JUMP"},
    {"DRIBBLE", "DRIBBLE"},
    {"STRENGTH", "DSTRENGTH"},
    {"HARDINESS", "DHARDY"},
    {"SHOOTRANGE1", "DSHOOTRANG"},
    {"SHOOTRANGE2", "RANGE2"},
    {"FATIGUE", "FATIGUE"},
    {"INSIDESCORING", "INSIDESC"},
    {"CLUTCH", "CLUTCH"},
    {"POSITION", "ROSTERPOS"},
    {"TEAMONLY", "TEAM"},
    {"PLAYRVALUE", "PLAYRVALUE"},
    {"AWARDS1", "PLAYERID"},
    {"AWARDS2", "SCRATCH2"},
    {"ALLSTAR", "SCRATCH2"},
    {"OVERALL", "STR(OVERALLRTG,2,0)+NAME"},
    {"INJURYD", "INJURYDATE"},
    {"INJURYR", "RECOVRDATE"},
    {"RAWOFFVALUE", "RAWOFFVAL"},
    {"RAWDEFVALUE", "RAWDEFVAL"},
    {"ROOKVALUE", "ROOKVALUE"},
    {"PLAYERID", "PLAYERID"},
    {"TEAMPOS", "STR(TEAM,3)+STR(ROSTERPOS,2)"},
    {"INJURY", "INJURYID"},
    {"SCHOOL", "SCHOOLNUM"},
    {"SPCHNAME", "UPPER(NAME)", "ISROM = .T."},
    {"ORIGTEAM", "ORIGTEAM"},
    {"SALARYTEAM", "SALARYTEAM"},
    {"WEEKLYMVP", "WEEKLYMVP"},
    {"MONTHLYMVP", "MONTHLYMVP"},
    {"ALLSTARMVP", "ALLSTARMVP"},
    {"ROOKIE", "STR(ROOKIERNK2)+UPPER(NAME+FNAME)"},
    {"SALARY", "SALARY"},
    {"SCRATCH1", "SCRATCH1"},
    {"SCRATCH2", "SCRATCH2"},
};

constexpr const char* kStartedKey[] = {"GAMESSTART"};
constexpr SortKeys kSortKeys[] = {
    {kPlayersByFirstStat, kPlayerStatKeys, true},
    {75, kPlayerFloorKeys, true},
    {92, kStartedKey, true},
};

constexpr TableDefinition kDefinition = {
    .schema = schema::kPlayers,
    .levels = 4,
    .index_file = "PLAYERS1.CDX",
    .tags = kTags,
    .sort_file = "PLAYERS2.CDX",
    .sorts_by_tags = true,
    .sort_keys = kSortKeys,
    .sort_leaves_hidden_row = true,
};

Table& players = engine.players;

}  // namespace

void se_playr_open() {
  if (!players.Open(kDefinition)) return;
  players.SetOrder({});
  se_teams_open();
  se_injury_open();
  se_schools_open();
  players.Relate(engine.teams, "TEAM", "TEAMID");
  players.Relate(engine.injury, "INJURYID", "INJURYID");
  players.Relate(engine.schools, "SCHOOLNUM", "SCHOOLID");
}

void se_playr_close() {
  se_teams_close();
  se_schools_close();
  players.Close();
}

void se_playr_relate_team() { players.Follow(engine.teams); }
void se_playr_relate_injury() { players.Follow(engine.injury); }
void se_playr_relate_school() { players.Follow(engine.schools); }

int se_playr_count(int walk) { return walk ? players.Count() : players.RecordCount(); }
int se_playr_goto_nth(int n) { return players.GoTo(n); }
int se_playr_position() { return players.Position(); }

void se_playr_read(SEPLAYER* out, int count) { players.Read(out, count, se_playr_read_record); }

void se_playr_read_record(SEPLAYER* out) {
  players.ReadRow(out);
  out->points = static_cast<int16_t>(out->stats.Points());
  if (out->INJURYID == 0) out->ISPLAYABLE = 1;
}

int se_playr_read_team(int team, SEPLAYER* out, int count) {
  Excursion by_roster(players, "TEAMPOS");
  const FIELD4* team_field = players.Field("TEAM");
  char key[16];
  std::snprintf(key, sizeof key, "%3d", team);

  int found = 0;
  for (int result = d4seek(players.d4, key); result == 0 && f4int(team_field) == team;
       result = d4skip(players.d4, 1)) {
    if (out && found < count) se_playr_read_record(&out[found]);
    ++found;
  }
  return found;
}

int se_playr_seek(int player_id) { return players.Seek("PLAYERID", player_id); }

int se_playr_seek_speech(const char* name) {
  char key[sizeof(SEPLAYER::NAME)];
  std::snprintf(key, sizeof key, "%-*s", int{sizeof key - 1}, name);
  c4upcase(key);
  return players.Seek("SPCHNAME", key);
}

int se_playr_seek_scan(int player_id) { return players.Find("PLAYERID", player_id); }

int se_playr_seek_key(const char* key, int first) {
  const int32_t record = d4recNo(players.Handle());
  const int result = first ? d4seek(players.d4, key) : d4seekNext(players.d4, key);
  if (result != kDbSuccess) players.Return(record);
  return result;
}

int se_playr_seek_value(int value, int first) {
  const int32_t before = d4recNo(players.Handle());
  const int result = first ? d4seekDouble(players.d4, value) : d4seekNextDouble(players.d4, value);
  const int32_t record = result == kDbSuccess ? d4recNo(players.d4) : before;
  players.SetOrder(players.order());
  players.Return(record);
  return result;
}

int se_playr_sort(int level, int column, int descending) {
  return players.Sort(level, column, descending);
}

void se_playr_get_sort(int* level, int* column, int* descending) {
  players.GetSort(level, column, descending);
}

FIELD4* se_playr_bind_level(int level) {
  players.BindLevel(level);
  return players.StatField("GAMESSTART");
}

int se_playr_filter(const char* format, ...) {
  VAUN_FORMAT_TEXT(filter, kFilterSize + 1, format);
  return players.Filter(filter);
}

bool league::ReadPlayer(int player_id, SEPLAYER* out) {
  if (se_playr_seek(player_id) != kDbSuccess) return false;
  se_playr_read_record(out);
  return true;
}
