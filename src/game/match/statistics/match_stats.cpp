// The box score as the match goes: each player's codes by period and for the game, time on court,
// the team counters and a shot record for every field-goal attempt.
#include <algorithm>

#include "game/match/sim_state.h"
#include "game/state/user_record.h"

namespace {

int Block() { return std::min<int>(MATCHGLOBALS.period, kBoxScorePeriods - 1); }
bool OneOnOne() { return GAMESETUP.oneonone || GAMESETUP.mode == kModeOneOnOne; }

// The user who holds the player, when one does.
USERREC* UserOf(const ACTOR& actor) {
  if (actor.user <= kComputerControlled) return nullptr;
  return &USERS[actor.user - 1];
}

}  // namespace

void STATS_Add(const ACTOR& actor, int code, int value) {
  if (MATCHGLOBALS.statsoff || actor.player == nullptr) return;
  STATLINE& line = LineOf(actor);
  line.value[Block()][code] = static_cast<int16_t>(line.value[Block()][code] + value);
  line.value[kBoxScoreGame][code] = static_cast<int16_t>(line.value[kBoxScoreGame][code] + value);
  if (USERREC* user = UserOf(actor)) {
    TeamTotals& t = user->tonight;
    switch (code) {
      case kStatFieldGoalsMade: t.GOALS += value; break;
      case kStatFieldGoalsAttempted: t.SHOTS += value; break;
      case kStatThreesMade: t.GOALS3 += value; break;
      case kStatThreesAttempted: t.SHOTS3 += value; break;
      case kStatFreeThrowsMade: t.FTMADE += value; break;
      case kStatFreeThrowsAttempted: t.FTATT += value; break;
      case kStatBlocks: t.BLOCKS += value; break;
      case kStatOffensiveRebounds: t.REBOUNDS += value; break;
      case kStatAssists: t.ASSISTS += value; break;
      case kStatFouls: t.FOULS += value; break;
      case kStatSteals: t.STEALS += value; break;
      case kStatDefensiveRebounds: t.DEFREBS += value; break;
      case kStatTurnovers: t.TURNOVERS += value; break;
      case kStatPoints: t.PTSFOR += value; break;
      default: break;
    }
  }
}

void STATS_FieldGoal(const ACTOR& shooter, int points, bool made) {
  STATS_Add(shooter, kStatFieldGoalsAttempted);
  STATS_Add(shooter, points == 3 ? kStatThreesAttempted : kStatTwosAttempted);
  if (!made) return;
  STATS_Add(shooter, kStatFieldGoalsMade);
  STATS_Add(shooter, points == 3 ? kStatThreesMade : kStatTwosMade);
  TEAMREC& team = TEAMRECS[shooter.side];
  if (team.shotcount > 0) team.shots[team.shotcount - 1].flags |= kShotMade;
}

void STATS_Score(int side, int points, const ACTOR& scorer) {
  // One-on-one counts a basket as one and a three as two.
  const int counted = OneOnOne() && points > 1 ? points - 1 : points;
  STATS_Add(scorer, kStatPoints, counted);
  TEAMREC& team = TEAMRECS[side];
  TEAMREC& other = TEAMRECS[1 - side];
  team.score = static_cast<int16_t>(team.score + counted);
  const int period = std::min<int>(MATCHGLOBALS.period, kOvertimePeriod + 3);
  team.periodscore[period] = static_cast<int16_t>(team.periodscore[period] + counted);
  team.run = static_cast<uint16_t>((team.run & ~kRunShown) + counted);
  other.run = 0;
  team.lastscore = static_cast<uint32_t>(MATCHGLOBALS.gameclock);
  team.lead = static_cast<int16_t>(team.score - other.score);
  other.lead = static_cast<int16_t>(-team.lead);
  team.counter[kTeamLargestLead] = std::max<int16_t>(team.counter[kTeamLargestLead], team.lead);
  if (!BOXSCORE[side * kMatchRosterSize + scorer.rosterslot].started)
    team.benchpoints = static_cast<int16_t>(team.benchpoints + counted);
  if (points > 1 && DistanceToBasket(scorer, side) < 8 * kFoot)
    team.counter[kTeamPaintPoints] += static_cast<int16_t>(counted);
  if (SIM.fastbreak) team.counter[kTeamFastBreakPoints] += static_cast<int16_t>(counted);
  if (SIM.secondchance) team.counter[kTeamSecondChancePoints] += static_cast<int16_t>(counted);
  if (SIM.offturnover) team.counter[kTeamPointsOffTurnovers] += static_cast<int16_t>(counted);
  // Momentum: the hot hand warms with makes.
  for (int id = FirstOf(side); id < FirstOf(side) + 5; ++id)
    Player(id).rating[3] = static_cast<int16_t>(std::min(40, (team.run & ~kRunShown) * 5));
  for (int id = FirstOf(1 - side); id < FirstOf(1 - side) + 5; ++id) Player(id).rating[3] = 0;
  for (int u = 0; u < kMatchUsers; ++u) {
    if (USERS[u].side == 1 - side) USERS[u].tonight.PTSAGST += counted;
  }
  MATCHEVENT_Raise(kEventShotScored, side, scorer.id, points);
  if (OneOnOne() && team.score >= GAMESETUP.ptstowin && GAMESETUP.ptstowin > 0) {
    MATCHGLOBALS.matchstop = kStopEndOfGame;
    MATCHGLOBALS.lastperiod = MATCHGLOBALS.period;
    MATCHEVENT_Raise(kEventEndOfGame);
    MATCHGLOBALS.period = kGameOverPeriod;
  }
}

void STATS_RecordShot(const ACTOR& shooter, int points, bool made) {
  TEAMREC& team = TEAMRECS[shooter.side];
  if (MATCHGLOBALS.statsoff || team.shotcount >= kMaxShotRecords) return;
  SHOTRECORD& shot = team.shots[team.shotcount++];
  // Seen from the basket attacked, so that both halves chart alike: y along the court, x across.
  shot.y = static_cast<int16_t>(shooter.pos[0] * team.direction / kPositionOne);
  shot.x = static_cast<int16_t>(shooter.pos[1] * team.direction / kPositionOne);
  shot.clock = static_cast<int16_t>(MATCHGLOBALS.gameclock / kSecond);
  shot.shooter = shooter.rosterslot;
  shot.period = static_cast<uint8_t>(std::min<int>(MATCHGLOBALS.period, kOvertimePeriod));
  shot.flags = static_cast<uint8_t>((points == 3 ? kShotThree : 0) | (made ? kShotMade : 0));
}

void STATS_Rebound(const ACTOR& actor, bool offensive) {
  STATS_Add(actor, kStatRebounds);
  STATS_Add(actor, offensive ? kStatOffensiveRebounds : kStatDefensiveRebounds);
  TEAMREC& team = TEAMRECS[actor.side];
  ++team.counter[kTeamRebounds];
  if (offensive) ++team.counter[kTeamOffensiveRebounds];
}

void STATS_Turnover(const ACTOR& actor) {
  ++TEAMRECS[actor.side].counter[kTeamTurnovers];
  STATS_Add(actor, kStatTurnovers);
  MATCHEVENT_Raise(kEventPlayerExpression, actor.id);
  MATCHEVENT_Raise(kEventGotBall, actor.side, actor.id,
                   actor.side * kMatchRosterSize + actor.rosterslot);
}

void STATS_CountTime() {
  if (!SIM.clockran) return;
  for (int id = 0; id < kPlayersOnCourt; ++id) {
    const ACTOR& actor = Player(id);
    if (actor.player == nullptr || (actor.state >= kOffCourtState)) continue;
    STATLINE& line = LineOf(actor);
    ++line.ticks[Block()];
    ++line.ticks[kBoxScoreGame];
    if (USERREC* user = UserOf(actor)) ++user->ticks;
  }
}

void STATS_ChangePossession(int side) {
  TEAMREC& team = TEAMRECS[side];
  team.lastonball = CURRENTBALL->lastholder;
}
