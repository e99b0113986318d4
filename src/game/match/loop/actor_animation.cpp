#include "game/match/loop/actor_animation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "game/animation/animation.h"
#include "game/animation/clip_numbers.h"
#include "game/animation/scenes/scenes.h"
#include "game/match/rules/referee_signals.h"
#include "game/match/sim_state.h"
#include "game/match/simulation.h"

namespace {

constexpr int kActors = kPlayersOnCourt;
constexpr int kBlendTicks = 6;
constexpr int kActionBlendTicks = 3;
// Below this pace, in positions a tick, a player stands: about a foot a second.
constexpr int32_t kStandingPace = kFoot / kSecond;
// How far a gait's clip may be sped up or slowed down before the next gait fits better.
constexpr double kSlowestGaitRate = 0.5;
constexpr double kFastestGaitRate = 2.0;
// A shot's clip starts this many frames before the hands let go: the simulation releases the ball
// in the tick it decides to shoot.
constexpr int kFramesBeforeRelease = 6;
constexpr int kTicksASecond = kMatchTicksPerSecond;

constexpr std::array<int16_t, 4> kGaits = {clip::kWalk, clip::kJog, clip::kRun, clip::kSprint};
constexpr std::array<int16_t, 2> kDribbleGaits = {clip::kDribbleWalk, clip::kDribbleRun};

// What the last frame saw of the ball, to tell the moments that start a clip.
struct BallSeen {
  uint8_t state = kBallDead;
  int16_t holder = kNobody;
  int16_t shooter = kNobody;
  int32_t flighttime = 0;
};

// What each player plays beyond his legs' gait.
struct Shown {
  int16_t action = -1;  // a one-off clip of the whole body that plays to its end
  int16_t upper = -1;   // a one-off clip of the arms over the legs' clip
  int16_t idles = 0;    // idles played, to choose the next
};

BallSeen g_seen;
std::array<Shown, kActors> g_shown;

bool IsGait(int16_t clip) {
  return std::find(kGaits.begin(), kGaits.end(), clip) != kGaits.end() ||
         std::find(kDribbleGaits.begin(), kDribbleGaits.end(), clip) != kDribbleGaits.end();
}

int32_t Pace(const ACTOR& actor) { return FMATH_Dist(actor.vel[0], actor.vel[1]); }

// Of the gaits, the one whose own pace is nearest to his, by ratio.
int16_t NearestGait(const int16_t* gaits, size_t count, int32_t pace) {
  int16_t best = gaits[0];
  double best_gap = 1e9;
  for (size_t i = 0; i < count; ++i) {
    const int32_t own = GAME_GaitSpeed(gaits[i]);
    if (own <= 0) continue;
    const double gap = std::abs(std::log(static_cast<double>(pace) / own));
    if (gap < best_gap) {
      best_gap = gap;
      best = gaits[i];
    }
  }
  return best;
}

int16_t ShotClip(const BALLREC& ball, const ACTOR& shooter) {
  switch (ball.shotkind) {
    case kLayup:
      return shooter.pos[1] * TEAMRECS[shooter.side].direction >= 0 ? clip::kLayupLeft
                                                                    : clip::kLayupRight;
    case kDunk: {
      // The score tells one of his dunks from the next, whatever frames are drawn between.
      const uint32_t variety = static_cast<uint32_t>(TEAMRECS[0].score * 7 + TEAMRECS[1].score);
      return ANIM_DunkClip(shooter.player, variety);
    }
    case kHook: return clip::kHookShot;
    case kTipIn: return clip::kTipIn;
    case kFreeThrowShot: return clip::kFreeThrow;
    default: return clip::kJumpShot;
  }
}

int16_t PassClip(const BALLREC& ball, const ACTOR& passer) {
  if (ball.receiver < 0 || ball.receiver >= kActors) return clip::kChestPass;
  const ACTOR& receiver = Player(ball.receiver);
  const int32_t dx = receiver.pos[0] - passer.pos[0], dy = receiver.pos[1] - passer.pos[1];
  const int32_t distance = FMATH_Dist(dx >> 4, dy >> 4) << 4;
  if (distance > 40 * kFoot) return clip::kOverheadPass;
  if (ball.aim[2] > passer.pos[2] + 9 * kFoot) return clip::kLobPass;
  return (passer.id + ball.flighttime) % 3 == 0 ? clip::kBouncePass : clip::kChestPass;
}

// The key of a mark in a clip, or the start.
int32_t KeyOfMark(int16_t number, ClipMark mark, int frames_before) {
  const CLIP* clip = MOCAP_Clip(number);
  if (!clip) return 0;
  for (const CLIPMARK& m : clip->marks)
    if (m.kind == mark) return std::max(0, m.frame - frames_before) << 16;
  return 0;
}

// A dunk's clip plays at its own pace, whatever the dunker's, so that it keeps time with his rise.
int32_t DunkStep(int16_t number) {
  const CLIP* clip = MOCAP_Clip(number);
  return clip ? (int32_t{clip->rate} << 16) / kTicksASecond : 0;
}

// The key of a dunk's clip `ticks` into the dunker's rise: its contact comes as the rise ends and
// the ball goes down through the ring, however late the frame that first sees the dunk.
int32_t DunkKey(int16_t number, int ticks) {
  const int32_t contact = KeyOfMark(number, kMarkContact, 0);
  const int64_t before = int64_t{kDunkRiseTicks - std::max(ticks, 0)} * DunkStep(number);
  return static_cast<int32_t>(std::max<int64_t>(0, contact - before));
}

// Starts a clip of the whole body at `key`, at `step` a tick, or with 0 at his own pace.
void StartAction(int id, int16_t clip, int32_t key, int32_t step = 0) {
  ACTOR* actor = ACTOR_Object(id);
  if (!MOCAP_Clip(clip)) return;
  g_shown[id].action = clip;
  g_shown[id].upper = -1;
  for (int channel : {kChannelLower, kChannelUpper}) {
    ANIMCHANNEL& ch = actor->channel[channel];
    ch.rate = step;
    ANIM_BlendBody(actor, channel, clip, kActionBlendTicks);
    if (ch.blendclip == clip) {
      ch.blendkey = key;
    } else {
      ch.key = key;
    }
  }
}

void StartUpper(int id, int16_t clip) {
  if (!MOCAP_Clip(clip) || g_shown[id].action >= 0) return;
  ACTOR* actor = ACTOR_Object(id);
  g_shown[id].upper = clip;
  actor->channel[kChannelUpper].rate = 0;
  ANIM_BlendBody(actor, kChannelUpper, clip, kActionBlendTicks);
}

// The moments of the ball since the last frame of `ticks`: a shot, a pass, a catch, a rebound.
void SeeTheBall(int ticks) {
  const BALLREC& ball = *CURRENTBALL;
  const bool new_shot =
      ball.state == kBallShot && (g_seen.state != kBallShot || g_seen.shooter != ball.shooter ||
                                  ball.flighttime < g_seen.flighttime);
  if (new_shot && ball.shooter >= 0 && ball.shooter < kActors) {
    const int16_t clip = ShotClip(ball, Player(ball.shooter));
    // The frame's ticks are played on the clip after it starts.
    if (ball.shotkind == kDunk)
      StartAction(ball.shooter, clip, DunkKey(clip, ball.flighttime - ticks), DunkStep(clip));
    else
      StartAction(ball.shooter, clip, KeyOfMark(clip, kMarkRelease, kFramesBeforeRelease));
  }
  if (ball.state == kBallPassed && g_seen.state != kBallPassed && ball.passer >= 0 &&
      ball.passer < kActors)
    StartUpper(ball.passer, PassClip(ball, Player(ball.passer)));
  if (ball.holder >= 0 && ball.holder < kActors && g_seen.holder != ball.holder) {
    const ACTOR& holder = Player(ball.holder);
    if (g_seen.state == kBallPassed) {
      const bool high = ball.actor && ball.actor->pos[2] > holder.pos[2] + 7 * kFoot;
      StartUpper(ball.holder, high ? clip::kCatchHigh : clip::kCatch);
    } else if (g_seen.state == kBallShot || g_seen.state == kBallLoose) {
      StartAction(ball.holder, clip::kRebound, KeyOfMark(clip::kRebound, kMarkCatch, 0));
    }
  }
  g_seen = {ball.state, ball.holder, ball.shooter, ball.flighttime};
}

// What he does when nothing else plays: the legs' clip by his pace and the ball.
int16_t BaseClip(int id) {
  const ACTOR& actor = Player(id);
  const BALLREC& ball = *CURRENTBALL;
  const MatchGlobals& g = MATCHGLOBALS;
  if (g.period == kGameOverPeriod) {
    const int side = actor.side & 1;
    const int diff = TEAMRECS[side].score - TEAMRECS[1 - side].score;
    if (diff != 0) return diff > 0 ? clip::kCelebrate : clip::kDejected;
  }
  const bool holds = ball.holder == id && ball.state < kBallShot;
  const int32_t pace = Pace(actor);
  if (pace < kStandingPace) {
    if (holds) return SIM.dribbling ? clip::kDribbleStand : clip::kTripleThreat;
    if (g.stoppage && g.stoppage != kDeadFreeThrows) {
      const int group = id % clip::kIdleGroup;
      const int which = g_shown[id].idles % clip::kIdleGroup;
      return static_cast<int16_t>(clip::kMatchIdle + group * clip::kIdleGroup + which);
    }
    return clip::kStance;
  }
  if (holds) return NearestGait(kDribbleGaits.data(), kDribbleGaits.size(), pace);
  return NearestGait(kGaits.data(), kGaits.size(), pace);
}

// The key step a tick that carries him at his pace: his feet cover the ground that he does.
int32_t GaitStep(const ACTOR& actor, int16_t gait) {
  const CLIP* clip = MOCAP_Clip(gait);
  const int32_t own = GAME_GaitSpeed(gait);
  if (!clip || own <= 0) return 0;
  const double natural = clip->rate * 65536.0 / kTicksASecond;
  const double ratio =
      std::clamp(static_cast<double>(Pace(actor)) / own, kSlowestGaitRate, kFastestGaitRate);
  return static_cast<int32_t>(std::lrint(natural * ratio));
}

int32_t EndKey(int16_t number) {
  const CLIP* clip = MOCAP_Clip(number);
  return clip ? std::max<int32_t>(static_cast<int32_t>(clip->frames.size()) - 1, 0) << 16 : 0;
}

// From one gait into another at the same point of the stride, so that the feet go on.
void ChangeGait(ACTOR* actor, int16_t from, int16_t to) {
  const ANIMCHANNEL& lower = actor->channel[kChannelLower];
  const int32_t from_key = lower.blendclip == from ? lower.blendkey : lower.key;
  const int32_t from_end = EndKey(from), to_end = EndKey(to);
  double phase = from_end > 0 ? static_cast<double>(from_key) / from_end : 0;
  phase -= std::floor(phase);
  ANIM_SetBody(actor, to, 1);
  const auto key = static_cast<int32_t>(phase * to_end);
  actor->channel[kChannelLower].key = actor->channel[kChannelUpper].key = key;
}

// A blend away from the clip that is wanted again stops where it is.
void CancelBlend(ANIMCHANNEL& ch) {
  ch.blendclip = -1;
  ch.blendweight = ch.blendlength = ch.blendtime = 0;
}

// The arms play their own clip to its end, then follow the legs again.
void SettleUpper(int id) {
  Shown& shown = g_shown[id];
  ACTOR* actor = ACTOR_Object(id);
  ANIMCHANNEL& upper = actor->channel[kChannelUpper];
  if (shown.upper < 0 || !upper.done) return;
  shown.upper = -1;
  const ANIMCHANNEL& lower = actor->channel[kChannelLower];
  upper.clip = lower.clip;
  upper.key = lower.key;
  upper.rate = lower.rate;
  upper.done = lower.done;
  upper.looping = lower.looping;
  upper.blendclip = -1;
  upper.blendweight = upper.blendlength = upper.blendtime = 0;
}

void ChooseClip(int id) {
  ACTOR* actor = ACTOR_Object(id);
  Shown& shown = g_shown[id];
  ANIMCHANNEL& lower = actor->channel[kChannelLower];
  if (shown.action >= 0) {
    if (!ANIM_BodyDone(actor)) return;
    shown.action = -1;
  }
  const int16_t playing = lower.blendclip >= 0 ? lower.blendclip : lower.clip;
  const bool idle =
      playing >= clip::kMatchIdle && playing < clip::kMatchIdle + clip::kMatchIdleCount;
  if (idle && lower.done) ++shown.idles;
  const int16_t want = BaseClip(id);
  const bool arms_busy = shown.upper >= 0;
  if (want != playing && want == lower.clip) {
    CancelBlend(lower);
    if (!arms_busy) CancelBlend(actor->channel[kChannelUpper]);
  } else if (want != playing || (idle && lower.done)) {
    if (IsGait(playing) && IsGait(want) && !arms_busy) {
      ChangeGait(actor, playing, want);
    } else {
      ANIM_BlendBody(actor, kChannelLower, want, kBlendTicks);
      if (!arms_busy) ANIM_BlendBody(actor, kChannelUpper, want, kBlendTicks);
    }
  }
  const int32_t step = IsGait(want) ? GaitStep(*actor, want) : 0;
  lower.rate = step;
  if (!arms_busy) actor->channel[kChannelUpper].rate = step;
}

// The referee trots along his sideline and stands when he is there; a signal plays to its end.
void ChooseRefereeClip(ACTOR* referee) {
  if (SEQ_IsRunning() || REF_Signal(referee) >= 0) return;
  ANIMCHANNEL& lower = referee->channel[kChannelLower];
  const int32_t pace = Pace(*referee);
  const int16_t want =
      pace < kStandingPace ? clip::kMatchStand : NearestGait(kGaits.data(), kGaits.size(), pace);
  if (lower.clip != want && lower.blendclip != want) {
    ANIM_BlendBody(referee, kChannelLower, want, kBlendTicks);
    ANIM_BlendBody(referee, kChannelUpper, want, kBlendTicks);
  }
  const int32_t step = IsGait(want) ? GaitStep(*referee, want) : 0;
  lower.rate = referee->channel[kChannelUpper].rate = step;
}

// Where he is drawn: where the simulation has him, at the height that his clip gives. The
// simulation has moved him and turned him already, so his clips' own travel is not added again.
void Place(ACTOR* actor) {
  ANIM_BuildPose(actor);
  actor->motion[0] = actor->motion[1] = 0;
  actor->motionturn = 0;
  PLAYER_Integrate(actor);
}

}  // namespace

int32_t GAME_GaitSpeed(int16_t number) {
  const CLIP* clip = MOCAP_Clip(number);
  if (!clip || clip->frames.size() < 2 || !(clip->flags & kClipLoops)) return 0;
  const auto& first = clip->frames.front().root;
  const auto& last = clip->frames.back().root;
  const double travel = std::hypot(last[0] - first[0], last[2] - first[2]);
  const double keys = static_cast<double>(clip->frames.size() - 1);
  return static_cast<int32_t>(std::lrint(travel * clip->rate / keys / kTicksASecond));
}

int16_t GAME_ChosenClip(int id) {
  if (id < 0 || id >= kActors || !ACTOR_Object(id)) return -1;
  return g_shown[id].action >= 0 ? g_shown[id].action : BaseClip(id);
}

void GAME_ResetAnimation() {
  g_seen = {};
  g_shown = {};
  for (int id = 0; id <= kRefereeObject; ++id)
    if (ACTOR* actor = ACTOR_Object(id)) ANIM_Reset(actor);
}

void GAME_AnimateActors(int ticks) {
  if (ticks > 0) SeeTheBall(ticks);
  for (int id = 0; id < kActors; ++id) {
    ACTOR* actor = ACTOR_Object(id);
    if (!actor || actor->state >= kOffCourtState) continue;
    ChooseClip(id);
    if (ticks > 0) ANIM_Advance(actor, ticks - 1);
    SettleUpper(id);
    Place(actor);
  }
  if (ACTOR* referee = ACTOR_Object(kRefereeObject)) {
    if (ticks > 0) ANIM_UpdateIdle(referee);
    if (referee->state < kOffCourtState) ChooseRefereeClip(referee);
    if (ticks > 1) ANIM_Advance(referee, ticks - 2);
    Place(referee);
  }
  ACTOR* ball = ACTOR_Object(kFirstBallObject);
  if (!ball) return;
  BALL_SelectForActor(ball);
  std::copy(std::begin(ball->pos), std::end(ball->pos), std::begin(ball->renderpos));
  BALL_PlaceInHand(0);
}
