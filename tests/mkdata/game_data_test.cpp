// The data that the build made, read back the way the game reads it.

#include <gmock/gmock.h>

#include <cstdlib>

#include "platform/library.h"
#include "support/scratch_drive.h"
#include "vaun/font/font_desc.h"
#include "vaun/gfx/shapes/shape_file.h"

namespace {

const std::string kToolFolder = KOV_STAGE_DIR "/../tools/mkdata";

TEST(GameData, FontLibraryHasEightWholeFontsWithOrderedKerning) {
  CopyFromStage("quillet.dll");
  const HMODULE library = LoadLibraryA("quillet.dll");
  ASSERT_NE(library, nullptr);
  const auto resource = [&](const std::string& name) {
    const HRSRC found = FindResourceA(library, name.c_str(), "vofont");
    return found ? std::span(found->begin, found->end) : std::span<const uint8_t>();
  };
  for (std::string name :
       {"GAME1", "GAME2", "TINY", "SMALL", "REGULAR", "BANNER", "SMALLBANNER", "SMALLER"}) {
    SCOPED_TRACE(name);
    const FONTDESC* font = FONTDESC_parse(resource("FNT_KOV" + name));
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(FONTDESC_haswidecodes(font));
    for (int code : {0x41, 0x80, 0x9C, 0xDF, 0xFF})
      EXPECT_GT(FONTDESC_findglyph(font, code)->width, 2);
    // The score bar's possession mark is a small triangle among the capitals, not a brace.
    const FONTGLYPH* mark = FONTDESC_findglyph(font, '{');
    const FONTGLYPH* capital = FONTDESC_findglyph(font, 'B');
    EXPECT_GT(mark->yoffset, capital->yoffset);
    EXPECT_LT(mark->yoffset + mark->height, capital->yoffset + capital->height);
    EXPECT_LT(mark->width, mark->height);

    const auto bytes = resource((name.starts_with("GAME") ? "KRN_" : "KRN_KOV") + name);
    const std::span pairs(reinterpret_cast<const FONTKERNPAIR*>(bytes.data()),
                          bytes.size() / sizeof(FONTKERNPAIR));
    EXPECT_FALSE(pairs.empty());
    EXPECT_TRUE(std::ranges::is_sorted(
        pairs, {}, [](FONTKERNPAIR pair) { return pair.second << 16 | pair.first; }));
  }
  FreeLibrary(library);
}

TEST(GameData, ControlArtHasThePartsThatTheRendererMeasures) {
  const struct {
    int first_id, last_id, parts, width, height, palette;  // of the first part
  } files[] = {
      {101, 101, 3, 1, 22, kClutArgb},    {102, 102, 1, 640, 480, kClutArgb},
      {103, 108, 1, 606, 61, kClut565},   {109, 109, 79, 61, 46, kClutRgb},
      {110, 110, 80, 61, 46, kClutArgb},  {111, 115, 5, 105, 24, kClutArgb},
      {116, 116, 4, 34, 25, kClutArgb},   {117, 117, 4, 26, 25, kClutArgb},
      {118, 118, 4, 29, 21, kClutArgb},   {119, 119, 4, 23, 21, kClutArgb},
      {120, 124, 8, 28, 20, kClutArgb},   {125, 125, 3, 21, 20, kClutArgb},
      {126, 126, 8, 20, 21, kClutArgb},   {127, 131, 16, 32, 20, kClutArgb},
      {132, 132, 46, 640, 15, kClutArgb}, {133, 133, 13, 33, 14, kClutArgb},
      {134, 134, 10, 640, 8, kClutArgb},  {135, 135, 25, 640, 15, kClutArgb},
      {136, 136, 4, 144, 11, kClutArgb},  {137, 137, 5, 21, 20, kClutArgb},
      {138, 138, 5, 16, 15, kClutArgb},
  };
  for (const auto& expected : files) {
    for (int id = expected.first_id; id <= expected.last_id; ++id) {
      SCOPED_TRACE(id);
      const std::vector<uint8_t> bytes =
          ReadScratchBytes(kToolFolder + "/work/" + std::to_string(id));
      const SHAPEFILE* file = SHAPE_parsefile(bytes);
      ASSERT_NE(file, nullptr);
      const SHAPE* first = SHAPE_entry(file, 0);
      EXPECT_EQ(SHAPE_count(file), expected.parts);
      EXPECT_EQ(+first->width, expected.width);
      EXPECT_EQ(+first->height, expected.height);
      EXPECT_EQ(SHAPE_clut(first)->type, expected.palette);
    }
  }
}

TEST(GameData, InstallingAgainKeepsWhatIsThePlayers) {
  const std::string install = "cmake '-DCMAKE_INSTALL_PREFIX=" + ScratchFolder().string() +
                              "' -P '" + kToolFolder + "/install_data.cmake'";
  ASSERT_EQ(std::system(install.c_str()), 0);
  EXPECT_THAT(ReadScratchText("registry.ini"), testing::HasSubstr("Braxel Driver=dx"));
  const std::string colours = ReadScratchText("demo/layouts/colours.h");

  WriteScratchFile("registry.ini", "mine");
  WriteScratchFile("install.dat", "END x\r\nFrench\r\n");
  WriteScratchFile("demo/layouts/colours.h", "stale");
  ASSERT_EQ(std::system(install.c_str()), 0);
  EXPECT_EQ(ReadScratchText("registry.ini"), "mine");
  EXPECT_THAT(ReadScratchText("install.dat"),
              testing::ContainsRegex("HD csv csv.*END x\\s+French\\s+$"));
  EXPECT_EQ(ReadScratchText("demo/layouts/colours.h"), colours);
}

}  // namespace
