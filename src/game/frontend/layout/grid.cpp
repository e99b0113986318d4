#include "game/frontend/layout/grid.h"

#include "game/frontend/colours.h"
#include "game/frontend/controls/controls.h"
#include "game/frontend/layout/checked_object.h"
#include "game/state/felock.h"
#include "platform/text.h"
#include "vaun/core/memory/memory.h"
#include "vaun/font/game_font.h"
#include "vaun/gfx/pixels/colour.h"
#include "vaun/gfx/windows/window.h"

using layman::CreatedWindow;
using layman::Object;
using layman::Send;

namespace {

const laymanobj* Grid(lminst* layout, int index) {
  return Object(layout, index, LAYMANOBJ_DATAGRID);
}

// Calls an operation of the grid control on the object's window; 0 when it has none.
template <typename Result, typename... Parameters, typename... Arguments>
Result OnGrid(lminst* layout, int index, Result (*operation)(HWND, Parameters...),
              Arguments... arguments) {
  const HWND window = layman::Window(Grid(layout, index));
  return window ? operation(window, arguments...) : Result();
}

// Whichever window is current may have another format than the display.
uint32_t DisplayPixel(uint32_t colour) {
  const ScopedLock lock(FELOCK);
  WINDOW* sample = WINDOW_newdefault(1, 1, kMemTop);
  if (!sample) return colour;
  DRAWSTATE state;
  GRAPH_savestate(&state);
  WINDOW_set(sample);
  const uint32_t pixel = COLOUR_pack(colour);
  GRAPH_restorestate(&state);
  WINDOW_destroy(sample);
  return pixel;
}

}  // namespace

GridColumnDefinition* LAYMAN_InitGridColumn(GridColumnDefinition* dgridcol) {
  if (!LAYMAN_CHECK(dgridcol)) return nullptr;
  *dgridcol = {.cell_alignment = VOALIGN_LEFT,
               .header_alignment = VOALIGN_LEFT,
               .width = 100,
               .line_height = 0,
               .margin = 6,
               .cell_background = 0,
               .header_background = 0,
               .text_colour = COLOURCACHE.text1,
               .header_text_colour = COLOURCACHE.text1,
               .current_text_colour = COLOURCACHE.text2,
               .current_highlight = COLOURCACHE.text1,
               .hidden = 0,
               .cell_font = kFontSmall,
               .header_font = kFontSmall};
  return dgridcol;
}

void LAYMAN_InitListColumn(VODGRIDCOLUMN* column) {
  *column = {};
  column->text_colour = COLOURCACHE.text2;
  column->header_text_colour = COLOURCACHE.text2;
  column->current_text_colour = COLOURCACHE.text2;
  column->current_highlight = DisplayPixel(COLOURCACHE.text1);
  column->cell_font = kFontSmall;
}

void LAYMAN_AddGridColumn(lminst* layout, int object, int id,
                          const GridColumnDefinition* definition, const char* title,
                          CellCallback cell_callback) {
  VODGRIDCOLUMN column{};
  column.id = id;
  column.cell_alignment = definition->cell_alignment;
  column.header_alignment = definition->header_alignment;
  column.width = definition->width;
  column.line_height = definition->line_height;
  column.margin = definition->margin;
  VOCT_SetColumnColours(&column, definition->cell_background, definition->header_background,
                        definition->text_colour, definition->header_text_colour,
                        definition->current_text_colour, definition->current_highlight);
  column.hidden = definition->hidden;
  column.cell_font = definition->cell_font;
  column.header_font = definition->header_font;
  if (title) platform::CopyText(column.title, title);
  column.cell_callback = cell_callback;

  constexpr int kAtTheEnd = -1;
  OnGrid(layout, object, VOCT_GridAddColumn, kAtTheEnd, &column);
}

void LAYMAN_RemoveGridColumn(lminst* layout, int object, int index) {
  OnGrid(layout, object, VOCT_GridRemoveColumn, index);
}

void LAYMAN_SetGridColumn(lminst* layout, int object, int index, const VODGRIDCOLUMN* column) {
  OnGrid(layout, object, VOCT_GridSetColumn, index, column);
}

void LAYMAN_GetGridColumn(lminst* layout, int object, int index, VODGRIDCOLUMN* column) {
  OnGrid(layout, object, VOCT_GridGetColumn, index, column);
}

void LAYMAN_ShowGridColumns(lminst* layout, int object, std::span<const int> ids) {
  if (!ids.empty()) OnGrid(layout, object, VOCT_GridShowColumns, ids.data(), ids.size(), true);
}

void LAYMAN_HideGridColumns(lminst* layout, int object, std::span<const int> ids) {
  if (!ids.empty()) OnGrid(layout, object, VOCT_GridShowColumns, ids.data(), ids.size(), false);
}

void LAYMAN_SetGridFixedColumns(lminst* layout, int object, int count) {
  OnGrid(layout, object, VOCT_GridSetFixedColumns, count);
}

bool LAYMAN_GridLoadColumns(lminst* layout, int object) {
  return Send(Grid(layout, object), kMsgGridLoadColumns);
}

bool LAYMAN_GridSaveColumns(lminst* layout, int object) {
  return Send(Grid(layout, object), kMsgGridSaveColumns);
}

void LAYMAN_SetGridRowCount(lminst* layout, int object, int count) {
  OnGrid(layout, object, VOCT_GridSetRowCount, count);
}

int LAYMAN_GetGridRowCount(lminst* layout, int object) {
  return OnGrid(layout, object, VOCT_GridGetRowCount);
}

void LAYMAN_AttachGridSlider(lminst* layout, int grid, int slider) {
  const laymanobj* table = Object(layout, grid, LAYMANOBJ_DATAGRID, "dgridid");
  const laymanobj* bar = Object(layout, slider, LAYMANOBJ_SLIDER, "sliderid");
  if (CreatedWindow(table, "dgridid") && CreatedWindow(bar, "sliderid"))
    VOCT_AttachSlider(bar->hwnd, table->hwnd, bar->style & VOSLIDERSTYLE_VERTICAL);
}

int LAYMAN_GetGridSelection(lminst* layout, int object) {
  return OnGrid(layout, object, VOCT_GridGetSelection);
}

void LAYMAN_SetGridTopRow(lminst* layout, int object, int row) {
  OnGrid(layout, object, VOCT_GridSetSelection, row);
}

int LAYMAN_GetGridLeftColumn(lminst* layout, int object) {
  return OnGrid(layout, object, VOCT_GridGetFirstColumn);
}

void LAYMAN_SetGridLeftColumn(lminst* layout, int object, int column) {
  OnGrid(layout, object, VOCT_GridSetFirstColumn, column);
}

void LAYMAN_MarkGridDirty(lminst* layout, int object) {
  Send(Grid(layout, object), kMsgSetDirty, true);
}

void LAYMAN_EnableGridRendering(lminst* layout, int object) {
  Send(Grid(layout, object), kMsgGridEnableRendering, true);
}

void LAYMAN_DisableGridRendering(lminst* layout, int object) {
  Send(Grid(layout, object), kMsgGridEnableRendering, false);
}
