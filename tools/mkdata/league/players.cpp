#include "mkdata/league/players.h"

#include <algorithm>
#include <map>
#include <set>

#include "game/league/player_value.h"
#include "mkdata/league/fields.h"
#include "mkdata/league/looks.h"

namespace mkdata {
namespace {

enum Field {
  kJersey,
  kFirstName,
  kName,
  kPosition,
  kHeight,
  kWeight,
  kAge,
  kSkin,
  kArchetype,
  kOverall,
  kExtras
};

constexpr std::string_view kPositions[] = {"C", "PF", "SF", "SG", "PG"};
constexpr int kFewestOnTeam = 12;
constexpr int kMostOnTeam = 15;
constexpr int kHighestId = 999;
constexpr int kFirstAllStarId = 900;

struct Archetypes {
  RatingChanges positions[kPositionCount] = {};
  std::map<std::string, RatingChanges> changes;
};

Archetypes ReadArchetypes() {
  constexpr std::string_view kKinds[] = {"position", "archetype"};
  Archetypes all;
  for (const Row& row : ReadRows("league/archetypes.txt")) {
    if (Choice(row, 0, kKinds, "a position or archetype") == 0) {
      RatingChanges& base = all.positions[Choice(row, 1, kPositions, "a position")];
      row.ExpectSize(2 + base.kCount);
      for (int rating = 0; rating < base.kCount; ++rating)
        base[rating] = row.Int(2 + rating, 0, 99);
    } else {
      RatingChanges& changes = all.changes[row[1]];
      for (size_t index = 2; index < row.size(); ++index) ReadRatingChange(row, index, changes);
    }
  }
  return all;
}

// Raises the profile until it is worth `shown`, the overall rating as the screens show it.
void Rate(SEPLAYER& row, const RatingChanges& profile, int shown) {
  const int wanted = (shown - 50) * 2;
  for (int step = -20 * profile.kCount; step < 99 * profile.kCount; ++step) {
    for (int rating = 0; rating < profile.kCount; ++rating)
      row.ratings[rating] = std::clamp(profile[rating] + (step + rating) / profile.kCount, 1, 99);
    if (se_playr_overall_rating(&row) >= wanted) break;
  }
  // The ranges are feet, which talent stretches only a little.
  row.ratings.DSHOOTRANG = std::clamp(profile.DSHOOTRANG + wanted / 40, 6, 25);
  row.ratings.RANGE2 = std::clamp<int>(profile.RANGE2 + wanted / 40, row.ratings.DSHOOTRANG, 28);
  row.PLAYRVALUE = TRADEAI_PlayerValue(&row);
  row.OVERALLRTG = se_playr_overall_rating(&row);
}

void ReadExtras(Player& player, RatingChanges& profile) {
  const Row& source = player.source;
  for (size_t index = kExtras; index < source.size(); ++index) {
    const Row setting = Words(source, index, '=');
    if (setting[0] == "abroad")
      player.from_abroad = true;
    else if (setting[0] == "id")
      player.row.PLAYERID = setting.Int(1, 1, kHighestId);
    else if (setting[0] == "hair")
      player.row.HAIRSTYLE = setting.Int(1, 0, std::size(kHairStyles) - 1);
    else if (setting[0] == "beard")
      player.row.FACIALHAIR = setting.Int(1, 0, std::size(kFacialHair) - 1);
    else if (std::isupper(setting[0][0]))
      ReadText(source, index, player.row.NICKNAME);
    else
      ReadRatingChange(source, index, profile);
  }
}

void ReadBuild(Player& player) {
  const Row& source = player.source;
  SEPLAYER& row = player.row;
  const Row height = Words(source, kHeight, '-');
  ReadText(source, kFirstName, row.FNAME);
  ReadText(source, kName, row.NAME);
  row.NUMBER = source[kJersey] == "00" ? -1 : source.Int(kJersey, 0, 99);
  row.POSITION = Choice(source, kPosition, kPositions, "a position");
  row.HEIGHT = 12 * height.Int(0, 5, 7) + height.Int(1, 0, 11);
  row.WEIGHT = source.Int(kWeight, 120, 380);
  row.COLOR = source.Int(kSkin, 0, kSkinTones - 1);
  player.age = source.Int(kAge, 18, 45);
}

void SetHabits(Player& player) {
  Dice dice = player.DiceFor("habits");
  SEPLAYER& row = player.row;
  const bool plays_bigger =
      row.POSITION == kPointGuard || (row.POSITION != kCentre && dice.Chance(50));
  row.POSITION2 = row.POSITION + (plays_bigger ? -1 : 1);
  row.HAND = dice.Chance(11);
  row.PRIMACY = (row.OVERALLRTG + row.ratings.OFFABILITY) / 2;
  row.SCOREAREA = row.ratings.DSHOOTRANG / 8;
  row.DUNKPACK = row.ratings.DNKABILITY / 25;
  row.PREFDUNK = dice.Between(0, row.DUNKPACK);
}

Player ReadPlayer(const Row& source, const Archetypes& archetypes) {
  Player player{source};
  ReadBuild(player);
  ChooseLooks(player);

  const auto archetype = archetypes.changes.find(source[kArchetype]);
  if (archetype == archetypes.changes.end())
    source.Fail("'" + source[kArchetype] + "' is not an archetype");
  RatingChanges profile = archetypes.positions[player.row.POSITION];
  Dice dice = player.DiceFor("ratings");
  for (int rating = 0; rating < profile.kCount; ++rating) {
    const bool in_feet =
        &profile[rating] == &profile.DSHOOTRANG || &profile[rating] == &profile.RANGE2;
    profile[rating] += archetype->second[rating] + static_cast<int>(dice.Spread(in_feet ? 2 : 12));
  }
  ReadExtras(player, profile);
  Rate(player.row, profile, source.Int(kOverall, 50, 99));
  SetHabits(player);
  return player;
}

// `year` is when he was of the age in his line.
void Enlist(Player& player, const SETEAM& team, int place, int year) {
  Dice dice = player.DiceFor("life");
  SEPLAYER& row = player.row;
  row.TEAM = row.ORIGTEAM = team.TEAMNUM;
  row.ROSTERPOS = place;
  row.INSEASON = team.TEAMCODE == kLeagueTeam;
  row.ISHISTORIC = team.TEAMCODE == kHistoricalTeam || team.TEAMCODE == kLegendsPoolTeam;
  row.ISHIDDEN = team.TEAMCODE == kCode9Team;
  row.TRADEABLE = !row.ISHIDDEN && team.TEAMCODE != kRetiredTeam;
  row.ISROM = row.ISPLAYABLE = 1;

  player.born = year - player.age;
  const int birthday = JulianDay(player.born, 1, 1) + dice.Between(0, 295);
  SetText(row.BIRTHDATE, DateText(birthday));
  const int first_age = dice.Chance(70) ? 22 : dice.Between(19, 21);
  player.first_year = row.ISHIDDEN ? year : std::min(year, player.born + first_age);
  player.last_year = kSeasonYear - 1;
  if (row.ISHISTORIC)
    player.last_year = std::min(player.last_year, player.born + dice.Between(33, 37));
  if (row.ISHISTORIC || team.TEAMCODE == kRetiredTeam) row.RETIREYEAR = player.last_year;
  row.YEARSEXP = player.last_year + 1 - player.first_year;
  row.GRADCLASS = std::clamp(player.first_year - player.born - 18, 0, 4);
}

const Team& TeamOfCode(const std::vector<Team>& teams, const Row& heading) {
  for (const Team& team : teams)
    if (heading[1] == team.row.TEAMABR2) return team;
  heading.Fail("no team has the code '" + heading[1] + "'");
}

void GiveIds(std::vector<Player>& players) {
  std::set<int> taken;
  for (const Player& player : players)
    if (player.row.PLAYERID != 0 && !taken.insert(player.row.PLAYERID).second)
      player.source.Fail("the id is taken");
  int next = 1;
  for (Player& player : players) {
    SEPLAYER& row = player.row;
    while (taken.contains(next)) ++next;
    if (row.PLAYERID == 0) row.PLAYERID = next++;
    if (row.PLAYERID >= kFirstAllStarId) player.source.Fail("his id is kept for the all-stars");
    const std::string stem = "plr" + std::to_string(1000 + row.PLAYERID).substr(1);
    SetText(row.ID7, stem);
    SetText(row.PLAYERPKG, stem);
    SetText(row.L_PORT, stem + ".fsh");
  }
}

void CheckRosters(const std::vector<Team>& teams, const std::vector<Player>& players) {
  std::vector<std::set<int>> jerseys(teams.size());
  for (const Player& player : players)
    if (!jerseys[player.row.TEAM].insert(player.row.NUMBER).second && player.row.INSEASON)
      player.source.Fail("a team-mate has this jersey");
  for (const Team& team : teams) {
    const int count = jerseys[team.row.TEAMNUM].size();
    const bool plays = team.row.TEAMCODE == kLeagueTeam || team.row.TEAMCODE == kHistoricalTeam;
    if (plays && (count < kFewestOnTeam || count > kMostOnTeam))
      team.source.Fail("a team has 12 to 15 players, not " + std::to_string(count));
  }
}

void Classify(std::vector<SEPLAYER*> peers, int16_t SEPLAYER::*raw, int16_t SEPLAYER::*value) {
  constexpr int kClasses = 16;
  std::ranges::stable_sort(peers, {}, raw);
  for (size_t rank = 0; rank < peers.size(); ++rank)
    peers[rank]->*value = rank * kClasses / peers.size();
}

}  // namespace

Dice Player::DiceFor(std::string_view matter, int number) const {
  return Dice(std::string(row.FNAME) + row.NAME + std::string(matter), number);
}

std::vector<Player> ReadPlayers(const std::vector<Team>& teams) {
  const Archetypes archetypes = ReadArchetypes();
  std::vector<Player> players;
  std::vector<int> roster_sizes(teams.size());
  const Team* team = nullptr;
  int year = kSeasonYear;
  for (const Row& source : ReadRows("league/players.txt")) {
    if (source[0] == "team") {
      team = &TeamOfCode(teams, source);
      year = source.size() > 2 ? source.Int(2, 1960, kSeasonYear) : kSeasonYear;
      continue;
    }
    if (!team) source.Fail("a player needs a team line above him");
    players.push_back(ReadPlayer(source, archetypes));
    Enlist(players.back(), team->row, roster_sizes[team->row.TEAMNUM]++, year);
  }
  GiveIds(players);
  CheckRosters(teams, players);
  return players;
}

void PickAllStars(const std::vector<Team>& teams, std::vector<Player>& players) {
  int next_id = kFirstAllStarId;
  for (TeamCode kind : {kFirstAllStarTeam, kSecondAllStarTeam}) {
    const SETEAM& stars = TeamOfKind(teams, kind).row;
    std::vector<Player> pool;
    for (const Player& player : players)
      if (player.row.INSEASON && teams[player.row.TEAM].row.CONFERENCE == stars.CONFERENCE)
        pool.push_back(player);
    std::ranges::stable_sort(pool, std::greater(), [](auto& one) { return one.row.PLAYRVALUE; });

    // Two for each position, and then the best of the rest.
    for (int place = 0; place < kFewestOnTeam; ++place) {
      const auto best = std::ranges::find_if(pool, [place](const Player& player) {
        return place >= 2 * kPositionCount || player.row.POSITION == place % kPositionCount;
      });
      if (best == pool.end()) teams[stars.TEAMNUM].source.Fail("the conference lacks a position");
      SEPLAYER& row = players.emplace_back(*best).row;
      pool.erase(best);
      row.PLAYERID = next_id++;
      row.TEAM = row.SALARYTEAM = stars.TEAMNUM;
      row.ROSTERPOS = place;
      row.INSEASON = row.TRADEABLE = row.ISROM = 0;
    }
  }
}

void ClassifyPlayers(std::vector<Player>& players) {
  std::vector<SEPLAYER*> by_position[kPositionCount];
  for (Player& player : players) {
    const PlayerRatings& is = player.row.ratings;
    player.row.RAWOFFVAL = 2 * (is.FGPBASE + is.INSIDESC + is.OFFABILITY) + is.THREEPTBAS +
                           is.FTPBASE + is.BALABILITY + is.OREABILITY;
    player.row.RAWDEFVAL =
        3 * is.DEFABILITY + 2 * (is.STLABILITY + is.BLKABILITY + is.DREABILITY) + is.QUICK;
    by_position[player.row.POSITION].push_back(&player.row);
  }
  for (const std::vector<SEPLAYER*>& peers : by_position) {
    Classify(peers, &SEPLAYER::RAWOFFVAL, &SEPLAYER::OFFVALUE);
    Classify(peers, &SEPLAYER::RAWDEFVAL, &SEPLAYER::DEFVALUE);
  }
}

}  // namespace mkdata
