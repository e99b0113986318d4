// The bit strings here are written out by hand, so that they share no mistake with an encoder.
#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <random>

#include "platform/display.h"
#include "support/main_window.h"
#include "vaun/display/direct_draw.h"
#include "vaun/gfx/windows/window.h"
#include "vaun/video/pvl_codes.h"
#include "vaun/video/pvl_decoder.h"
#include "vaun/video/pvl_output.h"

namespace {

using testing::Each;
using testing::ElementsAre;
using Bytes = std::vector<uint8_t>;

const std::string kFlatBlock = "00000000 10 ";

std::string Repeated(const std::string& text, int times) {
  return times == 0 ? "" : text + Repeated(text, times - 1);
}

Bytes Words(std::string_view bits) {
  Bytes bytes;
  int count = 0;
  for (char bit : bits) {
    if (bit == ' ') continue;
    if (count % 16 == 0) bytes.resize(bytes.size() + 2);
    bytes[count / 8 ^ 1] |= (bit == '1') << (7 - count % 8);
    ++count;
  }
  return bytes;
}

// A picture of one macroblock.
struct Picture {
  std::span<uint8_t> bytes() { return {&pairs[0].cr, pairs.size() * sizeof(PVLPAIR)}; }
  PVLPAIR& pair(int x, int y) { return pairs[y * 8 + x / 2]; }
  int luma(int x, int y) { return x % 2 ? pair(x, y).right : pair(x, y).left; }

  bool Decode(uint32_t tag, std::string_view bits, std::span<const uint8_t> reference = {}) {
    const Bytes words = Words(bits);
    return PVL_DecodeFrame({{.tag = tag, .width = 16, .height = 16, .quality = quality}, words},
                           reference, bytes());
  }

  std::vector<PVLPAIR> pairs = std::vector<PVLPAIR>(128);
  int8_t quality = 0;
};

Picture Varied() {
  Picture picture;
  std::minstd_rand random;
  for (uint8_t& sample : picture.bytes()) sample = 20 + random() % 80;
  for (int i = 0; i < 128; ++i) {  // The two rows of a pair of rows share their chroma.
    picture.pairs[i].cb = picture.pairs[i & ~8].cb;
    picture.pairs[i].cr = picture.pairs[i & ~8].cr;
  }
  return picture;
}

TEST(PvlDecoder, FlatBlocksLandInTheirPlaces) {
  Picture picture;
  ASSERT_TRUE(picture.Decode(kPvlKeyFrame,
                             "00000010 10  11111111 10  01111111 10  10000000 10 "
                             "00010100 10  11101100 10"));
  EXPECT_EQ(picture.pair(6, 7), (PVLPAIR{54, 74, 65, 65}));
  EXPECT_EQ(picture.luma(8, 7), 63);
  EXPECT_EQ(picture.luma(7, 8), 127);
  EXPECT_EQ(picture.luma(8, 8), 0);
}

TEST(PvlDecoder, CodedBlocksMatchTheTextbookTransform) {
  struct Term {
    int across, down, level, weight;
  };
  const struct {
    const char* bits;
    int8_t quality;
    std::vector<Term> terms;
  } cases[] = {
      {"11 0", 100, {{1, 0, 1, 16}}},
      {"011 1", 100, {{0, 1, -1, 16}}},
      {"0100 0  0101 1  00101 0", 60, {{1, 0, 2, 16}, {1, 1, -1, 16}, {2, 0, 3, 19}}},
      {"00100111 0  0000001000 1", 90, {{1, 3, 1, 22}, {7, 0, -1, 34}}},
      {"00100100 0  0000 0001 0010 1", 40, {{1, 1, 2, 16}, {0, 3, -3, 22}}},
      {"0000 0000 0111 11 0  0000 0000 0010 000 1", 4, {{1, 0, 16, 16}, {0, 1, -40, 16}}},
      {"0000 0000 1101 1 0  0000 0000 0001 1011 1", 60, {{6, 0, 1, 29}, {6, 6, -1, 56}}},
      {"0000 0000 0001 0000 0", 10, {{0, 1, 18, 16}}},
      {"000001 1111111101 111110", 15, {{7, 7, -3, 83}}},
      {"000001 0111111111 000000  000001 1000000000 000000",
       1,
       {{1, 0, 511, 16}, {0, 1, -512, 16}}},
  };
  const auto basis = [](int frequency, int n) {
    return std::cos((2 * n + 1) * frequency * std::numbers::pi / 16) *
           (frequency ? 0.5 : std::sqrt(0.125));
  };
  for (const auto& [bits, quality, terms] : cases) {
    Picture picture = {.quality = quality};
    ASSERT_TRUE(picture.Decode(kPvlKeyFrame,
                               std::string("00000101") + bits + "10" + Repeated(kFlatBlock, 5)));
    for (int i = 0; i < 64; ++i) {
      double value = 2.5;
      for (const Term& term : terms) {
        value += term.level * term.weight * quality / 16.0 * basis(term.across, i % 8) *
                 basis(term.down, i / 8);
      }
      if (std::abs(value) > 127) continue;  // Such a value wraps.
      ASSERT_NEAR(picture.luma(i % 8, i / 8) + 0.5, std::clamp(value, -64.0, 63.5) + 64, 0.52)
          << bits;
    }
  }
}

TEST(PvlCodes, TablesHaveTheirShape) {
  // Every 16 bits start with exactly one code, unless they start with twelve zeros.
  std::vector<int> users(1 << 16);
  const auto use = [&](pvl::Code code) {
    const int spare = 16 - code.length;
    for (int low = 0; low < 1 << spare; ++low) ++users[code.bits << spare | low];
  };
  use(pvl::kEndOfBlock);
  use(pvl::kEscape);
  for (const pvl::RunLevel& entry : pvl::kRunLevels) use(entry.code);
  EXPECT_EQ(std::count(users.begin() + 16, users.end(), 1), 65536 - 16);

  for (int i = 0, x = 0, y = 0; i < 64; ++i) {
    EXPECT_EQ(pvl::kScan[i], y * 8 + x);
    int& rising = (x + y) % 2 ? y : x;
    int& falling = (x + y) % 2 ? x : y;
    if (rising == 7) {
      ++falling;
    } else {
      ++rising;
      falling = std::max(falling - 1, 0);
    }
  }
}

TEST(PvlDecoder, DeltaFramesCopyWithMotionAndOffsets) {
  Picture reference = Varied();
  Picture picture;
  ASSERT_TRUE(picture.Decode(kPvlDeltaFrame, "1 0 0 000000", reference.bytes()));
  EXPECT_EQ(picture.pairs, reference.pairs);

  // Cr and the bottom right come from 3 to the left and 2 down, the one 16 lower, the other 1
  // higher.
  ASSERT_TRUE(picture.Decode(
      kPvlExtraFrame,
      "01 101000 111101 100001" + Repeated(kFlatBlock, 3) + "100000" + kFlatBlock + "110000",
      reference.bytes()));
  EXPECT_EQ(picture.luma(7, 7), 64);
  EXPECT_EQ(picture.luma(8, 8), reference.luma(5, 10) + 1);
  EXPECT_EQ(picture.luma(9, 15), reference.luma(6, 15) + 1);
  EXPECT_EQ(picture.pair(8, 5).cb, 64);
  EXPECT_EQ(picture.pair(8, 5).cr, reference.pair(4, 6).cr - 16);

  ASSERT_TRUE(picture.Decode(kPvlDeltaFrame, "00" + Repeated(kFlatBlock, 6), reference.bytes()));
  EXPECT_THAT(picture.pairs, Each(PVLPAIR{64, 64, 64, 64}));
  ASSERT_TRUE(picture.Decode(kPvlDeltaFrame, "1 0 0 000000"));
  EXPECT_THAT(picture.pairs, Each(PVLPAIR{64, 64, 0, 0}));
}

TEST(PvlDecoder, ADamagedFrameKeepsTheReference) {
  Picture reference = Varied();
  const std::string past_the_end = "00000000 000001 0000000001 111111 10" + Repeated(kFlatBlock, 5);
  for (const std::string& bits : {std::string(), Repeated(kFlatBlock, 4), past_the_end}) {
    Picture picture;
    EXPECT_FALSE(picture.Decode(kPvlKeyFrame, bits, reference.bytes()));
    EXPECT_EQ(picture.pairs, reference.pairs);
  }

  std::minstd_rand random;
  Bytes previous(PVL_PictureBytes(32, 32)), picture = previous;
  for (int round = 0; round < 2000; ++round) {
    Bytes bits(random() % 200);
    for (uint8_t& byte : bits) byte = random() >> 8;
    const PVLHEADER header = {.tag = round % 2 ? kPvlKeyFrame : kPvlDeltaFrame,
                              .width = 32,
                              .height = 32,
                              .quality = static_cast<int8_t>(round)};
    PVL_DecodeFrame({header, bits}, previous, picture);
    ASSERT_LE(std::ranges::max(picture), 127);
    picture.swap(previous);
  }
}

TEST(PvlDecoder, ImpossibleHeadersAreRefused) {
  const auto read = [](uint32_t tag, uint32_t size, int16_t width, int16_t height) {
    static Bytes chunk(30);
    const PVLHEADER header = {.tag = tag, .chunk_size = size, .width = width, .height = height};
    std::memcpy(chunk.data(), &header, sizeof header);
    return PVL_ReadFrame(chunk);
  };
  EXPECT_FALSE(read(STREAM_tag("SCHl"), 30, 16, 16));
  EXPECT_FALSE(read(kPvlKeyFrame, 31, 16, 16));
  EXPECT_FALSE(read(kPvlKeyFrame, 23, 16, 16));
  EXPECT_FALSE(read(kPvlKeyFrame, 30, 24, 16));
  EXPECT_FALSE(read(kPvlKeyFrame, 30, 16, -16));
  const auto frame = read(kPvlExtraFrame, 28, 32, 16);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->bits.size(), 4u);
  EXPECT_FALSE(PVL_DecodeFrame(*frame, {}, Picture().bytes()));
}

class PvlOutputTest : public RuntimeTest {
 protected:
  ~PvlOutputTest() override { WINDOW_destroy(window_); }

  void UseWindow(int width, int height, int depth) {
    if (window_) WINDOW_destroy(window_);
    window_ = WINDOW_new(width, height, depth, 0);
    WINDOW_set(window_);
    std::memset(window_->pixels, 0, window_->pitch * height);
  }

  uint32_t Pixel(int x, int y) const {
    uint32_t pixel = 0;
    std::memcpy(&pixel, window_->address(x, y), window_->storagebits / 8);
    return pixel;
  }

  // The five bits of blue, which in a grey picture are a quarter of the luma.
  std::vector<int> Row(int y) const {
    std::vector<int> row;
    for (int x = 0; x < window_->width; ++x) row.push_back(Pixel(x, y) & 31);
    return row;
  }

  WINDOW* window_ = nullptr;
  const Bytes greys = {64, 64, 24, 8, 64, 64, 56, 40, 64, 64, 56, 40, 64, 64, 88, 72};  // 4 x 2
};

TEST_F(PvlOutputTest, ConvertsToEachDepth) {
  const Bytes picture = {64, 64, 127, 64, 127, 0, 0, 64};
  const struct {
    int depth;
    uint32_t grey, white, orange;
  } formats[] = {{32, 0xFF838183, 0xFFFFFFFF, 0xFFFF5300},
                 {16, 0x8410, 0xFFFF, 0xFAA0},
                 {15, 0x4210, 0x7FFF, 0x7D40}};
  for (const auto& [depth, grey, white, orange] : formats) {
    UseWindow(4, 1, depth);
    EXPECT_EQ(PVL_ConvertFrame(0, 0, picture, 4, 1, kPvlSameSize), kPvlConverted);
    EXPECT_THAT((std::array{Pixel(0, 0), Pixel(1, 0), Pixel(2, 0)}),
                ElementsAre(grey, white, orange));
  }
  EXPECT_EQ(PVL_ConvertFrame(0, 0, picture, 4, 1, 4), kPvlBadSizeMode);
  UseWindow(8, 2, 32);
  EXPECT_EQ(PVL_ConvertFrame(0, 0, picture, 4, 1, kPvlDoubleSmooth), kPvlBadDepth);
}

TEST_F(PvlOutputTest, DoublesInThreeWays) {
  UseWindow(8, 4, 16);
  PVL_ConvertFrame(0, 0, greys, 4, 2, kPvlDoubleAlternateRows);
  EXPECT_THAT(Row(0), ElementsAre(2, 2, 6, 6, 10, 10, 14, 14));
  EXPECT_THAT(Row(1), Each(0));
  PVL_ConvertFrame(0, 0, greys, 4, 2, kPvlDoubleSmoothRows);
  EXPECT_THAT(Row(1), ElementsAre(6, 6, 10, 10, 14, 14, 18, 18));
  EXPECT_EQ(Row(3), Row(2));

  PVL_OpenOverlay(0, 0, 4, 2, kPvlDoubleSmooth, false);
  PVL_ShowFrame(greys);
  PVL_CloseOverlay();
  EXPECT_THAT(Row(1), ElementsAre(6, 8, 10, 12, 14, 16, 18, 18));
}

TEST_F(PvlOutputTest, StaysInsideTheClipRectangle) {
  UseWindow(12, 4, 16);
  GRAPH_setclip(3, 1, 11, 2);
  Picture picture;
  picture.pairs.assign(128, {64, 64, 4, 4});
  PVL_ConvertFrame(8, 0, picture.bytes(), 16, 16, kPvlSameSize);
  PVL_ConvertFrame(INT32_MIN, INT32_MAX, picture.bytes(), 16, 16, kPvlDoubleSmooth);
  EXPECT_THAT(Row(1), Each(0));
  PVL_ConvertFrame(-3, -5, picture.bytes(), 16, 16, kPvlSameSize);
  EXPECT_THAT(Row(1), ElementsAre(0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0));
  EXPECT_THAT(Row(0), Each(0));
  EXPECT_THAT(Row(2), Each(0));
}

TEST_F(PvlOutputTest, AFullScreenGetsBothPasses) {
  UseWindow(640, 480, 16);
  PVL_ConvertFrame(0, 0, Bytes(PVL_PictureBytes(320, 240), 64), 320, 240, kPvlDoubleSmooth);
  EXPECT_THAT(Row(479), Each(16));
}

class PvlOverlay : public MainWindowTest {
 protected:
  PvlOverlay() {
    EXPECT_TRUE(DDRAW_open(nullptr) && DDRAW_listmodes(nullptr));
    EXPECT_TRUE(DDRAW_setmode(nullptr, -1) && DDRAW_configure(nullptr));
  }

  ~PvlOverlay() override { PVL_CloseOverlay(); }

  static std::vector<int> Shown(int y) {
    const platform::Frame frame = platform::ShownFrame();
    return {&frame.pixels[y * frame.width + 9], &frame.pixels[y * frame.width + 19]};
  }

  static constexpr int kWhite = 0xFFFF;
  static constexpr int kRed = 0xF800;
  const Bytes picture = {64, 64, 0, 127, 127, 42, 37, 37};  // white, black, red, red
};

TEST_F(PvlOverlay, ShowsWhereTheScreenHasItsKey) {
  PVL_OpenOverlay(10, 20, 4, 1, kPvlDoubleSmooth, true);
  EXPECT_EQ(PVL_OutputMode(), kPvlSoftwareOutput);
  PVL_OpenOverlay(10, 20, 4, 1, kPvlDoubleSmooth, false);
  ASSERT_EQ(PVL_OutputMode(), kPvlOverlayOutput);
  PVL_ShowFrame(picture);
  EXPECT_THAT(Shown(20), ElementsAre(0, kWhite, kWhite, 0, 0, kRed, kRed, kRed, kRed, 0));
  EXPECT_EQ(Shown(21), Shown(20));
  EXPECT_THAT(Shown(22), Each(0));

  // What is drawn over the key hides the picture, until the display has a new page.
  DDRAW_fill(DDRAW_display()->primary, 11, 20, 4, 1, 7);
  PVL_ShowFrame(picture);
  EXPECT_THAT(Shown(20), ElementsAre(0, kWhite, 7, 7, 7, 7, kRed, kRed, kRed, 0));
  ASSERT_TRUE(DDRAW_configure(nullptr));
  PVL_ShowFrame(picture);
  EXPECT_THAT(Shown(20), ElementsAre(0, kWhite, kWhite, 0, 0, kRed, kRed, kRed, kRed, 0));

  PVL_CloseOverlay();
  EXPECT_THAT(Shown(20), ElementsAre(0, 1, 1, 1, 1, 1, 1, 1, 1, 0));
}

TEST_F(PvlOverlay, GivesWayToSoftwareWhenThePrimarySurfaceIsGone) {
  PVL_OpenOverlay(0, 0, 4, 1, kPvlSameSize, false);
  PVL_ShowFrame(picture);
  DDRAW_release(nullptr);
  WINDOW* window = WINDOW_new(4, 1, 16, 0);
  WINDOW_set(window);
  PVL_ShowFrame(picture);
  EXPECT_EQ(PVL_OutputMode(), kPvlSoftwareOutput);
  EXPECT_EQ(LoadPixel<2>(window->pixels), 0xFFFFu);
  WINDOW_destroy(window);
}

}  // namespace
