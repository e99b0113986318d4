#include "game/ingame/overlay/overlay.h"
#include "game/ingame/overlay/overlay_moments.h"

#include <cstring>

#include "game/audio/hooks/match_hooks.h"
#include "game/base/network_game.h"
#include "game/base/pcutil.h"
#include "game/frontend/frame.h"
#include "game/ingame/overlay/overlay_clocks.h"
#include "game/ingame/overlay/overlay_draw.h"
#include "game/ingame/overlay/overlay_graphics.h"
#include "game/ingame/overlay/overlay_measure.h"
#include "game/ingame/overlay/overlay_meters.h"
#include "game/ingame/overlay/overlay_percents.h"
#include "game/ingame/overlay/overlay_table.h"
#include "game/ingame/overlay/overlay_tiles.h"
#include "game/render/frame/game_frame.h"
#include "game/settings/game_options.h"
#include "game/state/details.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "game/state/random.h"
#include "game/state/replay.h"
#include "vaun/core/memory/memory.h"
#include "vaun/core/threads/critsect.h"
#include "vaun/font/game_font.h"
#include "vaun/geom/braxel.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/windows/window.h"

namespace {

constexpr char kTag[] = "Overlay";
constexpr int kSubstitution = 30;
constexpr int kTimeOutCall = 41;
constexpr int kHeadline = 36;
constexpr int kStatusMessage = 47;
constexpr int kRuling = 49;
constexpr int kDismissHold = 120;
constexpr int kSlideAbove = 80;  // a group-1 message starts this far above its anchor
constexpr int kOverlayHeight = 480;
constexpr int kSlideSpeed = 2;  // pixels a tick

OVERLAYSTATE& S = OVERLAYSTATUS;

bool Running() { return S.active && !FE_IsActive(); }

bool ReplayShown() { return (REPLAYDATA.transport & kReplayActive) != 0; }
bool AutoReplay() { return REPLAYDATA.autoreplay != 0; }
bool SlidesFrozen(const Overlay& m) {
  return ReplayShown() && (m.group == kOverlaySecondSlide || m.group == kOverlayFromBottom);
}

// Guards of the calls that change a message in place.
bool Changeable() {
  return Running() && !GAMESETUP.threepoint && !GAMESETUP.practice &&
         !(ReplayShown() && !AutoReplay());
}

void CopyText(char* to, const char* from) {
  to[0] = '\0';
  if (from) std::strncat(to, from, kOverlayTextSize - 1);
}

// Runs handlers with the font renderer of the draw mode, and restores the caller's.
class FontRenderer {
 public:
  FontRenderer() : saved_(FONT_GetRenderMode()) {
    if (OverlayDrawMode == 1)
      FONT_UseSoft();
    else
      FONT_Use3D();
  }
  ~FontRenderer() { FONT_SetRenderMode(saved_); }

 private:
  int saved_;
};

void FreeMessage(Overlay* m) {
  if (m->window) WINDOW_destroy(m->window);
  MEM_free(m);
}

// Measures the box that the draw handler covers.
void Activate(Overlay* m) {
  const OVERLAYROW& row = OverlayMessageTable[m->id];
  OVERLAY_BeginMeasure();
  if (row.draw) row.draw(m);
  m->left = OVERLAYMEASURING.left;
  m->top = OVERLAYMEASURING.top;
  m->right = OVERLAYMEASURING.right;
  m->bottom = OVERLAYMEASURING.bottom;
  m->originx = m->x - m->left;
  m->originy = m->y - m->top;
  OVERLAY_EndMeasure();
}

Overlay* Find(int id) {
  for (Overlay* m = S.head; m; m = m->next)
    if (m->id == id) return m;
  return nullptr;
}

void Unlink(const Overlay* m) {
  for (Overlay** link = &S.head; *link; link = &(*link)->next) {
    if (*link == m) {
      *link = m->next;
      return;
    }
  }
}

bool GroupPresent(int group) {
  for (Overlay* m = S.head; m; m = m->next)
    if (m->group == group) return true;
  return false;
}

void FreeQueue(int q) {
  for (OverlayQueueEntry* e = S.queues[q]; e;) {
    OverlayQueueEntry* next = e->next;
    MEM_free(e);
    e = next;
  }
  S.queues[q] = nullptr;
}

void FreeQueues() {
  for (int q = 0; q < kOverlaySlideGroups; ++q) FreeQueue(q);
}

// Frees the messages that `doomed` picks and unlinks them.
template <typename Pick>
void FreeMessages(Pick doomed) {
  Overlay** link = &S.head;
  while (Overlay* m = *link) {
    if (doomed(*m)) {
      *link = m->next;
      FreeMessage(m);
    } else {
      link = &m->next;
    }
  }
}

void Enqueue(int group, int id, int value, const char* text) {
  auto* e =
      static_cast<OverlayQueueEntry*>(MEM_alloc(kTag, sizeof(OverlayQueueEntry), MEM_defaultflags));
  if (!e) return;
  *e = {};
  e->id = id;
  e->value = value;
  CopyText(e->text, text);
  if (id == kSubstitution) {
    e->incoming = S.pendingincoming;
    e->outgoing = S.pendingoutgoing;
    e->side = S.pendingside;
  }
  OverlayQueueEntry** queue = &S.queues[group - 1];
  switch (OverlayMessageTable[id].queue) {
    case kOverlayQueueReplace:
      FreeQueue(group - 1);
      *queue = e;
      return;
    case kOverlayQueueKeepFirst:
      if (*queue) {
        MEM_free(e);
        return;
      }
      [[fallthrough]];
    default:
      while (*queue) queue = &(*queue)->next;
      *queue = e;
  }
}

// Starts the next request that waits for a group.
void TakeWaiting(int group) {
  if (group < 1 || group > kOverlaySlideGroups) return;
  OverlayQueueEntry* e = S.queues[group - 1];
  if (!e) return;
  S.queues[group - 1] = e->next;
  if (e->id == kSubstitution) {
    S.pendingincoming = e->incoming;
    S.pendingoutgoing = e->outgoing;
    S.pendingside = e->side;
  }
  OVERLAY_Show(e->id, e->value, e->text);
  MEM_free(e);
}

// The requests that the mode of play or the replay keep off the screen.
bool Dropped(int id, int value) {
  if (GAMESETUP.oneonone && ((id >= 3 && id <= 35) || (id >= 38 && id <= 46)) && id != 28 &&
      !(id == 33 && !DETAILSVARS.smallscoreovl))
    return true;
  if (GAMESETUP.practice && id != kHeadline) return true;
  // The headline names the automatic replay while it is pending and while it runs.
  const bool replay_headline = id == kHeadline && AutoReplay();
  if (AutoReplay() && !replay_headline) return true;
  if (id == kHeadline && value != -1 && MP_IsActive()) {
    const bool home = value == 0;
    if ((value != 0 && value != 5) || CONTSET_CountSide(home, /*all_slots=*/false) == 0)
      return true;
  }
  if ((ReplayShown() && !replay_headline) || GAMESETUP.threepoint) return true;
  if (id >= 42 && id <= 45 && MP_IsActive()) {
    if (MP_IsHost() && (value < 0 || value > 3)) return true;
    if (MP_IsClient() && value <= 3) return true;
  }
  return false;
}

Overlay* NewMessage(int id) {
  auto* m = static_cast<Overlay*>(MEM_alloc(kTag, sizeof(Overlay), MEM_defaultflags));
  if (!m) return nullptr;
  *m = {};
  const OVERLAYROW& row = OverlayMessageTable[id];
  m->id = id;
  m->group = row.group;
  m->x = row.x;
  m->y = row.y;
  m->next = S.head;
  S.head = m;
  return m;
}

int SlideDistance(int group, int y) {
  if (group == kOverlayFromTop) return y + kSlideAbove;
  if (group == kOverlayFromBottom) return kOverlayHeight - y;
  return 0;
}

void Slide(Overlay* m, int ticks) {
  const OVERLAYROW& row = OverlayMessageTable[m->id];
  const auto move = [&] {
    m->offset -= kSlideSpeed * ticks;
    if (m->offset < 0) m->offset = 0;
  };
  switch (m->state) {
    case kOverlaySlidingIn:
    case kOverlaySlidingInToLeave:
      if (m->offset != 0) {
        move();
        if (m->group == kOverlayFromTop) m->y = row.y - m->offset;
        if (m->group == kOverlayFromBottom) m->y = row.y + m->offset;
      } else {
        m->state = m->state == kOverlaySlidingIn ? kOverlayHolding : kOverlayLeaving;
      }
      break;
    case kOverlaySlidingOut:
      if (m->offset != 0) {
        move();
        if (m->group == kOverlayFromTop) m->y = m->offset - kSlideAbove;
        if (m->group == kOverlayFromBottom) m->y = kOverlayHeight - m->offset;
      } else {
        m->state = kOverlayFinished;
        m->visible = 0;
      }
      break;
    default: break;
  }
}

void Hold(Overlay* m, int ticks) {
  if (m->state != kOverlayHolding && m->state != kOverlayLeaving) return;
  m->hold -= ticks;
  if (m->hold >= 0) return;
  m->hold = 0;
  m->offset = 0;
  if (m->state == kOverlayHolding)
    m->offset = SlideDistance(m->group, OverlayMessageTable[m->id].y);
  m->state = kOverlaySlidingOut;
}

bool Blitted(const Overlay& m) { return m.visible && m.window && !SlidesFrozen(m); }

void DrawWindows() {
  if (!Running()) return;
  ScopedLock lock(FELOCK);
  if (OverlayDrawMode == 1) {
    if (g_braxel.flushwindow) g_braxel.flushwindow();
    ScopedLock render(FERENDERLOCK);
    PCUTIL_SelectBackBuffer();
    // The windows are drawn unscaled, so a larger screen shows them in the middle.
    int dx, dy;
    OVERLAY_CentreOffset(&dx, &dy);
    for (Overlay* m = S.head; m; m = m->next)
      if (Blitted(*m) && OverlayMessageTable[m->id].blit && m->window->shape)
        SHAPE_drawblendhot(m->window->shape, dx + m->x - m->originx, dy + m->y - m->originy);
    WINDOW_release();
  } else {
    OVERLAY_RestartTiles();
    for (Overlay* m = S.head; m; m = m->next)
      if (Blitted(*m) && OverlayMessageTable[m->id].blit) OverlayMessageTable[m->id].blit(m);
  }
}

void AddPermanent(int id) {
  FontRenderer fonts;
  Overlay* m = NewMessage(id);
  if (!m) return;
  m->hold = -1;
  m->state = kOverlaySlidingIn;
  if (OverlayMessageTable[id].init) OverlayMessageTable[id].init(m);
}

}  // namespace

// The match starts the overlay while the front end may still run, so this alone has no guard.
void OVERLAY_Init() {
  OVERLAY_Clear();
  S = {};
  S.active = 1;
  Draw_SetOverlayStep(OVERLAY_Update);
  MatchHookViews& hooks = HOOKS_Views();
  hooks.overlay_show = OVERLAY_Show;
  hooks.overlay_cancel = OVERLAY_Cancel;
  hooks.overlay_purge = OVERLAY_Purge;
  hooks.overlay_substitution = OVERLAY_ShowSubstitution;
  hooks.overlay_is_run = OVERLAY_IsRun;
  hooks.overlay_is_drought = OVERLAY_IsDrought;
  hooks.overlay_is_close = OVERLAY_IsCloseGame;
  S.windowdepth = 15;
  OVERLAY_CachePercents();
  S.runthreshold = 6 + RAND_Below(8);
  OVERLAY_LoadClocks();
  if (GAMESETUP.threepoint) return OVERLAY_LoadMeters();
  if (!GAMESETUP.practice) {
    for (int id : {0, 1, 2, 4}) AddPermanent(id);
    if (GAMESETUP.attractstate) AddPermanent(3);
  }
  AddPermanent(kStatusMessage);
}

void OVERLAY_InitShootout() {
  if (!Running()) return;
  OVERLAY_AddPermanent(5);
  OVERLAY_AddPermanent(7);
  if (GAMESETUP.threepoint == 2) {
    OVERLAY_AddPermanent(8);
    OVERLAY_AddPermanent(6);
  }
  OVERLAY_AddPermanent(9);
  OVERLAY_AddPermanent(kStatusMessage);
}

void OVERLAY_AddPermanent(int id) {
  if (Running()) AddPermanent(id);
}

void OVERLAY_Show(int id, int value, const char* text) {
  if (!Running() || Dropped(id, value)) return;
  FontRenderer fonts;
  const OVERLAYROW& row = OverlayMessageTable[id];
  if (row.group != kOverlayStatic) {
    if (GroupPresent(row.group)) {
      Enqueue(row.group, id, value, text);
      return;
    }
  } else if (id != kRuling) {
    if (Overlay* m = Find(id)) {
      m->value = value;
      if (text) CopyText(m->text, text);
      m->visible = 1;
      m->hold = row.hold;
      // A window drawn in the old words would keep them: draw and measure anew.
      if (m->window) {
        WINDOW_destroy(m->window);
        m->window = nullptr;
      }
      Activate(m);
      return;
    }
  }
  Overlay* m = NewMessage(id);
  if (!m) return;
  m->transient = 1;
  m->building = 1;
  m->value = value;
  CopyText(m->text, text);
  if (id == kSubstitution) {
    m->values[0] = S.pendingincoming;
    m->values[1] = S.pendingoutgoing;
    m->values[2] = S.pendingside;
  }
  m->visible = 1;
  m->hold = row.hold;
  m->state = kOverlaySlidingIn;
  m->offset = SlideDistance(row.group, row.y);
  if (row.init) row.init(m);
  m->building = 0;
  if (m->visible) Activate(m);
}

void OVERLAY_ShowSubstitution(int side, int incoming, int outgoing) {
  if (!Running()) return;
  S.pendingside = side ? MATCHSETUP.away_team.TEAMNUM : MATCHSETUP.home_team.TEAMNUM;
  S.pendingincoming = incoming;
  S.pendingoutgoing = outgoing;
  OVERLAY_Show(kSubstitution, -1, nullptr);
}

int OVERLAY_Dismiss(int group) {
  if (!Running()) return 0;
  for (Overlay* m = S.head; m; m = m->next) {
    if (m->group != group) continue;
    if (m->state == kOverlaySlidingIn) m->state = kOverlaySlidingInToLeave;
    if (m->state == kOverlayHolding) m->state = kOverlayLeaving;
    if (m->id != kSubstitution && m->id != kTimeOutCall && m->hold > kDismissHold)
      m->hold = kDismissHold;
    return 1;
  }
  return 0;
}

int OVERLAY_Cancel(int id) {
  if (!Changeable()) return 0;
  Overlay* m = Find(id);
  if (!m) return 0;
  m->visible = 0;
  m->hold = 0;
  return 1;
}

int OVERLAY_CancelByValue(int value) {
  if (!Changeable()) return 0;
  for (Overlay* m = S.head; m; m = m->next) {
    if (m->id >= 42 && m->id <= 45 && m->value == value) {
      m->visible = 0;
      m->hold = 0;
      return m->id;
    }
  }
  return 0;
}

void OVERLAY_SetValue(int id, int value, const char* text) {
  if (!Changeable()) return;
  Overlay* m = Find(id);
  if (!m) return;
  FontRenderer fonts;
  m->value = value;
  if (text) CopyText(m->text, text);
  if (id != kStatusMessage) return;
  if (value == 1 && !m->visible) {
    if (m->window) {
      WINDOW_destroy(m->window);
      m->window = nullptr;
    }
    m->visible = 1;
    Activate(m);
  } else if (value == 0 && m->visible) {
    m->visible = 0;
  }
}

void OVERLAY_AttachWindow(int id, WINDOW* window) {
  if (!Changeable()) return;
  Overlay* m = Find(id);
  if (!m) return;
  m->window = window;
  if (!window) return;
  m->x = (640 - window->width) >> 1;
  m->y = kOverlayHeight - window->height;
}

void OVERLAY_Purge() {
  // The front end purges the match's captions when it takes the screen over the match.
  if (!S.active) return;
  FreeMessages([](const Overlay& m) { return m.transient != 0; });
  FreeQueues();
}

void OVERLAY_Clear() {
  FreeMessages([](const Overlay&) { return true; });
  FreeQueues();
}

void OVERLAY_Update() {
  if (!Running()) return;
  FontRenderer fonts;
  const int ticks = MATCHGLOBALS.ticksincedraw;
  bool met[kOverlaySlideGroups] = {};
  // A message taken from a queue goes to the head, where this walk has already been.
  for (Overlay *m = S.head, *next; m; m = next) {
    next = m->next;
    const int group = m->group;
    if (group >= 1 && group <= kOverlaySlideGroups) met[group - 1] = true;
    Hold(m, ticks);
    const OVERLAYROW& row = OverlayMessageTable[m->id];
    if (!SlidesFrozen(*m) && row.draw) {
      Slide(m, ticks);
      row.draw(m);
    }
    if (!m->visible && m->transient) {
      Unlink(m);
      FreeMessage(m);
      TakeWaiting(group);
    }
  }
  for (int g = 1; g <= kOverlaySlideGroups; ++g)
    if (!met[g - 1]) TakeWaiting(g);
  DrawWindows();
}

void OVERLAY_Shutdown() {
  MatchHookViews& hooks = HOOKS_Views();
  hooks.overlay_show = nullptr;
  hooks.overlay_cancel = nullptr;
  hooks.overlay_purge = nullptr;
  hooks.overlay_substitution = nullptr;
  S.active = 0;
  OVERLAY_Clear();
  OVERLAY_FreeClocks();
  OVERLAY_FreeMeters();
  OVERLAY_FreeGraphics();
}
