// A scripted fast break for the cameras and the replay: ten players, a referee and the ball, moved
// tick by tick from a defensive rebound at one end to a layup at the other.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "game/state/actor.h"
#include "game/state/ball.h"
#include "game/state/court.h"
#include "game/state/match_globals.h"

class FastBreak {
 public:
  static constexpr int kTicks = 420;
  static constexpr int kActors = kRefereeObject + 1;

  FastBreak() {
    for (int id = 0; id < kActors; ++id) {
      actors_[id] = ACTOR{};
      actors_[id].id = static_cast<int16_t>(id);
      actors_[id].kind = id == kRefereeObject     ? kActorReferee
                         : id >= kFirstBallObject ? kActorBall
                                                  : kActorPlayer;
      actors_[id].side = id >= 5;
      ACTOR_Object(id) = id <= kFirstBallObject || id == kRefereeObject ? &actors_[id] : nullptr;
    }
    BALLS[0] = BALLREC{};
    BALLS[0].actor = &actors_[kFirstBallObject];
    CURRENTBALL = &BALLS[0];
    MATCHGLOBALS = {};
    MATCHGLOBALS.gameclock = 12 * 60 * 60;
    Place(0);
  }

  ~FastBreak() {
    for (int id = 0; id < kActors; ++id) ACTOR_Object(id) = nullptr;
    BALLS[0].actor = nullptr;
  }

  // Sets every actor and the ball as they stand at a tick.
  void Place(int tick) {
    const double t = tick;
    // The rebounder (0) outlets to the guard (1), who pushes it up and hands on to the wing (2)
    // for the layup; the others run the floor, the defence trails.
    const Spot guard = Run({-300, -60}, {150, -40}, t, 20, 230);
    const Spot wing = Run({-260, 120}, {kRimX - 20.0, 10}, t, 40, 330);
    for (int id = 0; id < kPlayersOnCourt; ++id) {
      const double lane = (id % 5 - 2) * 60.0;
      const double lag = id >= 5 ? 30 : 0;
      Spot spot = Run({-320.0 + id % 5 * 10, lane}, {240.0 - lag, lane * 0.8}, t, 10 + lag, 330);
      if (id == 1) spot = guard;
      if (id == 2) spot = wing;
      Put(actors_[id], spot.x, spot.y, 0);
      actors_[id].angle[0] = static_cast<int16_t>((tick * 3 + kFacingAlongCourt) & kAngleMask);
      actors_[id].joint[id % kBones] = static_cast<uint32_t>(tick * 2654435761u + id);
      actors_[id].channel[kChannelLower].key = tick << 16;
    }
    Put(actors_[kRefereeObject], std::min(-200 + t, 200.0), -kCourtHalfWidth - 8.0, 0);

    BALLREC& ball = BALLS[0];
    ACTOR& b = actors_[kFirstBallObject];
    if (tick < 40) {  // the outlet pass
      ball.state = kBallPassed;
      ball.holder = kNobody;
      Put(b, Lerp(-330, guard.x, t / 40), Lerp(-20, guard.y, t / 40), 60 + 20 * Arc(t / 40));
    } else if (tick < 230) {  // the guard dribbles up
      ball.state = kBallHeld;
      ball.holder = 1;
      Put(b, guard.x + 4, guard.y - 4, 16 + 16 * std::abs(std::sin(t / 6)));
    } else if (tick < 260) {  // the lead pass to the wing
      ball.state = kBallPassed;
      ball.holder = kNobody;
      const double k = (t - 230) / 30;
      Put(b, Lerp(guard.x, wing.x, k), Lerp(guard.y, wing.y, k), 40 + 10 * Arc(k));
    } else if (tick < 330) {  // the wing drives in
      ball.state = kBallHeld;
      ball.holder = 2;
      Put(b, wing.x + 4, wing.y + 4, 20 + 24 * std::abs(std::sin(t / 6)));
    } else {  // the layup and what falls through the net
      ball.state = tick < 360 ? kBallShot : kBallLoose;
      ball.holder = kNobody;
      const double k = std::min((t - 330) / 30, 1.0);
      const double drop = std::max(t - 360, 0.0);
      Put(b, Lerp(wing.x, kRimX, k), Lerp(wing.y, 0, k),
          std::max(Lerp(60, kRimHeight + 8, k) + 30 * Arc(k) - drop * drop * 0.05, 5.0));
    }
    MATCHGLOBALS.tick = static_cast<uint32_t>(tick);
    MATCHGLOBALS.gameclock = 12 * 60 * 60 - tick;
    MATCHGLOBALS.shotclock = 24 * 60 - tick;
  }

  ACTOR& Actor(int id) { return actors_[id]; }

 private:
  struct Spot {
    double x, y;
  };

  static double Lerp(double a, double b, double k) { return a + (b - a) * k; }
  static double Arc(double k) { return 4 * k * (1 - k); }

  // From one spot to another between two ticks, easing in and out like a player's sprint.
  static Spot Run(Spot from, Spot to, double t, double start, double end) {
    const double k = std::clamp((t - start) / (end - start), 0.0, 1.0);
    const double eased = k * k * (3 - 2 * k);
    return {Lerp(from.x, to.x, eased), Lerp(from.y, to.y, eased)};
  }

  static void Put(ACTOR& actor, double x, double y, double z) {
    actor.pos[0] = static_cast<int32_t>(std::lround(x * kPositionOne));
    actor.pos[1] = static_cast<int32_t>(std::lround(y * kPositionOne));
    actor.pos[2] = static_cast<int32_t>(std::lround(z * kPositionOne));
    for (int axis = 0; axis < 3; ++axis) actor.renderpos[axis] = actor.pos[axis];
  }

  std::array<ACTOR, kActors> actors_{};
};
