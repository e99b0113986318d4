// A user's own free throw: two markers swing across the aiming meter, one across and one up, and
// his press of shoot stops them. The nearer both are to the middle, the better the throw.
//
// The marker across runs from edge to edge and back in one swing; the marker up takes two swings
// for its round, and the two meet in the middle once in every swing. A good shooter's markers
// swing slowly, a poor one's fast; nerves late in a close game and a higher skill level make them
// faster still.
#include <algorithm>
#include <cstdlib>

#include "game/input/user_input.h"
#include "game/match/sim_state.h"

namespace {

constexpr int kBaseSwingTicks = 60;  // of the worst shooter; his rating adds a tick a point
constexpr int kLeastSwingTicks = 40;
constexpr int kThrowTicks = 10 * kSecond;    // then the throw goes up with the aim as it stands
constexpr int kSkillPace[] = {10, 9, 8, 7};  // eighths of the swing, rookie to superstar
// Of 1024: a throw aimed dead in the middle gains this much on his chance, and loses this much for
// each step of the two markers off it.
constexpr int kPerfectBonus = 150;
constexpr int kPerStepOff = 8;

// A marker's place after `ticks` of a swing of `period`: from one edge to the other and back.
int16_t Swing(int ticks, int period) {
  const int t = ticks % period;
  const int from_edge = t < period - t ? t : period - t;
  return static_cast<int16_t>(kAimSpan * 2 * from_edge / period);
}

void ShowMarkers() {
  const int swing = SIM.aimswing;
  MATCHGLOBALS.aim[0] = Swing(SIM.aimticks, swing);
  MATCHGLOBALS.aim[1] = Swing(SIM.aimticks + swing / 4, 2 * swing);
}

int SwingTicks(const ACTOR& shooter) {
  int swing = kBaseSwingTicks + PLAYERS_Rating(shooter, 2);  // FTPBASE
  swing = swing * kSkillPace[USERS_SkillLevel(shooter)] / 8;
  if (MATCHGLOBALS.lategame) swing = swing * 3 / 4;
  // A whole number of quarters, so that both markers stand in the middle at once.
  return std::max(swing / 4 * 4, kLeastSwingTicks);
}

}  // namespace

bool USERS_StartFreeThrowAim(const ACTOR& shooter) {
  if (!USERS_Controls(shooter) || !USERS_ShotControl(shooter)) return false;
  SIM.aimticks = 0;
  SIM.aimswing = static_cast<int16_t>(SwingTicks(shooter));
  MATCHGLOBALS.aiming = 1;
  ShowMarkers();
  return true;
}

void USERS_AimFreeThrow() {
  MatchGlobals& g = MATCHGLOBALS;
  const int shooter = g.freethrow.shooter;
  const ACTOR& actor = Player(shooter);
  // He shoots with the aim that the meter shows him, which the last tick left.
  const bool pressed = USERS_Controls(actor) && USERS_Pressed(actor.user - 1, kActionShoot);
  if (!pressed && SIM.aimticks < kThrowTicks) {
    ++SIM.aimticks;
    ShowMarkers();
    return;
  }
  g.aiming = 0;
  const ShotAim aim = {g.aim[0] - kAimCentre, kAimCentre - g.aim[1]};
  const int off = std::abs(aim.across) + std::abs(aim.along);
  const int chance = REF_FreeThrowChance(actor) + kPerfectBonus - off * kPerStepOff;
  REF_ShootFreeThrow(shooter, std::clamp(chance, 20, 990), &aim);
}
