#include "game/frontend/layout/loading_screen.h"

#include <algorithm>
#include <new>
#include <utility>

#include "controls/exports.h"
#include "game/base/text_table.h"
#include "game/base/vpath.h"
#include "game/frontend/background.h"
#include "game/frontend/controls/framework.h"
#include "game/frontend/display_mode.h"
#include "game/frontend/frame.h"
#include "game/frontend/layout/checked_object.h"
#include "game/state/felock.h"
#include "game/state/game_files.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/core/memory/memory.h"
#include "vaun/font/game_font.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/shapes/shape_file.h"
#include "vaun/gfx/windows/window.h"

std::atomic<bool> g_bLoadingActive;
bool g_bFirstLoad;

namespace {

constexpr int kBackgroundDepth = 16;
constexpr int kBarTop = 450;
constexpr int kCaptionAboveBottom = 50;
constexpr uint32_t kWhite = 0xFFFFFFFF;

WINDOW* g_background;
KOVPROGRESSBAR* g_pGIntroProgressBar;
int g_steps_done;
int g_step_total;

// Destroying a window looks at the current one, which FELOCK guards.
struct WindowDeleter {
  void operator()(WINDOW* window) const {
    const ScopedLock lock(FELOCK);
    WINDOW_destroy(window);
  }
};
using WindowPtr = std::unique_ptr<WINDOW, WindowDeleter>;

void StretchOverCurrentWindow(const SHAPE* shape) {
  SHAPE_drawscaledclut(shape, 0, 0, WINDOW_current()->width, WINDOW_current()->height);
}

// Holds FELOCK and draws on the page that is being shown, to the end of the scope.
class DrawingOnScreen {
 public:
  DrawingOnScreen() { WINDOW_setscreen(); }
  ~DrawingOnScreen() { WINDOW_release(); }

 private:
  const ScopedLock lock_{FELOCK};
};

// Null when there is no such picture, or no memory.
WindowPtr TitlePicture(int width, int height) {
  const MemPtr<SHAPEFILE> file(VPATH_LoadShape(SHAPE_load, gamefile::kTitlePicture.folder,
                                               gamefile::kTitlePicture.name, kMemTop));
  const SHAPE* title = file ? SHAPE_findentry(file.get(), "0000") : nullptr;
  WindowPtr picture(title ? WINDOW_newdefault(width, height, kMemTop) : nullptr);
  if (picture) {
    const ScopedLock lock(FELOCK);
    WINDOW_set(picture.get());
    StretchOverCurrentWindow(title);
    WINDOW_release();
  }
  return picture;
}

void ShowTitlePicture() {
  const WindowPtr picture = TitlePicture(DISPLAYINFO.screen_width, DISPLAYINFO.screen_height);
  const DrawingOnScreen drawing;
  if (picture) SHAPE_drawopaque(picture->shape, 0, 0);
}

void PrintLoading(WINDOW* picture) {
  const ScopedLock lock(FELOCK);
  font_save();
  FONT_UseSoft();
  WINDOW_set(picture);
  FONT_Select(kFontRegular);
  FONT_SetColour(kWhite);
  const char* text = TEXT_Get("GLOBALTXT_LOADING");
  FONT_PrintAt((picture->width - FONT_TextWidth(kFontCurrent, text)) / 2,
               picture->height - kCaptionAboveBottom, text);
  font_restore();
  WINDOW_release();
}

void DrawBar(KOVPROGRESSBAR& bar) {
  const ScopedLock lock(FELOCK);
  VOCT_Controls().RenderProgressBar(&bar);
  const DrawingOnScreen drawing;
  const int width = static_cast<int>(bar.width * FE_ScaleX());
  const int height = static_cast<int>(bar.height * FE_ScaleY());
  SHAPE_drawscaledclut(bar.surface->shape, (DISPLAYINFO.screen_width - width) / 2,
                       static_cast<int>(kBarTop * FE_ScaleY()), width, height);
}

// The files of the match's scene: five for each player, and the rest, which differ with the kind of
// match.
int ModelSteps(const MatchLoad& match) {
  constexpr int kPerPlayer = 5;
  constexpr int kShootOutScene = 12;
  constexpr int kPracticeScene = 22;
  constexpr int kOneOnOneScene = 32;
  constexpr int kFullMatchScene = 62;
  if (match.shoot_out) return kPerPlayer * match.players + kShootOutScene;
  if (match.practice) return kPracticeScene;
  if (match.one_on_one) return kOneOnOneScene;
  return kPerPlayer * match.players + kFullMatchScene;
}

// A shoot-out has commentary except in language 0, and an announcer only in that one.
int SpeechSteps(const MatchLoad& match) {
  constexpr int kPerVoice = 3;
  if (match.practice) return 0;
  if (match.one_on_one) return match.speech_volume > 0 ? kPerVoice : 0;

  int voices = 0;
  if (match.speech_volume > 0 && !(match.shoot_out && match.speech_language == 0)) voices += 2;
  if (match.arena_speech_volume > 0 && !(match.shoot_out && match.speech_language != 0)) ++voices;
  if (match.active_speech_volume > 0 && !match.shoot_out) ++voices;
  return voices * kPerVoice;
}

}  // namespace

void LOADSCRN_GrabBackground() {
  LOADSCRN_FreeBackground();
  const DrawingOnScreen drawing;
  g_background = WINDOW_new(DISPLAYINFO.screen_width, DISPLAYINFO.screen_height, kBackgroundDepth,
                            MEM_defaultflags);
  if (g_background) SHAPE_grab(g_background->shape, 0, 0);
}

void LOADSCRN_DrawBackground() {
  const ScopedLock lock(FELOCK);
  if (g_background) SHAPE_drawopaque(g_background->shape, 0, 0);
}

void LOADSCRN_ShowBackground() {
  const DrawingOnScreen drawing;
  LOADSCRN_DrawBackground();
}

void LOADSCRN_FreeBackground() {
  const ScopedLock lock(FELOCK);
  if (g_background) WINDOW_destroy(std::exchange(g_background, nullptr));
}

int LOADSCRN_EstimateSteps(const MatchLoad& match) {
  constexpr int kEveryMatch = 25;
  constexpr int kUnlessShootOut = 4;
  constexpr int kJinglesFromDisc = 20;
  return ModelSteps(match) + SpeechSteps(match) + match.speech_banks + kEveryMatch +
         (match.shoot_out ? 0 : kUnlessShootOut) + (VPATH_IsLocal("ditty") ? 0 : kJinglesFromDisc);
}

void LOADSCRN_Begin(const MatchLoad& match) {
  // The title picture is no step of the bar.
  const bool was_active = g_bLoadingActive.exchange(false);
  if (g_bFirstLoad) {
    if (g_background)
      LOADSCRN_ShowBackground();
    else
      ShowTitlePicture();
  }
  g_steps_done = 0;
  LOADSCRN_CreateBar(LOADSCRN_EstimateSteps(match));
  g_bLoadingActive = was_active;
}

void LOADSCRN_Step() {
  if (!g_bLoadingActive) return;
  ++g_steps_done;
  if (!g_bFirstLoad || !g_pGIntroProgressBar) return;
  g_steps_done = std::min(g_steps_done, g_step_total - 1);
  g_pGIntroProgressBar->position = g_steps_done;
  DrawBar(*g_pGIntroProgressBar);
}

void LOADSCRN_Complete() {
  g_steps_done = g_step_total;
  LOADSCRN_Step();
}

void LOADSCRN_End() {
  FEBG_SetLoadingScreen(false);
  LOADSCRN_FreeBackground();
}

void LOADSCRN_CreateBar(int total) {
  if (!LAYMAN_CHECK(g_pGIntroProgressBar == NULL)) LOADSCRN_DestroyBar();
  g_step_total = total;

  KOVPROGRESSBAR bar{};
  bar.state = VOPLAINSTATE_VISIBLE | VOPLAINSTATE_ENABLED;
  bar.maximum = total - 1;
  bar.step = 1;
  const ScopedLock lock(FELOCK);
  VOCT_Controls().GetProgressBarDimension(&bar, &bar.width, &bar.height);
  WindowPtr surface(WINDOW_newdefault(bar.width, bar.height, MEM_defaultflags));
  void* block = surface ? MEM_alloc("gi-progbar", sizeof bar, MEM_defaultflags) : nullptr;
  if (!block) return;
  bar.surface = surface.release();
  g_pGIntroProgressBar = new (block) KOVPROGRESSBAR(bar);
}

void LOADSCRN_DestroyBar() {
  if (!LAYMAN_CHECK(g_pGIntroProgressBar != NULL)) return;
  const ScopedLock lock(FELOCK);
  if (LAYMAN_CHECK_AS(g_pGIntroProgressBar->surface, "g_pGIntroProgressBar->win != NULL"))
    WINDOW_destroy(g_pGIntroProgressBar->surface);
  MEM_free(std::exchange(g_pGIntroProgressBar, nullptr));
}

void LOADSCRN_ShowLoading() {
  const WindowPtr picture = TitlePicture(kFrontEndWidth, kFrontEndHeight);
  if (!picture) return;
  PrintLoading(picture.get());
  const DrawingOnScreen drawing;
  WINDOW_clear(0);
  StretchOverCurrentWindow(picture->shape);
}
