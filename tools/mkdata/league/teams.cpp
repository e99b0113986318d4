#include "mkdata/league/teams.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "mkdata/league/dice.h"
#include "mkdata/league/fields.h"
#include "mkdata/theme.h"

namespace mkdata {
namespace {

enum Field { kCode, kShort, kCity, kName, kRole, kColours, kCrest, kState, kArena, kFieldCount };

constexpr int kDivisionSizes[] = {7, 7, 8, 7};
constexpr int kDivisions = std::size(kDivisionSizes);
constexpr std::string_view kRoles[] = {"coastal",    "prairie",    "uplands",     "seaboard",
                                       "west-stars", "east-stars", "free-agents", "retired",
                                       "prospects",  "officials",  "legends",     "historic"};
constexpr TeamCode kSpecialKinds[] = {kFirstAllStarTeam, kSecondAllStarTeam, kFreeAgentTeam,
                                      kRetiredTeam,      kCode8Team,         kCode9Team,
                                      kLegendsPoolTeam,  kHistoricalTeam};

// Arenas 0, 18 and 19 are neutral ground.
constexpr int kAllStarArena = 18;
int ArenaNumber(int team) { return team + 1 < kAllStarArena ? team + 1 : team + 3; }

void SetColours(Team& team) {
  const auto split = [](Colour colour, int16_t& red, int16_t& green, int16_t& blue) {
    red = colour.Argb() >> 16 & 0xFF;
    green = colour.Argb() >> 8 & 0xFF;
    blue = colour.Argb() & 0xFF;
  };
  SETEAM& row = team.row;
  split(team.primary, row.PCOLORR, row.PCOLORG, row.PCOLORB);
  split(team.secondary, row.SCOLORR, row.SCOLORG, row.SCOLORB);
  row.PCOLORI = std::max({row.PCOLORR, row.PCOLORG, row.PCOLORB});
  row.SCOLORI = std::max({row.SCOLORR, row.SCOLORG, row.SCOLORB});
  row.BORDER = team.secondary.Argb();
  row.RIM = team.secondary.Darker(0.4).Argb();
  row.TXTCOLOR = kWhite.Argb();
  row.TOP = team.primary.Argb();
  row.BOTTOM = team.primary.Darker(0.6).Argb();
}

void SetRole(SETEAM& row, const Row& source) {
  const int role = Choice(source, kRole, kRoles, "a division or role");
  if ((role < kDivisions) != (row.TEAMNUM < kLeagueTeams))
    source.Fail("the first " + std::to_string(kLeagueTeams) +
                " teams, and no others, play in divisions");
  source.ExpectSize(role < kDivisions ? kFieldCount : kState);
  if (role >= kDivisions) {
    row.TEAMCODE = kSpecialKinds[role - kDivisions];
    row.DIVISION = row.CONFERENCE = -1;
    if (row.TEAMCODE == kFirstAllStarTeam) row.CONFERENCE = kWest;
    if (row.TEAMCODE == kSecondAllStarTeam) row.CONFERENCE = kEast;
    if (row.CONFERENCE >= 0) row.LOCATIONID = kAllStarArena;
    if (row.TEAMCODE == kHistoricalTeam) row.LOCATIONID = kHistoricArena;
    return;
  }
  row.DIVISION = role;
  row.CONFERENCE = role < kDivisions / 2 ? kWest : kEast;
  row.INSEASON = role + 1;
  row.LOCATIONID = row.location.LOCATIONID = ArenaNumber(row.TEAMNUM);
  ReadText(source, kCity, row.location.CITY);
  ReadText(source, kState, row.location.STATE);
  ReadText(source, kArena, row.location.STADIUM);
}

Team ReadTeam(const Row& source, int number) {
  const Row colours = Words(source, kColours);
  const Row crest = Words(source, kCrest);
  Team team{source,
            {},
            source[kCity],
            source[kName],
            ColourField(colours, 0),
            ColourField(colours, 1),
            crest[0],
            crest[1]};
  SETEAM& row = team.row;
  row.TEAMNUM = number;
  ReadText(source, kCode, row.TEAMABR2);
  ReadText(source, kShort, row.ABBREV);
  ReadText(source, kCity, row.CITYNAME);
  ReadText(source, kName, row.TEAMNAME);
  SetText(row.SHPNAME, team.FileCode() + "tmlogo.fsh");
  SetRole(row, source);
  // The renderer dresses a historic team in its decade's uniforms, which it knows by these.
  static constexpr std::string_view kDecades[] = {"50", "60", "70", "80", "90"};
  if (row.TEAMCODE == kHistoricalTeam &&
      std::ranges::find(kDecades, source[kShort]) == std::end(kDecades))
    source.Fail("a historic team's short name is its decade: 50, 60, 70, 80 or 90");
  SetColours(team);

  Dice dice(row.TEAMABR2);
  for (int16_t& variant : row.SUBPLAY) variant = dice.Between(1, 2);
  for (int16_t* shoe : {&row.HOMESHOE, &row.AWAYSHOE, &row.SUNDAYSHOE}) *shoe = dice.Between(0, 3);
  row.HOMEADV = dice.Between(2, 5);
  row.EXCITEDCRD = row.HOMEADV > 3;
  row.OFFENSEPCT = dice.Between(42, 58);
  return team;
}

}  // namespace

std::string Team::FileCode() const {
  std::string code = row.TEAMABR2;
  for (char& letter : code) letter = std::tolower(letter);
  return code;
}

std::vector<Team> ReadTeams() {
  std::vector<Team> teams;
  int members[kDivisions] = {};
  for (const Row& source : ReadRows("league/teams.txt", Split::kBars)) {
    Team team = ReadTeam(source, teams.size());
    for (const Team& other : teams)
      if (other.FileCode() == team.FileCode())
        source.Fail("the code is taken, at " + other.source.Place());
    const int division = team.row.DIVISION;
    if (division >= 0 && ++members[division] > kDivisionSizes[division])
      source.Fail("the division is full");
    teams.push_back(std::move(team));
  }
  return teams;
}

const Team& TeamOfKind(const std::vector<Team>& teams, TeamCode kind) {
  for (const Team& team : teams)
    if (team.row.TEAMCODE == kind) return team;
  throw Error("league/teams.txt: error: no team is of kind " + std::to_string(kind));
}

}  // namespace mkdata
