#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "game/render/arena/basket.h"
#include "game/render/effects/crowd_random.h"
#include "game/render/effects/flares.h"
#include "game/render/effects/flash.h"
#include "game/render/effects/screen_shake.h"
#include "game/render/effects/shake.h"
#include "game/render/effects/sphere_texture.h"
#include "game/render/effects/uvanim.h"
#include "game/render/model/model.h"
#include "game/render/scene/scene_tree.h"
#include "game/state/camera.h"
#include "game/state/details.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/replay.h"
#include "vaun/core/timing/timer.h"

namespace {

class EffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DETAILSVARS = {};
    GAMESETUP = {};
    REPLAYDATA = {};
    std::fill(std::begin(g_basketSlots), std::end(g_basketSlots), nullptr);
    RAND_SeedWith(12345);
  }
  void TearDown() override {
    Shake_Free();
    FLASH_Stop();
    UVANIM_Free();
    std::fill(std::begin(g_basketSlots), std::end(g_basketSlots), nullptr);
    REPLAYDATA = {};
  }
};

// The highest the board rises in each swing, tick by tick, until the shake stops.
std::vector<float> Swings(float amplitude) {
  Shake_Start(0, amplitude);
  std::vector<float> peaks;
  bool rising = false;
  const uint32_t start = TIMER_ticks();
  for (uint32_t tick = 1; tick < 1000 && Shake_IsRunning(); ++tick) {
    Shake_StepTo(start + tick);
    const float d = Shake_Displacement(0);
    if (d > 0 && !rising) peaks.push_back(0);
    rising = d > 0;
    if (d > 0) peaks.back() = std::max(peaks.back(), d);
  }
  EXPECT_FALSE(Shake_IsRunning());
  return peaks;
}

TEST_F(EffectsTest, AShakeLosesTwoFifthsOfItsSwingEachCycleAndStopsAtFiveAndAHalf) {
  struct Case {
    float amplitude;
    std::vector<float> swings;
  };
  for (const Case& c :
       {Case{8.5f, {8.5f}}, Case{17, {17, 10.2f, 6.12f}}, Case{14.5f, {14.5f, 8.7f}}}) {
    const std::vector<float> swings = Swings(c.amplitude);
    ASSERT_EQ(swings.size(), c.swings.size()) << c.amplitude;
    for (size_t i = 0; i < swings.size(); ++i)
      EXPECT_NEAR(swings[i], c.swings[i], c.swings[i] * 0.03f) << c.amplitude << " swing " << i;
  }
  Shake_Start(1, 1);
  EXPECT_FALSE(Shake_IsRunning()) << "an amplitude of 1 starts nothing";
}

TEST_F(EffectsTest, AHeldShakeStaysAtTheTopOfItsSwingUntilReleasedAndOnlyItsEndMoves) {
  Shake_Hold(1, 17);
  const uint32_t start = TIMER_ticks();
  Shake_StepTo(start + 500);
  EXPECT_TRUE(Shake_IsRunning());
  EXPECT_FLOAT_EQ(Shake_Displacement(1), -17);
  EXPECT_EQ(Shake_Displacement(0), 0) << "the other basket is still";
  Shake_Release();
  Shake_StepTo(start + 2000);
  EXPECT_FALSE(Shake_IsRunning());

  REPLAYDATA.transport = kReplayActive | kReplayPlay;
  Shake_Start(0, 17);
  Shake_StepTo(TIMER_ticks() + 10);
  EXPECT_EQ(Shake_Displacement(0), 0) << "a replay does not move the shake on";
}

TEST_F(EffectsTest, TheBarsBendByTheirDistanceBehindTheBoardAndComeBack) {
  MODELPIECE arm{};
  arm.positions = {{0, 100, 2752}, {0, 100, 2752 + 175}, {0, 100, 3200}};
  for (VECTOR3& corner : arm.box) corner = {0, 50, 2800};
  g_basketSlots[kBasketArm] = &arm;
  Shake_Init();
  Shake_Hold(0, 17);
  Shake_StepTo(TIMER_ticks() + 100);
  const float d = Shake_Displacement(0);
  ASSERT_FLOAT_EQ(d, -17);
  Shake_Apply();
  EXPECT_FLOAT_EQ(arm.positions[0].y, 100 + d);
  EXPECT_FLOAT_EQ(arm.positions[1].y, 100 + d / 2);
  EXPECT_FLOAT_EQ(arm.positions[2].y, 100) << "beyond the reach of the bend";
  EXPECT_FLOAT_EQ(arm.box[7].y, 50 + d);
  Shake_Restore();
  EXPECT_FLOAT_EQ(arm.positions[0].y, 100);
  EXPECT_FLOAT_EQ(arm.box[7].y, 50);
  Shake_Free();
}

TEST_F(EffectsTest, ABurstOfNoFlashesEndsOnTheNextFrameAndNoneStartsOnThePlayground) {
  FLASH_Start(0, 0);
  EXPECT_TRUE(FLASH_IsRunning());
  FLASH_Draw();
  EXPECT_FALSE(FLASH_IsRunning());

  GAMESETUP.courtflag = 1;
  FLASH_Start(3, 8);
  EXPECT_FALSE(FLASH_IsRunning());
}

TEST_F(EffectsTest, ABurstEndsOnceItsFlashesHaveFiredOrAfterSixtyFrames) {
  DETAILSVARS.crowddetail = 0;  // fired, but not drawn
  for (int burst = 0; burst < 20; ++burst) {
    FLASH_Start(10, 10);
    int frames = 0;
    while (FLASH_IsRunning() && frames < 100) {
      FLASH_Draw();
      ++frames;
    }
    EXPECT_LE(frames, 60);
    EXPECT_GE(frames, 2) << "every flash cannot have fired in the first frame and been counted";
  }
}

MODELPIECE Strip(int quads) {
  MODELPIECE piece{};
  std::strncpy(piece.name, "aann3crowd", sizeof piece.name);
  piece.vertexsets = 1;
  piece.vertexcount = 4 * quads;
  piece.vertices.resize(piece.vertexcount);
  MODELPART& part = piece.parts.emplace_back();
  std::memcpy(part.tag, "tmed", 4);
  for (int i = 0; i < 4 * quads; ++i) {
    piece.vertices[i].u = 0.5f;
    piece.vertices[i].v = i % 4 < 2 ? 0 : 0.125f;
    part.quads.push_back(i);
  }
  return piece;
}

TEST_F(EffectsTest, AStripRunsItsFramesBackAndForthAndShiftsItsCoordinates) {
  DETAILSVARS.crowddetail = 2;
  MODELPIECE piece = Strip(3);
  UVANIM_SetParams({.frames = 4, .speed = 2, .stepv = 0.25f, .backup = true});  // 7 ticks a frame
  UVANIM_RegisterChain(&piece);
  ASSERT_EQ(UVANIM_Count(), 1);
  std::vector<int> shown = {UVANIM_Frame(0, 0)};
  for (int tick = 0; tick < 7 * 12; ++tick) {
    UVANIM_Update();
    if (UVANIM_Frame(0, 0) != shown.back()) shown.push_back(UVANIM_Frame(0, 0));
  }
  ASSERT_GE(shown.size(), 10u);
  for (size_t i = 1; i < shown.size(); ++i) {
    ASSERT_EQ(std::abs(shown[i] - shown[i - 1]), 1) << "one frame at a time";
    if (i + 1 < shown.size() && (shown[i] - shown[i - 1]) != (shown[i + 1] - shown[i])) {
      EXPECT_TRUE(shown[i] == 0 || shown[i] == 3) << "turns only at the ends";
    }
  }
  UVANIM_Apply();
  const int frame = UVANIM_Frame(0, 1);
  EXPECT_FLOAT_EQ(piece.vertices[4].u, 0.5f);
  EXPECT_FLOAT_EQ(piece.vertices[4].v, 0.25f * frame);
  EXPECT_FLOAT_EQ(piece.vertices[6].v, 0.125f + 0.25f * frame);
  // The next frame of the strip is written over the last.
  while (UVANIM_Frame(0, 1) == frame) UVANIM_Update();
  UVANIM_Apply();
  EXPECT_FLOAT_EQ(piece.vertices[4].v, 0.25f * UVANIM_Frame(0, 1));

  DETAILSVARS.crowddetail = 1;
  const int before = UVANIM_Frame(0, 0);
  for (int tick = 0; tick < 50; ++tick) UVANIM_Update();
  EXPECT_EQ(UVANIM_Frame(0, 0), before) << "only the full crowd detail animates";
}

TEST_F(EffectsTest, AFilterTakesOnlyThePiecesThatMatchIt) {
  MODELPIECE media = Strip(1), other = Strip(1);
  std::memcpy(other.parts[0].tag, "tset", 4);
  media.next = &other;
  UVANIM_SetParams({.frames = 4});
  const UVANIMFILTER filter = {.firstpart = "tmed"};
  UVANIM_SetFilter(&filter);
  UVANIM_RegisterChain(&media);
  EXPECT_EQ(UVANIM_Count(), 1);
  UVANIM_Free();
  const UVANIMFILTER by_kind = {.kind = '5'};
  UVANIM_SetFilter(&by_kind);
  UVANIM_RegisterChain(&media);
  EXPECT_EQ(UVANIM_Count(), 0);
  GAMESETUP.courtflag = 1;
  UVANIM_SetFilter(nullptr);
  UVANIM_RegisterChain(&media);
  EXPECT_EQ(UVANIM_Count(), 0) << "nothing on the playground";
}

TEST_F(EffectsTest, RangesStayBelowTheirLimitAndCoverItAndOneSeedGivesOneSequence) {
  for (const auto& [limit, mask] : {std::pair{10u, 15u}, {100u, 127u}, {16u, 31u}, {4u, 7u}}) {
    std::set<uint32_t> seen;
    for (int i = 0; i < 5000; ++i) {
      const uint32_t value = RAND_Range(limit, mask);
      ASSERT_LT(value, limit);
      seen.insert(value);
    }
    EXPECT_EQ(seen.size(), limit);
  }
  EXPECT_EQ(RAND_Range(0, 15), 0u);
  RAND_SeedWith(99);
  const uint32_t first = RAND_Mixed(), second = RAND_Mixed();
  RAND_SeedWith(99);
  EXPECT_EQ(RAND_Mixed(), first);
  EXPECT_EQ(RAND_Mixed(), second);
}

// Intensity floor(sqrt(196 - r^2)) * 31 / 14, in red and blue and twice in green.
// The flash is brightest where the board throws the camera's roof light, or its mirror image in x,
// straight into the camera, and nothing more than three degrees off.
TEST_F(EffectsTest, TheScreenJumpsAboutItsCentreOnlyWhileTheMatchsShakeCounterRuns) {
  MATCHGLOBALS = {};
  float x, y;
  EXPECT_FALSE(SHAKE_ScreenOffset(&x, &y));
  EXPECT_EQ(x, 0);
  MATCHGLOBALS.shake = 5;
  std::set<float> seen;
  for (int frame = 0; frame < 200; ++frame) {
    ASSERT_TRUE(SHAKE_ScreenOffset(&x, &y));
    for (float offset : {x, y}) {
      EXPECT_GE(offset, -15);
      EXPECT_LE(offset, 14);
      seen.insert(offset);
    }
  }
  EXPECT_GT(seen.size(), 20u);
  // A replay does not play the ticks that would run the counter out.
  REPLAYDATA.transport = 2;
  EXPECT_FALSE(SHAKE_ScreenOffset(&x, &y));
  MATCHGLOBALS = {};
}

TEST(GlassGlint, FlashesOnlyNearTheLightsMirrorImage) {
  const auto unit = [](VECTOR3 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return VECTOR3{v.x / length, v.y / length, v.z / length};
  };
  const VECTOR3 press = unit({0.899f, 0.239f, 0.365f});
  const VECTOR3 follow = unit({0.267f, 0.368f, 0.891f});
  const struct {
    VECTOR3 eye;
    int camera;
    float flash;
  } kCases[] = {
      {press, kCameraPress, 1},
      {{-press.x, press.y, press.z}, kCameraPress, 1},
      {{-press.x, -press.y, -press.z}, kCameraPress, 1},  // the dot product is taken as it stands
      {follow, kCameraFollow, 1},
      {follow, kCameraPress, 0},
      {unit({0.899f, 0.30f, 0.365f}), kCameraPress, 0},  // about four degrees off
      {unit({0.425f, 0.101f, 0.899f}), 99, 1},           // any other camera
  };
  for (const auto& c : kCases)
    EXPECT_NEAR(BASKET_GlintFlash(c.eye, c.camera), c.flash, 1e-3)
        << c.eye.x << " " << c.eye.y << " " << c.eye.z << " camera " << c.camera;
  const float partway = BASKET_GlintFlash(unit({0.899f, 0.25f, 0.365f}), kCameraPress);
  EXPECT_GT(partway, 0);
  EXPECT_LT(partway, 1);
}

TEST(SphereTexture, IsADomeOfGreyBrightestInItsMiddle) {
  struct Case {
    int x, y, intensity;
  };
  const Case kCases[] = {{16, 16, 31}, {16, 2, 0},  {30, 16, 0},
                         {0, 0, 0},    {16, 6, 19}, {19, 20, 28}};
  for (const Case& c : kCases) {
    const uint16_t texel = RENDER_SphereTexel(c.x, c.y);
    EXPECT_EQ(texel >> 11, c.intensity) << c.x << "," << c.y;
    EXPECT_EQ(texel >> 5 & 63, 2 * c.intensity);
    EXPECT_EQ(texel & 31, c.intensity);
  }
}

TEST(RoofFlares, TheirLightsAndAxesFollowTheRoofAndTheScreensCentre) {
  // The eighth light of the second row, and a row of the far sides at the end of the roof.
  const VECTOR3 light = RENDER_RoofLight(1, 7);
  EXPECT_EQ(light.x, 3936);
  EXPECT_EQ(light.y, 7564);
  EXPECT_EQ(light.z, -3110 - 7 * 145);
  EXPECT_EQ(RENDER_RoofLight(17, 0).x, -2728);
  EXPECT_EQ(RENDER_RoofLight(17, 0).z, 5220);

  struct Case {
    float x, y;
    float axisx, axisy;
    int dim;
  };
  const Case kCases[] = {
      {320, 240, 1, 0, 0},            // at the centre: along x, undimmed
      {320 + 216, 240, 216, 0, 32},   // half of 0.9 of the screen's height away
      {320, 240 - 432, 0, -432, 64},  // 0.9 of the height away and further: all dimmed
      {600, 470, 280, 230, 54},
  };
  for (const Case& c : kCases) {
    const FLAREAXIS axis = RENDER_FlareAxis(c.x, c.y, 640, 480);
    EXPECT_EQ(axis.x, c.axisx) << c.x << "," << c.y;
    EXPECT_EQ(axis.y, c.axisy) << c.x << "," << c.y;
    EXPECT_EQ(axis.dim, c.dim) << c.x << "," << c.y;
  }
}

}  // namespace
