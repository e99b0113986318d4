// Players and teams as the trade logic sees them.
#pragma once

#include <cstdint>
#include <span>

#include "game/league/player_value.h"
#include "game/league/players/rosters.h"
#include "game/state/team.h"

constexpr int kMaxTradedPlayers = 3;  // by each side
constexpr int kRotationSize = 8;      // also the fewest fit players that a team may have

struct TRADECAND {
  char name[20], first_name[20];
  int16_t id;
  uint8_t position, roster_place;
  PlayerRatings ratings;
  uint8_t overall;
  int16_t injury;
  int32_t playable, historic;
  int32_t salary;
  int16_t years_signed, years_remaining;
  int16_t offence, defence, both;  // classes, 0 to 15 each
  int32_t value;
  int32_t age;  // 0 outside a season

  bool IsYoung() const { return age < 25; }
  bool IsOld() const { return age > 30; }
};

enum TradeNeed : int32_t {
  kNeedsOffence = 0x1,
  kNeedsDefence = 0x2,
  kWeakCentre = 0x4,  // the other four positions follow
  kWeakStarter = 0x7C,
  kYoungRoster = 0x200,
  kOldRoster = 0x400,
  kWeakScoring = 0x800,
  kWeakRebounding = 0x1000,
  kWeakBallControl = 0x2000,
  kWeakDefence = 0x4000,
  kWeakCategory = 0x7800,
};

enum TeamClass : int16_t { kContender, kGoodTeam, kMiddlingTeam, kPoorTeam };

struct TeamRanks {
  int16_t scoring, rebounding, ball_control, defence, overall;
};

struct TRADETEAM {
  char city[16];
  int16_t number;
  int32_t human;
  int32_t roster_count, out_of_action;
  int32_t current_salaries, other_salaries, payroll, cap_room;
  int32_t offence_share;  // percent
  int32_t expected_offence, expected_defence, offence, defence;
  TeamRanks ranks;
  int32_t needs;       // TradeNeed
  int16_t team_class;  // TeamClass
  TRADECAND roster[kMaxRosterSize];
  uint8_t order[kMaxRosterSize];  // places of the roster, which the strategies shuffle

  std::span<const TRADECAND> Players() const { return {roster, static_cast<size_t>(roster_count)}; }
};

// Each side's players go to the other.
struct TradeProposal {
  struct Side {
    TRADECAND players[kMaxTradedPlayers];
    TRADETEAM team;
    int16_t count;
  } first, second;
  int32_t missing_position;  // that a refused trade would have left the computer without
};
inline TradeProposal TRADEPROPOSAL;

void TRADEAI_FillCandidate(TRADECAND* out, const SEPLAYER* player);
// A pool of players gets only its city, number and human flag.
void TRADEAI_FillTeamRecord(TRADETEAM* out, const SETEAM* team);
void TRADEAI_SetNeeds(TRADETEAM* team);

// Classes the season's players by offence and defence, each among those of his position. Changes
// the order and the filter of PLAYERS.
void TRADEAI_RateLeague();

namespace league {

// The free agents and the legends have no roster to keep.
bool IsPool(int team);
TeamRanks RanksOf(const SETEAM& team);
// The value of the best player at the position.
int TopValueAt(int position);

}  // namespace league
