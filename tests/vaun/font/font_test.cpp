#include "vaun/font/font.h"

#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <cstring>
#include <random>

#include "support/driver_test.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/pixels/blend.h"

namespace {

using namespace font;
using testing::ElementsAre;
using testing::HasSubstr;

using FontPtr = std::unique_ptr<FONT, decltype(&FONT_destroy)>;
using WindowPtr = std::unique_ptr<WINDOW, decltype(&WINDOW_destroy)>;

// "A" is solid, "V" has a ramp in each row, and the line is ten pixels high.
struct [[gnu::packed]] TinyFont {
  FONTDESC header = {{'F', 'N', 'T', 'F'}, sizeof(TinyFont), 100, 3, 0, 1, 0, 8, 2, 32, 0, 32 + 33};
  FONTGLYPH glyphs[3] = {
      {' ', 0, 0, 0, 0, 3}, {'A', 4, 2, 0, 0, 6, 0, 5}, {'V', 4, 2, 4, 0, 6, 1, 6}};
  SHAPE sheet = {kShape4Bit, 0, 8, 2};
  uint8_t levels[8] = {0xFF, 0xFF, 0x05, 0xAF, 0xFF, 0xFF, 0x05, 0xAF};

  const FONTDESC* Parse() const {
    return FONTDESC_parse({reinterpret_cast<const uint8_t*>(this), sizeof *this});
  }
};

WindowPtr Paper(int width, int height, int depth, uint32_t colour) {
  WindowPtr window(WINDOW_new(width, height, depth, 0), WINDOW_destroy);
  WINDOW_set(window.get());
  WINDOW_clear(COLOUR_pack(colour));
  return window;
}

class Font : public RuntimeTest {
 protected:
  std::vector<GLYPHQUAD> Quads(const char* text, float x = 0) {
    FONTMESH* mesh = FONT_makemesh(font.get(), x, 0, text);
    std::vector<GLYPHQUAD> quads(mesh->quads, mesh->quads + mesh->vertexcount / 4);
    FONT_freemesh(mesh);
    return quads;
  }

  std::vector<float> Lefts(const char* text, float x = 0) {
    std::vector<float> lefts;
    for (const GLYPHQUAD& quad : Quads(text, x)) lefts.push_back(quad.corner[0].x);
    return lefts;
  }

  std::array<float, 4> Extent(const char* text) {
    std::array<float, 4> box;
    FONT_extent(font.get(), text, &box[0], &box[1], &box[2], &box[3]);
    return box;
  }

  TinyFont tiny;
  FontPtr font{FONT_create(tiny.Parse()), FONT_destroy};
};

TEST_F(Font, ThePenFollowsTheText) {
  EXPECT_THAT(Lefts("A a?v"), ElementsAre(1, 10, 17));
  EXPECT_THAT(Lefts("A\nA", 10.75f), ElementsAre(11.75f, 11));
  const int stops[] = {100, 200};
  FONT_settabs(font.get(), 2, stops);
  EXPECT_THAT(Lefts("\tA\tA", 150), ElementsAre(200, 206));

  static constexpr FONTKERNPAIR kUnsorted[] = {{'A', 'V', -2}, {'V', 'A', -1}};
  FONT_setkerning(font.get(), kUnsorted, sizeof kUnsorted);
  EXPECT_THAT(Lefts("AVA V"), ElementsAre(1, 6, 10, 20));
  FONT_setstatef(font.get(), kScaleX, 1.5f);
  EXPECT_THAT(Lefts("AV"), ElementsAre(1.5f, 9));
  FONT_setstate(font.get(), kKerning, 0);
  EXPECT_THAT(Lefts("AV"), ElementsAre(1.5f, 12));
}

TEST_F(Font, QuadsAreSlantedAndClipped) {
  FONT_setstatef(font.get(), kSlant, 0.5f);
  const GLYPHQUAD slanted = Quads("V").at(0);  // one row above the baseline, one below
  EXPECT_EQ(slanted.corner[0].x, 2.5f);
  EXPECT_EQ(slanted.corner[2].x, 5.5f);

  FONT_setstate(font.get(), kResetTransform, 0);
  FONT_setstate(font.get(), kScaleX, 2 << 16);
  FONT_setclip(font.get(), 0, 6, 6, 20);
  const std::vector<GLYPHQUAD> quads = Quads("AA");
  ASSERT_EQ(quads.size(), 1u);
  const BRAXELVERTEX& cut = quads[0].corner[1];
  EXPECT_THAT((std::array{cut.x, cut.y, cut.u, cut.v}), ElementsAre(6, 6, 2, 1));
  EXPECT_THAT(Extent("AA"), ElementsAre(2, 5, 24, 2));
}

TEST_F(Font, TextIsMeasured) {
  EXPECT_THAT(Extent(""), ElementsAre(0, 0, 0, 0));
  EXPECT_THAT(Extent("  "), ElementsAre(1, 0, 6, 0));
  EXPECT_THAT(Extent("?"), ElementsAre(1, 0, 0, 0));
  EXPECT_THAT(Extent("AV\nV"), ElementsAre(1, 5, 11, 13));
  FONT_setstatef(font.get(), kScaleY, 2);
  FONT_setstate(font.get(), kLineSpacing, 30 << 16);
  EXPECT_EQ(FONT_getstatef(font.get(), kLineSpacing), 30);
  EXPECT_EQ(Extent("A\nA")[3], 34);
}

TEST_F(Font, MisuseIsReported) {
  FONT_setstate(font.get(), kDepth, 0);
  FONT_getstatef(font.get(), kTint);
  FONT_drawmesh(nullptr);
  {
    const WindowPtr colour = Paper(16, 16, 16, 0);
    FONT_tupdate(font.get());
    const WindowPtr indexed = Paper(16, 16, 8, 0);
    FONT_drawtext(font.get(), 0, 0, "A");
  }
  FONT_drawtext(font.get(), 0, 0, "A");
  const std::vector<std::string> reports = errors.Take();
  ASSERT_GE(reports.size(), 5u);
  EXPECT_THAT(
      std::span(reports).first(5),
      ElementsAre("FONT_setstate - Invalid state 22\n", "FONT_getstatef - Invalid state 12\n",
                  "FONT_drawmesh - NULL mesh\n", HasSubstr("8bit draws not initialized"),
                  HasSubstr("into a BRAXEL window")));
}

TEST_F(Font, LevelsBlendAlikeAtEveryDepthWholeOrClipped) {
  FONT_setstate(font.get(), kForeground, 0xFFFF0000);
  for (const int depth : {15, 16, 24, 32}) {
    for (const int clip_bottom : {16, 7}) {
      SCOPED_TRACE(testing::Message() << depth << " bits, down to " << clip_bottom);
      const WindowPtr paper = Paper(16, 16, depth, 0xFF0000FF);
      GRAPH_setclip(0, 0, 16, clip_bottom);
      FONT_drawtext(font.get(), 0, 0, "V");
      GRAPH_resetclip();
      for (int column = 0; column < 4; ++column) {
        const uint32_t colour = COLOUR_unpack(GRAPH_getpixel(2 + column, 6));
        EXPECT_NEAR(RedOf(colour), 85 * column, 10);
        EXPECT_NEAR(BlueOf(colour), 255 - 85 * column, 16);
      }
      EXPECT_EQ(RedOf(COLOUR_unpack(GRAPH_getpixel(5, 7))) > 0, clip_bottom > 7);
    }
  }
}

TEST_F(Font, UnattenuatedTextLeavesStraightColours) {
  for (const auto& [flag, colour] : {std::pair{true, 0x55FFFFFFu}, {false, 0x55555555u}}) {
    UnattenuatedFlag = flag;
    const WindowPtr paper = Paper(16, 16, 32, 0);
    FONTMESH* mesh = FONT_makemesh(font.get(), 40, 40, "V");
    FONT_movemesh(mesh, 0, 0, 0);
    FONT_drawmesh(mesh);
    FONT_freemesh(mesh);
    EXPECT_EQ(GRAPH_getpixel(3, 6), colour);
  }
}

TEST_F(Font, AOneBitSheetIsDrawnSolid) {
  TinyFont bits;
  bits.sheet.type = kShape1Bit;
  bits.levels[0] = 0b1010'0000;
  const FontPtr one_bit(FONT_create(bits.Parse()), FONT_destroy);
  const WindowPtr paper = Paper(16, 16, 16, 0);
  FONT_printf(one_bit.get(), 0, 0, "%c%600s", 'A', "V");
  EXPECT_THAT((std::array{GRAPH_getpixel(1, 5), GRAPH_getpixel(2, 5), GRAPH_getpixel(3, 5)}),
              ElementsAre(0xFFFF, 0, 0xFFFF));
}

TEST_F(Font, ADescriptionNeedsItsTagAndACodeKind) {
  EXPECT_TRUE(tiny.Parse());
  TinyFont untagged;
  untagged.header.tag[3] = 'T';
  EXPECT_FALSE(untagged.Parse());
  TinyFont unknown;
  unknown.header.flags = 3 << 16;
  EXPECT_FALSE(unknown.Parse());
}

// A text is bytes up to its terminator, however its font reads them.
TEST_F(Font, SixteenBitCodesEndWithTheText) {
  const std::array<float, 4> one_letter = Extent("A");
  TinyFont wide;
  wide.header.flags = kFontCodes16Bit << 16;
  font.reset(FONT_create(wide.Parse()));
  ASSERT_TRUE(font);
  // The code of "VA" has no glyph. On the heap, a read past the text shows.
  const std::vector<char> odd = {'V', 'A', 'A', '\0'};
  EXPECT_THAT(Lefts(odd.data()), ElementsAre(1));
  EXPECT_EQ(Extent(odd.data()), one_letter);
  const WindowPtr paper = Paper(16, 16, 16, 0);
  EXPECT_GT(FONT_drawtext(font.get(), 0, 0, odd.data()), 0);
}

TEST_F(Font, DamagedFontsAndWildPlacesStayInBounds) {
  const WindowPtr paper = Paper(16, 16, 16, 0);
  const float places[] = {0, 3, -2, 14, 1e9f, -1e30f, INFINITY, NAN};
  std::mt19937 random(5);
  int accepted = 0;
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> bytes(round % 8 ? sizeof tiny : random() % sizeof tiny + 1);
    std::memcpy(bytes.data(), &tiny, bytes.size());
    for (int i = 0; i < 2; ++i) bytes[random() % bytes.size()] = random();
    const FontPtr damaged(FONT_create(FONTDESC_parse(bytes)), FONT_destroy);
    if (!damaged) continue;
    ++accepted;
    FONT_setstatef(damaged.get(), kOffsetU + random() % 2, places[random() % 8]);
    FONT_drawtext(damaged.get(), places[random() % 8], places[random() % 8], "AV A\nV\0\0");
  }
  EXPECT_GT(accepted, 500);
  EXPECT_TRUE(MEM_checkall());
}

class FontOnCard : public DriverTest {
 protected:
  static constexpr uint32_t kPaper = 0xFF183060;

  static void Write(FONT* font) {
    FONT_setstate(font, kForeground, 0xFFFFC040);
    FONT_drawtext(font, 20, 20,
                  "Kov Zuno 2000: the quick brown fox jumps\nover 13 lazy dogs (98-97)!");
  }

  static FontPtr CardFont(const FONTDESC* description = FONTDESC_builtin()) {
    FONT_setops(&FONT_3dops);
    FontPtr font(FONT_create(description), FONT_destroy);
    FONT_tupdate(font.get());
    FONT_setops(&FONT_softops);
    return font;
  }

  static platform::Frame WrittenThroughDriver(FONT* font) {
    g_braxel.window(braxel::kBackPage);
    RENDER_SetState(braxel::kClearColour, kPaper);
    RENDER_SetState(braxel::kCull, braxel::kCullReversed);
    g_braxel.clearwindow();
    Write(font);
    return Show("text");
  }
};
RUN_WITH_EACH_DRIVER(FontOnCard);

TEST_P(FontOnCard, TextIsTheSameAsInAMemoryWindow) {
  DTEX_upload();
  const platform::Frame frame = WrittenThroughDriver(CardFont().get());
  const WindowPtr paper = Paper(640, 480, 16, kPaper);
  FONT_startup();
  Write(FONT_default());
  FONT_shutdown();

  int inked = 0;
  for (int i = 0; i < 640 * 480; ++i) {
    const uint32_t soft = COLOUR_from565(GRAPH_getpixel(i % 640, i / 640));
    const uint32_t card = COLOUR_from565(frame.pixels[i]);
    inked += RedOf(soft) > 0xC0;
    // A texture keeps four bits of each channel.
    for (auto channel : {RedOf, GreenOf, BlueOf})
      ASSERT_NEAR(channel(soft), channel(card), 16) << i;
  }
  EXPECT_GT(inked, 300);
}

TEST_P(FontOnCard, FaintLevelsBlend) {
  const TinyFont tiny;
  const FontPtr font = CardFont(tiny.Parse());
  DTEX_upload();
  g_braxel.clearwindow();
  FONT_drawtext(font.get(), 0.1f, 0.1f, "V");
  const platform::Frame frame = Show("levels");
  for (int column = 0; column < 4; ++column) {
    EXPECT_NEAR(GreenOf(COLOUR_from565(frame.at(2 + column, 6))), 85 * column, 8);
  }
}

TEST_P(FontOnCard, TextSurvivesAResetOfTheTextureHeap) {
  const FontPtr font = CardFont();
  DTEX_upload();
  FONT_cacheon();
  const platform::Frame before = WrittenThroughDriver(font.get());
  DTEX_reset();
  DTEX_upload();
  EXPECT_TRUE(WrittenThroughDriver(font.get()).pixels == before.pixels);
  EXPECT_LT(std::ranges::count(before.pixels, before.at(0, 0)), 640 * 480 - 300);
  FONT_cacheoff();
}

}  // namespace
