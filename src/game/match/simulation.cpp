#include "game/match/simulation.h"
#include "game/base/network_game.h"

#include <algorithm>
#include <cstring>

#include "game/animation/animation.h"
#include "game/audio/hooks/match_hooks.h"
#include "game/match/rules/referee_signals.h"
#include "game/match/saved/saved_match.h"
#include "game/match/sim_state.h"
#include "game/render/effects/flash.h"
#include "game/render/effects/shake.h"
#include "game/state/match_setup.h"
#include "game/state/play_tables.h"
#include "game/state/user_record.h"

namespace {

constexpr uint8_t kThirtySecondQuarter = 11;
constexpr int kTimeoutsPerGame = 7;

ACTOR court_actors[kFirstBallObject + kMaxBalls + 1];
ACTOR roster_actors[kRosterActorSlots];

int32_t QuarterTicks() {
  if (GAMESETUP.quarter == kThirtySecondQuarter) return MatchSeconds(30);
  return MatchSeconds(60 * (GAMESETUP.quarter + 2));
}

bool IsOneOnOne() { return GAMESETUP.oneonone || GAMESETUP.mode == kModeOneOnOne; }

// The pre-match line-up, when it names each roster index once; else the roster's order.
void SetLineup(TEAMREC& team, const int16_t* lineup, int count) {
  bool seen[kMatchRosterSize] = {};
  bool sound = true;
  for (int i = 0; i < count && sound; ++i) {
    sound = lineup[i] >= 0 && lineup[i] < count && !seen[lineup[i]];
    if (sound) seen[lineup[i]] = true;
  }
  for (int i = 0; i < kMatchRosterSize; ++i)
    team.lineup.index[i] = static_cast<int16_t>(i < count ? (sound ? lineup[i] : i) : -1);
}

void PutOnCourt(ACTOR& actor, TEAMREC& team, int roster) {
  SEPLAYER* player = team.players[roster];
  actor.player = player;
  actor.rosterslot = static_cast<int16_t>(roster);
  actor.number = player->NUMBER;
  std::memcpy(actor.name, player->NAME, sizeof actor.name);
  actor.name[sizeof actor.name - 1] = 0;
  actor.team = team.teamid;
  actor.heightfactor = static_cast<uint16_t>((player->HEIGHT << 16) / 78);
  actor.sizefactor = PLAYERS_SizeFactor(*player);
  actor.weight = player->WEIGHT;
  actor.state = kStateSetUp;
  actor.energy = BOXSCORE[team.side * kMatchRosterSize + roster].energy;
  actor.meter2 = kMeterFull;
  actor.flags &= ~kActorTurbo;
  actor.statsflag = 0;
  team.actors[roster] = &actor;
}

void SetUpTeam(int side) {
  TEAMREC& team = TEAMRECS[side];
  const bool home = side == 0;
  MatchSide& roster = home ? MATCHSETUP.home : MATCHSETUP.away;
  team = {};
  team.teamid = home ? MATCHSETUP.exhibhome : MATCHSETUP.exhibaway;
  team.side = static_cast<int16_t>(side);
  team.firstplayer = static_cast<int16_t>(FirstOf(side));
  team.row = home ? &MATCHSETUP.home_team : &MATCHSETUP.away_team;
  team.rostercount = std::clamp<int16_t>(roster.player_count, 0, kMatchRosterSize);
  team.timeouts = team.fulltimeouts = kTimeoutsPerGame;
  team.direction = home ? 1 : -1;
  team.currentplay = -1;
  team.strategy.side = side;
  team.strategy.autosubs = 1;
  // Until a user chooses, the team picks its own sets, offensive and defensive.
  team.strategy.offset = kChoosableOffensiveSets;
  team.strategy.defset = kDefensiveSets;
  for (int i = 0; i < team.rostercount; ++i) {
    team.players[i] = &roster.players[i];
    ACTOR& bench = roster_actors[side * kMatchRosterSize + i];
    bench = {};
    bench.id = static_cast<int16_t>(side * kMatchRosterSize + i);
    bench.side = static_cast<uint8_t>(side);
    bench.player = &roster.players[i];
    bench.rosterslot = static_cast<int16_t>(i);
    bench.state = kStateBench;
    ACTORTABLE[side * kMatchRosterSize + i] = &bench;
    BOXSCORE[side * kMatchRosterSize + i].energy = kEnergyFull;
  }
  ACTORROSTERCOUNT[side] = team.rostercount;
  SetLineup(team, home ? MATCHSETUP.home_lineup : MATCHSETUP.away_lineup, team.rostercount);
}

void SetUpActors() {
  for (int id = 0; id < kPlayersOnCourt; ++id) {
    ACTOR& actor = court_actors[id];
    actor = {};
    actor.id = static_cast<int16_t>(id);
    actor.slot = static_cast<int16_t>(id);
    actor.kind = kActorPlayer;
    actor.side = static_cast<uint8_t>(SideOfObject(id));
    actor.user = kComputerControlled;
    actor.guardindex = static_cast<int16_t>(id < 5 ? id + 5 : id - 5);
    actor.cliprate = 208 + (DrawGame() & 127);
    actor.trackyaw = actor.trackpitch = kNoTracking;
    ACTOR_Object(id) = &actor;
    TEAMREC& team = TEAMRECS[actor.side];
    const int place = id - FirstOf(actor.side);
    const int roster = team.lineup.index[place];
    if (roster >= 0) {
      PutOnCourt(actor, team, roster);
      BOXSCORE[actor.side * kMatchRosterSize + roster].started = 1;
    } else {
      actor.state = kStateBench;
      actor.slot = kFirstBallObject + 1;  // not drawn
    }
  }
  // The match-ups are solved: each guards his opposite.
  MATCHEVENT_Raise(kEventNop5);
  MATCHEVENT_Raise(kEventNop6);
  for (int b = 0; b < kMaxBalls; ++b) {
    ACTOR& ball = court_actors[kFirstBallObject + b];
    ball = {};
    ball.id = static_cast<int16_t>(kFirstBallObject + b);
    ball.slot = ball.id;
    ball.kind = kActorBall;
    ball.user = kNotControllable;
    ball.state = b == 0 ? 0 : kOffCourtState;
    ACTOR_Object(kFirstBallObject + b) = &ball;
    BALLS[b] = {};
    BALLS[b].actor = &ball;
    BALLS[b].holder = BALLS[b].lastholder = BALLS[b].passer = kNobody;
    BALLS[b].possession = -1;
  }
  CURRENTBALL = &BALLS[0];
  ACTOR& referee = court_actors[kRefereeObject];
  referee = {};
  referee.id = kRefereeObject;
  referee.kind = kActorReferee;
  referee.user = kNotControllable;
  referee.slot = GAMESETUP.referee ? kRefereeObject : kFirstBallObject + 1;
  referee.state = GAMESETUP.referee ? 0 : kOffCourtState;
  ACTOR_Object(kRefereeObject) = &referee;
  REF_Place(&referee);
}

// One-on-one: the chosen player of each side alone on the court.
void SetUpOneOnOne() {
  const int16_t chosen[2] = {GAMESETUP.oneononeplr2, GAMESETUP.oneononeplr1};
  for (int side = 0; side < 2; ++side) {
    TEAMREC& team = TEAMRECS[side];
    int roster = 0;
    for (int i = 0; i < team.rostercount; ++i)
      if (team.players[i]->PLAYERID == chosen[side]) roster = i;
    for (int place = 0; place < 5; ++place) {
      ACTOR& actor = Player(FirstOf(side) + place);
      if (place == 0 && team.rostercount > 0) {
        for (int i = 0; i < kMatchRosterSize; ++i)
          BOXSCORE[side * kMatchRosterSize + i].started = 0;
        PutOnCourt(actor, team, roster);
        BOXSCORE[side * kMatchRosterSize + roster].started = 1;
      } else {
        actor.state = kStateBench;
        actor.slot = kFirstBallObject + 1;
      }
    }
    std::swap(team.lineup.index[0], team.lineup.index[std::max(0, roster)]);
  }
  Player(0).guardindex = 5;
  Player(5).guardindex = 0;
}

// A saved match's moment: its period begins as any does, with its points on the board and the
// time left on the clock. False when the match starts afresh.
bool StartAtMoment() {
  MatchMoment& moment = MATCH_ResumeMoment();
  const MatchMoment at = moment;
  moment = {};
  if (!at.set || IsOneOnOne()) return false;
  MatchGlobals& g = MATCHGLOBALS;
  for (int side = 0; side < 2; ++side) {
    TEAMREC& team = TEAMRECS[side];
    team.score = 0;
    for (size_t period = 0; period < std::size(at.periodscore[side]); ++period) {
      team.periodscore[period] = at.periodscore[side][period];
      team.score = static_cast<int16_t>(team.score + at.periodscore[side][period]);
    }
  }
  for (int side = 0; side < 2; ++side)
    TEAMRECS[side].lead = static_cast<int16_t>(TEAMRECS[side].score - TEAMRECS[1 - side].score);
  g.period = at.period;
  g.overtimes = at.overtimes;
  g.possessionarrow = at.ball;
  REF_StartPeriod();
  REF_SetClock(std::min(at.gameclock, g.periodlength));
  return true;
}

uint32_t Mix(uint32_t hash, uint32_t value) {
  hash ^= value;
  return hash * 16777619u;
}

}  // namespace

void MATCH_Setup() {
  MATCHEVENT_ClearCounts();
  MP_ClearCounter();
  SIM = {};
  MATCHGLOBALS = {};
  for (auto& line : BOXSCORE) line = {};
  for (int side = 0; side < 2; ++side) SetUpTeam(side);
  SetUpActors();
  MatchGlobals& g = MATCHGLOBALS;
  g.periodlength = QuarterTicks();
  g.gameclock = g.periodstart = g.periodlength;
  g.shotclock = -1;
  g.team = &TEAMRECS[0];
  g.other = &TEAMRECS[1];
  g.inbounder = -1;
  g.freethrow.shooter = -1;
  g.foul.player = g.foul.fouled = -1;
  g.foullimit = 5;
  g.framelength = 1;
  g.crowdlevel = 40;
  g.situationplayer = -1;
  GAMESETUP.refereeactive = GAMESETUP.referee ? 5 : 11;
  SIM.offence = -1;
  SIM.rebounder = SIM.assister = SIM.passsteal = -1;
  SIM.lastshownsecond = static_cast<int16_t>(g.gameclock / kSecond);
  if (IsOneOnOne()) {
    SetUpOneOnOne();
    g.periodlength = g.gameclock = 0;
  }
  if (GAMESETUP.practice || GAMESETUP.mode == kModePractice) g.statsoff = 1;
  USERS_Setup();
  MatchHookViews& views = HOOKS_Views();
  views.expression = FACE_PlayExpression;
  views.flash_start = FLASH_Start;
  views.flash_stop = FLASH_Stop;
  views.shake_start = Shake_Start;
  views.shake_hold = Shake_Hold;
  views.shake_release = Shake_Release;
  REF_FillHookViews();
  // A match entered again (one-on-one's rematch) opens its sound without the start's key press.
  MATCHEVENT_Raise(GAMESETUP.restart ? kEventMatchRestart : kEventMatchStart);
  HOOKS_ResetRating();
  if (StartAtMoment()) return;
  MATCHEVENT_Raise(kEventStartQuarterFirst);
  REF_StartPeriod();
}

void MATCH_Tick(const MatchInput input[kMatchUsers]) {
  if (MATCH_IsOver()) return;
  MatchGlobals& g = MATCHGLOBALS;
  ++g.tick;
  if (g.shake > 0) --g.shake;
  USERS_Read(input);
  MATCHEVENT_Raise(kEventAudioTick);
  MATCHEVENT_Raise(kEventNop2);
  if (g.stoppage) {
    REF_Stoppage();
    PLAYERS_Move();
    BALL_Fall();
  } else {
    TEAMAI_Tick();
    USERS_Tick();
    PLAYERS_Move();
    BALL_Tick();
    REF_Tick();
  }
  REF_Follow(ACTOR_Object(kRefereeObject));
  PLAYERS_Drain();
  g.checkvalue = MATCH_CheckValue();
}

bool MATCH_DunkInFlight() {
  return CURRENTBALL->state == kBallShot && CURRENTBALL->shotkind == kDunk;
}

bool MATCH_IsOver() { return MATCHGLOBALS.period == kGameOverPeriod || MATCHGLOBALS.matchover; }

uint32_t MATCH_CheckValue() {
  const MatchGlobals& g = MATCHGLOBALS;
  uint32_t hash = 2166136261u;
  // The second stream is the presentation's, which two machines of a network game need not share.
  for (uint32_t value : {static_cast<uint32_t>(g.gameclock), static_cast<uint32_t>(g.shotclock),
                         g.tick, static_cast<uint32_t>(g.period), static_cast<uint32_t>(g.stoppage),
                         GAMESETUP.seed, static_cast<uint32_t>(MP_GetCounter())})
    hash = Mix(hash, value);
  // The rules that both play by.
  const GameSetup& s = GAMESETUP;
  for (uint8_t rule :
       {s.injuries,   s.shotcontrol, s.oob,       s.backcourt, s.traveling, s.goaltending,
        s.threeinkey, s.foulout,     s.fatigue,   s.style,     s.quarter,   s.skill,
        s.deffouls,   s.charging,    s.shotclock, s.inbound,   s.halfcourt, s.illegaldefense,
        s.momentum,   s.compassist})
    hash = Mix(hash, rule);
  for (int id = 0; id < kFirstBallObject + 1; ++id) {
    const ACTOR& actor = *ACTOR_Object(id);
    for (int axis = 0; axis < 3; ++axis) hash = Mix(hash, static_cast<uint32_t>(actor.pos[axis]));
    hash = Mix(hash, static_cast<uint32_t>(actor.state << 16 | (actor.energy & 0xFFFF)));
    hash = Mix(hash, static_cast<uint32_t>(actor.flags << 16 | (actor.meter2 & 0xFFFF)));
  }
  const BALLREC& ball = *CURRENTBALL;
  hash = Mix(hash, static_cast<uint32_t>(ball.state << 24 | (ball.holder & 0xFFFF)));
  for (const TEAMREC& team : TEAMRECS)
    hash = Mix(hash, static_cast<uint32_t>(team.score << 16 | team.fouls));
  return hash;
}

void THREEPOINT_Run() {}
