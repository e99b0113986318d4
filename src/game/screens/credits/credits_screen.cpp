#include <algorithm>
#include <array>
#include <span>
#include <utility>

#include "game/base/format.h"
#include "game/base/screen.h"
#include "game/base/text_align.h"
#include "game/base/text_table.h"
#include "game/base/vpath.h"
#include "game/frontend/colours.h"
#include "game/frontend/controls/framework.h"
#include "game/frontend/layout/objects.h"
#include "game/frontend/screen/skeleton.h"
#include "game/league/tables/teams.h"
#include "game/screens/credits/credits_roll.h"
#include "game/screens/credits/credits_table.h"
#include "game/screens/entries.h"
#include "game/screens/viewer/fe_player.h"
#include "game/state/felock.h"
#include "game/state/messages.h"
#include "game/state/screen_id.h"
#include "layouts/credits.h"
#include "platform/window.h"
#include "vaun/core/memory/memory.h"
#include "vaun/display/main_window.h"
#include "vaun/file/archives/big_archive.h"
#include "vaun/file/devices/mapped_file.h"
#include "vaun/file/packing/pack.h"
#include "vaun/font/game_font.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/shapes/shape_file.h"
#include "vaun/gfx/windows/window.h"

namespace {

using namespace layouts::credits;
using credits::kRowCount;
using credits::kRowHeight;

constexpr const char* kFolder = "credits";
constexpr uintptr_t kScrollTimer = 24;
constexpr uintptr_t kSlideTimer = 25;
constexpr int kScrollMilliseconds = 50;
constexpr int kSlideMilliseconds = 10;

constexpr int kRowObjects[kRowCount] = {kRow1, kRow2, kRow3, kRow4, kRow5, kRow6};
constexpr int kTextX = 74, kNameY = 14, kRoleY = 34;

// The credits' texts by their ids; 0 is none.
constexpr const char* kCreditTexts[] = {
    nullptr,
    "TXT_PROGRAMMERS",
    "TXT_ART",
    "TXT_SOUND",
    "TXT_PRODUCTION",
    "TXT_DEVELOPMENT",
    "TXT_QUALITYASSURANCE",
    "TXT_TOOLSANDLIBRARIES",
    "TXT_MOCAP",
    "TXT_SPECIALTHANKS",
    "TXT_PROGRAMMER",
    "TXT_LEADPROGRAMMER",
    "TXT_FELEADPROGRAMMER",
    "TXT_SRPROGRAMMER",
    "TXT_FELEADARTIST",
    "TXT_FEARTIST",
    "TXT_INGAMELEADARTIST",
    "TXT_INGAMEARTIST",
    "TXT_ANIMATION",
    "TXT_MUSICLEAD",
    "TXT_SPEECH",
    "TXT_SFXLEAD",
    "TXT_SPEECHEDITING",
    "TXT_DEVDIRECTOR",
    "TXT_SRDEVDIRECTOR",
    "TXT_PRODCOORD",
    "TXT_ASSISTANTPRODUCER",
    "TXT_ASSOCIATEPRODUCER",
    "TXT_SENIORPRODUCER",
    "TXT_LOCALPRODUCER",
    "TXT_CONSULTANT",
    "TXT_QAPROJMANAGER",
    "TXT_SQATEAMLEAD",
    "TXT_SQATESTER",
    "TXT_SRSQATESTER",
    "TXT_LOCALIZATION",
    "TXT_GERMAN",
    "TXT_FRENCH",
    "TXT_SPANISH",
    "TXT_ITALIAN",
    "TXT_SPECIALTHANKS",
    "TXT_VIDEODESIGN",
    "TXT_VIDEOASSISTANT",
    "TXT_MASTERINGSUPPORT",
    "TXT_QATECH",
    "TXT_QADATABASE",
};

// A text of the table, or "" for an id that it does not have.
const char* CreditText(int id) {
  if (id <= 0 || id >= std::ssize(kCreditTexts)) return "";
  return TEXT_Get(kCreditTexts[id]);
}

// A maker as the rows show him, in the language of the day.
struct Entry {
  char first[31], last[31], second[33];
  MemPtr<uint8_t> buffer;  // the unpacked portrait file
  const SHAPE* picture = nullptr;
  const SHAPE* alternate = nullptr;
};

constexpr int kSlideCount = 12;
constexpr int kSlideStepCount = 200;
constexpr int kSlideOpening = 190;  // the counter from which a slide opens, and its captions show
constexpr int kSlideClosing = 10;   // and from which it is wiped away
constexpr int kPanelStep = 10;
constexpr int kBand = 12;  // of the backdrop, above and below the slide

enum PanelPhase { kReturning = -2, kWaiting = -1, kSlidingIn = 0, kShowing = 1, kSlidingOut = 2 };

struct Slide {
  MemPtr<uint8_t> buffer;
  const SHAPE* picture = nullptr;
  char captions[2][80];
};

struct Panel {
  int slide = 0;
  int phase = kWaiting;
  int offset = 0;
  int y = 0;
  int counter = 0;
};

struct Credits {
  std::array<Entry, credits::kMakerCount> entries;
  credits::Roll roll;
  std::array<int, kRowCount> row_x{};
  std::array<Slide, kSlideCount> slides;
  MemPtr<SHAPEFILE> backdrop_file;
  const SHAPE* backdrop = nullptr;
  Panel panel;
  int target = -1;
};
Credits* g_credits;  // from the entry to the exit; the rows and the panel under FELOCK

void CREDITS_Exit(int choice);
void CREDITS_EnterDone() {}
void CREDITS_OnRowHover(KOVGENARTDATA* art, UINT message, int x, int y);
void CREDITS_OnGlobalMsg(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
int CREDITS_NextScreen(int choice);

Screen g_screen({.name = "credits",
                 .on_shown = CREDITS_EnterDone,
                 .on_message = CREDITS_OnGlobalMsg,
                 .on_exit = CREDITS_Exit,
                 .next_screen = CREDITS_NextScreen});

// Loading

// An archive of the credits' folder, mapped while the screen loads.
class MappedArchive {
 public:
  explicit MappedArchive(const char* name) {
    char path[kPathSize];
    image_ = CREDITS_MapFile(VPATH_MakePath(path, kFolder, name), &file_, &mapping_);
  }
  ~MappedArchive() { CREDITS_UnmapFile(image_.data(), file_, mapping_); }
  MappedArchive(const MappedArchive&) = delete;
  MappedArchive& operator=(const MappedArchive&) = delete;

  // The unpacked file of that name as a shape file, or null when it is missing or no shape file.
  const SHAPEFILE* Unpack(const char* name, const char* block, MemPtr<uint8_t>& buffer) const {
    buffer.reset();
    if (image_.empty() || !BIG_isintact(image_)) return nullptr;
    const std::span<const uint8_t> packed = BIG_entrydata(image_, name);
    const int size = packed.data() ? FILE_unpackedsize(packed) : 0;
    if (size <= 0) return nullptr;
    buffer.reset(static_cast<uint8_t*>(MEM_alloc(block, size, 0)));
    if (!buffer || FILE_unpack(packed, {buffer.get(), static_cast<size_t>(size)}) != size) {
      buffer.reset();
      return nullptr;
    }
    // The directory's offsets are checked before a picture is taken from them.
    const SHAPEFILE* file = SHAPE_parsefile({buffer.get(), static_cast<size_t>(size)});
    if (!file) buffer.reset();
    return file;
  }

 private:
  std::span<const uint8_t> image_;
  HANDLE file_ = nullptr;
  HANDLE mapping_ = nullptr;
};

void CREDITS_LoadEntries() {
  const MappedArchive archive("credits.viv");
  for (int index = 0; index < credits::kMakerCount; ++index) {
    const credits::Maker& maker = credits::kMakers[index];
    Entry& entry = g_credits->entries[index];
    if (*maker.portrait) {
      if (const SHAPEFILE* file = archive.Unpack(maker.portrait, "CREDITS_UNPACK1", entry.buffer)) {
        entry.picture = SHAPE_entry(file, 0);
        entry.alternate = SHAPE_entry(file, 1);
      }
    }
    // A text longer than its field is cut to fit.
    TEXT_Format(entry.first, "%s", maker.heading ? CreditText(maker.heading) : maker.first);
    TEXT_Format(entry.last, "%s", maker.last);
    if (maker.heading == 0 && maker.role != 0 && maker.suffix != 0)
      TEXT_Format(entry.second, "%s (%s)", CreditText(maker.role), CreditText(maker.suffix));
    else if (maker.heading == 0 && maker.role != 0)
      TEXT_Format(entry.second, "%s", CreditText(maker.role));
    else
      TEXT_Format(entry.second, "%s", maker.second);
  }
}

void CREDITS_PlaceRows() {
  credits::Roll& roll = g_credits->roll;
  roll.entries = credits::kMakerCount;
  credits::CREDITS_PlaceRollRows(roll);
  lminst* layout = g_screen;
  for (int index = 0; index < kRowCount; ++index) {
    const int object = kRowObjects[index];
    g_credits->row_x[index] = layout->objects[object].x;
    if (!layout->objects[object].hwnd) {
      layout->objects[object].style |= VOARTSTYLE_OWNERDRAWN | VOARTSTYLE_ALPHA;
      LAYMAN_CreateGenericArt(g_screen, object, 0, nullptr, CREDITS_OnRowHover);
    }
    const HWND window = layout->objects[object].hwnd;
    VOCT_MoveControl(window, g_credits->row_x[index], roll.rows[index].y);
    ShowWindow(window, SW_SHOW);
  }
}

void CREDITS_LoadSlides() {
  const MappedArchive archive("slides.viv");
  char path[kPathSize];
  g_credits->backdrop_file.reset(
      SHAPE_loadquiet(VPATH_MakePath(path, kFolder, "slidebkgd.fsh"), 0));
  if (g_credits->backdrop_file)
    g_credits->backdrop = SHAPE_findentry(g_credits->backdrop_file.get(), "slid");
  Panel& panel = g_credits->panel;
  panel = {};
  panel.y = static_cast<lminst*>(g_screen)->objects[kSlides].y;
  for (int index = 0; index < kSlideCount; ++index) {
    Slide& slide = g_credits->slides[index];
    char name[16], key[24];
    TEXT_Format(name, index < 6 ? "SLIDE%d.fsh" : "SLIDE%d.FSH", index + 1);
    if (const SHAPEFILE* file = archive.Unpack(name, "SLIDE_UNPACK", slide.buffer))
      slide.picture = SHAPE_entry(file, 0);
    for (int line = 0; line < 2; ++line) {
      TEXT_Format(key, "TXT_SLIDE%d%c", index + 1, line == 0 ? 'A' : 'B');
      TEXT_Format(slide.captions[line], "%s", TEXT_Get(key));
    }
  }
}

// Drawing

void AskRepaint(int object) {
  if (const HWND window = static_cast<lminst*>(g_screen)->objects[object].hwnd)
    PostMessageA(window, kMsgSetDirty, 1, 0);
}

// A clear window is see-through, whatever its depth.
uint32_t ClearColour(const WINDOW* window) { return window->depth == 8 ? 255 : 0; }

void CREDITS_DrawRow(int index) {
  credits::Row& row = g_credits->roll.rows[index];
  WINDOW* window = LAYMAN_GetWindow(g_screen, kRowObjects[index]);
  if (!window) return;
  const ScopedLock lock(FELOCK);
  WINDOW_set(window);
  WINDOW_clear(ClearColour(window));
  const credits::RowClip clip = credits::CREDITS_ClipRow(row, g_credits->roll.top_limit);
  GRAPH_setclip(0, clip.top, window->width, clip.bottom);
  if (row.entry >= 0) {
    const Entry& entry = g_credits->entries[row.entry];
    FONT_Select(kFontSmall);
    FONT_SetColour(COLOURCACHE.def_white);
    TEXTALIGN_Drawf(kTextX, kNameY, kAlignLeft, "%s %s", entry.first, entry.last);
    TEXTALIGN_Drawf(kTextX, kRoleY, kAlignLeft, "%s", entry.second);
    if (const SHAPE* picture = row.alternate && entry.alternate ? entry.alternate : entry.picture)
      SHAPE_drawblend(picture, 0, 0);
  }
  GRAPH_resetclip();
  WINDOW_release();
  if (row.entry < 0 || clip.repaint) AskRepaint(kRowObjects[index]);
}

void CREDITS_ScrollRows() {
  credits::CREDITS_StepRoll(g_credits->roll);
  lminst* layout = g_screen;
  for (int index = 0; index < kRowCount; ++index) {
    VOCT_MoveControl(layout->objects[kRowObjects[index]].hwnd, g_credits->row_x[index],
                     g_credits->roll.rows[index].y);
    CREDITS_DrawRow(index);
  }
}

// The panel's surface; its caller holds FELOCK and releases it.
WINDOW* SetPanel() {
  WINDOW* panel = LAYMAN_GetWindow(g_screen, kSlides);
  if (panel) WINDOW_set(panel);
  return panel;
}

void ClearBetweenBands(WINDOW* panel, int x0, int x1) {
  WINDOW_fillrect(x0, kBand, x1 - x0, panel->height - 2 * kBand, ClearColour(panel));
}

void MovePanel() {
  const Panel& panel = g_credits->panel;
  VOCT_MoveControl(static_cast<lminst*>(g_screen)->objects[kSlides].hwnd, 640 - panel.offset,
                   panel.y);
}

void CREDITS_SlideIn() {
  Panel& panel = g_credits->panel;
  int width;
  {
    const ScopedLock lock(FELOCK);
    WINDOW* window = SetPanel();
    if (!window) return;
    width = window->width;
    if (panel.offset == 0) {
      WINDOW_clear(ClearColour(window));
      if (g_credits->backdrop) SHAPE_draw(g_credits->backdrop, 0, 0);
      ClearBetweenBands(window, 0, width);
      AskRepaint(kSlides);
    }
    WINDOW_release();
  }
  panel.offset = std::min(panel.offset + kPanelStep, width);
  MovePanel();
  if (panel.offset < width) return;
  panel.counter = kSlideStepCount;
  panel.phase = kShowing;
}

void ShowCaptions(const Slide* slide) {
  LAYMAN_SetText(g_screen, kCaption1, slide ? slide->captions[0] : "");
  LAYMAN_SetText(g_screen, kCaption2, slide ? slide->captions[1] : "");
}

// A slide opens from the middle over eleven steps, stands, and is wiped in from both sides over
// the last ten: two seconds a slide.
void CREDITS_SlideShow() {
  Panel& panel = g_credits->panel;
  if (panel.counter == 0) {
    if (++panel.slide >= kSlideCount) {
      panel.slide = 0;
      panel.phase = kSlidingOut;
      return;
    }
    panel.counter = kSlideStepCount;
  }
  const Slide& slide = g_credits->slides[panel.slide];
  {
    const ScopedLock lock(FELOCK);
    WINDOW* window = SetPanel();
    if (!window) return;
    const int half = window->width / 2;
    const double step = half * 0.1;
    if (panel.counter >= kSlideOpening) {
      const int reach = static_cast<int>(step * (kSlideStepCount - panel.counter));
      GRAPH_setclip(half - reach, kBand, half + reach, window->height - kBand);
      if (slide.picture) SHAPE_draw(slide.picture, 0, kBand);
      GRAPH_resetclip();
      AskRepaint(kSlides);
    } else if (panel.counter <= kSlideClosing) {
      const int reach = static_cast<int>(step * (kSlideClosing - 1 - panel.counter));
      ClearBetweenBands(window, 0, reach);
      ClearBetweenBands(window, window->width - reach, window->width);
      AskRepaint(kSlides);
    }
    WINDOW_release();
  }
  if (panel.counter == kSlideOpening) ShowCaptions(&slide);
  if (panel.counter == kSlideClosing) ShowCaptions(nullptr);
  --panel.counter;
}

void CREDITS_SlideOut() {
  Panel& panel = g_credits->panel;
  {
    const ScopedLock lock(FELOCK);
    WINDOW* window = SetPanel();
    if (!window) return;
    if (panel.offset == window->width) {
      ClearBetweenBands(window, 0, window->width);
      AskRepaint(kSlides);
    }
    WINDOW_release();
  }
  panel.offset -= kPanelStep;
  MovePanel();
  if (panel.offset > 0) return;
  panel.phase = kReturning;
  panel.offset = 0;
  // The player comes back in front for his showcase; the panel waits until he has gone again.
  const ScopedLock lock(FELOCK);
  FEPLAYER_PoseShowcase();
}

// Seen no more, and not on his way back: the tick that brings him back leaves him unseen until the
// game's next frame starts his fade, and the panel must not take that for his going.
bool PlayerHasGone() {
  const ScopedLock lock(FELOCK);
  return FEPLAYER_GetAlpha(feplayer::kFirstSlot) == 0 &&
         FEPLAYER_GetState(feplayer::kFirstSlot) != feplayer::kFadeIn;
}

void CREDITS_OnRowHover(KOVGENARTDATA* art, UINT message, int, int) {
  if (!g_credits || (message != kMsgPointerEntered && message != kMsgPointerLeft)) return;
  for (int index = 0; index < kRowCount; ++index) {
    if (kRowObjects[index] != art->id) continue;
    credits::Row& row = g_credits->roll.rows[index];
    row.alternate = message == kMsgPointerEntered;
    row.repaint = credits::kRowRepaints;
  }
}

void CREDITS_OnGlobalMsg(HWND, UINT message, WPARAM wparam, LPARAM) {
  if (message != WM_TIMER || !g_credits) return;
  if (wparam == kScrollTimer) return CREDITS_ScrollRows();
  if (wparam != kSlideTimer) return;
  Panel& panel = g_credits->panel;
  // The panel waits while the screen's player stands in front.
  if (panel.phase < 0 && PlayerHasGone()) ++panel.phase;
  switch (panel.phase) {
    case kSlidingIn: return CREDITS_SlideIn();
    case kShowing: return CREDITS_SlideShow();
    case kSlidingOut: return CREDITS_SlideOut();
    default: return;
  }
}

// Leaving

void CREDITS_OnToolBarMSG(int choice) {
  if (choice == kChoiceNext) g_screen.Leave(kChoiceNext, kWipeOutToLeft);
}

void CREDITS_OnToolBarTarget(int target) {
  if (target == g_credits->target) return;
  g_credits->target = target;
  g_screen.LeaveFor(target);
}

void CREDITS_Free() {
  KillTimer(GRAPH_gethwnd(), kScrollTimer);
  KillTimer(GRAPH_gethwnd(), kSlideTimer);
  delete std::exchange(g_credits, nullptr);
}

void CREDITS_Exit(int) {
  {
    const ScopedLock lock(FELOCK);
    se_teams_recalc();
  }
  CREDITS_Free();
}

int CREDITS_NextScreen(int) { return SCREEN_AfterGame(); }

}  // namespace

void CREDITS_Enter() {
  if (g_screen.IsBuilt()) {
    g_credits->roll.blank_wraps = 0;
    return;
  }
  g_credits = new Credits;
  {
    const ScopedLock lock(FELOCK);
    FEPLAYER_PoseForScreen();
  }
  g_screen.Load();
  LAYMAN_CreateBanner(g_screen, kTitle);
  const laymanobj& heading = static_cast<lminst*>(g_screen)->objects[kTitle];
  g_credits->roll.top_limit = heading.y + heading.height;
  CREDITS_LoadEntries();
  CREDITS_PlaceRows();
  CREDITS_LoadSlides();
  static_cast<lminst*>(g_screen)->objects[kSlides].style |=
      VOARTSTYLE_OWNERDRAWN | VOARTSTYLE_ALPHA;
  LAYMAN_CreateGenericArt(g_screen, kSlides, 0, nullptr);
  MovePanel();
  LAYMAN_CreateText(g_screen, kCaption1, "");
  LAYMAN_CreateText(g_screen, kCaption2, "");
  SetTimer(GRAPH_gethwnd(), kScrollTimer, kScrollMilliseconds, nullptr);
  SetTimer(GRAPH_gethwnd(), kSlideTimer, kSlideMilliseconds, nullptr);
  g_screen.AddToolbar(CREDITS_OnToolBarMSG, CREDITS_OnToolBarTarget);
  TOOLBAR_Command(kToolbarHide, kToolbarBackBit | kToolbarMainBit | kToolbarTeamBit |
                                    kToolbarStatsBit | kToolbarSaveBit);
  g_screen.Show(kWipeInFromLeft);
}
