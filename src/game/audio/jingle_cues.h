// When the arena plays a jingle: as the visitors go on a run or the home side falls behind, at
// time-outs, at the start of a period, and what may cut in on a jingle that plays. The hooks ask
// for cues; the audio tick drives their timers. Game thread.
#pragma once

// The cues' types that the hooks use.
enum JingleType : int {
  kJingleScore = 1,
  kJingleTimeout = 2,
  kJingleInbound = 3,  // its jingle starts a second later
  kJinglePeriod = 4,
  kJingleHomeRebound = 6,
  kJingleHomeTrailing = 7,
  kJingleVisitorsRun = 8,
};

constexpr int kJingleHold = 2100;  // ticks that a cue stays on

// At the start and the restart of a match.
void JINGLE_Reset();
// Answers 0 when the cue starts, -1 when it is refused.
int JINGLE_Cue(int kind, int type, int argument);
void JINGLE_Start(int kind, int argument, int delay);
// Also when the sound pauses.
void JINGLE_Stop();
// Every match tick.
void JINGLE_Tick();
void JINGLE_MomentumCheck();

// What the hooks and the tests read and set.
struct JingleCue {
  int type;      // 0 none
  int kind;      // DittyKind bits
  int delay;     // ticks until the jingle starts; 0 while it plays; -1 idle
  int argument;  // kept for the jingle that waits
  int hold;
  int cooldown;
};
JingleCue& JINGLE_State();
