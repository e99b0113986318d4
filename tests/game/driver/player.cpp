#include "game/driver/player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "controls/records.h"
#include "game/driver/run_state.h"
#include "game/frontend/frame.h"
#include "game/frontend/layout/layout.h"
#include "game/frontend/layout/lists.h"
#include "game/frontend/layout/toolbar.h"
#include "game/frontend/screen_switch.h"
#include "game/frontend/transition.h"
#include "game/match/loop/loop_calls.h"
#include "game/match/loop/match_loop.h"
#include "game/state/felock.h"
#include "platform/clock.h"
#include "platform/message_queue.h"
#include "platform/process.h"
#include "platform/text.h"
#include "platform/window.h"
#include "support/png.h"
#include "vaun/display/main_window.h"
#include "vaun/display/message_table.h"
#include "vaun/texture/render_state.h"

namespace player {
namespace {

using Function = std::function<void()>;

// A wait gives up after this long, not counting the time in which the machine kept the game thread
// waiting for a processor: a loaded machine gives a slow build as long as it needs.
constexpr auto kPatience = std::chrono::seconds(60);
constexpr int kClickGapMilliseconds = 600;  // no double click, and no button's least interval
constexpr int kSegmentInset = 6;            // of a multi-button's arrows
constexpr int kDragSteps = 4;

// A change needs a frame or two to be seen. The software driver builds its picture in more.
int FramesToSettle() { return g_bSoftDriver ? 8 : 3; }

std::atomic<int> g_frames = 0;
// The screens that frames have shown, in turn, to tell how the game got where a script gave up.
std::mutex g_screens_lock;
std::vector<int> g_screens_seen;
std::atomic<int> g_last_busy_frame = 0;
std::atomic<const Function*> g_errand = nullptr;
// The frames that NextFrames still asks for, and those taken for it.
std::atomic<int> g_frames_to_keep = 0;
std::vector<platform::Frame> g_kept_frames;
DWORD g_last_click = 0;
// What runs after each tick of a match: the script's note, then the network game's own. Game
// thread.
void (*g_note_tick)() = nullptr;
void (*g_network_tick)() = nullptr;

void AfterTick() {
  if (g_note_tick) g_note_tick();
  if (g_network_tick) g_network_tick();
}

// How long the game thread has been ready to run while others ran, from the scheduler's count.
std::chrono::nanoseconds GameThreadKeptWaiting() {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/self/task/%d/schedstat", g_game_thread_id);
  int64_t running = 0, waiting = 0;
  if (std::FILE* file = std::fopen(path, "r")) {
    if (std::fscanf(file, "%" SCNd64 " %" SCNd64, &running, &waiting) != 2) waiting = 0;
    std::fclose(file);
  }
  return std::chrono::nanoseconds(waiting);
}

class Patience {
 public:
  Patience() { Renew(); }

  void Renew() {
    since_ = std::chrono::steady_clock::now();
    kept_waiting_ = GameThreadKeptWaiting();
  }
  bool HasRunOut() const {
    const auto waited = std::chrono::steady_clock::now() - since_;
    return waited > kPatience && waited - (GameThreadKeptWaiting() - kept_waiting_) > kPatience;
  }

 private:
  std::chrono::steady_clock::time_point since_;
  std::chrono::nanoseconds kept_waiting_;
};

std::vector<HWND> AllControls() {
  std::vector<HWND> windows;
  const auto collect = [](HWND window, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
  };
  EnumChildWindows(GRAPH_gethwnd(), collect, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

bool IsPanel(HWND window) {
  char name[32] = "";
  GetClassNameA(window, name, sizeof name);
  return platform::EqualNoCase(name, "KOVBACKGROUND");
}

bool AnyPanelMoves() {
  const ScopedLock lock(FELOCK);
  return std::ranges::any_of(AllControls(), [](HWND window) {
    if (!IsPanel(window)) return false;
    const auto* panel = reinterpret_cast<KOVBACKGROUND*>(GetWindowLongA(window, GWL_USERDATA));
    return panel && panel->animation != PanelAnimation::kStill;
  });
}

void OnFrame() {
  if (const Function* errand = g_errand) {
    (*errand)();
    g_errand = nullptr;
  }
  const bool busy = SCREEN_IsChanging() || FE_InTransition() || FE_CompletionIsPending() ||
                    !FE_IsInteractive() || AnyPanelMoves();
  if (busy) g_last_busy_frame = g_frames + 1;
  if (g_frames_to_keep > 0) {
    g_kept_frames.push_back(platform::ShownFrame());
    --g_frames_to_keep;
  }
  ++g_frames;
  const int screen = SCREEN_GetCurrent();
  const std::scoped_lock lock(g_screens_lock);
  if (g_screens_seen.empty() || g_screens_seen.back() != screen) g_screens_seen.push_back(screen);
}

// FE_Init takes the hook away, so it is put back for every look.
int Frames() {
  FE_SetFrameHook(OnFrame);
  return g_frames;
}

std::string Name(Object object) {
  constexpr const char* kPlaces[] = {"object ", "page object ", "toolbar object "};
  return kPlaces[object.place] + std::to_string(object.index);
}

RECT ClientRectOf(HWND window) {
  RECT rect = {};
  GetWindowRect(window, &rect);
  MapWindowRect(nullptr, GRAPH_gethwnd(), &rect);
  return rect;
}

POINT CentreOf(const RECT& rect) {
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

bool TakesClicks(HWND window) {
  RECT rect;
  return GetWindowRect(window, &rect) && WindowFromPoint(CentreOf(rect)) == window;
}

Object::Place PlaceOf(HWND control) {
  const HWND panel = GetParent(control);
  if (panel == TOOLBAR_GetWindow()) return Object::kOnToolbar;
  const HWND outer = GetParent(panel);
  return IsPanel(outer) && outer != LAYMAN_GetParentFrame() ? Object::kOnPage : Object::kInFront;
}

// How likely it is that the script means this control; 0 when it cannot.
int Likeness(HWND control, Object object) {
  if (IsPanel(control) || !IsWindowVisible(control)) return 0;
  if (GetWindowLongA(control, GWL_ID) != object.index) return 0;
  const Object::Place place = PlaceOf(control);
  const bool in_place = place == object.place;
  if (!in_place && (object.place != Object::kInFront || place != Object::kOnPage)) return 0;
  const bool on_screen_beneath = GetParent(control) == LAYMAN_GetParentFrame();
  return 1 + 4 * IsWindowEnabled(GetParent(control)) + 2 * !on_screen_beneath + in_place;
}

HWND Find(Object object) {
  HWND best = nullptr;
  OnWindowThread([&] {
    int best_likeness = 0;
    for (const HWND window : AllControls()) {
      if (const int likeness = Likeness(window, object); likeness > best_likeness) {
        best = window;
        best_likeness = likeness;
      }
    }
  });
  return best;
}

RECT RectToClick(Object object) {
  WaitUntil(Name(object) + " to take clicks", [&] { return CanClick(object); });
  return RectOf(object);
}

void Approach(POINT point) {
  WaitUntil("the last click to be forgotten",
            [] { return GetTickCount() - g_last_click >= kClickGapMilliseconds; });
  platform::MoveMouse(point.x, point.y);
  platform::WaitUntilMessagesHandled();
}

void FinishClick() {
  platform::WaitUntilMessagesHandled();
  g_last_click = GetTickCount();
  WaitUntilIdle();
}

[[noreturn]] void GiveUp(const std::string& what) {
  std::string seen;
  {
    const std::scoped_lock lock(g_screens_lock);
    for (const int screen : g_screens_seen) seen += " " + std::to_string(screen);
  }
  ADD_FAILURE() << "Gave up waiting for " << what << ", on screen " << SCREEN_GetCurrent()
                << "; the screens shown were" << seen;
  Shot("gave_up");
  ExitProcess(EXIT_FAILURE);
}

// The game's exit destroys static objects, so this touches none of the game's.
[[noreturn]] void AwaitExit(void (*meanwhile)()) {
  for (const Patience patience; !patience.HasRunOut();) {
    if (meanwhile) meanwhile();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  GiveUp("the game to end");
}

}  // namespace

// Patience is renewed by each frame of a match, which is a step on however long the match takes.
void WaitUntil(const std::string& what, const std::function<bool()>& condition) {
  Patience patience;
  uint32_t match_frames = GAME_FramesDrawn();
  while (!condition()) {
    if (const uint32_t frames = GAME_FramesDrawn(); frames != match_frames) {
      match_frames = frames;
      patience.Renew();
    }
    if (patience.HasRunOut()) GiveUp(what);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void WaitForFrames(int count) {
  const int last = Frames() + count;
  WaitUntil("frames", [last] { return Frames() >= last; });
}

// Once the quit screen is chosen no frame is idle any more, and the script goes on to its end.
void WaitUntilIdle() {
  platform::WaitUntilMessagesHandled();
  const int first = Frames();
  WaitUntil("the game to be idle", [first] {
    if (SCREEN_GetCurrent() == kScreenQuit) return g_run->may_end = true;
    const int frames = Frames();
    return frames > first && frames - std::max(first, +g_last_busy_frame) >= FramesToSettle();
  });
}

void WaitForScreen(int id) {
  const auto is_shown = [id] { return SCREEN_GetCurrent() == id; };
  do {
    WaitUntil("screen " + std::to_string(id), is_shown);
    WaitUntilIdle();
  } while (!is_shown());
}

void PlayMatchUntil(int id) {
  // The score at the end of a period, and the quick statistics that follow it.
  static constexpr int kOverPeriodEnds[] = {kScreenEqualScore, kScreenQuickStats};
  int shown = 0;
  const auto either = [&shown, id] {
    shown = SCREEN_GetCurrent();
    return shown == id || std::ranges::find(kOverPeriodEnds, shown) != std::end(kOverPeriodEnds);
  };
  while (true) {
    WaitUntil("the match to go on to screen " + std::to_string(id), either);
    if (shown == id) return WaitForScreen(id);
    WaitForScreen(shown);
    Click(Toolbar(kToolbarNext));
  }
}

void LetTimePass(int milliseconds) { Sleep(milliseconds); }

bool CanClick(Object object) { return TakesClicks(Find(object)); }

HWND WindowOf(Object object) {
  HWND window = nullptr;
  WaitUntil(Name(object) + " to be shown", [&] { return (window = Find(object)) != nullptr; });
  return window;
}

RECT RectOf(Object object) { return ClientRectOf(WindowOf(object)); }

std::string TextOf(Object object) {
  char text[1024] = "";
  GetWindowTextA(WindowOf(object), text, sizeof text);
  return platform::ToUtf8(text);
}

platform::Frame Shot(const std::string& name) {
  platform::Frame frame = platform::ShownFrame();
  if (const char* folder = std::getenv("KOV_SHOTS")) {
    const std::string path = std::string(folder) + "/" + name + g_shot_suffix + ".png";
    SavePng565(path, frame.pixels.data(), frame.width, frame.height);
  }
  return frame;
}

std::vector<platform::Frame> NextFrames(int count) {
  g_kept_frames.clear();
  g_frames_to_keep = count;
  WaitUntil("frames to be shown", [] { return Frames(), g_frames_to_keep == 0; });
  return std::move(g_kept_frames);
}

void Click(Object object) { ClickAt(CentreOf(RectToClick(object))); }

void ClickPrevious(Object multi_button) {
  const RECT rect = RectToClick(multi_button);
  ClickAt({rect.left + kSegmentInset, CentreOf(rect).y});
}

void ClickNext(Object multi_button) {
  const RECT rect = RectToClick(multi_button);
  ClickAt({rect.right - kSegmentInset, CentreOf(rect).y});
}

void PickFromList(Object multi_button, int row) {
  constexpr int kRowHeight = 14;
  Click(multi_button);
  const RECT list = ClientRectOf(LAYMAN_GetPopupWindow());
  ClickAt({list.left + 20, list.top + 10 + kRowHeight * row});
}

void ClickAt(POINT point) {
  Approach(point);
  platform::ClickMouse(point.x, point.y);
  FinishClick();
}

void DoubleClickAt(POINT point) {
  Approach(point);
  platform::ClickMouse(point.x, point.y);
  platform::ClickMouse(point.x, point.y);
  FinishClick();
}

void MoveTo(POINT point) {
  platform::MoveMouse(point.x, point.y);
  WaitUntilIdle();
}

void Drag(POINT from, POINT to) {
  Approach(from);
  platform::PressMouseButton();
  for (int step = 1; step <= kDragSteps; ++step) {
    platform::WaitUntilMessagesHandled();
    platform::MoveMouse(from.x + (to.x - from.x) * step / kDragSteps,
                        from.y + (to.y - from.y) * step / kDragSteps);
  }
  platform::WaitUntilMessagesHandled();
  platform::ReleaseMouseButton();
  FinishClick();
}

void TurnWheel(POINT over, int notches) {
  platform::MoveMouse(over.x, over.y);
  platform::TurnMouseWheel(notches);
  WaitUntilIdle();
}

void Press(int virtual_key) {
  platform::TapKey(platform::KeyOf(virtual_key));
  WaitUntilIdle();
}

void Type(std::string_view utf8) {
  platform::TypeText(platform::FromUtf8(utf8));
  WaitUntilIdle();
}

void Open(int id) {
  OnWindowThread([id] { SCREEN_Set(id); });
  WaitUntilIdle();
}

void OnGameThread(const Function& function) {
  g_errand = &function;
  WaitUntil("the game thread", [] { return Frames(), g_errand == nullptr; });
}

void AfterEachTick(void (*note)()) {
  OnGameThread([note] {
    MatchLoopCalls& calls = GAME_LoopCalls();
    if (calls.network_tick != AfterTick)
      g_network_tick = std::exchange(calls.network_tick, AfterTick);
    g_note_tick = note;
  });
}

void OnWindowThread(const Function& function) {
  const UINT message = RegisterWindowMessageA("KovTestErrand");
  WINMSG_sethandler(message, [](DISPLAY*, HWND, UINT, WPARAM, LPARAM errand, LRESULT*) {
    (*reinterpret_cast<const Function*>(errand))();
    return true;
  });
  SendMessageA(GRAPH_gethwnd(), message, 0, reinterpret_cast<LPARAM>(&function));
}

void CloseWindow() {
  WaitUntil("the window", [] { return g_run->may_end || GRAPH_gethwnd(); });
  EndWith(platform::CloseMainWindow);
}

void PressKeysUntilExit() {
  g_run->may_end = true;
  AwaitExit([] { platform::TapKey(platform::KeyOf(VK_SPACE)); });
}

void EndWith(const Function& action) {
  g_run->may_end = true;
  action();
  AwaitExit(nullptr);
}

}  // namespace player
