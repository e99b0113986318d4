// The three-column table of the screens that show rows of figures side by side: the away value,
// the label and the home value.
#pragma once

#include "game/frontend/layout/grid.h"

// Columns `ids` in that order, the values to the right and the labels in the middle.
void STATGRID_AddColumns(lminst* layout, int grid, std::initializer_list<int> ids, int label_id,
                         CellCallback cells);
