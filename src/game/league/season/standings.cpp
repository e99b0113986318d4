#include "game/league/season/standings.h"

#include <cstring>

#include "game/frontend/colours.h"
#include "game/league/season/divisions.h"
#include "game/league/tables/schedule.h"
#include "game/league/tables/teams.h"
#include "game/state/match_setup.h"
#include "vaun/core/memory/memory.h"

using namespace league;

namespace {

using List = std::span<STANDINGENTRY* const>;

// ---- Gathering

void FillEntry(STANDINGENTRY& entry, const DivisionSlot& slot, int division) {
  entry = {.team = {slot.team}, .confgroup = -1, .divgroup = -1, .isuser = slot.usercontrolled};
  ReadTeam(slot.team, &entry.team);
  const SETEAM& team = entry.team;
  entry.division = division;
  entry.wins = team.stats.Wins();
  entry.played = entry.wins + team.stats.Losses();
  entry.remaining = feglobal.gamesperteam - entry.played;
  entry.diff = entry.wins - team.stats.Losses();
  entry.pct = entry.played ? entry.wins * 1000 / entry.played : 0;
  entry.divwins = team.DIVISIONW;
  entry.divlosses = team.DIVISIONL;
  entry.confwins = team.CONFWINS;
  entry.conflosses = team.CONFLOSSES;
  entry.lastten = team.LASTTEN;
}

int STANDING_FindTeamIndex(const STANDINGVARS& standings, int team) {
  const std::span ids(standings.teamids, standings.numteams);
  const auto found = std::ranges::find(ids, team);
  return found == ids.end() ? -1 : found - ids.begin();
}

void STANDING_HeadToHead(STANDINGVARS& standings) {
  Table& schedule = Schedule();
  const int32_t record = d4recNo(schedule.d4);
  se_sched_filter(nullptr);
  schedule.ForEachRow([&] {
    SESCHED game;
    se_sched_read_record(&game);
    const int home = STANDING_FindTeamIndex(standings, game.HOME_TEAM);
    const int away = STANDING_FindTeamIndex(standings, game.AWAY_TEAM);
    if (!game.PLAYED || home < 0 || away < 0) return;
    const int home_result = game.HOME_SCORE > game.AWAY_SCORE ? 1 : -1;
    standings.headtohead[home][away] += home_result;
    standings.headtohead[away][home] -= home_result;
  });
  schedule.Return(record);
}

// ---- Ordering

// Below zero when `a` comes first.
int STANDING_Compare(const STANDINGVARS& standings, const STANDINGENTRY& a,
                     const STANDINGENTRY& b) {
  for (const int difference : {b.divleader - a.divleader, b.diff - a.diff, b.pct - a.pct,
                               a.wins - b.wins, -standings.headtohead[a.h2hindex][b.h2hindex]}) {
    if (difference != 0) return difference;
  }
  return std::strcmp(a.team.CITYNAME, b.team.CITYNAME);
}

// By insertion, which needs no transitive order: three teams may each have beaten the next.
void InsertIntoView(STANDINGVARS& standings, STANDINGENTRY* entry) {
  STANDINGENTRY** list = standings.viewlist;
  int place = standings.numview++;
  for (; place > 0 && STANDING_Compare(standings, *entry, *list[place - 1]) < 0; --place)
    list[place] = list[place - 1];
  list[place] = entry;
}

bool ViewShows(int view, int division) {
  if (view >= 0 && view < kDivisionCount) return division == view;
  if (view == kViewWest || view == kViewEast)
    return division / kDivisionsPerConference == view - kViewWest;
  return true;
}

List Select(STANDINGVARS& standings, int view) {
  standings.view = view;
  return List(standings.viewlist, STANDING_SelectView(&standings));
}

// ---- Marking

void STANDING_MarkTies(List list, int32_t STANDINGENTRY::*tie, int16_t STANDINGENTRY::*group) {
  for (size_t place = 0; place < list.size(); ++place) {
    STANDINGENTRY& entry = *list[place];
    const bool joins_previous = place > 0 && list[place - 1]->diff == entry.diff;
    entry.*tie = joins_previous || (place + 1 < list.size() && list[place + 1]->diff == entry.diff);
    entry.*group = joins_previous ? list[place - 1]->*group : place;
  }
}

// A team that has finished level cannot pass any more.
bool IsOutOfReach(int wins, const STANDINGENTRY& chaser) {
  const int best = chaser.wins + chaser.remaining;
  return best < wins || (best == wins && chaser.remaining == 0);
}

void STANDING_MarkDivisionClinch(List list) {
  if (list.size() == 1 || IsOutOfReach(list[0]->wins, *list[1]))
    list[0]->marks |= STANDMARK_DIVISION;
}

void STANDING_MarkPlayoffPlaces(List list, size_t places) {
  if (list.empty()) return;
  const List in = list.first(std::min(places, list.size()));
  const List out = list.subspan(in.size());

  STANDINGENTRY* lowest[kDivisionCount] = {};
  for (STANDINGENTRY* entry : in) {
    entry->marks |= STANDMARK_IN;
    if (out.empty() || IsOutOfReach(entry->wins, *out.front())) entry->marks |= STANDMARK_CLINCHED;
    lowest[entry->division] = entry;
  }
  for (STANDINGENTRY* entry : out) {
    entry->marks |= STANDMARK_OUT;
    if (IsOutOfReach(in.back()->wins, *entry)) entry->marks |= STANDMARK_ELIMINATED;
  }
  in.back()->marks |= STANDMARK_LASTPLACE;
  for (STANDINGENTRY* entry : lowest) {
    if (entry) entry->marks |= STANDMARK_DIVLOWEST;
  }
}

List RankForPlayoffs(STANDINGVARS& standings, int view) {
  const List list = Select(standings, view);
  STANDING_MarkTies(list, &STANDINGENTRY::conftie, &STANDINGENTRY::confgroup);
  STANDING_MarkPlayoffPlaces(list, standings.playoffplaces);
  return list;
}

// ---- The lists of MATCHSETUP

void PublishSeeds(List list, std::span<int16_t> seeds) {
  for (size_t place = 0; place < seeds.size(); ++place)
    seeds[place] = place < list.size() ? list[place]->team.TEAMNUM : -1;
}

bool STANDING_IsSeeded(int team) {
  for (int seed = 0; seed < MATCHSETUP.playoffplaces; ++seed) {
    if (MATCHSETUP.westseeds[seed] == team || MATCHSETUP.eastseeds[seed] == team) return true;
  }
  return false;
}

void PublishDraftOrder(List list) {
  int16_t* pick = MATCHSETUP.draftorder;
  for (const bool seeded : {false, true}) {
    for (auto entry = list.rbegin(); entry != list.rend(); ++entry) {
      if (STANDING_IsSeeded((*entry)->team.TEAMNUM) == seeded) *pick++ = (*entry)->team.TEAMNUM;
    }
  }
}

void STANDING_Sort(STANDINGVARS& standings, bool publish) {
  const int16_t view = standings.view;
  for (int division = 0; division < kDivisionCount; ++division) {
    const List list = Select(standings, division);
    if (list.empty()) continue;
    list[0]->divleader = true;
    STANDING_MarkTies(list, &STANDINGENTRY::divtie, &STANDINGENTRY::divgroup);
    STANDING_MarkDivisionClinch(list);
  }
  for (const StandingView conference : {kViewWest, kViewEast}) {
    const List list = RankForPlayoffs(standings, conference);
    int16_t* seeds = conference == kViewWest ? MATCHSETUP.westseeds : MATCHSETUP.eastseeds;
    if (publish) PublishSeeds(list, std::span(seeds, standings.playoffplaces));
  }
  if (publish) PublishDraftOrder(RankForPlayoffs(standings, kViewLeague));
  standings.view = view;
}

// Binds the season level. The record is null when memory has run out.
MemPtr<STANDINGVARS> STANDING_Build(int key_team, bool publish) {
  void* block = MEM_alloc("STANDINGVARS", sizeof(STANDINGVARS), MEM_defaultflags);
  if (!block) return nullptr;
  STANDINGVARS& standings = *new (block) STANDINGVARS{};
  standings.gamesperteam = feglobal.gamesperteam;

  se_teams_bind_level(kSeasonTotals);
  for (int division = 0; division < kDivisionCount; ++division) {
    STANDINGENTRY* entry = &standings.entries[division * kDivisionSlots];
    for (const DivisionSlot& slot : Division(division)) {
      FillEntry(*entry, slot, division);
      entry++->h2hindex = standings.numteams;
      standings.teamids[standings.numteams++] = slot.team;
      if (slot.team == key_team) standings.view = division;
    }
  }

  STANDING_HeadToHead(standings);
  standings.playoffplaces = standings.numteams < 10 ? 2 : standings.numteams < 20 ? 4 : 8;
  if (publish) MATCHSETUP.playoffplaces = standings.playoffplaces;
  STANDING_Sort(standings, publish);
  return MemPtr<STANDINGVARS>(&standings);
}

MemPtr<STANDINGVARS> BuildKeepingLevel(int key_team, bool publish) {
  const int level = engine.teams.order().level;
  MemPtr<STANDINGVARS> standings = STANDING_Build(key_team, publish);
  se_teams_bind_level(level);
  return standings;
}

}  // namespace

STANDINGVARS* STANDING_Compute(int16_t team) {
  STANDINGVARS* standings = STANDING_Build(team, false).release();
  if (!standings) return nullptr;
  standings->clinchedcolour = VOColour_Get("COLOUR_DARK_YELLOW");
  standings->normalcolour = VOColour_Get("COLOUR_DARK_WHITE");
  standings->eliminatedcolour = VOColour_Get("COLOUR_DARK_RED");
  STANDING_SelectView(standings);
  return standings;
}

void STANDING_Release(STANDINGVARS* standings) { MEM_free(standings); }

int STANDING_SelectView(STANDINGVARS* standings) {
  std::ranges::fill(standings->viewlist, nullptr);
  standings->numview = 0;
  for (int division = 0; division < kDivisionCount; ++division) {
    if (!ViewShows(standings->view, division)) continue;
    for (size_t slot = 0; slot < Division(division).size(); ++slot)
      InsertIntoView(*standings, &standings->entries[division * kDivisionSlots + slot]);
  }
  return standings->numview;
}

void STANDING_UpdatePlayoffLists() { BuildKeepingLevel(0, true); }

void STANDING_GetEntries(int16_t team1, int16_t team2, STANDINGENTRY* out1, STANDINGENTRY* out2) {
  const MemPtr<STANDINGVARS> standings = BuildKeepingLevel(team1, false);
  if (!standings) return;
  for (const STANDINGENTRY* entry : Select(*standings, kViewLeague)) {
    if (out1 && entry->team.TEAMNUM == team1) *out1 = *entry;
    if (out2 && entry->team.TEAMNUM == team2) *out2 = *entry;
  }
}
