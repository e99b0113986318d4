// Drawing in software: pixels, lines, shapes, triangles and text.
#include <climits>
#include <random>

#include "drawing_test.h"
#include "vaun/core/colour/palette_convert.h"
#include "vaun/font/text_out.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/drawing/scaled_rows.h"
#include "vaun/gfx/drawing/triangle.h"
#include "vaun/gfx/pixels/blend.h"
#include "vaun/gfx/pixels/filter.h"
#include "vaun/gfx/pixels/palette.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kWhite = 0xFFFFFFFF;

class Draw : public DrawingTest {
 protected:
  ~Draw() override {
    UnattenuatedFlag = false;
    TEXTOUT_exit();
  }

  // The window as a hexadecimal digit for each pixel, with a slash between rows.
  std::string Picture() const {
    std::string picture;
    int count = 0;
    for (uint32_t pixel : Drawn()) {
      if (count != 0 && count % window_->width == 0) picture += '/';
      picture += ".123456789ABCDEF"[pixel & 15];
      ++count;
    }
    return picture;
  }

  // A font whose only glyph, A, is the whole of a one-row sheet.
  static Bytes FontOf(int type, uint8_t width, const Pixels& sheet) {
    const FONTDESC header = {.tag = {'F', 'N', 'T', 'F'},
                             .glyphcount = 1,
                             .upperheight = 1,
                             .lowerheight = 1,
                             .glyphoffset = 32,
                             .sheetoffset = 43};
    const FONTGLYPH glyph = {.code = 'A', .width = width, .height = 1, .advance = 6};
    const Bytes record = Record(type, width, 1, sheet);
    Bytes bytes;
    Append(bytes, &header, sizeof header);
    Append(bytes, &glyph, sizeof glyph);
    Append(bytes, record.data(), record.size());
    return Bytes(bytes.begin(), bytes.end());
  }

  void UseFont(const Bytes& bytes, uint32_t colour) {
    TEXT_setfont(FONTDESC_parse({reinterpret_cast<uint8_t*>(Keep(bytes)), bytes.size()}));
    TEXT_shaderamp(colour, 0);
  }
};

TEST_F(Draw, PlotsAndFillsAtEveryDepthWithinTheClip) {
  for (int depth : {8, 15, 16, 24, 32}) {
    Open(5, 3, depth);
    GRAPH_setclip(1, -5, 4, 2);
    WINDOW_clear(1);
    WINDOW_fillrect(3, 1, 99, 99, 2);
    WINDOW_fillrect(1, 0, 0, 9, 3);
    GRAPH_plot(1, 0, 4);
    GRAPH_plot(0, 0, 4);
    EXPECT_EQ(Picture(), ".411./.112./.....") << depth;
    EXPECT_EQ(GRAPH_getpixel(3, 1), 2u);
  }
  Open(2, 1, 4);
  GRAPH_plot(0, 0, 0xA);
  GRAPH_plot(1, 0, 0xB);
  EXPECT_THAT(Drawn(), ElementsAre(0xBA));
  EXPECT_EQ(GRAPH_getpixel(1, 0), 0xBu);
}

TEST_F(Draw, WindowOfAShapeDrawsIntoItAndIsReleasedWithIt) {
  SHAPE* shape = Shape(kShape4444, 2, {0, 0});
  WINDOW* view = WINDOW_fromshape(shape, 0);
  WINDOW* other = WINDOW_new(1, 1, 8, 0);
  WINDOW_set(view);
  WINDOW_destroy(other);
  GRAPH_plot(1, 0, COLOUR_pack(kRed));
  WINDOW_destroy(view);
  GRAPH_plot(0, 0, 1);
  EXPECT_THAT(PixelsOf(shape), ElementsAre(0, 0xFF00));
}

TEST_F(Draw, LinesLeaveOutTheirEndAndFramesIncludeTheirCorners) {
  Open(5, 4, 8);
  GRAPH_line(0, 0, 3, 1, 1);
  GRAPH_line(4, 3, 4, 0, 2);
  GRAPH_line(-10, 3, 2, 3, 3);
  GRAPH_line(1, 2, 1, 2, 4);
  EXPECT_EQ(Picture(), "11.../..1.2/....2/33..2");
  WINDOW_clear(0);
  GRAPH_framerect(3, 3, 1, 0, 1);
  EXPECT_EQ(Picture(), ".111./.1.1./.1.1./.111.");
}

TEST_F(Draw, PlacesAndClipsShapes) {
  SHAPE* shape = Shape(kShape8Bit, 2, {1, 2, 3, 255});
  shape->hotx = 1;
  shape->hoty = 2;
  shape->set_position(-1, 0);
  Open(4, 3, 8);
  SHAPE_drawatpos(shape);
  SHAPE_drawhot(shape, 4, 1);
  SHAPE_drawopaque(shape, 1, 1);
  EXPECT_EQ(Picture(), "2..3/.12./.3F.");

  SHAPE_grab(shape, -1, 0);
  EXPECT_THAT(PixelsOf(shape), ElementsAre(1, 2, 3, 0));
  SHAPE_grabhot(shape, 3, 2);
  EXPECT_THAT(PixelsOf(shape), ElementsAre(0, 3, 2, 0));
  EXPECT_EQ(shape->x(), 2);
}

TEST_F(Draw, TransparencySurvivesEveryConversion) {
  const uint32_t palette[] = {0xFF000000, kRed, kBlue};
  PALETTE_set(0, 3, palette);
  PALETTE_set(255, 1, &kWhite);
  const SHAPE* shapes[] = {
      Keep(Record(kShape4Bit, 2, 1, {0x01})), Shape(kShape8Bit, 2, {1, 255}),
      Indexed({1, 255}, Pixels(256, kRed)),   Shape(kShape1555, 2, {0xFC00, 0}),
      Shape(kShape565, 2, {0xF800, 0}),       Shape(kShape32Bit, 2, {kRed, 0}),
  };
  for (int depth : {8, 15, 16, 4444, 24, 32}) {
    for (const SHAPE* shape : shapes) {
      Open(2, 2, depth);
      const uint32_t background = COLOUR_pack(kBlue) & (depth == 24 ? 0xFFFFFF : ~0u);
      WINDOW_clear(background);
      SHAPE_draw(shape, 0, 0);
      SHAPE_drawscaledkey(shape, 0, 1, 2, 1);
      for (int y : {0, 1}) {
        SCOPED_TRACE(testing::Message() << +shape->type << " on " << depth << ", row " << y);
        EXPECT_EQ(COLOUR_unpack(GRAPH_getpixel(0, y)) & 0xF0F0F0, 0xF00000u);
        EXPECT_EQ(GRAPH_getpixel(1, y), background);
      }
    }
  }
}

TEST_F(Draw, BlendsPremultipliedColours) {
  const uint32_t cases[][4] = {
      // depth, under, source, result
      {16, 0xFFFF, 0x0F0F0F0F, 0xFFFF},
      {16, 0xFFFF, 0xFC080408, 0x0821},
      {16, 0xFFFF, 0x80800000, 0xFBEF},
      {16, 0xFFFF, 0x8000FF00, 0x7FEF},  // green saturates, and does not spill into red
      {15, 0x7FFF, 0x80800000, 0xFDEF},
      {24, 0xFFFFFF, 0x80800000, 0xFE7E7E},
      {32, 0x80404040, 0x80800000, 0xC09F1F1F},
      {32, 0x00FFFFFF, 0x80800000, 0x80800000},
      {32, 0x80404040, 0x00FFFFFF, 0x80404040},
  };
  for (const auto& [depth, under, source, result] : cases) {
    Open(1, 1, depth, under);
    SHAPE_drawblend(Shape(kShape32Bit, 1, {source}), 0, 0);
    EXPECT_THAT(Drawn(), ElementsAre(result)) << depth << " " << source;
  }
  Open(1, 1, 16, 0xFFFF);
  SHAPE_drawblend(Indexed({0}, {0x80800000}), 0, 0);
  EXPECT_THAT(Drawn(), ElementsAre(0xFBEF));
}

TEST_F(Draw, PlotsPremultipliedOrStraight) {
  const uint32_t cases[][5] = {
      // straight, depth, under, source, result
      {false, 32, 0x80414141, 0x80800000, 0xC0A12121},
      {true, 32, 0x80FFFFFF, 0x80FF0000, 0xC0FD5353},
      {true, 32, 0x00FFFFFF, 0x10FF0000, 0x10FF0000},
      {false, 24, 0xFFFFFF, 0x80000000, 0x808080},
      {false, 4444, 0xFFFF, 0x80000000, 0xF777},
  };
  for (const auto& [straight, depth, under, source, result] : cases) {
    Open(1, 1, depth, under);
    UnattenuatedFlag = straight;
    GRAPH_plotalpha(0, 0, source);
    EXPECT_THAT(Drawn(), ElementsAre(result)) << depth << " " << source;
  }
}

TEST_F(Draw, ShadowIndicesDarken) {
  const SHAPE* shape = Indexed({0, 253, 254, 255}, {kRed});
  Open(4, 1, 16, 0xFFFF);
  SHAPE_drawremapped(shape, 0, 0);
  EXPECT_THAT(Drawn(), ElementsAre(0xF800, 0xC618, 0x7BEF, 0xFFFF));

  const uint8_t darker = 3;
  SHADE_setrange(9, 1, &darker);
  Open(4, 1, 8, 9);
  SHAPE_drawremapped(shape, 0, 0);
  EXPECT_THAT(Drawn(), ElementsAre(0, 253, 3, 9));
}

TEST_F(Draw, StretchesAndMirrors) {
  for (int depth : {8, 16, 24, 32}) {
    SHAPE* shape = Shape(SHAPE_typefordepth(depth), 2, {1, 2, 3, 4});
    shape->hotx = 1;
    Open(7, 3, depth);
    SHAPE_drawscaledclut(shape, 0, 0, -2, 2);
    SHAPE_drawscaledcluthot(shape, 5, 3, 4, -4);
    EXPECT_EQ(Picture(), "21.3344/43.1122/...1122") << depth;
  }
}

TEST_F(Draw, RowsMayBeOfAnyLength) {
  Pixels ramp(4000);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = i + 1;
  const SHAPE* shape = Shape(kShape24Bit, ramp.size(), ramp);
  for (uint32_t& pixel : ramp) pixel |= kOpaqueAlpha;
  Open(ramp.size(), 1, 32);
  SHAPE_draw(shape, 0, 0);
  EXPECT_EQ(Drawn(), ramp);
  WINDOW_clear(0);
  SHAPE_drawscaledclut(shape, 0, 0, ramp.size(), 1);
  EXPECT_EQ(Drawn(), ramp);
}

TEST_F(Draw, ScaledRowsApplyTheirTables) {
  const uint8_t texels[] = {0, 1, 253, 254, 255};
  const auto identity = REMAP_table();
  auto remap = identity;
  remap[0] = 254;
  remap[1] = 255;
  REMAP_set(remap.data());
  const uint8_t darker = 3;
  SHADE_setrange(9, 1, &darker);
  const Bytes veil(256, 6);
  const std::vector<const uint8_t*> veils(256, veil.data());
  const std::vector<uint16_t> colours(256, 0x1234);
  int32_t offsets[5];
  SPAN_buildoffsets(offsets, 0, 0, 0x10000, 0, 5, 5);
  SPAN_settexture(texels, offsets);
  SPAN_settranslucency(veils.data());
  SPAN_setconversion(colours.data());

  const struct {
    ScaledRow* draw;
    int depth;
    uint32_t under;
    Pixels result;
  } cases[] = {
      {SPAN_scaledremap, 8, 9, {254, 255, 253, 254, 255}},
      {SPAN_scaledremapkey, 8, 9, {254, 9, 253, 254, 9}},
      {SPAN_scaledshade, 8, 9, {0, 1, 253, 3, 9}},
      {SPAN_scaledremapshade, 8, 9, {3, 9, 253, 3, 9}},
      {SPAN_scaledtranslucent, 8, 9, Pixels(5, 6)},
      {SPAN_scaled8to16, 16, 9, Pixels(5, 0x1234)},
      {SPAN_scaled8to565shade, 16, 0xFFFF, {0x1234, 0x1234, 0xC618, 0x7BEF, 0xFFFF}},
      {SPAN_scaled8to1555shade, 15, 0x7FFF, {0x1234, 0x1234, 0x6318, 0x3DEF, 0x7FFF}},
  };
  for (const auto& [draw, depth, under, result] : cases) {
    Open(5, 1, depth, under);
    draw(0, 0, 5);
    EXPECT_EQ(Drawn(), result);
  }
  REMAP_set(identity.data());
}

TEST_F(Draw, FilterWeighsInTruncatedEighths) {
  const uint8_t* corner = Shape(kShape32Bit, 2, {kWhite, 0, 0, 0})->pixels();
  EXPECT_EQ(FILTER_sample32(corner, 0, 0, 8), kWhite);
  EXPECT_EQ(FILTER_sample32(corner, 0x2000, 0, 8), 0xE0E0E0E0);
  const uint8_t* lanes = Shape(kShape32Bit, 2, {0x80000000, 0x800000, 0x8000, 0x80})->pixels();
  EXPECT_EQ(FILTER_sample32(lanes, 0x8000, 0x8000, 8), 0x20202020u);
  EXPECT_EQ(FILTER_sample32(lanes, 0xA000, 0x2000, 8), 0x30400010u);
  EXPECT_EQ(FILTER_sample32(lanes, 0x8000, 0x2000, 8), 0x40400000u);
}

TEST_F(Draw, FilteredStretchSamplesBothEndsExactly) {
  const SHAPE* shape = Indexed({0, 1}, {kRed, kBlue});
  Open(3, 2, 32);
  SHAPE_drawscaled(shape, 0, 0, 3, 1);
  EXPECT_THAT(Drawn(), ElementsAre(kRed, 0xFE7F007F, kBlue, kRed, 0xFE7F007F, kBlue));
  WINDOW_clear(0);
  SHAPE_drawscaled(Shape(kShape32Bit, 400, Pixels(400, kRed)), 0, 0, 2, 2);
  FILTER_row8(shape, -0x30000, 0x50000, 0x40000, 0, 0, 1, 2);
  EXPECT_THAT(Drawn(), ElementsAre(0, 0, 0, kRed, kBlue, 0));
}

TEST_F(Draw, TrianglesMapTheirTextureAndClipCleanly) {
  const SHAPE* texture =
      Shape(kShape565, 4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 1});
  const TRIPOINT corners[] = {{0, 4}, {0, 0}, {4, 0}};
  Open(5, 4, 16);
  TRI_drawtexturedint(texture, corners, corners);
  EXPECT_EQ(Picture(), "1234./567../9A.../D....");
  WINDOW_clear(0);
  GRAPH_setclip(1, 1, 5, 4);
  TRI_drawtexturedint(texture, corners, corners);
  const TRIPOINT too_wide[] = {{0, 0}, {1600, 0}, {0, 4}};
  TRI_drawtexturedint(texture, corners, too_wide);
  EXPECT_EQ(Picture(), "...../.67../.A.../.....");
}

TEST_F(Draw, WildCoordinatesStayInsideTheClip) {
  const int values[] = {INT_MIN, INT_MIN + 1, -70000, -3, 0, 2, 5, 9, 70000, 1 << 20, INT_MAX};
  std::mt19937 random(3);
  const auto any = [&] { return values[random() % std::size(values)]; };
  SHAPE* shape = Shape(kShape32Bit, 3, Pixels(9, kRed));
  shape->hotx = -7;
  Open(8, 8, 32);
  GRAPH_setclip(1, 1, 7, 7);
  TEXT_setfont(FONTDESC_builtin());
  for (int round = 0; round < 3000; ++round) {
    const TRIPOINT points[] = {{any(), any()}, {any(), any()}, {any(), any()}, {any(), any()}};
    TRI_drawtextured(shape, points, points + 1);
    GRAPH_line(any(), any(), any(), any(), 1);
    GRAPH_framerect(any(), any(), any(), any(), 1);
    SHAPE_drawblendhot(shape, any(), any());
    SHAPE_drawscaledhot(shape, any(), any(), any(), any());
    SHAPE_drawscaled(shape, any(), any(), any(), any());
    TEXT_drawat("W\nW", any(), any());
  }
  WINDOW_clear(0);
  EXPECT_THAT(Drawn(), testing::Each(0));
}

TEST_F(Draw, TextMovesThePen) {
  Open(14, 3, 16);
  UseFont(FontOf(kShape4Bit, 2, {0xF0}), 7);
  TEXT_drawat("A?A\nA", 1, 0);
  TEXT_draw("A");
  EXPECT_EQ(Picture(), ".7.....7....../............../.7.....7......");
  EXPECT_EQ(TEXT_stringwidth(std::string(300, 'A').c_str()), 256 * 6);
  const FONTKERNPAIR pair = {'A', 'A', -2};
  TEXT_setkerning({&pair, 1});
  EXPECT_EQ(TEXT_measure("AAA", 2), 10);
}

TEST_F(Draw, TextBlendsItsLevels) {
  const Bytes font = FontOf(kShape4Bit, 4, {0x05, 0xF0});
  const uint32_t greys[] = {0xFF000000, 0xFF555555, kWhite};
  PALETTE_set(0, 3, greys);
  const struct {
    int depth;
    bool straight, shaded;
    Pixels result;
  } cases[] = {
      {32, false, true, {0, 0x55555555, kWhite}},      {32, true, true, {0, 0x55FFFFFF, kWhite}},
      {32, false, false, {0, 0x504F4F4F, 0xF0EFEFEF}}, {16, false, true, {0, 0x52AA, 0xFFFF}},
      {15, false, true, {0x8000, 0xA94A, 0xFFFF}},     {8, false, true, {0, 1, 2}},
  };
  for (const auto& [depth, straight, shaded, result] : cases) {
    Open(5, 2, depth);
    UnattenuatedFlag = straight;
    UseFont(font, COLOUR_pack(kWhite));
    TEXT_setshade(shaded);
    TEXT_drawat("A", 0, 0);
    const Pixels drawn = Drawn();
    EXPECT_EQ(Pixels(drawn.begin(), drawn.begin() + 3), result) << depth;
  }
}

TEST_F(Draw, OneBitTextStandsAPixelRightAndKeepsToTheClip) {
  Open(6, 1, 24);
  UseFont(FontOf(kShape1Bit, 4, {0xB0}), 0x112233);
  GRAPH_setclip(0, 0, 4, 1);
  TEXT_drawat("A", 0, 0);
  EXPECT_THAT(Drawn(), ElementsAre(0, 0x112233, 0, 0x112233, 0, 0));
  Open(6, 1, 4);
  TEXT_drawat("A", 0, 0);
  EXPECT_THAT(errors.Take(), ElementsAre("fortext1 - BLIT TO 4 BPP NOT IMPLEMENTED.\n"));
}

TEST_F(Draw, DamagedFontsAreRefusedOrHarmless) {
  const FONTDESC* builtin = FONTDESC_builtin();
  EXPECT_EQ(FONTDESC_parse({reinterpret_cast<const uint8_t*>(builtin), builtin->size}), builtin);
  EXPECT_EQ(FONTDESC_findglyph(builtin, 0xFC), &FONTDESC_glyphs(builtin)[110]);
  EXPECT_FALSE(FONTDESC_findglyph(builtin, 0xFD));

  const Bytes good = FontOf(kShape4Bit, 4, {0x05, 0xF0});
  Open(8, 8, 16);
  for (size_t at = 0; at < good.size(); ++at) {
    EXPECT_FALSE(FONTDESC_parse(Bytes(good.begin(), good.begin() + at)));
    for (int value : {0, 1, 5, 0x79, 0xFF}) {
      Bytes bytes = good;
      bytes[at] = value;
      if (!FONTDESC_parse(bytes)) continue;
      UseFont(bytes, 1);
      TEXT_drawat("AB A", 0, 0);
    }
  }
}

}  // namespace
