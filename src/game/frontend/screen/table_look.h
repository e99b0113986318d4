// How the screens' tables look. The widths come from their column files.
#pragma once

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
