// Shapes, shape files, palettes and conversion.
#include <random>

#include "braxd/driver.h"
#include "drawing_test.h"
#include "support/scratch_drive.h"
#include "vaun/core/colour/palette_convert.h"
#include "vaun/file/devices/file_system.h"
#include "vaun/file/packing/pack.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/pixels/colour.h"
#include "vaun/gfx/pixels/convert.h"
#include "vaun/gfx/pixels/palette.h"
#include "vaun/gfx/shapes/shape_file.h"
#include "vaun/gfx/windows/capture.h"

namespace {

using Formats = DrawingTest;

Bytes Packed(const Bytes& record) {
  const auto pixels = std::span(record).subspan(sizeof(SHAPE));
  Bytes stream(PACK_bound(pixels.size()));
  stream.resize(PACK_compress(pixels, stream));
  Bytes packed(record.begin(), record.begin() + sizeof(SHAPE));
  packed[0] |= kShapePacked;
  Append(packed, stream.data(), stream.size());
  return packed;
}

// Needs the heap.
Bytes SampleFile() {
  const Bytes palette = Record(kClutArgb, 2, 1, {0xFF102030, 0xFF405060});
  const Bytes note = {kAttachment6F, 0, 0, 0, 2, 0, 0, 0, 'h', 'i'};
  const std::pair<const char*, Bytes> entries[] = {
      {"ball", Record(kShape565, 1, 1, {1})},
      {"net ", Chain(Packed(Record(kShape8Bit, 3, 1, {1, 0, 1})), Chain(palette, note))},
      {"ball", Record(kShape565, 2, 1, {2, 3})},
      {"rim ", Packed(Record(kShape32Bit, 4, 4, Pixels(16, 0xFF808080)))},
  };
  const SHAPEFILE header = {{'S', 'H', 'P', 'S'}, 0, std::size(entries)};
  Bytes file;
  Bytes shapes;
  Append(file, &header, sizeof header);
  for (const auto& [name, bytes] : entries) {
    const uint32_t offset = sizeof header + header.count * sizeof(SHAPEENTRY) + shapes.size();
    Append(file, name, 4);
    Append(file, &offset, 4);
    Append(shapes, bytes.data(), bytes.size());
  }
  Append(file, shapes.data(), shapes.size());
  return Bytes(file.begin(), file.end());
}

void SetGreyPalette() {
  uint32_t greys[kPaletteSize];
  for (int i = 0; i < kPaletteSize; ++i) greys[i] = MakeArgb(255, i, i, i);
  PALETTE_set(0, kPaletteSize, greys);
}

TEST_F(Formats, RowsArePaddedToAByteAndNoFurther) {
  const int cases[][3] = {{1, 1, -3}, {4, 2, -1}, {8, 3, 0},   {15, 6, 1},
                          {0, 6, 1},  {24, 9, 1}, {32, 12, 2}, {4444, 6, 1}};
  for (const auto& [depth, pitch, shift] : cases) {
    Open(3, 1, depth);
    EXPECT_EQ(window_->pitch, pitch) << depth;
    EXPECT_EQ(window_->pixelshift, shift) << depth;
    const MemPtr<SHAPE> shape(SHAPE_create(3, 2, depth, 0));
    EXPECT_EQ(MEM_blocksize(shape.get()), 16 + 2 * pitch) << depth;
  }
}

TEST_F(Formats, CreatorsReportWhyTheyFail) {
  EXPECT_FALSE(WINDOW_newquiet(16385, 1, 8, 0));
  EXPECT_FALSE(WINDOW_new(1, 8193, 8, 0));
  EXPECT_FALSE(WINDOW_new(1, 1, 12, 0));
  EXPECT_FALSE(WINDOW_new(16384, 8192, 8, 0));
  EXPECT_FALSE(SHAPE_create(-1, 1, 8, 0));
  EXPECT_FALSE(SHAPE_create(1, 1, 12, 0));
  EXPECT_FALSE(SHAPE_create(16384, 8192, 32, 0));
  EXPECT_THAT(
      errors.Take(),
      ElementsAre(StartsWith("WINDOW_create - INVALID WINDOW DIMENSIONS\nrequested: 1x8193"),
                  StartsWith("WINDOW_create - INVALID DEPTH\nrequested: 1x1x12"),
                  StartsWith("WINDOW_create - OUT OF MEMORY\nrequested: 16384x8192x8 bytes: "),
                  "createshape - INVALID SHAPE DIMENSIONS\nrequested: -1x1x8 maximum: 16384x8192\n",
                  StartsWith("createshape - INVALID DEPTH\nrequested: 1x1x0 BPP"),
                  StartsWith("SHAPE_create - OUT OF MEMORY\nrequested: 16384x8192x32 bytes: "
                             "536870928 ")));
  EXPECT_EQ(ERRORHOOK.error_count.exchange(0), 2);
}

TEST_F(Formats, PositionIsSignedAndKeepsItsFlags) {
  SHAPE shape = {.type = kShape565, .position = 0xF000F000};
  shape.set_position(-2048, -1);
  EXPECT_EQ(shape.position, 0xFFFFF800);
  EXPECT_EQ(shape.x(), -2048);
  EXPECT_EQ(shape.y(), -1);
  EXPECT_EQ(SHAPE_driverformat(&shape), kPixelFormatFlag | TEXTURE_RGB_565);
}

TEST_F(Formats, FindsAndUnpacksTheShapesOfAFile) {
  const Bytes bytes = SampleFile();
  const SHAPEFILE* file = SHAPE_parsefile(bytes);
  ASSERT_TRUE(file);
  SHAPE* found[3];
  SHAPE_findmany(file, "ballBALLnet ", found);
  EXPECT_THAT(PixelsOf(found[0]), ElementsAre(2, 3));
  EXPECT_FALSE(found[1]);
  uint32_t name = SHAPE_entryname(file, 1, nullptr);
  EXPECT_EQ(SHAPE_findentry2(file, &name), found[2]);
  SHAPE_entryname(file, SHAPE_count(file), &name);
  EXPECT_EQ(name, 0u);

  const MemPtr<SHAPE> net(SHAPE_unpack(found[2]));
  EXPECT_THAT(PixelsOf(net.get()), ElementsAre(1, 0, 1));
  EXPECT_EQ(std::memcmp(SHAPE_attach6F(net.get()), "hi", 2), 0);
  EXPECT_FALSE(SHAPE_attach7C(net.get()));
  Open(3, 1, 32);
  SHAPE_draw(found[2], 0, 0);
  EXPECT_THAT(Drawn(), ElementsAre(0xFF405060, 0xFF102030, 0xFF405060));
}

TEST_F(Formats, DamagedFilesAreRefusedOrHarmless) {
  const Bytes good = SampleFile();
  for (size_t size = 0; size < good.size(); ++size) {
    EXPECT_FALSE(SHAPE_parsefile(Bytes(good.begin(), good.begin() + size))) << size;
  }
  std::mt19937 random(1);
  Open(8, 8, 16);
  for (int round = 0; round < 3000; ++round) {
    Bytes bytes = good;
    bytes[random() % bytes.size()] = random() % 2 ? random() : random() % 8;
    const SHAPEFILE* file = SHAPE_parsefile(bytes);
    for (int index = 0; file && index < SHAPE_count(file); ++index) {
      SHAPE_draw(SHAPE_entry(file, index), -1, 0);
      SHAPE_drawscaled(SHAPE_entry(file, index), 0, 0, 7, 7);
      SHAPE_drawscaledkey(SHAPE_entry(file, index), 0, 0, -7, 7);
    }
  }
  errors.Take();
}

TEST_F(Formats, LoadsShapeFilesAndSavesCaptures) {
  FILESYS_init(0, 0, 0);
  const Bytes good = SampleFile();
  WriteScratchFile("art.d/court.fsh", good);
  WriteScratchFile("cut.fsh", std::span(good).first(good.size() - 1));
  WriteScratchFile("notes.txt", "JUNK and more");
  const MemPtr<SHAPEFILE> file(SHAPE_load("art.d\\court", 0));
  ASSERT_TRUE(file);
  EXPECT_EQ(SHAPE_count(file.get()), 4);

  EXPECT_FALSE(SHAPE_loadquiet("missing", 0));
  for (const char* name : {"missing", "cut", "notes.txt"}) EXPECT_FALSE(SHAPE_load(name, 0));
  EXPECT_THAT(errors.Take(), ElementsAre("SHAPE_loadfile - UNABLE TO LOAD FILE missing.fsh\n",
                                         "SHAPE_loadfile - UNABLE TO LOAD FILE cut.fsh\n",
                                         testing::HasSubstr("FOUND 'JUNK'. REQUIRES 'SHPI'.")));

  Open(4, 3, 16);
  GRAPH_plot(1, 0, 0x07E0);
  GRAPH_setclip(1, 0, 3, 1);
  ASSERT_TRUE(TGA_capture(kCaptureToFile, "shot.tga"));
  EXPECT_THAT(ReadScratchBytes("shot.tga"), ElementsAre(0, 0, 2, 0, 0, 0, 0, 0, 1, 0, 2, 0, 2, 0, 1,
                                                        0, 16, 0x20, 0xE0, 0x83, 0, 0));
  EXPECT_EQ(WINDOW_current()->clipx1, 3);
}

TEST_F(Formats, IndexedCaptureCarriesThePalette) {
  const uint32_t colour = 0xFF010203;
  PALETTE_set(1, 1, &colour);
  Open(2, 1, 8, 7);
  uint8_t* image = nullptr;
  ASSERT_TRUE(TGA_capture(kCaptureToMemory, nullptr, &image));
  ASSERT_EQ(TGA_size(), 18 + 768 + 2);
  EXPECT_THAT(Bytes(image, image + 8), ElementsAre(0, 1, 1, 0, 0, 0, 1, 24));
  EXPECT_THAT(Bytes(image + 21, image + 24), ElementsAre(3, 2, 1));
  EXPECT_EQ(image[18 + 768 + 1], 7);
  MEM_free(image);
}

TEST_F(Formats, PacksColoursForTheCurrentWindow) {
  const uint32_t cases[][4] = {
      {15, 0, 0, 0},
      {15, 0xFF8010, 0xFE02, 0xFFF88010},
      {16, 0xFF8410, 0xFC22, 0xFFF88410},
      {4444, 0xFFFFFF, 0x0FFF, 0x00F0F0F0},
      {32, 0x12345678, 0x12345678, 0x12345678},
  };
  for (const auto& [depth, colour, packed, unpacked] : cases) {
    Open(1, 1, depth);
    EXPECT_EQ(COLOUR_pack(colour), packed) << depth;
    EXPECT_EQ(COLOUR_unpack(packed), unpacked) << depth;
  }
}

TEST_F(Formats, ReadsEveryKindOfPalette) {
  const uint32_t cases[][5] = {
      // type, entry, as 32 bits, as 565, as 565 with alpha
      {kClutVga, 0x00203F, 0xFFFF8200, 0xFC00, 0xFF00FC00},
      {kClutRgb, 0x000000, 0xFF000000, 0x0001, 0xFF000000},
      {kClutArgb, 0x3FFFFFFF, 0x3FFFFFFF, 0x0000, 0x3F00FFFF},
      {kClut565, 0x07E0, 0xFF00FC00, 0x07E0, 0xFF0007E0},
      {kClut1555, 0x03E0, 0xFF00F800, 0x07C0, 0xFF0007C0},
      {kClutSwapped15, 0x001F, 0xFFF80000, 0xF800, 0xFF00F800},
      {kClut565Alpha, 0x8000F800, 0x80F80000, 0xF800, 0x8000F800},
      {kClut1555Alpha, 0x80007C00, 0x80F80000, 0xF800, 0x8000F800},
  };
  uint32_t wide[kPaletteSize];
  uint16_t narrow[kPaletteSize];
  for (const auto& [type, entry, argb, keyed, with_alpha] : cases) {
    // Too short a palette is not read past its end, and too long a one overruns nothing.
    for (int count : {1, 256, 300}) {
      const SHAPE* shape = Indexed({0}, Pixels(count, entry), type);
      EXPECT_EQ(getclutptr(shape, wide)[0], argb) << type;
      EXPECT_EQ(getclut16ptr(shape, narrow)[0], keyed) << type;
      EXPECT_EQ(getclut16aptr(shape, wide)[0], with_alpha) << type;
      const bool last_is_clear = count == 1 || type == kClutVga || type == kClutRgb;
      EXPECT_EQ(AlphaOf(getclutptr(shape, wide)[255]) == 0, last_is_clear) << type;
    }
  }
}

TEST_F(Formats, InstallsARangeOfAPalette) {
  SetGreyPalette();
  SHAPE* clut = Keep(Record(kClutVga, 3, 1, {0x00203F, 0x3F, 0x3F}));
  clut->hotx = 3;
  clut->hoty = 254;
  setclut(clut);
  EXPECT_THAT(PALETTE_system().last(3), ElementsAre(0xFFFDFDFD, 0xFFFF8200, 0xFFFF0000));
  uint8_t triple[3];
  PALETTE_getrgb(254, 1, triple);
  EXPECT_THAT(triple, ElementsAre(0xFF, 0x82, 0));

  setclut(Shape(kShape565, 1, {0}));
  EXPECT_THAT(errors.Take(), ElementsAre("setclut - INVALID CLUT TYPE ($78)\n"));
}

TEST_F(Formats, InverseTableAgreesWithTheSearch) {
  std::mt19937 random(2);
  uint32_t palette[kPaletteSize];
  for (uint32_t& colour : palette) colour = random();
  palette[200] = palette[100];
  PALETTE_set(0, kPaletteSize, palette);
  EXPECT_EQ(COLOUR_index(palette[200]), 100);
  EXPECT_LT(COLOUR_index(palette[254]), 254);

  ASSERT_TRUE(INVERSE_install());
  for (int cell = 0; cell < kInverseTableSize; cell += 7) {
    const uint32_t corner = COLOUR_from555(cell);
    ASSERT_EQ(COLOUR_index(corner), COLOUR_nearest(nullptr, corner + 0x040404)) << cell;
  }
  INVERSE_free();
}

TEST_F(Formats, AnIndexerChoosesAsTheSearchDoes) {
  std::mt19937 random(5);
  uint32_t palette[kPaletteSize];
  // Few distinct components, so that many entries lie equally near.
  for (uint32_t& colour : palette) colour = random() & 0xFFC0C0C0;
  std::fill_n(palette + 251, 5, kOpaqueAlpha);
  PALETTE_set(0, kPaletteSize, palette);
  const std::vector<bool> usable(PALETTE_usable().begin(), PALETTE_usable().end());
  for (int index = 0; index < kPaletteSize; index += 5) PALETTE_usable()[index] = false;
  const auto agree = [] {
    const ColourIndexer indexer;
    for (uint32_t colour = 0; colour < 0x1000000; colour += 0x1013) {
      ASSERT_EQ(indexer(colour), COLOUR_nearest(nullptr, colour)) << std::hex << colour;
    }
  };
  agree();
  // Only black entries: nothing is near enough to white, which gets entry 0, not usable.
  for (int index = 0; index < kPaletteSize; ++index) PALETTE_usable()[index] = index > 250;
  EXPECT_EQ(ColourIndexer()(0xFFFFFFFF), 0);
  agree();
  std::copy(usable.begin(), usable.end(), PALETTE_usable().begin());
}

TEST_F(Formats, ConvertsPixels) {
  SetGreyPalette();
  const struct {
    int from, to;
    bool keyed;
    Pixels source, result;
  } cases[] = {
      {kShape565, kShape1555, true, {0, 0x07E1}, {0, 0x83E1}},
      {kShape565, kShape1555, false, {0, 0xFFFF}, {0, 0x7FFF}},
      {kShape1555, kShape565, true, {0x83E1}, {0x07C1}},
      {kShape32Bit, kShape565, true, {0x3FFFFFFF, 0xFF000000}, {0, 1}},
      {kShape32Bit, kShape565, false, {0x3FFFFFFF, 0xFF000000}, {0xFFFF, 0}},
      {kShape565, kShape4444, true, {0, 0xF81F}, {0, 0xFF0F}},
      {kShape4444, kShape32Bit, true, {0x1234}, {0x11223344}},
      {kShape565, kShape24Bit, true, {0xF820}, {0xF80400}},
      {kShapeSwapped15, kShape32Bit, true, {0x001F}, {0xFFF80000}},
      {kShape24Bit, kShape8Bit, true, {0x808080}, {0x80}},
      {kShape8Bit, kShape4Bit, true, {0x11, 0x02}, {0x21}},
  };
  for (const auto& [from, to, keyed, source, result] : cases) {
    const MemPtr<SHAPE> shape(
        SHAPE_converttype(Shape(from, source.size(), source), to, false, keyed));
    EXPECT_EQ(PixelsOf(shape.get()), result) << from << " to " << to;
  }
}

TEST_F(Formats, EveryKindReachesEveryOtherAndLeaksNothing) {
  SetGreyPalette();
  const int types[] = {kShape4Bit,  kShape8Bit,  kShape1555, kShape565,
                       kShape24Bit, kShape32Bit, kShape4444, kShapeSwapped15};
  SHAPE* dark = Shape(kShape32Bit, 601, Pixels(601, 0xFF080808));
  dark->hotx = 5;
  const int free_before = MEM_totalfree();
  for (int from : types) {
    const MemPtr<SHAPE> source(SHAPE_converttype(dark, from));
    for (int to : types) {
      const MemPtr<SHAPE> target(SHAPE_converttype(source.get(), to));
      ASSERT_EQ(target->type, to);
      EXPECT_EQ(target->hotx, 5);
      const MemPtr<SHAPE> back(SHAPE_converttobpp(target.get(), 24));
      const Pixels pixels = PixelsOf(back.get());
      EXPECT_THAT(pixels, testing::Each(pixels[0])) << from << " to " << to;
      EXPECT_EQ(pixels[0] & 0xF0F0F0, 0u) << from << " to " << to;
    }
  }
  EXPECT_EQ(MEM_totalfree(), free_before);

  EXPECT_FALSE(SHAPE_spanconverter(dark, kShape8Bit, true));
  EXPECT_TRUE(SHAPE_spanconverter(dark, kShape4444, true));
  EXPECT_FALSE(SHAPE_converttype(dark, kShape1Bit));
  EXPECT_THAT(errors.Take(), ElementsAre(StartsWith("SHAPE_converttype - UNABLE TO CONVERT")));
}

TEST_F(Formats, RemapTakesColoursFromTheSystemPalette) {
  SetGreyPalette();
  const auto identity = REMAP_table();
  auto table = identity;
  table[0] = 9;
  REMAP_set(table.data());
  const MemPtr<SHAPE> shape(SHAPE_converttype(Indexed({0}, {0xFFFF0000}), kShape32Bit, true));
  REMAP_set(identity.data());
  EXPECT_THAT(PixelsOf(shape.get()), ElementsAre(0xFF090909));
}

TEST_F(Formats, ConvertsTexturesAndTheirPalettes) {
  const uint8_t nibbles[] = {0x10};
  const uint32_t palette[16] = {0x00FFFFFF, 0x80FF0000};
  uint16_t texels[2];
  ASSERT_TRUE(TEXTURE_converttype(TEXTURE_INDEX_4, PALETTE_ARGB_8888, TEXTURE_ARGB_4444,
                                  PALETTE_NONE, nibbles, texels, palette, nullptr, 2));
  EXPECT_THAT(texels, ElementsAre(0x0FFF, 0x8F00));

  uint8_t indices[2];
  uint16_t narrow[16];
  ASSERT_TRUE(TEXTURE_converttype(TEXTURE_INDEX_4, PALETTE_ARGB_8888, TEXTURE_INDEX_8,
                                  PALETTE_RGB_565, nibbles, indices, palette, narrow, 2));
  EXPECT_THAT(indices, ElementsAre(0, 1));
  EXPECT_THAT(std::span(narrow, 2), ElementsAre(0, 0xF800));

  for (int format : {TEXTURE_RGB_555, TEXTURE_YUV_8888}) {
    EXPECT_FALSE(
        TEXTURE_converttype(TEXTURE_RGB_565, 0, format, 0, texels, narrow, nullptr, nullptr, 2));
  }
  EXPECT_THAT(errors.Take(), ElementsAre(StartsWith("TEXTURE_converttype - UNABLE TO CONVERT")));
}

}  // namespace
