// The largest control: a 600 x 300 grid of statistics, every cell filled, through Controls.dll.

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>

#include "controls/exports.h"
#include "vaun/core/memory/memory.h"
#include "vaun/gfx/windows/window.h"

namespace {

constexpr int kColumns = 13;
constexpr int kFont = 3;

const char* CellText(KOVDGRIDDATA*, VODGRIDCOLUMN* column, int row) {
  if (column->id == 0) return "Bartholomew Okafor";
  return std::array{"82", "36.5", ".478", "1204"}[(column->id + row) % 4];
}

void FillColumns(std::array<VODGRIDCOLUMN, kColumns>& columns) {
  for (int id = 0; id < kColumns; ++id) {
    VODGRIDCOLUMN& column = columns[id];
    column.next = &columns[(id + 1) % kColumns];
    column.id = id;
    column.width = id ? 39 : 130;
    column.margin = 4;
    column.cell_alignment = column.header_alignment = id ? VOALIGN_RIGHT : VOALIGN_LEFT;
    column.cell_font = column.header_font = kFont;
    column.cell_background = column.current_text_colour = 0xFF101A36;
    column.header_background = 0xFF2F56A6;
    column.text_colour = column.header_text_colour = column.current_highlight = 0xFFF4F6FC;
    std::strcpy(column.title, "AVG");
    column.cell_callback = CellText;
  }
}

void FullGrid(benchmark::State& state, bool straight_alpha) {
  const HMODULE library = LoadLibraryA("Controls.dll");
  CONTROLSEXPORTS controls;
  if (!library || controls.Bind(library)) return state.SkipWithError("no Controls.dll");
  const CONTROLSSETTINGS settings = {.depth = 16};
  controls.InitControls(&settings);
  controls.SetUnattenuatedMode(straight_alpha);
  if (MEM_totalfree() == 0) MEM_startup();

  std::array<VODGRIDCOLUMN, kColumns> columns = {};
  FillColumns(columns);
  KOVDGRIDDATA grid = {{.width = 600, .height = 300, .state = VOGRIDSTATE_VISIBLE}};
  grid.surface = WINDOW_new(grid.width, grid.height, 32, 0);
  grid.style = VOGRIDSTYLE_HIGHLIGHT | VOGRIDSTYLE_BANDS | VOGRIDSTYLE_SEPARATORS;
  grid.columns.last = &columns.back();
  grid.column_count = kColumns;
  grid.header_rows = 1;
  grid.visible_rows = grid.row_count = 19;
  grid.line_height = 15;
  for (auto _ : state) controls.RenderDGridControl(&grid);

  WINDOW_destroy(grid.surface);
  controls.ReleaseControls();
  FreeLibrary(library);
}

BENCHMARK_CAPTURE(FullGrid, Premultiplied, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FullGrid, Straight, true)->Unit(benchmark::kMicrosecond);

}  // namespace
