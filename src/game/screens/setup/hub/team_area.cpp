#include "game/screens/setup/hub/team_area.h"

#include "game/base/locale.h"
#include "game/frontend/screen/selector.h"
#include "game/league/tables/teams.h"
#include "game/state/felock.h"
#include "game/state/match_setup.h"
#include "layouts/gsetup.h"
#include "platform/text.h"

namespace {

using namespace layouts::gsetup;

constexpr int kTeamsAPage = 6;
constexpr int kCurrentLevel = -1;

// Teams from outside the league. Both kinds are ranked, but only the first is listed.
constexpr int kCustomTeam = 4;
constexpr int kOtherCustomTeam = 7;

constexpr const char* kSortNames[] = {"TXT_TEAM_NAME",   "TXT_OFFENSE", "TXT_REBOUNDS",
                                      "TXT_BALLCONTROL", "TXT_DEFENSE", "TXT_OVERALL"};
constexpr struct {
  int column;
  int16_t SETEAM::*rank;
} kSortKeys[] = {{kTeamsByCodeAndCity, nullptr}, {14, &SETEAM::SCORING}, {15, &SETEAM::REBPOS},
                 {16, &SETEAM::BALLCTRL},        {17, &SETEAM::DEFENSE}, {18, &SETEAM::OVERALL}};

struct Side {
  Object logo, rank, slider;
  int16_t& number;
  const int16_t& default_number;

  SETEAM team;
  int position;  // in the sorted list
  char rank_text[8];
};

Side g_away = {kAwayLogo, kAwayRank, kAwaySlider, MATCHSETUP.exhibaway, engine.default_away};
Side g_home = {kHomeLogo, kHomeRank, kHomeSlider, MATCHSETUP.exhibhome, engine.default_home};
const Screen* g_screen;
int g_sortKey;

// Sorts the teams, finds both sides among them, and returns how many there are.
int ListTeams() {
  const ScopedLock lock(FELOCK);
  se_teams_sort(kCurrentLevel, kSortKeys[g_sortKey].column, /*descending=*/false);
  se_teams_filter("TEAMCODE = %d .OR. TEAMCODE = %d .OR. TEAMCODE = %d", kLeagueTeam,
                  kHistoricalTeam, kCustomTeam);
  for (Side* side : {&g_away, &g_home}) {
    if (se_teams_find_num(side->number) != 0) {
      side->number = side->default_number;
      se_teams_find_num(side->number);
    }
    side->position = se_teams_position();
    se_teams_relate_location();
    se_teams_read_record(&side->team);
  }
  return se_teams_count();
}

void GSETUP_TeamRankText(std::span<char> text, const SETEAM& team) {
  const auto rank = kSortKeys[g_sortKey].rank;
  const int code = team.TEAMCODE;
  if (rank && (code == kLeagueTeam || code == kCustomTeam || code == kOtherCustomTeam))
    LOCALE_FormatOrdinal(text, team.*rank);
  else
    platform::CopyText(text, rank ? "--" : "");
}

void ShowPositions() {
  for (const Side* side : {&g_away, &g_home})
    LAYMAN_SetSliderPos(*g_screen, side->slider, side->position, /*notify=*/false);
}

// The ranks stay those of the key that the screen was entered with.
void ChooseSortKey(int key) {
  g_sortKey = key;
  ListTeams();
  ShowPositions();
}

Selector SortKey() { return {kSort, kSortList, kSortNames, g_sortKey, ChooseSortKey}; }

}  // namespace

void GSETUP_CreateTeamArea(const Screen& screen) {
  g_screen = &screen;
  const int count = ListTeams();
  MATCHSETUP.home_team = g_home.team;

  screen.CreateTexts({kAwayLabel, kHomeLabel, kSortLabel});
  LAYMAN_CreateGenericArt(screen, kVersus, 0, nullptr);
  SortKey().Create(screen, [](KOVMLTIBUTDATA*, int code) { SortKey().Handle(*g_screen, code); });
  for (Side* side : {&g_away, &g_home}) {
    GSETUP_TeamRankText(side->rank_text, side->team);
    LAYMAN_CreateText(screen, side->rank, side->rank_text);
    LAYMAN_CreateSlider(screen, side->slider, 0, count - 1, kTeamsAPage, 1, nullptr, nullptr,
                        nullptr);
    LAYMAN_CreateLogo(screen, side->logo, nullptr, &side->team, nullptr);
  }
  ShowPositions();
}

void GSETUP_ShowTeamArea(bool shown) {
  g_screen->SetVisible({kAwayLabel, kHomeLabel, kAwayRank, kHomeRank, kSortLabel, kVersus, kSort,
                        kAwaySlider, kHomeSlider, kAwayLogo, kHomeLogo},
                       shown);
  // The teams are fixed.
  if (shown) g_screen->SetEnabled({kAwaySlider, kHomeSlider, kAwayLogo, kHomeLogo}, false);
}
