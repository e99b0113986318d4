#include "game/frontend/controls/control.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "game/frontend/controls/kinds/panel.h"
#include "game/frontend/drawing/shape_cache.h"
#include "game/state/felock.h"
#include "vaun/display/main_window.h"
#include "vaun/gfx/windows/window.h"

namespace voct {
namespace {

constexpr int kTransparentIndex = 255;
constexpr int kBlendedDepth = 32;

// Never destroyed: the window thread may outlive the program's static objects.
auto& controls = *new std::unordered_map<HWND, Control*>;
auto& destroyed = *new std::vector<Control*>;

thread_local int lock_holds = 0;    // as many as are not given up for a callback
thread_local int lock_nesting = 0;  // all of them

void Free(Control* control) {
  void* block = dynamic_cast<void*>(control);
  control->~Control();
  MEM_free(block);
}

}  // namespace

ControlLock::ControlLock() {
  CRITSECT_enter(FELOCK);
  ++lock_holds;
  ++lock_nesting;
}

ControlLock::~ControlLock() {
  if (--lock_nesting == 0) std::ranges::for_each(std::exchange(destroyed, {}), Free);
  --lock_holds;
  CRITSECT_leave(FELOCK);
}

CallingOut::CallingOut() : holds_(std::exchange(lock_holds, 0)) {
  for (int i = 0; i < holds_; ++i) CRITSECT_leave(FELOCK);
}

CallingOut::~CallingOut() {
  for (int i = 0; i < holds_; ++i) CRITSECT_enter(FELOCK);
  lock_holds = holds_;
}

Control* FindControl(HWND window) {
  const auto found = controls.find(window);
  return found == controls.end() ? nullptr : found->second;
}

RECT AreaOf(HWND window) {
  RECT area;
  GetClientRect(window, &area);
  MapWindowRect(window, GRAPH_gethwnd(), &area);
  return area;
}

std::vector<HWND> ChildrenOf(HWND parent) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    children.push_back(child);
  return children;
}

LRESULT ControlProcedure(HWND window, UINT id, WPARAM wparam, LPARAM lparam) {
  const ControlLock lock;
  if (id == WM_CREATE) {
    static_cast<Control*>(reinterpret_cast<CREATESTRUCTA*>(lparam)->lpCreateParams)->Create(window);
    return 0;
  }
  Control* control = FindControl(window);
  if (!control) return DefWindowProcA(window, id, wparam, lparam);
  if (id == WM_MOUSEMOVE) VOCT_TrackCursor(window, wparam, lparam);
  return control->Handle({id, wparam, lparam});
}

// Life

HWND Control::Open(const char* class_name) {
  head_.surface = nullptr;
  head_.self = nullptr;
  HWND window = nullptr;
  if (Prepare()) {
    head_.width = std::max(head_.width, 0);
    head_.height = std::max(head_.height, 0);
    window = CreateWindowExA(ExtendedStyle(), class_name, Title(), WindowStyle(), head_.x, head_.y,
                             head_.width, head_.height, head_.parent,
                             reinterpret_cast<HMENU>(intptr_t{head_.id}), GetModuleHandleA(nullptr),
                             this);
  }
  if (!head_.self) destroyed.push_back(this);
  return window;
}

void Control::Create(HWND window) {
  head_.self = window;
  controls[window] = this;
  SetWindowLongA(window, GWL_USERDATA, reinterpret_cast<intptr_t>(&head_));

  const Control* parent = FindControl(head_.parent);
  head_.layer = static_cast<int16_t>((parent ? parent->head_.layer : 0) + 1);
  Set(bits_.dirty | bits_.enabled);
  RenewSurface();
  OnCreate();
}

void Control::Destroy() {
  OnDestroy();
  ReleaseOwnCapture();
  DropSurface();
  SetWindowLongA(head_.self, GWL_USERDATA, 0);
  controls.erase(head_.self);
  alive_ = false;
  destroyed.push_back(this);
}

DWORD Control::StyleWaitingForPanel() const {
  const Panel* panel = Find<Panel>(head_.parent);
  const bool shown = panel && panel->animation == PanelAnimation::kStill;
  return Control::WindowStyle() & ~(shown ? 0 : WS_VISIBLE);
}

LRESULT Control::Handle(const Message& message) {
  switch (message.id) {
    case WM_DESTROY: Destroy(); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_WINDOWPOSCHANGED: Place(*reinterpret_cast<WINDOWPOS*>(message.lparam)); return 0;
    case kMsgGetSurface: return reinterpret_cast<LRESULT>(head_.surface);
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(head_.self, &paint);
      RECT area = paint.rcPaint;
      MapWindowRect(head_.self, GRAPH_gethwnd(), &area);
      Paint(area);
      EndPaint(head_.self, &paint);
      return 0;
    }
    case WM_ENABLE:
      Set(bits_.enabled, message.wparam);
      Redraw();
      return 0;
    case WM_SHOWWINDOW:
      Set(bits_.visible, message.wparam);
      Redraw();
      if (!message.wparam) VOCT_EraseControl(head_.self, nullptr);
      return 0;
    case kMsgSetDirty:
      Redraw();
      Set(bits_.dirty, message.wparam);
      return 0;
    default: return PassOn(message);
  }
}

void Control::Set(uint32_t state_bits, bool on) {
  head_.state = on ? head_.state | state_bits : head_.state & ~state_bits;
}

void Control::ReleaseOwnCapture() const {
  if (GetCapture() == head_.self) ReleaseCapture();
}

// Place and surface

void Control::Place(const WINDOWPOS& place) {
  head_.x = place.x;
  head_.y = place.y;
  if (place.cx == head_.width && place.cy == head_.height) return;
  head_.width = place.cx;
  head_.height = place.cy;
  OnResize();
}

// Rendered at once, or the next frame might show the empty surface.
void Control::OnResize() {
  RenewSurface();
  RedrawNow();
}

void Control::Resize(int width, int height) const {
  SetWindowPos(head_.self, nullptr, 0, 0, width, height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
}

void Control::DropSurface() {
  FE_RemoveOwner(head_.self);
  if (!head_.surface) return;
  FETEX_Forget(head_.surface->shape);
  WINDOW_destroy(std::exchange(head_.surface, nullptr));
}

void Control::RenewSurface() {
  DropSurface();
  if (!HasSurface() || head_.width == 0 || head_.height == 0) return;
  const int depth = DrawType() == kDrawBlended ? kBlendedDepth : 0;
  WINDOW* surface = WINDOW_new(head_.width, head_.height, depth, MEM_defaultflags);
  if (!surface) return;
  std::memset(surface->pixels, surface->depth == 8 ? kTransparentIndex : 0,
              surface->offset(0, surface->height));
  head_.surface = surface;
}

SHAPE* Control::Picture() const { return head_.surface ? head_.surface->shape : nullptr; }

// The road of a redraw

void Control::Redraw() {
  Set(bits_.dirty);
  InvalidateRgn(head_.self, nullptr, FALSE);
}

void Control::RedrawNow(const RECT* area) {
  Set(bits_.dirty);
  RedrawWindow(head_.self, area, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOCHILDREN);
}

void Control::RenderIfDirty() {
  if (!Has(bits_.dirty) || !head_.surface) return;
  Render();
  FETEX_Refresh(head_.surface->shape);
  Clear(bits_.dirty);
}

void Control::Paint(const RECT& area) {
  RenderIfDirty();
  Submit(area, DrawType());
}

void Control::Submit(const RECT& clip, FEDRAWTYPE type) const {
  if (!head_.surface) return;
  const Panel* panel = Find<Panel>(head_.parent);
  const RECT area = AreaOf(head_.self);
  FE_DrawShape(area.left, area.top, head_.surface->shape, type, head_.layer, clip.left, clip.top,
               clip.right, clip.bottom, panel ? panel->transition_mask : 0, head_.self);
}

void Control::EraseAndSubmit() const {
  VOCT_EraseControl(head_.self, nullptr);
  Submit(AreaOf(head_.self), DrawType());
}

// Also the kinds that paint opaquely are keyed here.
void Control::Resubmit() {
  Submit(AreaOf(head_.self), DrawType() == kDrawBlended ? kDrawBlended : kDrawKeyed);
}

}  // namespace voct
