// The window tree. Windows draw nothing and have no frames: they are rectangles that receive
// messages. The newest top-level window is the one that the player sees as the real window.
//
// Every call may come from any thread. One that tells a window of a change sends it a message, and
// so waits for the thread that made the window.
#pragma once

#include "platform/rect.h"
#include "platform/types.h"
#include "platform/window_messages.h"

using HMENU = struct MenuHandle*;  // for a child window: its id
using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Classes

constexpr UINT CS_VREDRAW = 0x001;
constexpr UINT CS_HREDRAW = 0x002;
constexpr UINT CS_DBLCLKS = 0x008;
constexpr UINT CS_NOCLOSE = 0x200;

struct WNDCLASSA {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  HINSTANCE hInstance = nullptr;
  const char* lpszClassName = nullptr;
};

// Fails for a name that is taken, whatever its case.
BOOL RegisterClassA(const WNDCLASSA* window_class);
// Fails while a window of the class exists.
BOOL UnregisterClassA(const char* name, HINSTANCE instance);

// Life

constexpr DWORD WS_POPUP = 0x80000000;  // without a caption, it fills the player's screen
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;

constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x00004;
constexpr DWORD WS_EX_TOPMOST = 0x00008;
constexpr DWORD WS_EX_TRANSPARENT = 0x00020;  // painted after the siblings beneath it
constexpr DWORD WS_EX_WINDOWEDGE = 0x00100;
constexpr DWORD WS_EX_APPWINDOW = 0x40000;

struct CREATESTRUCTA {
  void* lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  DWORD style;
  const char* lpszName;
};

// Makes a window of the calling thread; a child goes beneath its siblings. Sends WM_CREATE,
// WM_SIZE, WM_MOVE and, with WS_VISIBLE, WM_SHOWWINDOW. Null for an unknown class or parent, or a
// refusal.
HWND CreateWindowExA(DWORD ex_style, const char* class_name, const char* title, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU id, HINSTANCE instance,
                     void* parameter);
// Sends WM_DESTROY to the window, then destroys its children. Only on the window's own thread.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Attributes

constexpr int GWL_WNDPROC = -4;
constexpr int GWL_HINSTANCE = -6;
constexpr int GWL_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWL_USERDATA = -21;

// Values are pointer-wide. Setting returns the old value; both give 0 for a stale handle.
intptr_t GetWindowLongA(HWND window, int index);
intptr_t SetWindowLongA(HWND window, int index, intptr_t value);
int GetClassNameA(HWND window, char* name, int capacity);
BOOL SetWindowTextA(HWND window, const char* text);
int GetWindowTextA(HWND window, char* text, int capacity);
DWORD GetWindowThreadProcessId(HWND window, std::nullptr_t process_id);

// The tree

constexpr UINT GW_HWNDNEXT = 2;  // the sibling beneath
constexpr UINT GW_CHILD = 5;     // the topmost child

HWND GetParent(HWND window);
HWND GetWindow(HWND window, UINT relation);
// Puts the window on top of its new siblings; returns the old parent.
HWND SetParent(HWND window, HWND parent);
BOOL IsChild(HWND ancestor, HWND window);
// Visits all descendants, topmost first, until `visit` answers FALSE.
BOOL EnumChildWindows(HWND parent, BOOL (*visit)(HWND window, LPARAM data), LPARAM data);
// A top-level window of this process; a null name matches any.
HWND FindWindowA(const char* class_name, const char* title);

// State

constexpr int SW_HIDE = 0;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;

// Returns whether the window was shown before.
BOOL ShowWindow(HWND window, int command);
// Returns whether the window was disabled before. A disabled window and all inside it get no input.
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowVisible(HWND window);  // it and all its ancestors
BOOL IsWindowEnabled(HWND window);  // its own switch
BOOL IsIconic(HWND window);

// Key messages go to the focus window. Returns the window that had the focus.
HWND SetFocus(HWND window);
HWND GetFocus();
// Activates a top-level window within the program; a child is ignored. Returns the one before.
HWND SetActiveWindow(HWND window);
// The same: the program never pushes itself in front of the player's other windows.
BOOL SetForegroundWindow(HWND window);
// Null while the player works in another program.
HWND GetForegroundWindow();

// Place

constexpr UINT SWP_NOSIZE = 0x001;
constexpr UINT SWP_NOMOVE = 0x002;
constexpr UINT SWP_NOZORDER = 0x004;
constexpr UINT SWP_NOREDRAW = 0x008;
constexpr UINT SWP_NOACTIVATE = 0x010;
constexpr UINT SWP_SHOWWINDOW = 0x040;
constexpr UINT SWP_HIDEWINDOW = 0x080;
constexpr UINT SWP_NOCOPYBITS = 0x100;

constexpr HWND HWND_TOP = nullptr;

// Always holds the window's whole place; the flags say which part did not change.
struct WINDOWPOS {
  HWND hwnd;
  int x;
  int y;
  int cx;
  int cy;
  UINT flags;
};

// Sends WM_WINDOWPOSCHANGED when anything changed; DefWindowProcA makes WM_MOVE and WM_SIZE of it.
BOOL SetWindowPos(HWND window, HWND beneath, int x, int y, int width, int height, UINT flags);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL BringWindowToTop(HWND window);
BOOL GetClientRect(HWND window, RECT* rect);
BOOL GetWindowRect(HWND window, RECT* rect);  // on the screen
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);
// A null window stands for the screen.
void MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
void MapWindowRect(HWND from, HWND to, RECT* rect);
// The deepest visible, enabled window at a screen point.
HWND WindowFromPoint(POINT point);

// Painting. A window keeps one rectangle around all that is invalid, and gets WM_PAINT until it
// validates it. Children are invalidated with a parent that lacks WS_CLIPCHILDREN.

constexpr UINT RDW_INVALIDATE = 0x001;
constexpr UINT RDW_NOCHILDREN = 0x040;
constexpr UINT RDW_ALLCHILDREN = 0x080;
constexpr UINT RDW_UPDATENOW = 0x100;

struct PAINTSTRUCT {
  RECT rcPaint;
};

// A null rectangle is the whole window. Nothing is ever erased, and there are no regions.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL InvalidateRgn(HWND window, std::nullptr_t region, BOOL erase);
BOOL RedrawWindow(HWND window, const RECT* rect, std::nullptr_t region, UINT flags);
BOOL UpdateWindow(HWND window);
// Hands out the invalid rectangle and validates the window.
void BeginPaint(HWND window, PAINTSTRUCT* paint);
void EndPaint(HWND window, const PAINTSTRUCT* paint);

// The desktop

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CMOUSEBUTTONS = 43;
constexpr int SM_CXDRAG = 68;
constexpr int SM_CYDRAG = 69;

int GetSystemMetrics(int index);

// The two switches are remembered and have no effect.
constexpr UINT SPI_GETSCREENSAVEACTIVE = 16;  // into a BOOL
constexpr UINT SPI_SETSCREENSAVEACTIVE = 17;
constexpr UINT SPI_GETWORKAREA = 48;        // into a RECT
constexpr UINT SPI_GETPOWEROFFACTIVE = 84;  // into a BOOL
constexpr UINT SPI_SETPOWEROFFACTIVE = 86;
constexpr UINT SPIF_SENDWININICHANGE = 2;

BOOL SystemParametersInfoA(UINT action, UINT value, void* result, UINT flags);
