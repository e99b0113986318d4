#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/render/startup/bench_texture.h"
#include "mkdata/draw/canvas.h"
#include "mkdata/draw/colour.h"
#include "mkdata/formats/shape_file.h"
#include "support/driver_test.h"
#include "vaun/texture/prepare.h"

namespace {

constexpr int kSide = 128;
constexpr uint16_t kGrey = 0x8000 | 16 << 10 | 16 << 5 | 16;

struct Rgb {
  int red, green, blue;  // 0-31
  bool operator==(const Rgb&) const = default;
};
constexpr Rgb kRed{31, 0, 0}, kBlue{0, 0, 31}, kGreen{0, 31, 0}, kYellow{31, 31, 0},
    kGreyRgb{16, 16, 16};

// A file of solid 4 x 4 shapes, one a colour.
mkdata::Bytes Solid(std::initializer_list<std::pair<const char*, uint32_t>> shapes) {
  mkdata::ShapeFile file;
  const std::vector<uint8_t> indices(16, 0);
  for (const auto& [name, colour] : shapes) {
    const uint32_t palette[] = {colour};
    file.AddEncoded(name, mkdata::IndexedShape(4, 4, indices, palette));
  }
  return file.Finish();
}

const SHAPEFILE* File(mkdata::Bytes& bytes) { return reinterpret_cast<SHAPEFILE*>(bytes.data()); }

class BenchTextureTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    DTEX_init(4 << 20);
  }
  void TearDown() override {
    g_TextureLevel = 0;
    DriverTest::TearDown();
  }

  // The stands' bench picture as the texture table makes it at the texture detail: grey.
  DTEX_Texture* Bench(int detail) {
    g_TextureLevel = detail;
    const int levels = detail >= 2 ? 3 : 0;
    DTEX_Texture* texture =
        DTEX_create(kSide, kSide, TEXTURE_ARGB_1555, PALETTE_NONE, levels, "oben");
    std::vector<uint16_t> grey(size_t(TEXTURES_MipCount(kSide, kSide, levels)), kGrey);
    DTEX_update(texture, grey.data(), nullptr);
    return texture;
  }

  // A texel of mip level `level`, in five bits a channel.
  static Rgb At(DTEX_Texture* texture, int x, int y, int level = 0) {
    DTEX_LockInfo info{};
    if (!DTEX_lock(texture, &info)) return {-1, -1, -1};
    DTEX_unlock(texture);
    const auto* texels = static_cast<const uint16_t*>(info.pixels);
    int side = kSide;
    for (int l = 0; l < level; ++l, side /= 2) texels += side * side;
    const uint16_t p = texels[y * side + x];
    if (info.format == TEXTURE_RGB_565) return {p >> 11, (p >> 5 & 63) >> 1, p & 31};
    EXPECT_EQ(info.format, TEXTURE_ARGB_1555);
    EXPECT_TRUE(p & 0x8000) << "opaque at " << x << ", " << y;
    return {p >> 10 & 31, p >> 5 & 31, p & 31};
  }

  mkdata::Bytes home_ = Solid({{"jers", 0xFFFF0000}, {"shor", 0xFF0000FF}});
  mkdata::Bytes away_ = Solid({{"jers", 0xFF00FF00}, {"shor", 0xFFFFFF00}});
  mkdata::Bytes crest_ = Solid({{"logo", 0xFFFFFFFF}});
  mkdata::Bytes shading_ = [] {
    mkdata::Canvas half(4, 4);
    half.Rect(0, 0, 4, 4).Fill(mkdata::kBlack.Alpha(0.5));
    return mkdata::ShapeFile()
        .Add("shaj", half, mkdata::Format::kTrueColour)
        .Add("shas", half, mkdata::Format::kTrueColour)
        .Finish();
  }();
};

// The picture of 256 x 256 is the texture's twice over: the home jersey at (0, 0) 127 x 71 and
// shorts at (127, 0) 129 x 48, the away side's 71 and 48 lower; below them the bench as it was.
TEST_P(BenchTextureTest, EachSideHangsItsJerseyAndShortsOverTheBenchItsOwnPictureAndMipLevels) {
  DTEX_Texture* texture = Bench(2);
  ASSERT_NE(texture, nullptr);
  const BENCHSIDE sides[2] = {{File(home_), File(crest_), false}, {File(away_), nullptr, false}};
  RENDINIT_PaintBench(texture, sides, File(shading_));
  EXPECT_EQ(At(texture, 8, 8), kRed) << "home jersey";
  EXPECT_EQ(At(texture, 32, 18), kRed) << "no crest on a side of its own kit";
  EXPECT_EQ(At(texture, 100, 10), kBlue) << "home shorts";
  EXPECT_EQ(At(texture, 8, 50), kGreen) << "away jersey";
  EXPECT_EQ(At(texture, 100, 36), kYellow) << "away shorts";
  EXPECT_EQ(At(texture, 100, 60), kGreyRgb) << "below the shorts";
  EXPECT_EQ(At(texture, 8, 100), kGreyRgb) << "below the jerseys";
  EXPECT_EQ(At(texture, 4, 4, 1), kRed) << "the next mip level";
  EXPECT_EQ(At(texture, 50, 50, 1), kGreyRgb);
}

// A generic or "Y" side wears its crest on the chest, and the shading over jersey and shorts;
// without a crest file the shading still comes.
TEST_P(BenchTextureTest, AGenericOrYSideGetsItsCrestAndTheShadingEvenWithoutACrestFile) {
  DTEX_Texture* texture = Bench(0);
  ASSERT_NE(texture, nullptr);
  const BENCHSIDE sides[2] = {{File(home_), File(crest_), true}, {File(away_), nullptr, true}};
  RENDINIT_PaintBench(texture, sides, File(shading_));
  const auto halved = [](const Rgb& shaded, const Rgb& full) {
    for (auto [s, f] :
         {std::pair{shaded.red, full.red}, {shaded.green, full.green}, {shaded.blue, full.blue}})
      if (s < f / 2 - 2 || s > f / 2 + 2) return false;
    return true;
  };
  EXPECT_TRUE(halved(At(texture, 8, 8), kRed)) << "shaded home jersey";
  EXPECT_TRUE(halved(At(texture, 100, 10), kBlue)) << "shaded home shorts";
  EXPECT_TRUE(halved(At(texture, 32, 18), {31, 31, 31})) << "the crest, under the shading";
  EXPECT_TRUE(halved(At(texture, 8, 50), kGreen)) << "a Y side with no crest file, shaded";
  EXPECT_TRUE(halved(At(texture, 32, 54), kGreen)) << "and no crest";
  EXPECT_EQ(At(texture, 8, 100), kGreyRgb);
}

TEST_P(BenchTextureTest, NoTextureOrNoKitLeavesThePictureAsItWas) {
  RENDINIT_PaintBench(nullptr, {}, nullptr);
  DTEX_Texture* texture = Bench(0);
  const BENCHSIDE none[2] = {};
  RENDINIT_PaintBench(texture, none, nullptr);
  for (int y = 0; y < kSide; y += 9)
    for (int x = 0; x < kSide; x += 9) ASSERT_EQ(At(texture, x, y), kGreyRgb) << x << ", " << y;
}

RUN_WITH_EACH_DRIVER(BenchTextureTest);

}  // namespace
