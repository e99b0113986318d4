// The front end at 640 x 480 with a screen full of controls, frame after frame as the game runs it.
//
// The clock is the real one, so the controls' timers beat as they do in play and Time is the
// display's pace. CPU is what a frame costs, on the game thread and the window thread together.

#include <benchmark/benchmark.h>

#include "controls/league_records.h"
#include "game/base/vpath.h"
#include "game/frontend/background.h"
#include "game/frontend/colours.h"
#include "game/frontend/controls/controls.h"
#include "game/frontend/cursor.h"
#include "game/frontend/frame.h"
#include "game/frontend/scene_info.h"
#include "game/state/details.h"
#include "game/state/felock.h"
#include "platform/player_input.h"
#include "platform/text.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/core/memory/memory.h"
#include "vaun/core/timing/timer.h"
#include "vaun/file/devices/file_system.h"
#include "vaun/font/game_font.h"
#include "vaun/geom/braxel.h"
#include "vaun/texture/dtex.h"
#include "vaun/texture/render_state.h"

namespace {

constexpr int kFrames = 180;
constexpr int kTicksPerSecond = 120;
constexpr int kFileOperations = 128;

constexpr int kOptionRows = 7;
constexpr int kOptionPitch = 24;
constexpr int kFirstOptionTop = 84;
constexpr RECT kGridPlace = {16, 260, 607, 470};

template <typename Record>
Record Describe(HWND panel, uint32_t style, const RECT& place) {
  Record record = {};
  record.parent = panel;
  record.style = style;
  record.x = place.left;
  record.y = place.top;
  record.width = place.width();
  record.height = place.height();
  if constexpr (requires { record.font; }) record.font = kFontRegular;
  if constexpr (requires { record.caption; }) record.caption = "Shot Clock";
  return record;
}

void CreateOptionRow(HWND panel, int top) {
  const auto between = [top](int left, int right) { return RECT{left, top, right, top + 20}; };
  auto label = Describe<KOVTEXTCONTROL>(panel, VOTEXTSTYLE_LEFT, between(16, 120));
  label.text = "Quarter Length";
  label.colour = COLOURCACHE.def_white;
  const auto box = Describe<KOVCHECKBOXDATA>(panel, VOCHECKSTYLE_LARGE, between(124, 145));
  const auto chooser = Describe<KOVMLTIBUTDATA>(panel, 0, between(148, 308));
  const auto button = Describe<KOVBUTTONDATA>(panel, VOBUTTONSTYLE_COLOUR1, between(312, 392));
  auto slider = Describe<KOVSLIDERDATA>(panel, VOSLIDERSTYLE_HORIZONTAL | VOSLIDERSTYLE_KNOB,
                                        between(396, 476));
  slider.length = slider.width;
  slider.maximum = 10;

  VOCT_CreateText(&label);
  VOCT_CreateCheckBox(&box);
  VOCT_CreateMultiButton(&chooser);
  VOCT_CreateButton(&button);
  VOCT_CreateSlider(&slider);
}

void CreateTable(HWND panel) {
  constexpr int kColumns = 12;
  auto table = Describe<KOVDGRIDDATA>(
      panel, VOGRIDSTYLE_SHADED | VOGRIDSTYLE_HIGHLIGHT | VOGRIDSTYLE_HOVERSELECTS, kGridPlace);
  table.header_rows = 1;
  table.row_count = 100;
  const HWND grid = VOCT_CreateDataGrid(&table);

  VODGRIDCOLUMN column = {.width = table.width / kColumns, .line_height = 15, .title = "PTS"};
  column.cell_font = column.header_font = kFontSmall;
  column.text_colour = column.header_text_colour = column.current_highlight = COLOURCACHE.def_white;
  column.cell_callback = [](KOVDGRIDDATA*, VODGRIDCOLUMN*, int) { return "24.5"; };
  for (; column.id < kColumns; ++column.id) VOCT_GridAddColumn(grid, -1, &column);

  auto bar = Describe<KOVSLIDERDATA>(panel, VOSLIDERSTYLE_VERTICAL, kGridPlace);
  bar.x = kGridPlace.right;
  bar.length = bar.height;
  VOCT_AttachSlider(VOCT_CreateSlider(&bar), grid, /*vertical=*/true);
}

// A turning banner, 35 small controls, a portrait, and a full table with its scroll bar.
void CreateScreen() {
  const auto frame = Describe<KOVBACKGROUND>(nullptr, VOPANELSTYLE_TRANSPARENT,
                                             {0, 0, kFrontEndWidth, kFrontEndHeight});
  const HWND panel = VOCT_CreatePanel(&frame);
  const auto banner = Describe<KOVBANNERCONTROL>(panel, 1, {17, 16});
  VOCT_CreateBanner(&banner);
  for (int row = 0; row < kOptionRows; ++row)
    CreateOptionRow(panel, kFirstOptionTop + row * kOptionPitch);
  auto portrait =
      Describe<KOVPORTCONTROL>(panel, VOPORTSTYLE_LARGE | VOPORTSTYLE_NAME, {480, kFirstOptionTop});
  platform::CopyText(portrait.player.NAME, "Okoro");
  VOCT_CreatePortrait(&portrait);
  CreateTable(panel);
}

bool StartFrontEnd(const char* driver, bool software) {
  if (MEM_totalfree() == 0) MEM_startup();
  if (!FELOCK) FELOCK = CRITSECT_create();
  if (!BRAXEL_setdriver(driver) || !BRAXEL_openwindow(1) || !g_braxel.setvideomode(1, 2, 1))
    return false;
  platform::WaitUntilMessagesHandled();
  g_bSoftDriver = software;
  DISPLAYINFO.depth = 16;
  DETAILSVARS.resolution = 2;
  RENDER_ResetStateCache();
  TIMER_init(kTicksPerSecond);
  FILESYS_init(0, 0, kFileOperations);
  INSTALL_Load();
  FEBG_LoadInfo();
  VOCT_InitControls();
  FONT_LoadFontDll();
  FE_Start();
  FE_Init();
  MOUSE_Init();
  FEBG_SetScheme(kSchemeBlue);
  FE_SetInteractive(true, 0, false);
  return true;
}

void StopFrontEnd() {
  MOUSE_Free();
  FE_Shutdown();
  FE_Stop();
  VOCT_ReleaseControls();
  FONT_FreeFontDll();
  FEBG_FreeInfo();
  DTEX_reset();
  INSTALL_Free();
  FILESYS_shutdown();
  TIMER_shutdown();
  BRAXEL_closewindow(1);
  BRAXEL_setdriver(nullptr);
}

// The pointer never rests, so that controls keep lighting up and being drawn afresh.
void FrontEndFrame(benchmark::State& state, const char* driver, bool software) {
  if (!StartFrontEnd(driver, software)) return state.SkipWithError("no driver");
  CreateScreen();
  POINT pointer = {};
  for (auto _ : state) {
    pointer = {(pointer.x + 37) % kFrontEndWidth, (pointer.y + 11) % kFrontEndHeight};
    platform::MoveMouse(pointer.x, pointer.y);
    FE_Idle();
  }
  StopFrontEnd();
}

void MeasureFrames(benchmark::internal::Benchmark* benchmark) {
  benchmark->Iterations(kFrames)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(FrontEndFrame, software, "braxd\\rastsz.dll", true)->Apply(MeasureFrames);
BENCHMARK_CAPTURE(FrontEndFrame, card, "braxd\\rastd6z.dll", false)->Apply(MeasureFrames);

}  // namespace
