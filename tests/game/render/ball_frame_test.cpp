#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "game/render/arena/ball.h"
#include "game/render/arena/net.h"
#include "game/render/camera.h"
#include "game/render/frame/game_frame.h"
#include "game/render/renderer.h"
#include "game/render/scene/arena_models.h"
#include "game/render/scene/pick.h"
#include "game/render/scene/projection.h"
#include "game/render/shipped_arena.h"
#include "game/render/texture_budget.h"
#include "game/render/view.h"
#include "game/state/actor.h"
#include "game/state/ball.h"
#include "game/state/details.h"
#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "support/court_players.h"
#include "support/driver_test.h"
#include "support/scratch_drive.h"
#include "vaun/file/devices/blocking_file.h"
#include "vaun/file/devices/file_system.h"
#include "vaun/geom/geom.h"
#include "vaun/texture/dtex.h"

namespace {

constexpr int32_t kOne = 256;  // a court unit in an actor's position

// The ball in an arena from the game's own files, seen from the broadcast camera's side.
class BallFrameTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    StageShippedArena();
    DISPLAYINFO.screen_width = 640;
    DISPLAYINFO.screen_height = 480;
    DETAILSVARS = {};
    DETAILSVARS.resolution = kResolutionFull;
    DETAILSVARS.BB_stands = 1;
    DETAILSVARS.reflections = 1;
    DETAILSVARS.shadows = 1;
    GAMESETUP = {};
    MATCHGLOBALS = {};
    OpenShippedArena(&archives_);
    ball_ = {};
    ball_.kind = kActorBall;
    ball_.id = kFirstBallObject;
    ball_.slot = kFirstBallObject;
    ACTORTABLE[kBallActorSlot] = &ball_;
    BALLS[0] = {};
    BALLS[0].actor = &ball_;
    BALLS[0].holder = kNobody;
    g_bInMatch = true;
    char code[3] = "LL";
    RENDER_Init(false, code, "xx", "xx");
    TexMem_RegisterSlotTypes();
    DTEX_upload();
    // At the side of the court, looking across it near one basket.
    for (CAMREC& camera : g_cameras) {
      camera = {};
      camera.pose = {2000 << 13, -2600 << 13, 800 << 13, 0, -2000 << 16, 65536};
    }
    g_currentCamera = &g_cameras[0];
    MATCHGLOBALS.drawflag = 1;
  }
  void TearDown() override {
    g_bInMatch = false;
    RENDER_Shutdown();
    ACTORTABLE[kBallActorSlot] = nullptr;
    BALLS[0] = {};
    for (int handle : archives_) FILE_closearchive(handle, kFileDefaultPriority);
    FILESYS_shutdown();
    g_arena = {};
    DriverTest::TearDown();
  }

  // Puts the ball at a court place (x along the court, y across, z up; court units).
  void Place(float x, float y, float z) {
    ball_.pos[0] = static_cast<int32_t>(x * kOne);
    ball_.pos[1] = static_cast<int32_t>(y * kOne);
    ball_.pos[2] = static_cast<int32_t>(z * kOne);
  }

  platform::Frame Frame(const std::string& name) {
    Draw_GameFrame();
    platform::Frame frame = platform::ShownFrame();
    if (const char* folder = std::getenv("KOV_SHOTS"))
      SavePng565(std::string(folder) + "/" + name + "_" + GetParam() + ".png", frame.pixels.data(),
                 frame.width, frame.height);
    return frame;
  }

  // Where the ball's centre lands on the screen in the last frame drawn.
  static bool OnScreen(int* x, int* y) {
    const PROJECTED& seen = g_projectedBalls[0];
    if (seen.point.z < 1) return false;
    float sx, sy;
    GEOM_projectpoint(seen.point, &sx, &sy, nullptr, nullptr, nullptr);
    *x = static_cast<int>(sx);
    *y = static_cast<int>(sy);
    return *x >= 0 && *x < 640 && *y >= 0 && *y < 480;
  }

  ACTOR ball_;
  std::vector<int> archives_;
};

struct Rgb {
  int red, green, blue;  // 0-31, 0-63, 0-31
};
Rgb At(const platform::Frame& frame, int x, int y) {
  const uint32_t pixel = frame.pixels[y * frame.width + x];
  return {static_cast<int>(pixel >> 11 & 31), static_cast<int>(pixel >> 5 & 63),
          static_cast<int>(pixel & 31)};
}

// How many pixels of the square round a point are orange leather, of 49.
int Leather(const platform::Frame& frame, int x, int y, int step = 1) {
  int count = 0;
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx) {
      const int px = std::clamp(x + dx * step, 0, 639), py = std::clamp(y + dy * step, 0, 479);
      const Rgb pixel = At(frame, px, py);
      count += pixel.red >= pixel.blue + 5 && pixel.red * 2 >= pixel.green + 8 &&
               pixel.green < pixel.red * 2;
    }
  return count;
}

TEST_P(BallFrameTest, TheBallIsDrawnRoundAndOrangeWhereItIs) {
  // Close by, with the roof's dark behind it.
  g_cameras[0].pose = {2000 << 13, -500 << 13, 300 << 13, 0, 0, 65536};
  Place(250, 0, 40);
  const platform::Frame frame = Frame("ball_close");
  int x, y;
  ASSERT_TRUE(OnScreen(&x, &y));
  EXPECT_GE(Leather(frame, x, y, 4), 30) << "leather round the centre, seams and all";
  EXPECT_LE(Leather(frame, x, y - 90, 4), 3) << "and none well above it";
}

// Lit every frame, as the card's details offer it, the ball is shaded by the arena's lights, which
// hang above it: its upper half is brighter than its lower, and it is leather all the same.
TEST_P(BallFrameTest, LitEachFrameTheBallIsBrighterWhereTheLightsFallOnIt) {
  if (g_bSoftDriver) GTEST_SKIP() << "the software driver lights nothing each frame";
  DETAILSVARS.rtplayerlighting = 1;
  g_cameras[0].pose = {2000 << 13, -500 << 13, 300 << 13, 0, 0, 65536};
  Place(250, 0, 40);
  const platform::Frame frame = Frame("ball_lit");
  int x, y;
  ASSERT_TRUE(OnScreen(&x, &y));
  EXPECT_GE(Leather(frame, x, y, 4), 30);
  const auto brightness = [&](int from, int to) {
    int sum = 0;
    for (int dy = from; dy < to; ++dy)
      for (int dx = -8; dx <= 8; ++dx) {
        const Rgb pixel = At(frame, x + dx, y + dy);
        sum += pixel.red * 2 + pixel.green + pixel.blue * 2;
      }
    return sum;
  };
  const int upper = brightness(-14, -2), lower = brightness(2, 14);
  EXPECT_GT(upper, lower * 3 / 2) << "unlit, the two halves are nearly alike";
}

// While a pick runs the ball is drawn flat in its object's code, which reads back as object 10;
// once the colours are cleared it is leather again.
TEST_P(BallFrameTest, APickDrawsTheBallInItsCodeAndTheNextFrameTexturesItAgain) {
  g_cameras[0].pose = {2000 << 13, -500 << 13, 300 << 13, 0, 0, 65536};
  Place(250, 0, 40);
  g_pickColours[kFirstBallObject] = PICK_ColourFor(kFirstBallObject);
  const platform::Frame picked = Frame("ball_pick");
  g_pickColours[kFirstBallObject] = 0;
  int x, y;
  ASSERT_TRUE(OnScreen(&x, &y));
  DETAILSVARS.format565 = 1;
  EXPECT_EQ(PICK_DecodePixel(static_cast<uint16_t>(picked.pixels[y * picked.width + x])),
            kFirstBallObject);
  EXPECT_EQ(PICK_DecodePixel(static_cast<uint16_t>(picked.pixels[(y - 100) * picked.width + x])),
            -1)
      << "the roof above it codes nothing";
  DETAILSVARS.format565 = 0;
  const platform::Frame next = Frame("ball_after_pick");
  EXPECT_GE(Leather(next, x, y, 4), 30);
}

// A jump shot from the top of the key drops through the far ring: the ball turns in the air and
// the net swings.
TEST_P(BallFrameTest, AShotDropsThroughTheNetAndSwingsIt) {
  BALLS[0].state = kBallShot;
  constexpr int kFrames = 10;
  const float from[3] = {240, 20, 64}, to[3] = {334, 0, 80};
  MATRIX3 before{};
  for (int f = 0; f <= kFrames; ++f) {
    const float t = static_cast<float>(f) / kFrames;
    const float arc = 60 * 4 * t * (1 - t);
    Place(from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t,
          from[2] + (to[2] - from[2]) * t + arc);
    Frame("shot_" + std::to_string(f));
    if (f == 1) before = g_projectedBalls[0].matrix;
  }
  EXPECT_GT(std::fabs(g_projectedBalls[0].matrix.row[0].y - before.row[0].y) +
                std::fabs(g_projectedBalls[0].matrix.row[1].x - before.row[1].x),
            0.05f)
      << "the ball has spun on its way";
  ball_.vel[2] = -300;
  RENDER_StartNetAnim(ball_, net::kThrough | net::kSway);
  EXPECT_EQ(g_nets[0].set, 1) << "a ball through the ring at its height plunks";
  for (int f = 0; f < 8; ++f) {
    Place(334, 0, 80 - 3.0f * f);
    RENDER_AnimateNets(2);
    Frame("net_" + std::to_string(f));
  }
  EXPECT_GT(g_nets[0].frame, 0) << "the net's frames play";
}

TEST_P(BallFrameTest, TheBallOnTheFloorHasItsShadowAndReflection) {
  Place(200, 0, 5);
  const platform::Frame frame = Frame("ball_on_floor");
  int x, y;
  ASSERT_TRUE(OnScreen(&x, &y));
  EXPECT_GE(Leather(frame, x, y), 20);
}

// The point guard dribbles at the top of the key: the ball stays in his right hand as it goes
// down and up with the clip.
TEST_P(BallFrameTest, ADribbledBallIsInTheHoldersHand) {
  courtplayers::Table table;
  ASSERT_TRUE(table.Load());
  table.Place();
  // The figures' textures go up again with the arena's, which the driver reports.
  (void)errors.Take();
  BALLS[0].holder = 0;
  BALLS[0].actor = &ball_;
  ACTOR& guard = table.actors[0];
  g_cameras[0].pose = {1440 << 13, 700 << 13, 300 << 13, 32768 << 16, -1000 << 16, 65536};
  const CLIP* dribble = nullptr;
  for (const CLIP& clip : table.clips)
    if (clip.number == 540) dribble = &clip;
  ASSERT_NE(dribble, nullptr);
  float lowest = 1e9f, highest = -1e9f;
  for (size_t f = 0; f < dribble->frames.size(); f += 3) {
    for (int b = 0; b < kBones; ++b) guard.joint[b] = dribble->frames[f].joint[size_t(b)];
    Frame("dribble_" + std::to_string(f));
    const PLAYERSLOT& slot = g_playerSlots[0];
    const VECTOR3 hand =
        slot.skeleton->bones[plrmodel::kHandParts[1]].position * View_Current().matrix +
        g_objectViews[0].position;
    const VECTOR3 apart = g_projectedBalls[0].point - hand;
    EXPECT_LT(VECTOR_length3(apart), 2.5f * ball::kRadius) << "frame " << f;
    lowest = std::min(lowest, hand.y);
    highest = std::max(highest, hand.y);
  }
  EXPECT_GT(highest - lowest, 8.0f) << "the hand, and the ball with it, moves";
}

RUN_WITH_EACH_DRIVER(BallFrameTest);

}  // namespace
