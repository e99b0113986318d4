// A table whose cells a screen supplies as they are drawn. Changes only count up `redraw_count`;
// a timer renders them.
#pragma once

#include "game/frontend/controls/control.h"

namespace voct {

class Grid : public ControlOf<KOVDGRIDDATA> {
 public:
  explicit Grid(const KOVDGRIDDATA& descriptor);
  ~Grid() override;

  LRESULT Handle(const Message& message) override;

  bool HasCurrentRow() const {
    return Styled(VOGRIDSTYLE_SELECTROWS | VOGRIDSTYLE_SELECTIONINVIEW);
  }
  void Select(int row);
  void SetFixedColumns(int count);

 private:
  // grid.cpp: life, rows and the pointer.
  DWORD WindowStyle() const override { return StyleWaitingForPanel(); }
  void OnCreate() override;
  void OnDestroy() override;
  void OnResize() override;
  FEDRAWTYPE DrawType() const override;
  void Render() override;
  void Paint(const RECT& area) override;
  void Redraw() override { redraw_count = 1; }
  void Refresh();

  int& ScrolledRow() { return Styled(VOGRIDSTYLE_SELECTROWS) ? current_row : top_row; }
  int LastScrolledRow() const;
  void SetRowCount(int rows);
  void FitViewToRows();
  void AttachVerticalBar(HWND bar);
  void UpdateVerticalBar(UINT fields, int page) const;
  void MoveVerticalBar(int row, bool notify) const;
  void ScrollRows(int code, int position);
  void PullCurrentRowIntoView();
  void ShowCurrentRow();
  void TurnWheel(int distance);

  void Locate(WPARAM keys, LPARAM point);
  POINT LocateCursor();
  void FollowPointer();
  LRESULT TellClick(UINT message);
  void OnMove(const Message& message);
  void OnPress(const Message& message);
  LRESULT OnRelease(const Message& message);
  void OnRightPress(const Message& message);
  LRESULT OnRightRelease();
  void OnTimer(uintptr_t timer);

  // grid_columns.cpp
  std::vector<VODGRIDCOLUMN*> Columns() const;
  VODGRIDCOLUMN* ColumnAt(int index) const;
  bool AddColumn(int index, const VODGRIDCOLUMN& column);
  void RemoveColumn(int index);
  bool SetColumn(int index, const VODGRIDCOLUMN& column);
  bool GetColumn(int index, VODGRIDCOLUMN* column) const;
  void ShowColumns(const int* ids, int count, bool show);
  void ColumnsChanged();
  int CountColumnsScrolledOut() const;
  void LayOutColumns();
  void ScrollColumns(int code, int position);
  bool LoadColumns();
  bool SaveColumns() const;
};

// The grid's own messages, for the calls that need more than a store.
enum : UINT { kMsgGridSelect = WM_USER, kMsgGridSetFixedColumns };

}  // namespace voct
