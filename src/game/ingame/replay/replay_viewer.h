// The replay viewer: the automatic instant replay between two frames of the match, and the
// transport, cameras and target of the replay screen. The game thread runs the commands, the
// cameras and all drawing; the window thread's callbacks only store the plain values marked as
// shared, which the game thread takes at its next step.
#pragma once

#include <atomic>
#include <cstdint>

struct CRITSECT;
struct TEAMREC;

// The transport's commands.
enum ReplayCommand : int {
  kTransportFastRewind = 0,
  kTransportStepBack = 1,
  kTransportPlayBackwards = 2,
  kTransportPlay = 3,
  kTransportStepForward = 4,
  kTransportFastForward = 5,
  kTransportStop = 6,
  kTransportReverse = 8,
  kTransportIdle = 31,  // given once a frame: goes on with the running command
  kTransportNone = -1,
};

// What a held button repeats.
enum ReplayHold : int {
  kHoldNone,
  kHoldHeightUp,
  kHoldHeightDown,
  kHoldZoomIn,
  kHoldZoomOut,
  kHoldStepForward,
  kHoldStepBack,
};

// What a drag of the mouse moves.
enum ReplayDrag : int { kDragNone, kDragMove, kDragOrbit, kDragTarget, kDragKinds };

// The target that the camera looks at besides the players 0-9.
constexpr int kTargetPoint = -1;
constexpr int kTargetBall = 10;

constexpr int kReplayTicksPerSecond = 120;

// The match values that playback overwrites, kept from its start to its end.
struct ReplaySavedMatch {
  int16_t ballselect, framelength, possession;
  TEAMREC *team, *other;
  int reverse;
  int32_t cut;
  uint8_t polycount;
  bool hidden[2];  // of the camera records
  int8_t actorusers[10];
  int16_t controlled[8];
};

struct PCREPLAYSTATE {
  // Shared with the window thread.
  std::atomic<int> command = kTransportNone;  // posted for the next step
  std::atomic<int> seek = -1;                 // the slider's frame, under PCREPLAYLOCK
  std::atomic<bool> settled = true;           // the slider's last notification ended a drag
  std::atomic<bool> redraw = false;
  std::atomic<bool> exit = false;
  std::atomic<int> exitchoice = 0;
  std::atomic<bool> screenshot = false;
  std::atomic<bool> pick = false;
  std::atomic<int> pickx = 0, picky = 0;  // screen point of the pick
  std::atomic<bool> grab[kDragKinds] = {};
  std::atomic<int> pressx = 0, pressy = 0;  // where the grab began, in its pad
  std::atomic<int> hold = kHoldNone;
  std::atomic<uint32_t> presstick = 0, lasttick = 0;
  std::atomic<bool> repeatstarted = false;

  // The game thread's.
  int lastcommand = kTransportIdle;
  int mode =
      kTransportIdle;  // the running command, kTransportIdle or kTransportStop while stopping
  uint32_t accumulator = 0;
  uint32_t oddtick = 0;
  int stepdelay = 0;  // ticks before a held step repeats
  uint32_t delaystamp = 0;
  uint32_t camerastamp = 0;
  int drag = kDragNone;
  int target = kTargetBall;
  int32_t point[3] = {};  // the target point, in court units
  int flash = 0;          // the flashed target + 1, 0 none
  int flashcount = 0;
  int viewx = 0, viewh = 0;  // the picture's left and bottom edges
  int savedcamera = 0;       // GAMESETUP's camera option on entry to the screen
  int32_t savedzoom[2] = {};
  ReplaySavedMatch saved = {};

  // The screen's part: its clock pictures, and what it shows of the camera chosen. Null outside
  // the screen.
  void (*drawclocks)() = nullptr;
  void (*showcamera)() = nullptr;
  void (*stopbutton)() = nullptr;
};
inline PCREPLAYSTATE g_replayViewer;

// Guards the pending seek. Exists while the replay screen does.
inline CRITSECT* PCREPLAYLOCK;

// The automatic instant replay: holds the picture, plays the rated play again in slow motion with
// the replay's cameras, holds again and gives the match back as it was. Called by the match loop.
void PCREPLAY_Run();

// Asked when a match is won: whether the winners celebrate it on the floor, and which side (0 home,
// 5 away). Not while a playback shows recorded frames, whose players a scene would take over.
int PCREPLAY_EndCelebration(int homewon, int* side);

// Keep and give back what playback overwrites: the match's ball and frame values, the teams, the
// camera, the detail and who controls whom.
void PCREPLAY_SaveMatchState();
void PCREPLAY_RestoreMatchState();

// Paces a playback afresh: no sounds pending, the ticks counted from now, an empty accumulator
// and the first frame due at once. Without it the first frame would count every tick since the
// last playback, and jump that far into the recording.
void PCREPLAY_StartPacing();

// 1 when the next frame of the playback is due at the timer's 120 ticks a second.
int PCREPLAY_FrameDue();

// Executes a transport command; 1 when the picture must be drawn again.
int PCREPLAY_Command(int command);
// For the next step; any thread.
void PCREPLAY_PostCommand(int command);

// Moves to the frame that the slider asks for. 0 when it did not decode: the screen then leaves.
int PCREPLAY_ApplySeek();

// The slider's position after a notification code; any thread.
void PCREPLAY_OnSliderMoved(int position, int code);

// Plays each effect that the frames shown since the last call had played, once.
void PCREPLAY_PlaySounds();
