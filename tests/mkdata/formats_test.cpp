#include <gmock/gmock.h>

#include "mkdata/formats/archive.h"
#include "mkdata/formats/palette.h"
#include "mkdata/formats/shape_file.h"
#include "mkdata/formats/text_table.h"
#include "mkdata/theme.h"
#include "support/scratch_drive.h"
#include "vaun/file/archives/big_archive.h"
#include "vaun/file/packing/pack.h"
#include "vaun/gfx/shapes/shape_file.h"

namespace mkdata {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::ThrowsMessage;

class Mkdata : public testing::Test {
 protected:
  void SetUp() override {
    SetSourceFolder(ScratchFolder());
    WriteScratchFile("theme.txt", "colour matte 000080\n");
  }

  static std::string Table(std::string_view source) {
    WriteScratchFile("text/menu.txt", source);
    return EncodeTextTable(ReadTextTables().at("menu"), 2);
  }
};

TEST_F(Mkdata, TextTableJoinsItsFilesQuotesAndConverts) {
  WriteScratchFile("text/menu/more.txt", "B | FG% | = | % tirs | \" x \" | \"\"\n");
  EXPECT_THAT(Table("# note\n\nA | Say \"hi\", %s | Grüße %-8s | cœur %s | = | %s 5€\n"),
              EndsWith("\r\nA,\"Say \"\"hi\"\", %s\",Gr\xFC\xDF"
                       "e %-8s,c\x9Cur %s,\"Say \"\"hi\"\", %s\",%s 5\x80\r\n"
                       "B,FG%,FG%,% tirs, x ,\r\n"));
}

TEST_F(Mkdata, TextMistakesNameTheirLine) {
  const std::pair<const char*, const char*> mistakes[] = {
      {"B | a | b | c | d", "menu.txt:2: error: B has no Italian text"},
      {"B | a | | c | d | e", "menu.txt:2: error: field 3 is blank"},
      {"B | %s %d | = | %d %s | = | =",
       "menu.txt:2: error: B takes '%s %d' in English but '%d %s' in French"},
      {"B | 100%% done | 100%d | = | = | =",
       "menu.txt:2: error: B takes '' in English but '%d' in German"},
      {"B | a | ő | = | = | =", "menu.txt:2: error: 'ő' has a character"},
      {"A | a | = | = | = | =", "menu.txt:2: error: A is already defined at"},
      {"B|a|=|=|=|=\nC|a|=|=|=|=", "menu.txt:3: error: the table has more rows"},
      {"B | Goaltending | = | x | y | z", "menu.txt:2: error: B is left in English in German"},
      {"B | Hand check | Handcheck | x | Hand check | z",
       "menu.txt:2: error: B is left in English in Spanish"},
  };
  for (const auto& [line, message] : mistakes)
    EXPECT_THAT([&] { Table(std::string("A|a|=|=|=|=\n") + line); },
                ThrowsMessage<Error>(HasSubstr(message)));
}

TEST_F(Mkdata, TextsLeftInEnglishMustBeListed) {
  WriteScratchFile("same_as_english.txt", "# note\nArcade | German Italian\n");
  WriteScratchFile("text/menu.txt", "A | Arcade | = | Jeu | Arcada | Arcade\n");
  const SameAsEnglish same = ReadSameAsEnglish();
  EXPECT_THAT(EncodeTextTable(ReadTextTables().at("menu"), 1, same),
              EndsWith("A,Arcade,Arcade,Jeu,Arcada,Arcade\r\n"));
  WriteScratchFile("text/menu.txt", "A | Arcade | = | = | Arcada | Arcade\n");
  EXPECT_THAT([&] { EncodeTextTable(ReadTextTables().at("menu"), 1, same); },
              ThrowsMessage<Error>(HasSubstr("A is left in English in French")));
  WriteScratchFile("same_as_english.txt", "Arcade | English\n");
  EXPECT_THAT(
      [] { ReadSameAsEnglish(); },
      ThrowsMessage<Error>(HasSubstr("English is none of the four languages beside English")));
}

TEST_F(Mkdata, FieldsAreCheckedWhenTaken) {
  WriteScratchFile("teams.txt", "# note\n\"Port Ember\"  12x 300 mauve FF8000\n");
  const Row row = ReadRows("teams.txt").at(0);
  EXPECT_EQ(row[0], "Port Ember");
  EXPECT_EQ(row.Int(2, 0, 300), 300);
  EXPECT_EQ(ColourField(row, 4).Argb(), 0xFFFF8000);
  EXPECT_THROW(row.Int(1, 0, 99), Error);
  EXPECT_THROW(row.Int(2, 0, 299), Error);
  EXPECT_THROW(row[5], Error);
  EXPECT_THAT([&] { ColourField(row, 3); },
              ThrowsMessage<Error>(EndsWith("teams.txt:2: error: unknown colour 'mauve'")));
}

TEST_F(Mkdata, ManyColoursStayCloseAndOffTheTransparentIndex) {
  std::vector<uint32_t> pixels = {0};
  for (uint32_t red = 0; red < 256; red += 4)
    for (uint32_t blue = 0; blue < 256; blue += 4) pixels.push_back(0xFF000000 | red << 16 | blue);
  const IndexedPixels indexed = Quantise(pixels);
  EXPECT_EQ(indexed.indices[0], kTransparentIndex);
  for (size_t at = 0; at < pixels.size(); ++at)
    for (int shift = 0; shift < 32; shift += 8)
      ASSERT_NEAR(indexed.palette[indexed.indices[at]] >> shift & 0xFF, pixels[at] >> shift & 0xFF,
                  16);
}

TEST_F(Mkdata, KeyedShapesLiftBlackAndMatteTheirEdges) {
  Canvas picture(3, 1);
  picture.pixels()[1] = 0xFF000000;
  picture.pixels()[2] = 0x80800000;
  const Bytes bytes = ShapeFile()
                          .Add("key", picture)
                          .Add("soft", picture, Format::kIndexedBlended)
                          .Add("high", picture, Format::kHighColour)
                          .Finish();
  const SHAPEFILE* file = SHAPE_parsefile(bytes);
  ASSERT_NE(file, nullptr);
  const auto colours = [&](const char* name) {
    const SHAPE* shape = SHAPE_findentry(file, name);
    std::vector<uint32_t> found(shape->width);
    for (int x = 0; x < shape->width; ++x)
      std::memcpy(&found[x], SHAPE_clut(shape)->pixels() + 4 * shape->pixels()[x], 4);
    return found;
  };
  EXPECT_THAT(colours("key "), ElementsAre(0, 0xFF000008, 0xFF80003F));
  EXPECT_THAT(colours("soft"), ElementsAre(0, 0xFF000000, 0x80800000));
  uint16_t high[3];
  std::memcpy(high, SHAPE_findentry(file, "high")->pixels(), sizeof high);
  EXPECT_THAT(high, ElementsAre(0, 0x0001, 0x8008));
}

TEST_F(Mkdata, ArchivesHoldPackedEntries) {
  const Bytes plain(5000, 7);
  const Bytes archive = Archive({{"a.txt", ToBytes("first")}, {"b.bin", Pack(plain)}});
  Bytes unpacked(plain.size());
  FILE_unpack(BIG_entrydata(archive, "B.BIN"), unpacked);
  EXPECT_EQ(unpacked, plain);
  EXPECT_THROW(Archive({{"a", plain}, {"A", plain}}), Error);
}

}  // namespace
}  // namespace mkdata
