// The life that every screen shares. A screen's file holds one Screen, and only what is its own:
//
//   using namespace layouts::standing;  // the objects that data/layouts/standing.txt names
//
//   Screen g_screen({.name = "standing", .next_screen = STANDING_NextScreen});
//
//   void STANDING_Enter() {
//     g_screen.Load();
//     LAYMAN_CreateBanner(g_screen, kTitle);
//     g_screen.AddToolbar();
//     g_screen.Show();
//   }
//
// An entry runs on the game thread, and every callback on the window thread.
#pragma once

#include <atomic>
#include <initializer_list>

#include "game/frontend/controls/controls.h"
#include "game/frontend/layout/create.h"
#include "game/frontend/layout/objects.h"
#include "game/frontend/layout/toolbar.h"
#include "game/frontend/transition.h"

enum class ScreenShape {
  kFull,     // takes the place of the screen before it
  kOverlay,  // a screen of its own, over the frozen one that it returns to
  kPopup,    // a dialog within a screen
};

// How a screen was left. Any other choice is one of its own buttons.
enum ScreenChoice : int {
  kChoiceTarget = -1,  // a screen from one of the toolbar's menus
  kChoiceBack = kToolbarBack,
  kChoiceNext = kToolbarNext,
};

// All but the name may be left out.
struct ScreenPlan {
  const char* name;             // of NAME.lay and NAME.csv
  const char* texts = nullptr;  // of the text table, where that differs
  ScreenShape shape = ScreenShape::kFull;

  // The screen has arrived and is enabled.
  void (*on_shown)() = nullptr;
  // From then until it begins to leave: every posted message, and every option that has been set.
  GLOBALMSGCALLBACK on_message = nullptr;
  void (*on_option)(int option) = nullptr;

  // An overlay leaves by itself when the network session is lost.
  int cancel_choice = kChoiceBack;
  WipeType cancel_wipe = kWipeCut;

  // It has gone from sight, but its controls and texts are still there: keep or undo the edits, and
  // release whatever else the entry took.
  void (*on_exit)(int choice) = nullptr;
  // Asked once it has been freed, except for kChoiceTarget. Without this it is the previous screen.
  int (*next_screen)(int choice) = nullptr;
  // A pop-up's screen goes on from here instead.
  void (*on_closed)(int choice) = nullptr;
};

class Screen {
 public:
  constexpr explicit Screen(const ScreenPlan& plan) : plan_(plan) {}

  // A screen stands for its layout in the layout manager's calls. Null while it is not built.
  operator lminst*() const { return layout_; }
  bool IsBuilt() const { return layout_ != nullptr; }
  bool IsLeaving() const { return leaving_; }

  // Loads the layout, or another in its place, and the texts; and creates the layout's lines.
  void Load(const char* layout = nullptr);

  // Without `on_button`, back and next leave with their choice. Without `on_target` the menus lead
  // to LeaveFor.
  void AddToolbar(void (*on_button)(int choice) = nullptr, ToolbarMenuCallback on_target = nullptr);

  // Brings the screen in, with the wipe of its shape unless told otherwise. It then enables itself.
  void Show();
  void Show(WipeType wipe, uint32_t mask = 0);
  // For the entry of a screen that is still built, as it is after an overlay: listens again.
  void Resume();

  // Takes the screen out, frees it and goes on. Only the first call counts, and none while an
  // overlay covers it.
  void Leave(int choice);
  void Leave(int choice, WipeType wipe, uint32_t mask = 0);
  // The same after a yes to the question of these two text keys.
  void AskAndLeave(const char* key1, const char* key2, int choice, WipeType wipe);
  // For a screen of a toolbar's menu. It asks first when that would end a league.
  void LeaveFor(int screen);

  // Several controls at a time, with the layout's captions.
  void CreateTexts(std::initializer_list<int> objects, TextCallback notify = nullptr) const;
  void CreateButtons(std::initializer_list<int> objects, ButtonCallback notify) const;
  void SetEnabled(std::initializer_list<int> objects, bool enabled) const;
  void SetVisible(std::initializer_list<int> objects, bool visible) const;

 private:
  bool IsFull() const { return plan_.shape == ScreenShape::kFull; }
  uint32_t Mode() const { return IsFull() ? kLayoutScreen : kLayoutPopup; }
  void Free();
  void GoOn(int choice) const;

  static void OnShown(intptr_t screen);
  static void OnGone(intptr_t screen);
  static void OnMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static void OnToolbarButton(KOVBUTTONDATA* button, int code);

  const ScreenPlan plan_;
  std::atomic<lminst*> layout_ = nullptr;
  std::atomic<bool> leaving_ = false;
  bool has_toolbar_ = false;
  void (*on_toolbar_button_)(int choice) = nullptr;
  int choice_ = kChoiceBack;
  int target_ = 0;
};

// What going from a league to game set-up undoes: the league fills it at start-up, since it stands
// above the front end. Runs under FELOCK on the window thread.
void FE_SetLeagueExit(void (*leave)());

// Whether a question or a pop-up is open over the screen.
bool SCREEN_IsAsking();

// These make a control's callback of a function that only wants to know which object it was:
// Clicked<OnButton> for buttons, Pressed<OnLabel> for texts and check boxes.

template <void (*Handler)(int object), typename Record>
void Clicked(Record* control, int code) {
  if (code == BM_CLICK) Handler(control->id);
}

template <void (*Handler)(int object), typename Record>
void Pressed(Record* control, int code) {
  if (code == WM_LBUTTONDOWN) Handler(control->id);
}
