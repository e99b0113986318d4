// Paths, text tables, formats, colours and fonts.

#include <gmock/gmock.h>

#include <climits>

#include "game/base/game_mode.h"
#include "game/base/locale.h"
#include "game/base/text_align.h"
#include "game/frontend/colours.h"
#include "platform/file.h"
#include "support/game_fixture.h"
#include "vaun/file/devices/blocking_file.h"
#include "vaun/font/font_desc.h"
#include "vaun/font/text_out.h"
#include "vaun/gfx/windows/window.h"

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

using Paths = GameTest;
using Texts = GameTest;
using Locale = GameTest;
using Colours = GameTest;

std::string Repeated(const std::string& text, int count) {
  std::string result;
  while (count-- > 0) result += text;
  return result;
}

void Install(const std::string& text) {
  WriteScratchFile("install.dat", text);
  INSTALL_Load();
}

void LoadLocal(const std::string& text) {
  WriteScratchFile("demo/csv/test.csv", text);
  TEXT_LoadLocal("test.csv");
}

TEST_F(Paths, ResolveLocalAndDiscFolders) {
  Install("HD csv csv\r\nCD movies films\r\nCD CSV second\r\nEND x\r\nfrench\r\n");
  EXPECT_EQ(feglobal.language, kFrench);
  EXPECT_STREQ(VPATH_MakePath(nullptr, "Csv", "a.csv"), "demo\\csv\\a.csv");
  EXPECT_STREQ(VPATH_MakePath(nullptr, "movies", "a.pvl"), "C:\\GAME\\demo\\films\\a.pvl");
  EXPECT_STREQ(VPATH_Resolve(nullptr, "unknown"), "C:\\GAME\\");
  EXPECT_STREQ(VPATH_GetName("DEMO\\films"), "movies");
  EXPECT_TRUE(VPATH_IsLocal("CSV"));
  EXPECT_FALSE(VPATH_IsLocal("movies"));

  const auto echo = [](const char* path, int number) { return path + std::to_string(number); };
  EXPECT_EQ(VPATH_LoadShape(echo, "csv", "title", 7), "demo\\csv\\title.fsh7");
  EXPECT_EQ(VPATH_LoadShape(echo, "csv", "title.bin", 7), "demo\\csv\\title.bin7");

  int handle;
  EXPECT_EQ(VPATH_MapFile("install.dat", &handle).size(), ReadScratchText("install.dat").size());
  EXPECT_TRUE(FILE_close(handle, 0));
}

TEST_F(Paths, RefuseWhatIsBrokenOrTooLong) {
  const std::pair<std::string, const char*> cases[] = {
      {"hd csv csv\n", "corrupted"},
      {"HD csv csv\nHD cut", "corrupted"},
      {"HD csv csv\n", "corrupted"},
      {Repeated("HD csv csv\n", 200), "Max vpaths"}};
  for (const auto& [text, message] : cases) {
    Install(text);
    EXPECT_THAT(errors.Take(), ElementsAre(HasSubstr(message)));
    EXPECT_EQ(VPATH_GetDirectory("csv"), nullptr);
  }

  Install(Repeated("HD csv " + std::string(400, 'x') + "\n", 199) + "END x ENGLISH");
  EXPECT_STREQ(VPATH_MakePath(nullptr, "csv", "a"), "");
  EXPECT_THAT(errors.Take(), ElementsAre(HasSubstr("Path too long")));

  INSTALL_Check();
  DeleteFileA("install.dat");
  INSTALL_Check();
  INSTALL_Load();
  EXPECT_THAT(errors.Take(), ElementsAre(HasSubstr("run SETUP"), HasSubstr("missing")));
}

TEST_F(Texts, ComeFromEitherTableInTheCurrentLanguage) {
  LoadLocal(
      "; a comment\r\n,another\r\n\r\nTXT_Z,\"say \"\"hi\"\", now\",b\r\nGLOBALTXT_MAY,hidden\n"
      "TXT_\xE9,5\" tall,2,3,4,5,ignored\nTXT_A,\"never closed");
  EXPECT_STREQ(TEXT_Get("TXT_Z"), "say \"hi\", now");
  EXPECT_STREQ(TEXT_Get("TXT_\xE9"), "5\" tall");
  EXPECT_STREQ(TEXT_Get("TXT_A"), "never closed");
  EXPECT_STREQ(TEXT_Get("GLOBALTXT_MAY"), "May");
  EXPECT_STREQ(TEXT_Get("txt_z"), "txt_z");
  feglobal.language = kItalian;
  EXPECT_STREQ(TEXT_Get("TXT_\xE9"), "5");
  EXPECT_STREQ(TEXT_Get("TXT_Z"), "");
}

TEST_F(Texts, OfAScreenComeBackAfterTheOneOnTop) {
  LoadLocal("K,below");
  const char* below = TEXT_Get("K");
  TEXT_PushLocal();
  EXPECT_STREQ(TEXT_Get("K"), "K");
  LoadLocal("K,above");
  TEXT_PopLocal();
  EXPECT_THAT(errors.Take(), ElementsAre("memory error\nmust purge language before popping\n"));
  TEXT_PurgeLocal();
  TEXT_PopLocal();
  EXPECT_EQ(TEXT_Get("K"), below);

  TEXT_PopLocal();
  LoadLocal("K,again");
  EXPECT_THAT(errors.Take(),
              ElementsAre("tried to pop empty stack\n", HasSubstr("already loaded")));
  EXPECT_STREQ(TEXT_Get("K"), "below");
}

TEST_F(Texts, FitTheirBufferAndReportTheirMistakes) {
  LoadLocal(Repeated("K\n", 1499) + "L,x");
  EXPECT_STREQ(TEXT_Get("L"), "x");
  EXPECT_TRUE(MEM_checkall());
  TEXT_PurgeLocal();

  LoadLocal(Repeated("K\n", 1501));
  LoadLocal(";\nK,\"a\"b");
  TEXT_PurgeLocal();
  EXPECT_THAT(errors.Take(),
              ElementsAre(HasSubstr("\"test.csv\" line 1501\nmaximum 1500 loadstrings exceeded"),
                          HasSubstr("line 2\nsyntax error (invalid quotes), column 5"),
                          "Tried to purge empty language buffer\n"));
}

TEST(Format, PrintsAsPrintfDoes) {
  char out[64];
  EXPECT_STREQ(TEXT_Format(out, "%s|%-4s|%.2s|%c|100%%", "a", std::string("b"), "cde", 'f'),
               "a|b   |cd|f|100%");
  EXPECT_STREQ(TEXT_Format(out, "%03d %+ld %x %5.1f", 7, int16_t{8}, -1, 2.25f),
               "007 +8 ffffffff   2.2");
  EXPECT_STREQ(TEXT_Format(out, "<%.3s>", out), "<007>");
}

TEST(Format, SurvivesAnyFormat) {
  char out[16];
  EXPECT_STREQ(TEXT_Format(out, "%s %d %d", 1, 2), "%s 2 %d");
  EXPECT_STREQ(TEXT_Format(out, "%n%*d %d%", 3), "%n%*d 3%");
  EXPECT_STREQ(TEXT_Format(out, "%-99999999999d", 4), "4              ");
  EXPECT_STREQ(LOCALE_Sprintf(out, "%1s %2d %3s", 5, 6), "%1s 6 %3s");
  EXPECT_STREQ(LOCALE_Sprintf(out, "%1s%1s", "0123456789"), "012345678901234");
}

TEST(Format, LetsATranslationReorderItsValues) {
  EXPECT_STREQ(LOCALE_Sprintf(nullptr, "%2s-%1d", 7, "ab"), "ab-7");
  EXPECT_STREQ(LOCALE_Sprintf(nullptr, "%9c%3d%%2d %4x %q%", 1, 'z'), "z1%2d 4x q");
}

TEST_F(Locale, WritesEachLanguagesWay) {
  using Row = std::array<const char*, kLanguageCount>;
  const auto expect = [](const Row& row, auto format, auto... arguments) {
    for (feglobal.language = 0; feglobal.language < kLanguageCount; ++feglobal.language)
      EXPECT_STREQ(format(nullptr, arguments...), row[feglobal.language]);
  };
  const auto metric = [](const char* english, const char* other) {
    return Row{english, other, other, other, other};
  };
  expect({"-123,456", "-123.456", "-123 456", "-123.456", "-123.456"}, LOCALE_FormatNumber,
         -123456);
  expect(metric("999", "999"), LOCALE_FormatNumber, 999);
  expect(metric("0.00", "0"), LOCALE_FormatFixed, 0.0f, 2);
  expect(metric(".333", "33,3"), LOCALE_FormatAverage, 1, 3);
  expect(metric(".000", "0"), LOCALE_FormatAverage, 0, 0);
  expect(metric("1.000", "100,0"), LOCALE_FormatAverage, 9996, 10000);
  expect({"1st", "1.", "1er", "1\xBA", "1\xBA"}, LOCALE_FormatOrdinal, 1);
  expect({"112th", "112.", "112\xE8me", "112\xBA", "112\xBA"}, LOCALE_FormatOrdinal, 112);
  expect(metric("6' 7\"", "2,01 m"), LOCALE_FormatHeight, 79);
  expect(metric("10'", "3,0 m"), LOCALE_FormatShortHeight, 10);
  expect(metric("220 lbs", "100 kg"), LOCALE_FormatWeight, 220);
  expect({"12:05 am", "0:05", "0h05", "0:05", "0:05"}, LOCALE_FormatClock, 0, 5);
  expect({"12:30 pm", "12:30", "12h30", "12:30", "12:30"}, LOCALE_FormatClock12, 12, 30, true);
  expect({"3/5", "5.3", "5/3", "5/3", "5/3"}, LOCALE_FormatDayMonth, 3, 5);
  expect({"3/5/99", "5.3.99", "5/3/99", "5/3/99", "5/3/99"}, LOCALE_FormatNumericDate, 3, 5, 99);
  expect({"May 15, 1999", "15. Mai 1999", "15 mai 1999", "15 mayo 1999", "15 maggio, 1999"},
         LOCALE_FormatDbDate, "19990515");
  expect({"January 1", "1. Januar", "1 janvier", "1 enero", "1 gennaio"}, LOCALE_FormatDbMonthDay,
         "");
  expect({"03/05/1999", "05.03.1999", "05/03/1999", "05/03/1999", "05/03/1999"},
         LOCALE_FormatDatePicture, "19990305");
  EXPECT_STREQ(LOCALE_FormatNumber(nullptr, INT_MIN), "-2,147,483,648");
  EXPECT_EQ(LOCALE_CmToInches(201), 79);
  EXPECT_EQ(LOCALE_KgToPounds(99), 218);
}

TEST(GameMode, IsNoLeagueWhileHeldToExhibitions) {
  GAMESETUP.mode = kModePlayoffs;
  feglobal.leaguekind = kLeaguePlayoffsOnly;
  EXPECT_TRUE(GAMEMODE_IsLeague() && !GAMEMODE_IsSeasonLike() && !GAMEMODE_IsSeasonOrFranchise());
  feglobal.leaguekind = kLeagueFranchise;
  EXPECT_TRUE(GAMEMODE_IsSeasonLike());
  feglobal.exhibitiononly = 1;
  EXPECT_FALSE(GAMEMODE_IsLeague() || GAMEMODE_IsSeasonLike());
}

TEST_F(Colours, AreReadFromDefinitions) {
  const std::string long_name = "COLOUR_" + std::string(300, 'L');
  WriteScratchFile("demo/layouts/colours.h",
                   Repeated("#define COLOUR_MANY 1\r\n", 300) + "#define " + long_name + " 5\r\n" +
                       " // #define\tCOLOUR_TEXT1 0xFF102030 remark\r\n#define COLOUR_OCT 017\r\n"
                       "#define MY_COLOUR_A 1\r\n#define COLOUR_BARE\r\n#define COLOUR_CUT 12");
  VOColour_Init();
  EXPECT_EQ(VOColour_Get("COLOUR_OCT"), 15u);
  EXPECT_EQ(VOColour_Get(long_name), 5u);
  for (const char* name : {"", "colour_oct", "COLOUR_A", "COLOUR_BARE", "COLOUR_CUT", "ZZZ"})
    EXPECT_EQ(VOColour_Get(name), kUnknownColour) << name;
  VOColour_Shutdown();
  EXPECT_EQ(COLOURCACHE.text1, 0xFF102030);

  DeleteFileA("demo\\layouts\\colours.h");
  VOColour_Init();
  EXPECT_THAT(errors.Take(), ElementsAre(HasSubstr("colours.h")));
  EXPECT_EQ(COLOURCACHE.text1, kUnknownColour);
  VOColour_Shutdown();
}

class Fonts : public GameTest {
 protected:
  // The pixels that `draw` leaves in a black window.
  template <typename Draw>
  static std::vector<uint8_t> Picture(Draw draw) {
    WINDOW* window = WINDOW_new(200, 30, 16, 0);
    const std::span pixels(window->pixels, window->pitch * window->height);
    std::ranges::fill(pixels, 0);
    WINDOW_set(window);
    draw();
    const std::vector picture(pixels.begin(), pixels.end());
    WINDOW_destroy(window);
    return picture;
  }
};

TEST_F(Fonts, AreBuiltOnSelectionAndScaledByTheirId) {
  for (int id = kFontGame1; id <= kFontSmaller; ++id) {
    EXPECT_EQ(FONT_Height(id), 0);
    FONT_Select(id);
    EXPECT_GT(FONT_Height(id), 5);
  }
  FONT_Select(kFontGame1);
  const int full = TEXTALIGN_Width("Kov Zuno 2000");
  font_save();
  FONT_Select(kFontGame75);
  EXPECT_NEAR(TEXTALIGN_Width("Kov Zuno 2000"), full * 0.75, 1);
  FONT_SetScale(2, 2);
  EXPECT_NEAR(TEXTALIGN_Width("Kov Zuno 2000"), full * 1.5, 1);
  font_restore();
  EXPECT_EQ(TEXTALIGN_Width("Kov Zuno 2000"), full);

  int line_height, own_height;
  FONT_MeasureText("a", nullptr, nullptr, nullptr, &line_height);
  FONT_MeasureTextN("aB", 1, nullptr, nullptr, nullptr, &own_height);
  EXPECT_EQ(line_height, FONT_Height(kFontCurrent));
  EXPECT_LT(own_height, line_height);

  FONT_RebuildSoft();
  EXPECT_EQ(FONT_Height(kFontGame1), 0);
  EXPECT_EQ(FONT_LayoutFontId("FONT_LABEL"), kFontRegular);
  EXPECT_EQ(FONT_LayoutFontId("font_label"), kFontSmall);
}

// The match draws with the 3D driver what the front end has drawn with the software one: each
// mode keeps its own font, and freeing one mode's fonts leaves the other's.
TEST_F(Fonts, AreBuiltForEachRenderModeApart) {
  FONT_Select(kFontGame1);
  const int soft_height = FONT_Height(kFontGame1);
  FONT_Use3D();
  EXPECT_EQ(FONT_Height(kFontGame1), 0) << "the software font is no 3D one";
  FONT_Select(kFontGame1);
  EXPECT_EQ(FONT_Height(kFontGame1), soft_height);
  FONT_RebuildSoft();
  EXPECT_EQ(FONT_Height(kFontGame1), soft_height) << "the software font stays";
  FONT_Use3D();
  EXPECT_EQ(FONT_Height(kFontGame1), 0);
}

TEST_F(Fonts, ReportMisuse) {
  font_restore();
  for (int i = 0; i < 6; ++i) font_save();
  FONT_Select(8);
  FONT_FreeFontDll();
  DeleteFileA("quillet.dll");
  FONT_LoadFontDll();
  EXPECT_THAT(errors.Take(),
              ElementsAre("font_restore: too many restores.\n", "font_save: too many saves.\n",
                          HasSubstr("no font 8"), "Could not load quillet.dll\n"));
  EXPECT_EQ(FONT_PrintAt(0, 0, "x"), 0);
}

TEST_F(Fonts, AlignOnTheirAnchor) {
  FONT_Select(kFontRegular);
  FONT_SetColour(0xFFFFFFFF);
  const auto width = TEXTALIGN_Width;
  const std::string long_number = "3." + std::string(300, '5');
  const std::tuple<int, const char*, int> cases[] = {
      {kAlignLeft, "350", 0},
      {kAlignCentre, "350", width("350") / 2},
      {kAlignPoint, "350", width("350")},
      {kAlignPoint, long_number.c_str(), width("3")},
      {kAlignSlash, "7/12", width("7") + width("/") / 2},
      {kAlignSlash, "712", width("712") / 2}};
  const std::vector blank = Picture([] {});
  for (const auto& [align, text, lead] : cases) {
    const std::vector aligned = Picture([&] { TEXTALIGN_Drawf(100, 5, align, "%s", text); });
    EXPECT_TRUE(aligned != blank && aligned == Picture([&] { FONT_PrintAt(100 - lead, 5, text); }))
        << text;
  }

  TEXTOUT_init();
  TEXT_setfont(FONTDESC_builtin());
  const auto write = [](int x, int align) {
    return Picture([&] {
      TEXT_shaderamp(0xFFFF, 0);
      TEXTALIGN_DrawShapef(x, 5, align, "%d", 350);
    });
  };
  EXPECT_TRUE(write(100, kAlignRight) != blank);
  EXPECT_TRUE(write(100, kAlignRight) == write(100 - TEXT_stringwidth("350"), kAlignLeft));
}

}  // namespace
