// How the screens' tables look. The widths come from their column files.
#pragma once

#include <span>

#include "game/base/text_table.h"
#include "game/frontend/colours.h"
#include "game/frontend/layout/grid.h"

// For a grid with bands, which draws on a see-through surface of 32 bits.
inline GridColumnDefinition TableColumn(int alignment) {
  constexpr uint32_t kShade = 0x80000000;
  GridColumnDefinition column;
  LAYMAN_InitGridColumn(&column);
  column.cell_alignment = column.header_alignment = alignment;
  column.cell_background = kShade;
  column.header_background = COLOURCACHE.blue2000;
  column.current_highlight = COLOURCACHE.text3;
  return column;
}

// A column in that look for each title key, whose id is its place; `alignment` tells each its
// alignment by id. A line height of 0 is the cell font's.
inline void TABLE_AddColumns(lminst* layout, int grid, std::span<const char* const> title_keys,
                             int (*alignment)(int id), CellCallback cell, int line_height = 0) {
  for (int id = 0; id < static_cast<int>(title_keys.size()); ++id) {
    GridColumnDefinition column = TableColumn(alignment(id));
    column.line_height = line_height;
    LAYMAN_AddGridColumn(layout, grid, id, &column, TEXT_Get(title_keys[id]), cell);
  }
}
