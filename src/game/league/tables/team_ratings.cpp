// Rating the teams by their rosters, and ranking them.
#include "database/database.h"
#include "game/base/game_mode.h"
#include "game/base/network_game.h"
#include "game/league/tables/players.h"
#include "game/league/tables/teams.h"
#include "game/state/game_setup.h"
#include "sound/sound.h"

using namespace league;

namespace {

using Roster = std::span<const SEPLAYER>;

constexpr int kStarters = 5;
constexpr int kRotation = 8;  // the starters and the reserves
constexpr int kFullRoster = 12;

int Scoring(const PlayerRatings& r) {
  return r.FGPBASE / 2 + r.THREEPTBAS / 2 + r.FTPBASE / 2 + r.DNKABILITY / 2 + 200;
}

int Rebounding(const PlayerRatings& r) {
  return r.OREABILITY / 2 + r.DREABILITY / 2 + r.JUMP / 2 + 150;
}

int BallControl(const PlayerRatings& r) {
  return r.OFFABILITY / 2 + r.SPEED / 2 + r.BALABILITY / 2 + r.DRIBBLE / 2 + 200;
}

int Defence(const PlayerRatings& r) {
  return r.QUICK / 2 + r.DEFABILITY / 2 + r.STLABILITY / 2 + r.BLKABILITY / 2 + 200;
}

int Overall(const PlayerRatings& r) {
  return Scoring(r) + Rebounding(r) + BallControl(r) + Defence(r) + r.DHARDY / 2 + r.FATIGUE / 2 +
         80;
}

struct Aspect {
  const char* raw_column;
  const char* rank_column;
  int (*value)(const PlayerRatings&);
  int weight;
  int base;
};

// In the order of their sort columns.
constexpr Aspect kAspects[] = {
    {"RAWSCORING", "SCORING", Scoring, 4, 16},      {"RAWREBPOS", "REBPOS", Rebounding, 4, 9},
    {"RAWBALLCTL", "BALLCTRL", BallControl, 4, 16}, {"RAWDEFENSE", "DEFENSE", Defence, 4, 16},
    {"RAWOVERALL", "OVERALL", Overall, 1, 17},
};

struct Shares {
  int starters = 0;
  int reserves = 0;
  int rest = 0;
};

Table& teams = engine.teams;

// A starter is worth less out of his position.
int se_teams_position_fit(int value, const SEPLAYER& player, int slot) {
  if (slot >= kStarters || player.POSITION == slot) return value;
  return value * (player.POSITION2 == slot ? 990 : 950) / 1000;
}

void se_teams_add_share(Shares& shares, int slot, int base, int value) {
  const int16_t share = static_cast<int16_t>(value - 49 * base);
  if (slot < kStarters) {
    shares.starters += 2 * share;
  } else if (slot < kRotation) {
    shares.reserves += share;
  } else {
    shares.rest += share;
  }
}

// For a short roster, and for each position without a man of its own on the bench.
int se_teams_depth_penalty(Roster roster, int value) {
  const Roster bench = roster.subspan(std::min<size_t>(kStarters, roster.size()));
  int cover[kPositionCount] = {};
  for (const SEPLAYER& player : bench) {
    if (player.POSITION < kPositionCount) cover[player.POSITION] += 2;
  }

  int penalty = 17 * (kFullRoster - std::ssize(roster));
  for (int position = 0; position < kPositionCount; ++position) {
    if (cover[position] > 0) continue;
    const auto stand_in = std::ranges::find_if(bench, [&](const SEPLAYER& player) {
      return player.POSITION2 == position && player.POSITION < kPositionCount &&
             cover[player.POSITION] > 2;
    });
    if (stand_in != bench.end()) cover[stand_in->POSITION] -= 2;
    penalty += stand_in != bench.end() ? 5 : 11;
  }
  return (1000 - penalty) * value / 1000;
}

int se_teams_group_rating(Roster roster, int adjustment, const Shares& shares) {
  const int beyond_rotation = std::ssize(roster) - kRotation;
  const int rest = beyond_rotation == 0 ? (shares.reserves - 20) * 1000 / 3
                                        : shares.rest * 1000 / beyond_rotation;
  const int value =
      adjustment + ((rest >> 3) + shares.starters * 250 / 5 + shares.reserves * 250 / 3) / 14;
  return se_teams_depth_penalty(roster, std::clamp<int>(value, 0, UINT16_MAX));
}

int RawRating(const Aspect& aspect, Roster roster, int adjustment) {
  Shares shares;
  for (int slot = 0; slot < std::ssize(roster); ++slot) {
    const int value = se_teams_position_fit(aspect.value(roster[slot].ratings), roster[slot], slot);
    se_teams_add_share(shares, slot, aspect.base, aspect.weight * value);
  }
  return se_teams_group_rating(roster, adjustment, shares);
}

bool SitsOut(const SETEAM& team) {
  if (GAMESETUP.mode == kModeSeason || GAMESETUP.mode == kModeFranchise) return !team.INSEASON;
  return GAMESETUP.mode == kModePlayoffs && !team.INPLAYOFF;
}

void RateCurrentTeam() {
  SETEAM team;
  teams.ReadRow(&team);
  const bool all_stars = team.TEAMCODE == kFirstAllStarTeam || team.TEAMCODE == kSecondAllStarTeam;
  const bool unrated =
      team.TEAMCODE == kFreeAgentTeam || (SitsOut(team) && (all_stars || !MP_IsActive()));

  SEPLAYER players[kFullRoster];
  const int count = unrated ? 0 : se_playr_read_team(team.TEAMNUM, players, kFullRoster);
  const Roster roster(players, std::min(count, kFullRoster));
  for (const Aspect& aspect : kAspects) {
    teams.SetInt(aspect.raw_column, unrated ? 0 : RawRating(aspect, roster, team.RTGADJUST));
    if (unrated || all_stars) teams.SetInt(aspect.rank_column, 0);
  }
}

const char* RankedTeams() {
  if (GAMEMODE_IsSeasonOrFranchise()) return "INSEASON > 0";
  if (GAMEMODE_IsPlayoffs()) return "INPLAYOFF > 0";
  return "TEAMCODE = 0 .OR. TEAMCODE = 4 .OR. TEAMCODE = 7";
}

}  // namespace

void se_teams_recalc() {
  const Order saved = teams.order();
  teams.SetOrder({saved.level, kTeamsByNumber});
  teams.ForEachRow(RateCurrentTeam);

  int column = kTeamsByRawScoring;
  for (const Aspect& aspect : kAspects) {
    teams.SetOrder({saved.level, column++, true, RankedTeams()});
    int rank = 0;
    teams.ForEachRow([&] {
      teams.SetInt(aspect.rank_column, ++rank);
      SND_service();
    });
  }
  d4flush(teams.d4);
  teams.SetOrder(saved);
}
