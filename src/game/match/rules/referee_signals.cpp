#include "game/match/rules/referee_signals.h"

#include "game/animation/animation.h"
#include "game/animation/clip_numbers.h"
#include "game/audio/hooks/match_hooks.h"
#include "game/state/actor.h"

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

}  // namespace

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
