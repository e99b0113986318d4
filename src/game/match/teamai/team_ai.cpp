// The computer's side of a possession: where the five of each side go, and what the man with the
// ball does: bring it up, run the play, pass, drive or shoot. Defenders contest, block and steal.
#include <algorithm>

#include "game/match/sim_state.h"
#include "game/state/play_tables.h"

namespace {

constexpr int32_t kOpen = 6 * kFoot;
constexpr int32_t kTight = 3 * kFoot;
constexpr int kMinDecision = 12;

// Spots of a half-court set, as a play key: along the court from half court, and across.
constexpr PLAYKEY kSpots[kPlayers] = {
    {330, -40},   // centre: the low post
    {250, 120},   // power forward: the high post, right elbow
    {300, -180},  // small forward: the left wing
    {260, 170},   // shooting guard: the right wing
    {130, 0},     // point guard: the top
};

// A play key of a side's half, as a position.
void KeyToPosition(int side, PLAYKEY key, int32_t out[2]) {
  const int dir = TEAMRECS[side].direction;
  out[0] = dir * key.y * kPositionOne;
  out[1] = dir * key.x * kPositionOne;
}

// Where the offence's player at `place` goes: his path in the running play, or his spot.
void OffenceSpot(int side, int place, int32_t out[2]) {
  TEAMREC& team = TEAMRECS[side];
  PLAYKEY key = kSpots[place];
  if (team.currentplay >= 0 && team.currentplay < kOffensivePlays) {
    const OFFENSIVEPLAY& play = PLAYTABLES.play[team.currentplay];
    const int step = std::clamp<int>(team.playstep, 0, kMaxPlaySteps - 1);
    key = play.path[4 - place][step];
    if (key.y == 0 && key.x == 0) key = kSpots[place];
  }
  KeyToPosition(side, key, out);
}

void AdvancePlay(int side) {
  TEAMREC& team = TEAMRECS[side];
  if (team.currentplay < 0) return;
  const OFFENSIVEPLAY& play = PLAYTABLES.play[team.currentplay];
  const int step = std::clamp<int>(team.playstep, 0, kMaxPlaySteps - 1);
  int duration = play.step[step].duration;
  if (duration == kPlayEnd) {
    team.currentplay = -1;
    return;
  }
  if (duration < 0) duration = 100;
  if (++team.playtime >= PLAY_DurationToTicks(duration)) {
    team.playtime = 0;
    if (++team.playstep >= kMaxPlaySteps || play.step[team.playstep].duration == kPlayEnd)
      team.currentplay = -1;
  }
}

void CallPlay(int side) {
  TEAMREC& team = TEAMRECS[side];
  team.currentplay = -1;
  int set = team.strategy.offset;
  // The automatic choice, and any set past those that a team may choose, picks by the team.
  if (set >= kChoosableOffensiveSets) set = team.teamid % kChoosableOffensiveSets;
  const OFFENSIVESET& chosen = PLAYTABLES.set[std::max(0, set)];
  if (chosen.count <= 0) return;
  const int play = chosen.first + Draw(chosen.count);
  if (play >= 0 && play < kOffensivePlays) TEAMAI_SetPlay(play);
}

// Expected points a thousand of a shot from where he stands.
int ShotValue(const ACTOR& actor, int* chance) {
  int points = 2;
  *chance = TEAMAI_ShotChance(actor, &points);
  // A three is worth less to him than its points: the long miss gives the other side a break.
  return points == 3 ? *chance * 27 / 10 : *chance * points;
}

int BestReceiver(const ACTOR& holder, int* value) {
  int best = -1;
  *value = 0;
  for (int id = FirstOf(holder.side); id < FirstOf(holder.side) + 5; ++id) {
    const ACTOR& mate = Player(id);
    if (id == holder.id || mate.state >= kOffCourtState) continue;
    // Once over half court the ball may not go back.
    if (SIM.frontcourt && !PLAYERS_InFrontcourt(mate.pos, holder.side) && !PLAYERS_OneOnOne())
      continue;
    int chance = 0;
    int v = ShotValue(mate, &chance) + PLAYERS_Rating(mate, 9) * 2 + Draw(200);
    if (Dist(mate.pos, holder.pos) > 40 * kFoot) v -= 400;
    if (v > *value) best = id, *value = v;
  }
  return best;
}

void Shoot(ACTOR& holder) {
  int points = 2;
  int chance = std::clamp(TEAMAI_ShotChance(holder, &points) + SIM.shotbonus, 20, 980);
  SIM.shotbonus = 0;
  const int32_t distance = DistanceToBasket(holder, holder.side);
  int kind = distance < 4 * kFoot ? kLayup : kJumpShot;
  if (kind == kLayup && holder.player->ratings.DNKABILITY > 50 + Draw(50)) kind = kDunk;
  if (kind == kJumpShot && distance < 10 * kFoot && holder.player->POSITION <= kPowerForward)
    kind = kHook;
  int32_t d_distance = 0;
  const int defender = TEAMAI_NearestDefender(holder, &d_distance);
  holder.state = kStateShoot;
  holder.shotstate = kShotReleased;
  MATCHEVENT_Raise(kEventShotAttempt, holder.id, points == 3 ? 3 : kind == kDunk ? 2 : 1);
  MATCHEVENT_Raise(kEventSlam, kind == kDunk ? 2 : kind, holder.id);
  MATCHEVENT_Raise(kEventShotRelease, 0);
  MATCHEVENT_Raise(kEventShooterExpression, holder.id);
  STATS_RecordShot(holder, points, false);
  SIM.shotfouled = -1;
  BALLREC& ball = *CURRENTBALL;
  BALL_Shoot(holder.id, kind, points, chance);
  if (defender < 0) return;
  const ACTOR& d = Player(defender);
  // A close contest may draw a foul, or block the shot, or goaltend it.
  if (d_distance < kTight * 3 / 2) {
    const int frequency = GAMESETUP.deffouls;
    const int inside = distance < 10 * kFoot ? 2 : 1;
    if (frequency && Chance(REF_FoulChance(frequency) * inside / 2 + 8)) {
      SIM.shotfouled = static_cast<int16_t>(defender);
      return;
    }
    const int block = PLAYERS_Rating(d, 5) / (points == 3 ? 8 : 3) +
                      (d.player->HEIGHT - holder.player->HEIGHT) * 2 +
                      (distance < 8 * kFoot ? 20 : 0);
    if (ball.shotresult == 0 && Chance(std::max(block, 2))) {
      ball.blocked = 1;
      ball.receiver = static_cast<int16_t>(defender);
      ball.goaltended = Chance(400);
    } else if (ball.shotresult != 0 && Chance(std::max(block / 2, 4))) {
      // Swatted on its way down: a make only when the rule calls it.
      ball.blocked = 1;
      ball.receiver = static_cast<int16_t>(defender);
      ball.goaltended = 1;
      if (!GAMESETUP.goaltending) ball.shotresult = 0;
    }
  }
}

void PassTo(ACTOR& holder, int to) {
  const ACTOR& receiver = Player(to);
  const int32_t distance = Dist(holder.pos, receiver.pos);
  int code = 213;  // chest
  if (distance > 30 * kFoot)
    code = 231;
  else if (distance < 12 * kFoot && Draw(2))
    code = 215;
  BALL_Pass(holder.id, to, code);
}

// A drive or a reach may draw a foul: a charge by the driver, a reach by the defender.
bool ContactOnDrive(ACTOR& holder) {
  int32_t d_distance = 0;
  const int defender = TEAMAI_NearestDefender(holder, &d_distance);
  if (defender < 0 || d_distance > kTight * 3 / 2) return false;
  if (GAMESETUP.charging && Chance(GAMESETUP.charging * 3)) {
    MATCHEVENT_Raise(kEventHitHard, defender);
    MATCHEVENT_Raise(kEventPlayerFall, defender);
    REF_CallFoul(Chance(600) ? kRulingCharge : kRulingOffensiveFoul, holder.id, defender, 0);
    return true;
  }
  if (GAMESETUP.deffouls && Chance(GAMESETUP.deffouls * 7)) {
    REF_CallFoul(kRulingDefensiveFoul, defender, holder.id, 0);
    return true;
  }
  const ACTOR& d = Player(defender);
  const int steal = 2 + PLAYERS_Rating(d, 4) / 16 - PLAYERS_Rating(holder, 8) / 24;
  if (Chance(std::max(steal, 1))) {
    STATS_Turnover(holder);
    STATS_Add(d, kStatSteals);
    ++TEAMRECS[d.side].counter[kTeamSteals];
    MATCHEVENT_Raise(kEventBallDeflect, defender);
    MATCHEVENT_Raise(kEventSteal, defender);
    TEAMAI_NewPossession(d.side);
    SIM.offturnover = 1;
    SIM.fastbreak = 1;
    BALL_Give(defender);
    return true;
  }
  // A careless step with the ball.
  if (GAMESETUP.traveling && Chance(std::max(1, (70 - PLAYERS_Rating(holder, 14)) / 8))) {
    REF_Violation(kRulingTravelling, holder.id);
    return true;
  }
  return false;
}

void Decide(ACTOR& holder) {
  MatchGlobals& g = MATCHGLOBALS;
  if (--SIM.decisiontick > 0) return;
  SIM.decisiontick = static_cast<int16_t>(kMinDecision + Draw(24));
  BALLREC& ball = *CURRENTBALL;
  if (ball.state == kBallSet) {
    // The inbound goes to the nearest open man.
    if (SIM.holdticks < kSecond) return;
    int best = -1;
    int32_t best_d = 1 << 30;
    for (int id = FirstOf(holder.side); id < FirstOf(holder.side) + 5; ++id) {
      if (id == holder.id || Player(id).state >= kOffCourtState) continue;
      const int32_t d = Dist(Player(id).pos, holder.pos);
      if (d < best_d) best = id, best_d = d;
    }
    if (best >= 0) {
      PassTo(holder, best);
    } else {
      ball.state = kBallHeld;  // one-on-one: the check is done
      g.situation = kSituationNone;
    }
    return;
  }
  if (!SIM.frontcourt && !GAMESETUP.oneonone && GAMESETUP.mode != kModeOneOnOne) {
    return;  // bring it up first
  }
  if (TEAMRECS[holder.side].currentplay < 0 && SIM.holdticks < 2 * kSecond && !SIM.fastbreak)
    CallPlay(holder.side);
  int chance = 0;
  const int value = ShotValue(holder, &chance);
  const int clock = g.shotclock < 0 ? 24 * kSecond : g.shotclock;
  const int hurry = clock < 4 * kSecond || (g.gameclock > 0 && g.gameclock < 4 * kSecond) ||
                    SIM.keyticks[holder.id] > 2 * kSecond;
  // He wants a better look early in the clock, and takes what he has late.
  const int patience = std::clamp(clock / kSecond, 0, 24);
  const int threshold = 940 + patience * 36 - (SIM.fastbreak ? 250 : 0);
  if (hurry || value > threshold + Draw(200) - 100) {
    if (!ContactOnDrive(holder)) Shoot(holder);
    return;
  }
  const bool one_on_one = GAMESETUP.oneonone || GAMESETUP.mode == kModeOneOnOne;
  int receiver_value = 0;
  const int receiver = one_on_one ? -1 : BestReceiver(holder, &receiver_value);
  if (receiver >= 0 && (receiver_value > value + 250 || Draw(3) == 0) && SIM.holdticks > 20) {
    PassTo(holder, receiver);
    return;
  }
  // With a man in his face, a pump fake may get him off his feet.
  int32_t tight = 0;
  if (TEAMAI_NearestDefender(holder, &tight) >= 0 && tight < kTight && Draw(8) == 0) {
    MATCHEVENT_Raise(kEventFakeShot, holder.id);
    SIM.decisiontick = 4;
    if (Chance(300 + PLAYERS_Rating(holder, 9) * 3)) holder.state = kStateDrive;
    return;
  }
  if (Draw(3) == 0) {
    holder.state = kStateDrive;
    ContactOnDrive(holder);
  }
}

bool SteeredByComputer(const ACTOR& actor) {
  return actor.state < kOffCourtState && actor.user <= kComputerControlled;
}

// A man after a loose ball runs at it.
bool ChaseLooseBall(ACTOR& actor) {
  const BALLREC& ball = *CURRENTBALL;
  if (actor.state != kStateRebound || ball.state != kBallLoose) return false;
  actor.target[0] = ball.actor->pos[0];
  actor.target[1] = ball.actor->pos[1];
  return true;
}

void SetOffenceTargets(int side) {
  const BALLREC& ball = *CURRENTBALL;
  for (int place = 0; place < 5; ++place) {
    ACTOR& actor = Player(FirstOf(side) + place);
    if (!SteeredByComputer(actor) || ChaseLooseBall(actor)) continue;
    const bool has_ball = ball.holder == actor.id;
    if (has_ball && actor.state == kStateDrive) {
      actor.target[0] = BasketX(side) - TEAMRECS[side].direction * 2 * kFoot;
      actor.target[1] = 0;
      continue;
    }
    int32_t spot[2];
    OffenceSpot(side, place, spot);
    if (!SIM.frontcourt && has_ball) {
      spot[0] = TEAMRECS[side].direction * 24 * kFoot;
      spot[1] = actor.pos[1] / 2;
    }
    // No one stands in the key long: he steps out before three seconds.
    if (SIM.keyticks[actor.id] > 2 * kSecond - actor.player->ratings.OFFABILITY / 2 && !has_ball) {
      spot[1] = (spot[1] < 0 ? -1 : 1) * (kKeyHalfWidth + CourtFeet(3)) * kPositionOne;
    }
    // Over half court the offence stays over it.
    if (SIM.frontcourt && !PLAYERS_OneOnOne() && spot[0] * TEAMRECS[side].direction < 2 * kFoot)
      spot[0] = TEAMRECS[side].direction * 2 * kFoot;
    actor.target[0] = spot[0];
    actor.target[1] = spot[1];
    if (actor.state != kStateShoot) actor.state = has_ball ? kStateBringUp : kStateRunPlay;
  }
}

void SetDefenceTargets(int side) {
  const BALLREC& ball = *CURRENTBALL;
  const int attack = 1 - side;
  for (int place = 0; place < 5; ++place) {
    ACTOR& actor = Player(FirstOf(side) + place);
    if (!SteeredByComputer(actor) || ChaseLooseBall(actor)) continue;
    const ACTOR& man = Player(actor.guardindex);
    // Between his man and the basket, closer when the man has the ball.
    const int32_t rim[2] = {BasketX(attack), 0};
    const int pressure = ball.holder == man.id ? 3 : 5;
    const int32_t gap = pressure * kFoot;
    const int32_t dx = rim[0] - man.pos[0], dy = rim[1] - man.pos[1];
    const int32_t len = std::max(FMATH_Dist(dx >> 8, dy >> 8), 1);
    actor.target[0] = man.pos[0] + static_cast<int32_t>(int64_t{dx} * (gap >> 8) / len);
    actor.target[1] = man.pos[1] + static_cast<int32_t>(int64_t{dy} * (gap >> 8) / len);
    actor.state = ball.holder == man.id ? kStateGuard : kStateHelp;
  }
}

}  // namespace

void TEAMAI_Shoot(ACTOR& holder) {
  if (!ContactOnDrive(holder)) Shoot(holder);
}
void TEAMAI_PassTo(ACTOR& holder, int to) { PassTo(holder, to); }
int TEAMAI_BestReceiver(const ACTOR& holder) {
  int value = 0;
  return BestReceiver(holder, &value);
}

void TEAMAI_SetPlay(int play) {
  if (SIM.offence < 0) return;
  TEAMREC& team = TEAMRECS[SIM.offence];
  team.currentplay = static_cast<int16_t>(play);
  team.playstep = 0;
  team.playtime = 0;
}

int TEAMAI_NearestDefender(const ACTOR& actor, int32_t* distance) {
  int best = -1;
  *distance = 1 << 30;
  for (int id = FirstOf(1 - actor.side); id < FirstOf(1 - actor.side) + 5; ++id) {
    if (Player(id).state >= kOffCourtState) continue;
    const int32_t d = Dist(Player(id).pos, actor.pos);
    if (d < *distance) best = id, *distance = d;
  }
  return best;
}

int TEAMAI_ShotChance(const ACTOR& shooter, int* points) {
  const int32_t distance = DistanceToBasket(shooter, shooter.side);
  const int feet = distance / kFoot;
  const int32_t dx = std::abs(std::abs(shooter.pos[0]) - kRimX * kPositionOne);
  const bool corner = dx < CourtFeet(14) * kPositionOne / kCourtUnitsPerFoot * kCourtUnitsPerFoot &&
                      std::abs(shooter.pos[1]) >= kThreePointCorner * kPositionOne;
  const bool three = distance >= kThreePointRadius * kPositionOne || corner;
  *points = three ? 3 : 2;
  int chance;
  if (feet < 5) {
    chance = 520 + PLAYERS_Rating(shooter, 20) * 3 + PLAYERS_Rating(shooter, 3);
  } else if (!three) {
    const int range = shooter.player->ratings.DSHOOTRANG;
    chance = 360 + PLAYERS_Rating(shooter, 0) * 4 - (feet - 5) * 8;
    if (feet > range) chance -= (feet - range) * 25;
  } else {
    chance = 250 + PLAYERS_Rating(shooter, 1) * 4 - std::max(0, feet - 24) * 30;
  }
  int32_t d_distance = 0;
  const int defender = TEAMAI_NearestDefender(shooter, &d_distance);
  if (defender >= 0) {
    const int defence = PLAYERS_Rating(Player(defender), 10);
    if (d_distance < kTight)
      chance -= 110 + defence;
    else if (d_distance < kOpen)
      chance -= 50 + defence / 2;
    else
      chance += 30;
  }
  if (MATCHGLOBALS.lategame) chance += (shooter.player->ratings.CLUTCH - 50) * 2;
  if (GAMESETUP.momentum) chance += shooter.rating[3];
  if (GAMESETUP.style == kStyleArcade) chance += 30;
  if (shooter.user > kComputerControlled) chance += (2 - GAMESETUP.skill) * 30;
  if (GAMESETUP.compassist) {
    const int gap = TEAMRECS[1 - shooter.side].score - TEAMRECS[shooter.side].score;
    chance += std::clamp(gap, 0, 15) * 3;
  }
  return std::clamp(chance, 20, 980);
}

void TEAMAI_NewPossession(int side) {
  MatchGlobals& g = MATCHGLOBALS;
  const bool changed = SIM.offence != side;
  SIM.offence = static_cast<int16_t>(side);
  SIM.frontcourt = 0;
  SIM.backcourtticks = 0;
  SIM.fastbreak = 0;
  SIM.secondchance = 0;
  SIM.offturnover = 0;
  for (auto& ticks : SIM.keyticks) ticks = 0;
  g.team = &TEAMRECS[side];
  g.other = &TEAMRECS[1 - side];
  TEAMRECS[side].currentplay = -1;
  if (GAMESETUP.shotclock) g.shotclock = MatchSeconds(24);
  SIM.lastshotsecond = 24;
  ++SIM.possessions[side];
  if (changed) {
    STATS_ChangePossession(side);
    MATCHEVENT_Raise(kEventNewPossession, SideWord(side));
    MATCHEVENT_Raise(kEventPossessionStart);
  }
  if (GAMESETUP.oneonone || GAMESETUP.mode == kModeOneOnOne) SIM.frontcourt = 0;
}

void TEAMAI_SetTargets() {
  if (SIM.offence < 0) {
    for (int id = 0; id < kPlayersOnCourt; ++id) {
      Player(id).target[0] = Player(id).pos[0];
      Player(id).target[1] = Player(id).pos[1];
    }
    return;
  }
  SetOffenceTargets(SIM.offence);
  SetDefenceTargets(1 - SIM.offence);
}

void TEAMAI_Tick() {
  BALLREC& ball = *CURRENTBALL;
  if (SIM.offence >= 0) AdvancePlay(SIM.offence);
  TEAMAI_SetTargets();
  if (ball.holder < 0 || (ball.state != kBallHeld && ball.state != kBallSet)) return;
  ACTOR& holder = Player(ball.holder);
  ++SIM.holdticks;
  if (!SIM.frontcourt && PLAYERS_InFrontcourt(holder.pos, holder.side)) {
    SIM.frontcourt = 1;
    MATCHEVENT_Raise(kEventClearFlags);
    MATCHEVENT_Raise(kEventCrowdChant);
    MATCHEVENT_Raise(kEventDefenseCall);
  }
  if (GAMESETUP.oneonone || GAMESETUP.mode == kModeOneOnOne) {
    // The check ball: the man with it must take it back beyond the arc first.
    if (DistanceToBasket(holder, holder.side) > (kThreePointRadius + CourtFeet(1)) * kPositionOne)
      SIM.frontcourt = 1;
  }
  if (holder.user > kComputerControlled) return;
  Decide(holder);
}
