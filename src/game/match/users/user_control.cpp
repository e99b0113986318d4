// The people at the controllers: each moves his player with the stick; on offence he holds the
// man with the ball, on defence the man nearest it or the one he switches to.
#include <algorithm>

#include "game/input/user_input.h"
#include "game/match/sim_state.h"
#include "game/state/match_setup.h"
#include "game/state/play_tables.h"
#include "game/state/user_record.h"

namespace {

constexpr int kSwitchLock = 20;
constexpr int kApexTicks = 24;             // from the jump to the top of it
constexpr int32_t kFoulReach = 5 * kFoot;  // a called foul is made from this near the ball

// While he holds play calling, a button calls the play assigned to it in place of what it does:
// the action that calls each of the eight assignments, on offence and on defence.
constexpr int kOffenceCalls[kUserPlays] = {kActionPass,      kActionShoot,           kActionPivot,
                                           kActionCrossover, kActionTurbo,           kActionDunk,
                                           kActionDrive,     kActionDirectPassSwitch};
constexpr int kDefenceCalls[kUserPlays] = {
    kActionJump,  kActionHandCheck, kActionSwitch,           kActionSteal,
    kActionTurbo, kActionFaceUp,    kActionDirectPassSwitch, kActionLastManBack};
// The defensive calls past the sets.
enum DefenceCall { kCallAutoSwitch = 5, kCallFoul, kCallDoubleTeam, kCallBoxOut };
// How Event_PlayCallText names a call.
enum CallCaption {
  kCaptionDoubleTeam,
  kCaptionFoul,
  kCaptionBoxOut,
  kCaptionAutoSwitch,
  kCaptionDefensiveSet = 6,
  kCaptionPlay,
  kCaptionDynamicSet,
};

bool Held(const USERREC& user, int action) { return user.input & (1u << action); }
bool Pressed(const USERREC& user, int action) {
  return (user.input & ~user.previous) & (1u << action);
}
bool Released(const USERREC& user, int action) {
  return (~user.input & user.previous) & (1u << action);
}

void Control(USERREC& user, int u, int id) {
  if (user.controlled == id) return;
  if (user.controlled >= 0 && Player(user.controlled).user == u + 1)
    Player(user.controlled).user = kComputerControlled;
  user.controlled = static_cast<int16_t>(id);
  if (id >= 0) Player(id).user = static_cast<int8_t>(u + 1);
}

// The stick: direction from the four bits, strength from the deflection nibbles.
void Stick(const USERREC& user, int32_t* x, int32_t* y) {
  const int deflect_x = (user.input >> 24) & 15, deflect_y = (user.input >> 28) & 15;
  const int sx = Held(user, kActionRight) - Held(user, kActionLeft);
  const int sy = Held(user, kActionUp) - Held(user, kActionDown);
  *x = sx * (deflect_x ? deflect_x : 15);
  *y = sy * (deflect_y ? deflect_y : 15);
}

void Move(const USERREC& user, ACTOR& actor) {
  int32_t sx, sy;
  Stick(user, &sx, &sy);
  int32_t top = (12 * kFoot + PLAYERS_Rating(actor, 11) * kFoot / 12) / kSecond;
  if (Held(user, kActionTurbo))
    actor.flags |= kActorTurbo;
  else
    actor.flags &= ~kActorTurbo;
  if (PLAYERS_Turbo(actor)) top = top * 6 / 5;
  const bool planted = CURRENTBALL->holder == actor.id && CURRENTBALL->state == kBallSet;
  const int32_t len = std::max<int32_t>(FMATH_Dist(sx, sy), 1);
  actor.vel[0] = planted ? 0 : sx * top / std::max<int32_t>(len, 15);
  actor.vel[1] = planted ? 0 : sy * top / std::max<int32_t>(len, 15);
  actor.target[0] = actor.pos[0];
  actor.target[1] = actor.pos[1];
}

int NearestToBall(int side) {
  const int32_t* at = CURRENTBALL->actor->pos;
  int best = -1;
  int32_t best_d = 1 << 30;
  for (int id = FirstOf(side); id < FirstOf(side) + 5; ++id) {
    if (Player(id).state >= kOffCourtState) continue;
    const int32_t d = Dist(Player(id).pos, at);
    if (d < best_d) best = id, best_d = d;
  }
  return best;
}

// The next man of the side, by distance from the ball, after the one he holds.
int NextDefender(int side, int current) {
  for (int step = 1; step <= 5; ++step) {
    const int id = FirstOf(side) + (current - FirstOf(side) + step) % 5;
    if (Player(id).state < kOffCourtState) return id;
  }
  return current;
}

void Offence(USERREC& user, ACTOR& actor) {
  BALLREC& ball = *CURRENTBALL;
  if (ball.holder != actor.id) return;
  const bool held = ball.state == kBallHeld || ball.state == kBallSet;
  if (!held) return;
  if (Pressed(user, kActionPass) || Pressed(user, kActionDirectPassSwitch)) {
    const int to = TEAMAI_BestReceiver(actor);
    if (to >= 0)
      TEAMAI_PassTo(actor, to);
    else if (ball.state == kBallSet)
      ball.state = kBallHeld;
    return;
  }
  if (ball.state == kBallSet) return;
  if (!USERS_ShotControl(actor)) {
    if (Pressed(user, kActionShoot) || Pressed(user, kActionDunk)) TEAMAI_Shoot(actor);
    return;
  }
  // With shot control he jumps on the press and lets go at the top of his jump.
  if (Pressed(user, kActionShoot) || Pressed(user, kActionDunk))
    actor.shotstate = 1;
  else if (Held(user, kActionShoot) || Held(user, kActionDunk))
    ++actor.shotstate;
  if ((Released(user, kActionShoot) || Released(user, kActionDunk)) && actor.shotstate > 0) {
    const int off = std::abs(actor.shotstate - kApexTicks);
    SIM.shotbonus = static_cast<int16_t>(off <= 3 ? 60 : -12 * off);
    actor.shotstate = 0;
    TEAMAI_Shoot(actor);
  }
}

// His controller's assignments, which the play screens may have changed since the last call.
void TakeAssignments(USERREC& user) {
  if (!user.slot) return;
  std::copy_n(user.slot->OFFPLAY, kUserPlays, user.offplay);
  std::copy_n(user.slot->DEFPLAY, kUserPlays, user.defplay);
  std::copy_n(user.slot->PLAYNUM, kUserPlays, user.playnum);
}

// The play of an offensive set that he called: its number in the set, or one the match picks.
void CallOffence(const USERREC& user, int u, int n) {
  const int set = user.offplay[n];
  if (set >= kOffensiveSets) return;
  const OFFENSIVESET& chosen = PLAYTABLES.set[set];
  if (chosen.count <= 0) return;
  const int number = user.playnum[n];
  const int pick = number > 0 && number <= chosen.count ? number - 1 : Draw(chosen.count);
  TEAMAI_SetPlay(chosen.first + pick);
  // The sets of one play each are named as one-on-one moves: iso, post-up, pick.
  if (set >= kChoosableOffensiveSets)
    MATCHEVENT_Raise(kEventPlayCallText, u, kCaptionDynamicSet, kOffensiveSets - set);
  else
    MATCHEVENT_Raise(kEventPlayCallText, u, kCaptionPlay, set, pick);
}

void CallDefence(const USERREC& user, int u, int n) {
  const int call = user.defplay[n];
  TEAMREC& team = TEAMRECS[user.side];
  switch (call) {
    case kCallAutoSwitch:
      team.strategy.defset = kDefensiveSets;  // the team's own choice again
      MATCHEVENT_Raise(kEventPlayCallText, u, kCaptionAutoSwitch);
      return;
    case kCallFoul:
      SIM.foulcall[user.side] = 1;
      MATCHEVENT_Raise(kEventPlayCallText, u, kCaptionFoul);
      return;
    case kCallDoubleTeam:
      SIM.doublecall[user.side] = 1;
      MATCHEVENT_Raise(kEventPlayCallText, u, kCaptionDoubleTeam);
      return;
    case kCallBoxOut:
      team.strategy.boxout = team.strategy.boxout == 2 ? 1 : 2;
      MATCHEVENT_Raise(kEventPlayCallText, u, kCaptionBoxOut);
      return;
    default:
      if (call >= kDefensiveSets) return;
      team.strategy.defset = static_cast<uint8_t>(call);
      MATCHEVENT_Raise(kEventPlayCallText, u, kCaptionDefensiveSet, call);
  }
}

// With play calling held, the buttons call plays and do nothing else this tick.
void CallPlays(USERREC& user, int u) {
  if (!Held(user, kActionPlayCalling)) return;
  const bool offence = SIM.offence == user.side;
  const int* calls = offence ? kOffenceCalls : kDefenceCalls;
  uint32_t mask = 0;
  for (int n = 0; n < kUserPlays; ++n) mask |= 1u << calls[n];
  for (int n = 0; n < kUserPlays; ++n) {
    if (!Pressed(user, calls[n])) continue;
    TakeAssignments(user);
    if (offence)
      CallOffence(user, u, n);
    else
      CallDefence(user, u, n);
  }
  user.input &= ~mask;
  user.previous &= ~mask;
}

// A called foul is made by the nearest defender as soon as he can reach the man with the ball.
void FoulOnCall() {
  if (SIM.offence < 0 || !SIM.foulcall[1 - SIM.offence]) return;
  const BALLREC& ball = *CURRENTBALL;
  if (ball.holder < 0 || ball.state != kBallHeld || SideOfObject(ball.holder) != SIM.offence)
    return;
  ACTOR& holder = Player(ball.holder);
  int32_t distance;
  const int fouler = TEAMAI_NearestDefender(holder, &distance);
  if (fouler < 0 || distance > kFoulReach) return;
  SIM.foulcall[1 - SIM.offence] = 0;
  REF_CallFoul(kRulingDefensiveFoul, fouler, holder.id, 0);
}

void Defence(USERREC& user, int u) {
  if (user.switchlock > 0) --user.switchlock;
  const bool asked = Pressed(user, kActionSwitch) || Pressed(user, kActionDirectPassSwitch);
  if (asked && user.switchlock == 0) {
    Control(user, u, NextDefender(user.side, user.controlled));
    user.switchlock = kSwitchLock;
  } else if (user.controlled < 0 || SideOfObject(user.controlled) != user.side) {
    Control(user, u, NearestToBall(user.side));
  }
  if (user.controlled < 0) return;
  ACTOR& actor = Player(user.controlled);
  BALLREC& ball = *CURRENTBALL;
  if (Pressed(user, kActionSteal) && ball.holder >= 0 && ball.state == kBallHeld &&
      Dist(actor.pos, Player(ball.holder).pos) < 4 * kFoot) {
    // A reach: a steal, a foul, or nothing.
    ACTOR& holder = Player(ball.holder);
    if (GAMESETUP.deffouls && Chance(GAMESETUP.deffouls * 20)) {
      REF_CallFoul(kRulingDefensiveFoul, actor.id, holder.id, 0);
    } else if (Chance(120 + PLAYERS_Rating(actor, 4) * 3 - PLAYERS_Rating(holder, 8) * 2)) {
      STATS_Turnover(holder);
      STATS_Add(actor, kStatSteals);
      ++TEAMRECS[actor.side].counter[kTeamSteals];
      MATCHEVENT_Raise(kEventSteal, actor.id);
      TEAMAI_NewPossession(actor.side);
      BALL_Give(actor.id);
    }
  }
}

}  // namespace

void USERS_Setup() {
  for (int u = 0; u < kMatchUsers; ++u) {
    USERREC& user = USERS[u];
    user.controlled = -1;
    user.input = user.previous = 0;
    user.switchlock = 0;
    user.tonight = {};
    user.ticks = 0;
    user.slot = &MATCHSETUP.slots[u];
    TakeAssignments(user);
    const uint8_t side = GAMESETUP.ctrlside[u];
    user.side = static_cast<int16_t>(side == kSideHome ? 0 : side == kSideAway ? 1 : -1);
    user.position = GAMESETUP.ctrlpos[u];
    if (user.side < 0) continue;
    ++TEAMRECS[user.side].humancontrollers;
    const int place = user.position >= 0 && user.position < 5 ? user.position : 4;
    int id = FirstOf(user.side) + place;
    if (Player(id).state >= kOffCourtState) id = FirstOf(user.side);
    if (Player(id).user > kComputerControlled) continue;
    Control(user, u, id);
  }
}

void USERS_Read(const uint32_t input[]) {
  for (int u = 0; u < kMatchUsers; ++u) {
    USERS[u].previous = USERS[u].input;
    USERS[u].input = USERS[u].side >= 0 ? input[u] : 0;
  }
}

int USERS_CallButton(bool offence, int n) { return (offence ? kOffenceCalls : kDefenceCalls)[n]; }

bool USERS_Controls(const ACTOR& actor) { return actor.user > kComputerControlled; }

bool USERS_Pressed(int user, int action) { return Pressed(USERS[user], action); }

namespace {

// The controller slot of a user's player: the profile's settings, or kAsGameSetting.
const ControllerSlot* SlotOf(const ACTOR& actor) {
  if (actor.user <= kComputerControlled || actor.user > kMatchUsers) return nullptr;
  return USERS[actor.user - 1].slot;
}

}  // namespace

bool USERS_ShotControl(const ACTOR& actor) {
  const ControllerSlot* slot = SlotOf(actor);
  if (!slot) return false;
  return slot->SHOTCTRL == kAsGameSetting ? GAMESETUP.shotcontrol != 0 : slot->SHOTCTRL != 0;
}

int USERS_SkillLevel(const ACTOR& actor) {
  const ControllerSlot* slot = SlotOf(actor);
  if (!slot || slot->SKILLLEVEL < kSkillRookie || slot->SKILLLEVEL > kSkillSuperstar)
    return GAMESETUP.skill;
  return slot->SKILLLEVEL;
}

void USERS_GiveBall(int id) {
  const int side = SideOfObject(id);
  for (int u = 0; u < kMatchUsers; ++u) {
    USERREC& user = USERS[u];
    if (user.side != side) continue;
    // The user who held the passer, or the side's first, takes the man with the ball.
    if (user.controlled >= 0 && SideOfObject(user.controlled) == side &&
        CURRENTBALL->passer != user.controlled && user.controlled != CURRENTBALL->lastholder) {
      bool another = false;
      for (int v = 0; v < kMatchUsers; ++v)
        another |= v != u && USERS[v].side == side && USERS[v].controlled >= 0 &&
                   USERS[v].controlled == CURRENTBALL->passer;
      if (another) continue;
    }
    Control(user, u, id);
    return;
  }
}

void USERS_Tick() {
  for (int u = 0; u < kMatchUsers; ++u) {
    USERREC& user = USERS[u];
    if (user.side < 0) continue;
    CallPlays(user, u);
    if (SIM.offence == user.side) {
      if (user.controlled < 0 || SideOfObject(user.controlled) != user.side)
        Control(user, u, NearestToBall(user.side));
    } else {
      Defence(user, u);
    }
    if (user.controlled < 0) continue;
    ACTOR& actor = Player(user.controlled);
    Move(user, actor);
    if (SIM.offence == user.side) Offence(user, actor);
  }
  if (!MATCHGLOBALS.stoppage) FoulOnCall();
}
