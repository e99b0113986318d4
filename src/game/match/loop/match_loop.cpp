#include "game/match/loop/match_loop.h"

#include "game/animation/replay/replay.h"
#include "game/audio/music.h"
#include "game/audio/speech/speech_banks.h"
#include "game/input/controller_queues.h"
#include "game/match/results/save_results.h"
#include "game/match/simulation.h"
#include "game/state/court.h"
#include "game/state/feglobal.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/ticks.h"
#include "vaun/core/threads/thread.h"
#include "vaun/core/timing/sync_task.h"
#include "vaun/core/timing/timer.h"

namespace {

constexpr uint32_t kTimerTicksPerMatchTick = kTicksPerSecond / kMatchTicksPerSecond;

// The match's time, in match ticks that the clock has made due and the simulation has not played.
struct MatchTime {
  uint32_t counted;  // the timer tick up to which due ticks have been counted
  uint32_t due;

  void Start() {
    counted = TIMER_ticks();
    due = 0;
  }
  void Count() {
    const uint32_t ticks = (TIMER_ticks() - counted) / kTimerTicksPerMatchTick;
    counted += ticks * kTimerTicksPerMatchTick;
    due += ticks;
  }
};
MatchTime match_time;

bool MatchGoesOn() {
  return !MATCH_IsOver() && !GAME_RestartRequested() && !MATCHGLOBALS.matchover &&
         !GAMESETUP.matchend && !feglobal.quit;
}

// One tick of the simulation, once every controller's input for it is there.
bool PlayTick() {
  MatchInput input[kMatchUsers];
  if (!ControllerInput_TakeFrame(input)) return false;
  MATCH_Tick(input);
  REPLAY_RecordFrame();
  ControllerInput_RecordCheck(static_cast<int32_t>(MATCHGLOBALS.tick), MATCH_CheckValue());
  return true;
}

// Plays every tick that is due and has its input; a tick that waits for input stays due.
void PlayDueTicks() {
  match_time.Count();
  while (match_time.due > 0 && MatchGoesOn() && PlayTick()) --match_time.due;
}

// What plays on between frames: the commentary's channels, the timed music clips, the tasks.
void ServiceSound() {
  speech_update();
  Sound_ServiceTimed();
  SYNCTASK_poll(0);
}

}  // namespace

void GAME_RunMatch() {
  match_time.Start();
  while (MatchGoesOn()) {
    PlayDueTicks();
    ServiceSound();
    // Sound that took longer than a tick leaves the next ticks due at once.
    match_time.Count();
    if (match_time.due == 0) THREAD_sleepticks(1);
  }
  // A match that is entered again counts only once, when it is over.
  if (!GAME_RestartRequested()) GAME_RecordMatch(MATCH_IsOver());
}
