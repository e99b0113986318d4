#include <gtest/gtest.h>

#include "game/animation/cameras/cameras.h"
#include "game/animation/replay/replay.h"
#include "game/ingame/replay/replay_camera.h"
#include "game/ingame/replay/replay_viewer.h"
#include "game/match/made_up_teams.h"
#include "game/match/simulation.h"
#include "game/state/actor.h"
#include "game/state/ball.h"
#include "game/state/match_globals.h"
#include "game/state/replay.h"
#include "game/state/user_record.h"
#include "vaun/core/threads/critsect.h"
#include "vaun/core/timing/timer.h"

namespace {

const MatchInput kNoInput[kMatchUsers] = {};

// A made-up match played and recorded for a number of ticks, then opened as the replay screen
// opens it.
class ReplayViewer : public testing::Test {
 protected:
  void SetUp() override {
    SetUpMatch();
    MATCH_Setup();
    g_currentCamera = &g_cameras[0];
    g_cameras[0] = g_cameras[1] = {};
    CAM_ResetAll(0);
    REPLAY_Reset();
    for (int tick = 0; tick < 400; ++tick) {
      MATCH_Tick(kNoInput);
      REPLAY_RecordFrame();
    }
    g_replayViewer.lastcommand = g_replayViewer.mode = kTransportIdle;
    g_replayViewer.seek = -1;
    PCREPLAYLOCK = CRITSECT_create();
  }
  void TearDown() override { CRITSECT_destroy(PCREPLAYLOCK); }

  static void Open() {
    GAMESETUP.currentcamera = kCameraClassic;
    CAM_Set(kCameraClassic, kCameraCut, nullptr);
    PCREPLAY_SaveMatchState();
    ASSERT_EQ(REPLAY_Start(), 1);
    PCREPLAY_TargetBall();
    PCREPLAY_StartPacing();
    MATCHGLOBALS.framelength = 0;  // every frame due at once
  }
  // The match runs on for a moment after the last playback, with the ticks counted and no
  // playback pacing them; then the timer stands still again.
  static void RunTheClockAWhile() {
    TIMER_reset();
    TIMER_init(120);
    TIMER_wait(30);
    TIMER_shutdown();
    ASSERT_GE(TIMER_ticks(), 30u);
  }
  // Runs a command as often as it takes to reach the end, with every frame due and the cameras
  // moving on as the screen moves them.
  static int RunUntilStopped(int command) {
    PCREPLAY_Command(command);
    int frames = 0;
    while (g_replayViewer.mode != kTransportIdle && g_replayViewer.mode != kTransportStop &&
           frames < 10000) {
      MATCHGLOBALS.framelength = 0;
      CAM_Advance(10, 0);
      PCREPLAY_Command(kTransportIdle);
      ++frames;
    }
    return frames;
  }
};

TEST_F(ReplayViewer, PlayingAgainStopsAndTheEndOfTheRecordingStopsToo) {
  RunTheClockAWhile();
  Open();
  const int start = REPLAYDATA.position;
  PCREPLAY_Command(kTransportPlay);
  EXPECT_EQ(REPLAYDATA.position, start - 1) << "one frame, however long since the last playback";
  PCREPLAY_Command(kTransportPlay);  // the same button again
  EXPECT_NE(g_replayViewer.mode, kTransportPlay);
  RunUntilStopped(kTransportFastForward);
  EXPECT_EQ(REPLAYDATA.position, 0) << "up to the newest frame";
  const int stopped = g_replayViewer.mode;
  EXPECT_TRUE(stopped == kTransportStop || stopped == kTransportIdle);
  PCREPLAY_RestoreMatchState();
}

TEST_F(ReplayViewer, ASeekBeyondTheRecordingEndsAtItsEdge) {
  Open();
  // The slider counts from the oldest frame: to it, then far beyond the newest.
  for (const int wanted : {0, 5000}) {
    g_replayViewer.seek = wanted;
    ASSERT_EQ(PCREPLAY_ApplySeek(), 1);
    EXPECT_EQ(REPLAYDATA.position, wanted == 0 ? REPLAYDATA.frames - 1 : 0);
    EXPECT_EQ(g_replayViewer.seek, -1);
  }
  PCREPLAY_RestoreMatchState();
}

TEST_F(ReplayViewer, LeavingGivesBackThePlayersClocksCameraAndUsers) {
  ACTOR_Object(3)->user = 1;
  USERS[0].controlled = 3;
  const int32_t place = ACTOR_Object(3)->pos[0];
  const int32_t clock = MATCHGLOBALS.gameclock;
  Open();
  RunUntilStopped(kTransportFastRewind);
  ACTOR_Object(3)->user = 0;  // as an older frame would have it
  USERS[0].controlled = -1;
  EXPECT_NE(MATCHGLOBALS.gameclock, clock);
  PCREPLAY_RestoreMatchState();
  EXPECT_EQ(ACTOR_Object(3)->pos[0], place);
  EXPECT_EQ(MATCHGLOBALS.gameclock, clock);
  EXPECT_EQ(ACTOR_Object(3)->user, 1);
  EXPECT_EQ(USERS[0].controlled, 3);
  EXPECT_EQ(REPLAYDATA.transport, 0);
}

TEST_F(ReplayViewer, TheTargetPointSnapsToTheNearestPlayerWithinTwelveUnitsTheLaterOnATie) {
  Open();
  for (int id = 0; id <= kTargetBall; ++id) {
    ACTOR_Object(id)->pos[0] = (id * 100 - 300) << 8;
    ACTOR_Object(id)->pos[1] = 0;
  }
  ACTOR_Object(5)->pos[0] = ACTOR_Object(4)->pos[0];  // 4 and 5 on one spot
  struct Case {
    int32_t x, y;
    int target;
  };
  for (const Case& c : {Case{100, 5, 5}, Case{-300, 12, 0}, Case{-300, 13, -1}}) {
    g_replayViewer.point[0] = c.x;
    g_replayViewer.point[1] = c.y;
    g_replayViewer.target = kTargetPoint;
    PCREPLAY_PickNearestTarget();
    EXPECT_EQ(g_replayViewer.target, c.target) << c.x << "," << c.y;
  }
  g_replayViewer.point[0] = 415;
  g_replayViewer.point[1] = -239;
  for (int step = 0; step < 4; ++step)
    for (int direction = 1; direction <= 4; direction += 3) PCREPLAY_NudgeTarget(direction);
  EXPECT_LE(std::abs(g_replayViewer.point[0]), 416);
  EXPECT_LE(std::abs(g_replayViewer.point[1]), 240);
  PCREPLAY_RestoreMatchState();
}

}  // namespace
