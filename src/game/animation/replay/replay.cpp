#include "game/animation/replay/replay.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "game/animation/cameras/cameras.h"
#include "game/render/arena/crowd.h"
#include "game/render/effects/uvanim.h"
#include "game/state/actor.h"
#include "game/state/ball.h"
#include "game/state/camera.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/replay.h"
#include "game/state/user_record.h"

namespace {

constexpr int kActors = kRefereeObject + 1;
constexpr uint32_t kFrameMagic = 0x4B525046;  // "FPRK"
constexpr int kCameraCutFrames = 120;         // of an automatic replay, between its shots
constexpr uint32_t kSkipButtons = 0x20 | 0x80;
constexpr uint32_t kWaitRelease = 0x80;

// One recorded frame. The pointers that an actor or ball holds are taken from the live records
// when a frame is applied, never from the frame.
struct Frame {
  uint32_t magic;
  uint32_t check;  // of everything after it
  uint32_t tick;
  int32_t gameclock, shotclock;
  int16_t period, framelength, crowdlevel, ballselect;
  uint32_t effects;
  uint16_t actors;  // bit n: object n was on the court
  int16_t camera;
  uint8_t reverse, reserved[3];
  CAMPOSE pose;
  int32_t target[3];
  ACTOR actor[kActors];
  BALLREC ball[kMaxBalls];
};

struct Ring {
  std::unique_ptr<Frame[]> frames = std::make_unique<Frame[]>(kReplayRing);
  int newest = -1;        // slot of the newest frame
  uint32_t lastmask = 0;  // the buttons held at the last look, for a press
  int cutcount = 0;
};

Ring& TheRing() {
  static Ring ring;
  return ring;
}

uint32_t Checksum(const Frame& frame) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&frame.tick);
  const size_t size = sizeof(Frame) - offsetof(Frame, tick);
  uint32_t hash = 2166136261u;
  for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 16777619u;
  return hash;
}

Frame* FrameAt(int back) {
  Ring& ring = TheRing();
  if (back < 0 || back >= REPLAYDATA.frames || ring.newest < 0) return nullptr;
  return &ring.frames[(ring.newest - back + kReplayRing) % kReplayRing];
}

// A figure is drawn where the clips last put him, and they run once a pass of the loop, which a
// slow machine gives several ticks: the frame keeps him where this tick has him, as the next pass
// would draw him, so that a replay shows him there and its cameras, which follow his place, find
// him in the picture.
void KeepTheTicksPlace(ACTOR* actor) {
  if (actor->kind != kActorPlayer && actor->kind != kActorReferee) return;
  actor->renderpos[0] = actor->pos[0];
  actor->renderpos[1] = actor->pos[1];
  actor->renderpos[2] = actor->pos[2] + actor->motion[2];
}

void Record(Frame* frame) {
  std::memset(frame, 0, sizeof *frame);
  frame->magic = kFrameMagic;
  frame->tick = MATCHGLOBALS.tick;
  frame->gameclock = MATCHGLOBALS.gameclock;
  frame->shotclock = MATCHGLOBALS.shotclock;
  frame->period = MATCHGLOBALS.period;
  frame->framelength = MATCHGLOBALS.framelength;
  frame->crowdlevel = MATCHGLOBALS.crowdlevel;
  frame->ballselect = MATCHGLOBALS.ballselect;
  frame->effects = REPLAYDATA.effectmask;
  const CAMREC& camera = *g_currentCamera;
  frame->camera = static_cast<int16_t>(camera.id);
  frame->reverse = camera.reverse;
  frame->pose = camera.pose;
  std::memcpy(frame->target, camera.target, sizeof frame->target);
  for (int id = 0; id < kActors; ++id) {
    if (const ACTOR* actor = ACTOR_Object(id)) {
      frame->actors |= 1u << id;
      std::memcpy(&frame->actor[id], actor, sizeof(ACTOR));
      KeepTheTicksPlace(&frame->actor[id]);
    }
  }
  std::memcpy(frame->ball, BALLS, sizeof BALLS);
  frame->check = Checksum(*frame);
}

bool Decodes(const Frame& frame) {
  return frame.magic == kFrameMagic && frame.check == Checksum(frame) && frame.camera >= 0 &&
         frame.camera < kCameraKinds;
}

// Copies a recorded actor into a live one, keeping what the live one points at.
void Restore(ACTOR* live, const ACTOR& recorded) {
  SEPLAYER* const player = live->player;
  AnimEndCallback onend[kAnimChannels];
  for (int c = 0; c < kAnimChannels; ++c) onend[c] = live->channel[c].onend;
  std::memcpy(live, &recorded, sizeof(ACTOR));
  live->player = player;
  for (int c = 0; c < kAnimChannels; ++c) live->channel[c].onend = onend[c];
}

void Apply(const Frame& frame) {
  for (int id = 0; id < kActors; ++id) {
    ACTOR* actor = ACTOR_Object(id);
    if (actor && (frame.actors & 1u << id)) Restore(actor, frame.actor[id]);
  }
  for (int b = 0; b < kMaxBalls; ++b) {
    ACTOR* const actor = BALLS[b].actor;
    std::memcpy(&BALLS[b], &frame.ball[b], sizeof(BALLREC));
    BALLS[b].actor = actor;
  }
  MATCHGLOBALS.tick = frame.tick;
  MATCHGLOBALS.gameclock = frame.gameclock;
  MATCHGLOBALS.shotclock = frame.shotclock;
  MATCHGLOBALS.period = frame.period;
  MATCHGLOBALS.crowdlevel = frame.crowdlevel;
  MATCHGLOBALS.ballselect = frame.ballselect;
  // The camera that the match looked through, unless the replay has the camera to itself.
  CAMREC& camera = *g_currentCamera;
  if (!camera.replay) {
    camera.id = frame.camera;
    camera.desc = CAM_Descriptor(frame.camera);
    camera.reverse = frame.reverse;
    camera.pose = frame.pose;
    std::memcpy(camera.target, frame.target, sizeof frame.target);
  }
}

int Step(int direction) {
  if (REPLAYDATA.slowmotion) {
    REPLAYDATA.phase = static_cast<int16_t>(REPLAYDATA.phase + kReplaySpeed);
    if (REPLAYDATA.phase < 100) return 1;
    REPLAYDATA.phase = static_cast<int16_t>(REPLAYDATA.phase - 100);
  }
  const int position = REPLAYDATA.position - direction;
  if (position < 0 || position >= REPLAYDATA.frames) return 0;
  REPLAYDATA.position = position;
  return 1;
}

constexpr uint16_t kForwardBits = kReplayPlay | kReplayStepForward | kReplayFastForward;
constexpr uint16_t kBackwardBits = kReplayBackwards | kReplayStepBack | kReplayFastRewind;

// One move of the transport.
int Transport(uint16_t flag, int frames, bool continuous, int16_t framelength) {
  const bool forward = flag & kForwardBits;
  const uint16_t other = forward ? kBackwardBits : kForwardBits;
  REPLAYDATA.transport =
      static_cast<uint16_t>((REPLAYDATA.transport | flag | kReplayActive) & ~other);
  if (continuous) {
    frames += REPLAYDATA.catchup;
    REPLAYDATA.catchup = 0;
  }
  int moved = 1;
  for (int i = 0; i < frames && moved; ++i) {
    moved = forward ? REPLAY_StepForward() : REPLAY_StepBack();
  }
  if (!REPLAY_ApplyFrame(REPLAYDATA.position)) return 0;
  if (!REPLAYDATA.autoreplay) MATCHGLOBALS.framelength = framelength;
  // A camera of the replay's own follows the play; the match's is shown as it was.
  if (g_currentCamera->replay) CAM_Advance(2, 0);
  return moved;
}

}  // namespace

void REPLAY_Reset() {
  TheRing().newest = -1;
  TheRing().cutcount = 0;
  REPLAYDATA = {};
}

int REPLAY_RecordFrame() {
  if (REPLAYDATA.transport & kReplayActive) return 0;
  Ring& ring = TheRing();
  ring.newest = (ring.newest + 1) % kReplayRing;
  Record(&ring.frames[ring.newest]);
  REPLAYDATA.effectmask = 0;
  REPLAYDATA.frames = std::min(REPLAYDATA.frames + 1, kReplayRing);
  REPLAYDATA.position = 0;
  return 1;
}

int REPLAY_FrameCount() { return REPLAYDATA.frames; }

int REPLAY_Enter() {
  if (REPLAYDATA.frames < 2) return 0;
  REPLAYDATA.transport = kReplayActive;
  REPLAYDATA.position = 0;
  REPLAYDATA.error = 0;
  REPLAYDATA.phase = 0;
  return 1;
}

void REPLAY_Leave() {
  REPLAYDATA.position = 0;
  g_currentCamera->replay = false;
  if (REPLAYDATA.frames > 0) REPLAY_ApplyFrame(0);
  const uint32_t effects = REPLAYDATA.effectmask;
  TheRing().newest = -1;
  REPLAYDATA.frames = 0;
  REPLAYDATA.transport = 0;
  REPLAYDATA.sounds = 0;
  REPLAY_RecordFrame();
  REPLAYDATA.effectmask = effects;
}

int REPLAY_Start() {
  const int frames = REPLAYDATA.frames;
  if (frames < 2) return 0;
  int back = std::min(kReplayBack, frames - 1);
  if (REPLAYDATA.autoreplay) {
    // Back to the first frame of the lead-in before the rated play.
    const int64_t from = static_cast<int64_t>(REPLAYDATA.marktime) - kReplayLeadIn;
    back = 0;
    while (back < frames - 1) {
      const Frame* older = FrameAt(back + 1);
      if (!older || !Decodes(*older) || static_cast<int64_t>(older->tick) < from) break;
      ++back;
    }
    if (back == 0) return 0;
  }
  REPLAYDATA.transport |= kReplayActive;
  REPLAYDATA.position = back;
  REPLAYDATA.phase = 0;
  REPLAYDATA.catchup = 0;
  return REPLAY_ApplyFrame(back) ? 1 : -1;
}

int REPLAY_ApplyFrame(int frame) {
  const Frame* recorded = FrameAt(frame);
  if (!recorded || !Decodes(*recorded)) {
    REPLAYDATA.error = 1;
    return 0;
  }
  Apply(*recorded);
  UVANIM_Update();
  CRDANIM_Hooks.tick();
  const int length = std::max<int>(recorded->framelength, 1);
  MATCHGLOBALS.framelength = static_cast<int16_t>(REPLAYDATA.autoreplay ? length * 4 : length);
  REPLAYDATA.halfframe = (MATCHGLOBALS.framelength + 1) / 2;
  if (REPLAYDATA.transport & kReplayActive) REPLAYDATA.sounds |= recorded->effects;
  return 1;
}

int REPLAY_StepForward() { return Step(1); }
int REPLAY_StepBack() { return Step(-1); }

int REPLAY_Play() { return Transport(kReplayPlay, 1, true, 1); }
int REPLAY_PlayBackwards() { return Transport(kReplayBackwards, 1, true, 1); }
int REPLAY_FastForward() { return Transport(kReplayFastForward, 2, true, 1); }
int REPLAY_FastRewind() { return Transport(kReplayFastRewind, 2, true, 1); }
int REPLAY_StepForwardOnce() { return Transport(kReplayStepForward, 1, false, 5); }
int REPLAY_StepBackOnce() { return Transport(kReplayStepBack, 1, false, 5); }

void REPLAY_ClearTransport() {
  REPLAYDATA.transport &= kReplayActive | kReplaySteerTarget | kReplayReverseAngle;
}

int REPLAY_WaitSkip() {
  uint32_t held = 0, any = 0;
  for (const USERREC& user : USERS) {
    any |= user.input;
    if (user.slot) held |= user.input & kSkipButtons;
  }
  if (GAMESETUP.attractstate != kAttractOff && any) {
    GAMESETUP.matchend = kAttractMatchOver;
    return 1;
  }
  Ring& ring = TheRing();
  const uint32_t pressed = held & ~ring.lastmask;
  const uint32_t released = ring.lastmask & ~held;
  ring.lastmask = held;
  // A press of the first button skips at once; the second skips when it is let go.
  return (pressed & ~kWaitRelease) || (released & kWaitRelease) ? 1 : 0;
}

void REPLAY_ApplyCamera() {
  CAM_Push(0);
  TheRing().cutcount = 0;
  g_currentCamera->replay = true;
  CAM_SetFocusActor(kFocusBall);
  CAM_Set(kHighlightShotBase, kCameraCut, nullptr);
}

void REPLAY_CutCamera() {
  Ring& ring = TheRing();
  if (++ring.cutcount % kCameraCutFrames) return;
  const int shot = (CAM_HighlightCurrent() - kHighlightShotBase + 1) % 8;
  CAM_Set(kHighlightShotBase + shot, kCameraCut, nullptr);
}

void REPLAY_CamReset() {
  g_currentCamera->replay = false;
  CAM_Pop(kCameraCut);
}

int REPLAY_FlagCamera() {
  g_currentCamera->replay = true;
  g_currentCamera->update = true;
  return 1;
}
