#include <gtest/gtest.h>

#include <cstring>

#include "game/render/model/model.h"
#include "game/render/textures/texture_table.h"
#include "mkdata/formats/shape_file.h"
#include "mkdata/source.h"
#include "support/driver_test.h"
#include "vaun/gfx/shapes/shape.h"
#include "vaun/gfx/shapes/shape_file.h"

namespace {

class TextureTableTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    g_bInMatch = true;
    g_TextureLevel = 0;
    DTEX_init(4 << 20);
  }
  void TearDown() override {
    g_bInMatch = false;
    for (SHAPE* shape : shapes_) {
      TexTable_Forget(shape);
      MEM_free(shape);
    }
    DriverTest::TearDown();
  }

  SHAPE* Shape(int side = 64) {
    SHAPE* shape = SHAPE_create(side, side, 16, MEM_defaultflags);
    std::memset(shape->pixels(), 0x5A, side * side * 2);
    shapes_.push_back(shape);
    return shape;
  }

  static int Format(DTEX_Texture* texture) {
    DTEX_LockInfo info{};
    if (!DTEX_lock(texture, &info)) return -1;
    DTEX_unlock(texture);
    return info.requestedformat;
  }

  std::vector<SHAPE*> shapes_;
};

TEST_P(TextureTableTest, ATextureResetEmptiesTheTableSoThatNoShapeFindsADeadTexture) {
  SHAPE* shape = Shape();
  DTEX_Texture* texture = TEXTURES_Create(shape, "oflr");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(TexTable_Find(shape), texture);
  DTEX_reset();
  EXPECT_EQ(TexTable_Find(shape), nullptr);
  EXPECT_EQ(TexTable_Count(), 0);
}

TEST_P(TextureTableTest, AForgottenShapeLeavesTheOthersAndAFullTableDropsMore) {
  SHAPE* a = Shape(16);
  SHAPE* b = Shape(16);
  auto* one = reinterpret_cast<DTEX_Texture*>(1);
  auto* two = reinterpret_cast<DTEX_Texture*>(2);
  TexTable_Add(a, one);
  TexTable_Add(b, two);
  TexTable_Forget(a);
  EXPECT_EQ(TexTable_Find(a), nullptr);
  EXPECT_EQ(TexTable_Find(b), two);
  TexTable_Replace(a, a, one);  // not there: added
  TexTable_Set(b, one);
  EXPECT_EQ(TexTable_Find(b), one);
  EXPECT_EQ(TexTable_Count(), 2);
  for (int i = 0; i < 300; ++i) TexTable_Add(reinterpret_cast<SHAPE*>(0x1000 + 16 * i), one);
  EXPECT_EQ(TexTable_Count(), 200);
  for (int i = 0; i < 300; ++i) TexTable_Forget(reinterpret_cast<SHAPE*>(0x1000 + 16 * i));
  EXPECT_EQ(TexTable_Count(), 2);
}

TEST_P(TextureTableTest, ThePartNameChoosesTheFormat) {
  EXPECT_EQ(Format(TEXTURES_Create(Shape(), "achn")), TEXTURE_ARGB_4444);
  if (!g_bSoftDriver) {
    EXPECT_EQ(Format(TEXTURES_Create(Shape(), "tbrs")), TEXTURE_ARGB_1555);
    EXPECT_EQ(Format(TEXTURES_Create(Shape(), "oflr")), TEXTURE_ARGB_1555);
  }
}

TEST_P(TextureTableTest, PartsOfOneShapeShareOneTextureAndAMissingShapeGivesNone) {
  mkdata::SetSourceFolder(KOV_DATA_DIR);
  mkdata::Canvas picture(64, 64);
  for (uint32_t& pixel : picture.pixels()) pixel = 0xFF336699;
  mkdata::Bytes file = mkdata::ShapeFile().Add("oflr", picture).Finish();
  MODEL model;
  MODELPIECE& piece = model.pieces.emplace_back();
  for (const char* tag : {"oflr", "oflr", "ogon"})
    std::memcpy(piece.parts.emplace_back().tag, tag, 4);
  TEXTURES_AssignModel(&model, reinterpret_cast<SHAPEFILE*>(file.data()), nullptr);
  EXPECT_NE(piece.parts[0].texture, nullptr);
  EXPECT_EQ(piece.parts[1].texture, piece.parts[0].texture);
  EXPECT_EQ(piece.parts[2].texture, nullptr);
  EXPECT_EQ(TexTable_Count(), 1);
  TexTable_Forget(SHAPE_findentry(reinterpret_cast<SHAPEFILE*>(file.data()), "oflr"));
}

TEST_P(TextureTableTest, IndicatorsComeInFiveTintsWithTheSoftwareDriverAndOneOnACard) {
  mkdata::SetSourceFolder(KOV_DATA_DIR);
  mkdata::Canvas picture(32, 32);
  for (uint32_t& pixel : picture.pixels()) pixel = 0xFFFFFFFF;
  mkdata::ShapeFile shapes;
  for (const char* name : {"ind1", "ind2", "ind3", "ind4", "3psh"}) shapes.Add(name, picture);
  mkdata::Bytes file = shapes.Finish();
  TEXTURES_MakeIndicators(reinterpret_cast<SHAPEFILE*>(file.data()));
  const INDICATORTEXTURES& made = g_indicatorTextures;
  for (int i = 0; i < 4; ++i) {
    EXPECT_NE(made.indicators[i][0], nullptr);
    EXPECT_EQ(made.indicators[i][4] != nullptr, g_bSoftDriver) << i;
  }
  EXPECT_EQ(Format(made.playershadow), TEXTURE_ARGB_4444);
  EXPECT_EQ(made.ballshadow, nullptr) << "the file has none";
  for (const char* name : {"ind1", "ind2", "ind3", "ind4", "3psh"})
    TexTable_Forget(SHAPE_findentry(reinterpret_cast<SHAPEFILE*>(file.data()), name));
}

TEST_P(TextureTableTest, FourSmallPicturesShareATextureOnACardEachInItsQuarter) {
  if (g_bSoftDriver) GTEST_SKIP() << "the software driver packs nothing";
  mkdata::SetSourceFolder(KOV_DATA_DIR);
  mkdata::Canvas picture(64, 64);
  for (uint32_t& pixel : picture.pixels()) pixel = 0xFF808080;
  const char* names[] = {"oaaa", "obbb", "occc", "oddd", "oeee"};
  mkdata::ShapeFile shapes;
  for (const char* name : names) shapes.Add(name, picture);
  mkdata::Bytes file = shapes.Finish();
  MODEL model;
  MODELPIECE& piece = model.pieces.emplace_back();
  piece.vertexsets = 1;
  for (const char* name : names) {
    MODELPART& part = piece.parts.emplace_back();
    std::memcpy(part.tag, name, 4);
    part.quads = {piece.VertexTotal(), piece.VertexTotal() + 1, piece.VertexTotal() + 2,
                  piece.VertexTotal() + 3};
    for (float u : {0.f, 1.f, 1.f, 0.f}) piece.vertices.push_back({0, 0, 0, 0, 0, 0, u, u});
    piece.vertexcount += 4;
  }
  TEXTURES_AssignModelPacked(&model, reinterpret_cast<SHAPEFILE*>(file.data()), nullptr);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(piece.parts[i].texture, piece.parts[0].texture) << i;
  EXPECT_NE(piece.parts[4].texture, piece.parts[0].texture);
  EXPECT_NE(piece.parts[4].texture, nullptr);
  // The third picture lies in the bottom-left quarter.
  EXPECT_EQ(piece.vertices[8].u, 0.0f);
  EXPECT_EQ(piece.vertices[8].v, 0.5f);
  EXPECT_EQ(piece.vertices[9].u, 0.5f);
  EXPECT_EQ(piece.vertices[9].v, 1.0f);
  EXPECT_EQ(piece.vertices[17].u, 1.0f) << "the fifth keeps its own coordinates";
  for (const char* name : names)
    TexTable_Forget(SHAPE_findentry(reinterpret_cast<SHAPEFILE*>(file.data()), name));
}

TEST_P(TextureTableTest, AReducedCopyIsSharedForTheCallAndLeavesNothingBehindInTheTable) {
  mkdata::SetSourceFolder(KOV_DATA_DIR);
  mkdata::Canvas picture(256, 256);
  for (uint32_t& pixel : picture.pixels()) pixel = 0xFF406080;
  mkdata::Bytes file = mkdata::ShapeFile().Add("tbna", picture).Finish();
  MODEL model;
  MODELPIECE& piece = model.pieces.emplace_back();
  for (int i = 0; i < 2; ++i) std::memcpy(piece.parts.emplace_back().tag, "tbna", 4);
  TEXTURES_AssignModel(&model, reinterpret_cast<SHAPEFILE*>(file.data()), nullptr);
  ASSERT_NE(piece.parts[0].texture, nullptr);
  EXPECT_EQ(piece.parts[1].texture, piece.parts[0].texture);
  EXPECT_EQ(piece.parts[0].tag[0], 'o');
  EXPECT_EQ(TexTable_Count(), 0) << "the copy is freed, and the table forgets it";
}

RUN_WITH_EACH_DRIVER(TextureTableTest);

}  // namespace
