// The private messages of the control windows, and the ones that they add to the main window's.
#pragma once

#include "platform/window_messages.h"

namespace voct {

// To the main window. lparam: the descriptor; answers the new window.
constexpr UINT kCreatePanel = WM_USER + 500;
constexpr UINT kCreateButton = WM_USER + 528;
constexpr UINT kCreateMultiButton = WM_USER + 532;
constexpr UINT kCreateSlider = WM_USER + 533;
constexpr UINT kCreateText = WM_USER + 535;
constexpr UINT kCreateBanner = WM_USER + 540;
constexpr UINT kCreateArt = WM_USER + 541;
constexpr UINT kCreateLogo = WM_USER + 543;
constexpr UINT kCreateRectangle = WM_USER + 545;
constexpr UINT kCreatePortrait = WM_USER + 547;
constexpr UINT kCreateGrid = WM_USER + 549;
constexpr UINT kCreateProgressBar = WM_USER + 560;
constexpr UINT kCreateCheckBox = WM_USER + 561;
constexpr UINT kCreateMovie = WM_USER + 564;

// To the main window.
constexpr UINT kDestroyControl = WM_USER + 503;  // lparam: the window
constexpr UINT kMarkAllDirty = WM_USER + 510;
constexpr UINT kResubmitAll = WM_USER + 511;  // answered through VOCT_WaitForResubmit
constexpr UINT kIdleTimeOut = WM_USER + 520;
constexpr UINT kRunCompletion = WM_USER + 525;

// Posted to the main window, for the global message callback.
constexpr UINT kDragStarted = WM_USER + 516;  // wparam: the window dragged from; lparam: its point
constexpr UINT kDragEnded = WM_USER + 517;    // wparam: the window dropped on
constexpr UINT kAttractChanged = WM_USER + 521;

// Posted to a control by the mouse hook, and passed on to its hover callback.
constexpr UINT kPointerEntered = WM_USER + 501;  // lparam: screen point
constexpr UINT kPointerLeft = WM_USER + 502;     // lparam: client point

// Codes of notify callbacks, besides BM_CLICK, the mouse messages and the scroll codes.
constexpr UINT kLeftSegmentClicked = WM_USER + 504;
constexpr UINT kMiddleSegmentClicked = WM_USER + 505;
constexpr UINT kRightSegmentClicked = WM_USER + 506;
constexpr UINT kLogoClicked = WM_USER + 507;
constexpr UINT kPressedLookOff = WM_USER + 529;
constexpr UINT kPressedLookOn = WM_USER + 530;

// To controls of several kinds.
constexpr UINT kSetDirty = WM_USER + 512;    // wparam: 1 or 0
constexpr UINT kSetColour = WM_USER + 518;   // wparam: which; lparam: colour; answers the old one
constexpr UINT kGetSurface = WM_USER + 519;  // answers a WINDOW*
constexpr UINT kSetHint = WM_USER + 526;     // lparam: a text that outlives the control
constexpr UINT kGetHint = WM_USER + 527;     // wparam: size; lparam: buffer
constexpr UINT kAttach = WM_USER + 534;      // wparam: 1 vertical, 0 horizontal; lparam: partner
constexpr UINT kSetStyle = WM_USER + 537;    // lparam; texts and banners
constexpr UINT kGetStyle = WM_USER + 538;

// The wparam of kSetColour.
enum TextColour : WPARAM { kTextInk, kTextBorder, kTextFill };
enum RectangleColour : WPARAM { kRectangleFill, kRectangleBorder };

constexpr UINT kSubmitPanelArea = WM_USER + 509;  // lparam: RECT* in the panel

constexpr UINT kSetInactiveLook = WM_USER + 522;   // wparam: 1 or 0
constexpr UINT kSetClickInterval = WM_USER + 531;  // lparam: milliseconds; answers the old ones

constexpr UINT kSetChecked = WM_USER + 562;  // wparam: 1 or 0
constexpr UINT kGetChecked = WM_USER + 563;

constexpr UINT kTakeFocus = WM_USER + 523;
constexpr UINT kDropFocus = WM_USER + 524;
constexpr UINT kFitWidth = WM_USER + 536;
constexpr UINT kSetTextPicture = WM_USER + 539;  // wparam: PictureName*; lparam: frame

constexpr UINT kSetArtPicture = WM_USER + 542;      // wparam: frame; lparam: PictureName*
constexpr UINT kSetLogo = WM_USER + 544;            // lparam: SETEAM*, or null
constexpr UINT kSetPortrait = WM_USER + 546;        // wparam: SETEAM*; lparam: SEPLAYER*; or nulls
constexpr UINT kLinkPortraitTexts = WM_USER + 548;  // wparam, lparam: two text windows
constexpr UINT kPlayMovie = WM_USER + 565;          // wparam: path

// A shape file in a virtual folder.
struct PictureName {
  const char* folder;
  const char* file;
};

// wparam: the column's index; lparam: VODGRIDCOLUMN*.
constexpr UINT kGridAddColumn = WM_USER + 550;
constexpr UINT kGridRemoveColumn = WM_USER + 551;
constexpr UINT kGridSetColumn = WM_USER + 552;
constexpr UINT kGridGetColumn = WM_USER + 553;

constexpr UINT kGridSetRowCount = WM_USER + 554;  // wparam
constexpr UINT kGridGetRowCount = WM_USER + 555;
constexpr UINT kGridLoadColumns = WM_USER + 556;      // answers 1 when the column file was read
constexpr UINT kGridSaveColumns = WM_USER + 557;      // answers 1 when it was written
constexpr UINT kGridShowColumns = WM_USER + 558;      // see VOCT_GridShowColumns
constexpr UINT kGridEnableRendering = WM_USER + 559;  // wparam: 1 or 0

}  // namespace voct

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
