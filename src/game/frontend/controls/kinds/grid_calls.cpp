// The calls by which screens work a data grid.

#include <algorithm>

#include "game/frontend/controls/kinds/grid.h"
#include "game/state/felock.h"
#include "vaun/font/game_font.h"

using voct::Find;
using voct::Grid;

namespace {

LRESULT SendColumn(HWND grid, UINT message, int index, const VODGRIDCOLUMN* column) {
  return SendMessageA(grid, message, index, reinterpret_cast<LPARAM>(column));
}

int Read(HWND window, int KOVDGRIDDATA::*field) {
  const ScopedLock lock(FELOCK);
  const KOVDGRIDDATA* grid = Find<Grid>(window);
  return grid ? grid->*field : 0;
}

// Under FELOCK.
int RowPitch(const KOVDGRIDDATA& grid, int font) {
  FONT_Select(font);
  return std::max(FONT_Height(kFontCurrent), grid.line_height) + grid.row_gap;
}

}  // namespace

void VOCT_GridAddColumn(HWND grid, int index, const VODGRIDCOLUMN* column) {
  SendColumn(grid, kMsgGridAddColumn, index, column);
}

void VOCT_GridRemoveColumn(HWND grid, int index) {
  SendColumn(grid, kMsgGridRemoveColumn, index, nullptr);
}

bool VOCT_GridSetColumn(HWND grid, int index, const VODGRIDCOLUMN* column) {
  return SendColumn(grid, kMsgGridSetColumn, index, column);
}

bool VOCT_GridGetColumn(HWND grid, int index, VODGRIDCOLUMN* column) {
  return SendColumn(grid, kMsgGridGetColumn, index, column);
}

void VOCT_GridShowColumns(HWND grid, const int* ids, int count, bool show) {
  SendMessageA(grid, kMsgGridShowColumns, MAKEWPARAM(count, show), reinterpret_cast<LPARAM>(ids));
}

void VOCT_GridSetFixedColumns(HWND grid, int count) {
  SendMessageA(grid, voct::kMsgGridSetFixedColumns, count, 0);
}

void VOCT_GridSetFirstColumn(HWND grid, int column) {
  SendMessageA(grid, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, column), 0);
}

void VOCT_GridSetRowCount(HWND grid, int rows) { SendMessageA(grid, kMsgGridSetRowCount, rows, 0); }

void VOCT_GridSetSelection(HWND grid, int row) { SendMessageA(grid, voct::kMsgGridSelect, row, 0); }

int VOCT_GridGetSelection(HWND window) {
  const ScopedLock lock(FELOCK);
  const Grid* grid = Find<Grid>(window);
  if (!grid) return 0;
  return grid->HasCurrentRow() ? grid->current_row : grid->top_row;
}

int VOCT_GridGetRowCount(HWND grid) { return Read(grid, &KOVDGRIDDATA::row_count); }
int VOCT_GridGetFirstColumn(HWND grid) { return Read(grid, &KOVDGRIDDATA::first_column); }
int VOCT_GridGetVisibleRows(HWND grid) { return Read(grid, &KOVDGRIDDATA::visible_rows); }

KOVDGRIDDATA* VOCT_GridGetRecord(HWND grid) {
  const ScopedLock lock(FELOCK);
  return Find<Grid>(grid);
}

int VOCT_GridFitRows(const KOVDGRIDDATA* grid, int font) {
  const ScopedLock lock(FELOCK);
  const int pitch = RowPitch(*grid, font);
  return pitch > 0 ? std::min(grid->height / pitch - grid->header_rows, grid->row_count) : 0;
}

int VOCT_GridHeightFor(const KOVDGRIDDATA* grid, int font, int rows) {
  const ScopedLock lock(FELOCK);
  return RowPitch(*grid, font) * (rows + grid->header_rows);
}

void VOCT_SetColumnColours(VODGRIDCOLUMN* column, uint32_t cell_background,
                           uint32_t header_background, uint32_t text, uint32_t header_text,
                           uint32_t current_text, uint32_t current_highlight) {
  column->cell_background = cell_background;
  column->header_background = header_background;
  column->text_colour = text;
  column->header_text_colour = header_text;
  column->current_text_colour = current_text;
  column->current_highlight = current_highlight;
}

void VOCT_GetColumnColours(const VODGRIDCOLUMN* column, uint32_t* cell_background,
                           uint32_t* header_background, uint32_t* text, uint32_t* header_text,
                           uint32_t* current_text, uint32_t* current_highlight) {
  if (cell_background) *cell_background = column->cell_background;
  if (header_background) *header_background = column->header_background;
  if (text) *text = column->text_colour;
  if (header_text) *header_text = column->header_text_colour;
  if (current_text) *current_text = column->current_text_colour;
  if (current_highlight) *current_highlight = column->current_highlight;
}
