// Starting and stopping the library and its copy of the runtime.

#include "controls/library.h"

#include <array>
#include <string>
#include <utility>

#include "controls/default_palette.h"
#include "game/state/game_files.h"
#include "platform/text.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/diagnostics/exit.h"
#include "vaun/core/diagnostics/print.h"
#include "vaun/core/machine/cpu.h"
#include "vaun/core/machine/performance_counters.h"
#include "vaun/core/memory/heap_list.h"
#include "vaun/core/memory/memory_pool.h"
#include "vaun/core/threads/thread.h"
#include "vaun/file/archives/crc_trailer.h"
#include "vaun/file/devices/file_system.h"
#include "vaun/file/devices/mapped_file.h"
#include "vaun/file/loading/whole_file.h"
#include "vaun/font/font.h"
#include "vaun/font/game_font.h"
#include "vaun/font/text_out.h"
#include "vaun/gfx/pixels/blend.h"
#include "vaun/gfx/pixels/palette.h"
#include "vaun/input/keyboard.h"
#include "vaun/input/keyboard_type.h"
#include "vaun/input/mouse.h"

namespace controls {
namespace {

constexpr int kHeapSize = 2 << 20;

struct MappedArchive {
  std::span<const uint8_t> image;
  HANDLE file;
  HANDLE mapping;
};

CONTROLSSETTINGS g_settings;
HMODULE g_module;
std::array<MappedArchive, kArchiveCount> g_archives;
bool g_started;
bool g_mouse_started;

void StartRuntime() {
  PRINT_init();
  ERROR_setdefaulthook();
  ERRORHOOK.location_switch = true;
  THREAD_init(0);
  if (!MEM_firstblock(0)) MEM_startupsize(kHeapSize);
  CPU_identify();
  CPU_performanceevent(0, kEventFloatOperations);
  CPU_performanceevent(1, kEventDataCacheMisses);
}

void StartDrawing() {
  PALETTE_set(0, kPaletteSize, kDefaultPalette.data());
  TEXTOUT_init();
  TEXT_setfont(FONTDESC_builtin());
  TEXT_shaderamp(COLOUR_pack(0xFFFFFFFF), COLOUR_pack(0xFF000000));
  FONT_startup();
}

void StartInput() {
  if (!g_mouse_started) g_mouse_started = MOUSE_init();
  LOCKKEY_set(LOCKKEY_NUM, false);
  KEY_init();
  KEY_probekeyboardtype();
}

void MapArchive(Archive which, std::span<const char> folder, const char* name) {
  const std::string path = std::string(platform::FieldText(folder)) + '\\' + name;
  MappedArchive& archive = g_archives[which] = {};
  archive.image = CREDITS_MapFile(path.c_str(), &archive.file, &archive.mapping);
}

}  // namespace

const CONTROLSSETTINGS& Settings() { return g_settings; }
HMODULE Module() { return g_module; }
std::span<const uint8_t> ArchiveImage(Archive archive) { return g_archives[archive].image; }

}  // namespace controls

using namespace controls;

int InitControls(const CONTROLSSETTINGS* settings) {
  g_module = GetModuleHandleA("Controls.dll");
  g_settings = *settings;
  StartRuntime();
  StartDrawing();
  StartInput();
  ERRORHOOK.after_box_callback = HEAP_dump;
  FILESYS_init(0, 0, 0);
  FILE_setloadfilter([](void* block, const char* name, int) { return loadfile(block, name); });
  FONT_LoadFontDll();
  MapArchive(kLogoArchive, g_settings.logo_folder, gamefile::kLogoArchive.name);
  MapArchive(kPlayerArchive, g_settings.player_folder, gamefile::kPlayerArchive.name);
  MapArchive(kBackgroundArchive, g_settings.player_folder, gamefile::kPortraitGroundArchive.name);
  g_started = true;
  // If the program exits first, the fonts must still go before the heap that holds them.
  SYS_atexit(ReleaseControls);
  return 1;
}

void ReleaseControls() {
  if (!std::exchange(g_started, false)) return;
  for (MappedArchive& archive : g_archives) {
    CREDITS_UnmapFile(archive.image.data(), archive.file, archive.mapping);
    archive = {};
  }
  FONT_FreeFontDll();
  TEXTOUT_exit();
}

void SetUnattenuatedMode(int flag) { UnattenuatedFlag = flag != 0; }
