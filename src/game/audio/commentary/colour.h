// The colour commentator: the second voice's remarks on the statistics of the player who just
// scored, rebounded, stole or blocked, on his ratings, and a comparison of the two teams. Each
// remark is said at most once a period for a player or a side. Slots are roster slots 0-23, team
// words the teams' speech ids. Game thread.
#pragma once

#include <cstdint>

// Commentary flags.
enum ColourFlag : int {
  kColourFreeThrow = 0x02,
  kColourStoppageRemark = 0x04,
  kColourHomeRemark = 0x08,
  kColourAwayRemark = 0x10,
  kColourTeamsCompared = 0x20,
  kColourLeader = 0x40,
  kColourClutch = 0x80,
  kColourReplay = 0x100,
};

// Statistic codes; the tables know also 15, the games played.
enum ColourStatCode : int {
  kColourPoints = 0,
  kColourGoals = 1,
  kColourShots = 2,
  kColourThrees = 3,
  kColourThreeShots = 4,
  kColourFreeThrows = 5,
  kColourFreeThrowShots = 6,
  kColourRebounds = 7,
  kColourBlocks = 10,
  kColourSteals = 11,
  kColourAssists = 12,
  kColourGames = 15,
};
// Scopes: 0-4 one period, the game, then the season's, the playoffs' and every game's tables.
constexpr int kScopeGame = 5;
constexpr int kScopeSeason = 6;
constexpr int kScopePlayoffs = 7;
constexpr int kScopeCareer = 8;

void ColourComment_Reset();
void ColourComment_ResetPeriod();
void ColourComment_End();
void ColourComment_MarkSlam();
void ColourComment_Snapshot();
void ColourComment_OnEvent(int slot, int kind);
void ColourComment_OnPass();
void ColourComment_OnAfterBasket(int slot, int team, int shotword);
void ColourComment_OnShotResult(int slot, int team, int shotword);
void ColourComment_OnBlockSteal(int slot, int team, bool block);
void ColourComment_OnRebound(int slot, int team, bool offensive);
void ColourComment_OnFreeThrow(int slot, int team, int kind);
void ColourComment_OnReplay(int kind, int slot, int shotclass, int resultkind);
int ColourComment_DoubleCheck(int slot, int event);
void ColourComment_FieldGoalRemark(int slot, int team, bool made);
void ColourComment_ThreeRemark(int slot, int team, bool made);
void ColourComment_ClearSideFlags();

int& ColourComment_Flags();

// -1 for an unknown code, or a table that this match has not.
int ColourStat_Player(int slot, int code, int scope);
int ColourStat_Team(int side, int code, int scope);
// Made x 100 / attempted for 0 field goals, 1 threes, 2 free throws; -1 when none was tried.
int ColourStat_PlayerPct(int slot, int kind, int scope);
int ColourStat_TeamPct(int side, int kind, int scope);
int ColourStat_RankOnTeam(int slot, int code, int scope);
int ColourStat_Rating(int slot, int rating);
int ColourStat_TeamRating(int side, int rating);
bool ColourStat_Played(int slot);
