#include <gmock/gmock.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <numbers>
#include <numeric>
#include <random>
#include <set>

#include "braxd/rasteriser.h"
#include "platform/clock.h"
#include "platform/clock_wait.h"
#include "platform/display.h"
#include "support/loaded_driver.h"
#include "support/scratch_drive.h"

namespace {

using namespace braxel;
using Pixels = std::vector<uint16_t>;
using testing::Each;
using testing::ElementsAre;

constexpr uint32_t kWhite = 0xFFFFFFFF;

BRAXELVERTEX At(float x, float y, uint32_t colour = kWhite, float u = 0, float v = 0, float z = 0) {
  return {x, y, z, 1, colour, 0, u, v};
}

// A page of 565 or 555 pixels that no drawing gives, a rasteriser on it, and the random numbers of
// what is drawn there: two made from one seed draw the same.
struct SeededPage {
  SeededPage(uint32_t seed, braxd::Rasteriser::Instructions instructions, int format, int width,
             int height)
      : drawing(seed), pixels(width * height, 0x5A5A), rasteriser(instructions) {
    rasteriser.SetTarget({pixels.data(), width * 2, format, width, height});
  }

  // From 0 up to `top`, in thousandths of it.
  float Below(float top) { return top * (drawing() % 1000) / 1000; }

  std::mt19937 drawing;
  Pixels pixels;
  braxd::Rasteriser rasteriser;
};

class Driver : public testing::Test {
 protected:
  static const char* Staged() {
    CopyFromStage("braxd");
    return "braxd\\rastsz";
  }

  void Quad(float x, float y, float side, uint32_t colour = kWhite, float z = 0, float uv = 1) {
    const BRAXELVERTEX corners[] = {At(x, y, colour, 0, 0, z), At(x + side, y, colour, uv, 0, z),
                                    At(x + side, y + side, colour, uv, uv, z),
                                    At(x, y + side, colour, 0, uv, z)};
    driver.drawquadmesh(1, corners, nullptr);
  }

  void Bind(int side, int format, const void* texels, int mips = 0, const void* palette = nullptr) {
    const BRAXELTEXTURE texture = driver.talloc(side, side, format, PALETTE_RGB_888, mips);
    ASSERT_NE(texture, 0);
    driver.tupdate(texture, texels, palette);
    driver.settexture(texture);
  }

  Pixels Read(int x, int y, int width, int height = 1) {
    Pixels pixels(width * height);
    EXPECT_TRUE(driver.readrect(x, y, width, height, pixels.data()));
    return pixels;
  }

  LoadedDriver driver{Staged()};
};

TEST_F(Driver, AFanOfThinTrianglesCoversEveryPixelOnce) {
  constexpr int kSlices = 720;
  driver.setstate(kAdditive, 1);
  for (const float centre : {320.5f, 100.f, 211.37f}) {
    std::vector fan = {At(centre, centre, 0xFF000008)};
    for (int i = 0; i <= kSlices; ++i) {
      const double angle = i % kSlices * 2 * std::numbers::pi / kSlices;
      fan.push_back(At(centre + 900 * std::cos(angle), centre + 900 * std::sin(angle), 0xFF000008));
    }
    driver.clearwindow();
    driver.drawtrifan(kSlices, fan.data(), nullptr);
    EXPECT_EQ(std::ranges::count(Read(0, 0, 640, 480), 1), 640 * 480) << centre;
  }
}

TEST_F(Driver, AOneToOneQuadCopiesTexelsExactlyAndWraps) {
  Pixels texels(256 * 256);
  std::iota(texels.begin(), texels.end(), 0);
  Bind(256, TEXTURE_RGB_565, texels.data());
  for (const int filter : {0, 1}) {
    driver.setstate(kFilter, filter);
    driver.clearwindow();
    Quad(-129, -33, 512, kWhite, 0, 2);
    EXPECT_TRUE(Read(127, 223, 256, 256) == texels) << filter;
    EXPECT_EQ(Read(383, 300, 1)[0], 0);
  }
}

TEST_F(Driver, BlendModesCombineTexelVertexAndPage) {
  const uint16_t texels[] = {0xFF00, 0x0F00, 0x8F00, 0xFFFF};  // red: solid, clear, half; white
  Bind(2, TEXTURE_ARGB_4444, texels);
  driver.setstate(kClearColour, 0xFF0000FF);
  const struct {
    int blend, additive;
    uint32_t colour;
    Pixels expected;
  } cases[] = {
      {kBlendOpaque, 0, 0x00FFFFFF, {0xF800, 0xF800, 0xF800, 0xFFFF}},
      {kBlendKeyed, 0, 0xFF80FF00, {0x8000, 0x001F, 0x8000, 0x87E0}},
      {kBlendAlpha, 0, kWhite, {0xF800, 0x001F, 0x880E, 0xFFFF}},
      {kBlendAlpha, 0, 0x80FFFFFF, {0x800F, 0x001F, 0x4017, 0x841F}},
      {kBlendOpaque, 1, kWhite, {0xF81F, 0x001F, 0x881F, 0xFFFF}},
  };
  for (const auto& [blend, additive, colour, expected] : cases) {
    driver.setstate(kBlend, blend);
    driver.setstate(kAdditive, additive);
    driver.clearwindow();
    Quad(638, 478, 2, colour);
    EXPECT_EQ(Read(638, 478, 2, 2), expected) << blend << ' ' << std::hex << colour;
  }
}

TEST_F(Driver, MeshesTakeTheirCornersThroughTheIndicesOrInTurn) {
  constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF;
  constexpr uint16_t kRed565 = 0xF800, kBlue565 = 0x001F;
  // A red square and a blue one to its right.
  const BRAXELVERTEX corners[] = {At(0, 0, kRed),  At(2, 0, kRed),  At(2, 2, kRed),
                                  At(0, 2, kRed),  At(2, 0, kBlue), At(4, 0, kBlue),
                                  At(4, 2, kBlue), At(2, 2, kBlue)};
  const int blue_quad[] = {4, 5, 6, 7};
  const int blue_triangles[] = {4, 5, 6, 4, 6, 7};
  const BRAXELVERTEX triangles[] = {corners[0], corners[1], corners[2], corners[0],
                                    corners[2], corners[3], corners[4], corners[5],
                                    corners[6], corners[4], corners[6], corners[7]};
  const Pixels both = {kRed565, kRed565, kBlue565, kBlue565, kRed565, kRed565, kBlue565, kBlue565};
  const Pixels blue = {0, 0, kBlue565, kBlue565, 0, 0, kBlue565, kBlue565};
  const Pixels clipped = {kRed565, kRed565, kBlue565, 0, kRed565, kRed565, kBlue565, 0};
  const struct {
    const char* name;
    std::function<void()> draw;
    const Pixels& expected;
  } cases[] = {
      {"quads in turn", [&] { driver.drawquadmesh(2, corners, nullptr); }, both},
      {"indexed quad", [&] { driver.drawquadmesh(1, corners, blue_quad); }, blue},
      {"indexed triangles", [&] { driver.drawtrimesh(2, corners, blue_triangles); }, blue},
      {"triangles in turn", [&] { driver.drawtrimesh(4, triangles, nullptr); }, both},
      // A mesh keeps within the clip rectangle set last.
      {"clipped triangles",
       [&] {
         driver.clip(0, 0, 3, 2);
         driver.drawtrimesh(4, triangles, nullptr);
         driver.clip(0, 0, 640, 480);
       },
       clipped},
  };
  for (const auto& [name, draw, expected] : cases) {
    driver.clearwindow();
    draw();
    EXPECT_EQ(Read(0, 0, 4, 2), expected) << name;
  }
}

TEST_F(Driver, DepthAndCullingDecideWhatIsDrawn) {
  const struct {
    int state, value;
    float z;
    bool drawn;
  } cases[] = {{kDepthTest, kDepthLessOrEqual, 0.5f, true},
               {kDepthTest, kDepthLessOrEqual, 0.6f, false},
               {kDepthTest, kDepthLess, 0.5f, false},
               {kDepthTest, kDepthAlways, 0.6f, true},
               {kDepthBias, 1, 0.5f, false},
               {kDepthBias2, -8, 0.5001f, true},
               {kDepthBuffer, 0, 0.6f, true},
               {kCull, kCullNormal, 0.4f, false},
               {kCull, kCullReversed, 0.4f, true}};
  driver.setstate(kDepthBuffer, 1);
  // Untextured, and then with a texture of white texels, which takes the vertices' colours.
  const Pixels white(8 * 8, 0xFFFF);
  for (const bool textured : {false, true}) {
    if (textured) Bind(8, TEXTURE_RGB_565, white.data());
    for (const auto& [state, value, z, drawn] : cases) {
      driver.clearwindow();
      Quad(0, 0, 4, 0xFF0000FF, 0.5f);
      const intptr_t before = driver.getstate(state);
      driver.setstate(state, value);
      Quad(0, 0, 4, kWhite, z);
      driver.setstate(state, before);
      EXPECT_THAT(Read(0, 0, 4, 4), Each(drawn ? 0xFFFF : 0x001F))
          << state << '=' << value << (textured ? " textured" : "");
    }
  }
}

TEST_F(Driver, AStateReadsBackWhatWasSetAndNothingBefore) {
  const int codes[] = {kDepthBias, kFog, 1023, 1024, kTextureCombine + kSecondUnit, -5};
  for (const int code : codes) EXPECT_EQ(driver.getstate(code), 0) << code;
  EXPECT_EQ(driver.getstate(kDepthWrite), 1);
  for (const int code : codes) {
    ASSERT_TRUE(driver.setstate(code, code * 3 + 1)) << code;
    EXPECT_EQ(driver.getstate(code), code * 3 + 1) << code;
  }
  for (const int code : codes) EXPECT_EQ(driver.getstate(code), code * 3 + 1) << code;
}
// Handles are given in turn and never again: one that was freed, or given before a reset, binds
// nothing and takes no texels, while the others keep their own textures.
TEST_F(Driver, AHandleBindsItsOwnTextureUntilItIsFreedOrTheTexturesAreReset) {
  const auto solid = [&](uint16_t texel) {
    const uint16_t texels[] = {texel, texel, texel, texel};
    const BRAXELTEXTURE handle = driver.talloc(2, 2, TEXTURE_RGB_565, PALETTE_NONE, 0);
    driver.tupdate(handle, texels, nullptr);
    return handle;
  };
  const auto drawn = [&](BRAXELTEXTURE handle) {
    driver.settexture(handle);
    driver.clearwindow();
    Quad(10, 10, 2);
    return Read(10, 10, 1)[0];
  };
  constexpr uint16_t kUntextured = 0xFFFF;
  const BRAXELTEXTURE red = solid(0xF800), green = solid(0x07E0), blue = solid(0x001F);
  EXPECT_GT(red, kLastTextureId);
  driver.tfree(green);
  const uint16_t grey[] = {0x8410, 0x8410, 0x8410, 0x8410};
  driver.tupdate(green, grey, nullptr);
  EXPECT_EQ(drawn(blue), 0x001F);
  EXPECT_EQ(drawn(green), kUntextured);
  EXPECT_EQ(drawn(red), 0xF800);
  EXPECT_EQ(drawn(kLastTextureId), kUntextured);

  driver.treset();
  const BRAXELTEXTURE yellow = solid(0xFFE0);
  EXPECT_GT(yellow, blue);
  for (const BRAXELTEXTURE before : {red, blue}) EXPECT_EQ(drawn(before), kUntextured) << before;
  EXPECT_EQ(drawn(yellow), 0xFFE0);
}

TEST_F(Driver, TexturesFollowPerspectiveAndShrinkThroughTheirLevels) {
  // The right end is three times as far away, so the texture's middle shows at three quarters.
  const uint16_t halves[] = {1, 2, 1, 2};
  Bind(2, TEXTURE_RGB_565, halves);
  BRAXELVERTEX wall[] = {At(0, 0), At(400, 0, kWhite, 1), At(400, 9, kWhite, 1), At(0, 9)};
  wall[1].rhw = wall[2].rhw = 1.0f / 3;
  driver.drawquadmesh(1, wall, nullptr);
  EXPECT_THAT(Read(299, 4, 2), ElementsAre(1, 2));

  Pixels levels;
  for (int level = 0; level < 3; ++level) levels.insert(levels.end(), 1024 >> 2 * level, level + 1);
  Bind(32, TEXTURE_RGB_565, levels.data(), 2);
  const auto level_at = [&](float side) {
    Quad(0, 0, side);
    return Read(0, 0, 1)[0] - 1;
  };
  EXPECT_THAT((std::array{level_at(64), level_at(32), level_at(16), level_at(8), level_at(2)}),
              ElementsAre(0, 0, 1, 2, 2));
  // A wall whose far side is a little farther lies on one level throughout, as it does flat.
  const auto levels_in_perspective = [&](float side) {
    BRAXELVERTEX wall[] = {At(0, 0), At(side, 0, kWhite, 1), At(side, side, kWhite, 1, 1),
                           At(0, side, kWhite, 0, 1)};
    wall[1].rhw = wall[2].rhw = 0.9f;
    driver.drawquadmesh(1, wall, nullptr);
    Pixels row = Read(0, static_cast<int>(side / 2), static_cast<int>(side));
    for (uint16_t& pixel : row) pixel -= 1;
    return std::set<uint16_t>(row.begin(), row.end());
  };
  for (const auto& [side, level] : {std::pair{64.0f, 0}, {16.0f, 1}, {8.0f, 2}})
    EXPECT_THAT(levels_in_perspective(side), ElementsAre(level)) << side;
  driver.setstate(kMipBias, std::bit_cast<uint32_t>(-1.0f));
  EXPECT_EQ(level_at(8), 1);

  // A floor running away from the eye, a pixel's texels growing from one at its near edge to
  // sixty-four at its far one, goes through every level, each pixel on its own.
  driver.setstate(kMipBias, 0);
  BRAXELVERTEX floor[] = {At(0, 0, kWhite, 0, 0), At(64, 0, kWhite, 16, 0),
                          At(64, 32, kWhite, 16, 1), At(0, 32, kWhite, 0, 1)};
  floor[1].rhw = floor[2].rhw = 1.0f / 8;
  driver.drawquadmesh(1, floor, nullptr);
  Pixels row = Read(0, 0, 64);
  for (uint16_t& pixel : row) pixel -= 1;
  EXPECT_TRUE(std::ranges::is_sorted(row)) << testing::PrintToString(row);
  EXPECT_EQ(row.front(), 0);
  EXPECT_EQ(row.back(), 2);
}

TEST_F(Driver, LinesLeaveOutTheirEndAndAreClipped) {
  const BRAXELVERTEX ends[] = {At(1, 0), At(3, 0), At(3, 1), At(1, 1), At(0, -1e6), At(0, 1e6)};
  driver.clip(0, 0, 640, 2);
  driver.drawlinemesh(3, ends, nullptr);
  constexpr int o = 0xFFFF;
  EXPECT_THAT(Read(0, 0, 4, 3), ElementsAre(o, o, o, 0, o, 0, o, o, 0, 0, 0, 0));
}

TEST_F(Driver, TheSoftwareDriverDrawsIndexedTexelsIntoACallersTarget) {
  const uint8_t indexes[] = {1, 255, 2, 1};
  const uint32_t palette[256] = {0, 0xFF0000, 0x00FF00};
  Bind(2, TEXTURE_INDEX_8, indexes, 0, palette);
  Pixels pixels(2 * 4, 7);
  const BRAXELLOCK target = {pixels.data(), 4, TEXTURE_RGB_555, 2, 4};
  ASSERT_TRUE(driver.setstate(kTarget, reinterpret_cast<intptr_t>(&target)));
  driver.setstate(kSoftResolution, kDoubledRows);
  driver.setstate(kBlend, kBlendOpaque);
  Quad(0, 0, 2);
  EXPECT_THAT(pixels, ElementsAre(0x7C00, 7, 0x7C00, 7, 0x03E0, 0x7C00, 0x03E0, 0x7C00));

  LoadedDriver card("braxd\\rastd6z");
  EXPECT_EQ(card.talloc(2, 2, TEXTURE_INDEX_8, PALETTE_RGB_888, 0), 0);
  EXPECT_FALSE(card.setstate(kTarget, reinterpret_cast<intptr_t>(&target)));
}

TEST_F(Driver, FlipsPagesAndRunsOutOfTextureMemory) {
  EXPECT_FALSE(driver.setvideomode(4, 2, 1));
  ASSERT_TRUE(driver.setvideomode(2, 3, 1));
  driver.setstate(kClearColour, 0xFF000040);
  driver.setstate(kGamma, std::bit_cast<uint32_t>(2.0f));
  driver.clearwindow();
  driver.pageflip();
  EXPECT_EQ(platform::ShownFrame().at(799, 599), 16);
  EXPECT_EQ(Read(799, 599, 1)[0], 0);
  driver.window(kFrontPage);
  EXPECT_EQ(Read(799, 599, 1)[0], 8);
  uint16_t two[2];
  EXPECT_FALSE(driver.readrect(799, 599, 2, 1, two));

  int count = 0;
  while (driver.talloc(512, 512, TEXTURE_RGB_565, PALETTE_NONE, 0)) ++count;
  EXPECT_EQ(count, 64);
  driver.treset();
  EXPECT_NE(driver.talloc(512, 512, TEXTURE_RGB_565, PALETTE_NONE, 0), 0);
}

// Random states and vertices, a few of them wild, on a target whose memory ends with its pixels,
// drawn as triangles, lines, points, quads and meshes.
// A third of the triangles are of one colour, often white, and the textures have broad clear
// stripes, as the people in the stands have; one of them has a single level.
Pixels DrawNoise(braxd::Rasteriser::Instructions instructions) {
  std::mt19937 random(7);
  const auto number = [&](float range) {
    constexpr float kWild[] = {NAN, INFINITY, -INFINITY, 3e38f, -1e12f, 1e-40f, 0};
    return random() % 60 ? range * (random() % 1400 / 1000.f - 0.2f) : kWild[random() % 7];
  };
  const auto vertex = [&] {
    return BRAXELVERTEX{number(67),         number(45), number(1), number(1),
                        uint32_t(random()), 0,          number(3), number(3)};
  };
  Pixels texels(32 * 16 * 2), pixels(67 * 45), history;
  std::ranges::generate(texels, std::ref(random));
  for (size_t i = 0; i < texels.size(); ++i)
    if (i % 32 < 12) texels[i] &= 0x0FFF;
  braxd::Texture texture(32, 16, TEXTURE_ARGB_4444, PALETTE_NONE, 9);
  texture.Update(texels.data(), nullptr);
  braxd::Texture single(32, 16, TEXTURE_ARGB_4444, PALETTE_NONE, 0);
  single.Update(texels.data(), nullptr);
  const braxd::Texture* const textures[] = {&texture, &texture, &single, nullptr};

  braxd::Rasteriser rasteriser(instructions);
  rasteriser.SetTarget({pixels.data(), 67 * 2, TEXTURE_RGB_565, 67, 45});
  for (int i = 0; i < 3000; ++i) {
    rasteriser.state = {.texture = textures[random() % 4],
                        .blend = Blend(random() % 3),
                        .additive = random() % 5 == 0,
                        .filter = random() % 2 == 0,
                        .depth_buffer = random() % 2 == 0};
    BRAXELVERTEX a = vertex(), b = vertex(), c = vertex();
    if (random() % 3 == 0) a.colour = b.colour = c.colour = random() % 2 ? a.colour : kWhite;
    rasteriser.Triangle(a, b, c);
    rasteriser.Line(a, c);
    rasteriser.Point(b);
    // A quad: most often a parallelogram on the screen whose fourth corner lies on the planes of
    // the other three, as a flat quad seen in perspective does.
    BRAXELVERTEX d = vertex();
    if (random() % 3) {
      const auto opposite = [&](float BRAXELVERTEX::*field) {
        return a.*field + c.*field - b.*field;
      };
      d.x = opposite(&BRAXELVERTEX::x), d.y = opposite(&BRAXELVERTEX::y);
      d.rhw = opposite(&BRAXELVERTEX::rhw);
      for (float BRAXELVERTEX::*field : {&BRAXELVERTEX::z, &BRAXELVERTEX::u, &BRAXELVERTEX::v})
        d.*field = (a.*field * a.rhw + c.*field * c.rhw - b.*field * b.rhw) / d.rhw;
      if (random() % 2) d.colour = a.colour = b.colour = c.colour;
    }
    rasteriser.Quad(a, b, c, d);
    // And as meshes, in turn and through indices.
    const BRAXELVERTEX mesh[] = {a, c, d, d, b, a};
    const int backwards[] = {5, 4, 3};
    rasteriser.Triangles(2, mesh, nullptr);
    rasteriser.Triangles(1, mesh, backwards);
    if (i % 30 != 29) continue;
    history.insert(history.end(), pixels.begin(), pixels.end());
    rasteriser.Clear(random());
  }
  return history;
}

// A picture drawn one texel to a pixel, with eight solid texels to a run or a clear one among
// them, and the same picture mirrored and drawn backwards: every way gives the same pixels.
// The display shows a flipped page where it lies, and goes on showing it as it was flipped while
// the next page is drawn, while the front page is drawn on until it is flushed, and once the pages
// are gone.
TEST_F(Driver, AFlippedPageStaysShownAsItWasUntilTheFrontIsFlushed) {
  constexpr uint16_t kRed = 0xF800, kGreen = 0x07E0, kBlue = 0x001F;
  const auto shown = [] { return platform::ShownFrame().pixels; };
  const auto clear = [&](uint32_t colour) {
    driver.setstate(kClearColour, colour);
    driver.clearwindow();
  };
  ASSERT_TRUE(driver.setvideomode(1, 2, 1));
  clear(0xFFFF0000);
  driver.pageflip();
  EXPECT_THAT(shown(), Each(kRed));
  clear(0xFF0000FF);
  EXPECT_THAT(shown(), Each(kRed)) << "the back page drawn";
  driver.window(kFrontPage);
  clear(0xFF00FF00);
  EXPECT_THAT(shown(), Each(kRed)) << "the front page drawn";
  driver.flushwindow();
  EXPECT_THAT(shown(), Each(kGreen));

  driver.window(kBackPage);
  driver.pageflip();
  EXPECT_THAT(shown(), Each(kBlue));
  driver.restore();
  EXPECT_THAT(shown(), Each(kBlue)) << "the pages given back";
}

// The clock stands still; each time a flip sleeps, the clock steps a millisecond on.
TEST_F(Driver, AFlipWaitsForTheVerticalBlankUnlessVerticalSyncIsOff) {
  LoadedDriver card("braxd\\rastd6z");
  int sleeps = 0;
  platform::SetClockSpeed(0);
  platform::SetSleepStep([&] {
    ++sleeps;
    platform::StepClock(1);
  });
  for (LoadedDriver* each : {&driver, &card}) {
    ASSERT_TRUE(each->setvideomode(1, 2, 1));
    EXPECT_EQ(each->getstate(kVerticalSync), 1);
    sleeps = 0;
    each->pageflip();
    EXPECT_GT(sleeps, 0);
    EXPECT_LT(platform::RefreshPhase(), 0.1) << "the flip returns at the vertical blank";
    platform::StepClock(2);
    EXPECT_TRUE(each->setstate(kVerticalSync, 0));
    const platform::Nanoseconds before = platform::Now();
    sleeps = 0;
    each->pageflip();
    EXPECT_EQ(sleeps, 0);
    EXPECT_EQ(platform::Now(), before);
  }
  platform::SetSleepStep({});
  platform::SetClockSpeed(1);
}

TEST(Rasteriser, AOneToOneCopyGivesThePixelsThatTexelsReadOneByOneGive) {
  constexpr int kWidth = 32, kHeight = 4;
  std::mt19937 random(11);
  Pixels picture(kWidth * kHeight), mirrored(picture.size());
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      uint16_t& texel = picture[y * kWidth + x];
      texel = y == 1 ? picture[x] : random() | 0xF000;
      if (y == 1 && x % 8 == 7) texel &= 0x8FFF;  // the solid row again, but for one half-clear
      if (y == 2 && x % 3 == 0) texel &= 0x0FFF;  // clear ones, which leave the page alone
      if (y == 3) texel &= 0x7FFF;
    }
    std::reverse_copy(picture.begin() + y * kWidth, picture.begin() + (y + 1) * kWidth,
                      mirrored.begin() + y * kWidth);
  }
  const auto draw = [&](const Pixels& texels, float left_u, float right_u, uint32_t colour,
                        braxd::Rasteriser::Instructions instructions) {
    braxd::Texture texture(kWidth, kHeight, TEXTURE_ARGB_4444, PALETTE_NONE, 0);
    texture.Update(texels.data(), nullptr);
    Pixels pixels(40 * 8);
    std::ranges::generate(pixels, std::ref(random));
    braxd::Rasteriser rasteriser(instructions);
    rasteriser.SetTarget({pixels.data(), 40 * 2, TEXTURE_RGB_565, 40, 8});
    rasteriser.state = {.texture = &texture, .blend = kBlendAlpha};
    const BRAXELVERTEX corners[] = {
        At(3, 2, colour, left_u, 0), At(3 + kWidth, 2, colour, right_u, 0),
        At(3 + kWidth, 2 + kHeight, colour, right_u, 1), At(3, 2 + kHeight, colour, left_u, 1)};
    rasteriser.Triangle(corners[0], corners[1], corners[2]);
    rasteriser.Triangle(corners[0], corners[2], corners[3]);
    return pixels;
  };
  for (const auto instructions :
       {braxd::Rasteriser::Instructions::kBest, braxd::Rasteriser::Instructions::kPortable}) {
    for (const uint32_t colour : {kWhite, 0xFFC08040}) {
      const auto seed = random();
      random.seed(seed);
      const Pixels forwards = draw(picture, 0, 1, colour, instructions);
      random.seed(seed);
      const Pixels backwards = draw(mirrored, 1, 0, colour, instructions);
      EXPECT_TRUE(forwards == backwards) << std::hex << colour;
      // A solid texel covers the page alike, whether its run holds a clearer one or not.
      for (int x = 0; x < kWidth; ++x) {
        if (x % 8 != 7) {
          EXPECT_EQ(forwards[2 * 40 + 3 + x], forwards[3 * 40 + 3 + x]) << x;
        }
      }
    }
  }
}

// Runs of a flat colour of every length from one pixel to a few groups of eight, from every
// column, many up to the page's last one, on both kinds of page: each covers its own pixels and
// leaves the rest of the row alone.
TEST(Rasteriser, AFlatColourCoversItsRunsExactly) {
  constexpr int kWidth = 40;
  const struct {
    int format;
    uint16_t red;
  } pages[] = {{TEXTURE_RGB_565, 0xF800}, {TEXTURE_RGB_555, 0x7C00}};
  for (const auto instructions :
       {braxd::Rasteriser::Instructions::kBest, braxd::Rasteriser::Instructions::kPortable}) {
    for (const auto& [format, red] : pages) {
      Pixels row(kWidth);
      braxd::Rasteriser rasteriser(instructions);
      rasteriser.SetTarget({row.data(), kWidth * 2, format, kWidth, 1});
      rasteriser.state = {.blend = kBlendOpaque};
      for (int left = 0; left < kWidth; ++left) {
        for (int right = left + 1; right <= kWidth; ++right) {
          std::ranges::fill(row, 0x1234);
          const BRAXELVERTEX a = At(left, 0, 0xFFFF0000), b = At(right, 0, 0xFFFF0000),
                             c = At(right, 1, 0xFFFF0000), d = At(left, 1, 0xFFFF0000);
          rasteriser.Triangle(a, b, c);
          rasteriser.Triangle(a, c, d);
          int wrong = 0;
          for (int x = 0; x < kWidth; ++x)
            wrong += row[x] != (x >= left && x < right ? red : 0x1234);
          EXPECT_EQ(wrong, 0) << left << ".." << right;
        }
      }
    }
  }
}

// Whether a triangle covers the centre of pixel (x, y), worked out in whole 256ths of a pixel:
// a row takes the centres from its left edge up to its right one, and the rows run from the top
// corner down to the bottom one, each range including its start and leaving out its end.
bool Covers(const BRAXELVERTEX (&corners)[3], int x, int y) {
  struct Corner {
    int64_t x, y;
  } c[3];
  for (int i = 0; i < 3; ++i)
    c[i] = {std::lround(corners[i].x * 256), std::lround(corners[i].y * 256)};
  if ((c[1].x - c[0].x) * (c[2].y - c[0].y) == (c[2].x - c[0].x) * (c[1].y - c[0].y)) return false;
  std::ranges::sort(c, {}, &Corner::y);
  const int64_t cx = x * 256 + 128, cy = y * 256 + 128;
  if (cy < c[0].y || cy >= c[2].y) return false;
  // At or after the edge from `upper` to `lower` on the centre's row.
  const auto after = [&](Corner upper, Corner lower) {
    return (cx - upper.x) * (lower.y - upper.y) >= (cy - upper.y) * (lower.x - upper.x);
  };
  const bool upper_half = cy < c[1].y;
  return after(c[0], c[2]) != (upper_half ? after(c[0], c[1]) : after(c[1], c[2]));
}

// Small triangles with corners on 256ths of a pixel, many on quarter pixels so that centres lie on
// their edges, some reaching past the target's sides or the clip rectangle, through both
// instruction sets.
class Coverage : public testing::TestWithParam<braxd::Rasteriser::Instructions> {
 protected:
  static constexpr int kWidth = 40, kHeight = 30;
  static constexpr Cull kCulls[] = {kCullNone, kCullNormal, kCullReversed};
  static constexpr braxd::ClipRect kClip{3, 5, 31, 22};

  // From 0 up to `range`, on 256ths of a pixel, half the time on quarter pixels.
  static float Coordinate(std::mt19937& random, int range) {
    const int step = random() % 2 ? 64 : 1;
    return static_cast<float>(random() % (range * 256 / step) * step) / 256;
  }

  // A picture of the coverage tests' size, and a rasteriser of the instructions asked for that
  // draws into it.
  struct Target {
    Pixels pixels = Pixels(kWidth * kHeight);
    braxd::Rasteriser rasteriser;
    explicit Target(braxd::Rasteriser::Instructions instructions) : rasteriser(instructions) {
      rasteriser.SetTarget({pixels.data(), kWidth * 2, TEXTURE_RGB_565, kWidth, kHeight});
    }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;
  };
};

TEST_P(Coverage, ATriangleCoversTheCentresThatWholeNumbersPutInsideIt) {
  std::mt19937 random(3);
  const auto coordinate = [&](int range) { return Coordinate(random, range) - 6; };
  Target target(GetParam());
  Pixels& pixels = target.pixels;
  braxd::Rasteriser& rasteriser = target.rasteriser;
  rasteriser.state = {.blend = kBlendOpaque};
  for (int i = 0; i < 3000; ++i) {
    const int reach = i % 3 ? 12 : kWidth + 12;
    const float x = coordinate(kWidth), y = coordinate(kHeight);
    const BRAXELVERTEX corners[] = {At(x + coordinate(reach), y + coordinate(reach)),
                                    At(x + coordinate(reach), y + coordinate(reach)),
                                    At(x + coordinate(reach), y + coordinate(reach))};
    const braxd::ClipRect clip = i % 4 ? braxd::kUnclipped : kClip;
    rasteriser.clip = clip;
    std::ranges::fill(pixels, 0);
    rasteriser.Triangle(corners[0], corners[1], corners[2]);
    for (int row = 0; row < kHeight; ++row) {
      for (int column = 0; column < kWidth; ++column) {
        const bool clipped =
            column < clip.left || column >= clip.right || row < clip.top || row >= clip.bottom;
        ASSERT_EQ(pixels[row * kWidth + column] != 0, !clipped && Covers(corners, column, row))
            << i << ": pixel " << column << ", " << row;
      }
    }
  }
}

// Quads with corners on 256ths of a pixel, convex or not, some with a corner twice, some reaching
// past the target's sides or the clip rectangle, facing either way: each covers what its triangles
// (a, b, c) and (a, c, d) cover together, drawn one after the other.
TEST_P(Coverage, AQuadCoversWhatItsHalvesCover) {
  std::mt19937 random(5);
  const auto coordinate = [&](int range) { return Coordinate(random, range); };
  Target whole(GetParam()), parts(GetParam());
  Pixels &quad = whole.pixels, &halves = parts.pixels;
  braxd::Rasteriser &one = whole.rasteriser, &two = parts.rasteriser;
  for (int i = 0; i < 4000; ++i) {
    const int reach = i % 3 ? 14 : kWidth + 12;
    const float x = coordinate(kWidth) - 6, y = coordinate(kHeight) - 6;
    BRAXELVERTEX corners[4];
    for (BRAXELVERTEX& corner : corners) corner = At(x + coordinate(reach), y + coordinate(reach));
    if (i % 2) {
      // Turned in order about their middle, which makes most of them convex.
      const auto angle = [&](const BRAXELVERTEX& corner) {
        return std::atan2(corner.y - y - reach / 2.0f, corner.x - x - reach / 2.0f);
      };
      std::ranges::sort(corners, {}, angle);
    }
    if (i % 17 == 0) corners[2] = corners[1];
    one.state = two.state = {.cull = kCulls[i % 3], .blend = kBlendOpaque};
    one.clip = two.clip = i % 4 ? braxd::kUnclipped : kClip;
    std::ranges::fill(quad, 0);
    std::ranges::fill(halves, 0);
    one.Quad(corners[0], corners[1], corners[2], corners[3]);
    two.Triangle(corners[0], corners[1], corners[2]);
    two.Triangle(corners[0], corners[2], corners[3]);
    ASSERT_TRUE(quad == halves) << i;
  }
}

// Meshes of up to 80 triangles, most of them a pixel or two across or thin slivers with centres
// in their box, others large, reaching past the clip rectangle or lying far off, each triangle of
// its own colour, facing either way under each culling: a mesh, with indices or in turn, draws
// what its triangles draw one by one, in its order.
TEST_P(Coverage, AMeshDrawsWhatItsTrianglesDrawOneByOne) {
  std::mt19937 random(9);
  const auto coordinate = [&](int range) { return Coordinate(random, range); };
  Target together(GetParam()), apart(GetParam());
  Pixels &mesh = together.pixels, &single = apart.pixels;
  braxd::Rasteriser &one = together.rasteriser, &other = apart.rasteriser;
  for (int i = 0; i < 300; ++i) {
    const int count = random() % 81;
    std::vector<BRAXELVERTEX> vertices(3 * count);
    for (int first = 0; first < 3 * count; first += 3) {
      const int reach = random() % 8 ? 3 : kWidth + 12;
      const float x = coordinate(kWidth + 4) - 6, y = coordinate(kHeight + 4) - 6;
      const uint32_t colour = random() | 0xFF000000;
      for (int corner = 0; corner < 3; ++corner)
        vertices[first + corner] = At(x + coordinate(reach), y + coordinate(reach), colour);
      if (random() % 4 == 0) {
        // A sliver: the third corner near the line through the first two.
        const float along = coordinate(2) / 2;
        BRAXELVERTEX& third = vertices[first + 2];
        third.x = vertices[first].x + (vertices[first + 1].x - vertices[first].x) * along;
        third.y = vertices[first].y + (vertices[first + 1].y - vertices[first].y) * along +
                  (random() % 2 ? 0.25f : 0);
      }
      if (random() % 40 == 0) vertices[first + random() % 3].x += 70000;  // beyond exact rows
    }
    std::vector<int> indices(vertices.size());
    std::iota(indices.begin(), indices.end(), 0);
    std::ranges::shuffle(indices, random);
    std::vector<BRAXELVERTEX> listed(vertices.size());
    for (size_t at = 0; at < indices.size(); ++at) listed[indices[at]] = vertices[at];
    one.state = other.state = {.cull = kCulls[i % 3], .blend = kBlendOpaque};
    one.clip = other.clip = i % 4 ? braxd::kUnclipped : kClip;
    std::ranges::fill(single, 0);
    for (int first = 0; first < 3 * count; first += 3)
      other.Triangle(vertices[first], vertices[first + 1], vertices[first + 2]);
    std::ranges::fill(mesh, 0);
    one.Triangles(count, vertices.data(), nullptr);
    ASSERT_TRUE(mesh == single) << i << ", in turn";
    std::ranges::fill(mesh, 0);
    one.Triangles(count, listed.data(), indices.data());
    ASSERT_TRUE(mesh == single) << i << ", through indices";
  }
}

INSTANTIATE_TEST_SUITE_P(Rasteriser, Coverage,
                         testing::Values(braxd::Rasteriser::Instructions::kBest,
                                         braxd::Rasteriser::Instructions::kPortable));

// Rectangles turned away from the eye, filtered from a texture and tested against depth: each
// gives the pixels of its halves but for the rounding of their planes, the same pixels drawn and
// none more than a step of a channel away. With one of its fourth corner's values moved off the
// plane of the other three, or given a colour of its own, it gives its halves' pixels exactly.
TEST(Rasteriser, AFlatQuadHasItsHalvesPlanesAndAnyOtherIsDrawnAsItsHalves) {
  constexpr int kWidth = 64, kHeight = 48;
  std::mt19937 random(17);
  // A picture that changes by a step or a few from a texel to the next, also where it wraps, so
  // that texture coordinates a little apart give colours a little apart. Every texel has some
  // red, so every pixel drawn does too.
  Pixels texels(16 * 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const int across = x < 8 ? x : 15 - x, down = y < 8 ? y : 15 - y;
      texels[y * 16 + x] = (8 + 2 * across) << 11 | (16 + 4 * down) << 5 | (8 + across + down);
    }
  }
  braxd::Texture texture(16, 16, TEXTURE_RGB_565, PALETTE_NONE, 0);
  texture.Update(texels.data(), nullptr);
  const std::function<void(BRAXELVERTEX&)> kOffThePlane[] = {
      [](BRAXELVERTEX& v) { v.rhw *= 1.05f; }, [](BRAXELVERTEX& v) { v.z += 0.05f; },
      [](BRAXELVERTEX& v) { v.u += 0.1f; }, [](BRAXELVERTEX& v) { v.v -= 0.1f; },
      [](BRAXELVERTEX& v) { v.colour = 0xFFC08040; }};
  for (const auto instructions :
       {braxd::Rasteriser::Instructions::kBest, braxd::Rasteriser::Instructions::kPortable}) {
    const auto draw = [&](const BRAXELVERTEX(&corners)[4], bool as_quad) {
      Pixels pixels(kWidth * kHeight);
      braxd::Rasteriser rasteriser(instructions);
      rasteriser.SetTarget({pixels.data(), kWidth * 2, TEXTURE_RGB_565, kWidth, kHeight});
      rasteriser.state = {.texture = &texture, .filter = true, .depth_buffer = true};
      rasteriser.Clear(0);
      if (as_quad) {
        rasteriser.Quad(corners[0], corners[1], corners[2], corners[3]);
      } else {
        rasteriser.Triangle(corners[0], corners[1], corners[2]);
        rasteriser.Triangle(corners[0], corners[2], corners[3]);
      }
      return pixels;
    };
    for (int i = 0; i < 300; ++i) {
      const auto uniform = [&](float low, float high) {
        return low + (high - low) * static_cast<float>(random() % 10000) / 10000;
      };
      // The left edge at one depth and the right at another, seen from the origin.
      const float left = uniform(-2, 1), right = left + uniform(0.3f, 2);
      const float top = uniform(-1.5f, 0.5f), bottom = top + uniform(0.3f, 1.5f);
      const float near = uniform(2, 4), far = near + uniform(-1, 3), repeats = uniform(0.5f, 3);
      const auto corner = [&](float x, float y, float depth, float u, float v) {
        return BRAXELVERTEX{
            32 + 24 * x / depth, 24 + 24 * y / depth, (depth - 1) / 8, 1 / depth, kWhite, 0,
            u * repeats,         v * repeats};
      };
      BRAXELVERTEX corners[4] = {corner(left, top, near, 0, 0), corner(right, top, far, 1, 0),
                                 corner(right, bottom, far, 1, 1),
                                 corner(left, bottom, near, 0, 1)};
      if (i % 2) std::rotate(corners, corners + 1 + i % 3, corners + 4);
      const Pixels quad = draw(corners, true), halves = draw(corners, false);
      for (size_t at = 0; at < quad.size(); ++at) {
        const auto step = [&](int shift, int mask) {
          return std::abs((quad[at] >> shift & mask) - (halves[at] >> shift & mask));
        };
        ASSERT_EQ(quad[at] != 0, halves[at] != 0) << i << ": pixel " << at;
        ASSERT_LE(std::max({step(11, 0x1F), step(5, 0x3F), step(0, 0x1F)}), 1)
            << i << ": pixel " << at;
      }
      BRAXELVERTEX off = corners[3];
      kOffThePlane[i % std::size(kOffThePlane)](corners[3]);
      EXPECT_TRUE(draw(corners, true) == draw(corners, false)) << i;
      // Moved inside the triangle of the other three, it makes the quad hollow.
      corners[3] = off;
      for (const int axis : {0, 1}) {
        float BRAXELVERTEX::*const along = axis ? &BRAXELVERTEX::y : &BRAXELVERTEX::x;
        corners[3].*along = (corners[0].*along + corners[1].*along + corners[2].*along) / 3;
      }
      EXPECT_TRUE(draw(corners, true) == draw(corners, false)) << i;
    }
  }
}

// Texels that are each wholly clear or wholly solid, drawn point sampled in plain white, go to the
// page as they were sent. The same pictures sent as indexes into a palette of their colours, which
// go to the page as its pixels and a value for the clear ones, and into the same palette with one
// unused colour half clear, which take the general way, give the same pixels: with each blend,
// with and without depth, tested and written in each way, in perspective and a texel to a pixel,
// with mip levels and without, on both kinds of page and through both instruction sets.
TEST(Rasteriser, SolidOrClearTexelsGiveWhatAPaletteOfTheirColoursGives) {
  constexpr int kSide = 32, kBelowTop = 3, kColours = 200;
  constexpr int kTexels = kSide * kSide + 16 * 16 + 8 * 8 + 4 * 4;
  constexpr DepthTest kDepthTests[] = {kDepthLessOrEqual, kDepthLessOrEqual, kDepthLess,
                                       kDepthAlways};
  std::mt19937 random(13);
  for (const auto& [format, below_top] : {std::pair{TEXTURE_ARGB_1555, kBelowTop},
                                          {TEXTURE_RGB_565, kBelowTop},
                                          {TEXTURE_ARGB_1555, 0},
                                          {TEXTURE_RGB_565, 0}}) {
    Pixels colours(256);
    std::ranges::generate(colours, std::ref(random));
    std::vector<uint8_t> indexes(kTexels);
    std::ranges::generate(indexes, [&] { return random() % kColours; });
    Pixels sent(kTexels);
    std::ranges::transform(indexes, sent.begin(), [&](uint8_t index) { return colours[index]; });
    braxd::Texture direct(kSide, kSide, format, PALETTE_NONE, below_top);
    direct.Update(sent.data(), nullptr);
    // The colours as a texture of the format holds them: one palette keeps their alpha, the
    // other makes them all solid, as an opaque 1555 texture draws its clear texels' colours too.
    braxd::Texture swatch(256, 1, format, PALETTE_NONE, 0);
    swatch.Update(colours.data(), nullptr);
    const auto palette = swatch.levels()[0].texels.data();
    braxd::Texture with_alpha(kSide, kSide, TEXTURE_INDEX_8, PALETTE_ARGB_8888, below_top);
    braxd::Texture solid(kSide, kSide, TEXTURE_INDEX_8, PALETTE_RGB_888, below_top);
    with_alpha.Update(indexes.data(), palette);
    solid.Update(indexes.data(), palette);
    std::vector<uint32_t> half_clear(palette, palette + 256), solid_but_one(256);
    half_clear[kColours] = 0x80808080;
    std::ranges::transform(half_clear, solid_but_one.begin(),
                           [](uint32_t c) { return c | 0xFF000000; });
    solid_but_one[kColours] = half_clear[kColours];
    braxd::Texture general_alpha(kSide, kSide, TEXTURE_INDEX_8, PALETTE_ARGB_8888, below_top);
    braxd::Texture general_solid(kSide, kSide, TEXTURE_INDEX_8, PALETTE_ARGB_8888, below_top);
    general_alpha.Update(indexes.data(), half_clear.data());
    general_solid.Update(indexes.data(), solid_but_one.data());
    ASSERT_TRUE(with_alpha.levels()[0].stored_keyed && solid.levels()[0].stored_keyed);
    ASSERT_TRUE(general_alpha.levels()[0].stored.empty() &&
                general_solid.levels()[0].stored.empty());

    for (const auto instructions :
         {braxd::Rasteriser::Instructions::kBest, braxd::Rasteriser::Instructions::kPortable}) {
      for (const auto page : {TEXTURE_RGB_565, TEXTURE_RGB_555}) {
        const auto seed = random();
        // The picture as it was sent, from a palette as pixels, and from a palette the general way.
        const auto draw = [&](int from) {
          SeededPage seeded(seed, instructions, page, 80, 60);
          auto& [drawing, pixels, rasteriser] = seeded;
          const auto below = [&](float top) { return seeded.Below(top); };
          for (int i = 0; i < 300; ++i) {
            const Blend blend = Blend(drawing() % 3);
            const braxd::Texture* texture = &direct;
            if (from == 1) texture = blend == kBlendOpaque ? &solid : &with_alpha;
            if (from == 2) texture = blend == kBlendOpaque ? &general_solid : &general_alpha;
            rasteriser.state = {.texture = texture,
                                .blend = blend,
                                .depth_buffer = drawing() % 2 == 0,
                                .depth_write = drawing() % 4 != 0,
                                .depth_test = kDepthTests[drawing() % 4]};
            BRAXELVERTEX corners[3];
            if (i % 10 == 0) {
              // A texel to a pixel: 32 texels across 32 pixels, flat.
              const float x = drawing() % 40, y = drawing() % 20;
              corners[0] = At(x, y, kWhite, 0, 0, 0.5f);
              corners[1] = At(x + kSide, y, kWhite, 1, 0, 0.5f);
              corners[2] = At(x, y + kSide, kWhite, 0, 1, 0.5f);
            } else {
              for (BRAXELVERTEX& corner : corners)
                corner = {below(90) - 5, below(70) - 5, below(1), 0.05f + below(1), kWhite, 0,
                          below(6) - 2,  below(6) - 2};
            }
            rasteriser.Triangle(corners[0], corners[1], corners[2]);
            // Other texels over the same pixels, which only a test that passes equal depths lets
            // through.
            if (i % 3 == 0) {
              for (BRAXELVERTEX& corner : corners) corner.u += 0.3f;
              rasteriser.Triangle(corners[0], corners[1], corners[2]);
            }
          }
          return pixels;
        };
        const auto sent_pixels = draw(0);
        EXPECT_TRUE(sent_pixels == draw(1)) << "format " << format << " on page " << page;
        EXPECT_TRUE(sent_pixels == draw(2)) << "format " << format << " on page " << page;
      }
    }
  }
}

// Filtered 1555 texels, which are read as they were stored and widened in the lanes where they are
// blended flat, give what the same picture gives sent as indexes into a palette of their colours
// widened to 8888, whose texels are read as they are: blended, keyed and added, vertex colours flat
// and Gouraud, with and without depth, small primitives and large, with mip levels and without, on
// both kinds of page and through both instruction sets. (Drawn opaque, an indexed picture leaves
// out its clear texels and a 1555 one does not.)
TEST(Rasteriser, FilteredStored1555TexelsGiveWhatTheirColoursAs8888Give) {
  constexpr int kSide = 32, kBelowTop = 3, kColours = 200;
  constexpr int kTexels = kSide * kSide + 16 * 16 + 8 * 8 + 4 * 4;
  std::mt19937 random(23);
  // Every value of each field, clear and solid, and random ones.
  Pixels colours(256);
  for (int i = 0; i < 64; ++i) colours[i] = static_cast<uint16_t>((i & 31) * 0x0421 | i / 32 << 15);
  std::generate(colours.begin() + 64, colours.end(), std::ref(random));
  std::vector<uint8_t> indexes(kTexels);
  std::ranges::generate(indexes, [&] { return random() % kColours; });
  Pixels sent(kTexels);
  std::ranges::transform(indexes, sent.begin(), [&](uint8_t index) { return colours[index]; });
  braxd::Texture swatch(256, 1, TEXTURE_ARGB_1555, PALETTE_NONE, 0);
  swatch.Update(colours.data(), nullptr);
  for (const int below_top : {kBelowTop, 0}) {
    braxd::Texture direct(kSide, kSide, TEXTURE_ARGB_1555, PALETTE_NONE, below_top);
    braxd::Texture indexed(kSide, kSide, TEXTURE_INDEX_8, PALETTE_ARGB_8888, below_top);
    direct.Update(sent.data(), nullptr);
    indexed.Update(indexes.data(), swatch.levels()[0].texels.data());
    ASSERT_TRUE(direct.levels()[0].stored_has_alpha && !indexed.levels()[0].stored_has_alpha);
    for (const auto instructions :
         {braxd::Rasteriser::Instructions::kBest, braxd::Rasteriser::Instructions::kPortable}) {
      for (const auto page : {TEXTURE_RGB_565, TEXTURE_RGB_555}) {
        const auto seed = random();
        const auto draw = [&](const braxd::Texture& texture) {
          SeededPage seeded(seed, instructions, page, 80, 60);
          auto& [drawing, pixels, rasteriser] = seeded;
          const auto below = [&](float top) { return seeded.Below(top); };
          for (int i = 0; i < 300; ++i) {
            rasteriser.state = {.texture = &texture,
                                .blend = drawing() % 4 ? kBlendAlpha : kBlendKeyed,
                                .additive = drawing() % 4 == 0,
                                .filter = true,
                                .depth_buffer = drawing() % 2 == 0};
            const bool gouraud = drawing() % 4 == 0;
            const uint32_t colour = drawing() % 2 ? kWhite : uint32_t(drawing());
            // Large ones, and small ones, which are packed, a few texels to a pixel or many.
            const float x = below(70), y = below(50), size = i % 2 ? 4 + below(4) : below(60);
            const float u = below(4) - 2, v = below(4) - 2, reach = below(2) + 0.1f;
            BRAXELVERTEX corners[3];
            for (int corner = 0; corner < 3; ++corner) {
              corners[corner] = {x + size * (corner == 1),
                                 y + size * (corner == 2),
                                 below(1),
                                 0.05f + below(1),
                                 gouraud ? uint32_t(drawing()) : colour,
                                 0,
                                 u + reach * (corner == 1),
                                 v + reach * (corner == 2)};
            }
            rasteriser.Triangle(corners[0], corners[1], corners[2]);
          }
          return pixels;
        };
        EXPECT_TRUE(draw(direct) == draw(indexed)) << below_top << " levels, page " << page;
      }
    }
  }
}

// Pictures clear but for a few texels, blended onto a black page, give what they give added to it,
// which takes each sample in turn, though blending leaves out the clear spans at the top of each
// primitive without reading their texels: filtered and not, stored as they came and not, flat and
// in perspective, on every level, wrapping across the picture's edges, through both instruction
// sets. One visible texel at the edge of what a span's samples read is enough to draw it.
TEST(Rasteriser, ClearSpansLeftOutGiveWhatEachSampleGives) {
  constexpr int kWidth = 64, kHeight = 16, kBelowTop = 3;
  constexpr int kTexels = 64 * 16 + 32 * 8 + 16 * 4 + 8 * 2;
  std::mt19937 random(19);
  for (const auto format : {TEXTURE_ARGB_4444, TEXTURE_ARGB_1555}) {
    const uint16_t solid = format == TEXTURE_ARGB_4444 ? 0xF000 : 0x8000;
    for (const auto instructions :
         {braxd::Rasteriser::Instructions::kBest, braxd::Rasteriser::Instructions::kPortable}) {
      Pixels blended(48 * 40), added(blended.size());
      int drawn = 0;
      for (int i = 0; i < 1500; ++i) {
        // Clear texels of any colour, and one to three visible ones on each level.
        Pixels texels(kTexels);
        std::ranges::generate(texels, [&] { return random() & ~solid; });
        for (int visible = random() % 3; visible >= 0; --visible)
          texels[random() % kTexels] |= solid;
        braxd::Texture texture(kWidth, kHeight, format, PALETTE_NONE, kBelowTop);
        texture.Update(texels.data(), nullptr);

        const auto below = [&](float top) { return top * (random() % 1000) / 1000; };
        const bool filter = random() % 2, quad = random() % 2, flat = random() % 3 == 0;
        const float size = 4 + below(40), u = below(4) - 2, v = below(4) - 2;
        // Some a few pixels to a texel.
        const float reach = random() % 2 ? 3 : 0.5f;
        const float across = below(reach) - reach / 2, down = below(reach) - reach / 2;
        BRAXELVERTEX corners[4];
        for (int corner = 0; corner < 4; ++corner) {
          const float x = corner == 1 || corner == 2, y = corner >= 2;
          corners[corner] = {
              below(8) + size * x, below(8) + size * y, 0, flat ? 1.0f : 0.1f + below(1), kWhite, 0,
              u + across * x,      v + down * y};
        }
        for (auto [pixels, additive] : {std::pair{&blended, false}, {&added, true}}) {
          braxd::Rasteriser rasteriser(instructions);
          rasteriser.SetTarget({pixels->data(), 48 * 2, TEXTURE_RGB_565, 48, 40});
          rasteriser.Clear(0);
          rasteriser.state = {.texture = &texture, .additive = additive, .filter = filter};
          if (quad) {
            // A parallelogram, its fourth corner on the planes of the other three.
            BRAXELVERTEX& d = corners[3];
            d.x = corners[0].x + corners[2].x - corners[1].x;
            d.y = corners[0].y + corners[2].y - corners[1].y;
            d.rhw = corners[0].rhw + corners[2].rhw - corners[1].rhw;
            if (d.rhw <= 0) d.rhw = corners[0].rhw;
            for (float BRAXELVERTEX::*field : {&BRAXELVERTEX::u, &BRAXELVERTEX::v})
              d.*field = (corners[0].*field * corners[0].rhw + corners[2].*field * corners[2].rhw -
                          corners[1].*field * corners[1].rhw) /
                         d.rhw;
            rasteriser.Quad(corners[0], corners[1], corners[2], corners[3]);
          } else {
            rasteriser.Triangle(corners[0], corners[1], corners[2]);
          }
        }
        ASSERT_TRUE(blended == added) << "format " << format << ", primitive " << i;
        drawn += std::ranges::any_of(blended, [](uint16_t pixel) { return pixel != 0; });
      }
      // Many primitives draw something.
      EXPECT_GT(drawn, 100);
    }
  }
}

// A filtered sample that reaches a texel that is not wholly clear is drawn whatever that texel's
// colour, black or of one channel, among clear black ones: on one level and on several, with depth
// and without, through both instruction sets.
TEST(Rasteriser, AFilteredSampleThatReachesOneVisibleTexelIsDrawnWhateverItsColour) {
  constexpr int kSide = 16, kBelowTop = 2, kPage = 64;
  constexpr uint16_t kGrey = 0x8410;
  // Opaque black, red, green and blue, and a faint white.
  for (const uint16_t colour : {0xF000, 0xFF00, 0xF0F0, 0xF00F, 0x3FFF}) {
    Pixels texels(kSide * kSide + 8 * 8 + 4 * 4);
    texels[5 * kSide + 6] = colour;
    for (const int levels : {0, kBelowTop}) {
      braxd::Texture texture(kSide, kSide, TEXTURE_ARGB_4444, PALETTE_NONE, levels);
      texture.Update(texels.data(), nullptr);
      for (const auto instructions :
           {braxd::Rasteriser::Instructions::kBest, braxd::Rasteriser::Instructions::kPortable}) {
        for (const bool depth : {false, true}) {
          Pixels pixels(kPage * kPage, kGrey);
          braxd::Rasteriser rasteriser(instructions);
          rasteriser.SetTarget({pixels.data(), kPage * 2, TEXTURE_RGB_565, kPage, kPage});
          rasteriser.state = {.texture = &texture, .filter = true, .depth_buffer = depth};
          // Four pixels to a texel, in perspective.
          const BRAXELVERTEX a{0, 0, 0.5f, 1, kWhite, 0, 0, 0};
          const BRAXELVERTEX b{kPage, 0, 0.5f, 0.9f, kWhite, 0, 1, 0};
          const BRAXELVERTEX c{kPage, kPage, 0.5f, 0.9f, kWhite, 0, 1, 1};
          const BRAXELVERTEX d{0, kPage, 0.5f, 1, kWhite, 0, 0, 1};
          rasteriser.Quad(a, b, c, d);
          // About the texel's centre, where its own weight is the most.
          const int drawn =
              std::ranges::count_if(pixels, [](uint16_t pixel) { return pixel != kGrey; });
          EXPECT_GT(drawn, 4) << std::hex << colour << std::dec << ", " << levels << " levels, "
                              << (depth ? "with" : "without") << " depth";
          EXPECT_LT(drawn, 100);
        }
      }
    }
  }
}

// A picture whose every texel has full alpha, blended by opaque vertices, gives what it gives as
// the upper half of a picture with a clear texel in its lower half, which no sample below reaches:
// filtered and not, flat and Gouraud shaded, with depth and without, through both instruction sets.
TEST(Rasteriser, AnOpaquePictureBlendedGivesWhatAPictureWithClearTexelsGives) {
  constexpr int kWidth = 16, kHeight = 8, kBelowTop = 2;
  std::mt19937 random(17);
  // Level by level, the opaque picture and the one twice as tall that holds it twice.
  Pixels opaque, tall;
  for (int level = 0; level <= kBelowTop; ++level) {
    Pixels picture((kWidth >> level) * (kHeight >> level));
    std::ranges::generate(picture, [&] { return random() | 0xF000; });
    opaque.insert(opaque.end(), picture.begin(), picture.end());
    tall.insert(tall.end(), picture.begin(), picture.end());
    // A clear texel in the middle of the lower half; the half's first and last rows, which a
    // filtered sample at the top edge of the upper one reaches, are the upper half's own.
    if (level == 0) picture[picture.size() / 2 + 3] = 0x0FFF;
    tall.insert(tall.end(), picture.begin(), picture.end());
  }
  braxd::Texture whole(kWidth, kHeight, TEXTURE_ARGB_4444, PALETTE_NONE, kBelowTop);
  braxd::Texture halved(kWidth, 2 * kHeight, TEXTURE_ARGB_4444, PALETTE_NONE, kBelowTop);
  whole.Update(opaque.data(), nullptr);
  halved.Update(tall.data(), nullptr);
  ASSERT_TRUE(whole.levels().front().opaque);
  ASSERT_FALSE(halved.levels().front().opaque);

  for (const auto instructions :
       {braxd::Rasteriser::Instructions::kBest, braxd::Rasteriser::Instructions::kPortable}) {
    const auto seed = random();
    const auto draw = [&](const braxd::Texture& texture, float v_scale) {
      SeededPage seeded(seed, instructions, TEXTURE_RGB_565, 60, 40);
      auto& [drawing, pixels, rasteriser] = seeded;
      const auto below = [&](float top) { return seeded.Below(top); };
      for (int i = 0; i < 200; ++i) {
        rasteriser.state = {
            .texture = &texture, .filter = drawing() % 3 != 0, .depth_buffer = drawing() % 2 == 0};
        const bool gouraud = drawing() % 2;
        const uint32_t colour = 0xFF000000 | uint32_t(drawing());
        BRAXELVERTEX corners[3];
        for (BRAXELVERTEX& corner : corners)
          corner = {below(70) - 5,
                    below(50) - 5,
                    below(1),
                    0.05f + below(1),
                    gouraud ? 0xFF000000 | uint32_t(drawing()) : colour,
                    0,
                    below(6) - 2,
                    below(1) * v_scale};
        rasteriser.Triangle(corners[0], corners[1], corners[2]);
      }
      return pixels;
    };
    EXPECT_TRUE(draw(whole, 1) == draw(halved, 0.5f));
  }
}

TEST(Rasteriser, EveryProcessorDrawsTheSamePixelsWhateverTheVertices) {
  using Instructions = braxd::Rasteriser::Instructions;
  EXPECT_TRUE(DrawNoise(Instructions::kBest) == DrawNoise(Instructions::kPortable));
}

}  // namespace

// A texture sent again and again, with a few rows changed each time and one row changed back,
// holds what the same pixels sent once to a new texture give, on every level.
TEST(Rasteriser, ATextureSentAgainHoldsWhatItWasSentLast) {
  constexpr int kSide = 16, kTexels = kSide * kSide + 8 * 8 + 4 * 4;
  std::mt19937 random(5);
  for (const int format : {TEXTURE_ARGB_1555, TEXTURE_ARGB_4444, TEXTURE_RGB_565}) {
    Pixels sent(kTexels);
    std::ranges::generate(sent, std::ref(random));
    const Pixels first = sent;
    braxd::Texture texture(kSide, kSide, TextureFormat(format), PALETTE_NONE, 2);
    for (int update = 0; update < 5; ++update) {
      for (int changes = 0; changes < 3; ++changes) sent[random() % kTexels] = random();
      if (update == 3) std::copy_n(first.begin(), kSide, sent.begin());  // the first row again
      texture.Update(sent.data(), nullptr);
      braxd::Texture fresh(kSide, kSide, TextureFormat(format), PALETTE_NONE, 2);
      fresh.Update(sent.data(), nullptr);
      ASSERT_EQ(texture.levels().size(), 3u);
      for (size_t level = 0; level < texture.levels().size(); ++level)
        EXPECT_TRUE(texture.levels()[level].texels == fresh.levels()[level].texels &&
                    texture.levels()[level].stored == fresh.levels()[level].stored)
            << "format " << format << ", update " << update << ", level " << level;
    }
  }
}

// Bit x of a row's mask tells whether texel x & (width - 1) is not wholly clear; of the other
// mask, whether any of the four texels of a filtered sample from there is not, with the row and
// column after it, wrapped. So they are on every level, wide or narrow, and after sends that
// change a few texels of what was sent before.
TEST(Rasteriser, TheMasksOfATextureTellWhichTexelsItWasSentLastShow) {
  constexpr int kWidth = 256, kHeight = 32;
  std::mt19937 random(9);
  braxd::Texture texture(kWidth, kHeight, TEXTURE_ARGB_4444, PALETTE_NONE, 9);
  size_t texels = 0;
  for (const braxd::MipLevel& level : texture.levels()) texels += level.width * level.height;
  ASSERT_EQ(texture.levels().size(), 9u);  // down to 1 x 1
  // Most texels clear, as in the pictures of the people in the stands.
  const auto texel = [&] { return uint16_t(random() % 4 ? random() & 0x0FFF : random()); };
  Pixels sent(texels);
  std::ranges::generate(sent, texel);
  for (int update = 0; update < 5; ++update) {
    if (update > 0)
      for (int changes = 0; changes < 40; ++changes) sent[random() % texels] = texel();
    texture.Update(sent.data(), nullptr);
    for (const braxd::MipLevel& level : texture.levels()) {
      const int width = level.width, height = level.height;
      const auto shows = [&](int x, int y) {
        return level.texels[(y & (height - 1)) * level.pitch + (x & (width - 1))] >> 24 != 0;
      };
      const auto bit = [&](const std::vector<uint64_t>& mask, int x, int y) {
        return (mask[y * level.mask_pitch + x / 64] >> x % 64 & 1) != 0;
      };
      int wrong = 0;
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < int(64 * level.mask_pitch); ++x) {
          wrong += bit(level.visible, x, y) != shows(x, y);
          wrong += bit(level.reaches_visible, x, y) !=
                   (shows(x, y) || shows(x + 1, y) || shows(x, y + 1) || shows(x + 1, y + 1));
        }
      }
      EXPECT_EQ(wrong, 0) << "update " << update << ", level " << width << " x " << height;
    }
  }
}

// A clear sets the colour and the depth of its clip rectangle and of nothing else, from every
// column, odd or even, and on pages whose rows follow one another without a gap and with one.
TEST(Rasteriser, AClearCoversItsClipRectangleExactly) {
  constexpr int kWidth = 9, kHeight = 5;
  constexpr uint16_t kBefore = 0x5A5A, kCleared = 0x001F;
  for (const int pitch : {kWidth, kWidth + 3}) {
    for (int left = 0; left < 4; ++left) {
      for (int right = left; right <= kWidth; ++right) {
        const braxd::ClipRect clip = {left, 1, right, kHeight - 1};
        Pixels pixels(pitch * kHeight, kBefore);
        braxd::Rasteriser rasteriser;
        rasteriser.SetTarget({pixels.data(), pitch * 2, TEXTURE_RGB_565, kWidth, kHeight});
        rasteriser.state = {.blend = kBlendOpaque, .depth_buffer = true};
        const auto cover = [&](float z, uint32_t colour) {
          rasteriser.clip = braxd::kUnclipped;
          const BRAXELVERTEX a = At(0, 0, colour, 0, 0, z), b = At(kWidth, 0, colour, 0, 0, z),
                             c = At(kWidth, kHeight, colour, 0, 0, z),
                             d = At(0, kHeight, colour, 0, 0, z);
          rasteriser.Triangle(a, b, c);
          rasteriser.Triangle(a, c, d);
        };
        cover(0.1f, 0xFF000000);
        rasteriser.clip = clip;
        rasteriser.Clear(0xFF0000FF);
        Pixels cleared = pixels;
        // Only where the depth was cleared does a farther colour pass.
        cover(0.5f, kWhite);
        for (int y = 0; y < kHeight; ++y) {
          for (int x = 0; x < pitch; ++x) {
            const bool inside =
                x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
            const uint16_t first = x >= kWidth ? kBefore : inside ? kCleared : 0;
            const uint16_t last = x >= kWidth ? kBefore : inside ? 0xFFFF : 0;
            ASSERT_EQ(cleared[y * pitch + x], first) << x << "," << y << " cleared from " << left
                                                     << " to " << right << ", pitch " << pitch;
            ASSERT_EQ(pixels[y * pitch + x], last)
                << x << "," << y << " drawn after a clear from " << left << " to " << right;
          }
        }
      }
    }
  }
}

// Depth is cleared when it is next used, on whichever target of the size comes next; a target of
// another size has it cleared before it is laid out anew.
TEST(Rasteriser, AClearOfDepthHoldsForTheNextTargetWhateverItsSize) {
  Pixels first(8 * 8), second(8 * 8), narrow(4 * 8);
  braxd::Rasteriser rasteriser;
  rasteriser.state = {.blend = kBlendOpaque, .depth_buffer = true};
  const auto cover = [&](int width, float z, uint32_t colour) {
    const BRAXELVERTEX a = At(0, 0, colour, 0, 0, z), b = At(width, 0, colour, 0, 0, z),
                       c = At(width, 8, colour, 0, 0, z), d = At(0, 8, colour, 0, 0, z);
    rasteriser.Triangle(a, b, c);
    rasteriser.Triangle(a, c, d);
  };
  for (Pixels* next : {&second, &narrow}) {
    const int width = next == &narrow ? 4 : 8;
    rasteriser.SetTarget({first.data(), 8 * 2, TEXTURE_RGB_565, 8, 8});
    cover(8, 0.1f, 0xFF0000FF);
    rasteriser.Clear(0);
    rasteriser.SetTarget({next->data(), width * 2, TEXTURE_RGB_565, width, 8});
    cover(width, 0.9f, kWhite);
    EXPECT_THAT(*next, Each(0xFFFF)) << "on a target " << width << " wide";
  }
}
