// The players' legs: they run to where their behaviour sends them within their speed and
// quickness, keep apart, and tire.
#include <algorithm>

#include "game/match/sim_state.h"

namespace {

constexpr int32_t kPersonalSpace = 2 * kFoot + kFoot / 2;
// A full turbo meter lasts four seconds held, the length of the floor at a sprint, and comes back
// in eight once let go: about a possession's rest for a length's burst.
constexpr int kTurboDrain = (kMeterFull + 4 * kSecond - 1) / (4 * kSecond);
constexpr int kTurboRefill = (kMeterFull + 8 * kSecond - 1) / (8 * kSecond);
// The computer turbos on the break towards a spot this far off, and starts again only with this
// much of his meter back.
constexpr int32_t kTurboDistance = 15 * kFoot;
constexpr int kTurboRestart = kMeterFull / 2;

// Top speed in positions a tick: 12 to 20 feet a second by his speed rating.
int32_t TopSpeed(const ACTOR& actor) {
  const int speed = PLAYERS_Rating(actor, 11);
  int32_t top = (12 * kFoot + speed * kFoot / 12) / kSecond;
  if (actor.state == kStateSetUp) top = top * 2 / 3;
  // The ball is walked up the floor unless there is a break to run.
  if (actor.state == kStateBringUp && !SIM.fastbreak && !SIM.frontcourt) top = top * 11 / 20;
  if (PLAYERS_Turbo(actor)) top = top * 6 / 5;
  return top;
}

// The computer's men hold turbo to lead the break, running for a spot far off, until the meter is
// dry; the defence gets back at its own pace, as it does without turbo.
void ComputerTurbo(ACTOR& actor) {
  const bool held = actor.flags & kActorTurbo;
  const bool wants = !MATCHGLOBALS.stoppage && SIM.fastbreak && actor.side == SIM.offence &&
                     Dist(actor.target, actor.pos) > kTurboDistance &&
                     actor.meter2 > (held ? 0 : kTurboRestart);
  actor.flags =
      static_cast<uint16_t>(wants ? actor.flags | kActorTurbo : actor.flags & ~kActorTurbo);
}

void Steer(ACTOR& actor) {
  const int32_t dx = actor.target[0] - actor.pos[0], dy = actor.target[1] - actor.pos[1];
  const int32_t distance = FMATH_Dist(dx >> 4, dy >> 4) << 4;
  const int32_t top = TopSpeed(actor);
  // Slows into his spot so that he stops on it.
  const int32_t want = std::min(top, distance / 8);
  int32_t wx = 0, wy = 0;
  if (distance > 0) {
    wx = static_cast<int32_t>(int64_t{dx} * want / distance);
    wy = static_cast<int32_t>(int64_t{dy} * want / distance);
  }
  const int32_t accel = std::max<int32_t>(4, (top * (20 + PLAYERS_Rating(actor, 12))) / 600);
  actor.vel[0] += std::clamp(wx - actor.vel[0], -accel, accel);
  actor.vel[1] += std::clamp(wy - actor.vel[1], -accel, accel);
}

void KeepApart() {
  for (int a = 0; a < kPlayersOnCourt; ++a) {
    ACTOR& one = Player(a);
    if (one.state >= kOffCourtState) continue;
    for (int b = a + 1; b < kPlayersOnCourt; ++b) {
      ACTOR& two = Player(b);
      if (two.state >= kOffCourtState) continue;
      const int32_t dx = two.pos[0] - one.pos[0], dy = two.pos[1] - one.pos[1];
      const int32_t d = FMATH_Dist(dx >> 4, dy >> 4) << 4;
      if (d >= kPersonalSpace) continue;
      const int32_t push = (kPersonalSpace - d) / 2;
      const int32_t len = std::max<int32_t>(d, 1);
      const int32_t px = d ? static_cast<int32_t>(int64_t{dx} * push / len) : push;
      const int32_t py = d ? static_cast<int32_t>(int64_t{dy} * push / len) : 0;
      one.pos[0] -= px;
      one.pos[1] -= py;
      two.pos[0] += px;
      two.pos[1] += py;
    }
  }
}

void Face(ACTOR& actor) {
  if (actor.vel[0] == 0 && actor.vel[1] == 0) return;
  // A coarse angle from the velocity's octant and slope; good enough for facing.
  const int32_t x = actor.vel[0], y = actor.vel[1];
  const int32_t ax = std::abs(x), ay = std::abs(y);
  int angle = ax >= ay ? (ay * 128) / std::max<int32_t>(ax, 1)
                       : 256 - (ax * 128) / std::max<int32_t>(ay, 1);
  if (x < 0) angle = 512 - angle;
  if (y < 0) angle = -angle;
  actor.angle[0] = static_cast<int16_t>((angle + kFacingAlongCourt) & kAngleMask);
  actor.heading[3] = actor.angle[0];
}

}  // namespace

// The model is drawn at his height: 6'6" is the model's own size.
int32_t PLAYERS_SizeFactor(const SEPLAYER& player) { return (int32_t{player.HEIGHT} << 16) / 78; }

bool PLAYERS_Turbo(const ACTOR& actor) { return actor.flags & kActorTurbo && actor.meter2 > 0; }

bool PLAYERS_OneOnOne() { return GAMESETUP.oneonone || GAMESETUP.mode == kModeOneOnOne; }

int PLAYERS_Rating(const ACTOR& actor, int rating) {
  if (actor.player == nullptr) return 0;
  int value = actor.player->ratings[rating];
  if (GAMESETUP.fatigue && actor.energy >= 0) {
    // A tired man loses up to a fifth of what he has.
    value -= value * (kEnergyFull - actor.energy) / (kEnergyFull * 5);
  }
  return value;
}

bool PLAYERS_InFrontcourt(const int32_t pos[2], int side) {
  if (PLAYERS_OneOnOne()) return false;
  return pos[0] * TEAMRECS[side].direction > 0;
}

bool PLAYERS_InKey(const ACTOR& actor, int side) {
  const int32_t along = actor.pos[0] * TEAMRECS[side].direction;
  return along > kFreeThrowX * kPositionOne && along < kCourtHalfLength * kPositionOne &&
         std::abs(actor.pos[1]) < kKeyHalfWidth * kPositionOne;
}

void PLAYER_SetMoveMode(ACTOR* actor, int mode) {
  actor->movemode = static_cast<uint8_t>(mode);
  actor->vel[0] = actor->vel[1] = actor->vel[2] = 0;
}

void PLAYERS_Move() {
  for (int id = 0; id < kPlayersOnCourt; ++id) {
    ACTOR& actor = Player(id);
    if (actor.state >= kOffCourtState) continue;
    int32_t glide[2];
    if (BALL_DunkerPlace(id, glide)) {
      // A dunker in the air goes where his rise takes him, whatever the stick says.
      actor.vel[0] = glide[0] - actor.pos[0];
      actor.vel[1] = glide[1] - actor.pos[1];
    } else if (actor.user <= kComputerControlled || MATCHGLOBALS.stoppage) {
      ComputerTurbo(actor);
      Steer(actor);
    }
    actor.pos[0] += actor.vel[0];
    actor.pos[1] += actor.vel[1];
    // Without the out-of-bounds rule nobody leaves the floor; with it, only the inbounder stands
    // out, and a user may step out to be called for it, but no further than the boards round the
    // court (three feet past the sidelines, five past the baselines).
    const bool inbounder = MATCHGLOBALS.inbounder == id;
    if (!inbounder) {
      const bool may_step_out = GAMESETUP.oob && actor.user > kComputerControlled;
      const int32_t lx = kCourtHalfLength * kPositionOne + (may_step_out ? 4 : -1) * kFoot;
      const int32_t ly = kCourtHalfWidth * kPositionOne + (may_step_out ? 2 : -1) * kFoot;
      actor.pos[0] = std::clamp(actor.pos[0], -lx, lx);
      actor.pos[1] = std::clamp(actor.pos[1], -ly, ly);
    }
    Face(actor);
    if (actor.state == kStateShoot && CURRENTBALL->state != kBallShot) actor.state = kStateRunPlay;
  }
  KeepApart();
}

void PLAYERS_Drain() {
  if (MATCHGLOBALS.stoppage == kDeadTimeout) return;
  for (int id = 0; id < kPlayersOnCourt; ++id) {
    ACTOR& actor = Player(id);
    if (actor.state >= kOffCourtState || actor.energy < 0) continue;
    // Some ten minutes of play take an average man from fresh to tired, seven the weakest and
    // thirteen the strongest in stamina.
    const int stamina = actor.player ? actor.player->ratings.FATIGUE : 50;
    const int speed = std::abs(actor.vel[0]) + std::abs(actor.vel[1]);
    const int drain =
        (MATCHGLOBALS.stoppage ? 0 : 2) + (speed > 200 ? 1 : 0) + (PLAYERS_Turbo(actor) ? 2 : 0);
    if (MATCHGLOBALS.tick % (7 + stamina / 16) == 0)
      actor.energy = static_cast<int16_t>(std::max(0, actor.energy - drain));
    // Held, turbo drains its meter, dry or not; let go, the meter fills again.
    actor.meter2 = static_cast<int16_t>(
        actor.flags & kActorTurbo ? std::max(0, actor.meter2 - kTurboDrain)
                                  : std::min<int>(kMeterFull, actor.meter2 + kTurboRefill));
  }
  // The bench gets its breath back.
  if (MATCHGLOBALS.tick % 4 != 0) return;
  for (int line = 0; line < kStatLines; ++line) {
    STATLINE& l = BOXSCORE[line];
    if (l.energy < 0 || l.energy >= kEnergyFull) continue;
    bool on = false;
    for (int id = 0; id < kPlayersOnCourt; ++id)
      on |= Player(id).state < kOffCourtState &&
            Player(id).side * kMatchRosterSize + Player(id).rosterslot == line;
    if (!on) l.energy = static_cast<int16_t>(std::min<int>(kEnergyFull, l.energy + 2));
  }
}
