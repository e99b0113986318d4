#include "game/match/rules/referee_signals.h"

#include <algorithm>
#include <cstdint>

#include "game/animation/animation.h"
#include "game/animation/clip_numbers.h"
#include "game/audio/hooks/match_hooks.h"
#include "game/state/actor.h"
#include "game/state/court.h"

namespace {

bool IsSignal(int clip) {
  switch (clip) {
    case clip::kRefThreeTry:
    case clip::kRefThreeGood:
    case clip::kRefTwoGood:
    case clip::kRefFreeThrows:
    case clip::kRefNoBasket:
    case clip::kRefInbound:
    case clip::kRefFoul:
    case clip::kRefTimeout: return true;
    default: return false;
  }
}

ACTOR* MatchReferee() { return ACTOR_Object(kRefereeObject); }

// Four feet off the far sideline clears the inbounder, who stands a foot off it; he stops short
// of the corners, where the baseline official would be.
constexpr int32_t kSidelineY = CourtPosition(25 + 4);
constexpr int32_t kFarthestX = CourtPosition(47 - 10);
constexpr int32_t kPace = CourtPosition(12) / 60;                  // a trot of 12 feet a second
constexpr int kFacingTheCourt = (kFacingAlongCourt - 256) & 1023;  // toward -y

int32_t Toward(int32_t from, int32_t to, int32_t step) {
  return to > from ? std::min(to, from + step) : std::max(to, from - step);
}

}  // namespace

void REF_Follow(ACTOR* referee) {
  if (!referee || referee->state >= kOffCourtState) return;
  const ACTOR* ball = ACTOR_Object(kFirstBallObject);
  const int32_t x = std::clamp(ball ? ball->pos[0] : 0, -kFarthestX, kFarthestX);
  const int32_t before[2] = {referee->pos[0], referee->pos[1]};
  referee->pos[0] = Toward(referee->pos[0], x, kPace);
  referee->pos[1] = Toward(referee->pos[1], kSidelineY, kPace);
  referee->pos[2] = 0;
  referee->vel[0] = referee->pos[0] - before[0];
  referee->vel[1] = referee->pos[1] - before[1];
  referee->angle[0] = referee->heading[3] = static_cast<int16_t>(kFacingTheCourt);
}

void REF_Place(ACTOR* referee) {
  if (!referee || referee->state >= kOffCourtState) return;
  referee->pos[0] = 0;
  referee->pos[1] = kSidelineY;
  REF_Follow(referee);
}

void REF_MakeCall(ACTOR* referee, int clip) {
  if (!referee || referee->state >= kOffCourtState) return;
  if (!ANIM_SetBody(referee, clip, 1)) return;
  ANIM_QueueBody(referee, clip::kMatchStand, 0);
}

void REF_SignalFoul(ACTOR* referee) { REF_MakeCall(referee, clip::kRefFoul); }

void REF_TimeoutGesture(ACTOR* referee) { REF_MakeCall(referee, clip::kRefTimeout); }

int REF_Signal(const ACTOR* referee) {
  if (!referee || referee->state >= kOffCourtState) return -1;
  const ANIMCHANNEL& body = referee->channel[kChannelLower];
  return IsSignal(body.clip) && !body.done ? body.clip : -1;
}

void REF_FillHookViews() {
  MatchHookViews& views = HOOKS_Views();
  views.referee_signal = [](int clip) { REF_MakeCall(MatchReferee(), clip); };
  views.referee_foul = [] { REF_SignalFoul(MatchReferee()); };
  views.referee_timeout = [] { REF_TimeoutGesture(MatchReferee()); };
  views.referee_clip = [] { return REF_Signal(MatchReferee()); };
}
