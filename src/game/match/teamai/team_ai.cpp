// The computer's side of a possession: where the five of each side go, and what the man with the
// ball does: bring it up, run the play, pass, drive or shoot. Defenders contest, block and steal.
#include <algorithm>

#include "game/audio/commentary/play_by_play.h"
#include "game/match/box_score.h"
#include "game/match/sim_state.h"
#include "game/state/play_tables.h"

namespace {

constexpr int32_t kTight = 3 * kFoot;
// Of the leaps at a shot by the rim that would reach it, so many in one come too late and meet it
// on its way down.
constexpr int kLateSwat = 8;
constexpr int kMinDecision = 12;
// A move to shake a man who is up on him, at the end of the clock.
constexpr int kShakeTicks = 20;
// The holder looks the floor over this long before he gives the ball up to a man only a little
// better placed; in the key he has less time.
constexpr int kSurveyTicks = 2 * kSecond;
constexpr int kKeySurveyTicks = 45;
constexpr int32_t kKeyDistance = 8 * kFoot;
// A man without the ball leaves the key after this long in it, a knowing one a little sooner, so
// that a crowd in the lane still lets him out before three seconds.
constexpr int kKeyStepOutTicks = 2 * kSecond + kSecond / 4;
constexpr int kDriveAfter = kSecond;
constexpr int32_t kFinishDistance = 5 * kFoot;  // a drive goes up from here
// A man is clearly more open when his shot is worth this much more, in thousandths of a point.
constexpr int kClearlyBetter = 350;
constexpr int kBetter = 120;
// A shot worth this much is taken whenever it comes; below the other only when time runs out.
constexpr int kGreatShot = 1400;
constexpr int kPoorShot = 760;
// The play's pass goes unless its man is covered this much worse than the holder.
constexpr int kCovered = 250;
// How much nearer a defender comes while the pass is in the air.
constexpr int32_t kCloseout = 3 * kFoot;
// The room a man needs to be given the ball by the play: an arm and a step.
constexpr int32_t kOpenRoom = 4 * kFoot;
// A drive begun this soon after the catch is the pass's work: its basket is assisted.
constexpr int kCatchAndGo = 2 * kSecond;
// A scorer this much better than any of the four with him draws a double team.
constexpr int kStandsOutBy = 8;
// A computer inbounds the ball for a user who has not done so himself by then.
constexpr int kUserInboundTicks = 3 * kSecond;

// A three is worth this much to the offence, in tenths of a point, unless the score says more.
constexpr int kThreeWorth = 21;
// A man's share of his side's shots: the shots over it that he is allowed, what each one more
// takes off the worth of his next (in thousandths of a point), and the share, in thousandths,
// past which he shoots only when he must, once his side has taken this many.
constexpr int kShareRoom = 3;
constexpr int kOverShare = 100;
constexpr int kShareCeiling = 370;
constexpr int kShareCeilingFrom = 12;

// A man whose spot is a long two, this near the arc, steps out beyond it if he shoots the three
// this well, of 1024, when open.
constexpr int32_t kLongTwo = 4 * kFoot;
// The places of the five from which the power forward and the centre play.
constexpr int kFirstBigMan = 3;
constexpr int kSpotUpChance = 410;
// A shot from inside kCrowdFeet loses kCrowdHand, of 1024, for each defender but the nearest
// within kCrowdDistance of the shooter.
constexpr int kCrowdFeet = 10;
constexpr int32_t kCrowdDistance = 6 * kFoot;
constexpr int kCrowdHand = 40;
// The share of its shots, in thousandths, that a side is expected to take from beyond the arc; how
// far from it the defence reads it, and the thousandths that make a foot of its play at the arc.
constexpr int kArcShare = 160;
constexpr int kArcTilt = 300;
constexpr int kArcPerFoot = 40;
constexpr int kArcReadFrom = 10;
// The share of its shots from beyond the arc, in thousandths, past which a side's coach has it look
// inside, and what each thousandth more takes off a three's worth.
constexpr int kArcCeiling = 220;
constexpr int kOverArc = 4;
// A defender at the arc gives a man a foot more room for each kDarePer points that his three is
// below kDareRating, and a foot less for each above it.
constexpr int kDareRating = 70;
constexpr int kDarePer = 20;

// Spots of a half-court set, as a play key: along the court from half court, and across.
constexpr PLAYKEY kSpots[kPlayers] = {
    {300, -72},   // centre: the low post, on the block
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
    key = play.path[place][step];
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
  int number = 0;  // of the play in its set, from 1; 0 any
  // The automatic choice, and any set past those that a team may choose, mostly calls one of the
  // team's own main plays, and now and then any set's.
  if (set >= kChoosableOffensiveSets) {
    const int pick = Draw(9);
    set = team.row && pick < 6 ? team.row->MAINPLAY[pick] : Draw(kChoosableOffensiveSets);
    number = team.row && pick < 6 ? team.row->SUBPLAY[pick] : 0;
    if (set < 0 || set >= kChoosableOffensiveSets) set = team.teamid % kChoosableOffensiveSets;
  }
  const OFFENSIVESET& chosen = PLAYTABLES.set[std::max(0, set)];
  if (chosen.count <= 0) return;
  const int play =
      chosen.first + (number > 0 && number <= chosen.count ? number - 1 : Draw(chosen.count));
  if (play >= 0 && play < kOffensivePlays) TEAMAI_SetPlay(play);
}

// What a three is worth to the offence, in tenths of a point. The game of the time took it as a
// little more than a two, never at its face: a side that must catch up late weighs it at its
// whole worth and more, and one that leads late would rather work the ball for a two.
int ThreeWorth(int side) {
  const MatchGlobals& g = MATCHGLOBALS;
  if (g.period < 3 || g.gameclock >= MatchSeconds(240)) return kThreeWorth;
  const int behind = TEAMRECS[1 - side].score - TEAMRECS[side].score;
  if (behind >= 4) return 30 + std::min(behind, 15) / 3;
  if (behind <= -6) return 20;
  return kThreeWorth;
}

// What a coach takes off a three, in thousandths of a point, once his side lives from beyond the
// arc: a side of shooters still works the ball inside for most of its shots.
int ArcBalance(int side) {
  const int shots = STAT_SideSum(side, kBoxScoreGame, kStatFieldGoalsAttempted);
  if (shots < kArcReadFrom) return 0;
  const int threes = STAT_SideSum(side, kBoxScoreGame, kStatThreesAttempted);
  return std::max(0, threes * 1000 / shots - kArcCeiling) * kOverArc;
}

// Expected points a thousand of a shot of `chance` worth `points`.
int Worth(int side, int chance, int points) {
  if (points != 3) return chance * points;
  // A long three with a hand in his face is a bad shot whatever it would be worth.
  return chance * ThreeWorth(side) / 10 - std::max(0, 340 - chance) * 3 - ArcBalance(side);
}

// How much the five look to a man for their shots: by his scoring ability, at least a little.
int ScoringWeight(const ACTOR& actor) {
  return std::max(5, (actor.player->OVERALLRTG + actor.player->ratings.OFFABILITY) / 2 - 30);
}

// The ball goes round: his share of his side's shots so far is his part of the five's scoring
// ability. A man a few shots past it is looked for less, and looks to pass, the more the further
// past; one near two in five of them gives the ball up unless the clock makes him shoot.
int ShareDiscount(const ACTOR& actor) {
  if (PLAYERS_OneOnOne() || actor.player == nullptr) return 0;
  int all = 0;
  for (int id = FirstOf(actor.side); id < FirstOf(actor.side) + 5; ++id)
    if (Player(id).state < kOffCourtState && Player(id).player) all += ScoringWeight(Player(id));
  const int side_shots = STAT_SideSum(actor.side, kBoxScoreGame, kStatFieldGoalsAttempted);
  const int his = LineOf(actor).value[kBoxScoreGame][kStatFieldGoalsAttempted];
  if (side_shots >= kShareCeilingFrom && his * 1000 >= side_shots * kShareCeiling) return 1000;
  const int over = his * all - side_shots * ScoringWeight(actor) - kShareRoom * all;
  return over > 0 ? over * kOverShare / std::max(all, 1) : 0;
}

// Expected points a thousand of a shot from where he stands.
// A man without the ball is valued as his defender will have him on the catch: `closeout` nearer.
int ShotValue(const ACTOR& actor, int* chance, int32_t closeout = 0) {
  int points = 2;
  *chance = TEAMAI_ShotChance(actor, &points, closeout);
  return Worth(actor.side, *chance, points) - ShareDiscount(actor);
}

// Of 1024: his shot from `feet` out by his ratings alone, before the defence has its say.
int RatedChance(const ACTOR& shooter, int feet, bool three) {
  if (feet < 5) return 555 + PLAYERS_Rating(shooter, 20) * 2 + PLAYERS_Rating(shooter, 3) * 3 / 4;
  if (three) return 270 + PLAYERS_Rating(shooter, 1) * 3 - std::max(0, feet - 24) * 30;
  const int range = shooter.player->ratings.DSHOOTRANG;
  return 380 + PLAYERS_Rating(shooter, 0) * 3 - (feet - 5) * 8 - std::max(0, feet - range) * 25;
}

// A man who can shoot it does not stand just inside the arc, where a shot is worth the least: he
// spots up a step beyond it, where his shot is worth more than the long two.
void SpotUp(const ACTOR& actor, int32_t spot[2]) {
  const int side = actor.side;
  const int32_t rim[2] = {BasketX(side), 0};
  const int32_t arc = kThreePointRadius * kPositionOne;
  const int32_t distance = Dist(spot, rim);
  if (distance < arc - kLongTwo || distance >= arc) return;
  const int three = RatedChance(actor, 24, true);
  if (three < kSpotUpChance ||
      Worth(side, three, 3) < Worth(side, RatedChance(actor, distance / kFoot, false), 2))
    return;
  const int32_t to = arc + kFoot;
  spot[0] = rim[0] + static_cast<int32_t>(int64_t{spot[0] - rim[0]} * to / distance);
  spot[1] =
      std::clamp(static_cast<int32_t>(int64_t{spot[1]} * to / distance), -23 * kFoot, 23 * kFoot);
}

// The object id of the man who has the ball in the running play's step, -1 without a play.
int PlayHolder(int side) {
  const TEAMREC& team = TEAMRECS[side];
  if (team.currentplay < 0 || team.currentplay >= kOffensivePlays) return -1;
  const int step = std::clamp<int>(team.playstep, 0, kMaxPlaySteps - 1);
  const int place = PLAYTABLES.play[team.currentplay].step[step].flags & kPlayHolderMask;
  return place < 5 ? FirstOf(side) + place : -1;
}

// He is the one the defence must stop: a scorer well above the best of the four with him.
bool StandsOut(const ACTOR& holder) {
  int best = 0;
  for (int id = FirstOf(holder.side); id < FirstOf(holder.side) + 5; ++id)
    if (id != holder.id && Player(id).state < kOffCourtState && Player(id).player)
      best = std::max<int>(best, Player(id).player->OVERALLRTG);
  return holder.player->OVERALLRTG >= best + kStandsOutBy;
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
    // The defence shades toward a man who stands out: his catch comes with a hand nearer.
    int v = ShotValue(mate, &chance, StandsOut(mate) ? 2 * kCloseout : kCloseout);
    // The man the play looks for now is worth a little more; a long pass a little less.
    if (PlayHolder(holder.side) == id) v += 100;
    if (Dist(mate.pos, holder.pos) > 40 * kFoot) v -= 400;
    if (best < 0 || v > *value) best = id, *value = v;
  }
  return best;
}

// How hard the man is defended: his match-up's pressure, or, left to the team, by the defensive
// set while the ball is in the backcourt, and high when a side trails late.
int PressureOn(const ACTOR& man) {
  const int chosen = (man.matchup >> 8) & 0xFF;
  if (chosen != kPressureAuto && chosen < kPressures) return chosen;
  const int defence = 1 - man.side;
  const int set = TEAMAI_DefensiveSet(defence);
  if (!SIM.frontcourt && (set == 0 || set == 1 || set == 3)) return kPressureHigh;
  const MatchGlobals& g = MATCHGLOBALS;
  if (g.period >= 3 && g.gameclock < MatchSeconds(120) &&
      TEAMRECS[defence].score < TEAMRECS[man.side].score)
    return kPressureHigh;
  return kPressureMedium;
}

// Whether the defence sends a second man at the holder: his match-up says so, or, left to the
// team, a strong scorer has it in the post, or the half-court trap springs at the sideline.
bool DoubleTeamed(const ACTOR& holder) {
  if (PLAYERS_OneOnOne()) return false;
  if (SIM.doublecall[1 - holder.side]) return true;
  const int chosen = holder.matchup & 0xFF;
  if (chosen == kDoubleTeamYes) return true;
  if (chosen == kDoubleTeamNo) return false;
  if (!SIM.frontcourt) return false;
  const int32_t distance = DistanceToBasket(holder, holder.side);
  if (distance < 12 * kFoot && holder.player->OVERALLRTG >= 80) return true;
  // A scorer far above the rest of his five draws the second man wherever he has it inside the
  // arc; out beyond it his man stays with him, and a second would leave a shooter open.
  if (distance < kThreePointRadius * kPositionOne - kFoot && StandsOut(holder)) return true;
  const int32_t along = holder.pos[0] * TEAMRECS[holder.side].direction;
  return TEAMAI_DefensiveSet(1 - holder.side) == 2 && along < 16 * kFoot &&
         std::abs(holder.pos[1]) > 14 * kFoot;
}

// A man near fouling out keeps his hands to himself, and goes round a set defender where he would
// have gone through him: two fouls from it, half as many of his contests and drives end in a foul;
// one foul from it, a quarter as many.
int Careful(const ACTOR& player, int chance) {
  if (!GAMESETUP.foulout) return chance;
  const int left = GAMESETUP.foulout - LineOf(player).value[kBoxScoreGame][kStatFouls];
  return left <= 1 ? chance / 4 : left == 2 ? chance / 2 : chance;
}

void Shoot(ACTOR& holder) {
  int points = 2;
  int chance = std::clamp(TEAMAI_ShotChance(holder, &points) + SIM.shotbonus, 20, 980);
  SIM.shotbonus = 0;
  const int32_t distance = DistanceToBasket(holder, holder.side);
  int kind = distance < kFinishDistance ? kLayup : kJumpShot;
  if (kind == kLayup && holder.player->ratings.DNKABILITY > 40 + Draw(50)) kind = kDunk;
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
  CURRENTBALL->drive = 0;
  if (defender < 0) return;
  const ACTOR& d = Player(defender);
  // A close contest may draw a foul, or block the shot, or goaltend it. Inside, where the bodies
  // meet, both come far oftener than on a jump shot.
  if (d_distance >= kTight * 3 / 2) return;
  const bool inside = distance < 10 * kFoot;
  const int frequency = GAMESETUP.deffouls;
  const int pressure = PressureOn(holder);
  if (frequency &&
      Chance(Careful(d, frequency * (inside ? 76 : 8) + (pressure - kPressureMedium) * 8))) {
    SIM.shotfouled = static_cast<int16_t>(defender);
    return;
  }
  const int block = PLAYERS_Rating(d, 5) * (inside ? 3 : 1) / 4 +
                    (d.player->HEIGHT - holder.player->HEIGHT) * 4 + (inside ? 170 : 0);
  // A block meets the ball on its way up, and is clean; three leaps in four that would reach it
  // come in time.
  if (Chance(std::max(block * 3 / 4, 6))) {
    ball.shotresult = 0;
    ball.blocked = 1;
    ball.receiver = static_cast<int16_t>(defender);
    ball.goaltended = 0;
  } else if (inside && kind != kDunk && ball.shotresult != 0 &&
             Chance(std::max(block / kLateSwat, 1))) {
    // A leap that comes too late meets a soft shot by the rim on its way down: swatted, it is a
    // make only when the rule calls it. Out from the basket the ball comes down far over his head.
    ball.blocked = 1;
    ball.receiver = static_cast<int16_t>(defender);
    ball.goaltended = 1;
    if (!GAMESETUP.goaltending) ball.shotresult = 0;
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
  holder.state = kStateRunPlay;
  CURRENTBALL->drive = 0;
  BALL_Pass(holder.id, to, code);
}

// The defender steals the ball from the holder's hands.
void StripBall(ACTOR& holder, int defender) {
  const ACTOR& d = Player(defender);
  STATS_Turnover(holder);
  STATS_Add(d, kStatSteals);
  ++TEAMRECS[d.side].counter[kTeamSteals];
  MATCHEVENT_Raise(kEventBallDeflect, defender);
  MATCHEVENT_Raise(kEventSteal, defender);
  TEAMAI_NewPossession(d.side);
  SIM.offturnover = 1;
  SIM.fastbreak = 1;
  BALL_Give(defender);
}

// A tight defender on a man with the ball: a reach-in foul, a steal, or a charge by a driver;
// harder pressure reaches more often, and fouls more. Returns whether play stopped or the ball
// changed hands.
bool Contact(ACTOR& holder, bool driving) {
  int32_t d_distance = 0;
  const int defender = TEAMAI_NearestDefender(holder, &d_distance);
  if (defender < 0 || d_distance > kTight * 3 / 2) return false;
  const int pressure = PressureOn(holder);
  if (driving && GAMESETUP.charging && Chance(Careful(holder, GAMESETUP.charging * 3))) {
    MATCHEVENT_Raise(kEventHitHard, defender);
    MATCHEVENT_Raise(kEventPlayerFall, defender);
    REF_CallFoul(Chance(600) ? kRulingCharge : kRulingOffensiveFoul, holder.id, defender, 0);
    return true;
  }
  if (GAMESETUP.deffouls &&
      Chance(Careful(Player(defender),
                     GAMESETUP.deffouls * (driving ? 7 : 3) + (pressure - kPressureMedium) * 6))) {
    REF_CallFoul(kRulingDefensiveFoul, defender, holder.id, 0);
    return true;
  }
  const ACTOR& d = Player(defender);
  const int steal = 6 + PLAYERS_Rating(d, 4) / 20 - PLAYERS_Rating(holder, 8) / 20 +
                    (pressure - kPressureMedium) * 3;
  if (Chance(std::max(steal, 1))) {
    StripBall(holder, defender);
    return true;
  }
  // A careless step with the ball.
  if (GAMESETUP.traveling && Chance(std::max(3, (80 - PLAYERS_Rating(holder, 14)) / 6))) {
    REF_Violation(kRulingTravelling, holder.id);
    return true;
  }
  return false;
}

// With the clock running out and a man up on him, he must first shake him to get his shot away:
// a quick ball-handler most often does, against a good defender less often. Under the basket he
// goes up through him.
bool ShotSmothered(const ACTOR& holder) {
  int32_t d_distance = 0;
  const int defender = TEAMAI_NearestDefender(holder, &d_distance);
  if (defender < 0 || d_distance >= kTight * 3 / 2 ||
      DistanceToBasket(holder, holder.side) < kFinishDistance)
    return false;
  const ACTOR& d = Player(defender);
  const int shake = 35 + (PLAYERS_Rating(holder, 12) + PLAYERS_Rating(holder, 14) -
                          PLAYERS_Rating(d, 10) - PLAYERS_Rating(d, 12)) /
                             4;
  return Draw(100) >= std::clamp(shake, 20, 80);
}

// He puts the ball on the floor and goes at the basket.
void StartDrive(ACTOR& holder) {
  holder.state = kStateDrive;
  CURRENTBALL->drive = 1;
  SIM.drivestart = SIM.holdticks;
  // A man who makes his own shot off the dribble long after the catch is not assisted.
  if (SIM.holdticks > kCatchAndGo) SIM.assister = -1;
}

// Whether he may beat his man off the dribble: quicker than his defender, or not tightly guarded,
// with some room to the basket.
bool LaneOpen(const ACTOR& holder) {
  int32_t d_distance = 0;
  const int defender = TEAMAI_NearestDefender(holder, &d_distance);
  if (defender < 0) return true;
  const int quick = PLAYERS_Rating(holder, 12) + PLAYERS_Rating(holder, 14) / 2 -
                    PLAYERS_Rating(Player(defender), 10) - PLAYERS_Rating(Player(defender), 12) / 2;
  // Pressure up close is easier to go by.
  const int pressure = PressureOn(holder);
  return Draw(100) < std::max(8 + quick / 3, 5) + (pressure - kPressureMedium) * 8;
}

// The inbound goes to the most open of the nearer men.
void Inbound(ACTOR& holder) {
  int best = -1, best_value = 0;
  for (int id = FirstOf(holder.side); id < FirstOf(holder.side) + 5; ++id) {
    if (id == holder.id || Player(id).state >= kOffCourtState) continue;
    int32_t open = 0;
    TEAMAI_NearestDefender(Player(id), &open);
    const int value = std::min(open, 12 * kFoot) / 64 - Dist(Player(id).pos, holder.pos) / 256;
    if (best < 0 || value > best_value) best = id, best_value = value;
  }
  BALLREC& ball = *CURRENTBALL;
  if (best >= 0) {
    PassTo(holder, best);
  } else {
    ball.state = kBallHeld;  // one-on-one: the check is done
    MATCHGLOBALS.situation = kSituationNone;
  }
}

void Decide(ACTOR& holder) {
  MatchGlobals& g = MATCHGLOBALS;
  if (--SIM.decisiontick > 0) return;
  SIM.decisiontick = static_cast<int16_t>(kMinDecision + Draw(24));
  BALLREC& ball = *CURRENTBALL;
  if (ball.state == kBallSet) {
    if (SIM.holdticks >= kSecond) Inbound(holder);
    return;
  }
  const int32_t distance = DistanceToBasket(holder, holder.side);
  if (!SIM.frontcourt && !PLAYERS_OneOnOne()) {
    // A big man who has the ball in the backcourt gives it to his point guard to bring up.
    const int guard = FirstOf(holder.side) + 4;
    if (holder.id != guard && !SIM.fastbreak && SIM.holdticks >= kSecond / 2 &&
        Player(guard).state < kOffCourtState && holder.player->POSITION < kShootingGuard) {
      PassTo(holder, guard);
      return;
    }
    // Bringing it up against a press is a risk of its own.
    if (PressureOn(holder) == kPressureHigh && Draw(4) == 0) Contact(holder, false);
    return;
  }
  if (TEAMRECS[holder.side].currentplay < 0 && SIM.holdticks < 2 * kSecond && !SIM.fastbreak &&
      holder.state != kStateDrive)
    CallPlay(holder.side);
  int chance = 0;
  const int value = ShotValue(holder, &chance);
  const int clock = g.shotclock < 0 ? 24 * kSecond : g.shotclock;
  const bool beat_the_clock = clock < 2 * kSecond;
  const bool hurry = beat_the_clock || (g.gameclock > 0 && g.gameclock < 2 * kSecond) ||
                     SIM.keyticks[holder.id] > 2 * kSecond;
  if (hurry) {
    if (Contact(holder, holder.state == kStateDrive)) return;
    if (beat_the_clock && g.gameclock >= 2 * kSecond && ShotSmothered(holder)) {
      // A move to get free takes its moment.
      SIM.decisiontick = static_cast<int16_t>(kShakeTicks + Draw(kShakeTicks));
      return;
    }
    Shoot(holder);
    return;
  }
  // With the clock running down and nothing close, he puts his head down and goes to the basket
  // rather than heave it from where he stands.
  if (clock < 5 * kSecond && holder.state != kStateDrive && distance > 20 * kFoot &&
      value < kPoorShot) {
    StartDrive(holder);
    return;
  }
  if (holder.state == kStateDrive) {
    if (distance < kFinishDistance) {
      if (!Contact(holder, true)) Shoot(holder);
      return;
    }
    if (Contact(holder, true)) return;
    // A drive that stalls ends in a pull-up or a kick-out.
    if (SIM.holdticks - SIM.drivestart < 2 * kSecond) return;
    holder.state = kStateRunPlay;
    ball.drive = 0;
  }
  const bool one_on_one = PLAYERS_OneOnOne();
  int receiver_value = 0;
  const int receiver = one_on_one ? -1 : BestReceiver(holder, &receiver_value);
  // A man who catches the ball after the moment to shoot has come looks only briefly.
  const int survey = distance < kKeyDistance || SIM.latepasses > 0 ? kKeySurveyTicks : kSurveyTicks;
  const bool doubled = DoubleTeamed(holder);
  // The offence runs its play until the moment it means to shoot, unless a shot too good to pass
  // up comes first; a break looks for its shot at once.
  const bool ready =
      SIM.possessionticks >= SIM.shotmoment || (SIM.fastbreak && distance < 12 * kFoot);
  if (value >= kGreatShot && distance < kKeyDistance && !doubled) {
    Shoot(holder);
    return;
  }
  // The play moves the ball to the man it looks for, unless he is covered far better than he.
  const int designed = PlayHolder(holder.side);
  if (!ready && designed >= 0 && designed != holder.id && Player(designed).state < kOffCourtState &&
      SIM.holdticks >= kSecond / 2 &&
      !(SIM.frontcourt && !PLAYERS_InFrontcourt(Player(designed).pos, holder.side))) {
    int designed_chance = 0;
    int32_t open = 0;
    TEAMAI_NearestDefender(Player(designed), &open);
    if (open > kOpenRoom &&
        ShotValue(Player(designed), &designed_chance, kCloseout) > value - kCovered) {
      PassTo(holder, designed);
      return;
    }
  }
  // Early he passes only to a man clearly more open; a double team makes him look at once.
  const bool surveyed = SIM.holdticks >= survey || doubled;
  // Each pass after the moment asks more of the next.
  const int late_margin = kBetter + SIM.latepasses * 200;
  if (receiver >= 0 &&
      receiver_value > value + (ready && surveyed ? late_margin : kClearlyBetter)) {
    SIM.latepasses = static_cast<int16_t>(SIM.latepasses + ready);
    PassTo(holder, receiver);
    return;
  }
  if (!ready || !surveyed) {
    if (SIM.holdticks >= kDriveAfter && Draw(18) == 0 && !doubled && LaneOpen(holder)) {
      StartDrive(holder);
      return;
    }
    // With a man in his face, a pump fake may get him off his feet.
    int32_t tight = 0;
    if (TEAMAI_NearestDefender(holder, &tight) >= 0 && tight < kTight && Draw(8) == 0) {
      MATCHEVENT_Raise(kEventFakeShot, holder.id);
      SIM.decisiontick = 4;
      if (Chance(300 + PLAYERS_Rating(holder, 9) * 3)) StartDrive(holder);
      return;
    }
    if (Draw(6) == 0) Contact(holder, false);
    return;
  }
  // Time to shoot, and he has looked: his own shot when it is about the best there is, else a
  // go at his man, else the ball to the better man.
  if (doubled && receiver >= 0) {
    ++SIM.latepasses;
    PassTo(holder, receiver);
  } else if (value + late_margin >= receiver_value && (value >= kPoorShot || clock < 8 * kSecond)) {
    Shoot(holder);
  } else if (Draw(2) == 0 && LaneOpen(holder)) {
    StartDrive(holder);
  } else if (receiver >= 0) {
    ++SIM.latepasses;
    PassTo(holder, receiver);
  } else {
    Shoot(holder);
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

// Where a man in the key he attacks goes to leave it: past the nearer lane line, level with where
// he stands, or up over the free-throw line when that is nearer. His spot of the play stands when
// it is outside the key already and no farther off than that.
void StepOutOfKey(const ACTOR& actor, int32_t spot[2]) {
  const int dir = TEAMRECS[actor.side].direction;
  const int32_t along = actor.pos[0] * dir;
  const int32_t margin = CourtFeet(3) * kPositionOne;
  const int32_t to_side = kKeyHalfWidth * kPositionOne - std::abs(actor.pos[1]);
  const int32_t to_top = along - kFreeThrowX * kPositionOne;
  int32_t out[2] = {actor.pos[0],
                    (actor.pos[1] < 0 ? -1 : 1) * (kKeyHalfWidth * kPositionOne + margin)};
  if (to_top < to_side) {
    out[0] = dir * (kFreeThrowX * kPositionOne - margin);
    out[1] = actor.pos[1];
  }
  const bool spot_clear = std::abs(spot[1]) >= kKeyHalfWidth * kPositionOne + margin ||
                          spot[0] * dir <= kFreeThrowX * kPositionOne - margin;
  if (spot_clear && Dist(actor.pos, spot) <= Dist(actor.pos, out) + margin) return;
  spot[0] = out[0];
  spot[1] = out[1];
}

void SetOffenceTargets(int side) {
  const BALLREC& ball = *CURRENTBALL;
  for (int place = 0; place < 5; ++place) {
    ACTOR& actor = Player(FirstOf(side) + place);
    if (!SteeredByComputer(actor) || ChaseLooseBall(actor)) continue;
    const bool has_ball = ball.holder == actor.id;
    // The inbounder stands on his spot until the ball has left his hands; alone in one-on-one,
    // he walks it in himself.
    if (has_ball && ball.state == kBallSet && !PLAYERS_OneOnOne()) {
      actor.target[0] = actor.pos[0];
      actor.target[1] = actor.pos[1];
      continue;
    }
    if (has_ball && actor.state == kStateDrive) {
      actor.target[0] = BasketX(side) - TEAMRECS[side].direction * 2 * kFoot;
      actor.target[1] = 0;
      continue;
    }
    int32_t spot[2];
    OffenceSpot(side, place, spot);
    // A man who has the ball when the play looks for another does not run the other's cut with
    // it: he holds his place and looks to give it up.
    const int designed = PlayHolder(side);
    if (has_ball && SIM.frontcourt && designed >= 0 && designed != actor.id) {
      spot[0] = actor.pos[0];
      spot[1] = actor.pos[1];
    }
    if (!SIM.frontcourt && has_ball) {
      spot[0] = TEAMRECS[side].direction * 24 * kFoot;
      spot[1] = actor.pos[1] / 2;
    }
    // The two big men keep to the post and the boards, however well they shoot.
    if (SIM.frontcourt && !has_ball && !PLAYERS_OneOnOne() && place < kFirstBigMan)
      SpotUp(actor, spot);
    // No one stands in the key long: he steps out before three seconds, by the nearest way.
    if (SIM.keyticks[actor.id] > kKeyStepOutTicks - actor.player->ratings.OFFABILITY / 2 &&
        !has_ball)
      StepOutOfKey(actor, spot);
    // Over half court the offence stays over it.
    if (SIM.frontcourt && !PLAYERS_OneOnOne() && spot[0] * TEAMRECS[side].direction < 2 * kFoot)
      spot[0] = TEAMRECS[side].direction * 2 * kFoot;
    actor.target[0] = spot[0];
    actor.target[1] = spot[1];
    if (actor.state != kStateShoot) actor.state = has_ball ? kStateBringUp : kStateRunPlay;
  }
}

// The defence reads how the offence has played it: against a side that has lived from beyond
// the arc it comes out to the shooters, against one that has lived inside it packs the lane. The
// feet by which it plays the arc tighter, in positions; negative gives room.
int32_t ArcRead(int attack) {
  const int shots = STAT_SideSum(attack, kBoxScoreGame, kStatFieldGoalsAttempted);
  if (shots < kArcReadFrom) return 0;
  const int threes = STAT_SideSum(attack, kBoxScoreGame, kStatThreesAttempted);
  const int tilt = std::clamp(threes * 1000 / shots - kArcShare, -kArcTilt, kArcTilt);
  return tilt * kFoot / kArcPerFoot;
}

void SetDefenceTargets(int side) {
  const BALLREC& ball = *CURRENTBALL;
  const int attack = 1 - side;
  const int dir = TEAMRECS[attack].direction;
  const DEFENSIVESET& set = PLAYTABLES.defence[TEAMAI_DefensiveSet(side)];
  // A second man goes at a doubled holder: the nearest defender but his own.
  int doubler = -1;
  if (ball.holder >= 0 && SideOfObject(ball.holder) == attack && ball.state == kBallHeld &&
      DoubleTeamed(Player(ball.holder))) {
    int32_t best = 1 << 30;
    for (int id = FirstOf(side); id < FirstOf(side) + 5; ++id) {
      const ACTOR& d = Player(id);
      if (d.state >= kOffCourtState || d.guardindex == ball.holder) continue;
      const int32_t gap = Dist(d.pos, Player(ball.holder).pos);
      if (gap < best) doubler = id, best = gap;
    }
  }
  const int32_t arc_read = ArcRead(attack);
  for (int place = 0; place < 5; ++place) {
    ACTOR& actor = Player(FirstOf(side) + place);
    if (!SteeredByComputer(actor) || ChaseLooseBall(actor)) continue;
    const ACTOR& man = Player(actor.guardindex);
    const bool on_ball = ball.holder == man.id;
    // Between his man and the basket: closer with more pressure, and closer on the ball.
    static constexpr int32_t kOnBall[kPressures] = {3 * kFoot + kFoot / 2, 5 * kFoot,
                                                    3 * kFoot + kFoot / 2, 2 * kFoot + kFoot / 2};
    static constexpr int32_t kOffBall[kPressures] = {5 * kFoot, 7 * kFoot, 5 * kFoot, 4 * kFoot};
    const int pressure = PressureOn(man);
    const int32_t rim[2] = {BasketX(attack), 0};
    const int32_t dx = rim[0] - man.pos[0], dy = rim[1] - man.pos[1];
    const int32_t len = std::max(FMATH_Dist(dx >> 8, dy >> 8), 1);
    // Near the basket he plays his man close: a third of the man's way to the rim at most. Out
    // at the arc he plays a shooter tighter and dares a poor one to shoot.
    int32_t gap = on_ball ? kOnBall[pressure] : kOffBall[pressure];
    const int32_t out = (len << 8) - kThreePointRadius * kPositionOne;
    if (SIM.frontcourt && out > -2 * kFoot && out < 4 * kFoot)
      gap = std::max(
          3 * kFoot,
          gap + (kDareRating - man.player->ratings.THREEPTBAS) * kFoot / kDarePer - arc_read);
    gap = std::min(gap, std::max<int32_t>(2 * kFoot, (len << 8) / 3));
    actor.target[0] = man.pos[0] + static_cast<int32_t>(int64_t{dx} * (gap >> 8) / len);
    actor.target[1] = man.pos[1] + static_cast<int32_t>(int64_t{dy} * (gap >> 8) / len);
    // Until the ball is over half court, nobody comes out past where the set picks up.
    if (!SIM.frontcourt && !PLAYERS_OneOnOne()) {
      const int32_t pickup = set.defender[place][0].y * kPositionOne;
      if (actor.target[0] * dir < pickup) actor.target[0] = dir * pickup;
    }
    actor.state = on_ball ? kStateGuard : kStateHelp;
    if (actor.id == doubler) {
      // At the holder's side, away from the basket, to take his passing lane and his view.
      const ACTOR& holder = Player(ball.holder);
      actor.target[0] = holder.pos[0] - dir * 2 * kFoot;
      actor.target[1] = holder.pos[1] + (holder.pos[1] > 0 ? -1 : 1) * 2 * kFoot;
      actor.state = kStateHelp;
    }
  }
}

}  // namespace

void TEAMAI_Shoot(ACTOR& holder) {
  if (!Contact(holder, holder.state == kStateDrive)) Shoot(holder);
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

void TEAMAI_ChooseShotMoment() {
  // Between eight and twenty seconds into the clock, most often near the middle.
  SIM.possessionticks = 0;
  SIM.latepasses = 0;
  SIM.shotmoment =
      static_cast<int16_t>(MatchSeconds(12) + Draw(MatchSeconds(5)) + Draw(MatchSeconds(5)));
}

int TEAMAI_DefensiveSet(int side) {
  const int set = TEAMRECS[side].strategy.defset;
  if (set < kDefensiveSets) return set;
  // Left to the team: a half-court defence that picks up at the top, a press when the game is
  // slipping away late.
  const MatchGlobals& g = MATCHGLOBALS;
  const int behind = TEAMRECS[1 - side].score - TEAMRECS[side].score;
  if (g.period >= 3 && g.gameclock < MatchSeconds(180) && behind >= 6) return 0;
  if (g.period >= 3 && g.gameclock < MatchSeconds(300) && behind >= 10) return 1;
  return 4;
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

int TEAMAI_ShotChance(const ACTOR& shooter, int* points, int32_t closeout) {
  const int32_t distance = DistanceToBasket(shooter, shooter.side);
  const int feet = distance / kFoot;
  const int32_t dx = std::abs(std::abs(shooter.pos[0]) - kRimX * kPositionOne);
  const bool corner = dx < CourtFeet(14) * kPositionOne / kCourtUnitsPerFoot * kCourtUnitsPerFoot &&
                      std::abs(shooter.pos[1]) >= kThreePointCorner * kPositionOne;
  const bool three = distance >= kThreePointRadius * kPositionOne || corner;
  *points = three ? 3 : 2;
  int chance = RatedChance(shooter, feet, three);
  int32_t d_distance = 0;
  const int defender = TEAMAI_NearestDefender(shooter, &d_distance);
  d_distance -= closeout;
  if (defender >= 0) {
    const int defence = PLAYERS_Rating(Player(defender), 10);
    // The nearer the hand in his face the worse, from nothing at eight feet to the whole of his
    // defence at three and more inside it; beyond eight feet he is open.
    const int32_t free = 8 * kFoot;
    if (d_distance >= free)
      chance += 30;
    else
      chance -= static_cast<int>(int64_t{50 + defence / 2} * (free - std::max(d_distance, 0)) /
                                 (5 * kFoot));
  }
  // Near the basket every other defender around him is a hand more: a defence that sags off poor
  // shooters packs the lane against their drives.
  if (feet < kCrowdFeet) {
    for (int id = FirstOf(1 - shooter.side); id < FirstOf(1 - shooter.side) + 5; ++id)
      if (id != defender && Player(id).state < kOffCourtState &&
          Dist(Player(id).pos, shooter.pos) < kCrowdDistance)
        chance -= kCrowdHand;
  }
  if (MATCHGLOBALS.lategame) chance += (shooter.player->ratings.CLUTCH - 50) * 2;
  if (GAMESETUP.momentum) chance += shooter.rating[3];
  if (GAMESETUP.style == kStyleArcade) chance += 30;
  if (shooter.user > kComputerControlled) chance += (2 - USERS_SkillLevel(shooter)) * 30;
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
  // A defence's calls hold until it has the ball itself.
  SIM.foulcall[side] = SIM.doublecall[side] = 0;
  if (GAMESETUP.shotclock) g.shotclock = MatchSeconds(24);
  TEAMAI_ChooseShotMoment();
  SIM.lastshotsecond = 24;
  ++SIM.possessions[side];
  if (changed) {
    STATS_ChangePossession(side);
    MATCHEVENT_Raise(kEventNewPossession, SideWord(side));
    MATCHEVENT_Raise(kEventPossessionStart);
  }
  if (GAMESETUP.oneonone || GAMESETUP.mode == kModeOneOnOne) SIM.frontcourt = 0;
}

void TEAMAI_OverHalfCourt() {
  if (SIM.frontcourt) return;
  SIM.frontcourt = 1;
  MATCHEVENT_Raise(kEventClearFlags);
  MATCHEVENT_Raise(kEventCrowdChant);
  MATCHEVENT_Raise(kEventDefenseCall);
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
  ++SIM.possessionticks;
  // A break that has not scored in its first seconds has become a set offence.
  if (SIM.fastbreak && MATCHGLOBALS.shotclock >= 0 && MATCHGLOBALS.shotclock < MatchSeconds(17))
    SIM.fastbreak = 0;
  // The offence is over half court once a man holds the ball there in play; a ball still out of
  // bounds for the inbound is in neither half.
  if (ball.state == kBallHeld && PLAYERS_InFrontcourt(holder.pos, holder.side))
    TEAMAI_OverHalfCourt();
  if (GAMESETUP.oneonone || GAMESETUP.mode == kModeOneOnOne) {
    // The check ball: the man with it must take it back beyond the arc first.
    if (DistanceToBasket(holder, holder.side) > (kThreePointRadius + CourtFeet(1)) * kPositionOne)
      SIM.frontcourt = 1;
  }
  if (holder.state == kStateDrive) PBP_UpdateDriveFlag();
  if (holder.user > kComputerControlled) {
    // A user who leaves the inbound alone has it made for him.
    if (ball.state == kBallSet && SIM.holdticks >= kUserInboundTicks) Inbound(holder);
    // The others run the offence around him: a play of the team's once he has brought the ball
    // over half court, and another whenever one ends while he still holds it.
    if (ball.state == kBallHeld && SIM.frontcourt && TEAMRECS[holder.side].currentplay < 0 &&
        !SIM.fastbreak)
      CallPlay(holder.side);
    return;
  }
  Decide(holder);
}
