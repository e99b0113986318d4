#include "game/frontend/controls/kinds/grid.h"

#include <algorithm>

#include "game/frontend/controls/column_file.h"
#include "game/frontend/controls/kinds/kinds.h"
#include "game/frontend/controls/start_up.h"
#include "game/frontend/drawing/shape_cache.h"
#include "game/state/felock.h"

namespace voct {
namespace {

constexpr uintptr_t kScrollDelayTimer = 2;
constexpr uintptr_t kScrollTimer = 3;
constexpr uintptr_t kRefreshTimer = 8;
constexpr UINT kScrollDelayMilliseconds = 300;
constexpr UINT kScrollMilliseconds = 30;
constexpr UINT kOpaqueRefreshMilliseconds = 110;
constexpr UINT kBlendedRefreshMilliseconds = 250;

constexpr int kNarrowestColumn = 5;
constexpr int kMaskRows = 32;  // the mask repeats, as the greyed rows do
constexpr uint32_t kLists = VOGRIDSTYLE_DROPDOWNLIST | VOGRIDSTYLE_POPUPLIST;

}  // namespace

Control* MakeGrid(const char* tag, const void* descriptor) { return Make<Grid>(tag, descriptor); }

Grid::Grid(const KOVDGRIDDATA& descriptor)
    : ControlOf(descriptor, {0, VOGRIDSTATE_VISIBLE, VOGRIDSTATE_ENABLED}) {
  Set(VOGRIDSTATE_RENDERING);
  redraw_count = 1;
  hit_column = -1;
  hit_row = -1;
  columns = {};
  column_count = 0;
  dragged_column = nullptr;
  std::end(column_file)[-1] = '\0';
}

Grid::~Grid() { std::ranges::for_each(Columns(), MEM_free); }

void Grid::OnCreate() {
  const bool opaque = Styled(VOGRIDSTYLE_OPAQUE);
  refresh_timer =
      SetTimer(self, kRefreshTimer,
               opaque ? kOpaqueRefreshMilliseconds : kBlendedRefreshMilliseconds, nullptr);
}

void Grid::OnDestroy() {
  refresh_timer = 0;
  SaveColumns();
}

void Grid::OnResize() {
  RenewSurface();
  ColumnsChanged();
}

LRESULT Grid::Handle(const Message& message) {
  const int value = static_cast<int>(message.wparam);
  const int scroll_code = LOWORD(message.wparam);
  const int scroll_position = static_cast<int16_t>(HIWORD(message.wparam));
  auto* const column = reinterpret_cast<VODGRIDCOLUMN*>(message.lparam);
  switch (message.id) {
    case kMsgGridAddColumn: return AddColumn(value, *column);
    case kMsgGridRemoveColumn: RemoveColumn(value); return 0;
    case kMsgGridSetColumn: return SetColumn(value, *column);
    case kMsgGridGetColumn: return GetColumn(value, column);
    case kMsgGridShowColumns:
      ShowColumns(reinterpret_cast<const int*>(message.lparam), LOWORD(message.wparam),
                  HIWORD(message.wparam));
      return 0;
    case kMsgGridSetFixedColumns: SetFixedColumns(value); return 0;
    case kMsgGridLoadColumns: return LoadColumns();
    case kMsgGridSaveColumns: return SaveColumns();
    case kMsgGridSetRowCount: SetRowCount(value); return 0;
    case kMsgGridGetRowCount: return row_count;
    case kMsgGridSelect: Select(value); return 0;
    case kMsgGridEnableRendering: Set(VOGRIDSTATE_RENDERING, value & 1); return 0;
    case kMsgSetDirty: redraw_count = value; return 0;
    case kMsgAttachPartner:
      if (value) {
        AttachVerticalBar(reinterpret_cast<HWND>(message.lparam));
      } else {
        horizontal_bar = reinterpret_cast<HWND>(message.lparam);
        LayOutColumns();
      }
      return 0;
    case WM_VSCROLL: ScrollRows(scroll_code, scroll_position); return 0;
    case WM_HSCROLL: ScrollColumns(scroll_code, scroll_position); return 0;
    case WM_TIMER: OnTimer(message.wparam); return 0;
    case WM_MOUSEMOVE: OnMove(message); return 0;
    case WM_LBUTTONDOWN: OnPress(message); return 0;
    case WM_LBUTTONUP: return OnRelease(message);
    case WM_LBUTTONDBLCLK: return TellClick(message.id);
    case WM_RBUTTONDOWN: OnRightPress(message); return 0;
    case WM_RBUTTONUP: return OnRightRelease();
    case kMsgPointerEntered:
      LocateCursor();
      Redraw();
      return 0;
    case kMsgPointerLeft:
      Locate(0, -1);
      Redraw();
      return 0;
  }
  if (message.id == WheelMessage()) TurnWheel(value);
  return ControlOf::Handle(message);
}

// Rendering

FEDRAWTYPE Grid::DrawType() const { return Styled(VOGRIDSTYLE_OPAQUE) ? kDrawKeyed : kDrawBlended; }

void Grid::Render() {
  // A hold that no callback gives up, whatever the cells' callbacks go on to call.
  const ScopedLock lock(FELOCK);
  VOCT_Controls().RenderDGridControl(this);
  FETEX_Refresh(Picture());
}

void Grid::Refresh() {
  if (!redraw_count || !refresh_timer || !FE_IsInteractive()) return;
  if (Has(VOGRIDSTATE_RENDERING) && surface) {
    Render();
    InvalidateRgn(self, nullptr, FALSE);
  }
  redraw_count = 0;
}

void Grid::Paint(const RECT&) { EraseAndSubmit(); }

// Rows

int Grid::LastScrolledRow() const {
  return std::max(row_count - (Styled(VOGRIDSTYLE_SELECTROWS) ? 1 : visible_rows), 0);
}

void Grid::UpdateVerticalBar(UINT fields, int page) const {
  const SCROLLINFO info = {.fMask = fields, .nMax = LastScrolledRow(), .nPage = page};
  SendMessageA(vertical_bar, SBM_SETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&info));
  if ((fields & SIF_RANGE) && Styled(VOGRIDSTYLE_AUTOVERTICALBAR))
    EnableWindow(vertical_bar, row_count > visible_rows);
}

void Grid::MoveVerticalBar(int row, bool notify) const {
  SendMessageA(vertical_bar, SBM_SETPOS, row, notify);
}

void Grid::AttachVerticalBar(HWND bar) {
  vertical_bar = bar;
  UpdateVerticalBar(SIF_RANGE | SIF_PAGE, visible_rows - 1);
}

void Grid::SetRowCount(int rows) {
  row_count = std::max(rows, 0);
  FitViewToRows();
}

// The cells' callbacks are never asked for a row beyond the last.
void Grid::FitViewToRows() {
  UpdateVerticalBar(SIF_RANGE, 0);
  top_row = std::max(std::min(top_row, row_count - visible_rows), 0);
  current_row = std::max(std::min(current_row, row_count - 1), 0);
  ShowCurrentRow();
}

void Grid::Select(int row) {
  if (Styled(VOGRIDSTYLE_SELECTIONINVIEW)) current_row = std::max(std::min(row, row_count - 1), 0);
  ScrollRows(SB_THUMBTRACK, row);
  MoveVerticalBar(row, true);
}

void Grid::ScrollRows(int code, int position) {
  int& row = ScrolledRow();
  switch (code) {
    case SB_LINEUP: --row; break;
    case SB_LINEDOWN: ++row; break;
    case SB_PAGEUP: row -= visible_rows - 1; break;
    case SB_PAGEDOWN: row += visible_rows - 1; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: row = position; break;
  }
  row = std::clamp(row, 0, LastScrolledRow());
  if (Styled(VOGRIDSTYLE_SELECTIONINVIEW) && !Styled(VOGRIDSTYLE_SELECTROWS))
    PullCurrentRowIntoView();
  ShowCurrentRow();
}

void Grid::PullCurrentRowIntoView() {
  current_row = std::clamp(current_row, top_row, top_row + std::max(visible_rows - 1, 0));
}

void Grid::ShowCurrentRow() {
  if (HasCurrentRow()) {
    const int highest_top = current_row - std::max(visible_rows - 1, 0);
    top_row = std::max(std::clamp(top_row, highest_top, current_row), 0);
  }
  Redraw();
}

void Grid::TurnWheel(int distance) {
  if (!vertical_bar) return;
  const int lines = WheelScrollLines();
  const int rows =
      distance / WHEEL_DELTA * (lines == kWheelScrollsPages ? visible_rows - 1 : lines);
  ScrollRows(SB_THUMBTRACK, ScrolledRow() - rows);
  MoveVerticalBar(ScrolledRow(), true);
}

// The pointer

void Grid::Locate(WPARAM keys, LPARAM point) {
  VOCT_Controls().SetDGridControlHitFlags(this, static_cast<uint32_t>(keys),
                                          static_cast<uint32_t>(point));
}

POINT Grid::LocateCursor() {
  POINT cursor;
  GetCursorPos(&cursor);
  ScreenToClient(self, &cursor);
  Locate(Has(VOGRIDSTATE_LEFTDOWN) ? MK_LBUTTON : 0, PackPoint(cursor));
  return cursor;
}

void Grid::FollowPointer() {
  const int shown = hit_row - header_rows;
  // Without a header, the sliver of a row below the last whole one counts too.
  if (shown < 0 || (shown >= visible_rows && hit_row > visible_rows)) return;
  const int row = std::max(std::min(top_row + shown, row_count - 1), 0);
  if (row == current_row) return;
  current_row = row;
  Redraw();
  if (Styled(VOGRIDSTYLE_SELECTROWS) && !Styled(VOGRIDSTYLE_SELECTIONINVIEW))
    MoveVerticalBar(row, true);
}

// The header's rows are negative.
LRESULT Grid::TellClick(UINT message) {
  const int shown = hit_row - header_rows;
  const int row = shown < 0 ? shown : top_row + shown;
  const bool masked = row >= 0 && Styled(kLists) && (row_mask >> row % kMaskRows & 1);
  if (hit_row < 0 || !columns.selected || masked || row >= row_count) return 0;
  return Tell(click_callback, static_cast<VODGRIDCOLUMN*>(columns.selected), row, message);
}

void Grid::OnMove(const Message& message) {
  const POINT point = message.point();
  Locate(message.wparam, message.lparam);
  if (Has(VOGRIDSTATE_DRAGGING) && (message.wparam & MK_CONTROL)) {
    dragged_column->width =
        std::clamp(drag_start_width + point.x - drag_start_x, kNarrowestColumn, kLargestColumnSize);
    Redraw();
  } else if (!Has(VOGRIDSTATE_LEFTDOWN)) {
    if (Styled(VOGRIDSTYLE_HOVERSELECTS)) FollowPointer();
  } else if (HasCurrentRow()) {
    FollowPointer();
    if (point.y < 0 || point.y >= height)
      SetTimer(self, kScrollDelayTimer, kScrollDelayMilliseconds, nullptr);
  }
}

void Grid::OnPress(const Message& message) {
  Locate(message.wparam, message.lparam);
  if (HasCurrentRow()) FollowPointer();
  TellClick(message.id);
  Redraw();
  Refresh();
  if (IsAlive()) SetCapture(self);

  if (hit_row < header_rows || Styled(VOGRIDSTYLE_SILENT)) return;
  if (Styled(VOGRIDSTYLE_DROPDOWNLIST))
    Play(Sound::kSelect);
  else
    Play(Styled(VOGRIDSTYLE_POPUPLIST) ? Sound::kPopupList : Sound::kClick);
}

LRESULT Grid::OnRelease(const Message& message) {
  KillTimer(self, kScrollDelayTimer);
  KillTimer(self, kScrollTimer);
  ReleaseCapture();
  Locate(message.wparam, message.lparam);

  POINT point = message.point();
  ClientToScreen(self, &point);
  const HWND beneath = WindowFromPoint(point);
  if (beneath == self) return TellClick(message.id);
  ScreenToClient(beneath, &point);
  SendMessageA(beneath, message.id, message.wparam, PackPoint(point));
  return 0;
}

void Grid::OnRightPress(const Message& message) {
  drag_start_x = message.point().x;
  drag_start_y = message.point().y;
  Locate(message.wparam, message.lparam);
  if (columns.selected) {
    dragged_column = static_cast<VODGRIDCOLUMN*>(columns.selected);
    drag_start_width = dragged_column->width;
    Set(VOGRIDSTATE_DRAGGING);
  }
  TellClick(message.id);
  if (IsAlive()) SetCapture(self);
}

LRESULT Grid::OnRightRelease() {
  if (Has(VOGRIDSTATE_DRAGGING)) LayOutColumns();
  Clear(VOGRIDSTATE_DRAGGING);
  ReleaseCapture();
  return TellClick(WM_RBUTTONUP);
}

// While the button is held above or below the grid, it scrolls that way.
void Grid::OnTimer(uintptr_t timer) {
  if (timer == kRefreshTimer) return Refresh();
  if (timer == kScrollDelayTimer || !HasCurrentRow() || GetCapture() != self)
    KillTimer(self, timer);
  if (!HasCurrentRow() || GetCapture() != self) return;
  if (timer == kScrollDelayTimer) {
    SetTimer(self, kScrollTimer, kScrollMilliseconds, nullptr);
    return;
  }
  const POINT cursor = LocateCursor();
  if (cursor.y >= 0 && cursor.y < height) return;
  ScrollRows(cursor.y < 0 ? SB_LINEUP : SB_LINEDOWN, 0);
  MoveVerticalBar(ScrolledRow(), true);
}

}  // namespace voct
