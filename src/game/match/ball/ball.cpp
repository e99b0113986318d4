// The ball: in a hand, on a pass, in the air on a shot, and loose on the floor, under gravity,
// against the rim, the board and the net.
#include <algorithm>

#include "game/match/sim_state.h"
#include "game/render/arena/net.h"

namespace {

constexpr int32_t kHandHeight = 3 * kFoot;
constexpr int32_t kReleaseHeight = 8 * kFoot;
constexpr int32_t kReboundHeight = 10 * kFoot;
constexpr int32_t kReach = 3 * kFoot;
constexpr int kBlockTick = 6;
constexpr int16_t kDunkShakeTicks = 20;
constexpr int kReboundWait = 3 * kSecond;
// A dunk is blocked at the rim, a few ticks before the ball would be over the ring.
constexpr int kDunkBlockTick = kDunkRiseTicks - 6;
// Where the dunker is over the floor when the ball is over the ring: this far short of the
// basket's centre, his arm reaching over the front of the ring.
constexpr int32_t kDunkSpot = 2 * kFoot;
// How fast a dead ball comes up off the ring: some seven feet a second.
constexpr int32_t kRimBounce = 240;

// The ball in the dunker's hands as he rises, by the tick of the rise: its height over the floor
// and its way ahead of him toward the basket, in court units. Low at the gather, up past his head
// as he leaves the floor, and over the ring at the top.
struct DunkStep {
  int tick;
  int32_t up;
  int32_t ahead;
};
constexpr DunkStep kDunkRise[] = {
    {0, CourtFeet(3, 6), CourtFeet(1)},     {12, CourtFeet(3), CourtFeet(1)},
    {20, CourtFeet(7, 9), CourtFeet(1, 3)}, {28, CourtFeet(9, 9), CourtFeet(1)},
    {34, CourtFeet(10, 9), CourtFeet(1)},   {kDunkRiseTicks, CourtFeet(10, 7), CourtFeet(1, 6)}};

BALLREC& Ball() { return *CURRENTBALL; }
int32_t* BallPos() { return Ball().actor->pos; }

void SetVelocity(int32_t vx, int32_t vy, int32_t vz) {
  BALLREC& ball = Ball();
  ball.vel[0] = static_cast<int16_t>(std::clamp(vx, -32767, 32767));
  ball.vel[1] = static_cast<int16_t>(std::clamp(vy, -32767, 32767));
  ball.vel[2] = static_cast<int16_t>(std::clamp(vz, -32767, 32767));
}

// Sends the ball from where it is to `aim` in `ticks`, falling under gravity.
void Launch(const int32_t aim[3], int ticks) {
  const int32_t* pos = BallPos();
  const int32_t t = std::max(ticks, 1);
  SetVelocity((aim[0] - pos[0]) / t, (aim[1] - pos[1]) / t,
              (aim[2] - pos[2] + kGravity * t * (t - 1) / 2) / t);
  for (int axis = 0; axis < 3; ++axis) Ball().aim[axis] = aim[axis];
}

int32_t Between(int32_t from, int32_t to, int done, int all) {
  return from + static_cast<int32_t>(int64_t{to - from} * done / std::max(all, 1));
}

// The way from the dunker's take-off to the basket's centre over the floor, and its length.
int32_t DunkLine(int side, int32_t way[2]) {
  way[0] = BasketX(side) - SIM.dunkfrom[0];
  way[1] = -SIM.dunkfrom[1];
  const int32_t length = FMATH_Dist(way[0] >> 4, way[1] >> 4) << 4;
  if (length > 0) return length;
  way[0] = TEAMRECS[side].direction;
  way[1] = 0;
  return 1;
}

// The ball in his hands at a tick of the rise, from where he stands.
void DunkHand(const ACTOR& dunker, int tick, int32_t hand[3]) {
  tick = std::clamp(tick, 0, kDunkRiseTicks);
  size_t step = 1;
  while (step + 1 < std::size(kDunkRise) && kDunkRise[step].tick < tick) ++step;
  const DunkStep& a = kDunkRise[step - 1];
  const DunkStep& b = kDunkRise[step];
  const int32_t up = Between(a.up, b.up, tick - a.tick, b.tick - a.tick) * kPositionOne;
  const int32_t ahead = Between(a.ahead, b.ahead, tick - a.tick, b.tick - a.tick) * kPositionOne;
  int32_t way[2];
  const int32_t length = DunkLine(dunker.side, way);
  for (int axis = 0; axis < 2; ++axis)
    hand[axis] = dunker.pos[axis] + static_cast<int32_t>(int64_t{way[axis]} * ahead / length);
  hand[2] = dunker.pos[2] + up;
}

// The ball goes up with the dunker; at the top of his rise he throws it down through the ring, or
// against it on a miss.
void CarryUp() {
  BALLREC& ball = Ball();
  int32_t hand[3];
  DunkHand(Player(ball.shooter), ball.flighttime, hand);
  int32_t* pos = BallPos();
  SetVelocity(hand[0] - pos[0], hand[1] - pos[1], hand[2] - pos[2]);
  for (int axis = 0; axis < 3; ++axis) pos[axis] = hand[axis];
  if (ball.flighttime < kDunkRiseTicks) return;
  const int32_t aim[3] = {ball.aim[0], ball.aim[1], ball.aim[2]};
  Launch(aim, kDunkSlamTicks);
}

void Integrate() {
  BALLREC& ball = Ball();
  int32_t* pos = BallPos();
  for (int axis = 0; axis < 3; ++axis) pos[axis] += ball.vel[axis];
  ball.vel[2] = static_cast<int16_t>(ball.vel[2] - kGravity);
  if (pos[2] < kBallRadius * kPositionOne && ball.vel[2] < 0) {
    pos[2] = kBallRadius * kPositionOne;
    ball.vel[2] = static_cast<int16_t>(-ball.vel[2] * 55 / 100);
    ball.vel[0] = static_cast<int16_t>(ball.vel[0] * 80 / 100);
    ball.vel[1] = static_cast<int16_t>(ball.vel[1] * 80 / 100);
    if (ball.vel[2] > 40) MATCHEVENT_Raise(kEventHitGround, ball.lastholder);
  }
}

// Who will come down with a missed shot: the men near the basket, by their rebounding, with the
// defence's inside position counting for more.
int ChooseRebounder(int shooting_side) {
  int weights[kPlayersOnCourt] = {};
  int total = 0;
  for (int id = 0; id < kPlayersOnCourt; ++id) {
    const ACTOR& actor = Player(id);
    if (actor.state >= kOffCourtState) continue;
    const bool offence = actor.side == shooting_side;
    const int32_t near = DistanceToBasket(actor, shooting_side) / kFoot;
    const int rating = PLAYERS_Rating(actor, offence ? 6 : 7) + actor.player->HEIGHT - 60;
    int weight = std::max(1, rating) * 40 / (8 + static_cast<int>(near));
    if (!offence) weight *= 4;
    const TEAMREC& team = TEAMRECS[actor.side];
    if (offence && team.strategy.crashboards == 2) weight = weight * 3 / 2;
    if (!offence && team.strategy.boxout == 1) weight = weight * 2 / 3;
    if (!offence && team.strategy.boxout == 2) weight = weight * 5 / 4;
    weights[id] = weight;
    total += weight;
  }
  if (total == 0) return -1;
  int pick = Draw(total);
  for (int id = 0; id < kPlayersOnCourt; ++id) {
    if (pick < weights[id]) return id;
    pick -= weights[id];
  }
  return -1;
}

void GoLoose(int shooting_side) {
  BALLREC& ball = Ball();
  ball.state = kBallLoose;
  ball.holder = kNobody;
  SIM.rebounder = static_cast<int16_t>(ChooseRebounder(shooting_side));
  SIM.holdticks = 0;
  MATCHGLOBALS.shotclock = GAMESETUP.shotclock ? -1 : MATCHGLOBALS.shotclock;
  for (int id = 0; id < kPlayersOnCourt; ++id)
    if (Player(id).state < kOffCourtState) Player(id).state = kStateRebound;
}

// A miss off the rim, or off the board, and then loose.
void Rebound(bool board) {
  BALLREC& ball = Ball();
  const int side = SideOfObject(ball.shooter);
  ++ball.touches;
  if (board) {
    MATCHEVENT_Raise(kEventBackboardHit, 1);
  } else {
    MATCHEVENT_Raise(kEventRimHit, 2);
    MATCHEVENT_Raise(kEventBallBounce, ball.shooter, 0);
    MATCHEVENT_Raise(kEventAnnounceCall, ball.touches);
    MATCHEVENT_Raise(kEventRimCaption, side);
    RENDER_StartNetAnim(*ball.actor, net::kTouch);
    if (Chance(120)) MATCHEVENT_Raise(kEventRimShake, ball.shooter, 0);
  }
  const int dir = -TEAMRECS[side].direction;
  const int spread = Draw(2 * 400 + 1) - 400;
  SetVelocity(dir * (150 + Draw(300)), spread, 120 + Draw(160));
  GoLoose(side);
}

void Score() {
  BALLREC& ball = Ball();
  const ACTOR& shooter = Player(ball.shooter);
  const int points = SIM.shotpoints;
  if (ball.shotresult == 2) MATCHEVENT_Raise(kEventRimHit, 1);
  if (ball.shotkind == kDunk) {
    // He hangs on the rim a moment, and lets it go; the screen shakes with the basket.
    MATCHGLOBALS.shake = kDunkShakeTicks;
    MATCHEVENT_Raise(kEventRimShake, ball.shooter, 1);
    MATCHEVENT_Raise(kEventShakeVariant, ball.shooter);
    MATCHEVENT_Raise(kEventShakeReset, ball.shooter);
  }
  if (ball.shotresult == 3) MATCHEVENT_Raise(kEventBackboardHit, 1);
  MATCHEVENT_Raise(kEventNetSwish);
  RENDER_StartNetAnim(*ball.actor,
                      (ball.shotkind == kDunk ? net::kFrontDunk : net::kThrough) | net::kSway);
  STATS_FieldGoal(shooter, points, true);
  STATS_Score(shooter.side, points, shooter);
  if (SIM.shotassister >= 0 && SIM.shotassister != ball.shooter &&
      SideOfObject(SIM.shotassister) == shooter.side) {
    STATS_Add(Player(SIM.shotassister), kStatAssists);
    MATCHEVENT_Raise(kEventAssist, SIM.shotassister);
  }
  MATCHEVENT_Raise(kEventAfterBasket, SideWord(shooter.side), ball.shooter);
  MATCHEVENT_Raise(kEventCelebrateExpression, ball.shooter);
  MATCHEVENT_Raise(kEventRateHighlight, ball.shotkind == kDunk ? 5 : 3);
  SetVelocity(0, 0, -60);
}

void FinishShot() {
  BALLREC& ball = Ball();
  const ACTOR& shooter = Player(ball.shooter);
  const bool made = ball.shotresult != 0;
  if (ball.shotkind == kFreeThrowShot) {
    if (made) {
      MATCHEVENT_Raise(kEventNetSwish);
      RENDER_StartNetAnim(*ball.actor,
                          (ball.shotkind == kDunk ? net::kFrontDunk : net::kThrough) | net::kSway);
      SetVelocity(0, 0, -60);
      ball.state = kBallDead;
      REF_ScoreFreeThrow(ball.shooter, true);
    } else {
      const bool last = MATCHGLOBALS.freethrow.shot >= MATCHGLOBALS.freethrow.count;
      REF_ScoreFreeThrow(ball.shooter, false);
      if (last) {
        Rebound(false);
      } else {
        ball.state = kBallDead;
      }
    }
    return;
  }
  if (made) {
    Score();
    ball.state = kBallDead;
    ball.holder = kNobody;
    if (SIM.shotfouled >= 0) {
      MATCHEVENT_Raise(kEventScoreDiffCrowd);
      REF_ShootingFoul(SIM.shotfouled, ball.shooter, SIM.shotpoints, true);
      SIM.shotfouled = -1;
      return;
    }
    REF_AfterScore(shooter.side, kDeadAfterScore, kRulingNone, -1);
    return;
  }
  STATS_FieldGoal(shooter, SIM.shotpoints, false);
  MATCHEVENT_Raise(kEventShotMissed, ball.shooter);
  if (SIM.shotfouled >= 0) {
    // The whistle has killed the play, not the ball's flight: it clanks off the ring, back the
    // way it came, and falls.
    MATCHEVENT_Raise(kEventRimHit, 2);
    RENDER_StartNetAnim(*ball.actor, net::kTouch);
    SetVelocity(-ball.vel[0] / 2, -ball.vel[1] / 2, kRimBounce);
    ball.state = kBallDead;
    REF_ShootingFoul(SIM.shotfouled, ball.shooter, SIM.shotpoints, false);
    SIM.shotfouled = -1;
    return;
  }
  Rebound(ball.shotkind == kLayup && Chance(400));
}

// The block of a shot on its way up; or, on its way down, goaltending.
bool Blocked() {
  BALLREC& ball = Ball();
  const int moment = ball.shotkind == kDunk ? kDunkBlockTick : kBlockTick;
  if (!ball.blocked || ball.flighttime != moment) return false;
  const int blocker = ball.receiver;
  const ACTOR& shooter = Player(ball.shooter);
  if (ball.goaltended && GAMESETUP.goaltending) {
    // The points count though the ball never goes in.
    const int ruling = SIM.shotpoints == 3 ? kRulingGoaltendingThree : kRulingGoaltendingTwo;
    MatchGlobals& g = MATCHGLOBALS;
    g.foul = {static_cast<int16_t>(ruling),
              static_cast<int16_t>(blocker),
              ball.shooter,
              {TEAMRECS[0].fouls, TEAMRECS[1].fouls}};
    REF_Announce(ruling, blocker);
    STATS_FieldGoal(shooter, SIM.shotpoints, true);
    STATS_Score(shooter.side, SIM.shotpoints, shooter);
    MATCHEVENT_Raise(kEventAfterBasket, SideWord(shooter.side), ball.shooter);
    ball.state = kBallDead;
    SetVelocity(0, 0, 0);
    g.whistle[0] = g.whistle[1] = 1;
    REF_AfterScore(shooter.side, kDeadViolation, ruling, blocker);
    return true;
  }
  STATS_FieldGoal(shooter, SIM.shotpoints, false);
  STATS_Add(Player(blocker), kStatBlocks);
  ++TEAMRECS[SideOfObject(blocker)].counter[kTeamBlocks];
  MATCHEVENT_Raise(kEventBlock, blocker);
  MATCHEVENT_Raise(kEventRateHighlight, 4);
  SetVelocity(-ball.vel[0] / 2 + Draw(201) - 100, Draw(401) - 200, 40);
  SIM.shotfouled = -1;
  GoLoose(shooter.side);
  return true;
}

void Grab(int id) {
  BALLREC& ball = Ball();
  const ACTOR& actor = Player(id);
  const int shooting_side = ball.shooter >= 0 ? SideOfObject(ball.shooter) : actor.side;
  const bool offensive = actor.side == shooting_side;
  STATS_Rebound(actor, offensive);
  MATCHEVENT_Raise(offensive ? kEventOffRebound : kEventDefRebound, id);
  MATCHEVENT_Raise(kEventNop7);
  SIM.secondchance = offensive;
  if (MATCHGLOBALS.stoppage == kDeadFreeThrows) MATCHGLOBALS.stoppage = kLiveBall;
  if (!offensive || SIM.offence != actor.side) TEAMAI_NewPossession(actor.side);
  if (GAMESETUP.shotclock) MATCHGLOBALS.shotclock = MatchSeconds(24);
  // A second chance looks for its shot soon.
  if (offensive) {
    SIM.possessionticks = 0;
    SIM.latepasses = 0;
    SIM.shotmoment = static_cast<int16_t>(MatchSeconds(2) + Draw(MatchSeconds(6)));
  }
  // A quick outlet starts a break now and then; mostly the ball is walked up.
  SIM.fastbreak = !offensive && Chance(180);
  BALL_Give(id);
  for (int other = 0; other < kPlayersOnCourt; ++other)
    if (Player(other).state == kStateRebound)
      Player(other).state = Player(other).side == actor.side ? kStateRunPlay : kStateGetBack;
}

// The ball has gone out where it is, off its last holder: the other side inbounds it from the
// sideline level with it.
void OutOfBounds() {
  BALLREC& ball = Ball();
  const int32_t* pos = BallPos();
  const int last = ball.lastholder >= 0 ? SideOfObject(ball.lastholder) : 0;
  MatchGlobals& g = MATCHGLOBALS;
  int32_t at[2] = {pos[0], pos[1]};
  g.inboundspot[0] = std::clamp(at[0], -kCourtHalfLength * kPositionOne + 4 * kFoot,
                                kCourtHalfLength * kPositionOne - 4 * kFoot);
  g.inboundspot[1] = (at[1] < 0 ? -1 : 1) * (kCourtHalfWidth * kPositionOne + kFoot);
  g.foul = {kRulingOutOfBounds, ball.lastholder, -1, {TEAMRECS[0].fouls, TEAMRECS[1].fouls}};
  REF_Announce(kRulingOutOfBounds, std::max<int>(ball.lastholder, 0));
  BALL_MakeDead(at);
  REF_StopPlay(kDeadOutOfBounds, kRulingOutOfBounds, ball.lastholder, kRestartInbound, 1 - last);
}

void LooseBall() {
  BALLREC& ball = Ball();
  Integrate();
  ++ball.flighttime;
  const int32_t* pos = BallPos();
  if (std::abs(pos[0]) > kCourtHalfLength * kPositionOne ||
      std::abs(pos[1]) > kCourtHalfWidth * kPositionOne) {
    if (GAMESETUP.oob) {
      // Off the last man to touch it; a shot's miss goes to the defence.
      OutOfBounds();
      return;
    }
    // Without the rule the ball comes back off the stands.
    if (std::abs(pos[0]) > kCourtHalfLength * kPositionOne)
      ball.vel[0] = static_cast<int16_t>(-ball.vel[0]);
    if (std::abs(pos[1]) > kCourtHalfWidth * kPositionOne)
      ball.vel[1] = static_cast<int16_t>(-ball.vel[1]);
  }
  if (pos[2] > kReboundHeight) return;
  int best = -1;
  int32_t best_distance = kReach;
  for (int id = 0; id < kPlayersOnCourt; ++id) {
    const ACTOR& actor = Player(id);
    if (actor.state >= kOffCourtState) continue;
    const int32_t d = Dist(actor.pos, pos);
    const bool chosen = id == SIM.rebounder || ball.flighttime > kReboundWait || SIM.rebounder < 0;
    if (chosen && d < best_distance) best = id, best_distance = d;
  }
  if (best >= 0) Grab(best);
}

void Pass() {
  BALLREC& ball = Ball();
  ++ball.flighttime;
  const ACTOR& receiver = Player(SIM.passtarget);
  int32_t* pos = BallPos();
  const int left = std::max<int>(SIM.passticks--, 1);
  // A pass thrown away flies on past its man to where it leaves the floor.
  const int32_t* to = SIM.passaway ? ball.aim : receiver.pos;
  for (int axis = 0; axis < 2; ++axis) pos[axis] += (to[axis] - pos[axis]) / left;
  pos[2] += (kHandHeight + (SIM.passaway ? 0 : receiver.pos[2]) - pos[2]) / left;
  if (SIM.passticks > 0) return;
  if (SIM.passaway) {
    SIM.passaway = 0;
    STATS_Turnover(Player(ball.passer));
    OutOfBounds();
    return;
  }
  if (SIM.passsteal >= 0) {
    const ACTOR& thief = Player(SIM.passsteal);
    const ACTOR& passer = Player(ball.passer);
    MATCHEVENT_Raise(kEventBallDeflect, SIM.passsteal);
    STATS_Turnover(passer);
    STATS_Add(thief, kStatSteals);
    ++TEAMRECS[thief.side].counter[kTeamSteals];
    MATCHEVENT_Raise(kEventSteal, SIM.passsteal);
    TEAMAI_NewPossession(thief.side);
    SIM.offturnover = 1;
    SIM.fastbreak = 1;
    BALL_Give(SIM.passsteal);
    SIM.passsteal = -1;
    return;
  }
  MATCHEVENT_Raise(kEventGotPass, SIM.passtarget);
  if (MATCHGLOBALS.inbounder == ball.passer) {
    MATCHEVENT_Raise(kEventAfterInbound);
    MATCHGLOBALS.inbounder = -1;
    MATCHGLOBALS.situation = kSituationNone;
  }
  SIM.assister = ball.passer;
  SIM.assistticks = 3 * kSecond + kSecond / 2;
  BALL_Give(SIM.passtarget);
}

// An aimed make drops clean within this many steps of the meter off its middle.
constexpr int kCleanAim = 8;

int AimOff(const ShotAim& aim) { return std::abs(aim.across) + std::abs(aim.along); }

// An aimed miss meets the ring where the aim was off: short on its front, long on its back, and
// to the side that the shooter pulled it. The shooter faces his basket, along +x for the side
// whose direction is 1, so that his right is -y.
void RingContact(const ShotAim& aimed, int direction, int32_t aim[3]) {
  const int32_t edge = kRimRadius * kPositionOne;
  const int32_t along = aimed.along == 0 && aimed.across == 0 ? -1 : aimed.along;
  const int32_t length = std::max<int32_t>(1, FMATH_Dist(along, aimed.across));
  aim[0] += direction * edge * along / length;
  aim[1] -= direction * edge * aimed.across / length;
}

}  // namespace

void BALL_Give(int id) {
  BALLREC& ball = Ball();
  ACTOR& actor = Player(id);
  ball.state = kBallHeld;
  ball.drive = 0;
  ball.holder = ball.lastholder = static_cast<int16_t>(id);
  ball.possession = static_cast<int16_t>(SideWord(actor.side));
  TEAMRECS[actor.side].lastonball = static_cast<int16_t>(id);
  SIM.holdticks = 0;
  SIM.dribbling = 0;
  SIM.decisiontick = static_cast<int16_t>(15 + Draw(20));
  int32_t* pos = BallPos();
  pos[0] = actor.pos[0];
  pos[1] = actor.pos[1];
  pos[2] = actor.pos[2] + kHandHeight;
  SetVelocity(0, 0, 0);
  USERS_GiveBall(id);
}

void BALL_PlaceInHand(int) {
  const BALLREC& ball = Ball();
  if (ball.holder < 0 || ball.actor == nullptr) return;
  const ACTOR& holder = Player(ball.holder);
  for (int axis = 0; axis < 2; ++axis) ball.actor->renderpos[axis] = holder.renderpos[axis];
  ball.actor->renderpos[2] = holder.renderpos[2] + kHandHeight;
}

void BALL_MakeDead(const int32_t spot[2]) {
  BALLREC& ball = Ball();
  ball.state = kBallDead;
  ball.drive = 0;
  ball.holder = kNobody;
  int32_t* pos = BallPos();
  pos[0] = spot[0];
  pos[1] = spot[1];
  pos[2] = kBallRadius * kPositionOne;
  SetVelocity(0, 0, 0);
}

void BALL_Pass(int from, int to, int code) {
  BALLREC& ball = Ball();
  const ACTOR& passer = Player(from);
  const ACTOR& receiver = Player(to);
  ball.state = kBallPassed;
  ball.holder = kNobody;
  ball.passer = static_cast<int16_t>(from);
  ball.receiver = static_cast<int16_t>(to);
  ball.flighttime = 0;
  SIM.passtarget = static_cast<int16_t>(to);
  const int32_t distance = Dist(passer.pos, receiver.pos);
  SIM.passticks = static_cast<int16_t>(8 + distance / (2 * kFoot));
  MATCHEVENT_Raise(kEventPassCommentary, code, to, from);
  // A defender in the lane of the pass may read it.
  SIM.passsteal = -1;
  SIM.passaway = 0;
  if (MATCHGLOBALS.inbounder == from && GAMESETUP.inbound == 0) return;
  for (int id = FirstOf(1 - passer.side); id < FirstOf(1 - passer.side) + 5; ++id) {
    const ACTOR& d = Player(id);
    if (d.state >= kOffCourtState) continue;
    const int32_t mid[2] = {(passer.pos[0] + receiver.pos[0]) / 2,
                            (passer.pos[1] + receiver.pos[1]) / 2};
    if (Dist(d.pos, mid) > distance / 2 + 2 * kFoot || Dist(d.pos, receiver.pos) > 9 * kFoot)
      continue;
    const int chance = 7 + PLAYERS_Rating(d, 4) / 8 + static_cast<int>(distance / (8 * kFoot)) * 3 -
                       PLAYERS_Rating(passer, 8) / 10;
    if (Chance(std::max(chance, 1))) {
      SIM.passsteal = static_cast<int16_t>(id);
      return;
    }
  }
  // Unread, it may still go astray: oftener from a poor passer, and on a long pass. It sails
  // over his man's head and out over the nearer sideline.
  if (!GAMESETUP.oob || MATCHGLOBALS.inbounder == from) return;
  const int astray =
      8 + std::max(0, 75 - PLAYERS_Rating(passer, 8)) / 10 + (distance > 30 * kFoot ? 3 : 0);
  if (!Chance(astray)) return;
  SIM.passaway = 1;
  const int32_t side = receiver.pos[1] < 0 ? -1 : 1;
  ball.aim[0] =
      std::clamp(receiver.pos[0] + (receiver.pos[0] - passer.pos[0]) / 4,
                 -kCourtHalfLength * kPositionOne + kFoot, kCourtHalfLength * kPositionOne - kFoot);
  ball.aim[1] = side * (kCourtHalfWidth * kPositionOne + 2 * kFoot);
  ball.aim[2] = kHandHeight;
  const int32_t way = Dist(passer.pos, ball.aim);
  SIM.passticks = static_cast<int16_t>(8 + way / (2 * kFoot));
}

void BALL_Shoot(int id, int kind, int points, int chance, const ShotAim* aimed) {
  BALLREC& ball = Ball();
  ACTOR& shooter = Player(id);
  const int side = shooter.side;
  ball.state = kBallShot;
  ball.holder = kNobody;
  ball.shooter = ball.lastholder = static_cast<int16_t>(id);
  ball.shooterside = static_cast<int16_t>(SideWord(side));
  ball.shotkind = static_cast<uint8_t>(kind);
  ball.scorestate = static_cast<uint8_t>(points == 1   ? kScoreFreeThrow
                                         : points == 3 ? kScoreThree
                                                       : kScoreTwo);
  ball.aftershot = 0;
  ball.touches = 0;
  ball.flighttime = 0;
  ball.blocked = ball.goaltended = 0;
  SIM.shooter = static_cast<int16_t>(id);
  SIM.shotpoints = static_cast<int16_t>(points);
  // The pass that set the shot up earns the assist however long the ball is in the air.
  SIM.shotassister = kind == kFreeThrowShot ? -1 : SIM.assister;
  SIM.assister = -1;
  const bool made = Draw(1 << kChanceBits) < chance;
  if (aimed)
    ball.shotresult = made ? (AimOff(*aimed) > kCleanAim ? 2 : 1) : 0;
  else
    ball.shotresult = made ? (Chance(200) ? 2 : kind == kLayup && Chance(500) ? 3 : 1) : 0;
  int32_t* pos = BallPos();
  pos[0] = shooter.pos[0];
  pos[1] = shooter.pos[1];
  pos[2] = kReleaseHeight;
  const int32_t distance = DistanceToBasket(shooter, side);
  int ticks = kind == kDunk    ? kDunkSlamTicks
              : kind == kLayup ? 20
                               : 28 + static_cast<int>(distance / kFoot);
  if (kind == kFreeThrowShot) ticks = 50;
  // A make drops through the ring; a miss hits the front or back of it.
  int32_t aim[3] = {BasketX(side), 0, kRimHeight * kPositionOne};
  if (!made && aimed) {
    RingContact(*aimed, TEAMRECS[side].direction, aim);
  } else if (!made) {
    const int32_t edge = kRimRadius * kPositionOne;
    aim[0] += (Draw(2) ? edge : -edge);
    aim[1] += Draw(2 * edge + 1) - edge;
  }
  if (kind == kDunk) {
    // He carries it up himself: the throw down comes at the top of his rise.
    SIM.dunkfrom[0] = shooter.pos[0];
    SIM.dunkfrom[1] = shooter.pos[1];
    DunkHand(shooter, 0, pos);
    SetVelocity(0, 0, 0);
    for (int axis = 0; axis < 3; ++axis) ball.aim[axis] = aim[axis];
  } else {
    Launch(aim, ticks);
  }
  SIM.shotticks = static_cast<int16_t>(ticks);
  if (kind != kFreeThrowShot)
    MATCHGLOBALS.shotclock = GAMESETUP.shotclock ? MATCHGLOBALS.shotclock : -1;
}

bool BALL_DunkerPlace(int id, int32_t place[2]) {
  const BALLREC& ball = Ball();
  if (ball.state != kBallShot || ball.shotkind != kDunk || ball.shooter != id ||
      ball.flighttime >= kDunkRiseTicks)
    return false;
  int32_t way[2];
  const int32_t length = DunkLine(Player(id).side, way);
  const int32_t travel = std::max(0, length - kDunkSpot);
  const int tick = ball.flighttime + 1;
  for (int axis = 0; axis < 2; ++axis)
    place[axis] = SIM.dunkfrom[axis] + static_cast<int32_t>(int64_t{way[axis]} * travel / length *
                                                            tick / kDunkRiseTicks);
  return true;
}

void BALL_Fall() {
  const BALLREC& ball = Ball();
  if (ball.state != kBallDead) return;
  if (BallPos()[2] > kBallRadius * kPositionOne || ball.vel[2] > 0) Integrate();
}

void BALL_Tick() {
  BALLREC& ball = Ball();
  switch (ball.state) {
    case kBallHeld:
    case kBallSet: {
      if (ball.holder < 0) return;
      const ACTOR& holder = Player(ball.holder);
      int32_t* pos = BallPos();
      pos[0] = holder.pos[0];
      pos[1] = holder.pos[1];
      pos[2] = holder.pos[2] + kHandHeight;
      break;
    }
    case kBallPassed: Pass(); break;
    case kBallLoose: LooseBall(); break;
    case kBallDead: BALL_Fall(); break;
    case kBallShot:
      ++ball.flighttime;
      if (Blocked()) return;
      if (ball.shotkind == kDunk && ball.flighttime <= kDunkRiseTicks) {
        CarryUp();
        break;
      }
      Integrate();
      if (BallPos()[2] < kRimHeight * kPositionOne && ball.vel[2] < 0) ball.aftershot = 1;
      if (--SIM.shotticks <= 0) {
        for (int axis = 0; axis < 3; ++axis) BallPos()[axis] = ball.aim[axis];
        FinishShot();
      }
      break;
    default: break;
  }
  if (SIM.assistticks > 0 && --SIM.assistticks == 0) SIM.assister = -1;
}
