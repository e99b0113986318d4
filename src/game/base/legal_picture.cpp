#include "game/base/legal_picture.h"

#include <utility>

#include "game/base/pcutil.h"
#include "game/base/vpath.h"
#include "game/state/felock.h"
#include "game/state/game_files.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/core/memory/memory.h"
#include "vaun/core/timing/timer.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/shapes/shape_file.h"
#include "vaun/gfx/windows/window.h"

namespace {

SHAPEFILE* g_file = nullptr;
uint32_t g_shownAt = 0;

}  // namespace

const SHAPE* APP_LegalPicture() {
  if (!g_file)
    g_file = VPATH_LoadShape(SHAPE_load, gamefile::kLegalPicture.folder,
                             gamefile::kLegalPicture.name, MEM_defaultflags);
  return g_file ? SHAPE_findentry(g_file, "0000") : nullptr;
}

void APP_ShowPicture(const SHAPE* picture) {
  const ScopedLock lock(FELOCK);
  PCUTIL_SelectBackBuffer();
  SHAPE_drawscaled(picture, 0, 0, DISPLAYINFO.screen_width, DISPLAYINFO.screen_height);
  WINDOW_release();
  PCUTIL_Flip();
}

void APP_ShowLegal() {
  if (const SHAPE* picture = APP_LegalPicture()) APP_ShowPicture(picture);
  g_shownAt = TIMER_ticks();
}

void APP_FreeLegal() { MEM_free(std::exchange(g_file, nullptr)); }

uint32_t APP_LegalShownAt() { return g_shownAt; }
