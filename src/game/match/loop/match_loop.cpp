#include "game/match/loop/match_loop.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <utility>

#include "game/animation/cameras/cameras.h"
#include "game/animation/replay/replay.h"
#include "game/animation/scenes/scenes.h"
#include "game/audio/crowd/crowd_sound.h"
#include "game/audio/hooks/match_hooks.h"
#include "game/audio/music.h"
#include "game/audio/speech/speech_banks.h"
#include "game/base/network_game.h"
#include "game/base/screen.h"
#include "game/input/controller_queues.h"
#include "game/input/input_service.h"
#include "game/input/user_input.h"
#include "game/match/events/match_events.h"
#include "game/match/loop/actor_animation.h"
#include "game/match/loop/loop_calls.h"
#include "game/match/loop/slow_motion.h"
#include "game/match/results/save_results.h"
#include "game/match/sim_state.h"
#include "game/match/simulation.h"
#include "game/render/arena/crowd.h"
#include "game/render/arena/net.h"
#include "game/render/arena/scoreboard.h"
#include "game/render/effects/uvanim.h"
#include "game/render/frame/game_frame.h"
#include "game/render/view.h"
#include "game/state/camera.h"
#include "game/state/court.h"
#include "game/state/feglobal.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/replay.h"
#include "game/state/screen_id.h"
#include "game/state/ticks.h"
#include "vaun/core/threads/thread.h"
#include "vaun/core/timing/sync_task.h"
#include "vaun/core/timing/timer.h"

namespace {

constexpr uint32_t kTimerTicksPerMatchTick = kTicksPerSecond / kMatchTicksPerSecond;
// The cameras move in steps of two ticks, and never more than this many steps in one frame.
constexpr int kMostCameraSteps = 10;
constexpr char kIntroductionScene[] = "PREGAME.seb";

// The match's time, in match ticks that the clock has made due and the simulation has not played.
// Only the match's thread changes it; others read it. A tick is added to `due` before `counted`
// passes it, so a reader that takes `counted` first never misses one.
struct MatchTime {
  std::atomic<uint32_t> counted;  // the timer tick up to which due ticks have been counted
  std::atomic<uint32_t> due;

  void Start() {
    due = 0;
    counted = TIMER_ticks();
  }
  void Count() {
    const uint32_t ticks = (TIMER_ticks() - counted) / kTimerTicksPerMatchTick;
    due += ticks;
    counted += ticks * kTimerTicksPerMatchTick;
  }
  uint32_t Due() const {
    const uint32_t from = counted;
    const uint32_t uncounted = (TIMER_ticks() - from) / kTimerTicksPerMatchTick;
    return uncounted + due;
  }
};

// What one pass of the loop has done since the last drawn frame.
struct Pass {
  int played = 0;        // ticks played since the last frame
  int camera_ticks = 0;  // ticks the cameras have not yet been moved on by
  bool pause = false;    // a user asked for the pause menu
  int paused_by = -1;
  bool drawn = false;  // a frame has been drawn since the match or a screen over it began
};

MatchTime match_time;
Pass pass;
SlowMotion slow_motion;
// Read from other threads, to tell a match that goes on slowly from one that stands still.
std::atomic<uint32_t> frames_drawn = 0;
std::atomic<uint32_t> ticks_played = 0;
MatchInput last_input[kMatchUsers];

bool MatchGoesOn() {
  return !MATCH_IsOver() && !GAME_RestartRequested() && !MATCHGLOBALS.matchover &&
         !GAMESETUP.matchend && !feglobal.quit;
}

// While a user holds play calling his card shows what each button calls, at the left for the
// home side and at the right for the away side; it goes when he lets go.
void ShowPlayCards(const MatchInput input[kMatchUsers]) {
  constexpr MatchInput kCallingBit = MatchInput{1} << kActionPlayCalling;
  const MatchHookViews& views = HOOKS_Views();
  if (!views.overlay_show || !views.overlay_cancel) return;
  for (int u = 0; u < kMatchUsers; ++u) {
    USERREC& user = USERS[u];
    if (user.side < 0 || !((input[u] ^ last_input[u]) & kCallingBit)) continue;
    const bool offence = SIM.offence == user.side;
    const int card = (user.side == 0 ? 42 : 44) + (offence ? 0 : 1);
    if (!(input[u] & kCallingBit)) {
      views.overlay_cancel(card);
      continue;
    }
    for (int n = 0; n < kUserPlays; ++n) {
      std::snprintf(user.buttonlabel[n], sizeof user.buttonlabel[n], "%s",
                    GAME_PlayCardLabel(u, USERS_CallButton(offence, n)));
    }
    views.overlay_show(card, u, nullptr);
  }
}

}  // namespace

const char* GAME_PlayCardLabel(int user, int action) {
  // The host and a game on one machine hold controllers 0-3, a joining machine 4-7.
  const int own = MP_IsClient() ? kQueuesPerSide : 0;
  if (user < own || user >= own + kQueuesPerSide) return "";
  return USERINPUT_BindingLabel(user - own, action);
}

namespace {

// A press of a user's pause button, not its being held down.
void NotePause(const MatchInput input[kMatchUsers]) {
  constexpr MatchInput kPauseBit = MatchInput{1} << kActionPause;
  for (int user = 0; user < kMatchUsers; ++user) {
    if ((input[user] & kPauseBit) && !(last_input[user] & kPauseBit) && !pass.pause) {
      pass.pause = true;
      pass.paused_by = user;
    }
    last_input[user] = input[user];
  }
}

// One tick of the simulation, once every controller's input for it is there. The arena's moving
// textures and the crowd step with it, from random numbers of their own, so the check value
// does not depend on what is drawn.
bool PlayTick() {
  MatchInput input[kMatchUsers];
  if (!ControllerInput_TakeFrame(input)) return false;
  if (slow_motion.Passes(input)) return true;
  MATCH_Tick(input);
  ++ticks_played;
  slow_motion.Follow();
  UVANIM_Update();
  CRDANIM_Hooks.tick();
  RENDER_AnimateNets(1);
  REPLAY_RecordFrame();
  ControllerInput_RecordCheck(static_cast<int32_t>(MATCHGLOBALS.tick), MATCH_CheckValue());
  if (const auto network_tick = GAME_LoopCalls().network_tick) network_tick();
  MATCHGLOBALS.drawflag = 1;
  ++MATCHGLOBALS.ticksincedraw;
  ++pass.played;
  ++pass.camera_ticks;
  ShowPlayCards(input);
  NotePause(input);
  return true;
}

bool PeriodJustEnded() { return MATCHGLOBALS.periodover && MATCHGLOBALS.matchstop != kStopNone; }

// The period end whose screen has been shown, so that each is shown once: its stop stands until
// play starts again.
int shown_stop = -1;

bool StopAwaitsScreen() {
  return (PeriodJustEnded() || MATCH_IsOver()) && shown_stop != GAME_StopMark();
}

// An instant replay is shown at the dead ball that asked for it, however many ticks were due, so
// that what it shows and what the match plays after it never depend on the machine's pace.
bool ReplayAwaits() { return REPLAYDATA.autoreplay && GAME_LoopCalls().instant_replay; }

// Plays every tick that is due and has its input; a tick that waits for input stays due.
void PlayDueTicks() {
  match_time.Count();
  while (match_time.due > 0 && MatchGoesOn() && !pass.pause && !StopAwaitsScreen() &&
         !ReplayAwaits() && PlayTick())
    --match_time.due;
}

// The first screen over the suspended match when a period ends; the front end goes on from it to
// the next (the score to the quick statistics, the key players to half time, the player of the
// game to the end of the game, the winner of one-on-one to its end).
int ScreenAfterPeriod() {
  if (GAMESETUP.oneonone) return kScreenOneOnOneVictory;
  switch (MATCHGLOBALS.matchstop) {
    case kStopHalfTime: return kScreenKeyPlayers;
    case kStopEndOfGame: return kScreenPlayerOfGame;
    default: return kScreenEqualScore;
  }
}

bool NetworkGame() { return GAMESETUP.mode == kModeMultiplayer && MP_IsActive(); }

// The match's time starts again from now after something held it, and so do its controllers: on
// one machine the words that they queued meanwhile are dropped, so that a key pressed from now on
// is played on the next tick and not behind them. The barrier at which the two machines of a
// network game meet empties the queues of both.
void RestartTime() {
  match_time.Start();
  if (!NetworkGame()) ControllerInput_Restart(match_time.counted);
}

// The two machines of a network game meet when play starts and whenever it goes on after a screen
// over the match, each with empty controller queues. The wait is not the match's time.
void MeetRemote() {
  const auto wait_for_remote = GAME_LoopCalls().wait_for_remote;
  if (!wait_for_remote || GAMESETUP.mode != kModeMultiplayer) return;
  wait_for_remote();
  ControllerInput_SetEnabled(true);
  match_time.Start();
}

// The time that passed over a screen is not the match's: the clock starts again from now. A
// screen that the game does not have is not shown.
void RunScreen(int screen) {
  if (!SCREEN_GetEntry(screen)) return;
  GAME_RunFrontEndScreen(screen);
  pass.drawn = false;
  RestartTime();
  for (MatchInput& input : last_input) input = ~MatchInput{0};
  MeetRemote();
}

// The end of a period, of the match or of a one-on-one game: play stops for its screen, unless
// the match is being left anyway. The screens pause the match's sound, and the next period has
// begun before them, so play resumes here, or the crowd would stay as the pause left it.
void ShowPeriodEnd() {
  if (!StopAwaitsScreen()) return;
  shown_stop = GAME_StopMark();
  MATCHGLOBALS.drawflag = 0;
  const int screen = ScreenAfterPeriod();
  if (MATCHGLOBALS.matchover || GAMESETUP.matchend || !SCREEN_GetEntry(screen)) return;
  RunScreen(screen);
  if (!MATCH_IsOver() && !GAMESETUP.matchend) MATCHEVENT_Raise(kEventPauseEnd);
}

// From the buzzer until play starts again the board keeps the period that has just ended.
void HoldBoardPeriod() {
  SCOREBOARD_HoldPeriod(PeriodJustEnded() || MATCH_IsOver() ? MATCHGLOBALS.lastperiod : -1);
}

void ShowPauseMenu() {
  if (!pass.pause) return;
  pass.pause = false;
  const MatchLoopCalls& calls = GAME_LoopCalls();
  if (!calls.pause_menu) return;
  GAMESETUP.pausedby = static_cast<int16_t>(pass.paused_by);
  GAMESETUP.paused = 1;
  MATCHEVENT_Raise(kEventPauseBegin);
  calls.pause_menu();
  pass.drawn = false;
  MATCHEVENT_Raise(kEventPauseEnd);
  GAMESETUP.paused = 0;
  GAMESETUP.pausedby = -1;
  RestartTime();
  for (MatchInput& input : last_input) input = ~MatchInput{0};
  MeetRemote();
}

void ShowInstantReplay() {
  const MatchLoopCalls& calls = GAME_LoopCalls();
  if (!ReplayAwaits()) return;
  calls.instant_replay();
  pass.drawn = false;
  RestartTime();
  MeetRemote();
}

// The users who steer by the screen steer by the picture that they see: the current camera's.
void SteerByTheView() {
  const FLOORAXES axes = View_FloorAxes(g_currentCamera->pose);
  ControllerInput_SetScreenAxes(axes.right, axes.up);
}

// The players' clips and the cameras catch up with the ticks played since the last frame, and
// the frame is drawn with the captions over it. A frame that no tick has changed is not drawn
// again; a slow frame leaves more ticks due for the next pass, so frames are dropped, never ticks.
void DrawFrame() {
  if (pass.played == 0 && pass.drawn) return;
  GAME_AnimateActors(pass.played);
  pass.played = 0;
  CAM_UpdateAll(0, 0);
  const int steps = std::min(pass.camera_ticks / 2, kMostCameraSteps);
  if (steps > 0) CAM_Advance(steps, 0);
  pass.camera_ticks %= 2;
  Draw_GameFrame();
  SteerByTheView();
  pass.drawn = true;
  ++frames_drawn;
}

// What plays on between frames: the commentary's channels, the timed music clips, the tasks.
void ServiceSound() {
  speech_update();
  Sound_ServiceTimed();
  SYNCTASK_poll(0);
}

// While a scene plays the match waits: each tick that falls due is a frame of the scene, which
// poses the players itself, and the picture is drawn after them. The scene gives the players back
// as it found them, so the match goes on from where it stood.
bool PlayScene() {
  if (!SEQ_IsRunning()) return false;
  match_time.Count();
  int frames = 0;
  for (; match_time.due > 0 && SEQ_IsRunning(); --match_time.due, ++frames) {
    SEQ_PlayFrame();
    // What the controllers do while the scene plays is not play.
    MatchInput ignored[kMatchUsers];
    ControllerInput_TakeFrame(ignored);
  }
  if (frames > 0 || !pass.drawn) {
    MATCHGLOBALS.drawflag = 1;
    CAM_UpdateAll(0, 0);
    Draw_GameFrame();
    pass.drawn = true;
    ++frames_drawn;
  }
  if (!SEQ_IsRunning()) MATCHGLOBALS.introstage = 0;
  return true;
}

int UpdateCameras() { return CAM_UpdateAll(0, 0); }

void Idle() {
  ServiceSound();
  // Sound that took longer than a tick leaves the next ticks due at once.
  match_time.Count();
  if (match_time.due == 0) THREAD_sleepticks(1);
}

// A scene that the end of the match started plays out before the screens after it.
void PlaySceneOut() {
  while (!feglobal.quit && PlayScene()) Idle();
}

// The broadcast's introduction of a five-against-five game in an arena: the teams, the place and
// the starters, before the tip-off of a match that starts afresh.
void StartIntroduction() {
  const bool again = GAMESETUP.restart || GAMESETUP.restoredmatch;
  if (GAMESETUP.oneonone || GAMESETUP.threepoint || GAMESETUP.practice || GAMESETUP.courtflag ||
      again || MATCHGLOBALS.period != 0 || MATCHGLOBALS.tick != 0)
    return;
  if (SEQ_Start(kSceneAnchorCourt, kIntroductionScene, 0)) MATCHGLOBALS.introstage = 1;
}

}  // namespace

uint32_t GAME_FramesDrawn() { return frames_drawn; }
uint32_t GAME_TicksPlayed() { return ticks_played; }
uint32_t GAME_TicksDue() { return match_time.Due(); }

// A tied overtime and the one after it that decides end in the same period with the same count
// of overtimes: the kind of stop tells them apart.
int GAME_StopMark() {
  const MatchGlobals& g = MATCHGLOBALS;
  return (g.lastperiod * 8 + g.overtimes) * 8 + g.matchstop;
}

void GAME_RunMatch() {
  RestartTime();
  pass = {};
  slow_motion = {};
  frames_drawn = 0;
  ticks_played = 0;
  shown_stop = -1;
  for (MatchInput& input : last_input) input = ~MatchInput{0};
  GAME_ResetAnimation();
  CAM_ResetAll(0);
  SteerByTheView();
  HOOKS_Views().scene_start = SEQ_Start;
  MATCHAUDIO_SetPointSource(CAM_SoundPosition);
  Draw_SetCameraUpdate(UpdateCameras);
  StartIntroduction();
  if (const auto network_start = GAME_LoopCalls().network_start) network_start();
  bool play_started = false;
  while (MatchGoesOn()) {
    // A camera that a function key chose since the last pass, for the next frame to show.
    CAMERA_ApplyKey();
    if (!PlayScene()) {
      if (!std::exchange(play_started, true)) MeetRemote();
      PlayDueTicks();
      HoldBoardPeriod();
      DrawFrame();
      if (!SEQ_IsRunning()) {
        ShowPeriodEnd();
        ShowPauseMenu();
        ShowInstantReplay();
      }
    }
    if (const auto network_pass = GAME_LoopCalls().network_pass) network_pass();
    Idle();
  }
  if (const auto network_stop = GAME_LoopCalls().network_stop) network_stop();
  // A key of the match's last moments is still saved, and not left for the next match.
  CAMERA_ApplyKey();
  PlaySceneOut();
  SEQ_Stop();
  HOOKS_Views().scene_start = nullptr;
  MATCHAUDIO_SetPointSource(nullptr);
  Draw_SetCameraUpdate(nullptr);
  if (MATCH_IsOver()) ShowPeriodEnd();
  MeetRemote();
  MATCHEVENT_Raise(kEventMatchEndCleanup);
  MATCHEVENT_Raise(kEventAfterLoop);
  // A match that is entered again counts only once, when it is over.
  if (!GAME_RestartRequested()) GAME_RecordMatch(MATCH_IsOver());
}
