#include "game/league/season/new_season.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "game/league/dates.h"
#include "game/league/saves/saves.h"
#include "game/league/season/divisions.h"
#include "game/league/tables/schedule.h"
#include "game/league/tables/teams.h"
#include "game/state/random.h"
#include "sound/sound.h"

using namespace league;

namespace {

struct Template {
  const char* file;
  int16_t games_per_team;
};
// By SeasonLength.
constexpr Template kTemplates[] = {{"SEASONS.DBF", 28}, {"SEASONM.DBF", 56}, {"SEASONL.DBF", 82}};

constexpr int kDaysToDeadline = 105;

struct TipOff {
  int16_t hour, minute;
  int percent[7];  // of the games of each weekday, Sunday first
};
constexpr TipOff kTipOffs[] = {
    {12, 0, {7, 0, 0, 0, 0, 0, 1}},        {12, 30, {8, 0, 0, 0, 0, 0, 1}},
    {13, 0, {7, 4, 0, 0, 0, 0, 3}},        {13, 30, {5, 1, 0, 0, 1, 0, 1}},
    {14, 0, {1, 0, 0, 0, 0, 0, 0}},        {14, 30, {9, 1, 0, 0, 0, 0, 2}},
    {15, 0, {3, 0, 0, 0, 0, 0, 1}},        {15, 30, {2, 0, 0, 0, 0, 0, 1}},
    {16, 0, {0, 1, 0, 1, 0, 0, 0}},        {16, 30, {1, 0, 0, 0, 0, 0, 0}},
    {17, 0, {4, 1, 2, 1, 0, 1, 0}},        {17, 30, {1, 0, 0, 0, 0, 0, 0}},
    {18, 0, {25, 1, 1, 2, 0, 1, 2}},       {18, 30, {7, 0, 0, 0, 0, 0, 0}},
    {19, 0, {17, 31, 32, 32, 29, 33, 20}}, {19, 30, {2, 59, 62, 57, 68, 58, 64}},
    {20, 0, {0, 0, 3, 6, 1, 6, 5}},        {20, 30, {1, 1, 0, 1, 0, 0, 0}},
    {21, 0, {0, 0, 0, 0, 0, 0, 0}},        {22, 0, {0, 0, 0, 0, 1, 0, 0}},
    {22, 30, {0, 0, 0, 0, 0, 1, 0}},       {23, 0, {0, 0, 0, 0, 0, 0, 0}},
};
constexpr const TipOff& kAllStarTipOff = kTipOffs[5];

bool HasKnownLength() {
  return feglobal.seasonlength >= kSeasonShort && feglobal.seasonlength <= kSeasonLong;
}

int32_t DayOf(int year, int month, int day) {
  return se_sched_date_to_days(MakeDate(year, month, day).data());
}

void SetSeasonDates() {
  const int year = feglobal.seasonyear;
  const int32_t all_star_day = DayOf(year + 1, 2, se_sched_nth_weekday(year + 1, 2, kSunday, 2));
  const int32_t first_thursday = DayOf(year, 11, se_sched_nth_weekday(year, 11, kThursday, 1));
  se_sched_days_to_date(feglobal.allstardate, all_star_day);
  se_sched_days_to_date(feglobal.deadlinedate, first_thursday + kDaysToDeadline);
}

bool CopyTemplate() {
  const Template& chosen = kTemplates[feglobal.seasonlength];
  if (!se_copy_shipped_table(chosen.file, "SCHEDULE.DBF")) return false;
  feglobal.gamesperteam = chosen.games_per_team;
  return true;
}

void AppendGame(int16_t home, int16_t away, const char* date, const TipOff& tip_off) {
  SESCHED game = {
      .HOME_TEAM = home, .AWAY_TEAM = away, .TIME_H = tip_off.hour, .TIME_M = tip_off.minute};
  std::memcpy(game.DATE, date, kDateSize);
  Table& schedule = Schedule();
  schedule.Append([&] {
    schedule.WriteRow(&game);
    schedule.SetInt("NETWORK", 0);
  });
}

const TipOff& DrawTipOff(const char* date) {
  const int weekday = se_sched_weekday(date) - kSunday;
  const TipOff* tip_off = kTipOffs;
  for (int draw = RAND_Below(100); draw >= tip_off->percent[weekday]; ++tip_off)
    draw -= tip_off->percent[weekday];
  return *tip_off;
}

// Mondays and Christmas get half their share of games.
bool DeclinesDate(const char* date) {
  const std::string_view month_and_day = date + 4;
  if (se_sched_weekday(date) == kMonday && RAND_Next() & 1) return true;
  if (month_and_day == "1225" && RAND_Next() & 1) return true;
  return month_and_day == "0101" || std::strcmp(date, feglobal.allstardate) == 0;
}

struct Calendar {
  int32_t first_day, last_day;
  std::set<std::pair<int32_t, int16_t>> taken;  // days and the teams that play on them
};

void se_sched_add_game(int16_t home, int16_t away, Calendar& calendar) {
  char date[kDateSize];
  int32_t day;
  do {
    day = calendar.first_day + RAND_Below(calendar.last_day - calendar.first_day + 1);
    se_sched_days_to_date(date, day);
  } while (DeclinesDate(date) || calendar.taken.contains({day, home}) ||
           calendar.taken.contains({day, away}));
  calendar.taken.insert({{day, home}, {day, away}});
  AppendGame(home, away, date, DrawTipOff(date));
}

void se_sched_add_allstar(const char* date) {
  AppendGame(engine.first_all_stars, engine.second_all_stars, date, kAllStarTipOff);
}

struct Entrant {
  int16_t team;
  int conference;
  int place;  // in its conference
};

struct Field {
  std::vector<Entrant> teams;
  int conference_sizes[2] = {};
};

Field GatherField() {
  Field field;
  for (int division = 0; division < kDivisionCount; ++division) {
    const int conference = division / kDivisionsPerConference;
    for (const DivisionSlot& slot : Division(division))
      field.teams.push_back({slot.team, conference, field.conference_sizes[conference]++});
  }
  return field;
}

void CountGames(const Field& field) {
  const int teams = field.teams.size();
  const auto [smaller, larger] = std::minmax(field.conference_sizes[0], field.conference_sizes[1]);
  const int games[] = {teams - 1, 2 * teams - 2, 2 * larger + 4 * smaller - 4};
  feglobal.gamesperteam = games[feglobal.seasonlength];
  feglobal.totalgames = feglobal.gamesperteam * teams / 2;
}

// Neighbours in the ring of the larger conference meet once less, so that all play as many games.
bool IsShortPair(const Field& field, const Entrant& first, const Entrant& second) {
  const int size = field.conference_sizes[first.conference];
  const int distance = second.place - first.place;
  return size > field.conference_sizes[1 - first.conference] &&
         (distance == 1 || distance == size - 1);
}

void AddMeetings(const Field& field, const Entrant& first, const Entrant& second,
                 Calendar& calendar) {
  const auto host = [&](const Entrant& home, const Entrant& away) {
    se_sched_add_game(home.team, away.team, calendar);
  };
  if (feglobal.seasonlength == kSeasonShort)
    return Schedule().RecordCount() % 2 == 0 ? host(first, second) : host(second, first);
  host(first, second);
  host(second, first);
  if (feglobal.seasonlength != kSeasonLong || first.conference != second.conference) return;
  if (!IsShortPair(field, first, second)) host(first, second);
  host(second, first);
}

}  // namespace

void se_sched_first_season() {
  feglobal.seasonyear = kFirstSeasonYear;
  feglobal.seasonindex = 0;
  const auto opening = MakeDate(kFirstSeasonYear, 11, 1);
  std::copy(opening.begin(), opening.end(), feglobal.curdate);
}

int se_sched_new_season() {
  se_teams_filter("TEAMCODE = 0");
  se_sched_close();
  const bool copied = HasKnownLength() && CopyTemplate();
  se_sched_open();
  SetSeasonDates();
  feglobal.totalgames = feglobal.gamesperteam / 2 * se_teams_count();
  return copied;
}

void se_sched_build() {
  SetSeasonDates();
  se_sched_sort(kGamesByDate);
  Schedule().Clear();
  d4top(Schedule().d4);
  if (!HasKnownLength()) return;

  const Field field = GatherField();
  CountGames(field);
  Calendar calendar = {DayOf(feglobal.seasonyear, 11, 1), DayOf(feglobal.seasonyear + 1, 4, 30)};
  for (auto first = field.teams.begin(); first != field.teams.end(); ++first) {
    for (auto second = first + 1; second != field.teams.end(); ++second) {
      AddMeetings(field, *first, *second, calendar);
      SND_service();
    }
  }
  se_sched_add_allstar(feglobal.allstardate);
}
