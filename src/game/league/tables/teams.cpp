#include "game/league/tables/teams.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "database/database.h"
#include "game/base/format.h"
#include "game/base/text_table.h"
#include "game/league/schema.h"
#include "game/league/tables/reference.h"
#include "game/league/tables/sort_keys.h"
#include "game/state/feglobal.h"
#include "game/state/fmath.h"
#include "game/state/random.h"
#include "platform/text.h"
#include "vaun/core/text/bounded_text.h"

using namespace league;

namespace {

constexpr TAG4INFO kTags[] = {{"TEAMID", "TEAMNUM"}, {"WINSTREAK", "WINSTREAK"}};

constexpr const char* kTeamKeys[] = {
    "RECNO()",
    "UPPER(TEAMNAME)",
    "UPPER(CITYNAME)",
    "STR(TEAMCODE, 2, 0) + UPPER(TEAMNAME)",
    "STR(TEAMCODE, 2, 0) + UPPER(CITYNAME)",
    "TEAMCODE",
    "SEED",
    "CONFERENCE",
    "DIVISION",
    "RAWSCORING",
    "RAWREBPOS",
    "RAWBALLCTL",
    "RAWDEFENSE",
    "RAWOVERALL",
    "SCORING",
    "REBPOS",
    "BALLCTRL",
    "DEFENSE",
    "OVERALL",
};

constexpr SortKeys kSortKeys[] = {
    {kTeamsUnsorted, kTeamKeys}, {kTeamsByFirstStat, kTotalsKeys, true},
    {51, kHomeRecordKeys, true}, {55, kAwayRecordKeys, true},
    {59, kRecordKeys, true},
};

constexpr TableDefinition kDefinition = {
    .schema = schema::kTeams,
    .levels = 2,
    .index_file = "TEAMS1.CDX",
    .tags = kTags,
    .sort_file = "TEAMS2.CDX",
    .sort_keys = kSortKeys,
    .sort_tag = {kTeamsByNumber, "TEAMID"},
    .sort_leaves_hidden_row = true,
};

constexpr const char* kOffensivePlays[] = {
    "PBOX",     "PMOTION",    "PONEFOURHI", "PZIPPER",   "PHIGHPOST", "PWINGS",   "PDOUBLEHI",
    "PSIDETRI", "PINSIDETRI", "PQHITTER",   "PPICKROLL", "PFLEX",     "PTURNOUT", "PTHREEPNT",
};
constexpr const char* kDefensivePlays[] = {
    "FULLCOURT", "THREEQMAN", "HALFTRAP", "HALFCOURT", "QUARTERCOURT", "AUTOSWITCHD",
};

// The columns that hold a play's name, each with a new team's play.
struct PlayColumn {
  const char* name;
  const char* first_play;
};
constexpr PlayColumn kOffensiveColumns[] = {
    {"MAINPLAY1", "PMOTION"}, {"MAINPLAY2", "PDOUBLEHI"}, {"MAINPLAY3", "PBOX"},
    {"MAINPLAY4", "PZIPPER"}, {"MAINPLAY5", "PTHREEPNT"}, {"MAINPLAY6", "PINSIDETRI"},
};
constexpr PlayColumn kDefensiveColumns[] = {
    {"DEFPLAY1", "QUARTERCOURT"}, {"DEFPLAY2", "HALFCOURT"}, {"DEFPLAY3", "THREEQMAN"}};
constexpr int16_t kFirstSubPlays[] = {1, 1, 1, 2, 4, 1};
constexpr int16_t kFirstShoe = 3;

constexpr int16_t kFirstCreatedTeam = 100;
constexpr int kRememberedGames = 10;
constexpr uint32_t kOpaque = 0xFF000000;

Table& teams = engine.teams;

void ReadPlays(std::span<const PlayColumn> columns, int16_t* plays, bool defensive) {
  for (const PlayColumn& column : columns) {
    char name[32];
    se_copy_field(teams.Field(column.name), name, sizeof name);
    *plays++ = se_teams_play_index(name, defensive);
  }
}

void Rename(SETEAM* team, const char* name_key, const char* city_key) {
  TEXT_Format(team->TEAMNAME, "%s", TEXT_Get(name_key));
  TEXT_Format(team->CITYNAME, "%s", TEXT_Get(city_key));
}

void TranslateHistoricalTeam(SETEAM* team) {
  TEXT_Format(team->TEAMNAME, "%s", TEXT_Get("GLOBALTXT_HISTORICAL_TEAMNAME"));
  TEXT_Format(team->CITYNAME, TEXT_Get("GLOBALTXT_HISTORICAL_CITYNAME"), team->TEAMABR2);
  // With a code of two letters a language's own logo has too long a name, and the English serves.
  constexpr const char* kLetters[kLanguageCount] = {"", "g", "f", "s", "i"};
  const bool fits = std::strlen(team->TEAMABR2) < 2 && feglobal.language < kLanguageCount;
  TEXT_Format(team->SHPNAME, "%stmlogo%s.fsh", team->TEAMABR2,
              fits ? kLetters[feglobal.language] : "");
}

void TranslateSpecialTeam(SETEAM* team) {
  if (team->TEAMNUM == engine.free_agents) {
    Rename(team, "GLOBALTXT_FREEAGENT_TEAMNAME", "GLOBALTXT_FREEAGENT_CITYNAME");
    std::strcpy(team->SHPNAME, "fatmlogo.fsh");
  } else if (team->TEAMCODE == kHistoricalTeam) {
    TranslateHistoricalTeam(team);
  } else if (team->TEAMNUM == engine.legends_pool && team->TEAMCODE == kLegendsPoolTeam) {
    Rename(team, "GLOBALTXT_LEGENDS_POOL", "GLOBALTXT_LEGENDS_POOL");
  } else if (team->TEAMCODE == kRetiredTeam) {
    Rename(team, "GLOBALTXT_RETIRED", "GLOBALTXT_RETIRED");
  } else if (team->TEAMNUM == engine.second_all_stars) {
    std::strcpy(team->SHPNAME, "x1tmlogo.fsh");
  } else if (team->TEAMNUM == engine.first_all_stars) {
    std::strcpy(team->SHPNAME, "x2tmlogo.fsh");
  }
}

void AppendTeam(SETEAM team) {
  team.SEED = team.OFFENSEPCT = 0;
  team.EXCITEDCRD = team.ISHUMAN = team.ISCANADIAN = 0;
  team.INSEASON = team.INPLAYOFF = 0;
  team.HOMESHOE = team.AWAYSHOE = team.SUNDAYSHOE = kFirstShoe;
  std::ranges::copy(kFirstSubPlays, team.SUBPLAY);
  teams.Append([&] {
    teams.WriteRow(&team);
    for (const PlayColumn& column : kOffensiveColumns)
      teams.SetText(column.name, column.first_play);
    for (const PlayColumn& column : kDefensiveColumns)
      teams.SetText(column.name, column.first_play);
  });
}

void UpdateTeam(SETEAM team) {
  Excursion by_number(teams, "TEAMID");
  if (d4seekDouble(teams.d4, team.TEAMNUM) != kDbSuccess) return;
  SETEAM stored;
  teams.ReadRow(&stored);
  team.SEED = stored.SEED;
  std::ranges::copy(stored.SUBPLAY, team.SUBPLAY);
  teams.WriteRow(&team);
}

void ApplyDivision() {
  const int number = teams.Int("TEAMNUM");
  int in_season = 0;
  bool human = false;
  for (int division = 0; division < kDivisionCount; ++division) {
    for (const DivisionSlot& slot : feglobal.divisions[division]) {
      if (slot.team != number) continue;
      in_season = division + 1;
      human |= slot.usercontrolled != 0;
    }
  }
  teams.SetInt("INSEASON", in_season);
  teams.SetFlag("ISHUMAN", human);
}

// From the table, since the record may hold the totals of the playoffs.
int SeasonGames(const SETEAM& team) {
  Excursion by_number(teams, "TEAMID");
  return d4seekDouble(teams.d4, team.TEAMNUM) == 0 ? teams.Int("SGAMES") : team.stats.GAMES;
}

}  // namespace

void se_teams_open() {
  if (!teams.Open(kDefinition)) return;
  se_location_open();
  teams.SetOrder({.filter = "TEAMCODE = 0"});
  d4top(teams.d4);
  teams.Relate(engine.location, "LOCATIONID", "LOCATIONID");
}

void se_teams_close() {
  se_location_close();
  teams.Close();
}

int se_teams_count() { return teams.Count(); }
int se_teams_goto_nth(int n) { return teams.GoTo(n); }
int se_teams_position() { return teams.Position(); }
int se_teams_seek(int16_t number) { return teams.Seek("TEAMID", number); }
int se_teams_find_num(int16_t number) { return teams.Find("TEAMNUM", number); }

void se_teams_read(SETEAM* out, int count) { teams.Read(out, count, se_teams_read_record); }

const SETEAM* se_teams_row(int team) {
  static std::array<SETEAM, 4> rows;
  static size_t next;
  if (team < INT16_MIN || team > INT16_MAX || se_teams_seek(static_cast<int16_t>(team)) != 0)
    return nullptr;
  SETEAM* row = &rows[next++ % rows.size()];
  se_teams_read(row, 1);
  return row;
}

void se_teams_read_record(SETEAM* out) {
  teams.ReadRow(out);
  ReadPlays(kOffensiveColumns, out->MAINPLAY, false);
  ReadPlays(kDefensiveColumns, out->DEFPLAY, true);
  for (uint32_t* colour : {&out->BORDER, &out->RIM, &out->TXTCOLOR, &out->TOP, &out->BOTTOM})
    *colour |= kOpaque;
  se_location_read(&out->location, 1);
  if (feglobal.language > kEnglish) TranslateSpecialTeam(out);
}

void se_teams_relate_location() { teams.Follow(engine.location); }

int16_t se_teams_write_record(const SETEAM* team) {
  SETEAM numbered = *team;
  if (team->TEAMNUM == kNewTeam) {
    numbered.TEAMNUM = se_teams_next_number();
    AppendTeam(numbered);
  } else {
    UpdateTeam(numbered);
  }
  se_teams_relate_location();
  return numbered.TEAMNUM;
}

int16_t se_teams_next_number() {
  Excursion by_number(teams, "TEAMID");
  d4bottom(teams.d4);
  return std::max<int16_t>(teams.Int("TEAMNUM") + 1, kFirstCreatedTeam);
}

int se_teams_filter(const char* format, ...) {
  VAUN_FORMAT_TEXT(filter, kFilterSize + 1, format);
  return teams.Filter(filter);
}

int se_teams_sort(int level, int column, int descending) {
  return teams.Sort(level, column, descending);
}

void se_teams_get_sort(int* level, int* column, int* descending) {
  teams.GetSort(level, column, descending);
}

void se_teams_bind_level(int level) { teams.BindLevel(level); }

void se_teams_apply_divisions() {
  if (!teams.d4) {
    ERROR_abort("Teams database must be open!\n");
    return;
  }
  Excursion in_record_order(teams, nullptr);
  teams.ForEachRow(ApplyDivision);
}

int16_t se_teams_streak(int16_t streak, int16_t result) {
  const int step = FMATH_Sign(result);
  return static_cast<int16_t>(FMATH_Sign(streak) == step ? streak + step : step);
}

void se_teams_push_result(SETEAM* team, int won) {
  ASSERT(team);
  if (team) team->LASTTEN = (team->LASTTEN << 1 | (won != 0)) & ((1 << kRememberedGames) - 1);
}

int16_t se_teams_last_ten(const SETEAM* team, int wins) {
  ASSERT(team);
  if (!team) return 0;
  const int games = std::clamp(SeasonGames(*team), 0, kRememberedGames);
  const int won = std::popcount(team->LASTTEN & ((1u << games) - 1));
  return static_cast<int16_t>(wins ? won : games - won);
}

int16_t se_teams_play_index(char* name, int defensive) {
  for (size_t length = std::strlen(name); length > 0 && name[length - 1] == ' ';)
    name[--length] = '\0';
  using Plays = std::span<const char* const>;
  const Plays plays = defensive ? Plays(kDefensivePlays) : Plays(kOffensivePlays);
  const auto play = std::find(plays.begin(), plays.end(), platform::ToUpper(name));
  return play == plays.end() ? 0 : static_cast<int16_t>(play - plays.begin());
}

int16_t se_teams_zero() { return 0; }

bool league::ReadTeam(int16_t number, SETEAM* out) {
  if (se_teams_seek(number) != kDbSuccess) return false;
  se_teams_relate_location();
  se_teams_read_record(out);
  return true;
}
