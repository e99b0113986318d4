#include "controls/league_records.h"
#include "game/frontend/controls/column_file.h"
#include "game/frontend/controls_fixture.h"
#include "game/frontend/drawing/draw_list.h"
#include "platform/file.h"
#include "vaun/file/archives/big_archive.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/shapes/shape_file.h"
#include "vaun/gfx/windows/window.h"
#include "vaun/video/pvl_format.h"

using namespace platform;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace {

// Buttons

class ButtonTest : public ControlsTest {
 protected:
  KOVBUTTONDATA Plain(int y = 100, uint32_t style = VOBUTTONSTYLE_COLOUR1) const {
    auto record = Describe<KOVBUTTONDATA>(style, {100, y, 220, y + 20});
    record.caption = "Play";
    return record;
  }
};

TEST_F(ButtonTest, AClickIsAPressAndAReleaseInside) {
  const KOVBUTTONDATA record = Plain();
  const HWND button = VOCT_CreateButton(&record);
  Click(150, 110);
  EXPECT_THAT(notices.Take(), ElementsAre(WM_LBUTTONDOWN, kMsgPressedLookOn, WM_LBUTTONUP,
                                          kMsgPressedLookOff, BM_CLICK));
  EXPECT_THAT(sounds.Take(), ElementsAre(20));

  Drag({150, 110}, {400, 300});
  EXPECT_THAT(notices.Take(), ElementsAre(WM_LBUTTONDOWN, kMsgPressedLookOn, kMsgPressedLookOff));
  EXPECT_EQ(GetCapture(), nullptr);

  Ask(button, kMsgSetClickInterval, 0, 500);
  for (const auto& [pause, clicks] : {std::pair{1, 1}, {499, 0}, {1, 1}}) {
    Pass(pause);
    Click(150, 110);
    EXPECT_EQ(std::ranges::count(notices.Take(), BM_CLICK), clicks) << pause;
  }

  FE_SetInteractive(false, 0, false);
  Pass(1000);
  Click(150, 110);
  EXPECT_THAT(notices.Take(), IsEmpty());
}

TEST_F(ButtonTest, KeysClickAndARepeatIsSilent) {
  const KOVBUTTONDATA record = Plain(100, VOBUTTONSTYLE_ACCEPT);
  SetFocus(VOCT_CreateButton(&record));
  PressKey(KeyOf(VK_RETURN));
  Tap(VK_RETURN);
  EXPECT_THAT(notices.Take(), ElementsAre(BM_CLICK));
  EXPECT_THAT(sounds.Take(), ElementsAre(6));
}

TEST_F(ButtonTest, ADelayedClickComesWhenItsAnimationWraps) {
  const KOVBUTTONDATA record =
      Plain(100, VOBUTTONSTYLE_COLOUR1 | VOBUTTONSTYLE_ANIMATED | VOBUTTONSTYLE_DELAYEDCLICK);
  VOCT_CreateButton(&record);
  Click(150, 110);
  EXPECT_THAT(notices.Take(), Not(Contains(BM_CLICK)));
  Pass(100, 3);
  EXPECT_THAT(notices.Take(), ElementsAre(BM_CLICK));
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ButtonTest, RadioButtonsExcludeOnlyTheirGroup) {
  std::vector<HWND> radios;
  for (const int group : {1, 1, 2}) {
    KOVBUTTONDATA record = Plain(100 + 40 * radios.size(), VOBUTTONSTYLE_RADIO);
    record.state = group << kButtonGroupShift;
    radios.push_back(VOCT_CreateButton(&record));
  }
  VOCT_SetButtonState(radios[0], 1);
  VOCT_SetButtonState(radios[2], 1);
  Click(110, 150);
  EXPECT_EQ(Ask(radios[0], BM_GETSTATE), 0);
  EXPECT_EQ(VOCT_GetRadioSelection(panel, 1), radios[1]);
  EXPECT_EQ(VOCT_GetRadioSelection(panel, 2), radios[2]);
}

TEST_F(ButtonTest, ACallbackRunsUnlockedAndMayDestroyItsPanel) {
  KOVBUTTONDATA record = Plain();
  record.notify = [](KOVBUTTONDATA* button, int code) {
    std::thread([] { const ScopedLock lock(FELOCK); }).join();
    notices.Add(code);
    VOCT_DestroyControl(button->parent);
  };
  VOCT_CreateButton(&record);
  Click(150, 110);
  EXPECT_THAT(notices.Take(), ElementsAre(WM_LBUTTONDOWN));
  EXPECT_EQ(VOCT_GetPanelCount(), 0);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ButtonTest, HoveringShowsHintsAndDraggingIsAnnouncedOnce) {
  const auto label = Describe<KOVTEXTCONTROL>(0, {0, 400, 200, 420});
  VOCT_SetHintWindow(VOCT_CreateText(&label));
  for (const int y : {100, 120}) {
    KOVBUTTONDATA record = Plain(y);
    record.notify = nullptr;
    record.hover = Notice;
    record.hint = y == 100 ? "Upper" : "Lower";
    VOCT_CreateButton(&record);
  }
  for (const int y : {105, 110, 130}) {
    MoveMouse(150, y);
    Settle();
  }
  EXPECT_THAT(notices.Take(), ElementsAre(kMsgPointerEntered, kMsgPointerLeft, kMsgPointerEntered));
  EXPECT_EQ(TextOf(VOCT_GetHintWindow()), "Lower");

  MoveMouse(639, 478);
  notices.Take();
  EXPECT_EQ(TextOf(VOCT_GetHintWindow()), "");
  POINT cursor;
  GetCursorPos(&cursor);
  ScreenToClient(GRAPH_gethwnd(), &cursor);
  EXPECT_EQ(cursor, (POINT{636, 476}));

  VOCT_SetGlobalMsgCallback([](HWND, UINT message, WPARAM, LPARAM) {
    if (message == kMsgDragStarted || message == kMsgDragEnded) notices.Add(message);
  });
  Drag({400, 300}, {401, 301});
  EXPECT_THAT(notices.Take(), IsEmpty());
  Drag({300, 300}, {350, 300});
  EXPECT_THAT(notices.Take(), ElementsAre(kMsgDragStarted, kMsgDragEnded));
}

TEST_F(ButtonTest, ThePressThatEndsAttractModeIsSwallowed) {
  const KOVBUTTONDATA record = Plain();
  VOCT_CreateButton(&record);
  MoveMouse(150, 110);
  Ask(GRAPH_gethwnd(), kMsgIdleTimeout);
  EXPECT_EQ(GAMESETUP.attractstate.load(), kAttractRunning);
  PressMouseButton();
  ReleaseMouseButton();
  EXPECT_THAT(notices.Take(), IsEmpty());
  EXPECT_EQ(GAMESETUP.attractstate.load(), kAttractEnding);
}

TEST_F(ControlsTest, ACheckBoxTogglesAlsoWhileFrozen) {
  const auto record = Describe<KOVCHECKBOXDATA>(VOCHECKSTYLE_LARGE, {100, 100, 100, 100});
  const HWND box = VOCT_CreateCheckBox(&record);
  Click(110, 110);
  EXPECT_EQ(Ask(box, kMsgGetChecked), 1);
  FE_SetInteractive(false, 0, false);
  Click(110, 110);
  EXPECT_EQ(Ask(box, kMsgGetChecked), 0);
  EXPECT_THAT(notices.Take(), ElementsAre(WM_LBUTTONDOWN));
}

TEST_F(ControlsTest, AMultiButtonNamesTheSegment) {
  const auto record = Describe<KOVMLTIBUTDATA>(1, {100, 100, 300, 120});
  VOCT_CreateMultiButton(&record);
  for (const auto& [x, code, sound] : {std::tuple{112, kMsgLeftClicked, 15},
                                       {200, kMsgMiddleClicked, 17},
                                       {288, kMsgRightClicked, 16}}) {
    Click(x, 110);
    EXPECT_THAT(notices.Take(), ElementsAre(WM_LBUTTONDOWN, WM_LBUTTONUP, code));
    EXPECT_THAT(sounds.Take(), ElementsAre(sound));
  }
}

// Panels

TEST_F(ControlsTest, APanelOpensWhollyThenShowsItsBarsAndCloses) {
  const auto run_until = [](auto done) {
    EXPECT_TRUE(Eventually([&] {
      Pass(20);
      return done();
    }));
  };
  const HWND frame = panel;
  for (const uint32_t opening :
       {0u + VOPANELSTYLE_OPENUP, 0u + VOPANELSTYLE_OPENHORIZONTALLY,
        0u + VOPANELSTYLE_OPENVERTICALLY, 0u + (VOPANELSTYLE_OPENDOWN | VOPANELSTYLE_OPENRIGHT)}) {
    panel = MakePanel(VOPANELSTYLE_MODAL | VOPANELSTYLE_STOCK | opening, {20, 30, 621, 131}, frame);
    const auto record = Describe<KOVSLIDERDATA>(VOSLIDERSTYLE_VERTICAL, {0, 0, 17, 90});
    const HWND bar = VOCT_CreateSlider(&record);
    EXPECT_FALSE(IsWindowVisible(bar));
    EXPECT_FALSE(IsWindowEnabled(frame));

    run_until([&] { return IsWindowVisible(bar); });
    const auto open = RecordOf<KOVBACKGROUND>(panel);
    EXPECT_EQ((RECT{open.x, open.y, open.width, open.height}), (RECT{20, 30, 601, 101})) << opening;
    EXPECT_EQ(RecordOf<KOVSLIDERDATA>(bar).layer, 5);

    Ask(panel, WM_CLOSE);
    EXPECT_TRUE(IsWindow(panel));
    run_until([&] { return !IsWindow(panel); });
    EXPECT_TRUE(IsWindowEnabled(frame));
  }
}

TEST_F(ControlsTest, ResubmittingAnswersWhetherThereWasAnything) {
  const auto resubmit = [] {
    Ask(GRAPH_gethwnd(), kMsgResubmitAll);
    return VOCT_WaitForResubmit(0);
  };
  EXPECT_EQ(resubmit(), ResubmitAnswer::kResubmitted);
  FocusMainWindow(false);
  EXPECT_EQ(resubmit(), ResubmitAnswer::kNothingToDraw);
  FocusMainWindow(true);
  VOCT_DestroyControl(panel);
  EXPECT_EQ(resubmit(), ResubmitAnswer::kNothingToDraw);
}

// Texts

class FieldTest : public ControlsTest {
 protected:
  KOVTEXTCONTROL Field(const char* text, int length, uint32_t style = 0) const {
    auto record = Describe<KOVTEXTCONTROL>(VOTEXTSTYLE_EDIT | VOTEXTSTYLE_OWNBUFFER | style,
                                           {100, 100, 300, 120});
    record.text = text;
    record.max_length = length;
    return record;
  }
};

TEST_F(FieldTest, TypingEditsAtTheCaretWithinTheLimits) {
  KOVTEXTCONTROL record = Field("AB", 7, VOTEXTSTYLE_UPPERCASE);
  record.filter = [](int character) -> int { return character != 'x'; };
  const HWND field = VOCT_CreateText(&record);
  Click(290, 110);
  EXPECT_THAT(notices.Take(), ElementsAre(WM_LBUTTONDOWN, WM_LBUTTONUP));
  TypeText("cxd");
  Tap(VK_NUMLOCK);
  TapKey(KeyOf(VK_HOME) - kExtendedKey);  // the 7 of the number pad
  EXPECT_EQ(TextOf(field), "ABCD7");
  TypeText("efg");
  EXPECT_EQ(TextOf(field), "ABCD7E");

  for (const int key : {VK_LEFT, VK_BACK, VK_HOME, VK_BACK, VK_DELETE}) Tap(key);
  TypeText("z");
  EXPECT_EQ(TextOf(field), "ZBCDE");
  Tap(VK_ESCAPE);
  TypeText("q");
  EXPECT_EQ(TextOf(field), "ZBCDE");
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(FieldTest, TheValidatorGuardsLeavingAndEscapeRestores) {
  KOVTEXTCONTROL record = Field("old", 20, VOTEXTSTYLE_ESCAPERESTORES);
  record.validator = [](KOVTEXTCONTROL*, int key) -> int16_t { return key != VK_RETURN; };
  const HWND first = VOCT_CreateText(&record);
  record.y = 200;
  const HWND second = VOCT_CreateText(&record);
  VOCT_SetTextNext(first, second);

  Ask(first, kMsgBeginEditing);
  TypeText("a");
  Tap(VK_ESCAPE);
  EXPECT_EQ(TextOf(first), "old");

  Ask(first, kMsgBeginEditing);
  Tap(VK_RETURN);
  TypeText("b");
  Tap(VK_TAB);
  TypeText("c");
  EXPECT_EQ(TextOf(first), "bold");
  EXPECT_EQ(TextOf(second), "cold");
  Tap(VK_ESCAPE);
  EXPECT_EQ(TextOf(second), "old");
}

TEST_F(FieldTest, LongTextsAreCutAndTheCaretStaysInside) {
  const KOVTEXTCONTROL record = Field("far too long for it", 6, VOTEXTSTYLE_FITWIDTH);
  const HWND field = VOCT_CreateText(&record);
  EXPECT_EQ(TextOf(field), "far to");
  const int wide = RecordOf<KOVTEXTCONTROL>(field).width;
  Ask(field, kMsgBeginEditing);
  Tap(VK_END);
  Settle();
  SetWindowTextA(field, "ab");
  TypeText("c");
  EXPECT_EQ(TextOf(field), "abc");
  EXPECT_LT(RecordOf<KOVTEXTCONTROL>(field).width, wide);
}

// Sliders and progress bars

class SliderTest : public ControlsTest {
 protected:
  HWND MakeBar(int page = 10, int maximum = 100) const {
    auto record = Describe<KOVSLIDERDATA>(VOSLIDERSTYLE_VERTICAL, {400, 100, 417, 326});
    record.length = record.height;  // 200 between the arrows
    record.page = page;
    record.maximum = maximum;
    return VOCT_CreateSlider(&record);
  }
};

TEST_F(SliderTest, ArrowsTrackAndThumbMoveThePosition) {
  EXPECT_EQ(RecordOf<KOVSLIDERDATA>(MakeBar(10)).thumb_length, 40);
  const HWND bar = GetWindow(panel, GW_CHILD);
  Click(408, 320);
  Click(408, 280);
  EXPECT_EQ(Ask(bar, SBM_GETPOS), 11);
  EXPECT_THAT(notices.Take(), ElementsAre(SB_LINEDOWN, SB_PAGEDOWN));

  Drag({408, 150}, {500, 470});
  EXPECT_EQ(Ask(bar, SBM_GETPOS), 100);
  EXPECT_THAT(notices.Take(), ElementsAre(SB_THUMBTRACK, SB_THUMBPOSITION));
  Drag({408, 290}, {408, 210});
  EXPECT_EQ(Ask(bar, SBM_GETPOS), 50);

  SetFocus(bar);
  for (const auto& [key, position] : {std::pair{VK_UP, 49},
                                      {VK_NEXT, 59},
                                      {VK_RIGHT, 59},
                                      {VK_END, 100},
                                      {VK_DOWN, 100},
                                      {VK_HOME, 0}}) {
    Tap(key);
    EXPECT_EQ(Ask(bar, SBM_GETPOS), position) << key;
  }
  EXPECT_EQ(RecordOf<KOVSLIDERDATA>(MakeBar(100, 50)).thumb_length, 180);
}

TEST_F(SliderTest, AHeldArrowRepeatsUntilTheSliderIsDisabled) {
  const HWND bar = MakeBar();
  MoveMouse(408, 320);
  PressMouseButton();
  Pass(600);
  Pass(30, 2);
  EXPECT_EQ(Ask(bar, SBM_GETPOS), 3);
  EXPECT_THAT(sounds.Take(), ElementsAre(3, kLoopStarted, kLoopStarted));
  EnableWindow(bar, FALSE);
  Pass(30, 2);
  EXPECT_EQ(Ask(bar, SBM_GETPOS), 3);
  ReleaseMouseButton();
}

TEST_F(ControlsTest, AProgressBarKeepsToItsRange) {
  const auto record = Describe<KOVPROGRESSBAR>(0, {100, 100, 100, 100});
  const HWND bar = VOCT_CreateProgressBar(&record);
  Ask(bar, PBM_SETRANGE, 0, MAKELPARAM(10, 50));
  EXPECT_EQ(Ask(bar, PBM_SETPOS, 20), 10);
  EXPECT_EQ(Ask(bar, PBM_DELTAPOS, 5), 20);
  Ask(bar, PBM_SETSTEP, 20);
  EXPECT_EQ(Ask(bar, PBM_STEPIT), 45);
  EXPECT_EQ(Ask(bar, PBM_STEPIT), 50);
  EXPECT_EQ(Ask(bar, PBM_SETRANGE, 0, MAKELPARAM(0, 5)), MAKELPARAM(10, 50));
}

// Data grids: a header and 10 of 100 rows, 20 pixels each, and five columns of 100 pixels.

class GridTest : public SliderTest {
 protected:
  HWND MakeGrid(uint32_t style, const char* file = "") const {
    auto record = Describe<KOVDGRIDDATA>(style, {100, 100, 400, 320});
    record.header_rows = 1;
    record.row_mask = 1 << 2;
    record.click_callback = [](KOVDGRIDDATA*, VODGRIDCOLUMN* column, int row, UINT message) {
      if (message == WM_LBUTTONUP) {
        notices.Add(column->id);
        notices.Add(row);
      }
      return LRESULT{0};
    };
    CopyText(record.column_file, file);
    const HWND grid = VOCT_CreateDataGrid(&record);

    VODGRIDCOLUMN column = {{}, 0, 0, 0, 100, 20};
    column.cell_font = column.header_font = kFontSmall;
    VOCT_SetColumnColours(&column, 0, 0, 0xFFFFFFFF, 0xFFFFC040, 0xFF000000, 0xFFFFC040);
    CopyText(column.title, "Points");
    column.cell_callback = [](KOVDGRIDDATA*, VODGRIDCOLUMN*, int) { return "24.5"; };
    for (column.id = 1; column.id <= 5; ++column.id) VOCT_GridAddColumn(grid, -1, &column);
    VOCT_GridSetRowCount(grid, 100);
    return grid;
  }

  static int WidthOf(HWND grid, int index) {
    VODGRIDCOLUMN column = {};
    EXPECT_TRUE(VOCT_GridGetColumn(grid, index, &column));
    return column.width;
  }

  static std::string Path() { return VPATH_MakePath(nullptr, "layouts", "test.gcd"); }
};

TEST_F(GridTest, ClicksNameTheCellExceptOnMaskedOrMissingRows) {
  const HWND grid = MakeGrid(VOGRIDSTYLE_SELECTROWS | VOGRIDSTYLE_DROPDOWNLIST);
  VOCT_GridSetRowCount(grid, 5);
  Click(250, 190);
  EXPECT_THAT(notices.Take(), ElementsAre(2, 3));
  EXPECT_EQ(VOCT_GridGetSelection(grid), 3);
  Click(150, 110);
  EXPECT_THAT(notices.Take(), ElementsAre(1, -1));
  Click(150, 170);
  Click(150, 300);
  EXPECT_THAT(notices.Take(), IsEmpty());
  EXPECT_EQ(VOCT_GridGetSelection(grid), 4);
}

TEST_F(GridTest, ScrollingKeepsRowsAndBarTogether) {
  const HWND grid = MakeGrid(VOGRIDSTYLE_SELECTROWS | VOGRIDSTYLE_AUTOVERTICALBAR);
  const HWND bar = MakeBar();
  VOCT_AttachSlider(bar, grid, true);
  const auto rows = [&] {
    const auto record = RecordOf<KOVDGRIDDATA>(grid);
    return std::vector<LRESULT>{record.current_row, record.top_row, Ask(bar, SBM_GETPOS)};
  };
  Click(408, 280);
  EXPECT_THAT(rows(), ElementsAre(9, 0, 9));
  VOCT_GridSetSelection(grid, 500);
  Ask(grid, WM_VSCROLL, SB_LINEDOWN);
  EXPECT_THAT(rows(), ElementsAre(99, 90, 99));

  MoveMouse(200, 200);
  TurnMouseWheel(2);
  EXPECT_THAT(rows(), ElementsAre(93, 90, 93));

  MoveMouse(200, 130);
  PressMouseButton();
  Settle();
  MoveMouse(200, 50);
  Pass(300);
  Pass(30, 3);
  ReleaseMouseButton();
  EXPECT_THAT(rows(), ElementsAre(87, 87, 87));

  VOCT_GridSetRowCount(grid, 4);
  EXPECT_THAT(rows(), ElementsAre(3, 0, 3));
  EXPECT_FALSE(IsWindowEnabled(bar));
}

TEST_F(GridTest, WithoutASelectionTheViewStopsAtTheLastPageAndColumn) {
  const HWND grid = MakeGrid(0);
  VOCT_GridSetSelection(grid, 95);
  EXPECT_EQ(VOCT_GridGetSelection(grid), 90);

  VOCT_GridSetFixedColumns(grid, 1);
  EXPECT_EQ(VOCT_GridGetFirstColumn(grid), 1);
  EXPECT_EQ(RecordOf<KOVDGRIDDATA>(grid).last_first_column, 3);
  VOCT_GridShowColumns(grid, nullptr, 3, false);
  EXPECT_EQ(RecordOf<KOVDGRIDDATA>(grid).last_first_column, 2);
  VOCT_GridRemoveColumn(grid, 99);
  EXPECT_EQ(RecordOf<KOVDGRIDDATA>(grid).last_first_column, 1);
}

TEST_F(GridTest, TheViewAndItsBarStayWithinTheRowsWhenMoreOfThemFit) {
  const HWND grid = MakeGrid(0);
  const HWND bar = MakeBar();
  VOCT_AttachSlider(bar, grid, true);
  VOCT_GridSetSelection(grid, 90);
  Settle();
  MoveWindow(grid, 100, 100, 300, 320, TRUE);
  EXPECT_EQ(VOCT_GridGetSelection(grid), 85);
  EXPECT_EQ(Ask(bar, SBM_GETPOS), 85);
}

TEST_F(GridTest, DraggedWidthsComeBackFromTheColumnFile) {
  HWND grid = MakeGrid(0, "test.gcd");
  EXPECT_EQ(Ask(grid, kMsgGridLoadColumns), 0);
  PressKey(KeyOf(VK_CONTROL));
  Drag({250, 150}, {280, 150}, MouseButton::kRight);
  Drag({190, 150}, {10, 150}, MouseButton::kRight);
  ReleaseKey(KeyOf(VK_CONTROL));
  VOCT_DestroyControl(grid);
  EXPECT_EQ(ReadWholeFile(Path().c_str()).value_or("").size(), 2u + 5 * 172);

  grid = MakeGrid(0, "test.gcd");
  VOCT_GridRemoveColumn(grid, 4);
  EXPECT_EQ(Ask(grid, kMsgGridLoadColumns), 1);
  EXPECT_EQ(WidthOf(grid, 0), 5);
  EXPECT_EQ(WidthOf(grid, 1), 130);
}

TEST_F(GridTest, ABadColumnFileChangesNothingAndAFailedSaveSaysSo) {
  const HWND grid = MakeGrid(0, "test.gcd");
  const auto file_of = [](int width, int line_height) {
    const GCDCOLUMN columns[] = {{.width = 40}, {.width = width, .line_height = line_height}};
    const std::vector<uint8_t> bytes = GCD_Encode(columns);
    return std::string(bytes.begin(), bytes.end());
  };
  for (const std::string& bad : {std::string(), "XX" + file_of(50, 20).substr(2), file_of(-1, 20),
                                 file_of(50, -20), file_of(50, INT32_MAX)}) {
    ASSERT_TRUE(ReplaceWholeFile(Path().c_str(), bad));
    EXPECT_EQ(Ask(grid, kMsgGridLoadColumns), 0);
    EXPECT_EQ(WidthOf(grid, 0), 100);
  }

  const std::string cut = file_of(50, 0).substr(0, 300);
  ASSERT_TRUE(ReplaceWholeFile(Path().c_str(), cut));
  EXPECT_EQ(Ask(grid, kMsgGridLoadColumns), 1);
  EXPECT_EQ(WidthOf(grid, 0), 40);
  EXPECT_EQ(WidthOf(grid, 1), 100);
  EXPECT_EQ(VOCT_GridGetVisibleRows(grid), 10);

  SetFileFaultHook([](FileOperation operation, std::string_view) -> DWORD {
    return operation == FileOperation::kWrite ? ERROR_DISK_FULL : ERROR_SUCCESS;
  });
  EXPECT_EQ(Ask(grid, kMsgGridSaveColumns), 0);
  SetFileFaultHook(nullptr);
  EXPECT_EQ(ReadWholeFile(Path().c_str()), cut);
}

// Pictures

TEST_F(ControlsTest, ArtChangesItsPictureAndBadFilesAreReported) {
  auto record =
      Describe<KOVGENARTDATA>(VOARTSTYLE_SIZETOFRAME | VOARTSTYLE_ANIMATED, {100, 100, 100, 100});
  record.art.file = "lctrlred.fsh";
  record.notify = [](KOVGENARTDATA*, UINT, int x, int) { notices.Add(x); };
  const HWND art = VOCT_CreateGenericArt(&record);
  Click(160, 110);
  EXPECT_THAT(notices.Take(), ElementsAre(60, 60));
  Pass(60, 8);
  EXPECT_EQ(RecordOf<KOVGENARTDATA>(art).frame, 2);

  VOCT_SetArtPicture(art, "versus.fsh", nullptr, 3);
  EXPECT_EQ(RecordOf<KOVGENARTDATA>(art).frame, 0);
  EXPECT_EQ(RecordOf<KOVGENARTDATA>(art).width, 48);

  ReplaceWholeFile(VPATH_MakePath(nullptr, "miscfe", "bad.fsh"), "SHPI and nothing more");
  for (const auto& [file, report] :
       {std::pair{"none.fsh", "none.fsh not found!"}, {"bad.fsh", "bad.fsh is damaged!"}}) {
    record.art.file = file;
    EXPECT_EQ(VOCT_CreateGenericArt(&record), nullptr);
    EXPECT_THAT(errors.Take(), ElementsAre(HasSubstr(report)));
  }
}

TEST_F(ControlsTest, OnlyTheUpperPieceOfALogoClicks) {
  // The six controller icons, 64 by 40, stand in for the pieces.
  std::vector<uint8_t> icons = ReadScratchBytes("demo/miscfe/lctrlred.fsh");
  auto* entry = reinterpret_cast<SHAPEENTRY*>(&icons[sizeof(SHAPEFILE)]);
  for (const char* name : {"uup2", "uhl2", "uup ", "logo", "dup "})
    std::memcpy(entry++->name, name, sizeof entry->name);
  BigFile* archive = BIG_add(BIG_add(nullptr, "sntmlogo.fsh", icons), "kovtmlogo.fsh", icons);
  VOCT_ReleaseControls();
  WriteScratchFile("demo/logos/logos.viv", BIG_image(archive));
  BIG_free(archive);
  VOCT_InitControls();

  panel = MakePanel(VOPANELSTYLE_TRANSPARENT, {0, 0, 640, 480});
  const auto record = Describe<KOVLOGOCONTROL>(
      VOLOGOSTYLE_COMPOSITE | VOLOGOSTYLE_UPPER | VOLOGOSTYLE_CREST | VOLOGOSTYLE_UPPERREACTS,
      {100, 100, 100, 100});
  EXPECT_EQ(RecordOf<KOVLOGOCONTROL>(VOCT_CreateLogo(&record)).height, 80);
  Click(132, 160);
  EXPECT_THAT(notices.Take(), IsEmpty());
  Click(132, 120);
  EXPECT_THAT(notices.Take(), ElementsAre(kMsgLogoClicked));
  EXPECT_THAT(sounds.Take(), ElementsAre(17));
}

TEST_F(ControlsTest, APortraitFillsItsLinkedTexts) {
  const auto label = Describe<KOVTEXTCONTROL>(VOTEXTSTYLE_FILLED, {0, 400, 100, 420});
  const HWND first = VOCT_CreateText(&label);
  const HWND second = VOCT_CreateText(&label);
  const auto record = Describe<KOVPORTCONTROL>(0, {100, 100, 100, 100});
  const HWND portrait = VOCT_CreatePortrait(&record);
  Ask(portrait, kMsgLinkPortraitTexts, WPARAM(first), LPARAM(second));
  EXPECT_EQ(RecordOf<KOVTEXTCONTROL>(second).fill_colour, 0xFF808080);

  SEPLAYER player = {};
  CopyText(player.FNAME, "Ada");
  player.HEIGHT = 80;
  player.WEIGHT = 215;
  player.POSITION = 1;
  Ask(portrait, kMsgSetPortrait, 0, LPARAM(&player));
  EXPECT_THAT(TextOf(first), testing::StartsWith("PF 6"));
  EXPECT_THAT(TextOf(second), HasSubstr("215"));
  player.POSITION = 200;
  Ask(portrait, kMsgSetPortrait, 0, LPARAM(&player));
  EXPECT_THAT(TextOf(first), testing::StartsWith(" 6"));

  Click(140, 140);
  EXPECT_THAT(notices.Take(), ElementsAre(BM_CLICK));
  Ask(portrait, kMsgLinkPortraitTexts, 0, LPARAM(second));
  VOCT_DestroyControl(portrait);
  EXPECT_EQ(TextOf(first), "");
  EXPECT_EQ(TextOf(second), "");
}

TEST_F(ControlsTest, AMovieLoopsThroughFramesOfAnySize) {
  // Frames without bits, told apart by how much of the control they cover.
  std::string film;
  for (const int16_t side : {16, 30000, 32}) {
    const PVLHEADER header = {kPvlKeyFrame, sizeof header, 0, 0, side, side};
    film.append(reinterpret_cast<const char*>(&header), sizeof header);
  }
  WriteScratchFile("film.pvl", film);
  const auto record = Describe<KOVMOVIEDATA>(0, {100, 100, 164, 164});
  const HWND movie = VOCT_CreateMovie(&record);
  Ask(movie, kMsgPlayMovie, WPARAM("film.pvl"));

  for (const bool large : {false, true, false}) {
    EXPECT_TRUE(Eventually([&] {
      Pass(66);
      const ScopedLock lock(FELOCK);
      const WINDOW* surface = VOCT_GetControlWindow(movie);
      const auto pixel = [&](int at) {
        return *reinterpret_cast<uint16_t*>(surface->address(at, at));
      };
      return pixel(8) != pixel(60) && (pixel(24) != pixel(60)) == large;
    }));
  }
}

TEST_F(GridTest, AControlReachesTheFrameUntilItIsHidden) {
  auto banner = Describe<KOVBANNERCONTROL>(1, {16, 10, 16, 10});
  banner.caption = "Controls";
  auto button = Describe<KOVBUTTONDATA>(VOBUTTONSTYLE_COLOUR2, {450, 100, 600, 120});
  button.caption = "Button";
  auto multi = Describe<KOVMLTIBUTDATA>(1, {450, 130, 600, 150});
  multi.caption = "Multi";
  auto text = Describe<KOVTEXTCONTROL>(0, {450, 160, 600, 180});
  text.text = "Label";
  text.colour = 0xFFFFFFFF;
  auto box = Describe<KOVRECTDATA>(VORECTSTYLE_FILLED, {450, 190, 600, 200});
  box.fill_colour = 0xFFFF8000;
  const auto tick = Describe<KOVCHECKBOXDATA>(VOCHECKSTYLE_LARGE, {450, 210, 450, 210});
  const auto progress = Describe<KOVPROGRESSBAR>(0, {450, 240, 450, 240});
  const HWND controls[] = {VOCT_CreateBanner(&banner),
                           VOCT_CreateButton(&button),
                           VOCT_CreateMultiButton(&multi),
                           VOCT_CreateText(&text),
                           VOCT_CreateRectangle(&box),
                           VOCT_CreateCheckBox(&tick),
                           VOCT_CreateProgressBar(&progress),

                           MakeGrid(VOGRIDSTYLE_SELECTROWS | VOGRIDSTYLE_HIGHLIGHT),
                           MakeBar()};
  Pass(250);

  WINDOW* screen = WINDOW_new(kFrontEndWidth, kFrontEndHeight, 16, 0);
  const auto compose = [&] {
    Settle();
    const ScopedLock lock(FELOCK);
    VOCT_ResubmitAll();
    WINDOW_set(screen);
    WINDOW_clear(0);
    FEDRAW_DrawFrame();
    WINDOW_release();
    return std::vector<uint8_t>(screen->pixels, screen->address(0, screen->height));
  };
  std::vector<uint8_t> before = compose();
  for (const HWND& control : controls) {
    ShowWindow(control, SW_HIDE);
    const std::vector<uint8_t> after = compose();
    EXPECT_TRUE(after != before) << &control - controls;
    before = after;
  }
  WINDOW_destroy(screen);
}

}  // namespace
