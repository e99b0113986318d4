#include <gmock/gmock.h>

#include <array>
#include <bit>
#include <cstring>
#include <numeric>

#include "support/driver_test.h"
#include "vaun/geom/camera.h"
#include "vaun/geom/clip.h"
#include "vaun/gfx/shapes/shape.h"
#include "vaun/texture/card_probe.h"
#include "vaun/texture/prepare.h"

namespace {

using namespace braxel;
using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

// A card with room for a few textures, which keeps a log of what it is told.
class Textures : public RuntimeTest {
 protected:
  Textures() {
    room = 100;
    last_handle = kLastTextureId;
    g_braxel = {
        .about = [] { return &kAbout; },
        .talloc = [](int, int, int, int, int) { return room > 0 ? (--room, ++last_handle) : 0; },
        .tfree = [](BRAXELTEXTURE) { ++room; },
        .tupdate = [](BRAXELTEXTURE, const void* pixels,
                      const void*) { sent += *static_cast<const char*>(pixels); },
        .treset = [] {},
        .setstate = [](int state, intptr_t value) { return states.emplace_back(state, value), 2; },
        .settexture = [](BRAXELTEXTURE texture) { bound = texture; },
    };
    sent.clear();
    states.clear();
    g_bSoftDriver = false;
    RENDER_ResetStateCache();
  }

  ~Textures() override {
    DTEX_reset();
    g_braxel = {};
  }

  // Its first byte is its name, so `sent` spells the order of the uploads.
  static DTEX_Texture* Make(char name, int side = 8) {
    DTEX_Texture* texture =
        DTEX_create(side, side, TEXTURE_RGB_565, 0, 0, std::string(9, name).c_str());
    DTEX_update(texture, std::vector<uint16_t>(side * side, name).data(), nullptr);
    return texture;
  }

  static std::span<const uint16_t> TexelsOf(DTEX_Texture* texture, size_t count) {
    DTEX_LockInfo info;
    EXPECT_TRUE(DTEX_lock(texture, &info));
    return {static_cast<const uint16_t*>(info.pixels), count};
  }

  static constexpr uint32_t kFormats[] = {0, 0, 1, 1, 1, 0, 0, 1};
  static constexpr uint32_t kPalettes[] = {0, 1};
  static constexpr BRAXELABOUT kAbout = {0, 0, 256, 256, 7, kFormats, 1, kPalettes};
  static inline int room;
  static inline BRAXELTEXTURE last_handle, bound;
  static inline std::string sent;
  static inline std::vector<std::pair<int, intptr_t>> states;
};

TEST_F(Textures, TheCheapestFormatIsChosen) {
  const struct {
    int indexed_mode, format, palette, chosen, chosen_palette;
  } cases[] = {
      {1, 2, 1, 2, 1}, {0, 2, 1, 4, 0}, {1, 2, 4, 7, 0}, {1, 2, 4 | kAlphaNotNeeded, 2, 1},
      {1, 2, 0, 0, 0}, {1, 1, 4, 7, 0}, {1, 6, 0, 7, 0}, {1, 11, 0, 3, 0},
      {1, 5, 0, 4, 0},
  };
  for (auto c : cases) {
    SCOPED_TRACE(testing::Message() << c.format << ", " << c.palette);
    DTEX_setmode(c.indexed_mode);
    EXPECT_EQ(DTEX_chooseformat(&c.format, &c.palette), c.chosen);
    EXPECT_EQ(c.palette, c.chosen_palette);
  }
}

TEST_F(Textures, PixelsAreConverted) {
  const uint32_t palette[256] = {0x000000FF, 0x80FF0000};
  const struct {
    int from, palette_type, to;
    const void* palette;
    uint32_t source;
    std::array<uint16_t, 2> texels;
  } cases[] = {
      {3, 0, 3, nullptr, 0x7C008000, {0x8000, 0x7C00}},
      {4, 0, 11, nullptr, 0x07E0F81F, {0xFC1F, 0x83E0}},
      {8, 0, 7, nullptr, 0xF73A, {0x3AAA, 0xF777}},
      {1, 4, 7, palette, 0x01, {0x8F00, 0x000F}},
      {2, 3, 4, palette, 0x0100, {0x001F, 0xF800}},
      {2, 3, 4, nullptr, 0x80FF, {0xFFFF, 0x8410}},
      {2, 3, 11, palette, 0x0100, {0x801F, 0xFC00}},
  };
  for (const auto& c : cases) {
    std::array<uint16_t, 2> texels = {};
    DTEX_convert(c.from, c.palette_type, c.to, 0, &c.source, texels.data(), c.palette, nullptr, 4);
    EXPECT_EQ(texels, c.texels) << c.from << " to " << c.to;
  }
}

TEST_F(Textures, TypesTakeTurnsAtTheCardsMemory) {
  DTEX_registertype(0, 2, 16, 16, TEXTURE_RGB_565, 0, 0);
  for (char name : {'D', 'C', 'B', 'A'}) Make(name, 16);
  for (char name : {'c', 'b', 'a'}) Make(name);
  DTEX_upload();
  EXPECT_EQ(sent, "AaBCDbc");

  DTEX_releaseall();
  room = 2;
  DTEX_upload();
  EXPECT_THAT(errors.Take(), IsEmpty());
  DTEX_releaseall();
  room = 1;
  DTEX_upload();
  EXPECT_THAT(errors.Take(), ElementsAre("D3D Error - Not enough texture memory.\n"));
}

TEST_F(Textures, TheLeastRecentlyUsedIsPagedOut) {
  room = 2;
  DTEX_Texture *c = Make('c'), *b = Make('b'), *a = Make('a');
  DTEX_settexture(a);
  EXPECT_EQ(bound, 0);
  DTEX_upload();
  for (DTEX_Texture* texture : {a, c, a, b, a}) DTEX_settexture(texture);
  EXPECT_EQ(sent, "abcb");

  DTEX_demote(a);
  DTEX_unlock(b);
  for (DTEX_Texture* texture : {c, b, b}) DTEX_settexture(texture);
  EXPECT_EQ(sent, "abcbcb");

  DTEX_destroy(b);
  DTEX_destroy(c);
  DTEX_settexture(a);
  EXPECT_EQ(sent, "abcbcba");
  DTEX_destroy(b);
  EXPECT_THAT(errors.Take(), ElementsAre("DTEX - DTEX_destroy error, texture not in list\n"));
}

TEST_F(Textures, ANewKindAfterTheUploadGetsMemory) {
  Make('a');
  DTEX_upload();
  DTEX_settexture(Make('z', 32));
  EXPECT_EQ(sent, "az");
  EXPECT_EQ(bound, last_handle);
}

TEST_F(Textures, WhatCannotBeMadeIsRefused) {
  ASSERT_TRUE(DTEX_init(64 << 10));
  for (const auto& [width, height] : {std::pair{0, 0}, {8, 16}, {24, 24}, {-8, -8}, {256, 256}}) {
    EXPECT_EQ(DTEX_create(width, height, TEXTURE_RGB_565, 0, 0, "no"), nullptr) << width;
  }
  for (int mips = 1; mips < 32; ++mips)
    ASSERT_TRUE(DTEX_create(2, 2, TEXTURE_RGB_565, 0, mips, "ok"));
  EXPECT_EXIT(DTEX_create(4, 4, TEXTURE_RGB_565, 0, 0, "33rd"), testing::ExitedWithCode(255), "");
}

TEST_F(Textures, RepeatedStatesAreSkipped) {
  EXPECT_EQ(RENDER_SetState(kDepthBias, -1), 2);
  EXPECT_EQ(RENDER_SetState(kDepthBias, -1), 1);
  EXPECT_EQ(RENDER_SetState(kBlend, kBlendOpaque), 0);
  g_bRawBlending = true;
  for (int twice = 0; twice < 2; ++twice) {
    RENDER_SetState(kSoftClip, 1);
    RENDER_SetAlphaMode();
  }
  g_bRawBlending = false;
  RENDER_SetState(kAdditive, 0);
  EXPECT_THAT(states, ElementsAre(Pair(24, -1), Pair(706, 1), Pair(404, 0), Pair(405, 0),
                                  Pair(706, 1), Pair(56, 0)));
}

TEST_F(Textures, AMatchSkipsOnlyABindThatWouldChangeNothing) {
  DTEX_Texture* const court = Make('c');
  DTEX_Texture* const font = Make('f');
  DTEX_upload();
  g_bInMatch = true;
  const auto binds_again = [&] {
    bound = 0;
    RENDER_BindTexture(court);
    return bound != 0;
  };
  EXPECT_TRUE(binds_again());
  EXPECT_FALSE(binds_again());
  DTEX_settexture(font);
  EXPECT_TRUE(binds_again());
  DTEX_unlock(court);
  EXPECT_TRUE(binds_again());
  DTEX_releaseall();
  DTEX_upload();
  EXPECT_TRUE(binds_again());
  g_bInMatch = false;
}

TEST_F(Textures, ANewDetailLevelUploadsAgain) {
  Make('a');
  DTEX_upload();
  const DISPLAYOPTIONS options = {.texturedetail = g_TextureLevel + 1,
                                  .rebuildtextures = [] { Make('b'); }};
  RENDER_ApplyDisplayOptions(options);
  RENDER_ApplyDisplayOptions(options);
  EXPECT_EQ(sent, "aba");
}

// A card takes the display's settings as states, those that change through the cache; the
// software driver keeps its own.
TEST_F(Textures, DisplayOptionsReachOnlyACard) {
  const intptr_t bias = std::bit_cast<int32_t>(-0.5f);
  RENDER_ApplyDisplayOptions({.dither = true, .vsync = false, .mipmapbias = -0.5f});
  EXPECT_THAT(states, ElementsAre(Pair(kPageDither, 1), Pair(kMipBias, bias),
                                  Pair(kMipFilter, kBilinear), Pair(kVerticalSync, 0)));
  states.clear();
  RENDER_ApplyDisplayOptions({.dither = true, .vsync = true, .mipmapbias = -0.5f});
  EXPECT_THAT(states, ElementsAre(Pair(kMipBias, bias), Pair(kVerticalSync, 1)));
  g_bSoftDriver = true;
  states.clear();
  RENDER_ApplyDisplayOptions({.vsync = false});
  EXPECT_THAT(states, ElementsAre());
}

TEST_F(Textures, BarePositionsFitTheirArray) {
  CAMERA_set(0, 0, 201, 201, 1, 101, 0.125f, 0.125f);
  const std::vector<VECTOR3> points(9, {3, 0, 2});
  std::vector<SCREENPOINT> positions(9);
  std::vector<uint8_t> codes(9);
  RENDER_DrawPositions(9, points.data(), positions.data(), codes.data());
  EXPECT_NEAR(positions[8].x, 249.5f, 1e-3);
  EXPECT_THAT(codes, Each(clip::kRight));
  RENDER_SelectClipBuffer(9, nullptr);
  EXPECT_THAT(errors.Take(), ElementsAre("INVALID CLIP BUFFER SELECTED"));
}

MemPtr<SHAPE> Picture(int side, int depth) {
  MemPtr<SHAPE> shape(SHAPE_create(side, side, depth, 0));
  MEM_clear(shape->pixels(), SHAPE_rowbytes(shape.get()) * side);
  return shape;
}

TEST_F(Textures, MipChainsKeepColourAndBleedEdges) {
  const MemPtr<SHAPE> dot = Picture(8, 15);
  StorePixel<2>(dot->pixels() + 2 * (3 * 8 + 3), 0xFC00);
  const auto bled = TexelsOf(DownloadMipMap(dot.get(), 8, 1, TEXTURE_ARGB_1555, "dot"), 80);
  EXPECT_THAT(bled.subspan(2 * 8 + 1, 5), ElementsAre(0, 0x7C00, 0x7C00, 0x7C00, 0));
  EXPECT_THAT(bled.subspan(3 * 8 + 1, 5), ElementsAre(0, 0x7C00, 0xFC00, 0x7C00, 0));
  // The level below holds the dot filtered to a quarter, too faint for its alpha bit, bled.
  constexpr uint16_t kFaint = 0x1C00;
  EXPECT_THAT(bled.subspan(64),
              ElementsAre(kFaint, kFaint, kFaint, 0, kFaint, kFaint, kFaint, 0,  //
                          kFaint, kFaint, kFaint, 0, 0, 0, 0, 0));

  const MemPtr<SHAPE> green = Picture(16, 32);
  MEM_fill32(green->pixels(), 16 * 16 * 4, 0xFF00FF00);
  for (const auto& [format, texel] : {std::pair{3, 0x83E0}, {4, 0x07E0}, {7, 0xF0F0}}) {
    DTEX_Texture* texture = DownloadMipMap(green.get(), 8, 3, format, "green");
    EXPECT_THAT(TexelsOf(texture, TEXTURES_MipCount(8, 8, 3)), Each(texel)) << format;
  }

  EXPECT_EQ(TEXTURES_MipCount(64, 32, 2), 2688);
  EXPECT_EQ(DownloadMipMap(green.get(), 8, 0, 9, ""), nullptr);
  EXPECT_EQ(DownloadMipMap(green.get(), 8, 0, 6, ""), nullptr);
  EXPECT_THAT(errors.Take(), ElementsAre("DownloadMipMap: unsupported texture format: 9\n",
                                         "SHAPE_mipmap: 32 shapes not supported\n"));
}

// A zero texel takes the first non-zero one of: above, above right, right, below right, below,
// below left, left, above left; without its alpha bit, so that opaque black bleeds as zero. Every
// non-zero texel is drawn, and gets its alpha bit.
TEST_F(Textures, BledEdgesTakeTheNeighbourDrawnLast) {
  const MemPtr<SHAPE> picture = Picture(4, 15);
  auto* texels = reinterpret_cast<uint16_t*>(picture->pixels());
  texels[0] = 0xFC00;
  texels[3] = 0x03E0;
  texels[2 * 4 + 2] = 0x8000;
  texels[3 * 4 + 3] = 0x801F;
  const MemPtr<uint16_t> chain(SHAPE_mipmap(picture.get(), 4, 4, 15, 0, 1));
  ASSERT_TRUE(chain);
  EXPECT_THAT(std::span(chain.get(), 16), ElementsAre(0xFC00, 0x7C00, 0x03E0, 0x83E0,  //
                                                      0x7C00, 0x0000, 0x03E0, 0x03E0,  //
                                                      0x0000, 0x0000, 0x8000, 0x001F,  //
                                                      0x0000, 0x0000, 0x0000, 0x801F));
}

TEST_F(Textures, PremultipliedArtBecomesStraight4444) {
  const MemPtr<SHAPE> dot = Picture(3, 32);
  StorePixel<4>(dot->pixels() + 4 * 4, 0x80804000);
  const MemPtr<SHAPE> result(TEXTURES_To4444(dot.get()));
  std::array<uint16_t, 9> texels;
  std::memcpy(texels.data(), result->pixels(), sizeof texels);
  EXPECT_THAT(texels, ElementsAre(0xF70, 0, 0xF70, 0, 0x8F70, 0, 0xF70, 0, 0xF70));
}

TEST_F(Textures, OnlyTheLastIndexIsLeftTransparent) {
  const struct {
    std::vector<int> transparent;
    int unused, heir;
  } cases[] = {{{9, 40}, -1, 9}, {{}, 77, 77}, {{}, -1, 254}};
  for (const auto& c : cases) {
    const MemPtr<SHAPE> shape = Picture(16, 8);
    uint8_t* texels = shape->pixels();
    uint32_t palette[256];
    std::iota(texels, texels + 256, 0);
    std::iota(palette, palette + 256, 0xFF000000);
    for (int index : c.transparent) palette[index] = 0;
    if (c.unused >= 0) texels[c.unused] = 0;

    TEXTURES_FixTransparentIndex(shape.get(), palette);
    EXPECT_EQ(texels[255], c.heir);
    EXPECT_GE(palette[c.heir], 0xFF0000FE);
    EXPECT_EQ(palette[255] >> 24, 0u);
    EXPECT_EQ(std::count(texels, texels + 256, 255), std::ssize(c.transparent));
  }
}

TEST_F(Textures, AShortPaletteIsRecolouredAndRestored) {
  struct {
    SHAPE picture = {kShape8Bit, sizeof(SHAPE)};
    SHAPE clut = {kClutArgb, 0, 1, 1};
    uint32_t colour = 0xFF80FF40;
    uint32_t beyond = 0xFFFFFFFF;
  } file;
  const MemPtr<uint32_t> saved(TEXTURES_SavePalette(&file.picture));
  TEXTURES_TintPalette(&file.picture, 0x80FF00);
  TEXTURES_ScalePaletteAlpha(&file.picture, 51);
  TEXTURES_HalveShape(&file.picture);
  EXPECT_EQ(file.colour, 0x33207F00u);
  TEXTURES_RestorePalette(&file.picture, saved.get());
  EXPECT_EQ(file.colour, 0xFF80FF40);
  EXPECT_EQ(file.beyond, 0xFFFFFFFF);
}

class Probe : public DriverTest {};
RUN_WITH_EACH_DRIVER(Probe);

using namespace cardprobe;
constexpr uint32_t kEverything = kOffers1555 | kTransparency | kVertexAlpha1555 | kOffers565 |
                                 kVertexAlpha565 | kOffers4444 | kVertexAlpha4444 | kShading |
                                 kScreen565 | kAdds | kUpdateInFrame;

TEST_P(Probe, FindsWhatTheDriverCanDo) {
  EXPECT_EQ(CardProbe_Run(), kEverything);
  EXPECT_EQ(g_braxel.getstate(kAdditive), 0);
  EXPECT_EQ(g_braxel.getstate(kClearColour), 0xFF000000);
}

TEST_P(Probe, FindsWhatALesserCardCannot) {
  static BRAXELTABLE sound;
  sound = g_braxel;
  g_braxel.setstate = [](int state, intptr_t value) {
    if (state == kAdditive && value) return 1;
    if (state == kRawSourceBlend) return sound.setstate(kAdditive, 1);
    return sound.setstate(state, value);
  };
  g_braxel.drawquad = [](auto a, auto b, auto c, auto d) {
    BRAXELVERTEX quad[] = {*a, *b, *c, *d};
    for (BRAXELVERTEX& corner : quad) corner.x *= 0.5f;
    sound.drawquad(&quad[0], &quad[1], &quad[2], &quad[3]);
  };
  g_braxel.drawtri = [](auto a, auto b, auto c) {
    BRAXELVERTEX triangle[] = {*a, *b, *c};
    for (BRAXELVERTEX& corner : triangle) corner.colour = a->colour | 0xFF000000;
    sound.drawtri(&triangle[0], &triangle[1], &triangle[2]);
  };
  const uint32_t lost = kAdds | kShading | kVertexAlpha1555 | kVertexAlpha565 | kVertexAlpha4444;
  EXPECT_EQ(CardProbe_Run(), (kEverything & ~lost) | kAddsByRawStates | kMappingInexact);
}

}  // namespace
