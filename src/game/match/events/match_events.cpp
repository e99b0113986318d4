#include "game/match/events/match_events.h"

#include <array>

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
    kEventMatchRestart,   kEventGameOverAudio, kEventMatchEndCleanup, kEventPauseBegin,
    kEventPauseEnd,       kEventPlayCallText,  kEventReplayOverlay,   kEventReplayEnd,
    kEventSceneAudioTick, kEventAfterLoop,     kEventOneCheckHint,    kEventPlayerStatOverlay,
    kEventOverlayZero,    kEventOverlayZeroB,  kEventOverlayZeroC,
};

std::array<uint32_t, kEventCount> counts;
MatchEventListener listener;

}  // namespace

void MATCHEVENT_Raise(MatchEvent event, int a, int b, int c) {
  // The hooks of the sound, commentary and captions are called from here once they exist; until
  // then the raise is only counted.
  ++counts[event];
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
