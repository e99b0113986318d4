#include "game/animation/replay/replay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "fast_break.h"
#include "game/animation/cameras/cameras.h"
#include "game/state/game_setup.h"
#include "game/state/replay.h"
#include "game/state/user_record.h"

namespace {

struct Snapshot {
  std::vector<ACTOR> actors;
  std::vector<BALLREC> balls;
  CAMPOSE pose;
  int32_t gameclock;

  bool operator==(const Snapshot& other) const {
    return actors.size() == other.actors.size() &&
           std::memcmp(actors.data(), other.actors.data(), actors.size() * sizeof(ACTOR)) == 0 &&
           std::memcmp(balls.data(), other.balls.data(), balls.size() * sizeof(BALLREC)) == 0 &&
           pose == other.pose && gameclock == other.gameclock;
  }
};

Snapshot Take(FastBreak& play) {
  Snapshot snapshot;
  for (int id = 0; id < FastBreak::kActors; ++id) snapshot.actors.push_back(play.Actor(id));
  snapshot.balls.assign(std::begin(BALLS), std::end(BALLS));
  snapshot.pose = g_currentCamera->pose;
  snapshot.gameclock = MATCHGLOBALS.gameclock;
  return snapshot;
}

class Replay : public ::testing::Test {
 protected:
  void SetUp() override {
    GAMESETUP = {};
    for (USERREC& user : USERS) user = {};
    g_currentCamera = &g_cameras[0];
    g_cameras[0] = {};
    g_cameras[1] = {};
    g_cameras[1].hide = true;
    CAM_ResetAll(0);
    REPLAY_Reset();
  }

  // Plays and records a number of ticks, keeping what each frame held.
  void Record(int ticks) {
    for (int tick = 0; tick < ticks; ++tick) {
      play.Place(tick % FastBreak::kTicks);
      MATCHGLOBALS.tick = static_cast<uint32_t>(tick);
      MATCHGLOBALS.gameclock = 43200 - tick;
      MATCHGLOBALS.framelength = 1;
      if (tick % 50 == 0) REPLAYDATA.effectmask |= 1u << (tick / 50 % 32);
      CAM_Advance(2, 0);
      REPLAY_RecordFrame();
      frames.push_back(Take(play));
    }
  }

  FastBreak play;
  std::vector<Snapshot> frames;
};

// 600 frames, 301 back and all the way forward again: every frame on the way is the one recorded,
// and leaving gives back the newest.
TEST_F(Replay, StepsBackAndForwardThroughTheRecordingBitForBit) {
  Record(600);
  const Snapshot newest = Take(play);
  ASSERT_EQ(REPLAY_Enter(), 1);
  ASSERT_EQ(REPLAY_Start(), 1);
  EXPECT_EQ(REPLAYDATA.position, kReplayBack);
  EXPECT_TRUE(Take(play) == frames[599 - kReplayBack]);
  for (int back = kReplayBack - 1; back >= 0; --back) {
    ASSERT_EQ(REPLAY_Play(), 1);
    ASSERT_TRUE(Take(play) == frames[599 - back]) << back;
  }
  EXPECT_EQ(REPLAY_Play(), 0);  // the newest frame reached
  for (int back = 1; back <= 20; ++back) ASSERT_EQ(REPLAY_StepBackOnce(), 1);
  EXPECT_EQ(MATCHGLOBALS.framelength, 5);
  EXPECT_TRUE(Take(play) == frames[579]);
  EXPECT_EQ(REPLAYDATA.transport, kReplayActive | kReplayStepBack);
  EXPECT_EQ(REPLAY_FastForward(), 1);
  EXPECT_TRUE(Take(play) == frames[581]);
  EXPECT_EQ(REPLAYDATA.transport, kReplayActive | kReplayFastForward);
  EXPECT_EQ(MATCHGLOBALS.framelength, 1);
  // The effects of the frames passed come back for the viewer to play again.
  EXPECT_NE(REPLAYDATA.sounds, 0u);
  REPLAY_Leave();
  EXPECT_TRUE(Take(play) == newest);
  EXPECT_EQ(REPLAYDATA.transport, 0);
  EXPECT_EQ(REPLAYDATA.frames, 1);  // the ring starts again from the newest
  EXPECT_EQ(REPLAY_Enter(), 0);
}

TEST_F(Replay, TheRingKeepsItsNewestFramesAndStopsAtTheOldest) {
  Record(kReplayRing + 100);
  EXPECT_EQ(REPLAY_FrameCount(), kReplayRing);
  ASSERT_EQ(REPLAY_Enter(), 1);
  ASSERT_EQ(REPLAY_Start(), 1);
  int steps = 0;
  while (REPLAY_FastRewind()) ++steps;
  EXPECT_EQ(REPLAYDATA.position, kReplayRing - 1);
  EXPECT_EQ(steps, (kReplayRing - 1 - kReplayBack) / 2);
  EXPECT_TRUE(Take(play) == frames[100]);
}

TEST_F(Replay, TooShortOrDamagedRecordingsAreRefused) {
  EXPECT_EQ(REPLAY_Enter(), 0);
  EXPECT_EQ(REPLAY_Start(), 0);
  Record(1);
  EXPECT_EQ(REPLAY_Start(), 0);
  Record(10);
  ASSERT_EQ(REPLAY_Enter(), 1);
  // While playback runs nothing is recorded, and the effect mask waits.
  REPLAYDATA.effectmask = 8;
  EXPECT_EQ(REPLAY_RecordFrame(), 0);
  EXPECT_EQ(REPLAYDATA.effectmask, 8u);
  // A frame beyond the recording is not applied and sets the error flag.
  ASSERT_EQ(REPLAY_Start(), 1);
  EXPECT_EQ(REPLAYDATA.position, 10);
  EXPECT_EQ(REPLAYDATA.error, 0);
  play.Actor(3).pos[0] = 12345;
  EXPECT_EQ(REPLAY_ApplyFrame(11), 0);
  EXPECT_EQ(REPLAYDATA.error, 1);
  EXPECT_EQ(play.Actor(3).pos[0], 12345);
}

// The clips run once a pass of the loop, so a slow machine records ticks whose figures were last
// drawn ticks before: each is replayed where his tick had him.
TEST_F(Replay, AFigureIsReplayedWhereHisTickHadHimNotWhereHeWasLastDrawn) {
  constexpr int kTicks = 40;
  std::vector<std::array<int32_t, 3>> places;
  std::array<int32_t, 3> drawn{};
  for (int tick = 0; tick < kTicks; ++tick) {
    play.Place(tick);
    ACTOR& figure = play.Actor(3);
    places.push_back({figure.pos[0], figure.pos[1], figure.pos[2] + figure.motion[2]});
    // The one pass of the clips ran at the first tick.
    if (tick == 0)
      std::copy(std::begin(figure.renderpos), std::end(figure.renderpos), drawn.begin());
    std::copy(drawn.begin(), drawn.end(), figure.renderpos);
    MATCHGLOBALS.tick = static_cast<uint32_t>(tick);
    REPLAY_RecordFrame();
  }
  ASSERT_NE(places[kTicks - 1], places[0]) << "he runs";
  ASSERT_EQ(REPLAY_Enter(), 1);
  for (const int back : {0, 10, 25}) {
    ASSERT_EQ(REPLAY_ApplyFrame(back), 1);
    EXPECT_EQ(std::to_array(play.Actor(3).renderpos), places[size_t(kTicks - 1 - back)]) << back;
  }
  REPLAY_Leave();
}

TEST_F(Replay, SlowMotionMovesEverySecondCall) {
  Record(40);
  ASSERT_EQ(REPLAY_Enter(), 1);
  ASSERT_EQ(REPLAY_Start(), 1);
  REPLAYDATA.slowmotion = 1;
  const int start = REPLAYDATA.position;
  for (int i = 0; i < 10; ++i) EXPECT_EQ(REPLAY_StepForward(), 1);
  EXPECT_EQ(REPLAYDATA.position, start - 5);
}

TEST_F(Replay, AnAutomaticReplayStartsBeforeTheRatedPlay) {
  Record(500);
  REPLAYDATA.autoreplay = 1;
  REPLAYDATA.marktime = 420;
  ASSERT_EQ(REPLAY_Enter(), 1);
  ASSERT_EQ(REPLAY_Start(), 1);
  EXPECT_EQ(MATCHGLOBALS.tick, 420u - kReplayLeadIn);
  EXPECT_EQ(MATCHGLOBALS.framelength, 4);  // frames are shown four times as long
  REPLAY_ApplyCamera();
  EXPECT_EQ(g_currentCamera->id, kCameraHighlight);
  int cuts = 0, shot = CAM_HighlightCurrent();
  while (REPLAY_Play()) {
    REPLAY_CutCamera();
    cuts += CAM_HighlightCurrent() != shot;
    shot = CAM_HighlightCurrent();
    EXPECT_EQ(g_currentCamera->id, kCameraHighlight);  // the frames leave the replay's camera
  }
  EXPECT_EQ(cuts, 1);
  REPLAY_CamReset();
  EXPECT_EQ(g_currentCamera->id, kCameraPress);
}

TEST_F(Replay, TheClearedTransportKeepsPlaybackSteeringAndReverse) {
  REPLAYDATA.transport = 0xFFFF;
  REPLAY_ClearTransport();
  EXPECT_EQ(REPLAYDATA.transport, kReplayActive | kReplaySteerTarget | kReplayReverseAngle);
}

TEST_F(Replay, SkipsOnAPressOrTheReleaseOfTheHeldButton) {
  ControllerSlot slot{};
  USERS[2].slot = &slot;
  EXPECT_EQ(REPLAY_WaitSkip(), 0);
  USERS[2].input = 0x20;
  EXPECT_EQ(REPLAY_WaitSkip(), 1);
  EXPECT_EQ(REPLAY_WaitSkip(), 0);  // still held
  USERS[2].input = 0x80;
  EXPECT_EQ(REPLAY_WaitSkip(), 0);
  USERS[2].input = 0;
  EXPECT_EQ(REPLAY_WaitSkip(), 1);
  USERS[5].input = 0x20;  // nobody's controller
  EXPECT_EQ(REPLAY_WaitSkip(), 0);
  GAMESETUP.attractstate = kAttractRunning;
  EXPECT_EQ(REPLAY_WaitSkip(), 1);
  EXPECT_EQ(GAMESETUP.matchend, kAttractMatchOver);
}

}  // namespace
