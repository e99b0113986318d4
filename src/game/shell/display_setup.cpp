#include "game/shell/display_setup.h"

#include <cstdlib>
#include <utility>

#include "game/base/text_table.h"
#include "game/frontend/display_mode.h"
#include "game/render/texture_budget.h"
#include "game/settings/detail_settings.h"
#include "game/shell/application.h"
#include "game/shell/switches.h"
#include "game/state/details.h"
#include "platform/display.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/window.h"
#include "vaun/core/diagnostics/exit.h"
#include "vaun/core/diagnostics/print.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/core/threads/critsect.h"
#include "vaun/core/threads/thread.h"
#include "vaun/display/main_window.h"
#include "vaun/geom/braxel.h"
#include "vaun/gfx/windows/window.h"
#include "vaun/texture/card_probe.h"
#include "vaun/texture/dtex.h"
#include "vaun/texture/render_state.h"

std::atomic<bool> g_bDisplayInitialised = false;

namespace {

constexpr char kDefaultDriver[] = "rastd6z.dll";
constexpr int kDefaultBuffers = 2;
constexpr int kFallbackMode = 1;
constexpr int kAsDeepAsThePixels = 1;

enum DepthKind { kNoDepthBuffer, kShallowDepthBuffer, kDeepDepthBuffer };

std::atomic<bool> g_modeIsSet = false;
bool g_loadedDefaultDriver = false;

DepthKind DepthKindOf(int mode_flag) {
  if (mode_flag == 0) return kNoDepthBuffer;
  return mode_flag >= 24 ? kDeepDepthBuffer : kShallowDepthBuffer;
}

bool OpenDriver(int width, int height) {
  if (!g_braxel.init) {
    if (!BRAXEL_setdriver(kDefaultDriver)) return false;
    g_loadedDefaultDriver = true;
  }
  DISPLAYINFO.screen_width = width;
  DISPLAYINFO.screen_height = height;
  if (!BRAXEL_openwindow(!(DISPLAYINFO.flags & kDisplayFullScreen))) return false;

  if (!g_modeIsSet.exchange(true)) SYS_atexit(GRAPH_exithandler);
  // Opening the driver's window has just installed the runtime's own.
  ERRORHOOK.display_abort_callback = GRAPH_abortcallback;
  return true;
}

// Gives up the depth buffer when that is the only way to a mode.
int ChooseMode(int width, int height, int depth, int buffers, int* mode_flag) {
  int mode = DISPLAY_bestmode(width, height, depth, buffers, *mode_flag != 0);
  if (!mode && (g_braxel.about()->flags & braxel::kCanRunInWindow)) {
    mode = DISPLAY_bestmode(width, height, depth, buffers, false);
    if (mode) *mode_flag = 0;
  }
  return mode ? mode : kFallbackMode;
}

bool SetMode(int mode, int buffers, int mode_flag) {
  if (g_bD3DDriver && g_switches.d3ddevice >= 0)
    g_braxel.selectdisplay(std::exchange(g_switches.d3ddevice, -1));
  DISPLAYINFO.mode_flag = mode_flag;
  if (!g_braxel.setvideomode(mode, buffers, DepthKindOf(mode_flag)) || !WINDOW_setscreen())
    return false;
  WINDOW_release();

  const BRAXELMODE& record = g_braxel.about()->modes[mode];
  BRAXEL_notevideomode(mode);
  DISPLAYINFO.screen_width = record.width;
  DISPLAYINFO.screen_height = record.height;
  DISPLAYINFO.depth = record.depth;
  DISPLAYINFO.buffer_count = buffers;
  return true;
}

void CheckDesktopDepth() {
  constexpr int kLeastDepth = 8;
  const int depth = platform::DesktopMode().depth;
  if (depth == 0 || depth >= kLeastDepth) return;
  MessageBoxA(nullptr, TEXT_Get("GLOBALTXT_INVALID_BITDEPTH"), kApplicationTitle,
              MB_OK | MB_ICONHAND);
  std::exit(EXIT_FAILURE);
}

void SetGlideEnvironment() {
  for (const char* name : {"SST_DUALHEAD", "SSTV2_DUALHEAD", "FX_GLIDE_NO_SPLASH"})
    SetEnvironmentVariableA(name, "1");
  for (const char* name : {"SST_VIDEO_24BPP", "FX_GLIDE_SHAMELESS_PLUG"})
    SetEnvironmentVariableA(name, nullptr);
}

// So that a window has its size from the first picture on. A full screen changes with the front
// end's first frame.
bool SetStoredMode() {
  DETAILPRESET stored;
  DETAILS_LoadDisplayIni(&stored.displaymode, &stored.texturedetail, &stored.triplebuffer,
                         &stored.gamma);
  const BRAXELMODE mode = g_braxel.about()->modes[stored.displaymode];
  if (mode.width == DISPLAYINFO.screen_width && mode.height == DISPLAYINFO.screen_height &&
      mode.depth == DISPLAYINFO.depth)
    return true;
  g_requestedMode = {mode.width, mode.height, mode.depth};
  return GRAPH_init(mode.width, mode.height, mode.depth, kDefaultBuffers + stored.triplebuffer,
                    DISPLAYINFO.mode_flag);
}

bool StartDriver() {
  g_requestedMode = {};
  const auto [width, height, depth] = g_requestedMode;
  if (!BRAXEL_setdriver(g_switches.driverpath) || !APP_SetDisplayMode(width, height, depth))
    return false;
  if (!g_bSoftDriver && !g_bD3DDriver) TexMem_Use3dfxSizes();
  return !g_bD3DDriver || !g_switches.windowed || SetStoredMode();
}

}  // namespace

void APP_InitDisplay() {
  CheckDesktopDepth();
  if (g_switches.cardkind == kCardVoodoo) SetGlideEnvironment();

  DISPLAYINFO.mode_flag = kAsDeepAsThePixels;
  if (!StartDriver()) {
    ERROR_report("GRAPH_init - unable to start the display with %s\n", g_switches.driverpath);
    return;
  }
  FE_UpdateScale();

  APP_NoteWhatTheCardCanDo();
  g_bDisplayInitialised = true;
}

void APP_NoteWhatTheCardCanDo() {
  const uint32_t found = CardProbe_Run();
  const bool adds = found & cardprobe::kAdds;
  const bool adds_by_raw_states = !adds && (found & cardprobe::kAddsByRawStates);

  DETAILSVARS.textures4444 = !g_bSoftDriver && (found & cardprobe::kVertexAlpha4444);
  DETAILSVARS.rawblend = g_bRawBlending = !g_bSoftDriver && adds_by_raw_states;
  // Either way of adding will do for the blending too; the software driver has its own.
  DETAILSVARS.additiveblending = DETAILSVARS.blending = g_bSoftDriver || adds || adds_by_raw_states;
  DETAILSVARS.textureupdate = (found & cardprobe::kUpdateInFrame) != 0;
  DETAILSVARS.format565 = (found & cardprobe::kScreen565) != 0;
}

bool APP_SetDisplayMode(int width, int height, int depth) {
  DISPLAYINFO.depth = depth;
  DISPLAYINFO.buffer_count = kDefaultBuffers;
  DISPLAYINFO.flags = g_switches.windowed ? kDisplayWindowed : kDisplayFullScreen;
  return GRAPH_init(width, height, depth, kDefaultBuffers, DISPLAYINFO.mode_flag);
}

bool GRAPH_init(int width, int height, int depth, int buffers, int mode_flag) {
  const REQUESTEDMODE standard;
  if (!width) width = standard.width;
  if (!height) height = standard.height;
  if (!depth) depth = standard.depth;
  if (!buffers) buffers = kDefaultBuffers;
  if (mode_flag == kAsDeepAsThePixels) mode_flag = depth;

  bool ok = OpenDriver(width, height);
  if (ok) {
    const int mode = ChooseMode(width, height, depth, buffers, &mode_flag);
    ok = SetMode(mode, buffers, mode_flag);
  }
  PRINT_channel(kChannelGraphics, "GRAPH_init %dx%dx%d %d %d (ok=%d)\n", width, height, depth,
                buffers, mode_flag, ok);
  return ok;
}

void GRAPH_exithandler() {
  if (!g_modeIsSet.exchange(false)) return;
  WINDOW_release();
  BRAXEL_closewindow(1);
  if (std::exchange(g_loadedDefaultDriver, false)) BRAXEL_setdriver(nullptr);
  BRAXEL_notevideomode(0);
  ERRORHOOK.display_abort_callback = nullptr;
}

CRITSECT* GRAPH_abortcallback() {
  if (THREAD_iscurrent(nullptr)) {
    GRAPH_exithandler();
    return nullptr;
  }
  // Minimising waits for the window thread, which may want the lock.
  ShowWindow(GRAPH_gethwnd(), SW_MINIMIZE);
  CRITSECT_enter(SYSLOCK());
  return SYSLOCK();
}
