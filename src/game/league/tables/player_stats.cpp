#include "game/league/tables/player_stats.h"

#include "database/database.h"
#include "game/base/format.h"
#include "game/base/text_table.h"
#include "game/league/schema.h"
#include "game/league/tables/reference.h"
#include "game/league/tables/sort_keys.h"
#include "vaun/core/text/bounded_text.h"

using namespace league;

namespace {

constexpr const char* kPlayerKeys[] = {
    "RECNO()",      "UPPER(NAME + FNAME)",
    "FNAME + NAME", "TEAMABBREV",
    "NUMBER",       "STR(POSITION)+NAME",
    "HEIGHT",       "WEIGHT",
    "YEARSEXP",     "FGPBASE",
    "THREEPTBAS",   "FTPBASE",
    "DNKABILITY",   "STLABILITY",
    "BLKABILITY",   "OREABILITY",
    "DREABILITY",   "BALABILITY",
    "OFFABILITY",   "DEFABILITY",
    "SPEED",        "QUICK",
    "JUMP",         "DRIBBLE",
    "DSTRENGTH",    "DHARDY",
    "DSHOOTRANG",   "RANGE2",
    "FATIGUE",      "INSIDESC",
    "CLUTCH",       "OVERALLRTG",
};
constexpr const char* kLastKeys[] = {"IGSTRENGTH", "CUSTOM", "GAMESSTART", "SCHOOL"};
constexpr SortKeys kSortKeys[] = {
    {0, kPlayerKeys}, {32, kPlayerStatKeys}, {46, kPlayerFloorKeys}, {63, kLastKeys}};

constexpr TableDefinition kDefinition = {
    .schema = schema::kPlayStat,
    .sort_file = "PLAYSTAT.CDX",
    .sort_keys = kSortKeys,
};

struct CustomStat {
  const char* key_suffix;
  const char* expression;
};

constexpr CustomStat kCustomStats[] = {
    {"GAMES", "GAMES"},
    {"GAMESSTARTED", "GAMESSTART"},
    {"MINUTES", "MINUTES"},
    {"MINUTESPERGAME", "MINUTES/GAMES"},
    {"POINTS", "((FGMADE*2)+THREEPTMAD+FTMADE)"},
    {"PPG", "((FGMADE*2)+THREEPTMAD+FTMADE)/GAMES"},
    {"FGATTEMPTS", "FGATTEMPTS"},
    {"FGMADE", "FGMADE"},
    {"FGPERCENT", "FGMADE/FGATTEMPTS"},
    {"3PATTEMPTS", "THREEPTATT"},
    {"3PMADE", "THREEPTMAD"},
    {"3PPERCENT", "THREEPTMAD/THREEPTATT"},
    {"FTATTEMPTS", "FTATTEMPTS"},
    {"FTMADE", "FTMADE"},
    {"FTPERCENT", "FTMADE/FTATTEMPTS"},
    {"OFFREB", "OFFREB"},
    {"OREBPERGAME", "OFFREB/GAMES"},
    {"DEFREB", "DEFREB"},
    {"DREBPERGAME", "DEFREB/GAMES"},
    {"REBOUNDS", "(OFFREB+DEFREB)"},
    {"REBSPERGAME", "(OFFREB+DEFREB)/GAMES"},
    {"ASSISTS", "ASSISTS"},
    {"ASSPERGAME", "ASSISTS/GAMES"},
    {"STEALS", "STEALS"},
    {"STLPERGAME", "STEALS/GAMES"},
    {"TURNOVERS", "TURNOVERS"},
    {"TOPERGAME", "TURNOVERS/GAMES"},
    {"BLOCKS", "BLOCKS"},
    {"BLKPERGAME", "BLOCKS/GAMES"},
    {"PERFOULS", "PERFOUL"},
    {"FOULSPERGAME", "PERFOUL/GAMES"},
    {"EJECTIONS", "EJECT"},
};

Table& playerstats = engine.playerstats;

const CustomStat* FindCustomStat(int index) {
  return index >= 0 && index < std::ssize(kCustomStats) ? &kCustomStats[index] : nullptr;
}

const char* CustomStatText(const char* key_prefix, int index) {
  const CustomStat* stat = FindCustomStat(index);
  // Not on the stack: a text that is missing comes back as its key.
  static char key[48];
  return stat ? TEXT_Get(TEXT_Format(key, "%s%s", key_prefix, stat->key_suffix)) : "";
}

void ForgetCustomStat() {
  expr4free(engine.custom_stat);
  engine.custom_stat = nullptr;
}

SEPLAYSTAT Describe(const SEPLAYER& player) {
  SEPLAYSTAT row = {
      .PLAYERID = player.PLAYERID,
      .TEAMNUM = player.TEAM,
      .NUMBER = player.NUMBER,
      .POSITION = player.POSITION,
      .HEIGHT = player.HEIGHT,
      .WEIGHT = player.WEIGHT,
      .YEARSEXP = player.YEARSEXP,
      .ratings = player.ratings,
      .OVERALLRTG = player.OVERALLRTG,
      .ACTIVEHIST = player.ACTIVEHIST,
  };
  std::ranges::copy(player.NAME, row.NAME);
  std::ranges::copy(player.FNAME, row.FNAME);
  if (se_schools_seek(player.school.SCHOOLID) == kDbSuccess) {
    SESCHOOL school;
    se_schools_read(&school, 1);
    std::ranges::copy(school.name, row.SCHOOL);
  }
  return row;
}

void TakeSeason(SEPLAYSTAT& row, const SECAREER& season) {
  if (season.TEAMNUM != -1) TEXT_Format(row.TEAMABBREV, "%s", season.TEAM);
  row.stats = {season.FGATTEMPT, season.FGMADE,  season.THREEPTAT, season.THREEPTMA,
               season.FTATTEMPT, season.FTMADE,  season.BLOCKS,    season.OFFREB,
               season.ASSISTS,   season.PERFOUL, season.STEALS,    season.DEFREB,
               season.TURNOVERS, season.MINUTES};
  row.GAMES = season.GAMES;
  row.EJECT = season.EJECT;
  row.GAMESSTART = season.START;
}

}  // namespace

void se_playerstats_open() {
  if (!playerstats.Open(kDefinition)) return;
  engine.custom_stat_count = std::size(kCustomStats);
  se_playerstats_sort(0, 0);
  d4top(playerstats.d4);
}

void se_playerstats_close() {
  ForgetCustomStat();
  playerstats.Close();
}

int se_playerstats_goto(int n) { return playerstats.GoTo(n); }
int se_playerstats_position() { return playerstats.Position(); }
int se_playerstats_count() { return playerstats.Count(); }

void se_playerstats_read(SEPLAYSTAT* out, int count) {
  playerstats.Read(out, count, se_playerstats_read_record);
}

void se_playerstats_read_record(SEPLAYSTAT* out) { playerstats.ReadRow(out); }

int se_playerstats_filter(const char* format, ...) {
  VAUN_FORMAT_TEXT(filter, kFilterSize + 1, format);
  return playerstats.Filter(filter);
}

int se_playerstats_sort(int column, int descending) {
  return playerstats.Sort(kKeep, column, descending);
}

void se_playerstats_get_sort(int* column, int* descending) {
  playerstats.GetSort(nullptr, column, descending);
}

int se_playerstats_clear() {
  ASSERT(engine.playerstats.d4);
  return playerstats.Clear();
}

int se_playerstats_append(const SEPLAYER* player, const SECAREER* career, const SETEAM* team,
                          int16_t in_game_strength, int home) {
  ASSERT(engine.playerstats.d4);
  ASSERT(player);
  if (!player) return kDbErrNull;

  SEPLAYSTAT row = Describe(*player);
  row.IGSTRENGTH = in_game_strength;
  if (team) std::ranges::copy(team->ABBREV, row.TEAMABBREV);
  if (!career) {
    row.stats = player->stats;
    row.GAMES = player->GAMES;
    row.EJECT = player->EJECT;
    row.GAMESSTART = player->GAMESSTART;
  } else if (player->YEARSEXP != 0) {
    TakeSeason(row, *career);
  }

  if (const int result = d4appendBlank(playerstats.Handle())) return result;
  playerstats.WriteRow(&row);
  playerstats.SetFlag("HOME", home);
  if (engine.custom_stat)
    f4assignDouble(playerstats.Field("CUSTOM"), expr4double(engine.custom_stat));
  return std::min(Environment()->errorCode, 0);
}

int se_playerstats_set_custom(const char* expression) {
  ASSERT(expression);
  // A copy, since the text may be that of the expression being replaced.
  const std::string source = expression ? expression : "";
  ForgetCustomStat();
  Override4 quiet_syntax(Environment()->errOnExpression, 0);
  Override4 quiet_names(Environment()->errOnFieldName, 0);
  engine.custom_stat = expr4parse(playerstats.Handle(), source.c_str());
  return engine.custom_stat != nullptr;
}

const char* se_playerstats_custom_text() {
  return engine.custom_stat ? expr4text(engine.custom_stat) : "";
}

const char* se_playerstats_custom_name(int16_t index) {
  return CustomStatText("GLOBALTXT_SCFN_", index);
}

const char* se_playerstats_custom_short_name(int16_t index) {
  return CustomStatText("GLOBALTXT_SCDN_", index);
}

const char* se_playerstats_custom_expression(int16_t index) {
  const CustomStat* stat = FindCustomStat(index);
  return stat ? stat->expression : "";
}
