// Drawing on a 3D driver's pages: against a driver that records what it is asked, then real ones.
#include <cmath>
#include <map>

#include "drawing_test.h"
#include "support/driver_test.h"
#include "vaun/geom/braxel.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/pixels/colour.h"

namespace {

constexpr int kWidth = 4;
constexpr int kHeight = 2;

struct Primitive {
  BRAXELVERTEX first, last;  // of a quad, its top-left and bottom-right
  BRAXELTEXTURE texture;
  intptr_t blend;
  uint16_t first_texel;
};

struct Recorder {
  uint16_t pages[3][kWidth * kHeight];
  int page;
  BRAXELLOCK lock;
  int locks;
  bool refuses_lock;
  std::map<int, intptr_t> states;
  BRAXELTEXTURE last_texture = 100;
  uint16_t first_texel;
  std::vector<Primitive> primitives;
} g_driver;

void Note(const BRAXELVERTEX* first, const BRAXELVERTEX* last) {
  g_driver.primitives.push_back({*first, *last, g_driver.states[braxel::kTexture],
                                 g_driver.states[braxel::kBlend], g_driver.first_texel});
}

const BRAXELABOUT* About() {
  static constexpr BRAXELMODE kModes[] = {
      {}, {640, 480, 8, 0, 1, 3, 3}, {640, 480, 32, 0, 1, 2, 2}, {640, 480, 16, 0, 1, 2, 1}};
  static constexpr BRAXELABOUT kAbout = {.modecount = 3, .modes = kModes};
  return &kAbout;
}

BRAXELLOCK* Lock() {
  if (g_driver.refuses_lock) return nullptr;
  ++g_driver.locks;
  g_driver.lock = {g_driver.pages[g_driver.page], kWidth * 2, TEXTURE_RGB_565, kWidth, kHeight};
  return &g_driver.lock;
}

class DriverPage : public DrawingTest {
 protected:
  DriverPage() {
    BRAXEL_resettextures();
    g_driver = {};
    g_braxel.about = About;
    g_braxel.window = [](int page) { return g_driver.page = page, 1; };
    g_braxel.lockwindow = Lock;
    g_braxel.unlockwindow = [](BRAXELLOCK*) { --g_driver.locks; };
    g_braxel.pageflip = [] { EXPECT_EQ(g_driver.locks, 0); };
    g_braxel.getstate = [](int state) { return g_driver.states[state]; };
    g_braxel.setstate = [](int state, intptr_t value) { return g_driver.states[state] = value, 1; };
    g_braxel.settexture = [](BRAXELTEXTURE texture) {
      g_driver.states[braxel::kTexture] = texture;
    };
    g_braxel.talloc = [](int, int, int, int, int) { return ++g_driver.last_texture; };
    g_braxel.tupdate = [](BRAXELTEXTURE, const void* texels, const void*) {
      g_driver.first_texel = *static_cast<const uint16_t*>(texels);
    };
    g_braxel.drawquad = [](auto* a, auto*, auto* c, auto*) { Note(a, c); };
    g_braxel.drawline = Note;
  }

  ~DriverPage() override {
    WINDOW_release();
    EXPECT_EQ(g_driver.locks, 0);
    g_braxel = {};
  }

  // What the runtime's hook leaves when the driver selects the back page.
  static void SelectUnlocked() {
    WINDOW_setback();
    WINDOW_release();
    g_braxel.window(braxel::kBackPage);
    *WINDOW_current() = *WINDOW_back();
  }
};

TEST_F(DriverPage, StaysLockedUntilReleasedAndIsLockedAgainOnRestore) {
  ASSERT_TRUE(WINDOW_setback());
  DRAWSTATE state;
  GRAPH_savestate(&state);
  WINDOW_flip();
  EXPECT_FALSE(WINDOW_back()->pixels);
  GRAPH_restorestate(&state);
  EXPECT_EQ(g_driver.locks, 1);
  GRAPH_plot(1, 1, 7);
  EXPECT_EQ(g_driver.pages[braxel::kBackPage][kWidth + 1], 7);

  GRAPH_clearpages(5);
  EXPECT_THAT(g_driver.pages[braxel::kFrontPage], testing::Each(5));
  EXPECT_THAT(g_driver.pages[braxel::kBackPage], testing::Each(5));
}

TEST_F(DriverPage, ARefusedLockSendsDrawingElsewhere) {
  g_driver.refuses_lock = true;
  EXPECT_FALSE(WINDOW_setscreen());
  WINDOW_clear(5);
  EXPECT_EQ(WINDOW_current()->width, 8);
  EXPECT_THAT(g_driver.pages[braxel::kFrontPage], testing::Each(0));
}

TEST_F(DriverPage, SoftwareDrawingLocksAnUnlockedPageMeanwhile) {
  SelectUnlocked();
  GRAPH_setclip(0, 0, 2, 2);
  WINDOW_clear(1);
  GRAPH_plot(3, 1, 2);
  EXPECT_THAT(g_driver.pages[braxel::kBackPage], ElementsAre(1, 1, 0, 0, 1, 1, 0, 2));
  EXPECT_EQ(GRAPH_getpixel(3, 1), 0u);
  SHAPE* shape = Shape(kShape565, 2, {9, 9});
  SHAPE_grab(shape, 3, 1);
  EXPECT_THAT(PixelsOf(shape), ElementsAre(2, 9));
  EXPECT_TRUE(WINDOW_current()->is_unlocked_page());
}

TEST_F(DriverPage, ShapesGoUpInTilesAndLeaveTheStateAsItWas) {
  SelectUnlocked();
  g_driver.states = {
      {braxel::kTexture, 55}, {braxel::kCull, 2}, {braxel::kBlend, 2}, {braxel::kKeyColour, 9}};
  const auto states = g_driver.states;
  Pixels indices(80, 0);
  indices[64] = 255;
  const SHAPE* shape = Indexed(indices, Pixels(256, 0xFFFF0000));
  SHAPE_draw(shape, 10, 20);
  SHAPE_drawremapped(shape, 10, 20);
  EXPECT_EQ(g_driver.states, states);

  ASSERT_EQ(g_driver.primitives.size(), 4u);
  for (int first : {0, 2}) {
    const Primitive& left = g_driver.primitives[first];
    const Primitive& right = g_driver.primitives[first + 1];
    EXPECT_NE(left.texture, right.texture);
    EXPECT_EQ(left.blend, braxel::kBlendKeyed);
    EXPECT_EQ(left.first_texel, 0xFF00);
    EXPECT_EQ(right.first_texel, 0);
    EXPECT_THAT(
        (std::array{right.first.x, right.first.y, right.last.x, right.last.y, right.last.u}),
        ElementsAre(74, 20, 90, 21, 0.25));
  }
}

TEST_F(DriverPage, PrimitivesAreClippedAndUntextured) {
  SelectUnlocked();
  g_driver.states[braxel::kTexture] = 55;
  GRAPH_line(-4, 1, 12, 1, 7);
  DRV_rect(-2, 0, 4, 8, 7);
  DRV_rect(9, 0, 4, 8, 7);
  DRV_rect(NAN, 0, 4, 8, 7);
  DRV_line(0, NAN, 4, 8, 7);
  DRV_line(0, 5, 4, 5, 7);
  ASSERT_EQ(g_driver.primitives.size(), 2u);
  const Primitive& line = g_driver.primitives[0];
  const Primitive& rect = g_driver.primitives[1];
  EXPECT_EQ(line.texture, 0);
  EXPECT_EQ(rect.texture, 55);
  EXPECT_THAT((std::array{line.first.x, line.first.u, line.last.x}), ElementsAre(0, 0.25, 4));
  EXPECT_THAT((std::array{rect.first.x, rect.first.u, rect.last.y, rect.last.v}),
              ElementsAre(0, 0.5, 2, 0.25));
}

TEST_F(DriverPage, ChoosesTheBestDisplayMode) {
  EXPECT_EQ(DISPLAY_bestmode(640, 480, 16, 2, false), 3);
  EXPECT_EQ(DISPLAY_bestmode(640, 480, 16, 2, true), 2);
  EXPECT_EQ(DISPLAY_bestmode(640, 480, 24, 2, false), 2);
  EXPECT_EQ(DISPLAY_bestmode(640, 480, 16, 3, false), 0);
  EXPECT_EQ(DISPLAY_bestmode(800, 600, 16, 2, false), 0);
}

class RealPage : public DriverTest {
 protected:
  static constexpr uint32_t kGreen = 0xFF00FF00;
  static constexpr uint32_t kYellow = 0xFFFFFF00;

  void SetUp() override {
    DriverTest::SetUp();
    BRAXEL_hookwindow();
    WINDOW_setscreen();
  }

  // Several tiles of colours that four bits hold exactly, with holes.
  static Bytes Pattern() {
    constexpr uint32_t kColours[] = {0xFFFF0000, 0xFF0000FF, 0, 0xFFFFFFFF, 0xFF00FFFF};
    Pixels pixels(150 * 70);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = kColours[(i + i / 150 / 3) % 5];
    return Record(kShape32Bit, 150, 70, pixels);
  }

  // On a locked page the same calls draw in software, and take the page's own colours.
  static std::vector<uint16_t> Drawn(bool locked) {
    const Bytes pattern = Pattern();
    const auto* shape = reinterpret_cast<const SHAPE*>(pattern.data());
    locked ? WINDOW_setback() : g_braxel.window(braxel::kBackPage);
    WINDOW_clear(COLOUR_pack(kGreen));
    SHAPE_draw(shape, -9, -3);
    SHAPE_drawopaque(shape, 200, 10);
    SHAPE_drawblend(shape, 560, 440);
    SHAPE_drawremapped(shape, 10, 100);
    SHAPE_drawscaledkey(shape, 200, 100, 300, 140);
    const uint32_t yellow = locked ? COLOUR_pack(kYellow) : kYellow;
    GRAPH_framerect(700, 300, 20, 260, yellow);
    GRAPH_line(20, 320, 120, 420, yellow);
    GRAPH_line(300, 400, 140, 400, yellow);
    WINDOW_release();
    return Show(locked ? "page_locked" : "page_unlocked").pixels;
  }
};

TEST_P(RealPage, TheDriverDrawsWhatSoftwareDoesWhateverItsState) {
  const std::vector<uint16_t> expected = Drawn(true);
  EXPECT_GT(std::ranges::count(expected, COLOUR_to565(kYellow)), 1000);
  EXPECT_TRUE(Drawn(false) == expected);

  g_braxel.setstate(braxel::kCull, braxel::kCullNormal);
  g_braxel.setstate(braxel::kFilter, 1);
  EXPECT_TRUE(Drawn(false) == expected) << "culled or filtered";

  DTEX_releaseall();
  EXPECT_TRUE(Drawn(false) == expected) << "after the textures were lost";
}

RUN_WITH_EACH_DRIVER(RealPage);

}  // namespace
