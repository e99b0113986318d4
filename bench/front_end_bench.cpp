// One whole frame of the front end at 640 x 480: the background, a panel, 36 buttons with a label
// each, a data grid and the cursor. The clock runs fast, so no time goes on the vertical blank.

#include <benchmark/benchmark.h>

#include <vector>

#include "game/frontend/cursor.h"
#include "game/frontend/drawing/draw_list.h"
#include "game/frontend/frame.h"
#include "game/shell/vpath.h"
#include "game/state/details.h"
#include "game/state/felock.h"
#include "platform/clock.h"
#include "platform/player_input.h"
#include "vaun/core/memory.h"
#include "vaun/file/file_system.h"
#include "vaun/geom/braxel.h"
#include "vaun/gfx/shape.h"
#include "vaun/texture/dtex.h"
#include "vaun/texture/render_state.h"

namespace {

struct Picture {
  int x, y, type;
  MemPtr<SHAPE> shape;
};

Picture MakePicture(int x, int y, int width, int height, int type) {
  const bool blended = type == kDrawBlended;
  MemPtr<SHAPE> shape(SHAPE_create(width, height, blended ? 32 : 16, 0));
  MEM_fill32(shape->pixels(), SHAPE_rowbytes(shape.get()) * height,
             blended ? 0x80604020 : 0x8C518C51);
  return {x, y, type, std::move(shape)};
}

std::vector<Picture> MakeScreen() {
  std::vector<Picture> screen;
  screen.push_back(MakePicture(8, 8, 624, 464, kDrawTitledGradient));
  screen.push_back(MakePicture(20, 260, 600, 200, kDrawBlended));
  for (int i = 0; i < 36; ++i) {
    const int x = 20 + i % 4 * 150;
    const int y = 36 + i / 4 * 24;
    screen.push_back(MakePicture(x, y, 64, 16, kDrawBlended));
    screen.push_back(MakePicture(x + 68, y, 76, 20, kDrawKeyed));
  }
  return screen;
}

bool StartFrontEnd(const char* driver, bool software) {
  if (MEM_totalfree() == 0) MEM_startup();
  if (!FELOCK) FELOCK = CRITSECT_create();
  if (!BRAXEL_setdriver(driver) || !BRAXEL_openwindow(1) || !g_braxel.setvideomode(1, 2, 1))
    return false;
  platform::WaitUntilMessagesHandled();
  g_bSoftDriver = software;
  DETAILSVARS.resolution = 2;
  RENDER_ResetStateCache();
  FILESYS_init(0, 0, 128);
  INSTALL_Load();
  FE_Start();
  FE_Init();
  MOUSE_Init();
  FE_SetInteractive(true, 0, false);
  platform::SetClockSpeed(10000);
  return true;
}

void StopFrontEnd() {
  platform::SetClockSpeed(1);
  MOUSE_Free();
  FE_Shutdown();
  FE_Stop();
  DTEX_reset();
  INSTALL_Free();
  FILESYS_shutdown();
  BRAXEL_closewindow(1);
  BRAXEL_setdriver(nullptr);
}

void FrontEndFrame(benchmark::State& state, const char* driver, bool software) {
  if (!StartFrontEnd(driver, software)) return state.SkipWithError("no driver");
  const std::vector<Picture> screen = MakeScreen();
  for (auto _ : state) {
    FE_StepScene(true);
    FE_RestoreBackgroundRect(0, 0, kFrontEndWidth, kFrontEndHeight);
    for (const auto& [x, y, type, shape] : screen)
      FE_DrawShape(x, y, shape.get(), type, 1, 0, 0, kFrontEndWidth, kFrontEndHeight, 0, nullptr);
    FE_Render(true);
  }
  StopFrontEnd();
}
BENCHMARK_CAPTURE(FrontEndFrame, software, "braxd\\rastsz.dll", true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FrontEndFrame, card, "braxd\\rastd6z.dll", false)->Unit(benchmark::kMillisecond);

}  // namespace
