#include "game/match/events/match_events.h"

#include <array>

#include "game/audio/hooks/match_hooks.h"

namespace {

// In the order of MatchEvent.
constexpr std::array<std::string_view, kEventCount> kNames = {
    "Event_MatchStart",
    "Event_MatchRestart",
    "Event_GameOverAudio",
    "Event_StartQuarterFirst",
    "Event_StartQuarter",
    "Event_StartQuarterShort",
    "Event_EndOfGame",
    "Event_MatchEndCleanup",
    "Event_EndOfPeriodBuzzer",
    "Event_Nop3",
    "Event_Nop4",
    "Event_ShotAttempt",
    "Event_ShotRelease",
    "Event_ShooterExpression",
    "Event_RimShake",
    "Event_ShakeVariant",
    "Event_ShakeReset",
    "Event_Slam",
    "Event_ShotScored",
    "Event_Assist",
    "Event_AfterBasket",
    "Event_ShotMissed",
    "Event_CelebrateExpression",
    "Event_FakeShot",
    "Event_RateHighlight",
    "Event_RimCaption",
    "Event_BackboardHit",
    "Event_RimHit",
    "Event_NetSwish",
    "Event_BallBounce",
    "Event_GotPass",
    "Event_PassCommentary",
    "Event_TipOff",
    "Event_GotBall",
    "Event_Block",
    "Event_OffRebound",
    "Event_DefRebound",
    "Event_Steal",
    "Event_BallDeflect",
    "Event_PlayerFall",
    "Event_HitHard",
    "Event_PlayerHit",
    "Event_HitGround",
    "Event_Injury",
    "Event_PlayerExpression",
    "Event_NewPossession",
    "Event_CrowdChant",
    "Event_DefenseCall",
    "Event_ScoreDiffCrowd",
    "Event_Foul",
    "Event_AnnounceCall",
    "Event_InboundOrFoul",
    "Event_AfterInbound",
    "Event_FreeThrowHype",
    "Event_Timeout",
    "Event_Substitution",
    "Event_ClockTick",
    "Event_ClockZero",
    "Event_ShotClock",
    "Event_PauseBegin",
    "Event_PauseEnd",
    "Event_PlayCallText",
    "Event_ReplayOverlay",
    "Event_ReplayEnd",
    "Event_OneCheckHint",
    "Event_PlayerStatOverlay",
    "Event_OverlayZero",
    "Event_OverlayZeroB",
    "Event_OverlayZeroC",
    "EMOTE_PlayForStoppage",
    "Event_AudioTick",
    "Event_SceneAudioTick",
    "Event_ClearFlags",
    "Event_Nop",
    "Event_PossessionStart",
    "Event_Nop2",
    "Event_AfterLoop",
    "Event_Nop5",
    "Event_Nop6",
    "Event_Nop7",
    "Event_Nop8",
};

// Raised by the match loop, the scene player, the replay viewer or a user's play call; the
// one-on-one prompts; and those that nothing raises.
constexpr MatchEvent kNotOwned[] = {
    kEventGameOverAudio, kEventMatchEndCleanup, kEventPauseBegin,        kEventPauseEnd,
    kEventPlayCallText,  kEventReplayOverlay,   kEventReplayEnd,         kEventSceneAudioTick,
    kEventAfterLoop,     kEventOneCheckHint,    kEventPlayerStatOverlay, kEventOverlayZero,
    kEventOverlayZeroB,  kEventOverlayZeroC,
};

std::array<uint32_t, kEventCount> counts;

MatchEventListener listener;

// Fans the event out through its hook.
void CallHook(MatchEvent event, [[maybe_unused]] int a, [[maybe_unused]] int b,
              [[maybe_unused]] int c, [[maybe_unused]] int d) {
  switch (event) {
    case kEventMatchStart: return Event_MatchStart();
    case kEventMatchRestart: return Event_MatchRestart();
    case kEventGameOverAudio: return Event_GameOverAudio();
    case kEventStartQuarterFirst: return Event_StartQuarterFirst();
    case kEventStartQuarter: return Event_StartQuarter();
    case kEventStartQuarterShort: return Event_StartQuarterShort();
    case kEventEndOfGame: return Event_EndOfGame();
    case kEventMatchEndCleanup: return Event_MatchEndCleanup();
    case kEventEndOfPeriodBuzzer: return Event_EndOfPeriodBuzzer();
    case kEventNop3: return Event_Nop3();
    case kEventNop4: return Event_Nop4();
    case kEventShotAttempt: return Event_ShotAttempt(a, b);
    case kEventShotRelease: return Event_ShotRelease(a);
    case kEventShooterExpression: return Event_ShooterExpression(a);
    case kEventRimShake: return Event_RimShake(a, b);
    case kEventShakeVariant: return Event_ShakeVariant(a);
    case kEventShakeReset: return Event_ShakeReset(a);
    case kEventSlam: return Event_Slam(a, b);
    case kEventShotScored: return Event_ShotScored(a, b, c);
    case kEventAssist: return Event_Assist(a);
    case kEventAfterBasket: return Event_AfterBasket(a, b);
    case kEventShotMissed: return Event_ShotMissed(a);
    case kEventCelebrateExpression: return Event_CelebrateExpression(a);
    case kEventFakeShot: return Event_FakeShot(a);
    case kEventRateHighlight: return Event_RateHighlight(a);
    case kEventRimCaption: return Event_RimCaption(a);
    case kEventBackboardHit: return Event_BackboardHit(a);
    case kEventRimHit: return Event_RimHit(a);
    case kEventNetSwish: return Event_NetSwish();
    case kEventBallBounce: return Event_BallBounce(a, b);
    case kEventGotPass: return Event_GotPass(a);
    case kEventPassCommentary: return Event_PassCommentary(a, b, c);
    case kEventTipOff: return Event_TipOff(a);
    case kEventGotBall: return Event_GotBall(a, b, c);
    case kEventBlock: return Event_Block(a);
    case kEventOffRebound: return Event_OffRebound(a);
    case kEventDefRebound: return Event_DefRebound(a);
    case kEventSteal: return Event_Steal(a);
    case kEventBallDeflect: return Event_BallDeflect(a);
    case kEventPlayerFall: return Event_PlayerFall(a);
    case kEventHitHard: return Event_HitHard(a);
    case kEventPlayerHit: return Event_PlayerHit(a);
    case kEventHitGround: return Event_HitGround(a);
    case kEventInjury: return Event_Injury(a, b);
    case kEventPlayerExpression: return Event_PlayerExpression(a);
    case kEventNewPossession: return Event_NewPossession(a);
    case kEventCrowdChant: return Event_CrowdChant();
    case kEventDefenseCall: return Event_DefenseCall();
    case kEventScoreDiffCrowd: return Event_ScoreDiffCrowd();
    case kEventFoul: return Event_Foul(a, b);
    case kEventAnnounceCall: return Event_AnnounceCall(a);
    case kEventInboundOrFoul: return Event_InboundOrFoul(a);
    case kEventAfterInbound: return Event_AfterInbound();
    case kEventFreeThrowHype: return Event_FreeThrowHype(a);
    case kEventTimeout: return Event_Timeout(a);
    case kEventSubstitution: return Event_Substitution(a, b, c);
    case kEventClockTick: return Event_ClockTick(a);
    case kEventClockZero: return Event_ClockZero();
    case kEventShotClock: return Event_ShotClock(a);
    case kEventPauseBegin: return Event_PauseBegin();
    case kEventPauseEnd: return Event_PauseEnd();
    case kEventPlayCallText: return Event_PlayCallText(a, b, c, d);
    case kEventReplayOverlay: return Event_ReplayOverlay();
    case kEventReplayEnd: return Event_ReplayEnd(a);
    case kEventOneCheckHint: return Event_OneCheckHint(a);
    case kEventPlayerStatOverlay: return Event_PlayerStatOverlay(a);
    case kEventOverlayZero: return Event_OverlayZero();
    case kEventOverlayZeroB: return Event_OverlayZeroB();
    case kEventOverlayZeroC: return Event_OverlayZeroC();
    case kEventEmotePlayForStoppage: return EMOTE_PlayForStoppage();
    case kEventAudioTick: return Event_AudioTick();
    case kEventSceneAudioTick: return Event_SceneAudioTick();
    case kEventClearFlags: return Event_ClearFlags();
    case kEventNop: return Event_Nop();
    case kEventPossessionStart: return Event_PossessionStart();
    case kEventNop2: return Event_Nop2();
    case kEventAfterLoop: return Event_AfterLoop();
    case kEventNop5: return Event_Nop5();
    case kEventNop6: return Event_Nop6();
    case kEventNop7: return Event_Nop7();
    case kEventNop8: return Event_Nop8();
    case kEventCount: return;
  }
}

}  // namespace

void MATCHEVENT_Raise(MatchEvent event, int a, int b, int c, int d) {
  if (event < 0 || event >= kEventCount) return;
  ++counts[event];
  CallHook(event, a, b, c, d);
  if (listener) listener(event, a, b, c);
}

void MATCHEVENT_SetListener(MatchEventListener heard) { listener = heard; }

std::string_view MATCHEVENT_Name(MatchEvent event) { return kNames[event]; }
uint32_t MATCHEVENT_Count(MatchEvent event) { return counts[event]; }
void MATCHEVENT_ClearCounts() { counts.fill(0); }

bool MATCHEVENT_RaisedBySimulation(MatchEvent event) {
  for (MatchEvent other : kNotOwned)
    if (other == event) return false;
  return true;
}
