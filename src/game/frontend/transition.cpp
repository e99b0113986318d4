#include "game/frontend/transition.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <utility>

#include "game/base/screen.h"
#include "game/frontend/controls/services.h"
#include "game/frontend/cursor.h"
#include "game/frontend/display_mode.h"
#include "game/frontend/drawing/shape_cache.h"
#include "game/frontend/frame.h"
#include "game/frontend/wipes.h"
#include "game/state/felock.h"
#include "game/state/match_setup.h"
#include "game/state/random.h"
#include "game/state/screen_id.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/core/timing/timer.h"

namespace {

// A transition in begins with this many frames at its starting place.
constexpr int kHoldFrames = 2;

enum class Direction { kIn, kOut };

struct Request {
  Direction direction;
  TransitionCallback callback;
  intptr_t argument;
  int type;
  uint32_t mask;
};

struct TRANSITION : Request {
  int ticks_left;
  uint32_t last_step;
  bool settled;  // a frame has been drawn since the start
};

// FELOCK guards all but the first, which is also read without it.
std::atomic<bool> g_running;
TRANSITION g_transition;
TRANSITION3D g_transform;
std::optional<Request> g_queued;
std::optional<Request> g_completed;

int RandomType(int first, int last) {
  return first + ((RAND_Next() & 0xFFFF) * (last - first + 1) >> 16);
}

// Settles a random type on one of the four slides from `slides` on, or the four 3D wipes after
// them.
int ChooseIn3D(int type, int slides) {
  switch (type) {
    case kWipeRandomSlide: return RandomType(slides, slides + 3);
    case kWipeRandom3D: return RandomType(slides + 4, slides + 7);
    case kWipeRandom: return RandomType(slides, slides + 7);
    default: return type;
  }
}

bool IsSlideIn(int type) {
  return type <= kWipeInFromBottom || type == kWipePushLeft || type == kWipePushRight;
}

int ChooseType(Direction direction, int type) {
  if (type == kWipeCut) return type;
  if (direction == Direction::kIn) {
    if (FE_DrawsIn3D()) return ChooseIn3D(type, kWipeInFromLeft);
    return IsSlideIn(type) ? type : RandomType(kWipeInFromLeft, kWipeInFromBottom);
  }
  if (FE_DrawsIn3D()) return ChooseIn3D(type, kWipeOutToLeft);
  return type <= kWipeOutToBottom ? type : RandomType(kWipeOutToLeft, kWipeOutToBottom);
}

int Duration(const Request& request) {
  if (!MATCHSETUP.screentransitions || request.type == kWipeCut) return 0;
  if (request.direction == Direction::kOut)
    return request.type <= kWipeOutToBottom ? kSlideTicks : kWipe3DTicks;
  return (IsSlideIn(request.type) ? kSlideTicks : kWipe3DTicks) + kHoldFrames;
}

// The ticks above this are spent one a frame.
int TimedTicks(int type) {
  const bool brief =
      type <= kWipeInFromBottom || (type >= kWipeOutToRight && type <= kWipeOutToBottom);
  return brief ? kSlideTicks : kWipe3DTicks;
}

void Start(Request request) {
  ScopedLock lock(FELOCK);
  request.type = ChooseType(request.direction, FE_MapTransitionType(request.type));
  if (MATCHSETUP.screentransitions && request.type != kWipeCut) {
    const bool inward = request.direction == Direction::kIn;
    voct::Play(inward ? Sound::kTransitionIn : Sound::kTransitionOut);
  }
  if (g_running) {
    g_queued = request;
    return;
  }
  g_queued.reset();
  g_transition = {request, Duration(request), TIMER_ticks(), /*settled=*/false};
  g_running = true;
}

void Finish() {
  const uint32_t mask = g_transition.mask;
  if (g_transition.direction == Direction::kOut) {
    FE_SetInteractive(false, mask, /*keep_portraits=*/mask == kPopupTransitionMask);
  } else {
    MOUSE_Show();
  }
  g_completed = g_transition;
  g_transform = {};
  g_running = false;
}

bool Moves(uint32_t flags) { return g_running && (flags & g_transition.mask); }

std::optional<Request> Take(std::optional<Request>* request) {
  ScopedLock lock(FELOCK);
  return std::exchange(*request, std::nullopt);
}

}  // namespace

// Only the main menu and the screens next to it slide; deeper ones cut.
int FE_MapTransitionType(int type) {
  const int screen = SCREEN_GetCurrent();
  if (type <= kWipeInFromBottom) {
    if (screen == kScreenGameSetup || screen == kScreenPause) return kWipeRandom3D;
    return SCREEN_GetPrevious() == kScreenGameSetup ? kWipeInFromRight : kWipeCut;
  }
  switch (type) {
    case kWipeInZoom: return kWipeInFromBottom;
    case kWipeOutToLeft:
    case kWipeOutToRight:
    case kWipeOutToTop: return screen == kScreenGameSetup ? kWipeOutToRight : kWipeCut;
    case kWipeOutToBottom: return kWipeRandom3D;
    case kWipeOutZoom: return kWipeOutToBottom;
    default: return type;
  }
}

void FE_StartTransitionIn(TransitionCallback callback, intptr_t argument, int type, uint32_t mask) {
  // A new screen gets the whole of the pages to itself.
  if (FE_DrawsIn3D() && mask != kPopupTransitionMask) FETEX_Reset();
  Start({Direction::kIn, callback, argument, type, mask});
}

void FE_StartTransitionOut(TransitionCallback callback, intptr_t argument, int type,
                           uint32_t mask) {
  MOUSE_Hide();
  Start({Direction::kOut, callback, argument, type, mask});
}

bool FE_InTransition() { return g_running; }

void FE_StepTransition(bool resubmitted) {
  ScopedLock lock(FELOCK);
  if (!g_running) return;
  TRANSITION& transition = g_transition;
  const uint32_t now = TIMER_ticks();
  const int elapsed = now - std::exchange(transition.last_step, now);
  if (transition.ticks_left > TimedTicks(transition.type)) {
    --transition.ticks_left;
    return;
  }
  if (transition.direction == Direction::kIn && !FE_IsInteractive()) {
    if (!resubmitted) return;  // time stands still until the new screen's pictures are there
    FE_SetInteractive(true, transition.mask, /*keep_portraits=*/false);
  }
  const bool settled = std::exchange(transition.settled, true);
  if (transition.ticks_left > 0) {
    transition.ticks_left = std::max(transition.ticks_left - std::max(elapsed, 0), 0);
  } else if (settled && resubmitted) {
    Finish();
  }
}

bool FE_CompletionIsPending() {
  ScopedLock lock(FELOCK);
  return g_completed.has_value();
}

void FE_RunCompletion() {
  const auto completed = Take(&g_completed);
  if (completed && completed->callback) completed->callback(completed->argument);
}

void FE_StartQueuedTransition() {
  const auto queued = Take(&g_queued);
  if (!queued) return;
  const auto start =
      queued->direction == Direction::kIn ? FE_StartTransitionIn : FE_StartTransitionOut;
  start(queued->callback, queued->argument, queued->type, queued->mask);
}

void FE_ResetTransition() {
  ScopedLock lock(FELOCK);
  g_transition.ticks_left = 0;
  g_transform = {};
}

void FE_TransitionOffset(int* x, int* y, RECT* clip, uint32_t flags) {
  if (!Moves(flags)) return;
  const POINT slide = WIPE_Slide(g_transition.type, g_transition.ticks_left);
  *x += slide.x;
  *y += slide.y;
  OffsetRect(clip, slide.x, slide.y);
}

void FE_TransitionOffsetFlat(int* x, int* y, uint32_t flags) {
  if (!Moves(flags)) return;
  int type = g_transition.type;
  int ticks_left = g_transition.ticks_left;
  if (WIPE_Is3D(type)) {
    type -= kWipeInZoom - kWipeInFromLeft;
    ticks_left = ticks_left * kSlideTicks / kWipe3DTicks;
  }
  const POINT slide = WIPE_Slide(type, ticks_left);
  *x += slide.x;
  *y += slide.y;
}

void FE_DrawTransition3D() {
  if (!g_running || !WIPE_Is3D(g_transition.type)) return;
  g_transform = WIPE_Transform(g_transition.type, g_transition.ticks_left, DISPLAYINFO.screen_width,
                               DISPLAYINFO.screen_height);
}

const TRANSITION3D* FE_Transition3D(uint32_t flags) {
  return g_transform.active && Moves(flags) ? &g_transform : nullptr;
}
