// Small operations on any control's window.

#include "game/frontend/controls/key_reflectors.h"
#include "game/frontend/controls/kinds/panel.h"
#include "game/state/felock.h"
#include "vaun/display/main_window.h"

using namespace voct;

namespace {

void ApplyToChildren(HWND parent, HWND except, BOOL (*apply)(HWND, int), int value) {
  for (HWND child : ChildrenOf(parent))
    if (child != except) apply(child, value);
}

}  // namespace

int VOCT_GetPanelCount() {
  const ScopedLock lock(FELOCK);
  return static_cast<int>(Panel::All().size());
}

SHAPE* VOCT_GetBackgroundShape(HWND window) {
  const ScopedLock lock(FELOCK);
  const Control* control = FindControl(window);
  return control ? control->Picture() : nullptr;
}

WINDOW* VOCT_GetControlWindow(HWND window) {
  const ScopedLock lock(FELOCK);
  const Control* control = FindControl(window);
  return control ? control->head().surface : nullptr;
}

bool VOCT_GetWindowRect(HWND window, int* x, int* y, int* width, int* height) {
  RECT area;
  if (!GetClientRect(window, &area)) return false;
  const HWND parent = GetParent(window);
  MapWindowRect(window, parent ? parent : GRAPH_gethwnd(), &area);
  if (x) *x = area.left;
  if (y) *y = area.top;
  if (width) *width = area.width();
  if (height) *height = area.height();
  return true;
}

void VOCT_MoveControl(HWND window, int x, int y) {
  SetWindowPos(window, nullptr, x, y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOCOPYBITS);
}

void VOCT_ShowChildren(HWND parent, HWND except) {
  ApplyToChildren(parent, except, ShowWindow, SW_SHOW);
}

void VOCT_HideChildren(HWND parent, HWND except) {
  ApplyToChildren(parent, except, ShowWindow, SW_HIDE);
}

void VOCT_EnableChildren(HWND parent, HWND except) {
  ApplyToChildren(parent, except, EnableWindow, TRUE);
}

void VOCT_DisableChildren(HWND parent, HWND except) {
  ApplyToChildren(parent, except, EnableWindow, FALSE);
}

void VOCT_EraseControl(HWND window, const RECT* area) {
  const ScopedLock lock(FELOCK);
  if (const Panel* panel = Find<Panel>(GetParent(window)))
    panel->Erase(area ? *area : AreaOf(window));
}

void VOCT_UnreflectKeys(HWND window) { USERINPUT_RemoveKeyReflectors(window, 0, 0); }
