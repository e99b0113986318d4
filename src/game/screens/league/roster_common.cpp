#include "game/screens/league/roster_common.h"

#include <algorithm>
#include <iterator>

#include "game/base/game_mode.h"
#include "game/base/text_table.h"
#include "game/frontend/layout/grid.h"
#include "game/frontend/layout/lists.h"
#include "game/frontend/layout/popup.h"
#include "game/league/players/player_text.h"
#include "game/league/saves/saves.h"
#include "game/league/tables/players.h"
#include "game/league/tables/teams.h"
#include "game/state/actor.h"
#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/match_setup.h"

namespace roster {
namespace {

constexpr const char* kPositionNames[] = {"GLOBALTXT_CENTER", "GLOBALTXT_POWER_FORWARD",
                                          "GLOBALTXT_SMALL_FORWARD", "GLOBALTXT_SHOOTING_GUARD",
                                          "GLOBALTXT_POINT_GUARD"};

// The open list's. Window thread.
void (*g_prepare)() = nullptr;
SETEAM g_listTeam;

void ListPrerender(KOVDGRIDDATA*, int) {
  if (g_prepare) g_prepare();
}

const char* ListCity(KOVDGRIDDATA*, VODGRIDCOLUMN*, int row) {
  if (!ReadNthTeam(row, &g_listTeam)) return "";
  return g_listTeam.CITYNAME;
}

}  // namespace

bool SaveDefaultLeague() {
  {
    const ScopedLock lock(FELOCK);
    if (!feglobal.exhibitiononly && GAMEMODE_IsLeague()) return true;
    if (se_save_league(0, kSaveDefault)) return true;
  }
  POPUP_Show(kPopupOk, /*fade=*/true, nullptr, 2, TEXT_Get("GLOBALTXT_SAVE_FAILED1"),
             TEXT_Get("GLOBALTXT_SAVE_FAILED2"));
  return false;
}

const char* PositionName(int position) {
  return TEXT_Get(position >= 0 && position < std::ssize(kPositionNames) ? kPositionNames[position]
                                                                         : "GLOBALTXT_NA");
}

void ReadCurrentTeam(SETEAM* out) {
  se_teams_relate_location();
  se_teams_read(out, 1);
}

bool ReadNthTeam(int n, SETEAM* out) {
  if (n < 0 || n >= se_teams_count()) return false;
  se_teams_goto_nth(n);
  ReadCurrentTeam(out);
  return true;
}

bool StepTeam(int16_t current, int direction, SETEAM* out) {
  const int count = se_teams_count();
  if (count == 0) return false;
  if (se_teams_find_num(current) != 0) return ReadNthTeam(0, out);
  return ReadNthTeam((se_teams_position() + direction + count) % count, out);
}

bool FindTeamOrFirst(int16_t number, SETEAM* out) {
  if (se_teams_find_num(number) != 0) return ReadNthTeam(0, out);
  ReadCurrentTeam(out);
  return true;
}

int PlayersOfCode(int code) {
  se_teams_filter("TEAMCODE = %d", code);
  int players = 0;
  for (int row = 0, count = se_teams_count(); row < count; ++row) {
    SETEAM team;
    se_teams_goto_nth(row);
    se_teams_read(&team, 1);
    players += se_playr_read_team(team.TEAMNUM, nullptr, 0);
  }
  return players;
}

const char* PlayerCell(int id, SEPLAYER* player, std::span<char> text) {
  const int length = static_cast<int>(text.size());
  if (id < kFirstRatingColumn)
    se_playr_text(id, player, text.data(), length);
  else
    se_playr_rating(id - kFirstRatingColumn, player, text.data(), length);
  return text.data();
}

const char* PlayerColumnTitle(int id) {
  return id < kFirstRatingColumn ? se_playr_header(id)
                                 : se_playr_rating_header(id - kFirstRatingColumn);
}

const SETEAM& MatchTeam(int side) {
  return side == 0 ? MATCHSETUP.home_team : MATCHSETUP.away_team;
}

int MatchRosterCount(int side) {
  return std::clamp<int>(ACTORROSTERCOUNT[side], 0, kMatchRosterSize);
}

const SEPLAYER* MatchPlayer(int side, int index) {
  if (index < 0 || index >= MatchRosterCount(side)) return nullptr;
  const ACTOR* actor = ACTORTABLE[side * kMatchRosterSize + index];
  return actor ? actor->player : nullptr;
}

bool UsesMatchRosters() {
  if (!g_bInMatch) return false;
  if (GAMESETUP.mode == kModeMultiplayer) return true;
  const int code = MATCHSETUP.home_team.TEAMCODE;
  return GAMEMODE_IsSeasonOrFranchise() &&
         (code == kFirstAllStarTeam || code == kSecondAllStarTeam);
}

void OpenTeamList(lminst* layout, int anchor, int count, void (*prepare)(),
                  void (*on_pick)(int anchor, int row)) {
  static VODGRIDCOLUMN column;
  LAYMAN_InitListColumn(&column);
  column.cell_callback = ListCity;
  g_prepare = prepare;
  LAYMAN_PopupList({.layout = layout,
                    .object = anchor,
                    .count = count,
                    .prerender_callback = ListPrerender,
                    .on_select = on_pick,
                    .column = &column});
}

}  // namespace roster
