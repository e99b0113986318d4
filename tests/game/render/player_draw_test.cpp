#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <tuple>

#include "game/base/network_game.h"
#include "game/ingame/overlay/overlay_draw.h"
#include "game/render/camera.h"
#include "game/render/frame/game_frame.h"
#include "game/render/lights.h"
#include "game/render/model/model.h"
#include "game/render/player/player_draw.h"
#include "game/render/player/player_face.h"
#include "game/render/player/player_figures.h"
#include "game/render/player/player_look_records.h"
#include "game/render/player/player_portraits.h"
#include "game/render/player/player_slots.h"
#include "game/render/scene/arena_models.h"
#include "game/render/scene/scene_tree.h"
#include "game/render/view.h"
#include "game/state/actor.h"
#include "game/state/details.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "game/state/random.h"
#include "game/state/team.h"
#include "support/court_players.h"
#include "support/driver_test.h"
#include "support/match_frame.h"

namespace {

using namespace plrmodel;
using testing::ElementsAre;
using testing::ElementsAreArray;

// Batches with centres at given depths in the camera's space and the given flags; the neck and
// head parts count the head group.
PLAYERMODEL Batches(std::initializer_list<std::pair<float, uint32_t>> batches, int group) {
  PLAYERMODEL model{};
  model.name = "batches.bin";
  for (const auto& [depth, flags] : batches) {
    PLAYERBATCH batch{};
    batch.centre = {0, 0, depth};
    batch.flags = flags;
    batch.triangles = {0, 0, 0};
    model.batches.push_back(batch);
  }
  model.parts[0][kNeckPart].batchcount = 1;
  model.parts[0][kHeadPart].batchcount = group - 1;
  model.facing[0] = -1;
  return model;
}

class PlayerOrderTest : public RuntimeTest {};

TEST_F(PlayerOrderTest, BatchesRunFarToNearWithTheHeadGroupTogetherInItsOwnOrder) {
  // 0 and 1 body, 2 the head group's base, 3 drawn before it, 4 after it, 5 last.
  PLAYERMODEL model = Batches({{100, 0},
                               {300, 0},
                               {200, kHeadGroup | kHeadBase},
                               {220, kHeadGroup | kHeadBefore},
                               {250, kHeadGroup},
                               {400, kHeadGroup | kHeadLast}},
                              4);
  PLRDRAW_OrderBatches(&model, nullptr, 0);
  EXPECT_THAT(g_batchOrder, ElementsAre(1, 3, 2, 4, 5, 0));
  PLRDRAW_OrderBatchesMirrored(&model, nullptr, 0);
  EXPECT_THAT(g_batchOrder, ElementsAre(0, 5, 4, 2, 3, 1));
  EXPECT_TRUE(errors.Take().empty());
}

TEST_F(PlayerOrderTest, EqualKeysKeepTheirIndexOrderAndABatchBehindTheEyeSortsByItsDepth) {
  PLAYERMODEL model = Batches({{-40, 0}, {100, 0}, {100, 0}, {-10, 0}}, 0);
  PLRDRAW_OrderBatches(&model, nullptr, 0);
  EXPECT_THAT(g_batchOrder, ElementsAre(1, 2, 3, 0));
}

TEST_F(PlayerOrderTest, AHeldBallGoesBeforeTheFirstBatchNearerThanIt) {
  PLAYERMODEL model = Batches({{100, 0}, {300, 0}, {200, 0}}, 0);
  g_objectViews[10].position = {0, 0, 150};
  EXPECT_EQ(PLRDRAW_OrderBatches(&model, nullptr, 10), 2);  // 300 and 200 are farther
  EXPECT_EQ(PLRDRAW_OrderBatchesMirrored(&model, nullptr, 10), 1);
  g_objectViews[10].position = {0, 0, 10};
  EXPECT_EQ(PLRDRAW_OrderBatches(&model, nullptr, 10), 3);  // nearer than every batch: last
}

TEST_F(PlayerOrderTest, TheShortsLegFacingAwayIsDrawnFirst) {
  PLAYERMODEL model = Batches({{100, kRightShorts}, {300, 0}, {50, kLeftShorts}}, 0);
  // Facing vertices whose screen triangle turns one way or the other.
  model.facing[0] = 0;
  model.facing[1] = 1;
  model.facing[2] = 2;
  model.facing[3] = 3;
  BRAXELVERTEX screen[4] = {};
  screen[1].x = 10;
  screen[2].y = 10;
  PLRDRAW_OrderBatches(&model, screen, 0);  // side 1: the right leg before the left
  EXPECT_THAT(g_batchOrder, ElementsAre(1, 0, 2));
  std::swap(screen[1], screen[2]);
  PLRDRAW_OrderBatches(&model, screen, 0);  // side 0: the left leg comes forward
  EXPECT_THAT(g_batchOrder, ElementsAre(1, 2, 0));
  EXPECT_TRUE(errors.Take().empty());
}

TEST_F(PlayerOrderTest, AHeadGroupWithoutItsBaseIsReportedByTheModelsName) {
  PLAYERMODEL model = Batches({{100, 0}, {200, kHeadGroup}, {300, kHeadGroup}}, 2);
  PLRDRAW_OrderBatches(&model, nullptr, 0);
  EXPECT_THAT(errors.Take(), ElementsAre(testing::HasSubstr("BAD HEAD GROUP IN batches.bin")));
}

class PlayerLevelTest : public RuntimeTest {
 protected:
  void TearDown() override {
    DETAILSVARS = {};
    GAMESETUP = {};
    g_bInMatch = false;
    RuntimeTest::TearDown();
  }
};

TEST_F(PlayerLevelTest, TheLevelFollowsThePolygonDetailAndDistanceAndTheShootoutNeedsHeads) {
  g_bInMatch = true;
  const struct {
    int polycount, distance, threepoint, level;
  } kCases[] = {{0, 0, 0, 0}, {0, 2, 0, 0}, {1, 0, 0, 2}, {1, 2, 0, 0}, {2, 0, 0, 4},
                {2, 2, 0, 2}, {0, 1, 1, 2}, {1, 1, 1, 2}, {2, 1, 1, 3}};
  for (const auto& c : kCases) {
    DETAILSVARS.polycount = static_cast<uint8_t>(c.polycount);
    GAMESETUP.threepoint = static_cast<int16_t>(c.threepoint);
    int level = -1, near = -1;
    PLRDRAW_ChooseLevel(&level, &near, c.distance, 3);
    EXPECT_EQ(level, c.level) << c.polycount << " " << c.distance << " " << c.threepoint;
    EXPECT_EQ(near, 0);
  }
  g_bInMatch = false;
  int level = -1, near = -1;
  PLRDRAW_ChooseLevel(&level, &near, 2, 7);
  EXPECT_EQ(level, 0);
  EXPECT_EQ(near, 1);
  PLRDRAW_ChooseLevel(&level, &near, 0, 8);  // the viewer's figures
  EXPECT_EQ(level, 4);
  EXPECT_EQ(near, 0);
}

TEST_F(PlayerLevelTest, ABuildScalesBodyAndHandsAndTheRefereeKeepsHisOwn) {
  ACTOR actor{};
  SEPLAYER player{};
  actor.player = &player;
  g_playerSlots[2].actor = &actor;
  g_playerSlots[2].referee = false;
  // Body types run over the whole byte, and the build stays within the model's own size.
  const std::tuple<int, float, float> builds[] = {
      {0, 0.82f, 0.8f},
      {128, 0.82f + 0.33f * 128 / 255, 0.8f + 0.2f * 128 / 255},
      {255, 1.15f, 1.f}};
  for (const auto& [type, body, hand] : builds) {
    player.BODYTYPE = static_cast<uint8_t>(type);
    PlayerModel_SetBuild(2);
    EXPECT_FLOAT_EQ(g_playerSlots[2].bodyscale[0], body) << type;
    EXPECT_FLOAT_EQ(g_playerSlots[2].bodyscale[1], body) << type;
    EXPECT_FLOAT_EQ(g_playerSlots[2].handscale, hand) << type;
  }
  g_playerSlots[kRefereeSlot].actor = &actor;
  g_playerSlots[kRefereeSlot].referee = true;
  PlayerModel_SetBuild(kRefereeSlot);
  EXPECT_EQ(g_playerSlots[kRefereeSlot].bodyscale[1], 1.f);
  EXPECT_EQ(g_playerSlots[kRefereeSlot].handscale, 1.f);
  for (PLAYERSLOT& slot : g_playerSlots) slot = {};
}

class PlayerFaceTest : public RuntimeTest {};

TEST_F(PlayerFaceTest, KeysBlendWhereEitherSideHasThemAndTheEyelidsAreAlwaysThere) {
  const std::vector<FACEKEY> a = {{3, {1, 2, 3}}, {10, {4, 0, 0}}, {-1, {}}};
  const std::vector<FACEKEY> b = {{3, {3, 2, 1}}, {20, {0, 8, 0}}, {-1, {}}};
  const std::vector<FACEKEY> out = PLRFACE_BlendKeys(a, b, 64, true);
  std::vector<int> indices;
  for (const FACEKEY& key : out) indices.push_back(key.index);
  EXPECT_THAT(indices, ElementsAre(1, 2, 3, 10, 20, 46, 47, -1));
  EXPECT_FLOAT_EQ(out[2].d[0], 1.5f);  // 1 + (3 - 1) / 4
  EXPECT_FLOAT_EQ(out[3].d[0], 3.f);   // only in a: 4 x 3/4
  EXPECT_FLOAT_EQ(out[4].d[1], 2.f);   // only in b: 8 x 1/4
  const FACEPOINTENTRY frame[] = {{5, {127, -127, 0}}};
  const std::vector<FACEKEY> keys = PLRFACE_FrameKeys(frame, false);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_FLOAT_EQ(keys[0].d[0], 10.0f);
  EXPECT_EQ(keys[1].index, -1);
}

TEST_F(PlayerFaceTest, ABlinkClosesTheUpperLidsOntoTheirReferences) {
  const struct {
    int blink;
    float lid;  // the left lid's x, from 0 towards its reference's x less 2.1
  } kCases[] = {{128, 4 - 2.1f}, {64, (4 - 2.1f) / 2}, {192, (4 - 2.1f) / 2}};
  for (const auto& c : kCases) {
    std::vector<FACEKEY> keys = {{1, {4, 1, 0}}, {46, {0, 0, 0}}, {47, {0, 2, 0}}, {-1, {}}};
    ASSERT_TRUE(PLRFACE_Blink(&keys, c.blink));
    EXPECT_FLOAT_EQ(keys[1].d[0], c.lid) << c.blink;
  }
  std::vector<FACEKEY> keys = {{47, {0, 2, 0}}, {-1, {}}};
  EXPECT_FALSE(PLRFACE_Blink(&keys, 128));  // no left lid
  keys = {{46, {0, 0, 5}}, {47, {0, 2, 0}}, {-1, {}}};
  ASSERT_TRUE(PLRFACE_Blink(&keys, 128));  // no references: shut at -2.1
  EXPECT_FLOAT_EQ(keys[0].d[0], -2.1f);
  EXPECT_FLOAT_EQ(keys[0].d[2], 0.f);
  EXPECT_FLOAT_EQ(keys[1].d[1], 0.f);
}

// The court's floor, the players on it and the camera of a broadcast, high on the sideline.
class PlayerDrawTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    StartMatchFrame();
    DETAILSVARS.polycount = 2;
    GAMESETUP.referee = 1;
    floor_.pieces.push_back(FloorQuad("crt_4", -1600, -3008, 1600, 3008, 0, 0xFFC08040u));
    g_arena = {};
    g_arena.background = &floor_.pieces[0];
    SceneTree_Build();
    for (CAMREC& camera : g_cameras) camera = {};
    g_cameras[0].pose = {1750 << 13, -2900 << 13, 1100 << 13, 0, -3600 << 16, 40000};
    g_currentCamera = &g_cameras[0];
    ASSERT_TRUE(table_.Load());
    table_.Place();
  }
  void TearDown() override {
    g_arena = {};
    SceneTree_Clear();
    g_bInMatch = false;
    DETAILSVARS = {};
    GAMESETUP = {};
    DriverTest::TearDown();
  }

  platform::Frame Frame(const std::string& name) {
    Draw_GameFrame();
    return Shown(name);
  }

  static int Count(const platform::Frame& frame, uint16_t colour) {
    return static_cast<int>(std::count(frame.pixels.begin(), frame.pixels.end(), colour));
  }

  // Pixels of a kind, whatever the light on them.
  enum Kind { kBlue, kWhite, kDarkSkin, kLightSkin };
  static int Count(const platform::Frame& frame, Kind kind) {
    return static_cast<int>(
        std::count_if(frame.pixels.begin(), frame.pixels.end(), [&](uint16_t p) {
          const int r = (p >> 11) << 3, g = ((p >> 5) & 63) << 2, b = (p & 31) << 3;
          switch (kind) {
            case kBlue: return b > r + 40 && b > g + 20;
            case kWhite: return r > 150 && g > 150 && b > 150;
            case kDarkSkin: return r < 120 && r > 30 && r > g && g > b && b < 60;
            default: return r > 140 && r > g && g > b && b > 90 && r - b < 100;
          }
        }));
  }

  MODEL floor_;
  courtplayers::Table table_;
};

TEST_P(PlayerDrawTest, TenPlayersAndTheRefereeStandInTheirUniformsWithShadows) {
  DETAILSVARS.shadows = 2;
  const platform::Frame frame = Frame("players");
  const uint16_t floor = frame.pixels[470 * frame.width + 5];
  EXPECT_GT(Count(frame, kBlue), 2000) << "the away side's jerseys";
  EXPECT_GT(Count(frame, kWhite), 2000) << "the home side's";
  EXPECT_GT(Count(frame, kDarkSkin), 500);
  EXPECT_GT(Count(frame, kLightSkin), 500);
  DETAILSVARS.shadows = 0;
  const platform::Frame plain = Frame("players_unshadowed");
  EXPECT_GT(Count(plain, floor) - Count(frame, floor), 1000) << "the shadows darken the floor";
}

// A shadow over the bare floor is the floor darkened by the shadow's alpha of a quarter, never
// black; a card draws the whole flattened body, both its sides, and where its triangles overlap
// darkens the floor once.
TEST_P(PlayerDrawTest, AShadowDarkensTheFloorByItsAlphaAndACardDarkensItOnce) {
  DETAILSVARS.shadows = 2;
  const platform::Frame frame = Frame("shadows");
  DETAILSVARS.shadows = 0;
  const platform::Frame plain = Frame("shadowless");
  const uint16_t floor = plain.pixels[470 * plain.width + 5];
  const auto red = [](uint16_t p) { return (p >> 11) << 3; };
  int shaded = 0, once = 0, black = 0;
  for (size_t i = 0; i < plain.pixels.size(); ++i) {
    if (plain.pixels[i] != floor || frame.pixels[i] == floor) continue;
    ++shaded;
    const int r = red(static_cast<uint16_t>(frame.pixels[i]));
    once += std::abs(r - red(floor) * (255 - 0x40) / 255) <= 8;
    black += r < red(floor) / 8;
  }
  ASSERT_GT(shaded, 1000);
  EXPECT_LT(black, shaded / 100) << "blended, not opaque";
  if (!g_bSoftDriver) {
    EXPECT_EQ(once, shaded) << "each shadow pixel darkened once";
  }
}

TEST_P(PlayerDrawTest, AnOffCourtPlayerIsNeitherDrawnNorKeyed) {
  for (int i = 0; i < 10; ++i) table_.actors[i].state = kOffCourtState;
  table_.actors[10].state = kOffCourtState;
  const platform::Frame frame = Frame("off_court");
  EXPECT_EQ(Count(frame, kBlue), 0);
  EXPECT_EQ(g_itemKeys[3], kHiddenKey);
}

TEST_P(PlayerDrawTest, EveryLevelOfDetailDrawsAWholeFigure) {
  for (int polycount : {0, 1, 2}) {
    DETAILSVARS.polycount = static_cast<uint8_t>(polycount);
    const platform::Frame frame = Frame("detail" + std::to_string(polycount));
    EXPECT_GT(Count(frame, kBlue), 2000) << polycount;
  }
}

// Without lighting of their own every frame, the players wear the colours that their bodies were
// lit with when they were made, which turn with them: a man turned round in the same place, seen
// from his back, wears his jersey in the same shade as from his front.
TEST_P(PlayerDrawTest, APlayerTurnedRoundWearsHisKitInTheSameShade) {
  if (g_bSoftDriver) GTEST_SKIP() << "the software driver lights no player";
  DETAILSVARS.rtplayerlighting = 0;
  for (int i = 0; i < 11; ++i)
    if (i != 5) table_.actors[i].state = kOffCourtState;
  const auto jersey = [&](int facing, const std::string& name) {
    table_.actors[5].angle[0] = static_cast<int16_t>(facing);
    const platform::Frame frame = Frame(name);
    int count = 0, blue = 0;
    for (uint16_t p : frame.pixels) {
      const int r = (p >> 11) << 3, g = ((p >> 5) & 63) << 2, b = (p & 31) << 3;
      if (b > r + 40 && b > g + 20) ++count, blue += b;
    }
    EXPECT_GT(count, 200) << name;
    return blue / std::max(count, 1);
  };
  for (int facing : {0, 256}) {
    const int front = jersey(facing, "facing" + std::to_string(facing));
    const int back = jersey(facing + 512, "facing" + std::to_string(facing + 512));
    EXPECT_NEAR(front, back, front / 20) << "facing " << facing;
  }
}

// A player's image in the floor is faint and in the floor's colours: a little lighter, where two
// limbs overlap twice as much, but never a blob of his jersey's or skin's colours, on either
// driver.
TEST_P(PlayerDrawTest, TheFloorMirrorsThePlayersFaintlyInItsOwnColours) {
  DETAILSVARS.reflections = 1;
  const platform::Frame mirrored = Frame("reflections");
  DETAILSVARS.reflections = 0;
  const platform::Frame plain = Frame("no_reflections");
  const uint16_t floor = plain.pixels[470 * plain.width + 5];
  const auto rgb = [](uint16_t p) {
    return std::array<int, 3>{(p >> 11) << 3, ((p >> 5) & 63) << 2, (p & 31) << 3};
  };
  const std::array<int, 3> wood = rgb(floor);
  int images = 0, garish = 0;
  for (size_t i = 0; i < plain.pixels.size(); ++i) {
    if (plain.pixels[i] != floor || mirrored.pixels[i] == floor) continue;
    ++images;
    const std::array<int, 3> c = rgb(mirrored.pixels[i]);
    bool faint = c[0] >= c[1] && c[1] >= c[2];
    for (int k = 0; k < 3; ++k) faint = faint && c[k] >= wood[k] - 8 && c[k] <= wood[k] + 72;
    garish += !faint;
  }
  EXPECT_GT(images, 2000) << "the players' images";
  EXPECT_LT(garish, images / 100) << "of " << images << " pixels of their images";
}

// Where the stands are shown they cover the screen, but the frame before still must not hide the
// players behind what it drew nearer.
TEST_P(PlayerDrawTest, AFrameForgetsTheDepthOfTheFrameBefore) {
  DETAILSVARS.crowddetail = 1;
  const platform::Frame far = Frame("depth_far");
  const CAMPOSE broadcast = g_cameras[0].pose;
  g_cameras[0].pose = {1000 << 13, -1650 << 13, 500 << 13, 0, -2400 << 16, 40000};
  Frame("depth_near");
  g_cameras[0].pose = broadcast;
  const platform::Frame again = Frame("depth_far_again");
  EXPECT_EQ(Count(again, kBlue), Count(far, kBlue));
  EXPECT_TRUE(again.pixels == far.pixels);
}

// The overlay's portrait box on the frame: the player of slot 0 from the chest up, facing out of
// his team's green card, and nothing drawn beyond it.
TEST_P(PlayerDrawTest, APortraitBoxShowsThePlayerInHisTeamsCard) {
  PLAYERLOOK& look = *PLRLOOK_Get(0);  // the card's colours, as his look record took them
  look.top = look.bottom = 0xFF00FF00;
  look.border = look.rim = 0xFFFF0000;
  const platform::Frame plain = Frame("portrait_box_none");
  Draw_SetOverlayStep([] { OVERLAY_DrawPortraitBox(0, 500, 20); });
  const platform::Frame boxed = Frame("portrait_box");
  Draw_SetOverlayStep(nullptr);
  constexpr int kLeft = 500, kTop = 20, kInset = 6;
  int card = 0, figure = 0, outside = 0;
  for (int y = 0; y < boxed.height; ++y)
    for (int x = 0; x < boxed.width; ++x) {
      const uint16_t p = boxed.pixels[y * boxed.width + x];
      const bool inner = x >= kLeft + kInset && x < kLeft + kOverlayPortraitSide - kInset &&
                         y >= kTop + kInset && y < kTop + kOverlayPortraitSide - kInset;
      const bool box = x >= kLeft && x < kLeft + kOverlayPortraitSide && y >= kTop &&
                       y < kTop + kOverlayPortraitSide;
      const int r = (p >> 11) << 3, g = ((p >> 5) & 63) << 2;
      if (inner) (g > r + 60 ? card : figure) += 1;
      if (!box) outside += p != plain.pixels[y * plain.width + x];
    }
  EXPECT_GT(card, 1500) << "the card";
  EXPECT_GT(figure, 1500) << "his head and shoulders";
  EXPECT_EQ(outside, 0);
}

// The portrait's own key and fill light both halves of his face, his whole head stands in the
// card under a band of the card's colour, and the table's lights come back as they were.
TEST_P(PlayerDrawTest, APortraitLightsTheWholeFaceAndFramesTheWholeHead) {
  PLAYERLOOK& look = *PLRLOOK_Get(0);
  look.top = look.bottom = 0xFF00FF00;
  look.border = look.rim = 0xFFFF0000;
  std::array<KOVLIGHT, MAX_KOVLIGHTS> before;
  std::copy(std::begin(KOVLIGHT_Table), std::end(KOVLIGHT_Table), before.begin());
  Draw_SetOverlayStep([] { OVERLAY_DrawPortraitBox(0, 500, 20); });
  const platform::Frame boxed = Frame("portrait_lit");
  Draw_SetOverlayStep(nullptr);
  constexpr int kLeft = 500, kTop = 20, kInset = 6, kSide = kOverlayPortraitSide;
  const auto at = [&](int x, int y) { return boxed.pixels[size_t(y * boxed.width + x)]; };
  const auto is_card = [](uint16_t p) {
    const int r = (p >> 11) << 3, g = ((p >> 5) & 63) << 2;
    return g > r + 60;
  };
  // The band over his crown: the card all across.
  int band = 0;
  for (int y = kTop + kInset; y < kTop + kInset + 3; ++y)
    for (int x = kLeft + kInset; x < kLeft + kSide - kInset; ++x) band += !is_card(at(x, y));
  EXPECT_LT(band, 6) << "the crown stands inside the card";
  // The face: the figure's pixels of the card's upper middle, each half's mean brightness.
  double sum[2] = {}, count[2] = {};
  for (int y = kTop + kSide / 4; y < kTop + kSide * 3 / 5; ++y)
    for (int x = kLeft + kSide / 4; x < kLeft + kSide * 3 / 4; ++x) {
      const uint16_t p = at(x, y);
      if (is_card(p)) continue;
      const int half = x < kLeft + kSide / 2 ? 0 : 1;
      sum[half] += ((p >> 11) << 3) + (((p >> 5) & 63) << 2) + ((p & 31) << 3);
      count[half] += 1;
    }
  ASSERT_GT(count[0], 100);
  ASSERT_GT(count[1], 100);
  const double left = sum[0] / count[0] / 3, right = sum[1] / count[1] / 3;
  EXPECT_GT(std::min(left, right), 80) << left << " " << right;
  EXPECT_GT(std::min(left, right) / std::max(left, right), 0.5) << left << " " << right;
  for (int i = 0; i < MAX_KOVLIGHTS; ++i) {
    KOVLIGHT was = before[size_t(i)], is = KOVLIGHT_Table[i];
    was.active = is.active = 0;
    EXPECT_EQ(std::memcmp(&was, &is, sizeof was), 0) << "light " << i;
  }
}

// The figure's own draws leave the match's random streams, and the count of draws that a network
// game checks, as they were.
TEST_P(PlayerDrawTest, APortraitLeavesTheMatchsRandomStreamsAndTheirCountAsTheyWere) {
  GAMESETUP.seed = 1234;
  GAMESETUP.seed2 = 5678;
  MP_SetCounter(7);
  static int faces;
  faces = 0;
  g_portraitFigures.randomface = [](int) {
    ++faces;
    RAND_Next();
    RAND_NextGame();
    MP_IncCounter();
  };
  Draw_SetOverlayStep([] { OVERLAY_DrawPortraitBox(0, 500, 20); });
  Frame("portrait_box_draws");
  Draw_SetOverlayStep(nullptr);
  g_portraitFigures = {};
  EXPECT_GT(faces, 0);
  EXPECT_EQ(GAMESETUP.seed, 1234u);
  EXPECT_EQ(GAMESETUP.seed2, 5678u);
  EXPECT_EQ(MP_GetCounter(), 7);
  MP_ClearCounter();
}

// Two portraits from within the scene: each draws its own idling figure in the actor's place, and
// the match's actors come out exactly as they went in, frame after frame.
TEST_P(PlayerDrawTest, TwoPortraitsInTheSceneLeaveTheMatchsActorsAsTheyWere) {
  Draw_SetOverlayStep([] {
    OVERLAY_DrawPortraitBox(0, 500, 20);
    OVERLAY_DrawPortraitBox(1, 500, 130);
  });
  std::array<ACTOR, 2> before{};
  for (int object = 0; object < 2; ++object) before[size_t(object)] = *ACTOR_Object(object);
  for (int frame = 0; frame < 3; ++frame) Frame("portrait_boxes");
  Draw_SetOverlayStep(nullptr);
  for (int object = 0; object < 2; ++object) {
    const ACTOR& was = before[size_t(object)];
    const ACTOR& is = *ACTOR_Object(object);
    EXPECT_EQ(is.player, was.player);
    EXPECT_TRUE(std::equal(std::begin(is.pos), std::end(is.pos), std::begin(was.pos)));
    EXPECT_TRUE(
        std::equal(std::begin(is.renderpos), std::end(is.renderpos), std::begin(was.renderpos)));
    EXPECT_TRUE(std::equal(std::begin(is.joint), std::end(is.joint), std::begin(was.joint)));
    for (int channel = 0; channel < kAnimChannels; ++channel) {
      EXPECT_EQ(is.channel[channel].clip, was.channel[channel].clip) << object;
      EXPECT_EQ(is.channel[channel].key, was.channel[channel].key) << object;
    }
    EXPECT_EQ(is.angle[0], was.angle[0]);
    EXPECT_EQ(is.blink, was.blink);
    const ACTOR* figure = PLRMODEL_PortraitFigure(object);
    ASSERT_NE(figure, nullptr) << object;
    EXPECT_EQ(figure->player, ACTOR_Object(object)->player);
    EXPECT_EQ(figure->renderpos[0], 0) << "the figure stands at the portrait's place";
  }
}

// A front-end figure whose viewer reports a transition state past the last one, 9, is reported
// and his batches are not drawn; in a state that the draw knows they are, each told to the viewer.
TEST_P(PlayerDrawTest, AFigureInATransitionStatePastTheLastIsReportedAndItsBatchesNotDrawn) {
  Frame("transition_view");  // the broadcast camera's view, which the figure is drawn in
  const FIGUREEFFECTS kept = g_figureEffects;
  static int state, batches;
  g_figureEffects = {};
  g_figureEffects.state = [](int) { return state; };
  g_figureEffects.setpart = [](int) { ++batches; };
  g_bInMatch = false;
  for (const auto& [transition, drawn] : {std::pair{10, false}, {0, true}, {9, true}}) {
    state = transition;
    batches = 0;
    draw3dplayerbraxd(0);
    EXPECT_EQ(batches > 0, drawn) << transition;
    const std::vector<std::string> reports = errors.Take();
    if (drawn) {
      EXPECT_TRUE(reports.empty()) << transition;
    } else {
      EXPECT_THAT(reports, ElementsAre("Error - draw3dplayerbraxd - Bad Transition Value\n"));
    }
  }
  g_bInMatch = true;
  g_figureEffects = kept;
}

// However he is built and posed, no vertex of a figure lies farther from its bone than it did at
// rest, by more than his size and build: a part that a build lengthens past its joint, or a vertex
// blended from the wrong bones, stands off the body.
TEST_P(PlayerDrawTest, EveryVertexStaysByItsBoneInEveryBuildAndPose) {
  const auto segment = [](const VECTOR3& p, const VECTOR3& a, const VECTOR3& b) {
    const VECTOR3 ab = b - a, ap = p - a;
    const float along = VECTOR_dot(ab, ab) > 0 ? VECTOR_dot(ap, ab) / VECTOR_dot(ab, ab) : 0;
    const VECTOR3 d = ap - ab * std::clamp(along, 0.f, 1.f);
    return std::sqrt(VECTOR_dot(d, d));
  };
  g_portraitMode = true;
  for (const int bodytype : {0, 128, 255}) {
    for (int slot = 0; slot < 10; ++slot) table_.players[slot].BODYTYPE = uint8_t(bodytype);
    for (int slot = 0; slot < kSlots; ++slot) PlayerModel_SetBuild(slot);
    PlayerModel_Prepare(-1);
    for (int level = 0; level < kLevels; ++level) {
      PLAYERMODEL* model = g_playerModels.body[level].get();
      for (int slot = 0; slot < 10; ++slot) {
        const PLAYERSLOT& player = g_playerSlots[slot];
        PlayerModel_SetupView(slot, plrpose::kNormal);
        std::vector<VECTOR3> out;
        std::vector<BRAXELVERTEX> screen(size_t(model->vertexcount) + 8);
        std::vector<uint8_t> codes;
        ASSERT_EQ(PlayerModel_TransformVerts(slot, model, &out, screen.data(), &codes, 0),
                  model->vertexcount);
        const auto joint = [&](int bone) {
          const VECTOR3 at =
              bone == kRoot ? player.skeleton->position : player.skeleton->bones[bone].position;
          return at * g_playerView.rotation + g_playerView.position;
        };
        const int32_t size = player.actor->sizefactor > 0 ? player.actor->sizefactor : 0x10000;
        const float grow = float(size) / 65536 * std::max(1.f, player.bodyscale[0]) *
                           std::max(1.f, player.handscale);
        const int era = std::clamp(player.era, 0, kEras - 1);
        // Where each weighted vertex of the era lies, in its part's space.
        std::vector<std::pair<int, VECTOR3>> weighted;
        for (int p = 0; p < kParts; ++p)
          for (const VECTOR3& v : model->parts[era][p].weightedpositions)
            weighted.push_back({p, v});
        size_t at = 0;
        for (int p = 0; p < kParts; ++p) {
          const VECTOR3 off{float(player.skeleton->bones[p].offset[0]),
                            float(player.skeleton->bones[p].offset[1]),
                            float(player.skeleton->bones[p].offset[2])};
          for (const VECTOR3& v : model->parts[era][p].rigidpositions) {
            const float rest = segment(v, {}, off);
            EXPECT_LE(segment(out[at++], joint(kBoneParents[p]), joint(p)), rest * grow + 1)
                << model->name << " slot " << slot << " part " << p << " build " << bodytype;
          }
        }
        // A blended vertex stays as near the joint that its bones share as it lay at rest.
        size_t next = 0;
        for (int v = 0; v < model->blendedcount; ++v, ++at) {
          const int count = model->influencecounts[size_t(v)];
          const auto& [p, rest] = weighted[size_t(model->influences[next].index)];
          next += size_t(count);
          const VECTOR3 from = joint(kBoneParents[p]);
          EXPECT_LE(segment(out[at], from, from), segment(rest, {}, {}) * grow + 1)
              << model->name << " slot " << slot << " blended " << v;
        }
      }
    }
  }
  g_portraitMode = false;
}

// Each pass of a figure takes his build and pose of the moment: after either changes, his vertices
// follow, and the same build and pose give the same vertices to the bit again, in any view.
TEST_P(PlayerDrawTest, EachPassTakesTheBuildAndPoseOfTheMoment) {
  constexpr int kSlot = 3;
  g_portraitMode = true;
  PlayerModel_Prepare(-1);
  PLAYERMODEL* model = g_playerModels.body[kLevels - 1].get();
  ACTOR& actor = *g_playerSlots[kSlot].actor;
  const uint32_t rest = actor.joint[1], bent = rest + (100u << 21);
  const auto bits = [&](int bodytype, uint32_t knee, int mode) {
    table_.players[kSlot].BODYTYPE = uint8_t(bodytype);
    PlayerModel_SetBuild(kSlot);
    actor.joint[1] = knee;
    PlayerModel_Prepare(kSlot);
    PlayerModel_SetupView(kSlot, mode);
    std::vector<VECTOR3> out;
    std::vector<BRAXELVERTEX> screen(size_t(model->vertexcount) + 8);
    std::vector<uint8_t> codes;
    PlayerModel_TransformVerts(kSlot, model, &out, screen.data(), &codes, 0);
    std::vector<uint32_t> words(out.size() * 3);
    std::memcpy(words.data(), out.data(), words.size() * sizeof(uint32_t));
    return words;
  };
  const std::vector<uint32_t> first = bits(128, rest, plrpose::kNormal);
  EXPECT_NE(bits(255, rest, plrpose::kNormal), first) << "a heavier build";
  EXPECT_NE(bits(128, bent, plrpose::kNormal), first) << "a bent knee";
  EXPECT_NE(bits(128, rest, plrpose::kMirror), first) << "his image in the floor";
  EXPECT_EQ(bits(128, rest, plrpose::kNormal), first) << "as at first";
  actor.joint[1] = rest;
  g_portraitMode = false;
}

RUN_WITH_EACH_DRIVER(PlayerDrawTest);

}  // namespace

namespace {

class PlayerSlotTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    MATCHSETUP = {};
    GAMESETUP = {};
    player_.TEAM = 7;
    actor_.player = &player_;
    g_playerSlots[3].actor = &actor_;
    MATCHSETUP.home_team.TEAMNUM = 7;
  }
  void TearDown() override {
    for (PLAYERSLOT& slot : g_playerSlots) slot = {};
    MATCHSETUP = {};
    GAMESETUP = {};
    RuntimeTest::TearDown();
  }
  SEPLAYER player_{};
  ACTOR actor_{};
};

TEST_F(PlayerSlotTest, AHistoricTeamsAbbreviationGivesItsUniformsEra) {
  MATCHSETUP.home_team.TEAMCODE = kHistoricalTeam;
  const struct {
    const char* abbreviation;
    int era;
  } kCases[] = {{"50", 2}, {"60", 2}, {"70", 2}, {"80", 1}, {"90", 0}};
  for (const auto& c : kCases) {
    std::strcpy(MATCHSETUP.home_team.ABBREV, c.abbreviation);
    PLRSLOT_SetTeamEra(3);
    EXPECT_EQ(g_playerSlotTeams[3].era, c.era) << c.abbreviation;
    EXPECT_EQ(g_playerSlots[3].era, c.era) << c.abbreviation;
  }
  std::strcpy(MATCHSETUP.home_team.ABBREV, "40");
  PLRSLOT_SetTeamEra(3);
  EXPECT_EQ(g_playerSlotTeams[3].era, 0);
  EXPECT_THAT(
      errors.Take(),
      ElementsAre(testing::HasSubstr("Historical Team Abbreviation 40 was not recognized")));
  // An all-star plays in the uniform of the team he came from.
  MATCHSETUP.home_team.TEAMCODE = kFirstAllStarTeam;
  MATCHSETUP.away_team.TEAMNUM = 12;
  MATCHSETUP.away_team.TEAMCODE = kHistoricalTeam;
  std::strcpy(MATCHSETUP.away_team.ABBREV, "80");
  player_.ORIGTEAM = 12;
  PLRSLOT_SetTeamEra(3);
  EXPECT_EQ(g_playerSlotTeams[3].era, 1);
}

TEST_F(PlayerSlotTest, AUniformStyleOutsideOneToFiveIsThree) {
  const struct {
    int16_t field;
    int style;
  } kCases[] = {{0, 3}, {6, 3}, {1, 1}, {5, 5}};
  for (const auto& c : kCases) {
    MATCHSETUP.home_team.HOMESHOE = c.field;
    PLRSLOT_SetUniformStyle(3);
    EXPECT_EQ(g_playerSlotTeams[3].uniformstyle, c.style) << c.field;
  }
  GAMESETUP.practice = 1;
  for (auto [number, style] : {std::pair{1, 5}, {3, 1}, {6, 3}}) {
    g_playgroundUniform = number;
    PLRSLOT_SetUniformStyle(3);
    EXPECT_EQ(g_playerSlotTeams[3].uniformstyle, style) << number;
  }
}

}  // namespace

namespace {

class PlayerPoseTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    skeleton_ = PLRMODEL_ReadSkeleton(courtplayers::Staged("anims", "skeleton.bin"), "skeleton");
    ASSERT_NE(skeleton_, nullptr);
    actor_.trackyaw = actor_.trackpitch = kNoTracking;
    actor_.sizefactor = 0x10000;
    g_playerSlots[0].actor = &actor_;
    g_playerSlots[0].skeleton = skeleton_.get();
  }
  void TearDown() override {
    g_playerSlots[0] = {};
    RuntimeTest::TearDown();
  }
  VECTOR3 Joint(int bone) const { return skeleton_->bones[bone].position; }

  std::unique_ptr<SKELETON> skeleton_;
  ACTOR actor_{};
};

TEST_F(PlayerPoseTest, AtRestEachJointLiesWhereTheSkeletonPutsItMirroredTurnedAndSized) {
  actor_.angle[0] = 256;  // no turn: the root only mirrors x
  PlayerModel_BuildPose(0);
  EXPECT_FLOAT_EQ(Joint(13).y, 416);  // the crown
  EXPECT_FLOAT_EQ(Joint(0).x, 24);    // the left hip, mirrored
  EXPECT_FLOAT_EQ(Joint(3).z, 36);    // the ball of the foot ahead of the ankle
  actor_.sizefactor = 0x8000;
  PlayerModel_BuildPose(0);
  EXPECT_FLOAT_EQ(Joint(13).y, 208);
  actor_.sizefactor = 0x10000;
  actor_.angle[0] = 512;  // a quarter turn: ahead becomes across
  PlayerModel_BuildPose(0);
  EXPECT_NEAR(Joint(3).z, Joint(2).z, 1e-3);
  EXPECT_NEAR(std::fabs(Joint(3).x - Joint(2).x), 36, 1e-3);
}

TEST_F(PlayerPoseTest, AJointTurnsEverythingBelowItAboutItsOwnJoint) {
  actor_.angle[0] = 256;
  PlayerModel_BuildPose(0);
  const VECTOR3 knee = Joint(1), hip = Joint(0);
  // A quarter turn of the left thigh about x swings the knee forward or back at the hip's height.
  actor_.joint[1] = CLIP_JointWord(0.25f, 0, 0);
  PlayerModel_BuildPose(0);
  EXPECT_FLOAT_EQ(Joint(0).y, hip.y);
  EXPECT_NEAR(Joint(1).y, hip.y, 1e-3);
  EXPECT_NEAR(std::fabs(Joint(1).z - hip.z), hip.y - knee.y, 1e-3);
  EXPECT_NEAR(Joint(2).y, Joint(1).y, 1e-3) << "the shin follows the thigh";
  EXPECT_FLOAT_EQ(Joint(20).y, [&] {
    actor_.joint[1] = 0;
    PlayerModel_BuildPose(0);
    return Joint(20).y;
  }()) << "an arm does not";
}

}  // namespace

namespace {

using ShadowSliverTest = DriverTest;

// A card's shadow sends its triangles one by one and leaves out those that fall between two rows
// or two columns of pixel centres. On either driver every triangle left out changes no pixel, and
// those that reach a centre, by as little as the driver's snapping lets them, are kept.
TEST_P(ShadowSliverTest, ATriangleLeftOutCoversNoPixelCentre) {
  const auto corner = [](double x, double y) {
    BRAXELVERTEX v{};
    v.x = static_cast<float>(x), v.y = static_cast<float>(y), v.rhw = 1, v.colour = 0xFFFFFFFF;
    return v;
  };
  g_braxel.setstate(braxel::kCull, braxel::kCullNone);
  g_braxel.setstate(braxel::kClearColour, 0xFF000000);
  g_braxel.clearwindow();
  // Small triangles of corners on 64ths of a pixel round the centres of a few pixels, with their
  // three corners spread over up to two pixels each way.
  uint32_t seed = 12345;
  const auto next = [&](int range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % uint32_t(range));
  };
  int left_out = 0, kept = 0;
  for (int i = 0; i < 4000; ++i) {
    const double x = 100 + 4 * (i % 100), y = 100 + 4 * (i / 100 % 60);
    const auto near = [&](double at) { return at + next(129) / 64.0; };
    const BRAXELVERTEX a = corner(near(x), near(y)), b = corner(near(x), near(y)),
                       c = i % 2 ? corner(a.x + 1.0 / 256, near(y)) : corner(near(x), b.y);
    if (!PLRSHADOW_LeavesOut(a, b, c)) {
      ++kept;
      continue;
    }
    ++left_out;
    g_braxel.drawtri(&a, &b, &c);
  }
  EXPECT_GT(left_out, 400);
  EXPECT_GT(kept, 400);
  const platform::Frame frame = Show("shadow_slivers");
  EXPECT_EQ(std::count(frame.pixels.begin(), frame.pixels.end(), uint16_t{0}),
            std::ssize(frame.pixels))
      << "a triangle left out drew a pixel";

  // Each axis on its own: corners just clear of the centres at 0.5 and 1.5 are left out, and one
  // that comes as near a centre as 1/128 of a pixel, or lies on it, is kept.
  const struct {
    double low, high;
    bool out;
  } spans[] = {{0.6, 1.4, true},
               {0.52, 1.48, true},
               {0.49, 1.4, false},
               {0.6, 1.5, false},
               {0.6, 1.5 - 1.0 / 128, false},
               {0.5 + 1.0 / 128, 1.0, false},
               {1.6, 2.4, true}};
  for (const auto& [low, high, out] : spans) {
    EXPECT_EQ(PLRSHADOW_LeavesOut(corner(10, low), corner(20, high), corner(30, low)), out)
        << low << ' ' << high << " across";
    EXPECT_EQ(PLRSHADOW_LeavesOut(corner(low, 10), corner(high, 20), corner(low, 30)), out)
        << low << ' ' << high << " down";
  }
  const float nan = std::nanf("");
  EXPECT_FALSE(PLRSHADOW_LeavesOut(corner(nan, nan), corner(1, 1), corner(1, 1)));
  EXPECT_FALSE(PLRSHADOW_LeavesOut(corner(1e30, 1), corner(1e30, 3), corner(1e30, 5)))
      << "far off the screen, no gap is found";
}

RUN_WITH_EACH_DRIVER(ShadowSliverTest);

}  // namespace
