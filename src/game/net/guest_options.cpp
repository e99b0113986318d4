#include "game/net/guest_options.h"

#include <algorithm>
#include <atomic>

#include "game/league/tables/teams.h"
#include "game/settings/game_options.h"
#include "game/settings/game_settings.h"
#include "game/state/game_setup.h"
#include "game/state/match_setup.h"
#include "game/state/team.h"

namespace {

constexpr int kSlotsPerSide = 4;

// When a screen of the other machine can change an option: on the set-up of a five-on-five or of
// a one-on-one game, and over the match of either.
enum When : uint8_t {
  kSetUpFive = 1 << 0,
  kSetUpOne = 1 << 1,
  kMatchFive = 1 << 2,
  kMatchOne = 1 << 3,
  kSetUp = kSetUpFive | kSetUpOne,
  kMatch = kMatchFive | kMatchOne,
  kFive = kSetUpFive | kMatchFive,
  kAlways = kSetUp | kMatch,
};

// What the value may be, beside a range.
enum class Values : uint8_t {
  kRange,
  kPointsToWin,  // one of the game's three
  kTeam,         // a team of the network set-up's list
  kOwnPlayer,    // the player whom the other machine sent as its own
};

struct Offer {
  int option;
  uint8_t when;
  int lowest, highest;
  Values values = Values::kRange;
};

constexpr int kHighestQuarterOnScreen = 10;  // the set-up's slider: 2 to 12 minutes
constexpr int kHighestFoulOut = 8;
constexpr int kHighestFoulFrequency = 9;
constexpr int kHighestPossession = 2;
constexpr int kHighestRematchOneOnOne = 2;

// The set-ups' rules and choices, the options screen and the rules screen over the match (whose
// style is fixed there, and whose one-on-one form has no fatigue), the controller screens, the
// end of a five-on-five game (play again or not) and the one-on-one victory (three rematches).
constexpr Offer kOffers[] = {
    {kOptionInjuries, kFive, 0, 1},
    {kOptionShotControl, kAlways, 0, 1},
    {kOptionOutOfBounds, kAlways, 0, 1},
    {kOptionBackcourt, kFive, 0, 1},
    {kOptionTraveling, kAlways, 0, 1},
    {kOptionGoaltending, kAlways, 0, 1},
    {kOptionThreeInKey, kFive, 0, 1},
    {kOptionFoulOut, kFive, 0, kHighestFoulOut},
    {kOptionFatigue, kFive, 0, 1},
    {kOptionStyle, kSetUp, 0, kStyleSimulation},
    {kOptionQuarter, kSetUpFive, 0, kHighestQuarterOnScreen},
    {kOptionSkill, kSetUp, 0, kSkillSuperstar},
    {kOptionDefensiveFouls, kAlways, 0, kHighestFoulFrequency},
    {kOptionCharging, kAlways, 0, kHighestFoulFrequency},
    {kOptionSlowMotion, kAlways, 0, 1},
    {kOptionShotClock, kFive, 0, 1},
    {kOptionInbound, kFive, 0, 1},
    {kOptionHalfCourt, kFive, 0, 1},
    {kOptionComputerAssist, kAlways, 0, 1},
    {kOptionMomentum, kAlways, 0, 1},
    {kOptionHomeTeam, kSetUpFive, 0, 0, Values::kTeam},
    {kOptionAwayTeam, kSetUp, 0, 0, Values::kTeam},
    {kOptionControllerSide, kAlways, kSideNone, kSideHome},
    {kOptionControllerPosition, kAlways, -1, 4},
    {kOptionNextPosition, kAlways, 0, 0},
    {kOptionPreviousPosition, kAlways, 0, 0},
    {kOptionAutoReplay, kAlways, 0, kHighestAutoReplay},
    {kOptionIllegalDefense, kFive, 0, 1},
    {kOptionFastPause, kMatch, 0, 1},
    {kOptionReferee, kFive, 0, 1},
    {kOptionSecondPlayer, kSetUpOne, 0, 0, Values::kOwnPlayer},
    {kOptionPossession, kSetUpOne | kMatchOne, 0, kHighestPossession},
    {kOptionPointsToWin, kSetUpOne, 0, 0, Values::kPointsToWin},
    {kOptionCourt, kSetUpOne, 1, 2},
    {kOptionRematch, kMatchFive, 0, 1},
    {kOptionRematch, kMatchOne, 0, kHighestRematchOneOnOne},
    {kOptionOutOfPlay, kSetUpFive | kMatch, 0, 1},
};

// By team number, as GAMESETUP keeps it.
std::atomic<bool> team_offered[UINT8_MAX + 1];

uint8_t Now() {
  const bool one_on_one = GAMESETUP.mpgamemodekey != 0;
  if (g_bInMatch) return one_on_one ? kMatchOne : kMatchFive;
  return one_on_one ? kSetUpOne : kSetUpFive;
}

bool IsOffered(const Offer& offer, int32_t value) {
  switch (offer.values) {
    case Values::kRange: return value >= offer.lowest && value <= offer.highest;
    case Values::kPointsToWin: return std::ranges::count(kPointsToWin, value) > 0;
    case Values::kTeam: return value >= 0 && value <= UINT8_MAX && team_offered[value];
    case Values::kOwnPlayer: return value == MATCHSETUP.network_away_player.PLAYERID;
  }
  return false;
}

}  // namespace

bool MP_GuestMaySet(int option, int32_t value, int32_t slot) {
  const bool of_slot = option >= kOptionControllerSide && option <= kOptionPreviousPosition;
  if (of_slot && (slot < kSlotsPerSide || slot >= kControllerSlotCount)) return false;
  const uint8_t now = Now();
  return std::ranges::any_of(kOffers, [&](const Offer& offer) {
    return offer.option == option && (offer.when & now) && IsOffered(offer, value);
  });
}

void MP_NoteTeamChoices() {
  for (int number = 0; number <= UINT8_MAX; ++number) {
    const SETEAM* team = se_teams_row(number);
    team_offered[number] = team && team->TEAMNUM == number &&
                           (team->TEAMCODE == kLeagueTeam || team->TEAMCODE == kHistoricalTeam);
  }
}
