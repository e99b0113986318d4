#include "game/shell/sound_setup.h"

#include "game/audio/sound_manager.h"
#include "game/base/legal_picture.h"
#include "game/base/pcutil.h"
#include "game/base/text_align.h"
#include "game/base/text_table.h"
#include "game/input/input_service.h"
#include "game/shell/switches.h"
#include "game/state/felock.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/core/timing/timer.h"
#include "vaun/font/game_font.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/windows/window.h"

namespace {

constexpr int kLineSpacing = 20;
constexpr int kFirstLineAboveMiddle = 30;
constexpr uint32_t kWhite = 0xFFFFFFFF;

void DrawError(int code) {
  const ScopedLock lock(FELOCK);
  PCUTIL_SelectBackBuffer();
  WINDOW_clear(0);
  FONT_Select(kFontSmall);
  FONT_SetColour(kWhite);
  int y = DISPLAYINFO.screen_height / 2 - kFirstLineAboveMiddle;
  for (const char* line : {TEXT_Get("GLOBALTXT_ERROR_INITIALIZING_SOUND_CARD"),
                           Sound_ErrorText(code), TEXT_Get("GLOBALTXT_PRESS_A_KEY")}) {
    TEXTALIGN_Draw(DISPLAYINFO.screen_width / 2, y, kAlignCentre, line);
    y += kLineSpacing;
  }
  WINDOW_release();
  PCUTIL_Flip();
}

}  // namespace

int APP_InitSound() {
  static const int result = g_switches.nosound ? 0 : Sound_Init();
  return result;
}

void APP_ShowSoundError(int code) {
  USERINPUT_SetKeyPress(false);
  DrawError(code);
  while (!USERINPUT_TakeKeyPress()) TIMER_wait(1);
  APP_ShowLegal();
}
