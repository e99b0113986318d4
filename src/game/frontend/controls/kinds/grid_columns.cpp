// A grid's columns: their list, how far they scroll, and the file that keeps their widths.

#include <algorithm>
#include <string_view>

#include "game/base/vpath.h"
#include "game/frontend/controls/column_file.h"
#include "game/frontend/controls/kinds/grid.h"
#include "platform/file.h"
#include "platform/text.h"
#include "vaun/font/game_font.h"

namespace voct {
namespace {

// All but the links.
void CopyColumn(VODGRIDCOLUMN& to, const VODGRIDCOLUMN& from) {
  const LINK4 links = to;
  to = from;
  static_cast<LINK4&>(to) = links;
  std::end(to.title)[-1] = '\0';
  if (to.line_height != 0) return;
  FONT_Select(to.cell_font);
  to.line_height = FONT_Height(kFontCurrent);
}

GCDCOLUMN ToStored(const VODGRIDCOLUMN& column) {
  GCDCOLUMN stored = {.id = column.id,
                      .cell_alignment = column.cell_alignment,
                      .header_alignment = column.header_alignment,
                      .width = column.width,
                      .line_height = column.line_height,
                      .margin = column.margin,
                      .cell_background = column.cell_background,
                      .header_background = column.header_background,
                      .text_colour = column.text_colour,
                      .header_text_colour = column.header_text_colour,
                      .current_text_colour = column.current_text_colour,
                      .current_highlight = column.current_highlight,
                      .hidden = column.hidden,
                      .cell_font = column.cell_font,
                      .header_font = column.header_font};
  platform::CopyText(stored.title, platform::FieldText(column.title));
  return stored;
}

}  // namespace

std::vector<VODGRIDCOLUMN*> Grid::Columns() const {
  std::vector<VODGRIDCOLUMN*> all;
  for (VODGRIDCOLUMN* column : Items4<VODGRIDCOLUMN>(columns)) all.push_back(column);
  return all;
}

VODGRIDCOLUMN* Grid::ColumnAt(int index) const {
  return index >= 0 && index < column_count ? Columns()[index] : nullptr;
}

bool Grid::AddColumn(int index, const VODGRIDCOLUMN& column) {
  void* block = MEM_alloc("VODGRIDCOLUMN", sizeof column, MEM_defaultflags);
  if (!block) return false;
  auto* added = new (block) VODGRIDCOLUMN();
  CopyColumn(*added, column);
  if (VODGRIDCOLUMN* following = ColumnAt(index))
    l4addBefore(&columns, following, added);
  else
    l4add(&columns, added);
  ++column_count;
  ColumnsChanged();
  return true;
}

void Grid::RemoveColumn(int index) {
  VODGRIDCOLUMN* column = ColumnAt(index);
  if (!column) column = ColumnAt(column_count - 1);
  if (!column) return;
  if (column == columns.selected) columns.selected = nullptr;
  if (column == dragged_column) {
    dragged_column = nullptr;
    Clear(VOGRIDSTATE_DRAGGING);
  }
  l4remove(&columns, column);
  MEM_free(column);
  --column_count;
  ColumnsChanged();
}

bool Grid::SetColumn(int index, const VODGRIDCOLUMN& column) {
  VODGRIDCOLUMN* present = ColumnAt(index);
  if (!present) return false;
  CopyColumn(*present, column);
  ColumnsChanged();
  return true;
}

bool Grid::GetColumn(int index, VODGRIDCOLUMN* column) const {
  const VODGRIDCOLUMN* present = ColumnAt(index);
  if (present) *column = *present;
  return present;
}

void Grid::ShowColumns(const int* ids, int count, bool show) {
  const std::span<const int> wanted = ids ? std::span(ids, count) : std::span<const int>(&count, 1);
  for (VODGRIDCOLUMN* column : Columns())
    if (std::ranges::count(wanted, column->id)) column->hidden = !show;
  LayOutColumns();
}

void Grid::SetFixedColumns(int count) {
  fixed_columns = std::max(count, 0);
  LayOutColumns();
}

// Layout

void Grid::ColumnsChanged() {
  line_height = 0;
  for (const VODGRIDCOLUMN* column : Columns())
    line_height = std::max(line_height, column->line_height);
  const int pitch = line_height + row_gap;
  visible_rows = pitch > 0 ? std::max(height / pitch - header_rows, 0) : 0;
  UpdateVerticalBar(SIF_PAGE, visible_rows);
  FitViewToRows();
  LayOutColumns();
}

// How many of the shown columns must scroll out for the last to come into view.
int Grid::CountColumnsScrolledOut() const {
  int room = width;
  std::vector<int> scrolling;
  for (int index = 0; const VODGRIDCOLUMN* column : Columns()) {
    const bool fixed = index++ < fixed_columns;
    if (column->hidden) continue;
    if (fixed)
      room -= column->width + column_gap;
    else
      scrolling.push_back(column->width);
  }

  const int count = static_cast<int>(scrolling.size());
  while (!scrolling.empty() && scrolling.back() <= room) {
    room -= scrolling.back() + column_gap;
    scrolling.pop_back();
  }
  return std::max(std::min(static_cast<int>(scrolling.size()), count - 1), 0);
}

void Grid::LayOutColumns() {
  last_first_column = fixed_columns + CountColumnsScrolledOut();
  first_column = std::clamp(first_column, fixed_columns, last_first_column);
  if (Styled(VOGRIDSTYLE_AUTOHORIZONTALBAR)) EnableWindow(horizontal_bar, last_first_column > 0);
  SendMessageA(horizontal_bar, SBM_SETRANGE, fixed_columns, last_first_column);
  Redraw();
}

void Grid::ScrollColumns(int code, int position) {
  switch (code) {
    case SB_LINELEFT: --first_column; break;
    case SB_LINERIGHT: ++first_column; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: first_column = position; break;
    case SB_PAGELEFT:
    case SB_PAGERIGHT: {
      // The bar answers with the position that it took.
      const int page = VOCT_Controls().DGridGetActiveColumns(this);
      const int wanted = first_column + (code == SB_PAGELEFT ? -page : page);
      SendMessageA(horizontal_bar, SBM_SETPOS, std::clamp(wanted, 0, last_first_column), FALSE);
      break;
    }
  }
  first_column = std::clamp(first_column, 0, column_count);
  Redraw();
}

// The column file

bool Grid::SaveColumns() const {
  if (!column_file[0]) return false;
  std::vector<GCDCOLUMN> stored;
  for (const VODGRIDCOLUMN* column : Columns()) stored.push_back(ToStored(*column));
  const std::vector<uint8_t> bytes = GCD_Encode(stored);
  char path[kPathSize];
  return platform::ReplaceWholeFile(VPATH_MakePath(path, "layouts", column_file),
                                    {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

bool Grid::LoadColumns() {
  if (!column_file[0]) return false;
  char path[kPathSize];
  const auto bytes = platform::ReadWholeFile(VPATH_MakePath(path, "layouts", column_file));
  if (!bytes) return false;
  const auto stored = GCD_Decode({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()});
  if (!stored) return false;

  const std::vector<VODGRIDCOLUMN*> all = Columns();
  for (size_t i = 0; i < std::min(all.size(), stored->size()); ++i) {
    const GCDCOLUMN& kept = (*stored)[i];
    all[i]->id = kept.id;
    all[i]->width = kept.width;
    if (kept.line_height != 0) all[i]->line_height = kept.line_height;
  }
  ColumnsChanged();
  return true;
}

}  // namespace voct
