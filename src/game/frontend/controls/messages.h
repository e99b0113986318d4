// The messages that only one kind of control knows, and the parameters of those in
// game/state/messages.h.
#pragma once

#include "game/state/messages.h"
#include "platform/window_messages.h"

// The wparam of kMsgSetColour.
enum TextColour : WPARAM { kTextInk, kTextBorder, kTextFill };
enum RectangleColour : WPARAM { kRectangleFill, kRectangleBorder };

// The lparam of kMsgSetPicture and the wparam of kMsgSetTextBackground point to one of these; their
// other parameter is the frame.
struct PictureName {
  const char* folder;  // a virtual folder
  const char* file;
};

// To data grids.
enum : UINT {
  kMsgGridAddColumn = kMsgFirstGridMessage,  // these four: wparam the index, lparam VODGRIDCOLUMN*
  kMsgGridRemoveColumn,
  kMsgGridSetColumn,
  kMsgGridGetColumn,
  kMsgGridSetRowCount,  // wparam
  kMsgGridGetRowCount,
  kMsgGridLoadColumns,      // answers 1 when the column file was read
  kMsgGridSaveColumns,      // answers 1 when it was written
  kMsgGridShowColumns,      // see VOCT_GridShowColumns
  kMsgGridEnableRendering,  // wparam: 1 or 0
};

// To sliders.
constexpr UINT SBM_SETPOS = 224;  // wparam: position; lparam: whether to notify
constexpr UINT SBM_GETPOS = 225;
constexpr UINT SBM_SETRANGE = 226;       // wparam: minimum; lparam: maximum
constexpr UINT SBM_GETRANGE = 227;       // the same, as int*
constexpr UINT SBM_SETSCROLLINFO = 233;  // wparam: whether to notify; lparam: SCROLLINFO*

constexpr UINT SIF_RANGE = 1;
constexpr UINT SIF_PAGE = 2;
constexpr UINT SIF_POS = 4;

struct SCROLLINFO {
  UINT fMask = 0;
  int nMin = 0;
  int nMax = 0;
  int nPage = 0;
  int nPos = 0;
};

// What a slider notifies, and the low word of the wparam of WM_HSCROLL and WM_VSCROLL. The high
// word is the position.
constexpr int SB_LINEUP = 0;
constexpr int SB_LINELEFT = 0;
constexpr int SB_LINEDOWN = 1;
constexpr int SB_LINERIGHT = 1;
constexpr int SB_PAGEUP = 2;
constexpr int SB_PAGELEFT = 2;
constexpr int SB_PAGEDOWN = 3;
constexpr int SB_PAGERIGHT = 3;
constexpr int SB_THUMBPOSITION = 4;
constexpr int SB_THUMBTRACK = 5;

// To progress bars.
constexpr UINT PBM_SETRANGE = WM_USER + 1;  // lparam: MAKELPARAM(min, max); answers the old range
constexpr UINT PBM_SETPOS = WM_USER + 2;    // wparam; answers the old position
constexpr UINT PBM_DELTAPOS = WM_USER + 3;  // wparam; answers the old position
constexpr UINT PBM_SETSTEP = WM_USER + 4;   // wparam
constexpr UINT PBM_STEPIT = WM_USER + 5;    // answers the new position
