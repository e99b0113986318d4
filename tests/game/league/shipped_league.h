// A fixture with the shipped league, loaded on a fresh install as the first screen loads it.
#pragma once

#include <gmock/gmock.h>

#include "game/league/players/rosters.h"
#include "game/league/saves/saves.h"
#include "game/league/season/salary.h"
#include "game/league/tables/news.h"
#include "game/league/tables/players.h"
#include "game/league/tables/schedule.h"
#include "game/league/tables/teams.h"
#include "game/state/match_setup.h"
#include "support/game_fixture.h"

class ShippedLeagueTest : public GameTest {
 protected:
  static constexpr int kTeamCount = 29;

  ShippedLeagueTest() {
    MATCHSETUP = {};
    EXPECT_EQ(se_load_league(0, kSaveDefault), 0);
    se_teams_recalc();
    SALARY_LoadIni();
    feglobal.seasonyear = kFirstSeasonYear;
    feglobal.seasonlength = kSeasonLong;
    platform::CopyText(feglobal.curdate, "19991101");
    EnterTeams(kTeamCount);
  }

  ~ShippedLeagueTest() override { se_exit(); }

  // Makes a league of the first teams, each in its usual division.
  static void EnterTeams(int count) {
    for (auto& division : feglobal.divisions) std::ranges::fill(division, DivisionSlot{-1});
    int sizes[kDivisionCount] = {};
    for (int16_t number = 0; number < count; ++number) {
      const int division = Team(number).DIVISION;
      DivisionSlot& slot = feglobal.divisions[division][sizes[division]++];
      slot.team = number;
      feglobal.divisionteams[number] = &slot;
    }
    feglobal.numgmteams = count;
    se_teams_apply_divisions();
  }

  static SETEAM Team(int number) {
    SETEAM team = {};
    EXPECT_TRUE(league::ReadTeam(number, &team)) << number;
    return team;
  }

  static SEPLAYER Player(int id) {
    SEPLAYER player = {};
    EXPECT_TRUE(league::ReadPlayer(id, &player)) << id;
    return player;
  }

  static std::vector<SEPLAYER> Roster(int team) {
    std::vector<SEPLAYER> roster(se_playr_read_team(team, nullptr, 0));
    se_playr_read_team(team, roster.data(), roster.size());
    return roster;
  }

  // Also checks that the places have no gaps.
  static std::vector<int> RosterIds(int team) {
    std::vector<int> ids;
    for (const SEPLAYER& player : Roster(team)) {
      EXPECT_EQ(player.ROSTERPOS, std::ssize(ids)) << "team " << team;
      ids.push_back(player.PLAYERID);
    }
    return ids;
  }

  static void Injure(int id, bool playable, const char* recovery = "") {
    league::EditPlayer(id, [&](SEPLAYER& player) {
      player.INJURYID = 1;
      player.ISPLAYABLE = playable;
      platform::CopyText(player.RECOVRDATE, recovery);
    });
  }

  template <typename Row>
  static std::vector<Row> Rows(league::Table& table, void (*read)(Row*)) {
    std::vector<Row> rows;
    table.ForEachRow([&] { read(&rows.emplace_back()); });
    return rows;
  }
  static std::vector<SESCHED> Games() { return Rows(league::Schedule(), se_sched_read_record); }
  static std::vector<SENEWS> News() { return Rows(league::News(), se_dailynews_read_record); }
};
