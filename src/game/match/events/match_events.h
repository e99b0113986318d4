// The events of a match, raised by the simulation at their moments. Every viewer (sound,
// commentary, captions, faces, the referee's signals) learns what happened only from them. Each
// raise is counted by name, so a headless match can say which events it produced. Game thread.
#pragma once

#include <cstdint>
#include <string_view>

// One for each hook, by the hook's name without its prefix.
enum MatchEvent : int {
  kEventMatchStart,
  kEventMatchRestart,
  kEventGameOverAudio,
  kEventStartQuarterFirst,
  kEventStartQuarter,
  kEventStartQuarterShort,
  kEventEndOfGame,
  kEventMatchEndCleanup,
  kEventEndOfPeriodBuzzer,
  kEventNop3,
  kEventNop4,
  kEventShotAttempt,        // player, shot kind (3 a three-point try)
  kEventShotRelease,        // facing-away flag
  kEventShooterExpression,  // player
  kEventRimShake,           // shooter, flag
  kEventShakeVariant,       // shooter
  kEventShakeReset,         // shooter
  kEventSlam,               // shot kind, player
  kEventShotScored,         // side, player, kind
  kEventAssist,             // passer
  kEventAfterBasket,        // side word (0 or 5), scorer
  kEventShotMissed,         // shooter
  kEventCelebrateExpression,
  kEventFakeShot,  // player
  kEventRateHighlight,
  kEventRimCaption,    // side
  kEventBackboardHit,  // flag
  kEventRimHit,        // strength
  kEventNetSwish,
  kEventBallBounce,      // player, flag
  kEventGotPass,         // receiver
  kEventPassCommentary,  // pass code, receiver, passer
  kEventTipOff,          // winner
  kEventGotBall,         // side, player, statistics line
  kEventBlock,           // blocker
  kEventOffRebound,      // player
  kEventDefRebound,      // player
  kEventSteal,           // thief
  kEventBallDeflect,     // player
  kEventPlayerFall,      // player
  kEventHitHard,         // player
  kEventPlayerHit,       // player
  kEventHitGround,       // player
  kEventInjury,          // player, kind
  kEventPlayerExpression,
  kEventNewPossession,  // side
  kEventCrowdChant,
  kEventDefenseCall,
  kEventScoreDiffCrowd,
  kEventFoul,           // ruling, player charged
  kEventAnnounceCall,   // value
  kEventInboundOrFoul,  // away flag
  kEventAfterInbound,
  kEventFreeThrowHype,  // announce flag
  kEventTimeout,        // side
  kEventSubstitution,   // side, incoming, outgoing
  kEventClockTick,      // previous shown second
  kEventClockZero,
  kEventShotClock,  // previous second
  kEventPauseBegin,
  kEventPauseEnd,
  kEventPlayCallText,
  kEventReplayOverlay,
  kEventReplayEnd,
  kEventOneCheckHint,
  kEventPlayerStatOverlay,
  kEventOverlayZero,
  kEventOverlayZeroB,
  kEventOverlayZeroC,
  kEventEmotePlayForStoppage,
  kEventAudioTick,
  kEventSceneAudioTick,
  kEventClearFlags,
  kEventNop,
  kEventPossessionStart,
  kEventNop2,
  kEventAfterLoop,
  kEventNop5,
  kEventNop6,
  kEventNop7,
  kEventNop8,
  kEventCount
};

// Raises an event with its arguments (unused ones 0) and counts it. Only a play call has a fourth,
// which the listener does not hear.
void MATCHEVENT_Raise(MatchEvent event, int a = 0, int b = 0, int c = 0, int d = 0);

// Somebody who hears every event as it is raised, after the hooks: a test, a tool. One at a
// time; nullptr for none.
using MatchEventListener = void (*)(MatchEvent event, int a, int b, int c);
void MATCHEVENT_SetListener(MatchEventListener listener);

// The hook's full name: "Event_ShotScored", "EMOTE_PlayForStoppage".
std::string_view MATCHEVENT_Name(MatchEvent event);

// How often an event was raised since the counts were last cleared.
uint32_t MATCHEVENT_Count(MatchEvent event);
void MATCHEVENT_ClearCounts();

// Whether the simulation itself raises the event; the others are raised by the match loop, the
// scene player or the replay viewer.
bool MATCHEVENT_RaisedBySimulation(MatchEvent event);
