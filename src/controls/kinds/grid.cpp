// The data grid: header rows, then data rows whose texts come from the screen's callbacks.
//
// A callback may call back into the library, so nothing that was set before one is relied on after
// it: the surface is targeted and the font selected again.

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "controls/art.h"
#include "controls/common.h"
#include "controls/library.h"
#include "platform/keyboard.h"
#include "vaun/font/game_font.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/pixels/colour.h"
#include "vaun/gfx/windows/window.h"

using namespace controls;

namespace {

constexpr uint32_t kShade = 0x80000000;
constexpr uint32_t kGreyedRowColour = 0xFF505050;
constexpr uint32_t kDraggedColumnColour = 0xFFAA0000;

// Where a column stands in the list and on the surface.
struct Place {
  VODGRIDCOLUMN& column;
  int index;
  int x;
};

// Visits the fixed columns and those not scrolled out to the left, until `visit` answers false.
template <typename Visit>
void ForShownColumns(const KOVDGRIDDATA& grid, Visit visit) {
  int index = 0;
  int x = 0;
  int to_skip = grid.first_column - grid.fixed_columns;
  for (VODGRIDCOLUMN* column : Items4<VODGRIDCOLUMN>(grid.columns)) {
    const Place place = {*column, index++, x};
    if (column->hidden) continue;
    if (place.index >= grid.fixed_columns && to_skip-- > 0) continue;
    if (!visit(place)) return;
    x += column->width + grid.column_gap;
  }
}

// No column is drawn in part.
bool Fits(const KOVDGRIDDATA& grid, const Place& place) {
  return place.x + place.column.width <= grid.width;
}

void DrawBackdrop(const KOVDGRIDDATA& grid) {
  if ((grid.style & (VOGRIDSTYLE_SHADED | VOGRIDSTYLE_OPAQUE)) == VOGRIDSTYLE_SHADED) {
    WINDOW_clear(kShade);
  } else if (grid.style & VOGRIDSTYLE_STOCKPICTURE) {
    SHAPE_drawopaque(ART_First(kPanelArt), 0, 0);
  } else {
    ClearToTransparent();
  }
}

// It reaches the grid's right edge, and the next cell's band covers the excess.
void FillBand(const KOVDGRIDDATA& grid, uint32_t pixel) {
  WINDOW_fillrect(grid.draw_x, grid.draw_y, grid.width - grid.draw_x, grid.line_height + 1, pixel);
}

// Where the ink of a text begins in its cell.
int AlignedX(const KOVDGRIDDATA& grid, const VODGRIDCOLUMN& column, int alignment,
             const TextBox& box) {
  const bool inset = grid.style & (VOGRIDSTYLE_SEPARATORS | VOGRIDSTYLE_MARGINS);
  const int margin = inset ? column.margin : 0;
  switch (alignment) {
    case VOALIGN_LEFT: return margin;
    case VOALIGN_CENTRE: return box.CentredIn(column.width);
    case VOALIGN_RIGHT: return column.width - box.width - margin;
    default: return 0;
  }
}

// A text of several lines is centred as a block.
void PrintInCell(const KOVDGRIDDATA& grid, int x, const TextBox& box, uint32_t colour,
                 const char* text) {
  int top = box.top, height = box.height;
  if (std::strchr(text, '\n')) FONT_MeasureTextEx(text, nullptr, &top, nullptr, &height);
  const int spare = grid.line_height - height;
  const int y = std::max(spare / 2 + (spare & 1), 0);
  Print(grid.draw_x + x - box.left, grid.draw_y + y - top, colour, text);
}

void DrawHeaderCell(const KOVDGRIDDATA& grid, const VODGRIDCOLUMN& column) {
  if (grid.style & VOGRIDSTYLE_BANDS) FillBand(grid, column.header_background);
  FONT_Select(column.header_font);
  const TextBox box(column.title);
  const int bearing = column.header_alignment == VOALIGN_LEFT ? std::abs(box.left) : 0;
  PrintInCell(grid, AlignedX(grid, column, column.header_alignment, box) + bearing, box,
              column.header_text_colour, column.title);
}

struct CellLook {
  uint32_t colour;
  bool highlighted;
};

CellLook LookOfCell(const KOVDGRIDDATA& grid, const VODGRIDCOLUMN& column, int row) {
  const bool highlights = grid.style & VOGRIDSTYLE_HIGHLIGHT;
  bool current = row == grid.current_row;
  if (highlights && (grid.style & VOGRIDSTYLE_HOVERSELECTS)) {
    const bool masked = grid.style & (VOGRIDSTYLE_DROPDOWNLIST | VOGRIDSTYLE_POPUPLIST);
    if (masked && (grid.row_mask >> (row & 31) & 1)) return {kGreyedRowColour, false};
    current = current && (grid.state & VOGRIDSTATE_INSIDE);
  }
  return {current ? column.current_text_colour : column.text_colour, current && highlights};
}

bool IsBeingResized(const KOVDGRIDDATA& grid, const VODGRIDCOLUMN& column) {
  return (grid.state & VOGRIDSTATE_DRAGGING) && grid.dragged_column &&
         grid.dragged_column->id == column.id && GetKeyState(VK_CONTROL) < 0;
}

void DrawDataCell(const KOVDGRIDDATA& grid, const VODGRIDCOLUMN& column, const char* text,
                  int row) {
  const CellLook look = LookOfCell(grid, column, row);
  if (IsBeingResized(grid, column)) {
    FillBand(grid, COLOUR_pack(kDraggedColumnColour));
  } else if (look.highlighted) {
    FillBand(grid, column.current_highlight);
  } else if (grid.style & VOGRIDSTYLE_BANDS) {
    FillBand(grid, column.cell_background);
  }

  GRAPH_setclip(grid.draw_x, grid.draw_y, grid.draw_x + column.width,
                grid.draw_y + grid.row_gap + grid.line_height);
  FONT_Select(column.cell_font);
  const TextBox box(text);
  PrintInCell(grid, AlignedX(grid, column, column.cell_alignment, box), box, look.colour, text);
  GRAPH_resetclip();
}

// `row` counts the header rows.
void DrawCell(KOVDGRIDDATA& grid, const Place& place, int row) {
  VODGRIDCOLUMN& column = place.column;
  grid.draw_x = place.x;
  if (row < grid.header_rows) return DrawHeaderCell(grid, column);
  if (!column.cell_callback) return;

  const int data_row = grid.top_row + row - grid.header_rows;
  const char* text = column.cell_callback(&grid, &column, data_row);
  Target(grid);
  grid.draw_x = place.x;
  if (text) DrawDataCell(grid, column, text, data_row);
}

void DrawRow(KOVDGRIDDATA& grid, int row) {
  if (row >= grid.header_rows && grid.row_callback)
    grid.row_callback(&grid, row - grid.header_rows);
  Target(grid);
  ForShownColumns(grid, [&](const Place& place) {
    if (!Fits(grid, place)) return false;
    DrawCell(grid, place, row);
    return true;
  });
}

void DrawSeparators(const KOVDGRIDDATA& grid) {
  ForShownColumns(grid, [&](const Place& place) {
    if (!Fits(grid, place)) return false;
    for (int x : {place.x, place.x + place.column.width})
      WINDOW_fillrect(x, 0, 1, grid.height, place.column.header_background);
    return true;
  });
}

int RowHeight(const KOVDGRIDDATA& grid, int row) {
  return grid.line_height + grid.row_gap + (row < grid.header_rows ? grid.header_gap : 0);
}

// A point on the line between two rows, or two columns, belongs to the first.
int RowAt(const KOVDGRIDDATA& grid, int y) {
  int bottom = 0;
  for (int row = 0; row <= grid.header_rows + grid.visible_rows; ++row) {
    bottom += RowHeight(grid, row);
    if (y <= bottom) return row;
  }
  return -1;
}

}  // namespace

int RenderDGridControl(KOVDGRIDDATA* grid) {
  if (!grid->surface) return 0;
  Target(*grid);
  DrawBackdrop(*grid);
  if (!(grid->state & VOGRIDSTATE_VISIBLE)) return 0;

  grid->draw_x = grid->draw_y = 0;
  if (grid->prerender_callback) grid->prerender_callback(grid, grid->top_row);
  int row = 0;
  for (; row < grid->header_rows + std::min(grid->visible_rows, grid->row_count); ++row) {
    DrawRow(*grid, row);
    grid->draw_y += RowHeight(*grid, row);
  }
  if (row > 0 && (grid->style & VOGRIDSTYLE_SEPARATORS)) DrawSeparators(*grid);
  return 0;
}

int DGridGetActiveColumns(KOVDGRIDDATA* grid) {
  if (!(grid->state & VOGRIDSTATE_VISIBLE)) return 0;
  int count = 0;
  ForShownColumns(*grid, [&](const Place& place) {
    grid->draw_x = place.x;
    if (!Fits(*grid, place)) return false;
    count += place.index >= grid->fixed_columns;
    return true;
  });
  return count;
}

int SetDGridControlHitFlags(KOVDGRIDDATA* grid, uint32_t keys, uint32_t point) {
  const Pointer pointer(keys, point);
  const bool inside = pointer.x < grid->width && pointer.y < grid->height;
  UpdateState(*grid, VOGRIDSTATE_INSIDE | VOGRIDSTATE_LEFTDOWN | VOGRIDSTATE_RIGHTDOWN,
              BitIf(inside, VOGRIDSTATE_INSIDE) | BitIf(pointer.down, VOGRIDSTATE_LEFTDOWN) |
                  BitIf(keys & MK_RBUTTON, VOGRIDSTATE_RIGHTDOWN));
  grid->hit_column = grid->hit_row = -1;
  if (!inside) return 0;

  grid->hit_row = RowAt(*grid, pointer.y);
  grid->columns.selected = nullptr;
  ForShownColumns(*grid, [&](const Place& place) {
    if (pointer.x > place.x + place.column.width + grid->column_gap) return true;
    grid->columns.selected = &place.column;
    grid->hit_column = place.index;
    return false;
  });
  return 0;
}
