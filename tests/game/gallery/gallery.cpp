#include "game/gallery/gallery.h"

#include <atomic>
#include <mutex>
#include <utility>

#include "controls/league_records.h"
#include "game/frontend/colours.h"
#include "game/frontend/controls/controls.h"
#include "game/frontend/layout/create.h"
#include "game/frontend/layout/grid.h"
#include "game/frontend/layout/lists.h"
#include "game/frontend/layout/objects.h"
#include "game/frontend/layout/toolbar.h"
#include "game/frontend/screen_switch.h"
#include "game/frontend/transition.h"
#include "game/shell/dispatcher.h"
#include "game/state/match_setup.h"
#include "mkdata/formats/archive.h"
#include "mkdata/formats/layout.h"
#include "mkdata/formats/shape_file.h"
#include "support/grey_movie.h"

namespace gallery {
namespace {

constexpr char kSource[] = R"(
frame 0 0 640 440 screen
 0 banner       banner    17  16 606  61  amber text=GLOBALTXT_MAIN_MENU
 1 hint         text      32 408 272  16  font=small colour=TEXT4
 2 button       button    32  96 128  20  silver text=GLOBALTXT_SAVE
 3 first_radio  button   176  96  21  20  radio group=2
 4 second_radio button   208  96  21  20  radio group=2
 5 check_box    checkbox 248  96  21  20  large
 6 multi        multi     32 128 272  20  text=GLOBALTXT_SCHEDULE
 7 multi_list   anchor    64 148 208 100  down markcurrent
 8 first_field  text      32 160 128  20  edit escaperestores colour=TEXT2
 9 second_field text     176 160 128  20  edit uppercase colour=TEXT2
10 knob         slider    32 196 128  12  knob
11 gauge        slider   176 194 128  15  gauge thumb=32 shows=number
12 arrows       slider    32 224 128  14  arrows
13 progress     progress 168 226 144  11
14 grid         grid     336  96 255 162  shaded margins highlight selectrows
15 grid_rows    slider   591  96  17 162  vertical
16 grid_columns slider   336 258 255  15  horizontal
17 logo         logo      32 256 120 120  upper crest lower upperreacts
18 portrait     portrait 336 288  84  95  name number button
19 position     text     336 386  84  16  centre font=small fill=DUSK
20 weight       text     336 404  84  16  centre font=small fill=DUSK
21 art          art      208 256  64  40  sizetoframe shape=miscfe/lctrlred.fsh
22 movie        movie    432 288  64  48
23 list_button  button   504 288 105  24  amber wide text=GLOBALTXT_ROSTERS_MENU
24 list         anchor   448  72 160 200  up popup
25 court_button button   216 312  48  32  up=miscfe/versus.fsh down=miscfe/versus.fsh highlight=miscfe/versus.fsh
26 rule         line      32 400 272   1  horizontal
)";

constexpr const char* kChoices[] = {"GLOBALTXT_SCHEDULE", "GLOBALTXT_STANDINGS",
                                    "GLOBALTXT_CREDITS"};

std::atomic<lminst*> g_layout;
std::mutex g_notes_lock;
std::string g_notes;

template <typename Record>
void NoteControl(Record* control, int code) {
  Note(std::to_string(control->id), code);
}

void NoteClick(KOVBUTTONDATA* button, int code) {
  if (code == BM_CLICK) NoteControl(button, code);
}

void NoteChoice(int, int row) { Note("chose", row); }
void NoteClosing(int anchor) { Note("closed", anchor); }

const char* CellText(KOVDGRIDDATA*, VODGRIDCOLUMN* column, int row) {
  static std::string text;
  text = column->id == 0 ? "Player " + std::to_string(row) : std::to_string(row * column->id);
  return text.c_str();
}

LRESULT OnCell(KOVDGRIDDATA*, VODGRIDCOLUMN* column, int row, UINT message) {
  if (message == WM_LBUTTONUP) Note("cell" + std::to_string(column->id), row);
  return 0;
}

void OnMulti(KOVMLTIBUTDATA* button, int code) {
  if (code == kMsgLeftClicked || code == kMsgRightClicked) NoteControl(button, code);
  if (code != kMsgMiddleClicked) return;
  LAYMAN_DropDown({.layout = g_layout,
                   .object = kMultiList,
                   .count = std::size(kChoices),
                   .entries = kChoices,
                   .row_mask = 1 << 1,
                   .on_select = NoteChoice,
                   .on_close = NoteClosing});
}

void OnListButton(KOVBUTTONDATA*, int code) {
  if (code != BM_CLICK) return;
  VODGRIDCOLUMN column;
  LAYMAN_InitListColumn(&column);
  column.cell_callback = CellText;
  LAYMAN_PopupList({.layout = g_layout,
                    .object = kList,
                    .count = kRowCount,
                    .selection = 10,
                    .on_select = NoteChoice,
                    .on_close = NoteClosing,
                    .column = &column});
}

void CreateButtons(lminst* layout) {
  LAYMAN_CreateButton(layout, kButton, nullptr, "Keeps the game", NoteClick);
  for (const Object button : {kFirstRadio, kSecondRadio, kCourtButton})
    LAYMAN_CreateButton(layout, button, nullptr, nullptr, NoteClick);
  LAYMAN_CreateButton(layout, kListButton, nullptr, nullptr, OnListButton);
  LAYMAN_CreateCheckbox(layout, kCheckBox, NoteControl, 0);
  LAYMAN_CreateMultiButton(layout, kMulti, nullptr, nullptr, OnMulti);
}

void CreateTexts(lminst* layout) {
  LAYMAN_CreateBanner(layout, kBanner);
  VOCT_SetHintWindow(LAYMAN_CreateText(layout, kHint, "", 63));
  LAYMAN_CreateText(layout, kFirstField, "Ann", 8);
  LAYMAN_SetTextTabNext(layout, kFirstField, LAYMAN_CreateText(layout, kSecondField, "", 8));
}

void CreateSliders(lminst* layout) {
  for (const Object slider : {kKnob, kGauge, kArrows})
    LAYMAN_CreateSliderEx(layout, slider, 0, 100, 10, 1, nullptr, nullptr, NoteControl, nullptr);
  LAYMAN_CreateProgress(layout, kProgress, 30, 0, 100, 10);
}

void CreateGrid(lminst* layout) {
  LAYMAN_CreateDataGrid(layout, kGrid, kRowCount, 1, 0, 0, 0, nullptr, nullptr, OnCell, nullptr);
  GridColumnDefinition column;
  LAYMAN_InitGridColumn(&column);
  column.line_height = kRowHeight;
  column.header_text_colour = COLOURCACHE.text3;
  LAYMAN_AddGridColumn(layout, kGrid, 0, &column, "Name", CellText);
  column.width = 48;
  column.cell_alignment = column.header_alignment = VOALIGN_RIGHT;
  int id = 1;
  for (const char* title : {"PTS", "REB", "AST", "STL", "BLK", "MIN"})
    LAYMAN_AddGridColumn(layout, kGrid, id++, &column, title, CellText);
  LAYMAN_SetGridFixedColumns(layout, kGrid, 1);

  for (const Object slider : {kGridRows, kGridColumns}) {
    LAYMAN_CreateSlider(layout, slider, 0, 1, 1, 1, nullptr, nullptr, nullptr);
    LAYMAN_AttachGridSlider(layout, kGrid, slider);
  }
}

void CreatePictures(lminst* layout) {
  const SETEAM team = {.SHPNAME = "sntmlogo.fsh", .TEAMABR2 = "sn"};
  const SEPLAYER player = {
      .NAME = "Okoro", .FNAME = "Ben", .NUMBER = 7, .HEIGHT = 80, .WEIGHT = 220};
  LAYMAN_CreateLogo(layout, kLogo, nullptr, &team, NoteControl);
  LAYMAN_CreatePortrait(layout, kPortrait, nullptr, &team, nullptr, NoteControl);
  LAYMAN_CreateText(layout, kPosition);
  LAYMAN_CreateText(layout, kWeight);
  LAYMAN_LinkPortraitText(layout, kPortrait, kPosition, kWeight);
  LAYMAN_SetPortrait(layout, kPortrait, &team, &player);
  LAYMAN_CreateGenericArt(layout, kArt, 0, [](KOVGENARTDATA* art, UINT message, int, int) {
    NoteControl(art, message);
  });
  LAYMAN_CreateMovie(layout, kMovie, "grey.pvl");
  LAYMAN_CreateAllLines(layout);
}

void Leave(int screen) {
  LAYMAN_DisableLayout(g_layout);
  const auto exit = [](intptr_t target) {
    VOCT_SetHintWindow(nullptr);
    LAYMAN_Free(g_layout.exchange(nullptr));
    TOOLBAR_Free();
    SCREEN_Set(target);
  };
  FE_StartTransitionOut(exit, screen, kWipeOutToLeft, kLayoutScreen);
}

void Enter() {
  MATCHSETUP.screentransitions = true;
  lminst* layout = LAYMAN_Load("gallery.lay", kLayoutScreen);
  for (const auto create : {CreateButtons, CreateTexts, CreateSliders, CreateGrid, CreatePictures})
    create(layout);
  g_layout = layout;

  TOOLBAR_Load();
  TOOLBAR_Setup(
      [](KOVBUTTONDATA* button, int code) {
        if (code == BM_CLICK) Note("toolbar", button->id);
      },
      nullptr, Leave);
  LAYMAN_DisableLayout(layout);
  FE_StartTransitionIn([](intptr_t) { LAYMAN_EnableLayout(g_layout); }, 0, kWipeInFromRight,
                       kLayoutScreen);
}

// Three bands, under the name by which every stacked logo is measured.
mkdata::Bytes LogoArchive() {
  mkdata::ShapeFile logo;
  uint32_t colour = 0x3060C0;
  for (const char* piece : {"uup", "uup2", "uhl2", "LOGO", "dup"})
    logo.Add(piece, mkdata::Canvas(120, 32).Cover(mkdata::Rgb(colour += 0x181000)));
  return mkdata::Archive({{"sntmlogo.fsh", mkdata::Pack(logo.Finish())}});
}

}  // namespace

Start Install(const std::string& driver, Language language) {
  InstallGame();
  mkdata::SetSourceFolder(KOV_DATA_DIR);
  const mkdata::LayoutNames names = mkdata::ReadLayoutNames();
  WriteScratchFile("demo/logos/logos.viv", LogoArchive());
  mkdata::SetSourceFolder(ScratchFolder());
  WriteScratchFile("gallery.txt", kSource);
  WriteScratchFile("demo/layouts/gallery.lay",
                   EncodeLayout("gallery", mkdata::ReadRows("gallery.txt"), names).text);
  WriteScratchFile("demo/movies/grey.pvl", GreyMovie(64, 48, 66).Key(kMovieGrey).Repeat().bytes);

  const auto prepare = [] {
    for (const int screen : {kScreenGameSetup, kScreenPlayerStats, kScreenTeamStats})
      SCREEN_SetEntry(screen, Enter);
  };
  return {.driver = driver, .language = language, .prepare = prepare};
}

lminst* Layout() { return g_layout; }

void Note(const std::string& what, int value) {
  const std::lock_guard lock(g_notes_lock);
  g_notes += (g_notes.empty() ? "" : " ") + what + ":" + std::to_string(value);
}

std::string TakeNotes() {
  const std::lock_guard lock(g_notes_lock);
  return std::exchange(g_notes, "");
}

}  // namespace gallery
