#include "game/frontend/layout/lists.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <utility>

#include "controls/exports.h"
#include "game/base/text_table.h"
#include "game/frontend/colours.h"
#include "game/frontend/controls/controls.h"
#include "game/frontend/frame.h"
#include "game/frontend/layout/checked_object.h"
#include "game/frontend/layout/grid.h"
#include "game/frontend/transition.h"
#include "game/state/felock.h"
#include "game/state/messages.h"
#include "platform/window.h"
#include "vaun/core/memory/memory.h"
#include "vaun/display/main_window.h"
#include "vaun/font/game_font.h"

namespace {

constexpr int kLineHeight = 14;
constexpr int kMargin = 3;
constexpr int kSliderId = 1;
constexpr int kColumnId = 1;
constexpr uint32_t kCurrentEntryColour = 0xFFFFFF50;

constexpr uint32_t kListGridStyle = VOGRIDSTYLE_HIGHLIGHT | VOGRIDSTYLE_HOVERSELECTS |
                                    VOGRIDSTYLE_OPAQUE | VOGRIDSTYLE_STOCKPICTURE |
                                    VOGRIDSTYLE_MARGINS;
constexpr uint32_t kGridMarksCurrent = 0x8000;  // read only by EntryText

// The list on the screen, from its opening until its panel is destroyed. The opener fills this in
// before it enables the panel; from then on it is the window thread's.
struct List {
  HWND grid;
  HWND slider;
  GLOBALMSGCALLBACK screen_callback;
  int anchor;
  std::optional<int> chosen_row;
  ListSelectCallback on_select;
  ListCloseCallback on_close;

  // Of a drop-down.
  const char** entries;
  int entry_count;
  int current_entry;
};

List g_list;
std::atomic<bool> g_list_exists;
std::atomic<HWND> g_frame;            // null again once the list begins to close
std::atomic<HWND> g_panel;            // the same, until it has gone
std::atomic<const lminst*> g_layout;  // the one with the anchor
std::atomic<bool> g_abandoned;
std::atomic<uint32_t> g_flags;

struct Box {
  int x, y, width, height;
};

int Border() { return g_flags & VOLISTSTYLE_POPUP ? 5 : 3; }

int RowHeight(int font) {
  const ScopedLock lock(FELOCK);
  return std::max(kLineHeight, FONT_Height(font));
}

int SliderWidth() {
  KOVSLIDERDATA slider{};
  slider.style = VOSLIDERSTYLE_VERTICAL;
  const ScopedLock lock(FELOCK);
  VOCT_Controls().GetSliderDimensions(&slider, &slider.width, &slider.height);
  return slider.width;
}

uint32_t PanelStyle(uint32_t flags) {
  constexpr std::pair<uint32_t, uint32_t> kOpenings[] = {
      {VOLISTSTYLE_OPENUP, VOPANELSTYLE_OPENUP},
      {VOLISTSTYLE_OPENDOWN, VOPANELSTYLE_OPENDOWN},
      {VOLISTSTYLE_OPENLEFT, VOPANELSTYLE_OPENLEFT},
      {VOLISTSTYLE_OPENRIGHT, VOPANELSTYLE_OPENRIGHT},
      {VOLISTSTYLE_OPENHORIZONTALLY, VOPANELSTYLE_OPENHORIZONTALLY},
      {VOLISTSTYLE_OPENVERTICALLY, VOPANELSTYLE_OPENVERTICALLY}};
  constexpr int kPanelArtShift = 5;

  uint32_t style = flags & VOLISTSTYLE_POPUP ? VOPANELSTYLE_POPUPLIST : VOPANELSTYLE_DROPDOWNLIST;
  for (const auto& [flag, opening] : kOpenings)
    if (flags & flag) style |= opening;
  return style | (flags & VOLISTSTYLE_PANELART) << kPanelArtShift;
}

// A list that is still closing goes at once, its choice with it, so that the click that closed it
// may open another.
void FinishClosingList() {
  if (g_frame) return;
  if (const HWND panel = g_panel.exchange(nullptr)) VOCT_DestroyControl(panel);
}

// Claims the one list, and gives its anchor's place in the main window.
template <typename Request>
std::optional<Box> BeginList(const Request& request, uint32_t flags) {
  const laymanobj* anchor = layman::Object(request.layout, request.object);
  if (!anchor) return {};
  FinishClosingList();
  if (g_list_exists.exchange(true)) return {};

  flags |= anchor->style;
  g_flags = flags ? flags : VOLISTSTYLE_DEFAULT;
  g_layout = request.layout;
  g_abandoned = false;
  g_list = {};
  g_list.screen_callback = VOCT_GetGlobalMsgCallback();
  g_list.anchor = request.object;
  g_list.on_select = request.on_select;
  g_list.on_close = request.on_close;

  RECT place = {anchor->x, anchor->y, anchor->x, anchor->y};
  if (request.layout->frame) MapWindowRect(request.layout->frame, GRAPH_gethwnd(), &place);
  return Box{place.left, place.top, anchor->width, anchor->height};
}

// A page's list belongs to the dialog that the page lies in, so that all of that is disabled.
HWND OutermostFrame(const lminst& layout) {
  const HWND parent = GetParent(layout.frame);
  return parent && parent != GRAPH_gethwnd() ? parent : layout.frame;
}

void OnGlobalMessage(HWND, UINT message, WPARAM, LPARAM) {
  if (message == kMsgConnectionLost && !FE_InTransition() && FE_IsInteractive())
    LAYMAN_ClosePopup();
}

LRESULT OnRowClick(KOVDGRIDDATA*, VODGRIDCOLUMN*, int row, UINT message) {
  if (message == WM_LBUTTONUP) {
    g_list.chosen_row = row;
    LAYMAN_ClosePopup();
  }
  return 0;
}

LRESULT OnEntryClick(KOVDGRIDDATA* grid, VODGRIDCOLUMN* column, int row, UINT message) {
  return row < 0 ? 0 : OnRowClick(grid, column, row, message);
}

const char* EntryText(KOVDGRIDDATA* grid, VODGRIDCOLUMN* column, int row) {
  if (row < 0 || row >= g_list.entry_count) return nullptr;
  const bool marked = (grid->style & kGridMarksCurrent) && row == g_list.current_entry;
  column->text_colour = marked ? kCurrentEntryColour : COLOURCACHE.text2;
  return g_list.entries[row];
}

void CreateSlider(const KOVDGRIDDATA& grid, int width, int selection) {
  KOVSLIDERDATA slider{};
  slider.parent = grid.parent;
  slider.style = VOSLIDERSTYLE_VERTICAL;
  slider.id = kSliderId;
  slider.x = grid.x + grid.width;
  slider.y = grid.y;
  slider.width = width;
  slider.height = grid.height;
  slider.length = grid.height;
  slider.maximum = grid.row_count;
  slider.page = 1;
  g_list.slider = VOCT_CreateSlider(&slider);
  VOCT_AttachSlider(g_list.slider, g_list.grid, /*vertical=*/true);
  SendMessageA(g_list.slider, SBM_SETPOS, selection, FALSE);
}

// Places the grid inside the frame's border, with a slider beside it when the rows do not all fit.
void FillFrame(const Box& frame, KOVDGRIDDATA grid, VODGRIDCOLUMN column, int selection) {
  grid.style |= kListGridStyle;
  grid.style |= g_flags & VOLISTSTYLE_POPUP ? VOGRIDSTYLE_POPUPLIST : VOGRIDSTYLE_DROPDOWNLIST;
  grid.id = g_list.anchor;
  grid.x = Border();
  grid.y = Border();
  grid.height = frame.height - 2 * Border();
  const int slider_width = grid.height / kLineHeight < grid.row_count ? SliderWidth() : 0;
  grid.width = frame.width - 2 * Border() - slider_width;
  if (grid.width <= 0 || grid.height <= 0) return;

  g_list.grid = VOCT_CreateDataGrid(&grid);
  if (column.width == 0) column.width = grid.width - 1;
  VOCT_GridAddColumn(g_list.grid, -1, &column);
  if (slider_width)
    CreateSlider(grid, slider_width, selection);
  else
    VOCT_GridSetSelection(g_list.grid, selection);
}

void OpenList(const lminst& layout, const Box& frame, KOVDGRIDDATA grid,
              const VODGRIDCOLUMN& column, int selection) {
  KOVBACKGROUND panel{};
  panel.x = frame.x;
  panel.y = frame.y;
  panel.width = frame.width;
  panel.height = frame.height;
  panel.style = PanelStyle(g_flags);
  panel.owner = OutermostFrame(layout);
  grid.parent = VOCT_CreatePanel(&panel);
  if (!grid.parent) return LAYMAN_OnPopupDestroyed();

  EnableWindow(grid.parent, FALSE);
  FillFrame(frame, grid, column, selection);
  VOCT_SetGlobalMsgCallback(OnGlobalMessage);
  g_panel = grid.parent;
  g_frame = grid.parent;
  EnableWindow(grid.parent, TRUE);
}

// Shrinks the frame to the height that its rows need, if that is less and the style allows it.
void FitFrame(Box& frame, int needed_height) {
  if (needed_height >= frame.height || (g_flags & VOLISTSTYLE_FULLHEIGHT)) return;
  if (g_flags & VOLISTSTYLE_OPENUP) frame.y += frame.height - needed_height;
  frame.height = needed_height;
}

void KeepEntries(const DropDownRequest& request) {
  g_list.entries = static_cast<const char**>(
      MEM_alloc("strlist", request.count * std::ptrdiff_t{sizeof(const char*)}, MEM_defaultflags));
  g_list.entry_count = g_list.entries && request.entries ? request.count : 0;
  for (int index = 0; index < g_list.entry_count; ++index) {
    const char* entry = request.entries[index];
    g_list.entries[index] = g_flags & VOLISTSTYLE_TEXTS ? entry : TEXT_Get(entry);
  }
  g_flags |= VOLISTSTYLE_TEXTS;
}

VODGRIDCOLUMN EntryColumn(int font) {
  VODGRIDCOLUMN column;
  LAYMAN_InitListColumn(&column);
  column.id = kColumnId;
  column.line_height = kLineHeight;
  column.margin = kMargin;
  column.header_text_colour = COLOURCACHE.text1;
  column.cell_font = font;
  column.cell_callback = EntryText;
  return column;
}

}  // namespace

void LAYMAN_PopupList(const PopupListRequest& request) {
  if (!LAYMAN_CHECK(request.column)) return;
  std::optional<Box> frame = BeginList(request, 0);
  if (!frame) return;

  VODGRIDCOLUMN column = *request.column;
  column.line_height = kLineHeight;
  column.margin = kMargin;
  column.header_background = 0;
  const int usual_font = g_flags & VOLISTSTYLE_POPUP ? kFontSmallBanner : kFontRegular;
  const int font = column.cell_font ? column.cell_font : usual_font;

  // Unlike a drop-down's, this border lies outside the anchor's height.
  const int borders = 2 * Border();
  frame->height += borders;
  if ((g_flags & VOLISTSTYLE_OPENUP) && !(g_flags & VOLISTSTYLE_FULLHEIGHT)) frame->y -= borders;
  FitFrame(*frame, request.count * RowHeight(font) + borders);

  KOVDGRIDDATA grid{};
  grid.row_count = request.count;
  grid.row_mask = request.row_mask;
  grid.row_callback = request.row_callback;
  grid.prerender_callback = request.prerender_callback;
  grid.click_callback = OnRowClick;
  OpenList(*request.layout, *frame, grid, column, request.selection);
}

void LAYMAN_DropDown(const DropDownRequest& request) {
  std::optional<Box> frame = BeginList(request, request.flags);
  if (!frame) return;
  KeepEntries(request);
  g_list.current_entry = g_flags & VOLISTSTYLE_POPUP ? 0 : request.selection;

  int font = request.column ? request.column->cell_font : 0;
  if (!font) font = request.font ? request.font : kFontSmall;
  FitFrame(*frame, request.count * RowHeight(font) + 2 * Border());

  KOVDGRIDDATA grid{};
  grid.style = g_flags & VOLISTSTYLE_MARKCURRENT ? kGridMarksCurrent : 0;
  grid.row_count = request.count;
  grid.row_mask = request.row_mask;
  grid.click_callback = OnEntryClick;
  OpenList(*request.layout, *frame, grid, request.column ? *request.column : EntryColumn(font),
           g_list.current_entry);
}

bool LAYMAN_IsPopupOpen() { return g_frame != nullptr; }
HWND LAYMAN_GetPopupWindow() { return g_frame; }
uint32_t LAYMAN_GetPopupFlags() { return g_flags; }

void LAYMAN_ClosePopup() {
  const HWND frame = g_frame.exchange(nullptr);
  if (!frame) return;
  for (const HWND control : {g_list.grid, g_list.slider})
    if (control) VOCT_DestroyControl(control);

  // First, because a panel without an animation runs the list's callbacks inside WM_CLOSE, and they
  // may install a message callback or open another list.
  VOCT_SetGlobalMsgCallback(g_list.screen_callback);
  SendMessageA(frame, WM_CLOSE, 0, g_list.chosen_row.value_or(0));
}

void LAYMAN_AbandonPopup(const lminst* layout) {
  if (layout && layout != g_layout) return;
  const HWND panel = g_panel.exchange(nullptr);
  if (!panel) return;
  g_abandoned = true;
  VOCT_DestroyControl(panel);
}

void LAYMAN_OnPopupDestroyed() {
  if (!g_list_exists) return;
  const List list = std::exchange(g_list, {});
  const bool never_closed = g_frame.exchange(nullptr);
  if (never_closed) VOCT_SetGlobalMsgCallback(list.screen_callback);
  const bool abandoned = g_abandoned;
  g_panel = nullptr;
  g_list_exists = false;

  if (list.on_select && list.chosen_row && !abandoned)
    list.on_select(list.anchor, *list.chosen_row);
  if (list.on_close) list.on_close(list.anchor);
  MEM_free(list.entries);
}
