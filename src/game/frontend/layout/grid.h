// The data grids of a layout. The rules at the head of objects.h hold here too.
#pragma once

#include <cstdint>
#include <span>

#include "controls/records.h"
#include "game/frontend/layout/layout.h"
#include "vaun/gfx/windows/window.h"

// How a column looks: the fields of VODGRIDCOLUMN between its id and its title.
struct GridColumnDefinition {
  int cell_alignment;
  int header_alignment;
  int width;
  int line_height;  // 0 is the cell font's
  int margin;
  uint32_t cell_background;
  uint32_t header_background;
  uint32_t text_colour;
  uint32_t header_text_colour;
  uint32_t current_text_colour;
  uint32_t current_highlight;
  int hidden;
  int cell_font;
  int header_font;
};

using CellCallback = decltype(VODGRIDCOLUMN::cell_callback);

// From a cell callback, while the grid draws and holds FELOCK: `draw` (x, y) paints the cell whose
// corner that is straight into the grid's picture, and the window that was current comes back.
template <typename Draw>
void LAYMAN_DrawIntoCell(KOVDGRIDDATA* grid, Draw draw) {
  // The current window is a copy, which the switch overwrites.
  WINDOW previous = *WINDOW_current();
  if (!WINDOW_set(grid->surface)) return;
  draw(grid->draw_x, grid->draw_y);
  WINDOW_set(&previous);
}

// The usual look of a table's column, and of the one column of a pop-up list.
GridColumnDefinition* LAYMAN_InitGridColumn(GridColumnDefinition* dgridcol);
void LAYMAN_InitListColumn(VODGRIDCOLUMN* column);

// Appends a column. The title is copied and may be null.
void LAYMAN_AddGridColumn(lminst* layout, int object, int id,
                          const GridColumnDefinition* definition, const char* title,
                          CellCallback cell_callback);
void LAYMAN_RemoveGridColumn(lminst* layout, int object, int index);
void LAYMAN_SetGridColumn(lminst* layout, int object, int index, const VODGRIDCOLUMN* column);
void LAYMAN_GetGridColumn(lminst* layout, int object, int index, VODGRIDCOLUMN* column);
void LAYMAN_ShowGridColumns(lminst* layout, int object, std::span<const int> ids);
void LAYMAN_HideGridColumns(lminst* layout, int object, std::span<const int> ids);
// So many leading columns never scroll.
void LAYMAN_SetGridFixedColumns(lminst* layout, int object, int count);

// The columns' ids, widths and line heights, from and to the grid's column file.
bool LAYMAN_GridLoadColumns(lminst* layout, int object);
bool LAYMAN_GridSaveColumns(lminst* layout, int object);

void LAYMAN_SetGridRowCount(lminst* layout, int object, int count);
int LAYMAN_GetGridRowCount(lminst* layout, int object);

// A vertical slider scrolls the rows and a horizontal one the columns. Both controls must exist.
void LAYMAN_AttachGridSlider(lminst* layout, int grid, int slider);
// The current row, or the top row of a grid that has no current one.
int LAYMAN_GetGridSelection(lminst* layout, int object);
void LAYMAN_SetGridTopRow(lminst* layout, int object, int row);
int LAYMAN_GetGridLeftColumn(lminst* layout, int object);
void LAYMAN_SetGridLeftColumn(lminst* layout, int object, int column);

// Has the cells asked for again at the grid's next refresh.
void LAYMAN_MarkGridDirty(lminst* layout, int object);
void LAYMAN_EnableGridRendering(lminst* layout, int object);
void LAYMAN_DisableGridRendering(lminst* layout, int object);
