#include "game/frontend/screen/skeleton.h"

#include <string>
#include <utility>

#include "game/base/game_mode.h"
#include "game/base/text_table.h"
#include "game/frontend/frame.h"
#include "game/frontend/layout/lists.h"
#include "game/frontend/layout/popup.h"
#include "game/frontend/screen_switch.h"
#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "vaun/core/diagnostics/error.h"

namespace {

// The framework's callbacks carry no screen, and there is only ever one of each of these.
std::atomic<Screen*> g_listener;
std::atomic<Screen*> g_toolbarOwner;
std::atomic<int> g_openPopups;

struct Departure {
  Screen* screen;
  int choice;
  WipeType wipe;
};
Departure g_asked;

void OnAnswer(int answer) {
  if (answer == kPopupYes) g_asked.screen->Leave(g_asked.choice, g_asked.wipe);
}

void (*g_leaveLeague)() = nullptr;

void LeaveLeague() {
  if (!g_leaveLeague) return;
  const ScopedLock lock(FELOCK);
  g_leaveLeague();
}

void LeaveForTarget(int screen) { g_toolbarOwner.load()->LeaveFor(screen); }

}  // namespace

void Screen::Load(const char* layout) {
  if (plan_.shape == ScreenShape::kPopup) {
    ++g_openPopups;
    FE_FreezeScreen();
  }
  const std::string file = std::string(layout ? layout : plan_.name) + ".lay";
  leaving_ = false;
  layout_ = LAYMAN_Load(file.c_str(), Mode());
  if (!IsBuilt()) ERROR_abort("Screen::Load - unable to load %s\n", file.c_str());
  // Nothing can be clicked on a screen that is half built.
  LAYMAN_DisableLayout(layout_);

  if (!IsFull()) TEXT_PushLocal();
  TEXT_LoadLocal((std::string(plan_.texts ? plan_.texts : plan_.name) + ".csv").c_str());
  LAYMAN_CreateAllLines(layout_);
}

void Screen::AddToolbar(void (*on_button)(int), ToolbarMenuCallback on_target) {
  has_toolbar_ = true;
  on_toolbar_button_ = on_button;
  g_toolbarOwner = this;
  TOOLBAR_Load();
  TOOLBAR_Setup(OnToolbarButton, nullptr, on_target ? on_target : LeaveForTarget);
}

void Screen::OnToolbarButton(KOVBUTTONDATA* button, int code) {
  Screen* screen = g_toolbarOwner;
  if (code != BM_CLICK || !screen || screen->leaving_) return;
  if (screen->on_toolbar_button_) return screen->on_toolbar_button_(button->id);
  screen->Leave(button->id);
}

void Screen::Show() { Show(IsFull() ? kWipeInFromRight : kWipeInZoom); }

void Screen::Show(WipeType wipe, uint32_t mask) {
  LAYMAN_DisableLayout(layout_);
  FE_StartTransitionIn(OnShown, reinterpret_cast<intptr_t>(this), wipe, mask ? mask : Mode());
}

void Screen::OnShown(intptr_t argument) {
  Screen& screen = *reinterpret_cast<Screen*>(argument);
  if (screen.leaving_) return;
  LAYMAN_EnableLayout(screen);
  screen.Resume();
  if (screen.plan_.on_shown) screen.plan_.on_shown();
}

void Screen::Resume() {
  if (leaving_ || plan_.shape == ScreenShape::kPopup) return;
  g_listener = this;
  VOCT_SetGlobalMsgCallback(OnMessage);
}

void Screen::OnMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  Screen* screen = g_listener;
  if (!screen || screen->leaving_) return;
  const ScreenPlan& plan = screen->plan_;
  if (message == kMsgConnectionLost && plan.shape == ScreenShape::kOverlay && !SCREEN_IsAsking())
    return screen->Leave(plan.cancel_choice, plan.cancel_wipe);
  if (message == kMsgOptionChanged && plan.on_option) plan.on_option(static_cast<int>(wparam));
  if (plan.on_message) plan.on_message(window, message, wparam, lparam);
}

void Screen::Leave(int choice) {
  if (!IsFull()) return Leave(choice, kWipeOutZoom);
  if (choice == kChoiceBack) return Leave(choice, kWipeOutToRight);
  Leave(choice, choice == kChoiceNext || choice == kChoiceTarget ? kWipeOutToLeft : kWipeOutToTop);
}

void Screen::Leave(int choice, WipeType wipe, uint32_t mask) {
  const bool covered = IsFull() && SCREEN_IsOverlay(SCREEN_GetCurrent());
  if (!IsBuilt() || covered || leaving_.exchange(true)) return;
  LAYMAN_AbandonPopup();
  choice_ = choice;
  LAYMAN_DisableLayout(layout_);
  FE_StartTransitionOut(OnGone, reinterpret_cast<intptr_t>(this), wipe, mask ? mask : Mode());
}

void Screen::AskAndLeave(const char* key1, const char* key2, int choice, WipeType wipe) {
  if (leaving_ || POPUP_IsOpen()) return;
  g_asked = {this, choice, wipe};
  POPUP_Show(kPopupYesNo, /*fade=*/true, OnAnswer, 2, TEXT_Get(key1), TEXT_Get(key2));
}

void Screen::LeaveFor(int screen) {
  if (leaving_ || screen == SCREEN_GetCurrent()) return;
  target_ = screen;
  if (screen != kScreenGameSetup || g_bInMatch || !GAMEMODE_IsLeague()) return Leave(kChoiceTarget);
  AskAndLeave("GLOBALTXT_EXITTOGAMESETUP1", "GLOBALTXT_EXITTOGAMESETUP2", kChoiceTarget,
              kWipeOutToLeft);
}

void Screen::OnGone(intptr_t argument) {
  Screen& screen = *reinterpret_cast<Screen*>(argument);
  if (screen.plan_.on_exit) screen.plan_.on_exit(screen.choice_);
  screen.Free();
  screen.GoOn(screen.choice_);
}

// The controls go before the texts that they point to.
void Screen::Free() {
  if (plan_.shape == ScreenShape::kPopup) {
    --g_openPopups;
  } else {
    g_listener = nullptr;
    VOCT_SetGlobalMsgCallback(nullptr);
  }
  LAYMAN_Free(layout_.exchange(nullptr));
  if (std::exchange(has_toolbar_, false)) {
    TOOLBAR_Free();
    g_toolbarOwner = nullptr;
  }
  TEXT_PurgeLocal();
  if (IsFull()) return;
  TEXT_PopLocal();
  FE_UnfreezeScreen();
}

void Screen::GoOn(int choice) const {
  if (plan_.shape == ScreenShape::kPopup) {
    if (plan_.on_closed) plan_.on_closed(choice);
  } else if (choice == kChoiceTarget) {
    if (target_ == kScreenGameSetup && !feglobal.exhibitiononly) LeaveLeague();
    SCREEN_Set(target_);
  } else {
    SCREEN_Set(plan_.next_screen ? plan_.next_screen(choice) : SCREEN_GetPrevious());
  }
}

void Screen::CreateTexts(std::initializer_list<int> objects, TextCallback notify) const {
  for (const int object : objects) LAYMAN_CreateText(layout_, object, nullptr, 0, nullptr, notify);
}

void Screen::CreateButtons(std::initializer_list<int> objects, ButtonCallback notify) const {
  for (const int object : objects) LAYMAN_CreateButton(layout_, object, nullptr, nullptr, notify);
}

void Screen::SetEnabled(std::initializer_list<int> objects, bool enabled) const {
  for (const int object : objects) (enabled ? LAYMAN_Enable : LAYMAN_Disable)(layout_, object);
}

void Screen::SetVisible(std::initializer_list<int> objects, bool visible) const {
  for (const int object : objects) (visible ? LAYMAN_Show : LAYMAN_Hide)(layout_, object);
}

void FE_SetLeagueExit(void (*leave)()) { g_leaveLeague = leave; }

bool SCREEN_IsAsking() { return POPUP_IsOpen() || g_openPopups > 0; }
