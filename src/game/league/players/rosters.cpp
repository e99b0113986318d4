// Moving players between teams and places, and removing them.
#include "game/league/players/rosters.h"

#include "game/base/format.h"
#include "game/base/game_mode.h"
#include "game/league/tables/players.h"
#include "game/league/tables/teams.h"
#include "game/state/feglobal.h"
#include "game/state/game_setup.h"

using namespace league;

namespace {

constexpr int kLastPlace = 99;  // the roster tag has two digits for it
constexpr int kFreeAgentContractYears = 3;
constexpr int16_t kFirstCreatedPlayer = 1000;

struct Member {
  int32_t record;
  int place;
};

Table& players = engine.players;

// Gathered before any change, since changing a place moves the row within the tag.
std::vector<Member> Members(int team) {
  Excursion by_roster(players, "TEAMPOS");
  std::vector<Member> members;
  char key[16];
  for (int result = d4seek(players.d4, TEXT_Format(key, "%3d", team));
       result == 0 && players.Int("TEAM") == team; result = d4skip(players.d4, 1))
    members.push_back({d4recNo(players.d4), players.Int("ROSTERPOS")});
  return members;
}

void SetPlace(int32_t record, int place) {
  d4go(players.d4, record);
  players.SetInt("ROSTERPOS", place);
}

// The old team goes on paying him.
void KeepContractAsDebt(SEPLAYER& player) {
  if (player.SALARYTM2 == engine.free_agents) {
    player.SALARYTM2 = player.TEAM;
    player.SALARY2 = player.SALARY;
    player.YRSSIGNED2 = player.YRSSIGNED;
    player.YRSREMAIN2 = player.YRSREMAIN;
  } else {
    player.SALARYTM3 = player.TEAM;
    player.SALARY3 = player.SALARY;
    player.YRSSIGNED3 = player.YRSSIGNED;
    player.YRSREMAIN3 = player.YRSREMAIN;
  }
}

void ChangeTeam(SEPLAYER& player, int16_t team) {
  if (team == engine.free_agents) {
    if (SalaryRulesApply()) KeepContractAsDebt(player);
    player.YRSSIGNED = player.YRSREMAIN = 0;
  } else if (player.TEAM == engine.free_agents) {
    player.YRSSIGNED = player.YRSREMAIN = kFreeAgentContractYears;
  }
  player.TEAM = player.ORIGTEAM = player.SALARYTEAM = team;
}

// Of the player on the current row. Free agents have no places to keep in order.
void Move(SEPLAYER player, int16_t team, int place) {
  const int32_t record = d4recNo(players.d4);
  const int16_t old_team = player.TEAM;
  const bool placed = team != engine.free_agents;
  const std::vector<Member> members = Members(team);
  if (placed && place == kEndOfRoster) place = members.size();

  const auto holder = std::ranges::find(members, place, &Member::place);
  if (team == old_team && holder != members.end()) {
    if (placed) SetPlace(holder->record, player.ROSTERPOS);
    return SetPlace(record, place);
  }

  place = placed ? std::clamp(place, 0, kLastPlace) : 0;
  for (const Member& member : members) {
    if (placed && member.place >= place) SetPlace(member.record, member.place + 1);
  }
  player.ROSTERPOS = place;
  if (team != old_team) ChangeTeam(player, team);
  d4go(players.d4, record);
  players.WriteRow(&player);

  if (old_team != team && old_team != engine.free_agents) se_playr_renumber_roster(old_team);
  if (placed) se_playr_renumber_roster(team);
}

void StartOver() {
  players.SetOrder(players.order());
  d4top(players.d4);
}

void DisbandRoster(int16_t team) {
  std::vector<SEPLAYER> roster(se_playr_read_team(team, nullptr, 0));
  se_playr_read_team(team, roster.data(), roster.size());
  std::vector<int16_t> own_players;
  for (const SEPLAYER& player : roster) {
    if (player.PLRSUBID != 0) {
      own_players.push_back(player.PLAYERID);
    } else {
      se_playr_move_to_team(player.PLAYERID, engine.free_agents, kEndOfRoster);
    }
  }
  if (!own_players.empty()) se_playr_delete_list(own_players.data(), own_players.size());
}

}  // namespace

bool league::SalaryRulesApply() {
  if (GAMEMODE_IsPlayoffs()) return feglobal.leaguekind == kLeagueFranchise;
  return GAMEMODE_IsLeague() && GAMESETUP.mode == kModeFranchise;
}

int se_playr_move_to_team(int16_t player_id, int16_t team, int16_t place) {
  Excursion by_id(players, "PLAYERID");
  SEPLAYER player;
  if (ReadPlayer(player_id, &player)) {
    Move(player, team == kSameTeam ? player.TEAM : team, place);
  } else {
    ERROR_abort("Could not locate player ID: %d\n", player_id);
  }
  return 1;
}

int se_playr_renumber_roster(int16_t team) {
  Excursion by_roster(players, "TEAMPOS");
  int place = 0;
  for (const Member& member : Members(team)) {
    if (member.place != place) SetPlace(member.record, place);
    ++place;
  }
  return place;
}

int se_playr_delete(int16_t player_id) {
  const bool found = se_playr_seek(player_id) == 0;
  if (found) players.DeleteRow();
  StartOver();
  return found;
}

int se_playr_delete_list(const int16_t* psnPlayerIds, int nNumPlayers) {
  ASSERT(psnPlayerIds != NULL);
  ASSERT(nNumPlayers > 0);
  bool deleted = false;
  for (int i = 0; psnPlayerIds && i < nNumPlayers; ++i) {
    if (se_playr_seek(psnPlayerIds[i]) != 0 || players.Int("PLRSUBID") == 0) continue;
    d4delete(players.d4);
    deleted = true;
  }
  if (deleted) d4pack(players.d4);
  StartOver();
  return deleted;
}

int se_teams_delete(int16_t team) {
  const bool found = se_teams_seek(team) == 0;
  if (found) {
    DisbandRoster(team);
    engine.teams.DeleteRow();
  }
  d4top(engine.teams.d4);
  return found;
}

int16_t se_playr_next_id() {
  Excursion by_id(players, "PLAYERID");
  d4bottom(players.d4);
  return std::max<int16_t>(players.Int("PLAYERID") + 1, kFirstCreatedPlayer);
}
