// The whole road from points in space to the frame on the screen, through each driver.
#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>

#include "platform/process.h"
#include "support/driver_test.h"
#include "vaun/display/main_window.h"
#include "vaun/geom/camera.h"
#include "vaun/geom/clip.h"
#include "vaun/geom/geom.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/pixels/colour.h"

namespace {

using namespace braxel;
using testing::ElementsAre;

constexpr uint32_t kSky = 0xFF101838;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr float kEyeHeight = 6;
constexpr float kTile = 4;

int Distance(uint16_t pixel, uint32_t colour) {
  const uint32_t shown = COLOUR_from565(pixel);
  int worst = 0;
  for (auto channel : {RedOf, GreenOf, BlueOf}) {
    worst = std::max(worst, std::abs(static_cast<int>(channel(shown) - channel(colour))));
  }
  return worst;
}

MATCHER_P(Shows, colour, "") { return Distance(arg, colour) <= 12; }

class Scene : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    CAMERA_setfov(0, 0, 640, 480, 1, 40000, 40.f / 360);
    MATRIX_setrotatex(&view_, -12.f / 360);
    eye_ = VECTOR3{0, -kEyeHeight, 0} * view_;
    GEOM_setrotation(&view_);
    GEOM_settranslation(&eye_);
    GEOM_setstride(0);
    CLIP_setmode(clip::kColour);
    CLIP_setflags(clip::kDepthFromRhw);
    RENDER_SetState(kClearColour, kSky);
    RENDER_SetState(kFilter, 1);
    RENDER_SetZ(1);
    g_braxel.clearwindow();
  }

  // Texture coordinates follow the floor, two tiles to the texture.
  static void Quad(const std::array<VECTOR3, 4>& corners, std::array<uint32_t, 4> colours) {
    BRAXELVERTEX vertices[4];
    for (int i = 0; i < 4; ++i) {
      vertices[i] = {
          .colour = colours[i], .u = corners[i].x / (2 * kTile), .v = corners[i].z / (2 * kTile)};
    }
    uint8_t codes[4];
    const int indices[] = {0, 1, 2, 3};
    GEOM_setoutcodes(codes);
    GEOM_draw(geom::kToScreen | geom::kOutcodes, 4, corners.data(), vertices);
    CLIP_drawquadbatch(1, vertices, indices, codes);
    GEOM_setoutcodes(nullptr);
  }

  // Upright, from one foot to the other, with its front to the eye when the first is on the left.
  static void Wall(VECTOR3 left, VECTOR3 right, float height, uint32_t foot, uint32_t top) {
    const VECTOR3 up = {0, height, 0};
    Quad({left, right, right + up, left + up}, {foot, foot, top, top});
  }

  static DTEX_Texture* Chessboard() {
    std::vector<uint16_t> texels(64 * 64);
    for (int i = 0; i < 64 * 64; ++i)
      texels[i] = COLOUR_to565(TileColour(i % 64 / 32, i / 64 / 32));
    DTEX_Texture* texture = DTEX_create(64, 64, TEXTURE_RGB_565, PALETTE_NONE, 0, "floor");
    DTEX_update(texture, texels.data(), nullptr);
    DTEX_upload();
    return texture;
  }

  static uint32_t TileColour(int column, int row) {
    return (column + row) & 1 ? 0xE0A860 : 0x804820;
  }

  uint16_t At(const platform::Frame& frame, VECTOR3 point) const {
    float x, y;
    GEOM_projectpoint(point * view_ + eye_, &x, &y, nullptr, nullptr, nullptr);
    return frame.at(x, y);
  }

 private:
  MATRIX3 view_;
  VECTOR3 eye_;
};
RUN_WITH_EACH_DRIVER(Scene);

TEST_P(Scene, LooksRight) {
  RENDER_SetState(kCull, kCullNormal);
  Wall({-8, 0, 22}, {0, 0, 30}, 6, 0xFFFF0000, 0xFFFF0000);  // two walls that cross
  Wall({-8, 0, 30}, {0, 0, 22}, 7, 0xFF0000FF, 0xFF0000FF);
  Wall({14, 0, 60}, {14, 0, -20}, 10, 0xFF000000, 0xFF00FF00);  // runs past the eye
  Wall({15, 0, 24}, {17, 0, 24}, 4, kWhite, kWhite);            // just behind that long wall
  Wall({4, 0, 8}, {-4, 0, 8}, 9, kWhite, kWhite);               // turned away
  RENDER_BindTexture(Chessboard());
  Quad({{{-80, 0, -40}, {80, 0, -40}, {80, 0, 80}, {-80, 0, 80}}},
       {kWhite, kWhite, kWhite, kWhite});
  RENDER_BindTexture(nullptr);
  Wall({1, 5, 20}, {5, 5, 20}, 4, 0x80FFFFFF, 0x80FFFFFF);
  RENDER_SetAlphaMode();
  Wall({-14, 5, 20}, {-10, 5, 20}, 4, 0xFF804000, 0xFF804000);
  const platform::Frame frame = Show("scene");

  for (const auto& [column, row] : {std::pair{-1, 2}, {0, 2}, {1, 2}, {-2, 3}, {1, 4}, {1, 7}}) {
    const VECTOR3 centre = {(column + 0.5f) * kTile, 0, (row + 0.5f) * kTile};
    EXPECT_THAT(At(frame, centre), Shows(TileColour(column, row))) << column << ", " << row;
  }
  EXPECT_THAT(At(frame, {-4.5f, 3, 25.5f}), Shows(0xFF0000));
  EXPECT_THAT(At(frame, {-3.5f, 3, 25.5f}), Shows(0x0000FF));
  EXPECT_GT(GreenOf(COLOUR_from565(At(frame, {14, 9, 30}))), 0xA0u);
  EXPECT_LT(GreenOf(COLOUR_from565(At(frame, {14, 1, 30}))), 0x60u);
  EXPECT_EQ(RedOf(COLOUR_from565(At(frame, {16, 2, 24}))), 0u);
  EXPECT_THAT(At(frame, {3, 8, 20}), Shows(0x888C9C));
  EXPECT_THAT(At(frame, {-12, 8, 20}), Shows(0x905838));
  EXPECT_THAT(frame.at(320, 5), Shows(kSky));
}

TEST_P(Scene, AFloorOfCutTrianglesHasNoCracksAndNoOverlaps) {
  RENDER_SetState(kClearColour, 0);
  g_braxel.clearwindow();
  RENDER_SetZ(0);
  RENDER_SetAlphaMode();
  constexpr uint32_t kGrey = 0xFF404040;
  for (float x = -700; x < 700; x += 7) {
    for (float z = -20; z < 200; z += 55) {
      Quad({{{x, 0, z}, {x + 7, 0, z}, {x + 7, 0, z + 55}, {x, 0, z + 55}}},
           {kGrey, kGrey, kGrey, kGrey});
    }
  }
  const platform::Frame frame = Show("floor");
  const auto below_horizon = std::span(frame.pixels).subspan(200 * 640);
  EXPECT_EQ(std::ranges::count(below_horizon, COLOUR_to565(kGrey)), std::ssize(below_horizon));
}

TEST_P(Scene, WildCoordinatesStayInsideTheClipRectangle) {
  using Limits = std::numeric_limits<float>;
  const float wild[] = {0,
                        -0.f,
                        1,
                        -1,
                        6,
                        30,
                        -30,
                        1e-30f,
                        1e9f,
                        -1e9f,
                        Limits::max(),
                        Limits::lowest(),
                        Limits::infinity(),
                        -Limits::infinity(),
                        Limits::quiet_NaN(),
                        -Limits::quiet_NaN()};
  std::mt19937 random(3);
  const auto any = [&] {
    return random() % 3 ? random() % 700 - 30.f : wild[random() % std::size(wild)];
  };
  RENDER_BindTexture(Chessboard());
  g_braxel.clip(300, 220, 340, 260);
  for (int round = 0; round < 3000; ++round) {
    CLIP_setmode(std::array{0, 2, 3, 4, 5, 6}[round % 6]);
    CLIP_setflags(random() & (clip::kAffine | clip::kDepthFromRhw));
    std::array<VECTOR3, 4> points;
    BRAXELVERTEX v[4];
    for (VECTOR3& point : points) point = {any(), any(), any()};
    for (BRAXELVERTEX& vertex : v)
      vertex = {any(), any(), 1 / any(), 1 / any(), kWhite, 0, any(), any()};
    Quad(points, {kWhite, 0, kSky, kWhite});
    CLIP_drawquadptrs(&v[0], &v[1], &v[2], &v[3]);
    CLIP_drawline(&v[0], &v[1], CLIP_outcode(&v[0]), CLIP_outcode(&v[1]));
    GEOM_drawtri(&v[0], &v[1], &v[round % 4]);
    GEOM_drawline(&v[2], &v[3]);
  }
  const platform::Frame frame = Show("wild");
  int changed[2] = {};
  for (int i = 0; i < 640 * 480; ++i) {
    const bool inside = i % 640 >= 300 && i % 640 < 340 && i / 640 >= 220 && i / 640 < 260;
    changed[inside] += frame.pixels[i] != COLOUR_to565(kSky);
  }
  EXPECT_THAT(changed, ElementsAre(0, testing::Gt(0)));
}

TEST_P(Scene, AHookedPageIsTheCurrentWindow) {
  BRAXEL_hookwindow();
  BRAXEL_hookwindow();
  ASSERT_TRUE(g_braxel.setvideomode(2, 2, 1));
  EXPECT_EQ(BRAXEL_getvideomode(), 2);
  ASSERT_TRUE(WINDOW_setscreen());
  ASSERT_TRUE(g_braxel.window(braxel::kBackPage));
  EXPECT_EQ(BRAXEL_getwindowbuffer(), 2);
  EXPECT_TRUE(WINDOW_current()->is_unlocked_page());
  GRAPH_plot(700, 500, 0x1234);
  EXPECT_EQ(Show("hooked").at(700, 500), 0x1234);

  BRAXEL_unhookwindow();
  g_braxel.window(braxel::kFrontPage);
  EXPECT_EQ(BRAXEL_getwindowbuffer(), 2);
}

class Loading : public RuntimeTest {
 protected:
  Loading() { CopyFromStage("braxd"); }
  ~Loading() override { BRAXEL_setdriver(nullptr); }
};

TEST_F(Loading, TheEnvironmentChoosesUnlessTheNameInsists) {
  SetEnvironmentVariableA("BRAXEL_DRIVERNAME", "braxd\\rastd6");
  EXPECT_TRUE(BRAXEL_setdriver("braxd\\rastsz"));
  EXPECT_STREQ(BRAXEL_drivername(), "braxd\\rastd6");
  EXPECT_TRUE(BRAXEL_setdriver("!braxd\\rasts"));
  EXPECT_STREQ(BRAXEL_drivername(), "braxd\\rasts");
  SetEnvironmentVariableA("BRAXEL_DRIVERNAME", nullptr);
  EXPECT_EQ(g_braxel.getstate(kVersion), 107);

  BRAXEL_selectset(9);
  EXPECT_EQ(g_braxel.about, nullptr);
  BRAXEL_selectset(1);
  EXPECT_NE(g_braxel.about, nullptr);
}

TEST_F(Loading, AFailureLeavesNoEntries) {
  std::filesystem::copy_file(BROKEN_DRIVER, ScratchFolder() / "other.dll");
  ASSERT_TRUE(BRAXEL_setdriver("braxd\\rastsz"));
  EXPECT_FALSE(BRAXEL_setdriver("braxd\\rastv2"));
  EXPECT_FALSE(BRAXEL_setdriver(""));
  EXPECT_FALSE(BRAXEL_setdriver("other"));
  EXPECT_FALSE(BRAXEL_opendll(nullptr));
  EXPECT_THAT(errors.Take(), ElementsAre("BRAXEL_opendll - not a braxd DLL",
                                         "BRAXEL_opendll - NO LIBRARY SPECIFIED.\n"));
  BRAXEL_selectset(1);
  EXPECT_EQ(g_braxel.getstate, nullptr);
  EXPECT_FALSE(BRAXEL_openwindow(1));
}

TEST_F(Loading, TwoEntriesAreOptional) {
  std::filesystem::copy_file(LEAST_DRIVER, ScratchFolder() / "least.dll");
  ASSERT_TRUE(BRAXEL_setdriver("least"));
  EXPECT_EQ(g_braxel.getstate(kVersion), 0);
  EXPECT_NE(g_braxel.tfree, nullptr);
  EXPECT_TRUE(DISPLAYINFO.is_3dfx);
  EXPECT_FALSE(BRAXEL_openwindow(1));  // its init fails
  EXPECT_EQ(GRAPH_gethwnd(), nullptr);
}

TEST_F(Loading, AFatalErrorClosesTheWindowFirst) {
  ASSERT_TRUE(BRAXEL_setdriver("braxd\\rastd6z"));
  ASSERT_TRUE(BRAXEL_openwindow(0));
  ASSERT_NE(GRAPH_gethwnd(), nullptr);
  EXPECT_EQ(g_braxel.getstate(kMainWindow), reinterpret_cast<intptr_t>(GRAPH_gethwnd()));
  ERRORHOOK.display_abort_callback.load()();
  EXPECT_EQ(GRAPH_gethwnd(), nullptr);
  EXPECT_EQ(ERRORHOOK.display_abort_callback, nullptr);
}

}  // namespace
