#include "game/league/match/match_teams.h"

#include <cstring>
#include <numeric>
#include <utility>

#include "game/base/format.h"
#include "game/base/network_game.h"
#include "game/league/players/health.h"
#include "game/league/players/rosters.h"
#include "game/league/tables/players.h"
#include "game/league/tables/reference.h"
#include "game/league/tables/teams.h"
#include "game/state/feglobal.h"
#include "game/state/match_setup.h"
#include "game/state/random.h"
#include "platform/text.h"

using namespace league;
using platform::CopyText;

namespace {

constexpr int16_t kExtraPlayerId = 800;
constexpr int8_t kNoInjuredStarter = -1;

constexpr char kAllStarArena[] = "X1";
constexpr char kNeutralArena[] = "XX";
constexpr int16_t kNeutralLocation = 0;
constexpr int16_t kExhibitionAllStarLocation = 18;
constexpr int16_t kFirstAllStarLocation = 19;

// One side's share of the global records.
struct Side {
  const char* name;
  int16_t number;  // of the team asked for
  SETEAM& team;
  MatchSide& squad;
  std::span<int16_t> lineup;
  std::span<const int16_t> all_stars;
  int8_t& injured_starter;
  int16_t one_on_one_player;
  const SEPLAYER& network_player;  // in his place, over the network
};

bool IsAllStarTeam(int team) {
  return team == engine.first_all_stars || team == engine.second_all_stars;
}

bool LoadTeam(const Side& side) {
  if (ReadTeam(side.number, &side.team)) return true;
  ERROR_abort("%s team %d not found in database\n", side.name, side.number);
  return false;
}

bool LoadPlayer(int16_t player_id, SEPLAYER* player) {
  if (ReadPlayer(player_id, player)) return true;
  ERROR_abort("Could not locate player ID: %d\n", player_id);
  return false;
}

bool LoadLocation(int16_t location_id, SETEAM& team) {
  if (se_location_seek(location_id) != 0) return false;
  se_location_read(&team.location, 1);
  return true;
}

constexpr uint32_t Opaque(uint8_t red, uint8_t green, uint8_t blue) {
  return 0xFF000000u | red << 16 | green << 8 | blue;
}

// Puts the player in the side's next slot, dressed for `uniform_team`.
void Field(const Side& side, const SEPLAYER& player, int16_t uniform_team) {
  SETEAM team = side.team;
  ReadTeam(uniform_team, &team);
  MatchSide& squad = side.squad;
  const int slot = squad.player_count++;
  squad.players[slot] = player;
  squad.uniforms[slot][0] = side.name[0];
  std::memcpy(&squad.uniforms[slot][1], team.TEAMABR2, kUniformCodeSize - 1);
  squad.first_colours[slot] = Opaque(team.PCOLORR, team.PCOLORG, team.PCOLORB);
  squad.second_colours[slot] = Opaque(team.SCOLORR, team.SCOLORG, team.SCOLORB);
}

int16_t UniformTeam(const Side& side, const SEPLAYER& player) {
  return IsAllStarTeam(side.team.TEAMNUM) ? player.ORIGTEAM : player.TEAM;
}

void NoteInjuredStarter(const Side& side, const SEPLAYER& player, int index) {
  if (!MP_IsActive() && IsOutOfAction(player) && index < kStarterCount)
    side.injured_starter = index;
}

std::vector<SEPLAYER> ReadRoster(int team, int limit) {
  std::vector<SEPLAYER> roster(limit);
  roster.resize(std::min(se_playr_read_team(team, roster.data(), limit), limit));
  for (SEPLAYER& player : roster) ReadSchool(&player);
  return roster;
}

// ---- Five against five

void FieldRoster(const Side& side) {
  side.injured_starter = kNoInjuredStarter;
  int index = 0;
  for (SEPLAYER& player : ReadRoster(side.number, kMaxRosterSize)) {
    if (side.squad.player_count == kMatchRosterSize) break;
    NoteInjuredStarter(side, player, index++);
    // A starter comes along even if he cannot play.
    if (IsOutOfAction(player) && player.ROSTERPOS >= kStarterCount) continue;
    Field(side, *se_playr_apply_injury(&player), UniformTeam(side, player));
  }
}

void ChooseHomeArena() {
  SETEAM& home = MATCHSETUP.home_team;
  CopyText(MATCHSETUP.arena_code, home.TEAMABR2);
  if (GAMESETUP.mode == kModeSeason || GAMESETUP.mode == kModeFranchise) {
    const bool moved = MATCHSETUP.location_id != 0 && LoadLocation(MATCHSETUP.location_id, home);
    if (moved && std::strcmp(home.location.STADIUM, "MX") == 0)
      CopyText(MATCHSETUP.arena_code, kNeutralArena);
  } else if (GAMESETUP.mode == kModeExhibition && IsAllStarTeam(home.TEAMNUM)) {
    CopyText(MATCHSETUP.arena_code, kAllStarArena);
  }
}

void FieldSelectedAllStars(const Side& side) {
  side.injured_starter = kNoInjuredStarter;
  for (const int16_t player_id : side.all_stars) {
    SEPLAYER player;
    if (!LoadPlayer(player_id, &player)) continue;
    ReadSchool(&player);
    player.ROSTERPOS = side.squad.player_count;
    player.ORIGTEAM = std::exchange(player.TEAM, side.team.TEAMNUM);
    NoteInjuredStarter(side, player, player.ROSTERPOS);
    Field(side, player, player.ORIGTEAM);
  }
}

void FieldStandingAllStars(const Side& side) {
  if (MP_IsActive()) side.injured_starter = kNoInjuredStarter;
  for (const SEPLAYER& player : ReadRoster(side.number, kMatchRosterSize))
    Field(side, player, player.ORIGTEAM);
}

void SetUpAllStarGame(std::span<const Side> sides) {
  const int mode = GAMESETUP.mode;
  const bool in_league =
      !MP_IsActive() && (mode == kModeSeason || mode == kModePlayoffs || mode == kModeFranchise);
  const bool touring = in_league && feglobal.seasonindex != 0;
  CopyText(MATCHSETUP.arena_code, touring ? kNeutralArena : kAllStarArena);
  for (const Side& side : sides) {
    if (in_league) {
      FieldSelectedAllStars(side);
      LoadLocation(touring ? kNeutralLocation : kFirstAllStarLocation, side.team);
    } else {
      FieldStandingAllStars(side);
      LoadLocation(kExhibitionAllStarLocation, side.team);
    }
  }
}

void SetUpFiveOnFive(std::span<const Side> sides) {
  engine.all_star_game = IsAllStarTeam(sides[0].number) && IsAllStarTeam(sides[1].number) &&
                         sides[0].number != sides[1].number;
  if (!std::ranges::all_of(sides, LoadTeam)) return;
  if (engine.all_star_game) return SetUpAllStarGame(sides);
  std::ranges::for_each(sides, FieldRoster);
  ChooseHomeArena();
}

// ---- The other kinds

void TakeTeamNumbers() {
  MATCHSETUP.exhibhome = MATCHSETUP.home_team.TEAMNUM;
  MATCHSETUP.exhibaway = MATCHSETUP.away_team.TEAMNUM;
}

void SetUpShootout() {
  MatchSide& squad = MATCHSETUP.home;
  std::ranges::fill(squad.players, ShootoutContestants[0].player);
  const int count = std::min<int>(MATCHSETUP.shootout_contestant_count, kMaxShootoutContestants);
  for (int slot = 0; slot < count; ++slot) {
    ShootoutContestant& contestant = ShootoutContestants[slot];
    contestant.slot = slot;
    squad.players[slot] = contestant.player;
    std::ranges::copy(contestant.uniform, squad.uniforms[slot]);
    squad.first_colours[slot] = contestant.first_colour;
    squad.second_colours[slot] = contestant.second_colour;
  }
  squad.player_count = kMatchRosterSize;
  MATCHSETUP.away = squad;

  ReadTeam(engine.second_all_stars, &MATCHSETUP.home_team);
  ReadTeam(engine.first_all_stars, &MATCHSETUP.away_team);
  TakeTeamNumbers();
  CopyText(MATCHSETUP.arena_code, kAllStarArena);
}

// He fills every slot, fit or not, though at most the first counts.
void FieldOnePlayer(const Side& side, int16_t player_id, bool counts) {
  side.injured_starter = kNoInjuredStarter;
  SEPLAYER player = side.network_player;
  const bool received = GAMESETUP.oneonone && MP_IsActive();
  if (!received && !LoadPlayer(player_id, &player)) return;
  ReadSchool(&player);
  se_playr_apply_injury(&player);
  if (counts) Field(side, player, UniformTeam(side, player));
  for (int slot = 0; slot < kMatchRosterSize; ++slot) {
    player.ROSTERPOS = slot;
    side.squad.players[slot] = player;
    NoteInjuredStarter(side, player, slot);
  }
}

void ChooseCourt() {
  const int court = GAMESETUP.oneononecourt ? GAMESETUP.oneononecourt : (RAND_NextGame() & 1) + 1;
  const char* code = court == 2 ? "nt" : "rd";
  CopyText(MATCHSETUP.court_code, code);
  CopyText(MATCHSETUP.arena_code, code);
  TEXT_Format(MATCHSETUP.court_model, "%scrt.bin", code);
  TEXT_Format(MATCHSETUP.court_shapes, "%scrt.fsh", code);
}

void SetUpPlayground(std::span<const Side> sides) {
  engine.all_star_game = false;
  if (!std::ranges::all_of(sides, LoadTeam)) return;
  for (const Side& side : sides) {
    if (GAMESETUP.oneonone) {
      FieldOnePlayer(side, side.one_on_one_player, true);
    } else {
      FieldOnePlayer(side, MATCHSETUP.practiceplayer, &side.squad == &MATCHSETUP.home);
    }
  }
  TakeTeamNumbers();
  ChooseCourt();
}

// A player of the user's making has a package of his own, whose extension is his id.
void NameOwnPackage(SEPLAYER& player) {
  if (player.PLRSUBID <= 0 && (!player.ISCREATED || player.ISHIDDEN)) return;
  char* extension = std::strrchr(player.PLAYERPKG, '.');
  if (extension && platform::EqualNoCase(extension, ".FSH"))
    TEXT_Format({extension, sizeof ".FSH"}, ".%03d", player.PLAYERID % 1000);
}

}  // namespace

void se_load_match_teams(int16_t home_team, int16_t away_team) {
  if (MP_IsActive() && !MP_IsHost()) return;  // the host sends its own set-up
  MatchSetup& match = MATCHSETUP;
  const Side sides[] = {
      {"Home", home_team, match.home_team, match.home, match.home_lineup, match.home_all_stars,
       GAMESETUP.homepick, GAMESETUP.oneononeplr2, match.network_home_player},
      {"Away", away_team, match.away_team, match.away, match.away_lineup, match.away_all_stars,
       GAMESETUP.awaypick, GAMESETUP.oneononeplr1, match.network_away_player},
  };
  for (const Side& side : sides) {
    side.squad = {};
    std::iota(side.lineup.begin(), side.lineup.end(), 0);
  }
  RAND_Next();  // saved seeds count on this draw

  if (GAMESETUP.practice || GAMESETUP.oneonone) {
    SetUpPlayground(sides);
  } else if (GAMESETUP.threepoint) {
    SetUpShootout();
  } else {
    SetUpFiveOnFive(sides);
  }

  for (const Side& side : sides)
    std::ranges::for_each(std::span(side.squad.players, side.squad.player_count), NameOwnPackage);
  if (!GAMESETUP.restoredmatch && !ReadPlayer(kExtraPlayerId, &match.extra_player))
    match.extra_player = {};
}
