// The state of the instant replay: what the viewer shows and how it moves through the recording.
#pragma once

#include <cstdint>

// REPLAYDATA::transport.
enum ReplayTransport : uint16_t {
  kReplayActive = 0x0001,
  kReplayPlay = 0x0002,
  kReplayBackwards = 0x0004,
  kReplayStepForward = 0x0008,
  kReplayStepBack = 0x0010,
  kReplayFastForward = 0x0020,
  kReplayFastRewind = 0x0040,
  kReplaySteerTarget = 0x0080,  // the viewer moves the target and shows the focus disc
  kReplayReverseAngle = 0x0100,
};

struct ReplayData {
  uint16_t transport;   // 0 outside a replay
  uint16_t autoreplay;  // the kind of an automatic replay pending or running, 0 none
  int32_t position;     // frames back from the newest
  int32_t frames;       // recorded
  int32_t error;        // a frame did not decode
  uint32_t sounds;      // bit n: play effect n again
  int32_t catchup;
  int32_t halfframe;  // half the length of a replayed frame, in ticks
  int32_t marktime;
  int16_t slowmotion;
  int16_t phase;
  int16_t overlay;
  int16_t focus;
  int16_t expression;
  uint32_t effectmask;  // bit n: effect n was played since the last recorded frame
};

inline ReplayData REPLAYDATA;

// The colour in which the scene draws each of its objects (the players, the balls, the referee)
// over its own, 0 for none; the replay viewer flashes the target that it picks.
constexpr int kHighlightObjects = 14;
inline uint32_t OBJECTHIGHLIGHT[kHighlightObjects];
