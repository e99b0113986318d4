#include "game/animation/cameras/cameras.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "fast_break.h"
#include "game/audio/crowd/crowd_sound.h"
#include "game/render/view.h"
#include "game/state/game_setup.h"
#include "game/state/user_record.h"

namespace {

constexpr int kBroadcastCameras[] = {kCameraPress,    kCameraClassic,  kCameraFollow,
                                     kCameraSideline, kCameraOverhead, kCameraBehind,
                                     kCameraWire};

double Unit(int32_t fixed) { return fixed / 65536.0; }

class Cameras : public ::testing::Test {
 protected:
  void SetUp() override {
    GAMESETUP = {};
    for (uint8_t& zoom : GAMESETUP.camzoom) zoom = 127;
    g_currentCamera = &g_cameras[0];
    g_cameras[0] = {};
    g_cameras[1] = {};
    g_cameras[1].hide = true;
    g_manualAngles = {};
    CAM_ResetAll(0);
  }

  FastBreak play;
};

// Over the whole break each broadcast camera, from either side, moves no more between two ticks
// than its kind allows, stays within its heights and zooms, and has the ball on the screen.
TEST_F(Cameras, BroadcastCamerasFollowAFastBreakSmoothlyWithTheBallInView) {
  for (bool reverse : {false, true}) {
    for (int id : kBroadcastCameras) {
      play.Place(0);
      g_currentCamera->reverse = reverse;
      CAM_Set(id, kCameraCut, nullptr);
      const CAMREC& camera = *g_currentCamera;
      const CAMDESC& desc = *CAM_Descriptor(id);
      const double limit = Unit(CAM_StepLimit(id)) * 2 + 1e-3;
      int in_view = 0;
      double widest_step = 0;
      for (int tick = 1; tick <= FastBreak::kTicks; ++tick) {
        const CAMPOSE before = camera.pose;
        play.Place(tick);
        CAM_Advance(2, 0);
        const CAMPOSE& after = camera.pose;
        const double step = std::hypot(Unit(after.x - before.x), Unit(after.y - before.y),
                                       Unit(after.height - before.height));
        widest_step = std::max(widest_step, step);
        EXPECT_GE(after.height, desc.lowest << 16) << id << " at " << tick;
        EXPECT_LE(after.height, desc.highest << 16) << id << " at " << tick;
        EXPECT_GE(after.zoom, desc.closest) << id << " at " << tick;
        EXPECT_LE(after.zoom, desc.widest) << id << " at " << tick;
        int32_t x, y;
        const int32_t* at = play.Actor(kFirstBallObject).pos;
        const int32_t ball[3] = {at[0] << 8, at[1] << 8, at[2] << 8};
        if (CAM_Project(camera, ball, &x, &y) && std::abs(x) <= 65536 && std::abs(y) <= 65536) {
          ++in_view;
        }
      }
      EXPECT_LE(widest_step, limit) << CAM_GetNameText(id) << (reverse ? " reversed" : "");
      EXPECT_GE(in_view * 100, FastBreak::kTicks * 95)
          << CAM_GetNameText(id) << (reverse ? " reversed" : "") << ": " << in_view;
    }
  }
}

// A user plays one of the defence: he runs back with the break, or stays at the far end of the
// court where the ball left him. Each broadcast camera, from either side, keeps him whole in its
// picture, his feet high enough over its lower edge for the label under them; and where the ball
// fits beside him, the ball too.
TEST_F(Cameras, BroadcastCamerasKeepTheUsersPlayerInThePicture) {
  constexpr int kUser = 7;
  struct Way {
    const char* name;
    bool stays;
  };
  for (const Way way : {Way{"runs back", false}, Way{"stays", true}}) {
    for (bool reverse : {false, true}) {
      for (int id : kBroadcastCameras) {
        SCOPED_TRACE(std::string(CAM_GetNameText(id)) + (reverse ? " reversed, " : ", ") +
                     way.name);
        ACTOR& user = play.Actor(kUser);
        user.user = 1;
        USERS[0] = {};
        USERS[0].side = 1;
        USERS[0].controlled = kUser;
        const auto place = [&](int tick) {
          play.Place(tick);
          if (way.stays) {
            user.pos[0] = user.renderpos[0] = -300 << 8;
            user.pos[1] = user.renderpos[1] = -90 << 8;
          }
        };
        place(0);
        g_currentCamera->reverse = reverse;
        CAM_Set(id, kCameraCut, nullptr);
        int out = 0, ball_out = 0;
        for (int tick = 1; tick <= FastBreak::kTicks; ++tick) {
          place(tick);
          CAM_Advance(2, 0);
          const int32_t* at = user.pos;
          const int32_t feet[3] = {at[0] << 8, at[1] << 8, 0};
          const int32_t head[3] = {at[0] << 8, at[1] << 8, (6 * 8 + 6) << 16};
          int32_t x, y, hx, hy;
          const bool seen = CAM_Project(*g_currentCamera, feet, &x, &y) &&
                            CAM_Project(*g_currentCamera, head, &hx, &hy);
          out += !seen || std::abs(x) > 62000 || y < -58000 || std::abs(hx) > 62000 || hy > 62000;
          const int32_t* b = play.Actor(kFirstBallObject).pos;
          const int32_t ball[3] = {b[0] << 8, b[1] << 8, b[2] << 8};
          ball_out += !CAM_Project(*g_currentCamera, ball, &x, &y) || std::abs(x) > 65536 ||
                      std::abs(y) > 65536;
        }
        // The behind and wire cameras change ends with the play, and for the moment that they
        // fly over it the players are below them.
        EXPECT_LE(out, FastBreak::kTicks / 25)
            << "ticks with the user's player at or past the picture's edge";
        if (!way.stays) {
          EXPECT_LE(ball_out, FastBreak::kTicks / 20) << "ticks without the ball";
        }
        user.user = 0;
        USERS[0] = {};
      }
    }
  }
}

// The replay's shots, which it cuts between, look down on the basket from over the rim: none stands
// among the players at the height of their heads.
TEST_F(Cameras, TheReplaysShotsLookDownOnTheBasketFromAboveTheRim) {
  constexpr double kRim = 10 * 8;  // court units
  for (int shot = 0; shot < 8; ++shot) {
    play.Place(0);
    CAM_Set(kHighlightShotBase + shot, kCameraCut, nullptr);
    EXPECT_GT(Unit(g_currentCamera->pose.height), kRim) << "shot " << shot;
    EXPECT_LT(Unit(g_currentCamera->pose.pitch), 0) << "shot " << shot;
  }
}

// A man who walks through the place of a replay's shot never has the camera inside him: it rises
// over him, as smoothly as its kind moves and no higher than its descriptor, and comes down again.
TEST_F(Cameras, TheReplaysShotsRiseOverAManWhoWalksThroughThem) {
  constexpr double kBody = 14, kHead = 6.5 * 8;  // court units: his shoulders' half width, head
  const CAMDESC& desc = *CAM_Descriptor(kCameraHighlight);
  const double limit = Unit(CAM_StepLimit(kCameraHighlight)) * 2 + 1e-3;
  for (int shot = 0; shot < kHighlightShots; ++shot) {
    play.Place(0);
    CAM_Set(kHighlightShotBase + shot, kCameraCut, nullptr);
    const CAMREC& camera = *g_currentCamera;
    const double x = Unit(camera.pose.x), y = Unit(camera.pose.y);
    const double start = Unit(camera.pose.height);
    ACTOR& walker = play.Actor(3);
    double highest = start;
    for (int tick = 0; tick <= 160; ++tick) {
      const CAMPOSE before = camera.pose;
      walker.pos[0] = static_cast<int32_t>((x - 160 + tick * 2) * kPositionOne);
      walker.pos[1] = static_cast<int32_t>(y * kPositionOne);
      walker.pos[2] = 0;
      CAM_Advance(2, 0);
      const CAMPOSE& after = camera.pose;
      const double eye[3] = {Unit(after.x), Unit(after.y), Unit(after.height)};
      const double apart = std::hypot(eye[0] - walker.pos[0] / 256.0, eye[1] - y);
      EXPECT_FALSE(apart < kBody && eye[2] < kHead) << "shot " << shot << " inside him at " << tick;
      EXPECT_LE(std::hypot(Unit(after.x - before.x), Unit(after.y - before.y),
                           Unit(after.height - before.height)),
                limit)
          << "shot " << shot << " at " << tick;
      EXPECT_LE(after.height, desc.highest << 16);
      EXPECT_GE(after.height, desc.lowest << 16);
      highest = std::max(highest, eye[2]);
    }
    for (int tick = 0; tick < 120; ++tick) CAM_Advance(2, 0);
    EXPECT_NEAR(Unit(camera.pose.height), start, 0.5) << "shot " << shot << " came down";
    if (start < kHead) {
      EXPECT_GE(highest, kHead) << "shot " << shot;
    }
  }
}

TEST_F(Cameras, SettleOnAStillPlayAndMoveWhenItMoves) {
  play.Place(100);
  CAM_Set(kCameraClassic, kCameraCut, nullptr);
  EXPECT_EQ(CAM_UpdateAll(0, 0), 0);
  play.Place(200);
  EXPECT_NE(CAM_UpdateAll(0, 0), 0);
  for (int i = 0; i < 2000 && CAM_UpdateAll(0, 0); ++i) CAM_Advance(2, 0);
  EXPECT_EQ(CAM_UpdateAll(0, 0), 0);
  // A pending cut or a requested camera is taken at once.
  CAM_RequestCamera(kCameraOverhead, 4, 1);
  EXPECT_EQ(CAM_UpdateAll(0, 0), 0);
  EXPECT_EQ(g_currentCamera->id, kCameraOverhead);
}

TEST_F(Cameras, TheListOfTenWrapsAndNamesItsCameras) {
  GAMESETUP.currentcamera = kCameraPress;
  EXPECT_EQ(CAMLIST_Next(), kCameraWire);
  EXPECT_EQ(CAMLIST_Next(), kCameraClassic);
  EXPECT_EQ(g_currentCamera->id, kCameraClassic);
  GAMESETUP.currentcamera = kCameraPress;
  EXPECT_EQ(CAMLIST_Prev(), kCameraFree);
  EXPECT_EQ(CAMLIST_Next(), kCameraPress);
  GAMESETUP.currentcamera = kCameraPause;  // not in the list: counted from its start
  EXPECT_EQ(CAMLIST_Next(), kCameraWire);
  EXPECT_STREQ(CAM_GetNameText(kCameraSideline), "GLOBALTXT_CAM_SIDELINE");
  EXPECT_STREQ(CAM_GetNameText(kHighlightShotBase + 12), "GLOBALTXT_CAM_HIGHLIGHT13");
  CAM_Set(kHighlightShotBase + 12, 0, nullptr);
  EXPECT_EQ(g_currentCamera->id, kCameraHighlight);
  EXPECT_EQ(CAM_HighlightCurrent(), kHighlightShotBase + 12);
}

TEST_F(Cameras, TheStackHoldsThreeStates) {
  for (int id : {kCameraFollow, kCameraWire, kCameraBehind}) {
    CAM_Set(id, 0, nullptr);
    CAM_SetFlag(0, 2);
    EXPECT_EQ(CAM_Push(0), 1);
  }
  EXPECT_EQ(CAM_Push(0), 0);
  CAM_Set(kCameraFree, 0, nullptr);
  CAM_SetFlag(0, 0);
  for (int id : {kCameraBehind, kCameraWire, kCameraFollow}) {
    EXPECT_EQ(CAM_Pop(0), 1);
    EXPECT_EQ(g_currentCamera->id, id);
    EXPECT_EQ(CAM_GetFlag(0), id != kCameraWire);
  }
  EXPECT_EQ(CAM_Pop(0), 0);
}

// Up and right on the pad nudge along the floor directions that the picture shows up and right.
TEST_F(Cameras, PadDirectionsTurnWithThePicture) {
  const auto along = [](int court, const float axis[2]) {
    const double turn = court * std::atan(1.0);  // 0 is +y, 2 is +x
    return std::sin(turn) * axis[0] + std::cos(turn) * axis[1];
  };
  for (const int32_t heading : {0, 8192, 16384, 32768, -16384, -8192}) {
    g_currentCamera->pose = {};
    g_currentCamera->pose.heading = heading << 16;
    const FLOORAXES axes = View_FloorAxes(g_currentCamera->pose);
    EXPECT_GT(along(CAM_MapPadDirection(0, 0), axes.up), 0.9) << heading;
    EXPECT_GT(along(CAM_MapPadDirection(2, 0), axes.right), 0.9) << heading;
    EXPECT_LT(along(CAM_MapPadDirection(6, 0), axes.right), -0.9) << heading;
    EXPECT_LT(along(CAM_MapPadDirection(4, 0), axes.up), -0.9) << heading;
  }
}

TEST_F(Cameras, TheManualCameraTurnsRoundItsTargetAndAimsAtIt) {
  play.Place(0);
  CAM_SetFocusActor(kFocusTarget);
  CAM_SetTarget(100, 0, 0);
  CAM_Set(kCameraManual, kCameraCut, nullptr);
  CAMREC& camera = *g_currentCamera;
  camera.pose.x = 100 << 16;
  camera.pose.y = -300 << 16;
  camera.pose.height = 100 << 16;
  CAM_UpdateAll(0, 0);
  CAM_ManualSyncAngles();
  const auto distance = [&] {
    return std::hypot(Unit(camera.pose.x) - 100, Unit(camera.pose.y), Unit(camera.pose.height));
  };
  const double start = distance();
  for (int i = 0; i < 16; ++i) CAM_ManualYaw(4096);  // a whole turn in sixteen steps
  EXPECT_NEAR(distance(), start, 0.01);
  EXPECT_NEAR(Unit(camera.pose.y), -300, 0.5);
  CAM_ManualYaw(16384);  // a quarter turn: from the -y side round to the -x side
  EXPECT_NEAR(Unit(camera.pose.x), -200, 0.5);
  int32_t point[3] = {100 << 16, 0, 0}, x, y;
  ASSERT_TRUE(CAM_Project(camera, point, &x, &y));
  EXPECT_LT(std::abs(x) + std::abs(y), 64);
  for (int i = 0; i < 40; ++i) CAM_ManualPitch(-2000);
  EXPECT_EQ(g_manualAngles.pitch, -16200);
  CAM_ManualNudge(4);
  CAM_ManualNudge(4);
  CAM_ManualNudge(1);
  ASSERT_TRUE(CAM_Project(camera, point, &x, &y));
  EXPECT_LT(std::abs(x) + std::abs(y), 64);
}

TEST_F(Cameras, SoundPansByWhereAPointFallsOnTheScreen) {
  CAM_Set(kCameraFree, kCameraCut, nullptr);
  CAMREC& camera = *g_currentCamera;
  camera.pose = {0, -400 << 16, 100 << 16, 0, 0, 1 << 16};
  struct Case {
    int32_t x, y;
    int sign;
  };
  for (const Case& c :
       {Case{0, 0, 0}, Case{-100, 0, 1}, Case{100, 0, -1}, Case{-3000, 0, 1}, Case{-50, -600, 1}}) {
    int32_t point[3] = {c.x << 16, c.y << 16, 100 << 16}, pan, depth;
    const bool in_front = CAM_SoundPosition(point, &pan, &depth);
    EXPECT_EQ(in_front, c.y > -400) << c.x << "," << c.y;
    EXPECT_EQ((pan > 0) - (pan < 0), c.sign) << c.x << "," << c.y;
    EXPECT_LE(std::abs(pan), 65536);
  }
  // The match's sound takes the camera's pan, -127 to 127.
  MATCHAUDIO_SetPointSource(CAM_SoundPosition);
  int32_t right[3] = {-3000 << 16, 0, 100 << 16}, left[3] = {3000 << 16, 0, 100 << 16};
  int pan = 0;
  MATCHAUDIO_PointPan(right, &pan);
  EXPECT_EQ(pan, 127);
  MATCHAUDIO_PointPan(left, &pan);
  EXPECT_EQ(pan, -127);
  MATCHAUDIO_SetPointSource(nullptr);
  MATCHAUDIO_PointPan(right, &pan);
  EXPECT_EQ(pan, 0) << "without a camera";
}

// A point that the renderer draws to the right of another pans further right, on every broadcast
// camera from either end: the pan's right is the picture's.
TEST_F(Cameras, ThePanFollowsThePicturesRightOnEveryCamera) {
  play.Place(0);
  for (bool reverse : {false, true}) {
    for (int id : kBroadcastCameras) {
      g_currentCamera->reverse = reverse;
      CAM_Set(id, kCameraCut, nullptr);
      const CAMPOSE& pose = g_currentCamera->pose;
      const FLOORAXES axes = View_FloorAxes(pose);
      const auto at = [&](float right) {
        const float x = Unit(pose.x) + 300 * axes.up[0] + right * axes.right[0];
        const float y = Unit(pose.y) + 300 * axes.up[1] + right * axes.right[1];
        int32_t point[3] = {static_cast<int32_t>(x * 65536), static_cast<int32_t>(y * 65536), 0},
                pan, depth;
        EXPECT_TRUE(CAM_SoundPosition(point, &pan, &depth));
        return pan;
      };
      EXPECT_GT(at(60), at(0)) << CAM_GetNameText(id) << (reverse ? " reversed" : "");
      EXPECT_LT(at(-60), at(0)) << CAM_GetNameText(id) << (reverse ? " reversed" : "");
    }
  }
}

}  // namespace
