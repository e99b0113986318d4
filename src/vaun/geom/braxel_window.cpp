// The driver's hold on the main window, the services that it is lent, and its pages as 2D windows.
#include <atomic>
#include <utility>

#include "vaun/core/diagnostics/exit.h"
#include "vaun/core/diagnostics/print.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/core/threads/critsect.h"
#include "vaun/core/timing/sync_task.h"
#include "vaun/display/direct_draw.h"
#include "vaun/display/main_window.h"
#include "vaun/display/message_table.h"
#include "vaun/geom/braxel.h"
#include "vaun/gfx/windows/window.h"

using namespace braxel;

namespace {

constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;

std::atomic<int> g_open;  // what init answered
std::atomic<int> g_videoMode;
std::atomic<uint32_t> g_displayChanges;
bool g_closesAtExit;
decltype(BRAXELTABLE::window) g_driverWindow;  // while hooked

void BRAXEL_hostlock(int take) {
  if (take) CRITSECT_enter(SYSLOCK());
  GRAPH_setdisplaylockheld(take);
  if (!take) CRITSECT_leave(SYSLOCK());
}

int HostDirectDraw(void* object) {
  const int changes = DDRAW_setobject(static_cast<DirectDraw*>(object));
  return object ? 0 : changes;
}

void HostMessage(int kind, const char* text) {
  if (kind == kErrorMessage) {
    ERROR_report("%s", text);
  } else {
    PRINT_channel(kind == kAlertMessage ? kChannelAlert : kChannelGraphics, "%s", text);
  }
}

int HostEvent(int code, intptr_t /*value*/) {
  if (code == kDisplayChanged) {
    ++g_displayChanges;
    GRAPH_requestredraw();
  }
  return code - kDisplayChanged;
}

constexpr BRAXELHOST kHostServices = {
    .poll = [] { SYNCTASK_poll(0); },
    .gethwnd = GRAPH_gethwnd,
    .sethandler = [](UINT message, MessageHandler handler) { WINMSG_sethandler(message, handler); },
    .gethandler = WINMSG_gethandler,
    .directdraw = HostDirectDraw,
    .lock = BRAXEL_hostlock,
    .message = HostMessage,
    .event = HostEvent,
};

// Asking is also the poll itself.
bool DriverWantsPolling() { return g_braxel.setstate && g_braxel.setstate(kWantsPolling, 0); }

int PollDriver(intptr_t /*argument*/, int /*lateness*/) {
  DriverWantsPolling();
  return 0;
}

CRITSECT* CloseForAbort() {
  BRAXEL_closewindow(1);
  ERRORHOOK.display_abort_callback = nullptr;
  return nullptr;
}

bool EnsureMainWindow(bool windowed) {
  if (DISPLAYINFO.screen_width == 0) DISPLAYINFO.screen_width = kDefaultWidth;
  if (DISPLAYINFO.screen_height == 0) DISPLAYINFO.screen_height = kDefaultHeight;
  if (windowed && GRAPH_gethwnd()) GRAPH_closewindow();
  return GRAPH_gethwnd() ||
         GRAPH_initwindow(DISPLAYINFO.screen_width, DISPLAYINFO.screen_height, !windowed);
}

void OnDriverState(int state, intptr_t value) {
  if (state == kVideoMode) g_videoMode = value;
}

// The page is left unlocked, so that 2D drawing goes through the driver or locks it first.
int SelectPageAsWindow(int page) {
  WINDOW_release();
  const int selected = g_driverWindow(page);
  if (selected) {
    WINDOW& current = *WINDOW_current();
    current = *WINDOW_screen();
    current.driverwindow = page;
    current.shape = nullptr;
    current.pixels = nullptr;
  }
  return selected;
}

}  // namespace

int BRAXEL_openwindow(int mode) {
  if (!g_braxel.init || !EnsureMainWindow(mode != 0)) return g_open;
  g_braxel.setstate(kWindowed, mode);
  g_braxel.setstate(kMainWindow, reinterpret_cast<intptr_t>(GRAPH_gethwnd()));
  g_braxel.setstate(kHost, reinterpret_cast<intptr_t>(&kHostServices));
  const int opened = g_braxel.init();
  if (!opened) {
    GRAPH_closewindow();
    return g_open;
  }
  if (DriverWantsPolling()) SYNCTASK_add(PollDriver, 1, 1);
  if (!std::exchange(g_closesAtExit, true)) SYS_atexit([] { BRAXEL_closewindow(1); });
  ERRORHOOK.display_abort_callback = CloseForAbort;
  return g_open = opened;
}

int BRAXEL_closewindow(int closemain) {
  if (!g_open.exchange(0)) return 0;
  SYNCTASK_remove(PollDriver);
  BRAXEL_resettextures();
  if (g_braxel.restore) g_braxel.restore();
  if (closemain) GRAPH_closewindow();
  return 0;
}

void BRAXEL_hookwindow() {
  g_braxel.setstate(kStateCallback, reinterpret_cast<intptr_t>(OnDriverState));
  if (g_braxel.window == SelectPageAsWindow) return;
  g_driverWindow = std::exchange(g_braxel.window, SelectPageAsWindow);
}

void BRAXEL_unhookwindow() {
  if (g_braxel.setstate) g_braxel.setstate(kStateCallback, 0);
  if (g_braxel.window == SelectPageAsWindow) g_braxel.window = g_driverWindow;
}

int BRAXEL_getwindowbuffer() { return WINDOW_current()->driverwindow; }
int BRAXEL_getvideomode() { return g_videoMode; }
void BRAXEL_notevideomode(int mode) { g_videoMode = mode; }
uint32_t BRAXEL_displaychanges() { return g_displayChanges; }
