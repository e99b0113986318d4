#include "game/ingame/replay/replay_viewer.h"

#include <algorithm>

#include "game/animation/cameras/cameras.h"
#include "game/animation/replay/replay.h"
#include "game/audio/crowd/crowd_sound.h"
#include "game/audio/hooks/match_hooks.h"
#include "game/audio/match_effects.h"
#include "game/audio/speech/speech_banks.h"
#include "game/base/network_game.h"
#include "game/ingame/overlay/overlay.h"
#include "game/ingame/replay/replay_camera.h"
#include "game/input/controller_queues.h"
#include "game/net/lockstep.h"
#include "game/render/frame/game_frame.h"
#include "game/state/actor.h"
#include "game/state/ball.h"
#include "game/state/details.h"
#include "game/state/match_globals.h"
#include "game/state/replay.h"
#include "game/state/user_record.h"
#include "vaun/core/threads/critsect.h"
#include "vaun/core/timing/timer.h"
#include "vaun/input/key_events.h"
#include "vaun/input/scan_codes.h"

namespace {

constexpr int kPlayers = 10;
constexpr uint8_t kReplayPolycount = 2;
constexpr uint32_t kHoldTicks = 50;
constexpr int kStepRepeatDelay = 40;
constexpr int kMaxDelayStep = 120;
constexpr uint32_t kFlashColour = 0xFFAA0000;
constexpr int kSoundBits = 31;

PCREPLAYSTATE& V() { return g_replayViewer; }

bool CameraMoves() { return CAM_UpdateAll(0, 0) != 0; }

void ShowStopPressed() {
  if (V().stopbutton) V().stopbutton();
}

void DrawClocks() {
  if (V().drawclocks) V().drawclocks();
}

// Ticks since the last TIMER_delta; the tick counter stays current.
uint32_t TicksElapsed() { return static_cast<uint32_t>(std::max(TIMER_delta(), 0)); }

// The recorder's operation for each transport command.
int Operate(int command) {
  switch (command) {
    case kTransportFastRewind: return REPLAY_FastRewind();
    case kTransportStepBack: return REPLAY_StepBackOnce();
    case kTransportPlayBackwards: return REPLAY_PlayBackwards();
    case kTransportPlay: return REPLAY_Play();
    case kTransportStepForward: return REPLAY_StepForwardOnce();
    case kTransportFastForward: return REPLAY_FastForward();
    default: return 1;
  }
}

bool IsSingleStep(int command) {
  return command == kTransportStepBack || command == kTransportStepForward;
}

// Stops: at once when the cameras have settled, else once they have.
bool Settle() {
  if (CameraMoves()) {
    ShowStopPressed();
    V().mode = kTransportStop;
    return PCREPLAY_FrameDue() != 0;
  }
  REPLAY_ClearTransport();
  V().mode = kTransportIdle;
  return false;
}

// Moves by the command when its frame is due.
bool Move(int command) {
  bool changed = false;
  if (PCREPLAY_FrameDue()) {
    changed = true;
    const int moved = Operate(command);
    if (IsSingleStep(command)) {
      V().stepdelay = kStepRepeatDelay;
      V().delaystamp = TIMER_ticks();
    }
    if (!moved && !CameraMoves()) {
      ShowStopPressed();
      V().mode = kTransportStop;
      MATCHGLOBALS.framelength = 0;
    }
  }
  DrawClocks();
  return changed;
}

// Toggles the flashed target's colour; five times red, then it ends.
bool Flash() {
  if (V().flash == 0) return false;
  uint32_t& colour = OBJECTHIGHLIGHT[V().flash - 1];
  colour = colour ? 0 : kFlashColour;
  if (colour == 0 && --V().flashcount <= 0) V().flash = 0;
  return true;
}

// The rest of a command once it has moved or not: flashes, the auto-repeat delay, the cameras.
int Finish(bool changed) {
  if (Flash()) {
    changed = true;
  } else if (!changed) {
    if (V().mode != kTransportIdle) {
      changed = true;
    } else if (V().stepdelay != 0) {
      const uint32_t now = TIMER_ticks();
      V().stepdelay -= static_cast<int>(now - V().delaystamp);
      V().delaystamp = now;
      if (V().stepdelay < 0 || V().stepdelay > kMaxDelayStep) V().stepdelay = 0;
      changed = true;
    }
  }
  return CameraMoves() ? 1 : changed;
}

// Goes on with whatever runs.
int Continue(bool changed) {
  if (V().mode == kTransportIdle) {
    MATCHGLOBALS.framelength = static_cast<int16_t>(TicksElapsed());
    V().accumulator = 0;
    return Finish(changed);
  }
  if (V().mode == kTransportStop) return Finish(Settle() || changed);
  return Finish(Move(V().mode) || changed);
}

// Shows the paused scene for a moment; true when a user skipped it.
bool HoldPicture() {
  const uint32_t start = TIMER_ticks();
  uint32_t last = start;
  while (TIMER_ticks() - start < kHoldTicks) {
    const uint32_t now = TIMER_ticks();
    MATCHGLOBALS.framelength = static_cast<int16_t>((now - last) / 2);
    last = now;
    Draw_GameFrame();
    speech_update();
    if (REPLAY_WaitSkip()) return true;
  }
  return false;
}

// The automatic replay's frames, until the end of the recording, the Escape key or a skip; then
// the last one held.
void PlayBack() {
  PCREPLAY_TargetBall();
  REPLAY_ApplyCamera();
  PCREPLAY_StartPacing();
  bool done = false;
  do {
    while (!PCREPLAY_FrameDue()) speech_update();
    if (!REPLAY_Play()) done = true;
    REPLAY_CutCamera();
    Draw_GameFrame();
    while (KEY_isdown(kScanEscape)) {
      speech_update();
      done = true;
    }
    PCREPLAY_PlaySounds();
    CROWDSND_Update();
  } while (!done && !REPLAY_WaitSkip());
  HoldPicture();
}

}  // namespace

int PCREPLAY_EndCelebration(int homewon, int* side) {
  if (REPLAYDATA.transport != 0) return 0;
  *side = homewon ? 0 : 5;
  return 1;
}

void PCREPLAY_SaveMatchState() {
  ReplaySavedMatch& saved = V().saved;
  REPLAYDATA.transport = kReplayActive;
  V().mode = kTransportIdle;
  V().flash = 0;
  MATCHGLOBALS.ticksincedraw = 0;
  V().oddtick = 0;
  saved.ballselect = MATCHGLOBALS.ballselect;
  saved.framelength = MATCHGLOBALS.framelength;
  saved.possession = CURRENTBALL->possession;
  saved.team = MATCHGLOBALS.team;
  saved.other = MATCHGLOBALS.other;
  saved.reverse = CAM_GetFlag(0);
  saved.cut = g_currentCamera->cut;
  saved.polycount = DETAILSVARS.polycount;
  DETAILSVARS.polycount = kReplayPolycount;
  // The replay shows one picture, through the current camera.
  for (int c = 0; c < 2; ++c) {
    saved.hidden[c] = g_cameras[c].hide;
    if (&g_cameras[c] != g_currentCamera) g_cameras[c].hide = true;
  }
  CAM_Push(0);
  CAM_ResetAll(1);
  if (CAM_GetFlag(0)) REPLAYDATA.transport |= kReplayReverseAngle;
  for (int id = 0; id < kPlayers; ++id)
    if (const ACTOR* actor = ACTOR_Object(id)) saved.actorusers[id] = actor->user;
  for (int user = 0; user < kMatchUsers; ++user) saved.controlled[user] = USERS[user].controlled;
  V().target = kTargetBall;
}

void PCREPLAY_RestoreMatchState() {
  const ReplaySavedMatch& saved = V().saved;
  std::fill(std::begin(OBJECTHIGHLIGHT), std::end(OBJECTHIGHLIGHT), 0);
  V().flash = 0;
  CAM_SetFlag(0, saved.reverse ? 1 : 0);
  g_currentCamera->cut = saved.cut;
  REPLAY_Leave();
  const int kind = REPLAYDATA.autoreplay;
  REPLAYDATA.autoreplay = 0;
  REPLAYDATA.marktime = -1;
  MATCHGLOBALS.ballselect = saved.ballselect;
  CURRENTBALL->possession = saved.possession;
  MATCHGLOBALS.framelength = saved.framelength;
  MATCHGLOBALS.team = saved.team;
  MATCHGLOBALS.other = saved.other;
  DETAILSVARS.polycount = saved.polycount;
  OVERLAY_Purge();
  CAM_SetFocusActor(kFocusBall);
  CAM_Pop(0);
  for (int c = 0; c < 2; ++c) g_cameras[c].hide = saved.hidden[c];
  REPLAYDATA.transport = 0;
  for (int id = 0; id < kPlayers; ++id)
    if (ACTOR* actor = ACTOR_Object(id)) actor->user = saved.actorusers[id];
  for (int user = 0; user < kMatchUsers; ++user) USERS[user].controlled = saved.controlled[user];
  Event_ReplayEnd(kind);
}

void PCREPLAY_StartPacing() {
  REPLAYDATA.sounds = 0;
  TIMER_delta();
  V().accumulator = 0;
  MATCHGLOBALS.framelength = 1;
}

int PCREPLAY_FrameDue() {
  const uint32_t period =
      REPLAYDATA.autoreplay ? static_cast<uint32_t>(REPLAYDATA.halfframe + REPLAYDATA.halfframe / 2)
                            : static_cast<uint32_t>(2 * MATCHGLOBALS.framelength);
  V().accumulator += TicksElapsed() + V().oddtick;
  V().oddtick = 0;
  if (V().accumulator < period) return 0;
  const uint32_t rest = V().accumulator - period;
  MATCHGLOBALS.framelength = 0;
  REPLAYDATA.halfframe = 0;
  REPLAYDATA.catchup = static_cast<int32_t>(rest / 2);
  V().oddtick = rest & 1;
  V().accumulator = 0;
  return 1;
}

void PCREPLAY_PlaySounds() {
  const uint32_t sounds = REPLAYDATA.sounds;
  REPLAYDATA.sounds = 0;
  for (int bit = 0; bit < kSoundBits; ++bit)
    if (sounds >> bit & 1) Sound_PlayEffect(bit);
}

void PCREPLAY_Run() {
  // Both machines of a network game start the replay together; the match loop meets again after.
  MPPKT_WaitForRemote();
  const bool sampling = ControllerInput_SetEnabled(false);
  ControllerInput_Flush();
  Event_ReplayOverlay();
  PCREPLAY_TellCourtHalf();
  // A skip in the first hold leaves the match untouched.
  bool camera = false;
  if (!HoldPicture()) {
    PCREPLAY_SaveMatchState();
    if (REPLAY_Start() == 1 && !REPLAY_WaitSkip()) {
      if (!MP_IsActive()) {
        REPLAYDATA.slowmotion = 1;
        REPLAYDATA.phase = 0;
      }
      if (REPLAY_ApplyFrame(REPLAYDATA.position) && !REPLAY_WaitSkip()) {
        PlayBack();
        camera = true;
      }
    }
    PCREPLAY_RestoreMatchState();
  } else {
    // Skipped before it began: the play is not asked for again at the next pass.
    REPLAYDATA.autoreplay = 0;
    REPLAYDATA.marktime = -1;
  }
  REPLAYDATA.slowmotion = 0;
  // Only a replay that took the replay's camera gives it back.
  if (camera) REPLAY_CamReset();
  // The match's controls come back with it, without what was pressed meanwhile.
  ControllerInput_Flush();
  ControllerInput_SetEnabled(sampling);
}

int PCREPLAY_Command(int command) {
  const int previous = V().lastcommand;
  V().lastcommand = command;
  switch (command) {
    case kTransportFastRewind:
    case kTransportPlayBackwards:
    case kTransportPlay:
    case kTransportFastForward:
      // The button of the running command stops it.
      if (command == V().mode) return Finish(Settle());
      V().mode = command;
      return Finish(Move(command));
    case kTransportStepBack:
    case kTransportStepForward:
      if (previous != command) MATCHGLOBALS.framelength = 0;
      ShowStopPressed();
      V().mode = kTransportStop;
      return Finish(Move(command));
    case kTransportStop: return Finish(Settle());
    case kTransportReverse: {
      const int camera = GAMESETUP.currentcamera;
      bool changed = false;
      if (camera != kCameraManual && camera != kCameraFree && camera != kCameraHighlight) {
        CAM_SetFlag(0, 2);
        CAM_Set(camera, 0, nullptr);
        REPLAYDATA.transport ^= kReplayReverseAngle;
        changed = true;
      }
      return Continue(changed);
    }
    default: return Continue(false);
  }
}

void PCREPLAY_PostCommand(int command) { V().command = command; }

void PCREPLAY_OnSliderMoved(int position, int code) {
  const ScopedLock lock(PCREPLAYLOCK);
  V().settled = code == 0 || code == 1;
  // The slider runs from the oldest frame to the newest, the recording counts back from it.
  if (position != REPLAYDATA.frames - 1 - REPLAYDATA.position) V().seek = position;
}

int PCREPLAY_ApplySeek() {
  if (V().seek < 0) return 1;
  V().redraw = PCREPLAY_Command(kTransportStop) != 0;
  {
    const ScopedLock lock(PCREPLAYLOCK);
    const int wanted =
        std::clamp(REPLAYDATA.frames - 1 - V().seek.load(), 0, std::max(REPLAYDATA.frames - 1, 0));
    // A step that cannot go on ends the seek, wherever it stands.
    while (REPLAYDATA.position > wanted && REPLAY_StepForward()) {
    }
    while (REPLAYDATA.position < wanted && REPLAY_StepBack()) {
    }
    V().seek = -1;
  }
  if (!REPLAY_ApplyFrame(REPLAYDATA.position)) return 0;
  DrawClocks();
  V().redraw = true;
  if (!g_currentCamera->replay && !V().settled) g_currentCamera->update = true;
  return 1;
}
