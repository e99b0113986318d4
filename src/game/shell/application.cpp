#include "game/shell/application.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "game/animation/animation.h"
#include "game/animation/replay/replay.h"
#include "game/audio/sound_manager.h"
#include "game/base/legal_picture.h"
#include "game/base/tempdir.h"
#include "game/base/text_table.h"
#include "game/base/version.h"
#include "game/base/vpath.h"
#include "game/frontend/controls/framework.h"
#include "game/frontend/controls/hooks.h"
#include "game/frontend/cursor.h"
#include "game/frontend/frame.h"
#include "game/frontend/layout/loading_screen.h"
#include "game/frontend/scene_info.h"
#include "game/ingame/ingame_calls.h"
#include "game/input/input_service.h"
#include "game/league/engine.h"
#include "game/match/loop/loop_calls.h"
#include "game/net/session.h"
#include "game/net/window_messages.h"
#include "game/render/player/player_model.h"
#include "game/render/renderer.h"
#include "game/settings/game_options.h"
#include "game/shell/crash.h"
#include "game/shell/display_setup.h"
#include "game/shell/movie_player.h"
#include "game/shell/sound_setup.h"
#include "game/shell/switches.h"
#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "game/state/game_files.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "game/state/random.h"
#include "game/state/ticks.h"
#include "platform/clock.h"
#include "platform/folder.h"
#include "platform/library.h"
#include "platform/memory.h"
#include "platform/process.h"
#include "platform/text.h"
#include "platform/window.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/diagnostics/exit.h"
#include "vaun/core/machine/cpu.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/core/memory/memory.h"
#include "vaun/core/timing/timer.h"
#include "vaun/display/application.h"
#include "vaun/display/main_window.h"
#include "vaun/file/devices/blocking_file.h"
#include "vaun/file/loading/async_loader.h"
#include "vaun/font/game_font.h"
#include "vaun/geom/braxel.h"
#include "vaun/geom/clip.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/input/joystick.h"
#include "vaun/input/key_hook.h"
#include "vaun/input/keyboard.h"
#include "vaun/input/mouse.h"
#include "vaun/net/provider/ipx.h"
#include "vaun/texture/dtex.h"
#include "vaun/texture/render_state.h"

using namespace braxel;

MACHINEINFO g_machine;

namespace {

constexpr int kMegabyte = 1 << 20;
constexpr int kArenaSize = 32 * kMegabyte;
constexpr int kSmallestArena = 20 * kMegabyte;
constexpr int kTextureHeapSize = 32 * kMegabyte;
constexpr int kBaseMemory = 640 * 1024;  // which the system does not count
constexpr int kFileOperations = 128;
constexpr int kLoadRequests = 16;
constexpr int kLoadPieceSize = 8192;
constexpr POINT kFirstCursorPlace = {320, 400};

struct Archive {
  const char* folder;
  const char* file;
  int id;
};

// They stay open for the whole run, so that later loads only look entries up.
Archive g_archives[] = {{gamefile::kPlayerArchive.folder, gamefile::kPlayerArchive.name},
                        {"teamdata", "teamdata.viv"},
                        {"miscgame", "common.viv"},
                        {gamefile::kDefaultHeads.folder, gamefile::kDefaultHeads.name},
                        {gamefile::kLogoArchive.folder, gamefile::kLogoArchive.name},
                        {"miscgame", "crdanim.viv"}};

void EnterProgramFolder() {
  char* const folder = feglobal.programfolder;
  GetModuleFileNameA(nullptr, folder, sizeof feglobal.programfolder);
  if (char* const slash = std::strrchr(folder, '\\')) slash[1] = '\0';
  SetCurrentDirectoryA(folder);
}

void PrepareProcess(std::string_view command_line) {
  VERSION_Read();
  SetUnhandledExceptionFilter(CRASH_Filter);
  g_machine.desktopwidth = GetSystemMetrics(SM_CXSCREEN);
  g_machine.desktopheight = GetSystemMetrics(SM_CYSCREEN);
  SetEnvironmentVariableA("BRAXEL_DRIVERNAME", nullptr);  // only our own choice counts
  KEY_sethook(true, nullptr);
  std::srand(platform::CalendarSeconds());
  FELOCK = CRITSECT_create();
  DISPLAYINFO.flags = kDisplayFullScreen;

  EnterProgramFolder();
  APP_CheckSystem();
  FILESYS_init(0, 0, kFileOperations);
  APP_ParseCommandLine(command_line);
  LOCKKEY_numlockoff();
  g_bFirstLoad = true;
}

void StartMemory() {
  MEMORYSTATUS memory;
  GlobalMemoryStatus(&memory);
  g_machine.physicalmegabytes = (memory.dwTotalPhys + kBaseMemory) / kMegabyte;

  MEM_defaultflags = 0;
  g_machine.arenasize = MEM_startupsize(kArenaSize);
  if (g_machine.arenasize == 0)
    ERROR_report("Memory manager failed to initialize!\nPossibly low on hard drive space?\n");
  if (g_machine.arenasize < kSmallestArena)
    ERROR_report("Not enough memory to run the game!\nPossibly low on hard drive space?\n");

  // The devices read into the heap, so at exit they must stop before it goes.
  SYS_atexit(FILESYS_shutdown);
}

// No figure moves without its clip banks, so a refused one stops the game at once, by its name,
// before anything reads a clip that is not there.
bool LoadClipBanks(int frontend) {
  if (MOCAP_Load(frontend)) return true;
  ERROR_report("%s\n", MOCAP_LastError().c_str());
  return false;
}

// The lower folders call upward only through tables of functions, filled here.
void ConnectLayers() {
  VPATH_SetLoadStep(LOADSCRN_Step);
  PLRMODEL_SetAnimBankLoader(LoadClipBanks);
  INGAME_FillLoopCalls();
  GAME_LoopCalls().frontend_loop = FE_Loop;
}

void StartRuntime() {
  ERRORHOOK.abort_callback = APP_AbortHandler;
  RENDER_ResetStateCache();
  CPU_identify();
  JOY_init();
  StartMemory();
  ERRORHOOK.report_switch = true;
  TIMER_init(kTicksPerSecond);
  CPU_identify();  // a processor without a cycle counter is timed by the ticks
  initasync(kLoadRequests, kLoadPieceSize, MEM_defaultflags);
  GRAPH_addwindowstyle(WS_SYSMENU);
}

void StartInput() {
  KEY_init();
  MOUSE_init();
  DISPLAYINFO.joystick_present = false;
  USERINPUT_Init();
  SYS_atexit(USERINPUT_Shutdown);
}

void OpenArchives() {
  for (Archive& archive : g_archives) {
    char path[kPathSize];
    VPATH_MakePath(path, archive.folder, archive.file);
    if (!FILE_openarchive(path, 0, kFileDefaultPriority, &archive.id))
      ERROR_report("APP_Init - unable to open archive %s\n", path);
  }
}

void CloseArchives() {
  for (Archive& archive : g_archives)
    FILE_closearchive(std::exchange(archive.id, 0), kFileDefaultPriority);
}

void SetSoftwareStates() {
  for (const State state : {kBlend, kFilter, kDither}) RENDER_SetState(state, 0);
  RENDER_SetState(kPerspective, 1);
  RENDER_SetState(kSoftClip, 1);
  RENDER_SetState(kSoftSpanLength, 16);
}

void SetHardwareStates() {
  CLIP_setflags(clip::kDepthFromRhw);
  g_braxel.setstate(kBlend, kBlendAlpha);
  RENDER_SetState(kPerspective, 0);
  RENDER_SetState(kMipFilter, kBilinear);
  RENDER_SetState(kShade, 1);
  RENDER_SetState(kFog, 0);

  g_textureUnits.two =
      g_switches.cardkind == kCardVoodoo && !g_bD3DDriver && g_braxel.about()->textureunits > 1;
  if (g_textureUnits.two) RENDER_SetUpSecondUnit();
}

void StartRenderer() {
  const ScopedLock lock(FELOCK);
  RENDER_SetState(kClearColour, 0);
  RENDER_SetZ(1);
  APP_SetDriverStates();

  g_braxel.clip(0, 0, DISPLAYINFO.screen_width, DISPLAYINFO.screen_height);
  g_braxel.window(kBackPage);
  g_braxel.clearwindow();
  g_braxel.flushwindow();
  g_braxel.window(kNoPage);
  if (!g_bSoftDriver) DTEX_init(kTextureHeapSize);
}

void SetDefaultArena() {
  platform::CopyText(MATCHSETUP.court_code, "rd");
  platform::CopyText(MATCHSETUP.court_model, "staa.bin");
  platform::CopyText(MATCHSETUP.court_shapes, "staa.fsh");
}

// What must end before the process does, on the way out by the window's close as by the menus: a
// network game's connection threads wait on lists in the heap, which goes at exit.
void CloseGame() {
  MP_Close();
  se_exit();
}

void StartFrontEnd() {
  VOCT_InitControls();
  GAMEOPT_InstallHandler();
  MP_InstallHandlers();
  VOCT_SetQuitHook(CloseGame);
  FONT_LoadFontDll();
  {
    const ScopedLock lock(FELOCK);
    FONT_Select(kFontSmall);
  }
  if (const int result = APP_InitSound(); result < 0) APP_ShowSoundError(result);
  MOUSE_SetPos(kFirstCursorPlace.x, kFirstCursorPlace.y);
  SYS_atexit(tempdir_exithandler);
  CreateDirectoryA("saves", nullptr);
  FE_Start();
}

void StopFrontEnd() {
  FE_Stop();
  GAMEOPT_RemoveHandler();
  MP_RemoveHandlers();
  VOCT_ReleaseControls();
  INSTALL_Free();
  FONT_FreeFontDll();
}

}  // namespace

void APP_SetDriverStates() { g_bSoftDriver ? SetSoftwareStates() : SetHardwareStates(); }

void WinMain(std::string_view command_line) {
  SYS_singleinstance(kApplicationTitle);
  PrepareProcess(command_line);
  APP_Init();
  SetDefaultArena();
  StartFrontEnd();
  APP_TopLoop();
  CloseGame();
  StopFrontEnd();
  APP_Shutdown();
}

void APP_Init() {
  ConnectLayers();
  StartRuntime();
  INSTALL_Check();
  INSTALL_Load();
  TEXT_LoadGlobal("global.csv");
  MP_Init();

  APP_InitDisplay();
  StartInput();
  APP_InitSound();
  GRAPH_clearpages(0);
  Movie_Play(gamefile::kIntroMovie.name);
  APP_ShowLegal();

  MATCHGLOBALS = {};
  REPLAY_Reset();
  FEBG_LoadInfo();
  OpenArchives();
  RAND_SeedStreams();
  SYS_atexit(se_exit);
  g_machine.ipxprovider = IPX_register("dos ipx");
  StartRenderer();
}

void APP_Shutdown() {
  FEBG_FreeInfo();
  APP_FreeLegal();
  CloseArchives();
  Sound_Shutdown();
  VERSION_Free();
  SYS_exit();
}
