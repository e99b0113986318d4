// Lists that open over an object of a layout, their anchor, and close on a click. The anchor gives
// the list its place, its width, its greatest height and its style. One list is open at a time.
#pragma once

#include <cstdint>

#include "controls/records.h"
#include "game/frontend/layout/layout.h"

// The style of an anchor, and the flags of a drop-down.
enum : uint32_t {
  VOLISTSTYLE_OPENUP = 0x0001,  // also keeps a short list at the anchor's bottom
  VOLISTSTYLE_OPENDOWN = 0x0002,
  VOLISTSTYLE_OPENLEFT = 0x0004,
  VOLISTSTYLE_OPENRIGHT = 0x0008,
  VOLISTSTYLE_OPENHORIZONTALLY = 0x0010,
  VOLISTSTYLE_OPENVERTICALLY = 0x0020,
  VOLISTSTYLE_POPUP = 0x0040,     // a wider border and sounds of its own
  VOLISTSTYLE_PANELART = 0x1F80,  // six bits that are handed on to the panel
  VOLISTSTYLE_TEXTS = 0x2000,     // a drop-down's entries are texts, not keys
  VOLISTSTYLE_FULLHEIGHT = 0x4000,
  VOLISTSTYLE_MARKCURRENT = 0x8000,  // a drop-down shows its current entry in yellow

  VOLISTSTYLE_DEFAULT = 0x1010,  // stands in for no flags at all
};

// Both run on the window thread once the list has gone, and get the anchor's index. The first is
// called only when a row was chosen, the second always.
using ListSelectCallback = void (*)(int object, int row);
using ListCloseCallback = void (*)(int object);

// A list whose rows the screen supplies through a column's cell callback.
struct PopupListRequest {
  lminst* layout = nullptr;
  int object = 0;
  int count = 0;
  int selection = 0;      // the row to scroll to
  uint32_t row_mask = 0;  // a set bit disables that row
  decltype(KOVDGRIDDATA::row_callback) row_callback = nullptr;
  decltype(KOVDGRIDDATA::prerender_callback) prerender_callback = nullptr;
  ListSelectCallback on_select = nullptr;
  ListCloseCallback on_close = nullptr;
  const VODGRIDCOLUMN* column = nullptr;  // required; see LAYMAN_InitListColumn
};

// A list of texts.
struct DropDownRequest {
  lminst* layout = nullptr;
  int object = 0;
  int count = 0;
  const char* const* entries = nullptr;  // the array is copied; the texts must outlive the list
  int selection = 0;
  uint32_t row_mask = 0;
  const VODGRIDCOLUMN* column = nullptr;  // optional
  ListSelectCallback on_select = nullptr;
  ListCloseCallback on_close = nullptr;
  int font = 0;        // 0 for the usual one
  uint32_t flags = 0;  // beside the anchor's style
};

// Neither does anything while another list is on the screen.
void LAYMAN_PopupList(const PopupListRequest& request);
void LAYMAN_DropDown(const DropDownRequest& request);

// False again as soon as the list begins to close.
bool LAYMAN_IsPopupOpen();
// The open list's frame, or null.
HWND LAYMAN_GetPopupWindow();
// Those of the open list, or of the last one.
uint32_t LAYMAN_GetPopupFlags();

// Closes the open list, if any. The selection callback runs only if a row was clicked before.
void LAYMAN_ClosePopup();

// Removes a list at once, also one that is still closing. No selection counts. Given a layout, it
// spares the list of any other.
void LAYMAN_AbandonPopup(const lminst* layout = nullptr);

// For a list's panel, as it is destroyed: runs the list's callbacks.
void LAYMAN_OnPopupDestroyed();
