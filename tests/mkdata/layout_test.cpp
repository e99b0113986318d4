#include "mkdata/formats/layout.h"

#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>

#include "game/frontend/controls/column_file.h"
#include "mkdata/output.h"
#include "support/scratch_drive.h"

namespace mkdata {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::ThrowsMessage;

std::vector<Row> Rows(const std::string& source) {
  SetSourceFolder(ScratchFolder());
  WriteScratchFile("menu.txt", source);
  return ReadRows("menu.txt");
}

Layout Encode(const std::string& source) {
  return EncodeLayout("menu", Rows(source), {{"COLOUR_TEXT1", "COLOUR_SLATE"}, {"TXT_PLAY"}});
}

TEST(MkdataLayout, ObjectsAreNumberedGapsFilledAndADialogGetsItsGroundAndEdges) {
  const Layout layout = Encode(
      "frame -1 -1 200 100 dialog\n"
      "2 play button 8 16 64 20 rectangular 0x4 text=TXT_PLAY up=miscfe/ball.fsh:3  # go\n");
  EXPECT_THAT(
      layout.text,
      AllOf(HasSubstr("number_items=7\r\n"), HasSubstr("SHAPE_file=menu_ground.fsh\r\n"),
            HasSubstr("[item2]\r\nIDENT=OBJECT0001\r\nkovtype=11\r\n"),
            HasSubstr("[item3]\r\nIDENT=OBJECT0002\r\nkovtype=2\r\nxpos=8\r\nypos=16\r\n"
                      "width=64\r\nheight=20\r\nstyle=393220\r\ntext=TXT_PLAY\r\n"
                      "font=FONT_LABEL\r\nSHAPE_vpath_up=miscfe\r\nSHAPE_file_up=ball.fsh\r\n"
                      "SHAPE_startID_up=3\r\nuse_custom_shape=1\r\n")));
  EXPECT_EQ(layout.ground_file, "menu_ground.fsh");
}

TEST(MkdataLayout, TheHeaderNamesTheObjectsInIndexOrder) {
  const Layout layout = Encode(
      "frame 0 0 100 100 screen\n"
      "12 play_button2 button 0 0 8 8 silver\n"
      " 3 title text 0 0 8 8\n");
  EXPECT_THAT(layout.header, HasSubstr("namespace layouts::menu {\n\nenum Object : int {\n"
                                       "  kTitle = 3,\n  kPlayButton2 = 12,\n};\n"));
  EXPECT_THAT(layout.text, AllOf(HasSubstr("number_items=13\r\n"),
                                 HasSubstr("[item4]\r\nIDENT=OBJECT0003\r\nkovtype=1\r\n")));
}

// The screens' objects recompile only when a header really changes.
TEST(MkdataLayout, AnUnchangedHeaderKeepsItsTime) {
  SetOutputFolders(ScratchFolder(), ScratchFolder());
  const std::filesystem::path path = ScratchFolder() / "include/layouts/menu.h";
  WriteHeader("layouts/menu.h", "enum Object : int {};\n");
  const auto written = std::filesystem::last_write_time(path) - std::chrono::hours(1);
  std::filesystem::last_write_time(path, written);

  WriteHeader("layouts/menu.h", "enum Object : int {};\n");
  EXPECT_EQ(std::filesystem::last_write_time(path), written);
  WriteHeader("layouts/menu.h", "enum Object : int { kPlay = 1 };\n");
  EXPECT_NE(std::filesystem::last_write_time(path), written);
  EXPECT_EQ(ReadScratchText("include/layouts/menu.h"), "enum Object : int { kPlay = 1 };\n");
}

TEST(MkdataLayout, MistakesNameTheirLine) {
  const std::pair<const char*, const char*> mistakes[] = {
      {"0 b text 0 0 8 8", "object 0 is described twice"},
      {"1 b lever 0 0 8 8", "'lever' is no kind of object"},
      {"1 b text 0 0 8 8 amber", "'amber' is no word of text"},
      {"1 b text 0 0 8 8 size=2", "'size' is no setting of text"},
      {"1 b text 0 0 8 8 font=gothic", "'gothic' is no font"},
      {"1 b text 0 0 8 8 fill=PINK", "the theme has no COLOUR_PINK"},
      {"1 b text 0 0 8 8 text=TXT_STOP", "no text table has the key 'TXT_STOP'"},
      {"1 b art 0 0 8 8 shape=ball.fsh", "a shape is FOLDER/FILE"},
      {"1 b button 0 0 8 8", "this would not show"},
      {"1 b text 0 96 8 8", "this reaches out of the frame"},
      {"1 text 0 0 8 8", "this object has no name"},
      {"1 Play text 0 0 8 8", "'Play' is no name"},
      {"1 play__2 text 0 0 8 8", "'play__2' is no name"},
      {"1 a1 text 0 0 8 8", "another object is named 'a1' or so alike"},
  };
  for (const auto& [line, message] : mistakes) {
    const std::string source = std::string("frame 0 0 100 100 screen\n0 a_1 text 0 0 8 8\n") + line;
    EXPECT_THAT([&] { Encode(source); },
                ThrowsMessage<Error>(HasSubstr(std::string("menu.txt:3: error: ") + message)));
  }
}

TEST(MkdataLayout, ColumnsComeBackFromTheirFile) {
  const auto columns = GCD_Decode(EncodeColumns(Rows("7 160  # name\n2 48 22\n")));
  ASSERT_TRUE(columns && columns->size() == 2);
  const auto sizes = [](const GCDCOLUMN& column) {
    return std::tuple(column.id, column.width, column.line_height);
  };
  EXPECT_EQ(sizes(columns->front()), std::tuple(7, 160, 18));
  EXPECT_EQ(sizes(columns->back()), std::tuple(2, 48, 22));
}

}  // namespace
}  // namespace mkdata
