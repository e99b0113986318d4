#include "game/frontend/controls/kinds/panel.h"

#include <algorithm>

#include "game/base/screen.h"
#include "game/frontend/controls/kinds/kinds.h"
#include "game/frontend/display_mode.h"
#include "game/frontend/drawing/shape_cache.h"
#include "game/frontend/layout/layout.h"
#include "game/frontend/layout/lists.h"
#include "game/frontend/layout/toolbar.h"
#include "game/frontend/transition.h"
#include "game/state/screen_id.h"
#include "vaun/core/timing/timer.h"
#include "vaun/display/main_window.h"
#include "vaun/gfx/pixels/pixel_format.h"
#include "vaun/gfx/windows/window.h"

namespace voct {
namespace {

constexpr uint32_t kLists = VOPANELSTYLE_DROPDOWNLIST | VOPANELSTYLE_POPUPLIST;
constexpr uint32_t kModal = kLists | VOPANELSTYLE_MODAL;
constexpr uint32_t kPictured = kLists | VOPANELSTYLE_STOCK;
constexpr uint32_t kRendered = kPictured | VOPANELSTYLE_BLANK;
constexpr uint32_t kOpensSideways =
    VOPANELSTYLE_OPENLEFT | VOPANELSTYLE_OPENRIGHT | VOPANELSTYLE_OPENHORIZONTALLY;
constexpr uint32_t kAnimated =
    kOpensSideways | VOPANELSTYLE_OPENDOWN | VOPANELSTYLE_OPENUP | VOPANELSTYLE_OPENVERTICALLY;

enum Layer : int16_t { kFrameLayer = 1, kListLayer = 3, kDialogLayer = 4, kDialogListLayer = 7 };

constexpr uintptr_t kAnimationTimer = 7;
constexpr UINT kAnimationMilliseconds = 8;
constexpr uint32_t kLeastTicks = 8;  // a step waits for more than these
constexpr uint32_t kPixelsPerTick = 10;
constexpr uint32_t kMostTicks = 10'000;

LIST4 panels;
uint32_t animation_clock;

// A panel's extent along one axis, and the edge from which it opens.
struct Extent {
  int start;
  int size;

  bool operator==(const Extent&) const = default;
};
enum class Anchor { kNone, kStart, kEnd, kMiddle };

Anchor HorizontalAnchor(uint32_t style) {
  if (style & VOPANELSTYLE_OPENLEFT) return Anchor::kEnd;
  if (style & VOPANELSTYLE_OPENRIGHT) return Anchor::kStart;
  return style & VOPANELSTYLE_OPENHORIZONTALLY ? Anchor::kMiddle : Anchor::kNone;
}

Anchor VerticalAnchor(uint32_t style) {
  if (style & VOPANELSTYLE_OPENUP) return Anchor::kEnd;
  if (style & VOPANELSTYLE_OPENDOWN) return Anchor::kStart;
  return style & VOPANELSTYLE_OPENVERTICALLY ? Anchor::kMiddle : Anchor::kNone;
}

// The part of `full` that shows when it has opened to `size`.
Extent Opened(Extent full, Anchor anchor, int size) {
  if (anchor == Anchor::kNone || size >= full.size) return full;
  size = std::max(size, 0);
  if (anchor == Anchor::kStart) return {full.start, size};
  if (anchor == Anchor::kEnd) return {full.start + full.size - size, size};
  return {full.start + full.size / 2 - size / 2, size / 2 * 2};
}

// Each moving edge goes `step` pixels outwards.
Extent Grown(Extent full, Anchor anchor, int size, int step) {
  return Opened(full, anchor, size + (anchor == Anchor::kMiddle ? 2 * step : step));
}

void MoveQuietly(HWND window, Extent across, Extent down) {
  SetWindowPos(window, nullptr, across.start, down.start, across.size, down.size,
               SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOCOPYBITS);
}

void RedrawFamily(HWND window) {
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CommandToolbar(ToolbarCommand command) {
  if (TOOLBAR_GetWindow()) TOOLBAR_Command(command, kToolbarWindowBit);
}

void RestoreBackground(const RECT& area) {
  FE_RestoreBackgroundRect(area.left, area.top, area.right, area.bottom);
}

FEDRAWTYPE GradientType(uint32_t style, uint32_t bevelled_styles) {
  if (style & VOPANELSTYLE_TITLESTRIP) return kDrawTitledGradient;
  const bool bevelled = (style & bevelled_styles) && !(style & VOPANELSTYLE_NOBEVEL);
  return bevelled ? kDrawBevelledGradient : kDrawGradient;
}

}  // namespace

Control* MakePanel(const char* tag, const void* descriptor) { return Make<Panel>(tag, descriptor); }

Panel::Panel(const KOVBACKGROUND& descriptor)
    : ControlOf(descriptor, {VOPANELSTATE_DIRTY, VOPANELSTATE_VISIBLE, VOPANELSTATE_ENABLED}) {
  parent = GRAPH_gethwnd();
  texture = {texture.folder, texture.file};
  animation = PanelAnimation::kStill;
}

Panel::~Panel() { CloseArt(texture); }

std::vector<HWND> Panel::All() {
  std::vector<HWND> windows;
  for (const PANELNODE* each : Items4<PANELNODE>(panels)) windows.push_back(each->window);
  return windows;
}

bool Panel::IsModal() const { return Styled(kModal); }

Sound Panel::ListSound() const {
  return Styled(VOPANELSTYLE_POPUPLIST) ? Sound::kPopupList : Sound::kSelect;
}

// Life

bool Panel::Prepare() {
  if (!Styled(VOPANELSTYLE_TEXTURED)) return true;
  if (!OpenArt(texture, "miscfe", 0)) return false;
  width = texture.shape->width;
  height = texture.shape->height;
  return true;
}

DWORD Panel::WindowStyle() const { return Control::WindowStyle() | WS_CLIPCHILDREN; }

DWORD Panel::ExtendedStyle() const {
  DWORD extended = Control::ExtendedStyle();
  if (Styled(VOPANELSTYLE_SEETHROUGHWINDOW)) extended |= WS_EX_TRANSPARENT;
  if (Styled(kRendered | kModal)) extended |= WS_EX_TOPMOST | WS_EX_TRANSPARENT;
  return extended;
}

void Panel::OnCreate() {
  layer = kFrameLayer;
  if (Styled(kLists)) layer = HasOwnerBesideFrame() ? kDialogListLayer : kListLayer;
  if (Styled(VOPANELSTYLE_MODAL)) layer = kDialogLayer;

  if (IsModal()) {
    DisableOthers();
    BringWindowToTop(self);
  }
  if (surface) {
    Set(VOPANELSTATE_VISIBLE);
    Render();
  }
  if (Styled(kAnimated)) StartOpening();

  node.window = self;
  node.style = style;
  l4add(&panels, &node);
}

void Panel::OnDestroy() {
  l4remove(&panels, &node);
  if (IsModal()) EnableOthers();
  if (Styled(kLists)) {
    const CallingOut unlocked;
    LAYMAN_OnPopupDestroyed();
  }
  if (texture.shape) FETEX_Forget(texture.shape);
}

LRESULT Panel::Handle(const Message& message) {
  switch (message.id) {
    case WM_SETCURSOR: return 1;
    case WM_TIMER:
      if (VOCT_IsAppActive()) AnimateAll();
      return 0;
    case WM_CLOSE:
      if (!Styled(kAnimated)) break;
      StartAnimation(PanelAnimation::kClosing);
      return 0;
    case WM_ENABLE:
    case WM_SHOWWINDOW:
      Control::Handle(message);
      RedrawFamily(self);
      return 0;
    case kMsgSubmitPanelRect: SubmitPart(*reinterpret_cast<const RECT*>(message.lparam)); break;
  }
  return ControlOf::Handle(message);
}

// Modal panels

bool Panel::HasOwnerBesideFrame() const { return owner && owner != LAYMAN_GetParentFrame(); }

void Panel::DisableOthers() {
  const HWND frame = LAYMAN_GetParentFrame();
  Set(VOPANELSTATE_FRAMEWASENABLED, IsWindowEnabled(frame));
  Set(VOPANELSTATE_TOOLBARWASENABLED, IsWindowEnabled(TOOLBAR_GetWindow()));
  if (HasOwnerBesideFrame() && !Styled(VOPANELSTYLE_POPUPLIST)) {
    EnableWindow(owner, FALSE);
    return;
  }
  EnableWindow(frame, FALSE);
  CommandToolbar(kToolbarDisable);
}

void Panel::EnableOthers() const {
  if (HasOwnerBesideFrame()) {
    EnableWindow(owner, TRUE);
    if (!Styled(VOPANELSTYLE_POPUPLIST)) return;
  }
  if (Has(VOPANELSTATE_FRAMEWASENABLED)) EnableWindow(LAYMAN_GetParentFrame(), TRUE);
  if (Has(VOPANELSTATE_TOOLBARWASENABLED)) CommandToolbar(kToolbarEnable);
}

// Opening and closing

void Panel::StartOpening() {
  Play(ListSound());
  target_x = x;
  target_y = y;
  target_width = width;
  target_height = height;

  // Opening from the middle upwards and downwards gives way to any sideways opening.
  Anchor vertical = VerticalAnchor(style);
  if (vertical == Anchor::kMiddle && Styled(kOpensSideways)) vertical = Anchor::kNone;
  MoveQuietly(self, Opened({x, width}, HorizontalAnchor(style), 0),
              Opened({y, height}, vertical, 0));

  FE_RequestRedraw();
  RedrawFamily(parent);
  StartAnimation(PanelAnimation::kOpening);
}

void Panel::StartAnimation(PanelAnimation direction) {
  animation = direction;
  animation_clock = TIMER_ticks();
  SetTimer(self, kAnimationTimer, kAnimationMilliseconds, nullptr);
}

// The clock is shared, so whichever panel's timer comes first moves them all.
void Panel::AnimateAll() {
  const uint32_t elapsed = TIMER_ticks() - animation_clock;
  if (elapsed <= kLeastTicks) return;
  const uint32_t ticks = elapsed / 2 * 2;
  animation_clock += ticks;

  for (HWND window : All()) {
    Panel* panel = Find<Panel>(window);
    if (panel && panel->animation != PanelAnimation::kStill)
      panel->Animate(static_cast<int>(std::min(ticks, kMostTicks) * kPixelsPerTick));
  }
}

void Panel::Animate(int step) {
  FE_RequestRedraw();
  InvalidateRect(parent, nullptr, FALSE);

  const bool opening = animation == PanelAnimation::kOpening;
  const Extent full_across = {target_x, target_width};
  const Extent full_down = {target_y, target_height};
  const Extent across = Grown(full_across, HorizontalAnchor(style), width, opening ? step : -step);
  const Extent down = Grown(full_down, VerticalAnchor(style), height, opening ? step : -step);
  MoveQuietly(self, across, down);

  if (opening && across == full_across && down == full_down) {
    animation = PanelAnimation::kStill;
    KillTimer(self, kAnimationTimer);
    VOCT_EnableChildren(self, nullptr);
    VOCT_ShowChildren(self, nullptr);
  } else if (!opening && (across.size == 0 || down.size == 0)) {
    animation = PanelAnimation::kClosed;
    FinishClosing();
  }
}

// A pop-up list gives the screen back, unless it lay in a dialog, or its callbacks have opened one
// or begun to leave.
void Panel::FinishClosing() const {
  DestroyWindow(self);
  const auto is_modal = [](HWND window) { return Find<Panel>(window)->IsModal(); };
  if (!Styled(VOPANELSTYLE_POPUPLIST) || std::ranges::any_of(All(), is_modal) || FE_InTransition())
    return;
  EnableWindow(LAYMAN_GetParentFrame(), TRUE);
  CommandToolbar(kToolbarEnable);
}

// Pictures

bool Panel::HasSurface() const { return Styled(kRendered); }

FEDRAWTYPE Panel::DrawType() const {
  const FEDRAWTYPE type = GradientType(style, kRendered);
  if (type != kDrawGradient || !Styled(VOPANELSTYLE_TRANSPARENT)) return type;
  const int screen = SCREEN_GetCurrent();
  return screen == kScreenGameIntro || screen == kScreenSecondIntro ? kDrawKeyed : type;
}

void Panel::Render() { VOCT_Controls().RenderBackground(this); }

SHAPE* Panel::Backdrop() const {
  return HasSurface() && !Styled(VOPANELSTYLE_TRANSPARENT) ? Control::Picture() : texture.shape;
}

SHAPE* Panel::Picture() const { return Styled(VOPANELSTYLE_TRANSPARENT) ? nullptr : Backdrop(); }

void Panel::SubmitShape(SHAPE* shape, FEDRAWTYPE type, const RECT& clip) const {
  const RECT area = AreaOf(self);
  FE_DrawShape(area.left, area.top, shape, type, layer, clip.left, clip.top, clip.right,
               clip.bottom, transition_mask, self);
}

void Panel::SubmitBackdrop(const RECT& clip) const {
  if (SHAPE* backdrop = Backdrop())
    SubmitShape(backdrop, DrawType(), clip);
  else if (!Styled(VOPANELSTYLE_TRANSPARENT))
    RestoreBackground(AreaOf(self));
}

void Panel::Paint(const RECT& area) {
  RenderIfDirty();
  SubmitBackdrop(area);
}

void Panel::Resubmit() { SubmitBackdrop(AreaOf(self)); }

void Panel::SubmitPart(RECT part) const {
  if (Styled(VOPANELSTYLE_TRANSPARENT)) return;
  MapWindowRect(self, parent, &part);
  if (texture.shape)
    SubmitShape(texture.shape, DrawType(), part);
  else if (Styled(VOPANELSTYLE_STOCK) && surface)
    SubmitShape(surface->shape, DrawType(), part);
  else
    RestoreBackground(AreaOf(self));
}

// A main frame's ground of 32 bits lets the match or the scene behind show through. Drawn as
// quads it goes whole with the frame in every frame, so a control's part of it would darken that
// part twice; drawn in two dimensions, it is laid again under the control.
bool Panel::HasSeeThroughGround() const {
  return Styled(VOPANELSTYLE_TRANSPARENT) && texture.shape && texture.shape->type == kShape32Bit;
}

void Panel::Erase(const RECT& area) const {
  if (HasSeeThroughGround() && FE_DrawsIn3D()) return;
  if (SHAPE* backdrop = Backdrop())
    SubmitShape(backdrop, GradientType(style, kPictured), area);
  else
    RestoreBackground(area);
}

void Panel::SubmitLooseTexture(const RECT& area) const {
  if (!Styled(VOPANELSTYLE_TRANSPARENT) || !texture.shape) return;
  if (!HasSeeThroughGround()) return SubmitShape(texture.shape, kDrawKeyed, area);
  if (!FE_DrawsIn3D()) SubmitShape(texture.shape, DrawType(), area);
}

}  // namespace voct
