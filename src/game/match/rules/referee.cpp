// The referee: the whistle, fouls and violations, free throws, and the dead-ball sequences with
// their time-outs and substitutions.
#include <algorithm>

#include "game/audio/hooks/match_hooks.h"
#include "game/match/sim_state.h"
#include "game/match/simulation.h"
#include "game/render/player/player_looks.h"
#include "game/state/match_setup.h"
#include "game/state/replay.h"

namespace {

constexpr int kStoppageTicks = 90;       // from the whistle to the ball back in play
constexpr int kQuickStoppageTicks = 20;  // without the walk to the spots
constexpr int kTimeoutTicks = 5 * kSecond;
constexpr int kFreeThrowTicks = 70;
constexpr int kKeyTicks = 3 * kSecond;
constexpr int kInboundTicks = 5 * kSecond;
constexpr int kBackcourtTicks = 10 * kSecond;
constexpr int kTiredEnergy = kEnergyFull * 45 / 100;
constexpr int kSpentEnergy = kEnergyFull * 30 / 100;
constexpr int kRestedEnergy = kEnergyFull * 80 / 100;
constexpr int kOvertimeTicks = 5 * 60 * kSecond;
constexpr int kRunForTimeout = 8;
constexpr int kPenaltyFouls = 5;
constexpr int kOvertimePenaltyFouls = 4;
constexpr int kLastMinutesTicks = 2 * 60 * kSecond;
// The minutes of the fourth quarter in which a coach plays his men whatever their fouls.
constexpr int kFinishTicks = 5 * 60 * kSecond;

// With two minutes left a side has one foul to give before the penalty, unless the period's limit
// comes sooner.
void MarkLastMinutes() {
  for (TEAMREC& team : TEAMRECS)
    if (!team.foulmark)
      team.foulmark = static_cast<int16_t>(std::min<int>(MATCHGLOBALS.foullimit, team.fouls + 2));
}

int PenaltyFouls(const TEAMREC& team) {
  return team.foulmark ? team.foulmark : MATCHGLOBALS.foullimit;
}

int StoppageTicks() { return GAMESETUP.outofplay ? kStoppageTicks : kQuickStoppageTicks; }
bool OneOnOne() { return GAMESETUP.oneonone || GAMESETUP.mode == kModeOneOnOne; }
bool Practice() { return GAMESETUP.practice || GAMESETUP.mode == kModePractice; }

bool IsPersonalFoul(int ruling) {
  switch (ruling) {
    case kRulingDefensiveFoul:
    case kRulingCharge:
    case kRulingOffensiveFoul:
    case kRulingFlagrant:
    case kRulingTechnicalFoul: return true;
    default: return false;
  }
}

// The spot of a sideline inbound level with a place on the court.
void SidelineSpot(const int32_t at[2], int32_t spot[2]) {
  spot[0] = std::clamp(at[0], -kCourtHalfLength * kPositionOne + 4 * kFoot,
                       kCourtHalfLength * kPositionOne - 4 * kFoot);
  spot[1] = (at[1] < 0 ? -1 : 1) * (kCourtHalfWidth * kPositionOne + kFoot);
}

// Who checks the ball after a one-on-one score: the loser, the winner, or the winner until he
// has scored three in a row.
int OneOnOneBall(int scorer) {
  SIM.oneononerun = static_cast<int16_t>(SIM.oneononebacks == scorer ? SIM.oneononerun + 1 : 1);
  SIM.oneononebacks = static_cast<int16_t>(scorer);
  switch (GAMESETUP.possession) {
    case 1: return scorer;
    case 2:
      if (SIM.oneononerun < 3) return scorer;
      SIM.oneononerun = 0;
      return 1 - scorer;
    default: return 1 - scorer;
  }
}

int OnCourtCount(int side, int roster) {
  for (int id = FirstOf(side); id < FirstOf(side) + 5; ++id)
    if (Player(id).state < kOffCourtState && Player(id).rosterslot == roster) return 1;
  return 0;
}

bool CanPlay(int side, int roster) {
  return BOXSCORE[side * kMatchRosterSize + roster].energy >= 0 && !OnCourtCount(side, roster);
}

// The player of roster index `roster` takes the place of object `id`, with the energy that his
// box-score line kept for him.
void TakePlace(ACTOR& actor, int roster) {
  TEAMREC& team = TEAMRECS[actor.side];
  SEPLAYER* player = team.players[roster];
  actor.player = player;
  actor.rosterslot = static_cast<int16_t>(roster);
  actor.number = player->NUMBER;
  for (size_t i = 0; i < sizeof actor.name; ++i) actor.name[i] = i < 19 ? player->NAME[i] : 0;
  actor.energy = BOXSCORE[actor.side * kMatchRosterSize + roster].energy;
  actor.heightfactor = static_cast<uint16_t>((player->HEIGHT << 16) / 78);
  actor.sizefactor = PLAYERS_SizeFactor(*player);
  actor.weight = player->WEIGHT;
  team.actors[roster] = &actor;
  // He wears his own textures and head from the next frame on.
  PLRMODEL_RebuildTextures();
}

// Brings a bench player on for the player of object `id`.
void Substitute(int id, int roster) {
  ACTOR& actor = Player(id);
  TEAMREC& team = TEAMRECS[actor.side];
  const int outgoing = actor.rosterslot;
  LineOf(actor).energy = actor.energy;
  TakePlace(actor, roster);
  const int place = id - FirstOf(actor.side);
  for (int i = 0; i < kMatchRosterSize; ++i)
    if (team.lineup.index[i] == roster) team.lineup.index[i] = static_cast<int16_t>(outgoing);
  team.lineup.index[place] = static_cast<int16_t>(roster);
  MATCHEVENT_Raise(kEventSubstitution, SideWord(actor.side), roster, outgoing);
}

int Fouls(int side, int roster) {
  return BOXSCORE[side * kMatchRosterSize + roster].value[kBoxScoreGame][kStatFouls];
}

// His coach sits a man with too many fouls for the time of the game, so that he is there at the
// end: when six foul a man out, two in the first quarter, three in the second, four in the third,
// five in the fourth; in the last minutes of the fourth quarter and in overtime a starter plays on.
bool InFoulTrouble(int side, int roster) {
  const MatchGlobals& g = MATCHGLOBALS;
  const int limit = GAMESETUP.foulout;
  if (!limit) return false;
  const int period = std::min<int>(g.period, 3);
  if (period == 3 && g.gameclock <= kFinishTicks &&
      BOXSCORE[side * kMatchRosterSize + roster].started)
    return false;
  const int trouble = std::max({1, std::min(2, limit - 1), limit - 1 - (3 - period) * limit / 6});
  return Fouls(side, roster) >= trouble;
}

// Too tired to go on while the bench has a man to spare: at a close finish he plays on longer.
bool Tired(const ACTOR& actor) {
  return actor.energy < (MATCHGLOBALS.lategame ? kSpentEnergy : kTiredEnergy);
}

// How much a bench player suits the place of `id`: fresh, of its position or near it, and good.
int Suitability(const SEPLAYER& p, int energy, int position) {
  const bool fits = p.POSITION == position || p.POSITION2 == position;
  return energy + (fits ? 4000 : -2000 * std::abs(p.POSITION - position)) + p.OVERALLRTG * 40;
}

// The bench player who best takes the place of `id`, rested and out of foul trouble; when he must
// go, anyone fit to play.
int Replacement(int id, bool must) {
  const ACTOR& actor = Player(id);
  const TEAMREC& team = TEAMRECS[actor.side];
  const int position = id - FirstOf(actor.side);
  int best = -1, best_score = 0;
  for (int pass = 0; pass < 2 && best < 0; ++pass) {
    for (int r = 0; r < team.rostercount; ++r) {
      if (!CanPlay(actor.side, r)) continue;
      const int energy = BOXSCORE[actor.side * kMatchRosterSize + r].energy;
      if (pass == 0 && (energy < kRestedEnergy || InFoulTrouble(actor.side, r))) continue;
      const int score = Suitability(*team.players[r], energy, position);
      if (best < 0 || score > best_score) best = r, best_score = score;
    }
    if (!must) break;
  }
  return best;
}

// A rested starter of the place's position, or of one next to it, comes back on for the bench
// player who stood in for him; the best of them when there are more.
int Returning(int id) {
  const ACTOR& actor = Player(id);
  const TEAMREC& team = TEAMRECS[actor.side];
  const int position = id - FirstOf(actor.side);
  if (LineOf(actor).started) return -1;
  int best = -1, best_rating = -1;
  for (int r = 0; r < team.rostercount; ++r) {
    const STATLINE& line = BOXSCORE[actor.side * kMatchRosterSize + r];
    if (!line.started || line.energy < kRestedEnergy || !CanPlay(actor.side, r) ||
        InFoulTrouble(actor.side, r))
      continue;
    const SEPLAYER& p = *team.players[r];
    if (std::abs(p.POSITION - position) > 1 && p.POSITION2 != position) continue;
    if (p.OVERALLRTG > best_rating) best = r, best_rating = p.OVERALLRTG;
  }
  return best;
}

// Substitutions at a dead ball: who cannot play goes; with the coach's substitutions, a tired man
// or one in foul trouble sits when the bench has a man for him, and a rested starter comes back.
void MakeSubstitutions() {
  if (OneOnOne()) return;
  for (int id = 0; id < kPlayersOnCourt; ++id) {
    ACTOR& actor = Player(id);
    if (actor.state >= kOffCourtState && actor.player == nullptr) continue;
    if (id == MATCHGLOBALS.freethrow.shooter) continue;
    const bool must = actor.energy < 0;
    const bool coach = TEAMRECS[actor.side].strategy.autosubs && actor.user <= kComputerControlled;
    if (!must && !coach) continue;
    int roster = -1;
    if (must || Tired(actor) || InFoulTrouble(actor.side, actor.rosterslot))
      roster = Replacement(id, must);
    else
      roster = Returning(id);
    if (roster >= 0) Substitute(id, roster);
  }
}

void MaybeCallTimeout() {
  if (OneOnOne() || Practice()) return;
  for (int side = 0; side < 2; ++side) {
    TEAMREC& team = TEAMRECS[side];
    const bool asked = SIM.pendingtimeout == side + 1;
    // The coach stops a run only for a side that no user plays: a user's time-outs are his own.
    const bool run =
        team.humancontrollers == 0 && (TEAMRECS[1 - side].run & ~kRunShown) >= kRunForTimeout;
    if ((asked || run) && team.timeouts > 0) {
      REF_Timeout(side);
      TEAMRECS[1 - side].run = 0;
      SIM.pendingtimeout = 0;
      return;
    }
  }
  SIM.pendingtimeout = 0;
}

// The play rated since the last reset is shown again at this dead ball when its rating clears the
// bar that the automatic-replay option sets, with a little chance either way; a setting of 0
// replays nothing.
void RequestReplay() {
  MatchHookState& hooks = HOOKS_State();
  if (hooks.ratingtime < 0) return;
  const int bar = 127 - GAMESETUP.autoreplay + Draw(32);
  const MatchGlobals& g = MATCHGLOBALS;
  if (GAMESETUP.autoreplay > 0 && hooks.rating > bar && REPLAYDATA.autoreplay == 0) {
    REPLAYDATA.autoreplay = 1;
    const int64_t since = std::max<int64_t>(0, int64_t{hooks.ratingtime} - g.gameclock);
    REPLAYDATA.marktime = static_cast<int32_t>(std::max<int64_t>(0, int64_t{g.tick} - since));
  }
  HOOKS_ResetRating();
}

void Whistle(int kind) {
  MATCHGLOBALS.whistle[0] = MATCHGLOBALS.whistle[1] = static_cast<uint8_t>(kind);
}

void GiveRestartPossession(int side) {
  SIM.restartside = static_cast<int16_t>(side);
  MATCHGLOBALS.team = &TEAMRECS[side];
  MATCHGLOBALS.other = &TEAMRECS[1 - side];
}

// The five of a side take their spots for an inbound, the inbounder out of bounds.
void StartInbound() {
  MatchGlobals& g = MATCHGLOBALS;
  const int side = SIM.restartside;
  int inbounder = FirstOf(side) + 4;
  if (OneOnOne() || Player(inbounder).state >= kOffCourtState) inbounder = FirstOf(side);
  g.inbounder = static_cast<int16_t>(inbounder);
  ACTOR& actor = Player(inbounder);
  actor.pos[0] = g.inboundspot[0];
  actor.pos[1] = g.inboundspot[1];
  actor.pos[2] = 0;
  actor.vel[0] = actor.vel[1] = 0;
  g.situation = kSituationInbound;
  g.situationplayer = g.inbounder;
  MATCHEVENT_Raise(kEventInboundOrFoul, side);
  MATCHEVENT_Raise(kEventNop8);
  TEAMAI_NewPossession(side);
  BALL_Give(inbounder);
  CURRENTBALL->state = kBallSet;
  SIM.inboundticks = 0;
}

void StartFreeThrow() {
  MatchGlobals& g = MATCHGLOBALS;
  ACTOR& shooter = Player(g.freethrow.shooter);
  const int side = shooter.side;
  shooter.pos[0] = TEAMRECS[side].direction * kFreeThrowX * kPositionOne;
  shooter.pos[1] = 0;
  shooter.pos[2] = 0;
  g.situation = kSituationFreeThrow;
  g.situationplayer = g.freethrow.shooter;
  g.situationcount = static_cast<int16_t>(g.freethrow.count - g.freethrow.shot + 1);
  MATCHEVENT_Raise(kEventFreeThrowHype, g.freethrow.shot == 1);
  BALL_Give(g.freethrow.shooter);
  CURRENTBALL->state = kBallSet;
  if (USERS_StartFreeThrowAim(shooter)) return;
  REF_ShootFreeThrow(g.freethrow.shooter, std::clamp(REF_FreeThrowChance(shooter), 100, 980),
                     nullptr);
}

void StartJumpBall() {
  MatchGlobals& g = MATCHGLOBALS;
  const int home = 0, away = 5;
  const auto reach = [](const ACTOR& a) {
    return a.player->HEIGHT * 2 + a.player->ratings.JUMP + Draw(60);
  };
  const int winner = reach(Player(home)) >= reach(Player(away)) ? home : away;
  const int side = SideOfObject(winner);
  MATCHEVENT_Raise(kEventTipOff, winner);
  g.possessionarrow = static_cast<int16_t>(1 - side);
  g.situation = kSituationNone;
  TEAMAI_NewPossession(side);
  int receiver = OneOnOne() ? winner : FirstOf(side) + 4;
  BALL_Give(receiver);
}

}  // namespace

// The match stops for a time-out only at a dead ball, whose restart is already set.
int SUBS_OpenWindow() {
  const int stoppage = MATCHGLOBALS.stoppage;
  return stoppage != 0 && stoppage != kDeadTimeout ? kEitherSideMayCall : -1;
}

bool MATCH_TimeoutMayBeCalled(int side) {
  return !OneOnOne() && TEAMRECS[side].timeouts > 0 && SUBS_OpenWindow() != -1;
}

void MATCH_RebuildLineups() {
  if (OneOnOne()) return;
  for (int side = 0; side < 2; ++side) {
    const TEAMREC& team = TEAMRECS[side];
    int before[kPlayersOnCourt / 2];
    // Whoever leaves the court, or moves on it, keeps his energy in his line.
    for (int place = 0; place < 5; ++place) {
      ACTOR& actor = Player(FirstOf(side) + place);
      before[place] = actor.player ? actor.rosterslot : -1;
      if (actor.player) LineOf(actor).energy = actor.energy;
    }
    for (int place = 0; place < 5; ++place) {
      const int roster = team.lineup.index[place];
      // An empty place keeps the man who stands there.
      if (roster < 0 || roster >= team.rostercount || roster == before[place]) continue;
      ACTOR& actor = Player(FirstOf(side) + place);
      if (!actor.player) continue;
      TakePlace(actor, roster);
      if (std::find(before, before + 5, roster) == before + 5)
        MATCHEVENT_Raise(kEventSubstitution, SideWord(side), roster, before[place]);
    }
  }
}

int32_t DistanceToBasket(const ACTOR& actor, int side) {
  const int32_t rim[2] = {BasketX(side), 0};
  return Dist(actor.pos, rim);
}

int REF_FoulChance(int frequency) { return frequency * 26; }

void REF_AfterScore(int scorer, int stoppage, int ruling, int player) {
  MatchGlobals& g = MATCHGLOBALS;
  if (OneOnOne()) {
    // The check ball, at the top of the key.
    g.inboundspot[0] = TEAMRECS[scorer].direction * (kFreeThrowX - CourtFeet(10)) * kPositionOne;
    g.inboundspot[1] = 0;
    REF_StopPlay(stoppage, ruling, player, kRestartCheck, OneOnOneBall(scorer));
    return;
  }
  // The inbound is from the baseline of the basket that was scored on.
  g.inboundspot[0] = TEAMRECS[scorer].direction * (kCourtHalfLength * kPositionOne + kFoot);
  g.inboundspot[1] = 3 * kFoot;
  REF_StopPlay(stoppage, ruling, player, kRestartInbound, 1 - scorer);
}

void REF_StopPlay(int stoppage, int ruling, int player, int restart, int restartside) {
  MatchGlobals& g = MATCHGLOBALS;
  g.stoppage = static_cast<int16_t>(stoppage);
  g.stoppagekind = static_cast<int16_t>(ruling);
  g.stoppagetime = 0;
  SIM.restart = static_cast<int16_t>(restart);
  SIM.stoppagelength = static_cast<int16_t>(StoppageTicks());
  GiveRestartPossession(restartside);
  for (int id = 0; id < kPlayersOnCourt; ++id)
    if (Player(id).state < kOffCourtState) Player(id).state = kStateSetUp;
  if (player >= 0) MATCHEVENT_Raise(kEventEmotePlayForStoppage, player);
  RequestReplay();
  if (restart != kRestartFreeThrows || g.freethrow.shot <= 1) {
    MaybeCallTimeout();
    MakeSubstitutions();
  }
  MATCHEVENT_Raise(kEventNop);
}

void REF_Timeout(int side) {
  TEAMREC& team = TEAMRECS[side];
  if (team.timeouts == 0) return;
  --team.timeouts;
  MATCH_TimeoutStoppage(SideWord(side));
}

void MATCH_TimeoutStoppage(int code) {
  const int side = code == 0 ? 0 : 1;
  MATCHGLOBALS.stoppage = kDeadTimeout;
  SIM.stoppagelength = kTimeoutTicks;
  // A free throw that a user was aiming is taken afresh after the time-out.
  if (MATCHGLOBALS.aiming) {
    MATCHGLOBALS.aiming = 0;
    SIM.restart = kRestartFreeThrows;
  }
  MATCHEVENT_Raise(kEventTimeout, SideWord(side));
  // Everyone on the bench gets a breather.
  for (int line = 0; line < kStatLines; ++line)
    if (BOXSCORE[line].energy >= 0)
      BOXSCORE[line].energy = std::min<int>(kEnergyFull, BOXSCORE[line].energy + 800);
  for (int id = 0; id < kPlayersOnCourt; ++id)
    if (Player(id).energy >= 0)
      Player(id).energy = static_cast<int16_t>(std::min<int>(kEnergyFull, Player(id).energy + 800));
}

void REF_Announce(int ruling, int player) {
  if (ruling > kRulingNone && ruling < kRulingKinds && player >= 0 && player < kPlayersOnCourt)
    ++SIM.calls[SideOfObject(player)][ruling];
  MATCHEVENT_Raise(kEventFoul, ruling, player);
}

int MATCH_Calls(int side, int ruling) {
  return side >= 0 && side < 2 && ruling >= 0 && ruling < kRulingKinds ? SIM.calls[side][ruling]
                                                                       : 0;
}

void REF_Violation(int ruling, int player) {
  MatchGlobals& g = MATCHGLOBALS;
  const ACTOR& actor = Player(player);
  g.foul = {static_cast<int16_t>(ruling),
            static_cast<int16_t>(player),
            -1,
            {TEAMRECS[0].fouls, TEAMRECS[1].fouls}};
  Whistle(1);
  REF_Announce(ruling, player);
  MATCHEVENT_Raise(kEventAnnounceCall, ruling);
  STATS_Turnover(actor);
  SidelineSpot(actor.pos, g.inboundspot);
  BALL_MakeDead(actor.pos);
  REF_StopPlay(kDeadViolation, ruling, player, kRestartInbound, 1 - actor.side);
}

void REF_CallFoul(int ruling, int fouler, int fouled, int shots) {
  MatchGlobals& g = MATCHGLOBALS;
  ACTOR& actor = Player(fouler);
  TEAMREC& team = TEAMRECS[actor.side];
  if (IsPersonalFoul(ruling)) {
    STATS_Add(actor, kStatFouls);
    if (ruling == kRulingDefensiveFoul || ruling == kRulingFlagrant) {
      ++team.fouls;
      const int period = std::min<int>(g.period, 7);
      team.periodfouls[period] = team.fouls;
    }
  }
  g.foul = {static_cast<int16_t>(ruling),
            static_cast<int16_t>(fouler),
            static_cast<int16_t>(fouled),
            {TEAMRECS[0].fouls, TEAMRECS[1].fouls}};
  Whistle(3);
  REF_Announce(ruling, fouler);
  MATCHEVENT_Raise(kEventPlayerHit, fouled >= 0 ? fouled : fouler);
  const int fouls = LineOf(actor).value[kBoxScoreGame][kStatFouls];
  if (GAMESETUP.foulout && IsPersonalFoul(ruling) && fouls >= GAMESETUP.foulout && !OneOnOne()) {
    actor.energy = kEnergyFouledOut;
    LineOf(actor).energy = kEnergyFouledOut;
    g.foul.ruling = kRulingFouledOut;
    REF_Announce(kRulingFouledOut, fouler);
  }
  // A hard foul may hurt the man fouled.
  if (GAMESETUP.injuries && fouled >= 0 && Chance(6)) {
    ACTOR& hurt = Player(fouled);
    const bool game = Chance(300);
    hurt.energy = game ? kEnergyInjuredBadly : kEnergyInjured;
    LineOf(hurt).energy = hurt.energy;
    LineOf(hurt).injury = static_cast<int16_t>(1 + Draw(8));
    MATCHEVENT_Raise(kEventInjury, fouled, game ? 1 : 2);
    REF_Announce(game ? kRulingInjuredForGame : kRulingInjuredForQuarter, fouled);
  }
  const ACTOR& victim = Player(fouled >= 0 ? fouled : fouler);
  if (ruling == kRulingCharge || ruling == kRulingOffensiveFoul) {
    STATS_Turnover(actor);
    SidelineSpot(actor.pos, g.inboundspot);
    BALL_MakeDead(actor.pos);
    REF_StopPlay(kDeadFoul, ruling, fouler, kRestartInbound, 1 - actor.side);
    return;
  }
  // A defensive foul away from a shot gives free throws only in the penalty.
  if (shots == 0 && team.fouls >= PenaltyFouls(team)) shots = 2;
  // A fouled shot's ball is dead already and goes on through or off the ring as its flight has
  // it; only a ball in play is taken where the foul was.
  if (CURRENTBALL->state != kBallDead) BALL_MakeDead(victim.pos);
  if (shots > 0) {
    g.freethrow = {static_cast<int16_t>(fouled), 1, static_cast<int16_t>(shots), 0};
    REF_StopPlay(kDeadFoul, ruling, fouler, kRestartFreeThrows, victim.side);
  } else {
    SidelineSpot(victim.pos, g.inboundspot);
    REF_StopPlay(kDeadFoul, ruling, fouler, kRestartInbound, victim.side);
  }
}

void REF_ShootingFoul(int fouler, int shooter, int points, bool made) {
  SIM.andone = made;
  REF_CallFoul(kRulingDefensiveFoul, fouler, shooter, made ? 1 : points);
}

// A free throw has dropped or missed. Returns through the next shot, an inbound, or live play.
int REF_FreeThrowChance(const ACTOR& shooter) {
  const int rating = PLAYERS_Rating(shooter, 2);  // FTPBASE
  // Some 55% for the league's worst shooter, 90% for its best; the late game asks for nerve.
  int chance = 490 + rating * 5;
  if (MATCHGLOBALS.lategame) chance += (shooter.player->ratings.CLUTCH - 50) * 2;
  if (GAMESETUP.style == kStyleArcade) chance += 40;
  return chance;
}

void REF_ShootFreeThrow(int shooter, int chance, const ShotAim* aim) {
  MATCHEVENT_Raise(kEventSlam, 6, shooter);
  BALL_Shoot(shooter, kFreeThrowShot, 1, chance, aim);
}

void REF_ScoreFreeThrow(int shooter, bool made) {
  MatchGlobals& g = MATCHGLOBALS;
  const ACTOR& actor = Player(shooter);
  STATS_Add(actor, kStatFreeThrowsAttempted);
  ++TEAMRECS[actor.side].ftattempts;
  if (made) {
    STATS_Add(actor, kStatFreeThrowsMade);
    ++g.freethrow.made;
    STATS_Score(actor.side, 1, actor);
  } else {
    MATCHEVENT_Raise(kEventShotMissed, shooter);
  }
  const bool last = g.freethrow.shot >= g.freethrow.count;
  if (!last) {
    ++g.freethrow.shot;
    g.stoppage = kDeadFreeThrows;
    g.stoppagetime = 0;
    SIM.restart = kRestartFreeThrows;
    SIM.stoppagelength = kFreeThrowTicks;
    return;
  }
  g.freethrow.shooter = -1;
  g.situation = kSituationNone;
  if (made) {
    REF_AfterScore(actor.side, kDeadAfterScore, kRulingNone, -1);
  } else {
    g.stoppage = kLiveBall;  // the rebound is live
  }
}

void REF_Stoppage() {
  MatchGlobals& g = MATCHGLOBALS;
  ++g.stoppagetime;
  if (g.stoppage == kDeadFreeThrows && g.aiming) {
    USERS_AimFreeThrow();
    return;
  }
  if (g.stoppage == kDeadFreeThrows && CURRENTBALL->state == kBallShot) {
    BALL_Tick();
    return;
  }
  TEAMAI_SetTargets();
  if (g.stoppagetime < SIM.stoppagelength) return;
  if (g.stoppage == kDeadTimeout) {
    g.stoppage = kDeadAfterScore;
    g.stoppagetime = 0;
    SIM.stoppagelength = static_cast<int16_t>(StoppageTicks());
    MakeSubstitutions();
    return;
  }
  g.whistle[0] = g.whistle[1] = 0;
  // The end of the last period stands until play starts again.
  g.periodover = 0;
  g.matchstop = kStopNone;
  const int restart = SIM.restart;
  SIM.restart = kRestartNone;
  g.stoppage = restart == kRestartFreeThrows ? kDeadFreeThrows : kLiveBall;
  g.stoppagekind = kRulingNone;
  switch (restart) {
    case kRestartInbound: StartInbound(); break;
    case kRestartFreeThrows: StartFreeThrow(); break;
    case kRestartJumpBall: StartJumpBall(); break;
    case kRestartCheck:
      g.situation = kSituationCheck;
      TEAMAI_NewPossession(SIM.restartside);
      BALL_Give(FirstOf(SIM.restartside));
      break;
    default: break;
  }
}

void REF_StartPeriod() {
  MatchGlobals& g = MATCHGLOBALS;
  const bool second_half = g.period >= 2 && g.period < kOvertimePeriod;
  const bool overtime = g.period == kOvertimePeriod;
  TEAMRECS[0].direction = (second_half || (overtime && g.overtimes % 2 == 0)) ? -1 : 1;
  TEAMRECS[1].direction = OneOnOne() ? 1 : -TEAMRECS[0].direction;
  if (OneOnOne()) TEAMRECS[0].direction = 1;
  TEAMRECS[0].fouls = TEAMRECS[1].fouls = 0;
  TEAMRECS[0].foulmark = TEAMRECS[1].foulmark = 0;
  g.foullimit = overtime ? kOvertimePenaltyFouls : kPenaltyFouls;
  g.periodlength = overtime ? kOvertimeTicks : g.periodlength;
  if (OneOnOne()) g.periodlength = 0;
  g.gameclock = g.periodstart = g.periodlength;
  if (g.gameclock > 0 && g.gameclock <= kLastMinutesTicks) MarkLastMinutes();
  g.periodatchange = g.period;
  SIM.lastshownsecond = static_cast<int16_t>(g.gameclock / kSecond);
  g.shotclock = -1;
  for (int line = 0; line < kStatLines; ++line)
    if (BOXSCORE[line].energy == kEnergyInjured) BOXSCORE[line].energy = kEnergyFull / 2;
  if (g.period > 0) {
    MATCHEVENT_Raise(kEventStartQuarter, g.period);
    if (overtime) MATCHEVENT_Raise(kEventStartQuarterShort, g.period);
  }
  for (int id = 0; id < kPlayersOnCourt; ++id) {
    ACTOR& actor = Player(id);
    if (actor.state >= kOffCourtState) continue;
    actor.pos[0] = (actor.side == 0 ? -1 : 1) * TEAMRECS[0].direction * (4 + (id % 5)) * kFoot;
    actor.pos[1] = ((id % 5) - 2) * 6 * kFoot;
    actor.pos[2] = 0;
  }
  for (int id : {0, 5}) {
    Player(id).pos[0] = (id == 0 ? -1 : 1) * TEAMRECS[0].direction * kFoot;
    Player(id).pos[1] = 0;
  }
  g.stoppage = kDeadJumpBall;
  g.stoppagetime = 0;
  SIM.stoppagelength = static_cast<int16_t>(StoppageTicks());
  if (OneOnOne()) {
    const int side = GAMESETUP.oneononeball == 5 ? 1 : 0;
    g.inboundspot[0] = TEAMRECS[side].direction * (kFreeThrowX - CourtFeet(10)) * kPositionOne;
    g.inboundspot[1] = 0;
    SIM.restart = kRestartCheck;
    GiveRestartPossession(side);
    g.stoppage = kDeadPeriodEnd;
    return;
  }
  if (g.period == 0 || overtime) {
    SIM.restart = kRestartJumpBall;
    g.situation = kSituationJumpBall;
    return;
  }
  // Later quarters begin with the alternating possession, from the sideline at half court.
  const int side = g.possessionarrow;
  g.possessionarrow = static_cast<int16_t>(1 - side);
  g.inboundspot[0] = 0;
  g.inboundspot[1] = kCourtHalfWidth * kPositionOne + kFoot;
  SIM.restart = kRestartInbound;
  GiveRestartPossession(side);
  g.stoppage = kDeadPeriodEnd;
}

void REF_SetClock(int32_t gameclock) {
  MatchGlobals& g = MATCHGLOBALS;
  g.gameclock = gameclock;
  if (g.gameclock > 0 && g.gameclock <= kLastMinutesTicks) MarkLastMinutes();
  SIM.lastshownsecond = static_cast<int16_t>(g.gameclock / kSecond);
}

void REF_EndPeriod() {
  MatchGlobals& g = MATCHGLOBALS;
  MATCHEVENT_Raise(kEventEndOfPeriodBuzzer);
  MATCHEVENT_Raise(kEventNop3);
  MATCHEVENT_Raise(kEventNop4);
  BALL_MakeDead(CURRENTBALL->actor->pos);
  g.lastperiod = g.period;
  g.periodover = 1;
  const bool tied = TEAMRECS[0].score == TEAMRECS[1].score;
  if (g.period < 3) {
    g.matchstop = static_cast<int16_t>(g.period + 1);
    ++g.period;
  } else if (tied) {
    g.matchstop = kStopTiedPeriod;
    ++g.overtimes;
    g.period = kOvertimePeriod;
  } else {
    g.matchstop = kStopEndOfGame;
    MATCHEVENT_Raise(kEventEndOfGame);
    g.period = kGameOverPeriod;
    g.stoppage = kDeadPeriodEnd;
    return;
  }
  for (auto& line : BOXSCORE)
    if (line.energy >= 0) line.energy = std::min<int>(kEnergyFull, line.energy + 2500);
  for (int id = 0; id < kPlayersOnCourt; ++id)
    if (Player(id).energy >= 0)
      Player(id).energy =
          static_cast<int16_t>(std::min<int>(kEnergyFull, Player(id).energy + 2500));
  REF_StartPeriod();
  MakeSubstitutions();
}

void REF_Tick() {
  MatchGlobals& g = MATCHGLOBALS;
  if (g.stoppage) return;
  BALLREC& ball = *CURRENTBALL;
  const bool shot_in_air = ball.state == kBallShot;
  // The clocks.
  SIM.clockran = 0;
  if (g.gameclock > 0 && !(Practice())) {
    --g.gameclock;
    SIM.clockran = 1;
    if (g.gameclock == kLastMinutesTicks) MarkLastMinutes();
    STATS_CountTime();
    const int second = g.gameclock / kSecond;
    if (second != SIM.lastshownsecond) {
      MATCHEVENT_Raise(kEventClockTick, SIM.lastshownsecond);
      SIM.lastshownsecond = static_cast<int16_t>(second);
    }
    if (g.gameclock == 0) MATCHEVENT_Raise(kEventClockZero);
    g.lategame = g.period >= 3 && g.gameclock < MatchSeconds(120) &&
                 std::abs(TEAMRECS[0].score - TEAMRECS[1].score) <= 6;
  }
  if (g.shotclock > 0 && GAMESETUP.shotclock) {
    --g.shotclock;
    const int second = g.shotclock / kSecond;
    if (second != SIM.lastshotsecond) {
      MATCHEVENT_Raise(kEventShotClock, SIM.lastshotsecond);
      SIM.lastshotsecond = static_cast<int16_t>(second);
    }
    // Out of time without a shot away, whether he holds the ball, has passed it or lost it.
    if (g.shotclock == 0 && !shot_in_air && SIM.offence >= 0) {
      const int last = ball.holder >= 0 ? ball.holder : ball.lastholder;
      REF_Violation(kRulingShotClock,
                    last >= 0 && SideOfObject(last) == SIM.offence ? last : FirstOf(SIM.offence));
      return;
    }
  }
  if (g.gameclock == 0 && g.periodlength > 0 && !shot_in_air) {
    REF_EndPeriod();
    return;
  }
  if (SIM.offence < 0 || ball.holder < 0) return;
  const ACTOR& holder = Player(ball.holder);
  // The inbounder has five seconds.
  if (ball.state == kBallSet && g.inbounder == ball.holder) {
    if (++SIM.inboundticks > kInboundTicks && GAMESETUP.inbound) {
      REF_Violation(kRulingFiveSeconds, ball.holder);
    }
    return;
  }
  const bool over = PLAYERS_InFrontcourt(holder.pos, holder.side);
  if (over) TEAMAI_OverHalfCourt();
  if (!SIM.frontcourt && ++SIM.backcourtticks > kBackcourtTicks && GAMESETUP.halfcourt &&
      !OneOnOne()) {
    REF_Violation(kRulingTenSeconds, ball.holder);
    return;
  }
  if (SIM.frontcourt && !over && GAMESETUP.backcourt && !OneOnOne()) {
    REF_Violation(kRulingBackcourt, ball.holder);
    return;
  }
  const int32_t x = holder.pos[0], y = holder.pos[1];
  if (std::abs(x) > kCourtHalfLength * kPositionOne ||
      std::abs(y) > kCourtHalfWidth * kPositionOne) {
    if (GAMESETUP.oob) {
      REF_Violation(kRulingOutOfBounds, ball.holder);
      return;
    }
  }
  // Three seconds in the key, for the offence; the same for a defender who guards nobody.
  for (int id = 0; id < kPlayersOnCourt; ++id) {
    ACTOR& actor = Player(id);
    if (actor.state >= kOffCourtState) continue;
    const bool attacking = actor.side == SIM.offence;
    const bool in_key = PLAYERS_InKey(actor, SIM.offence);
    bool counts = in_key && SIM.frontcourt;
    if (!attacking && counts) {
      const ACTOR& man = Player(actor.guardindex);
      counts = Dist(actor.pos, man.pos) > 8 * kFoot && Dist(actor.pos, holder.pos) > 8 * kFoot;
    }
    SIM.keyticks[id] = counts ? SIM.keyticks[id] + 1 : 0;
    if (SIM.keyticks[id] <= kKeyTicks) continue;
    SIM.keyticks[id] = 0;
    if (attacking && GAMESETUP.threeinkey && !OneOnOne()) {
      REF_Violation(kRulingThreeSeconds, id);
      return;
    }
    if (!attacking && GAMESETUP.illegaldefense && !OneOnOne()) {
      g.foul = {kRulingIllegalDefence,
                static_cast<int16_t>(id),
                -1,
                {TEAMRECS[0].fouls, TEAMRECS[1].fouls}};
      Whistle(1);
      REF_Announce(kRulingIllegalDefence, id);
      BALL_MakeDead(holder.pos);
      g.freethrow = {ball.holder, 1, 1, 0};
      REF_StopPlay(kDeadViolation, kRulingIllegalDefence, id, kRestartFreeThrows, SIM.offence);
      return;
    }
  }
}
