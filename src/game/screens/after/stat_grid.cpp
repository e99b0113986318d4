#include "game/screens/after/stat_grid.h"

#include "game/frontend/screen/table_look.h"

namespace {
constexpr int kLineHeight = 15;
}

void STATGRID_AddColumns(lminst* layout, int grid, std::initializer_list<int> ids, int label_id,
                         CellCallback cells) {
  for (const int id : ids) {
    GridColumnDefinition column = TableColumn(id == label_id ? VOALIGN_CENTRE : VOALIGN_RIGHT);
    column.line_height = kLineHeight;
    column.current_text_colour = COLOURCACHE.text1;
    LAYMAN_AddGridColumn(layout, grid, id, &column, nullptr, cells);
  }
  LAYMAN_GridLoadColumns(layout, grid);
}
