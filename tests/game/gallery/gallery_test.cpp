// The layout manager, the controls and the frame together, under a player's hands.

#include "game/gallery/gallery.h"

#include "game/base/screen.h"
#include "game/base/vpath.h"
#include "game/frontend/controls/controls.h"
#include "game/frontend/layout/create.h"
#include "game/frontend/layout/grid.h"
#include "game/frontend/layout/lists.h"
#include "game/frontend/layout/loading_screen.h"
#include "game/frontend/layout/objects.h"
#include "game/frontend/layout/popup.h"
#include "game/frontend/layout/toolbar.h"
#include "game/state/felock.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "vaun/display/main_window.h"

namespace gallery {
namespace {

using player::Click;
using player::ClickAt;
using player::RectOf;
using player::Shot;
using player::TextOf;
using player::Toolbar;
using testing::EndsWith;
using testing::HasSubstr;

constexpr int kListRowHeight = 14;
constexpr POINT kNowhere = {320, 88};

// Negative offsets count from the right and the bottom.
POINT Within(const RECT& rect, int x, int y) {
  return {x + (x < 0 ? rect.right : rect.left), y + (y < 0 ? rect.bottom : rect.top)};
}

POINT Within(Object object, int x, int y) { return Within(RectOf(object), x, y); }

// x, y, width and height.
std::array<int, 4> PlaceOf(HWND panel) {
  std::array<int, 4> place = {};
  VOCT_GetWindowRect(panel, &place[0], &place[1], &place[2], &place[3]);
  return place;
}

POINT ListRow(int row) {
  const auto [x, y, width, height] = PlaceOf(LAYMAN_GetPopupWindow());
  return {x + width / 2, y + row * kListRowHeight + 10};
}

// From 0 to 63.
int Brightness(const platform::Frame& frame, POINT point) {
  return frame.at(point.x, point.y) >> 5 & 63;
}

// Grids and movies draw on a timer of their own.
void WaitForBrightness(const std::string& what, POINT point, int lowest, int highest) {
  player::WaitUntil(what, [&] {
    const int brightness = Brightness(platform::ShownFrame(), point);
    return brightness >= lowest && brightness <= highest;
  });
}

void WaitForLight(const std::string& what, POINT point) { WaitForBrightness(what, point, 40, 63); }
void WaitForDark(const std::string& what, POINT point) { WaitForBrightness(what, point, 0, 22); }

void NoteAnswer(int answer) { Note("answer", answer); }

void Ask(uint32_t type, bool fade = true) {
  player::OnWindowThread(
      [=] { POPUP_Show(type, fade, NoteAnswer, 6, "One", "Two", "Three", "Four"); });
  player::WaitUntilIdle();
}

using Gallery = WithEachDriver;

TEST_P(Gallery, ButtonsAndPicturesAreClicked) {
  Play(Install(GetParam()), [] {
    WaitForLight("the movie", Within(kMovie, 32, 24));
    WaitForLight("the grid's current row", Within(kGrid, 2, kRowHeight + 2));
    const platform::Frame first = Shot("gallery");
    for (const Object light : {kButton, kCheckBox, kMulti})
      EXPECT_GT(Brightness(first, Within(light, light == kMulti ? -40 : 4, 10)), 40) << light;
    EXPECT_LT(Brightness(first, kNowhere), 22);

    for (const Object object :
         {kButton, kFirstRadio, kSecondRadio, kCheckBox, kCourtButton, kArt, kPortrait})
      Click(object);
    EXPECT_EQ(TakeNotes(), "2:245 3:245 4:245 5:513 25:245 21:513 21:514 18:245");
    EXPECT_EQ(LAYMAN_FindRadioSelection(Layout(), 2), kSecondRadio);
    EXPECT_EQ(LAYMAN_FindRadioSelection(Layout(), 1), -1);
    EXPECT_EQ(LAYMAN_GetCheck(Layout(), kCheckBox), 1);
    EXPECT_THAT(TextOf(kWeight), HasSubstr("220"));

    player::ClickPrevious(kMulti);
    player::ClickNext(kMulti);
    ClickAt(Within(kLogo, 40, 8));
    EXPECT_EQ(TakeNotes(), "6:1528 6:1530 17:1531");

    player::Drag(Within(kButton, 8, 8), kNowhere);
    EXPECT_EQ(TakeNotes(), "") << "a press that ends outside is no click";
    player::MoveTo(Within(kButton, 100, 8));
    EXPECT_EQ(TextOf(kHint), "Keeps the game");
    Shot("gallery_clicked");
    char hint[] = "kept";
    LAYMAN_GetHint(Layout(), kFirstRadio, hint, sizeof hint);
    EXPECT_STREQ(hint, "kept") << "that button has none";

    const POINT on_button = Within(kButton, 4, 10);
    LAYMAN_Disable(Layout(), kButton);
    ClickAt(Within(kButton, 100, 8));
    EXPECT_EQ(TakeNotes(), "");
    LAYMAN_Hide(Layout(), kButton);
    WaitForDark("the button to go", on_button);
  });
}

TEST_P(Gallery, FieldsAreTypedInto) {
  Play(Install(GetParam()), [] {
    ClickAt(Within(kFirstField, -4, 10));
    player::Type("ika Berg");
    EXPECT_EQ(TextOf(kFirstField), "Annika ");
    player::Press(VK_ESCAPE);
    EXPECT_EQ(TextOf(kFirstField), "Ann");

    ClickAt(Within(kFirstField, -4, 10));
    player::Press(VK_LEFT);
    player::Press(VK_BACK);
    player::Type("rö\tlee");
    Shot("gallery_typed");
    player::Press(VK_RETURN);
    EXPECT_EQ(TextOf(kFirstField), "Arön");
    EXPECT_EQ(TextOf(kSecondField), "LEE");

    Click(kButton);
    EXPECT_THAT(TakeNotes(), EndsWith("2:245")) << "Enter has let go of the mouse";
  });
}

TEST_P(Gallery, SlidersAreDraggedAndTheGridScrolls) {
  Start start = Install(GetParam());
  start.clock_speed = 1;  // a press that lasts 600 ms repeats
  Play(start, [] {
    player::Drag(Within(kKnob, 10, 6), Within(kKnob, 200, 6));
    EXPECT_EQ(LAYMAN_GetSliderPos(Layout(), kKnob), 100);
    EXPECT_THAT(TakeNotes(), EndsWith("10:5 10:4"));
    ClickAt(Within(kGauge, -24, 7));
    ClickAt(Within(kArrows, -8, 7));
    EXPECT_EQ(TakeNotes(), "11:3 12:1");
    EXPECT_EQ(LAYMAN_GetSliderPos(Layout(), kGauge), 10);
    EXPECT_EQ(LAYMAN_GetSliderPos(Layout(), kArrows), 1);
    EXPECT_EQ(LAYMAN_StepProgress(Layout(), kProgress), 40);

    const POINT third_row = Within(kGrid, 110, 3 * kRowHeight + 8);
    ClickAt(third_row);
    EXPECT_EQ(TakeNotes(), "cell1:2");
    player::TurnWheel(third_row, -2);
    EXPECT_EQ(LAYMAN_GetGridSelection(Layout(), kGrid), 8);
    EXPECT_EQ(LAYMAN_GetSliderPos(Layout(), kGridRows), 8);

    LAYMAN_SetGridTopRow(Layout(), kGrid, 0);
    player::Drag(Within(kGridRows, 8, 24), Within(kGridRows, 8, 200));
    EXPECT_EQ(LAYMAN_GetGridSelection(Layout(), kGrid), kRowCount - 1);
    ClickAt(Within(kGridColumns, -8, 7));
    EXPECT_EQ(LAYMAN_GetGridLeftColumn(Layout(), kGrid), 2);
    WaitForLight("the last row", Within(kGrid, 2, -4));
    Shot("gallery_scrolled");
    ClickAt(third_row);
    EXPECT_EQ(TakeNotes(), "cell2:34");
  });
}

TEST_P(Gallery, ListsOpenAtTheirAnchorAndReportOnceClosed) {
  Play(Install(GetParam()), [] {
    Click(kMulti);
    EXPECT_EQ(PlaceOf(LAYMAN_GetPopupWindow()), (std::array{64, 148, 208, 48}));
    EXPECT_FALSE(player::CanClick(kButton));
    player::MoveTo(ListRow(2));
    WaitForLight("the entry under the pointer", {250, ListRow(2).y});
    Shot("gallery_drop_down");
    ClickAt(ListRow(1));
    EXPECT_TRUE(LAYMAN_IsPopupOpen()) << "that entry is disabled";
    ClickAt(ListRow(2));
    EXPECT_EQ(TakeNotes(), "chose:2 closed:7");

    Click(kMulti);
    ClickAt(kNowhere);
    EXPECT_EQ(TakeNotes(), "closed:7");

    Click(kListButton);
    EXPECT_EQ(PlaceOf(LAYMAN_GetPopupWindow()), (std::array{448, 62, 160, 210}));
    player::TurnWheel(ListRow(1), -1);
    player::MoveTo(ListRow(3));
    WaitForLight("the row under the pointer", {570, ListRow(3).y});
    Shot("gallery_list");
    ClickAt(ListRow(3));
    EXPECT_EQ(TakeNotes(), "chose:16 closed:24");

    Click(kListButton);
    PostMessageA(GRAPH_gethwnd(), kMsgConnectionLost, 0, 0);
    player::WaitUntilIdle();
    EXPECT_EQ(TakeNotes(), "closed:24");
    EXPECT_EQ(VOCT_GetGlobalMsgCallback(), nullptr);
    EXPECT_TRUE(player::CanClick(kButton) && player::CanClick(Toolbar(kToolbarNext)));
  });
}

// Opens a list from a dialog whose only object is the list's anchor, and returns the dialog.
lminst* OpenListInDialog() {
  static constexpr const char* kEntries[] = {"One", "Two"};
  lminst* dialog = nullptr;
  player::OnWindowThread([&] {
    dialog = LAYMAN_Load("anchor.lay", kLayoutPopup);
    LAYMAN_DropDown({.layout = dialog,
                     .count = std::size(kEntries),
                     .entries = kEntries,
                     .on_select = [](int, int row) { Note("chose", row); },
                     .on_close = [](int anchor) { Note("closed", anchor); },
                     .flags = VOLISTSTYLE_POPUP | VOLISTSTYLE_OPENDOWN | VOLISTSTYLE_TEXTS});
  });
  player::WaitUntilIdle();
  return dialog;
}

TEST(Lists, KeepTheirDialogModalAndNeverOutliveIt) {
  const Start start = Install("rastsz");
  WriteScratchFile("demo/layouts/anchor.lay",
                   "[item0]\nnumber_items=1\nstyle=2\nxpos=-1\nypos=-1\nwidth=200\nheight=100\n"
                   "[item1]\nkovtype=11\nwidth=100\nheight=100\n");
  Play(start, [] {
    lminst* dialog = OpenListInDialog();
    ClickAt(ListRow(1));
    EXPECT_EQ(TakeNotes(), "chose:1 closed:0");
    EXPECT_FALSE(IsWindowEnabled(LAYMAN_GetParentFrame()) || IsWindowEnabled(TOOLBAR_GetWindow()));
    LAYMAN_Free(dialog);

    LAYMAN_Free(OpenListInDialog());
    EXPECT_EQ(TakeNotes(), "closed:0");
    EXPECT_EQ(VOCT_GetPanelCount(), 2);
    EXPECT_EQ(VOCT_GetGlobalMsgCallback(), nullptr);
    EXPECT_TRUE(player::CanClick(kButton) && player::CanClick(Toolbar(kToolbarNext)));
  });
}

TEST_P(Gallery, TheToolbarLeadsToOtherScreens) {
  Play(Install(GetParam(), kFrench), [] {
    Click(Toolbar(kToolbarBack));
    Click(Toolbar(kToolbarNext));
    EXPECT_EQ(TakeNotes(), "toolbar:0 toolbar:1");

    Click(Toolbar(kToolbarStats));
    ClickAt(ListRow(1));
    player::WaitForScreen(kScreenTeamStats);
    EXPECT_TRUE(TOOLBAR_MenuChosen());

    Click(Toolbar(kToolbarStats));
    ClickAt(ListRow(1));
    EXPECT_TRUE(LAYMAN_IsPopupOpen()) << "the current screen's entry is disabled";
    Shot("gallery_menu");
    ClickAt(kNowhere);

    TOOLBAR_Command(kToolbarDisable, kToolbarNextBit | kToolbarSaveBit);
    EXPECT_FALSE(player::CanClick(Toolbar(kToolbarNext)) ||
                 player::CanClick(Toolbar(kToolbarSave)));
    Click(Toolbar(kToolbarMain));
    player::WaitForScreen(kScreenGameSetup);
    EXPECT_EQ(VOCT_GetPanelCount(), 2);
  });
}

TEST_P(Gallery, DialogsFreezeTheScreenAndAnswer) {
  Play(Install(GetParam(), kGerman), [] {
    const POINT under_dialog = Within(kMulti, 200, 10);
    const POINT on_dialog = {200, 170};
    Ask(kPopupYesNo);
    EXPECT_LT(Brightness(Shot("gallery_question"), on_dialog), 22);
    POPUP_Dismiss();
    ClickAt(under_dialog);
    EXPECT_TRUE(POPUP_IsOpen() && !LAYMAN_IsPopupOpen());
    Click(kPopupNo);
    WaitForBrightness("the field beneath", on_dialog, 30, 45);

    Ask(kPopupAccept | kPopupSmall, false);
    Shot("gallery_choice");
    player::Press(VK_RETURN);
    Ask(kPopupContinue);
    player::Press(VK_ESCAPE);
    Ask(kPopupContinue);
    Click(kPopupContinued);
    Ask(kPopupNetworkYesNo);
    PostMessageA(GRAPH_gethwnd(), kMsgConnectionLost, 0, 0);
    player::WaitUntilIdle();
    Ask(kPopupWait);
    POPUP_SetLines(1, "Nearly done");
    EXPECT_EQ(TextOf(5), "Nearly done");
    POPUP_Dismiss();
    player::WaitUntilIdle();
    EXPECT_EQ(TakeNotes(), "answer:0 answer:4 answer:1 answer:2 answer:3 answer:0");

    player::OnWindowThread([] { POPUP_ShowWarning(kWarningPlayoffsToMenu, true, NoteAnswer); });
    player::WaitUntilIdle();
    EXPECT_EQ(TextOf(5), "Willst du wirklich");
    Shot("gallery_warning");
    Click(kPopupYes);
    Click(kButton);
    EXPECT_EQ(TakeNotes(), "answer:3 2:245");
  });
}

TEST_P(Gallery, TheLoadingBarFillsAsFilesLoad) {
  Play(Install(GetParam()), [] {
    player::OnGameThread([] {
      const MatchLoad match = {
          .players = 24, .speech_volume = 1, .active_speech_volume = 1, .speech_banks = 2};
      EXPECT_EQ(LOADSCRN_EstimateSteps(match), 182 + 9 + 4 + 25 + 2);
      EXPECT_EQ(
          LOADSCRN_EstimateSteps(
              {.shoot_out = true, .players = 8, .speech_volume = 1, .arena_speech_volume = 1}),
          52 + 3 + 25);

      const auto load = [](int files) {
        while (files--) VPATH_LoadShape([](const char*, int) { return 0; }, "miscfe", "any", 0);
      };
      constexpr POINT kEarly = {280, 455};
      constexpr POINT kLate = {380, 455};
      LOADSCRN_Begin(match);
      load(500);
      g_bLoadingActive = true;
      load(111);
      const platform::Frame half = Shot("loading_half");
      EXPECT_GT(Brightness(half, kEarly), 30);
      EXPECT_LT(Brightness(half, kLate), 22);
      LOADSCRN_Complete();
      EXPECT_GT(Brightness(platform::ShownFrame(), kLate), 30);
      g_bLoadingActive = false;
      LOADSCRN_DestroyBar();

      LOADSCRN_GrabBackground();
      LOADSCRN_ShowLoading();
      EXPECT_LT(Brightness(Shot("loading"), kLate), 22);
      LOADSCRN_ShowBackground();
      EXPECT_GT(Brightness(platform::ShownFrame(), kLate), 30);
      LOADSCRN_End();
    });
  });
}

PLAY_WITH_EACH_DRIVER(Gallery);

TEST(Layouts, AreSortedByIdentAndOutliveMistakes) {
  Start start = Install("rastsz");
  start.exit_code = 1;
  WriteScratchFile("demo/layouts/bare.lay",
                   "[item0]\nnumber_items=4\n"
                   "[item1]\nIDENT=B1\nkovtype=99\n"
                   "[item2]\nIDENT=A10\nkovtype=13\nstyle=1\nxpos=300\n"
                   "[item3]\nIDENT=A2\nkovtype=8\n"
                   "[item4]\nkovtype=12\n");
  const Ending ending = Play(start, [] {
    lminst* bare = LAYMAN_Load("bare.lay", kLayoutScreen);
    std::vector<int> types;
    for (const laymanobj& object : bare->objects) types.push_back(object.type);
    EXPECT_EQ(types, (std::vector{12, 13, 8, 15}));

    EXPECT_EQ(LAYMAN_GetCheck(bare, 1), 0);
    const HWND box = LAYMAN_CreateCheckbox(bare, 1, nullptr, 1);
    EXPECT_EQ(GetParent(box), LAYMAN_GetParentFrame());

    platform::SetMessageBoxHook([](const char* text, const char*, UINT) {
      std::fputs(text, stderr);
      return IDIGNORE;
    });
    EXPECT_EQ(LAYMAN_CreateBanner(bare, 1), nullptr);
    LAYMAN_Show(bare, 4);
    LAYMAN_Free(bare);
    EXPECT_FALSE(IsWindow(box));
    player::EndWith([] { POPUP_Show(3, false, nullptr, 0); });
  });
  EXPECT_THAT(ending.messages, HasSubstr("lminst->objects[objectid].type == LAYMANOBJ_BANNER"));
  EXPECT_THAT(ending.messages, HasSubstr("index >= 0"));
  EXPECT_THAT(ending.messages, HasSubstr("invalid popuptype 0x3!"));
}

}  // namespace
}  // namespace gallery
