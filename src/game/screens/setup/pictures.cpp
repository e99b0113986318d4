#include "game/screens/setup/pictures.h"

#include <string>

#include "game/audio/music.h"
#include "game/base/language.h"
#include "game/base/legal_picture.h"
#include "game/base/vpath.h"
#include "game/frontend/drawing/draw_list.h"
#include "game/frontend/frame.h"
#include "game/input/input_service.h"
#include "game/screens/setup/hub/game_setup_screen.h"
#include "game/state/felock.h"
#include "game/state/game_files.h"
#include "game/state/random.h"
#include "game/state/ticks.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/core/memory/memory.h"
#include "vaun/core/threads/thread.h"
#include "vaun/core/timing/sync_task.h"
#include "vaun/core/timing/timer.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/shapes/shape_file.h"
#include "vaun/gfx/windows/window.h"
#include "vaun/input/keyboard.h"

namespace {

constexpr int kShortestLegalTicks = 3 * kTicksPerSecond;
constexpr int kLongestLegalTicks = 12 * kTicksPerSecond;
constexpr int kLogoTicks = 5 * kTicksPerSecond;
constexpr int kTitleTicks = 3 * kTicksPerSecond;
constexpr int kTitleBackgroundTicks = 2 * kTicksPerSecond;
constexpr int kSlideTicks = 20 * kTicksPerSecond;

constexpr uint32_t kAlmostBlack = 0xFF080808;  // black itself would be transparent
constexpr int16_t kFirstOneOnOnePlayer = 350;
constexpr int16_t kSecondOneOnOnePlayer = 765;

constexpr const char* kSlides[] = {"01league", "02rules", "03controls", "04languages", "05thanks"};

int TicksSince(uint32_t start) { return static_cast<int>(TIMER_ticks() - start); }

// One of the timed tasks ends the game when its window has been closed.
void PassATick() {
  THREAD_sleepticks(1);
  SYNCTASK_poll(0);
}

MemPtr<SHAPEFILE> LoadPictureFile(const char* name) {
  return MemPtr<SHAPEFILE>(VPATH_LoadShape(SHAPE_load, "textart", name, MEM_defaultflags));
}

// Null when the file has no picture, which the loader has then reported.
SHAPE* PictureOf(const MemPtr<SHAPEFILE>& file) {
  return file ? SHAPE_entry(file.get(), 0) : nullptr;
}

// A picture with words lies in a folder of its language's beside the English one.
std::string InLanguage(const char* name) {
  const Language language = CurrentLanguage();
  return language == kEnglish ? name : std::string(kLanguageWords[language]) + '\\' + name;
}

// False when the file has no picture. The picture has words.
bool ShowPictureFile(const char* name) {
  const MemPtr<SHAPEFILE> file = LoadPictureFile(InLanguage(name).c_str());
  SHAPE* picture = PictureOf(file);
  if (picture) APP_ShowPicture(picture);
  return picture != nullptr;
}

// The draws make the first match's luck depend on how long the start took.
void WaitAndDropKeys(uint32_t start, int ticks) {
  while (TicksSince(start) < ticks) {
    RAND_NextGame();
    PassATick();
  }
  USERINPUT_TakeKeyPress();
}

void CopyToScreen(const WINDOW* page) {
  const ScopedLock lock(FELOCK);
  WINDOW_setscreen();
  SHAPE_draw(page->shape, 0, 0);
  WINDOW_release();
}

WINDOW* NewLegalPage() {
  const ScopedLock lock(FELOCK);
  WINDOW* page =
      WINDOW_newdefault(DISPLAYINFO.screen_width, DISPLAYINFO.screen_height, MEM_defaultflags);
  WINDOW_set(page);
  WINDOW_clear(kAlmostBlack);
  if (const SHAPE* picture = APP_LegalPicture())
    SHAPE_drawscaled(picture, 0, 0, page->width, page->height);
  return page;
}

void WaitForLegalNotice(const WINDOW* page) {
  bool pressed = false;
  do {
    CopyToScreen(page);
    ++GAMESETUP.legalframes;
    RAND_NextGame();
    pressed |= USERINPUT_TakeKeyPress();
    PassATick();
  } while (TicksSince(APP_LegalShownAt()) < kShortestLegalTicks);

  while (!pressed && TicksSince(APP_LegalShownAt()) < kLongestLegalTicks) {
    PassATick();
    pressed = USERINPUT_TakeKeyPress();
  }
}

// Leaves a frozen list of nothing but the title over the background, so that the front end's
// frames show the title until the game set-up screen comes in over it.
void HandScreenToFrontEnd(SHAPE* title) {
  const ScopedLock lock(FELOCK);
  while (!FE_StepScene(/*reset=*/false)) {
  }
  FE_SetInteractive(true, 0, /*keep_portraits=*/false);
  FE_RestoreBackgroundRect(0, 0, DISPLAYINFO.screen_width, DISPLAYINFO.screen_height);
  if (title) FE_DrawShapeUnclipped(0, 0, title, kDrawOpaque, 0, 0, kFirstFreeOwner);
  FE_SetInteractive(false, 0, /*keep_portraits=*/false);
}

}  // namespace

void LEGAL_Show() {
  GAMESETUP.legalframes = 0;
  GAMESETUP.hintsshown = 0;
  GAMESETUP.oneononeplr1 = kFirstOneOnOnePlayer;
  GAMESETUP.oneononeplr2 = kSecondOneOnOnePlayer;

  WINDOW* page = NewLegalPage();
  WaitForLegalNotice(page);
  APP_FreeLegal();

  const ScopedLock lock(FELOCK);
  WINDOW_set(page);
  WINDOW_clear(kAlmostBlack);
  CopyToScreen(page);
  WINDOW_destroy(page);
}

void LOGOLEGAL_Show() {
  ShowPictureFile(gamefile::kLogoPicture.name);
  KEY_flush();
  WaitAndDropKeys(TIMER_ticks(), kLogoTicks);
}

void TITLE_Show() {
  const MemPtr<SHAPEFILE> file = LoadPictureFile(gamefile::kTitlePicture.name);
  SHAPE* title = PictureOf(file);
  if (title) APP_ShowPicture(title);
  const uint32_t shown_at = TIMER_ticks();
  FE_Init();
  KEY_flush();
  Music_StartTimer();
  Music_PlaySong(gamefile::kFirstSong.name);
  GSETUP_Enter();
  HandScreenToFrontEnd(title);
  WaitAndDropKeys(shown_at, kTitleTicks);

  FE_Idle();
  for (const uint32_t start = TIMER_ticks(); TicksSince(start) < kTitleBackgroundTicks;) {
    FE_Idle();
    SYNCTASK_poll(0);
  }
}

void DEMOSLIDES_Show() {
  USERINPUT_TakeKeyPress();
  for (const char* slide : kSlides) {
    if (!ShowPictureFile(slide)) continue;
    const uint32_t start = TIMER_ticks();
    while (!USERINPUT_TakeKeyPress() && TicksSince(start) < kSlideTicks) PassATick();
  }
}
