// Controls on a real main window with Controls.dll, and a clock that only the test moves.
#pragma once

#include <gmock/gmock.h>

#include <mutex>
#include <utility>
#include <vector>

#include "game/frontend/controls/controls.h"
#include "game/frontend/controls/hooks.h"
#include "game/frontend/frame.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/player_input.h"
#include "platform/window.h"
#include "support/game_fixture.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/display/main_window.h"
#include "vaun/texture/render_state.h"

// Numbers that the window thread notes for the test.
class Log {
 public:
  void Add(int value) {
    std::scoped_lock lock(mutex_);
    values_.push_back(value);
  }

  std::vector<int> Take() {
    EXPECT_TRUE(platform::WaitUntilMessagesHandled());
    std::scoped_lock lock(mutex_);
    return std::exchange(values_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<int> values_;
};

inline Log notices;
inline Log sounds;
constexpr int kLoopStarted = -1;

template <typename Record>
void Notice(Record*, int code) {
  notices.Add(code);
}

class ControlsTest : public GameTest {
 protected:
  ControlsTest() {
    static constexpr VOCTSOUNDHOOKS kListener = {[](int sample) { sounds.Add(sample); },
                                                 [] { sounds.Add(kLoopStarted); }, [] {}};
    DISPLAYINFO.depth = 16;
    g_bSoftDriver = true;
    GRAPH_initwindow(kFrontEndWidth, kFrontEndHeight, false);
    FE_Start();
    VOCT_InitControls();
    VOCT_SetSoundHooks(&kListener);
    FE_SetInteractive(true, 0, false);
    platform::SetClockSpeed(0);
    panel = MakePanel(VOPANELSTYLE_STOCK, {0, 0, kFrontEndWidth, kFrontEndHeight});
    platform::MoveMouse(630, 470);
    notices.Take();
    sounds.Take();
  }

  ~ControlsTest() override {
    platform::SetClockSpeed(1);
    VOCT_SetGlobalMsgCallback(nullptr);
    VOCT_ReleaseControls();
    FE_SetInteractive(true, 0, false);
    FE_Stop();
    GRAPH_closewindow();
  }

  static void Settle() { EXPECT_TRUE(platform::WaitUntilMessagesHandled()); }

  // Lets time pass, in as many steps.
  static void Pass(int milliseconds, int steps = 1) {
    Settle();
    for (int step = 0; step < steps; ++step) {
      platform::StepClock(milliseconds);
      Settle();
    }
  }

  static void Drag(POINT from, POINT to,
                   platform::MouseButton button = platform::MouseButton::kLeft) {
    platform::MoveMouse(from.x, from.y);
    platform::PressMouseButton(button);
    Settle();
    platform::MoveMouse(to.x, to.y);
    platform::ReleaseMouseButton(button);
    Settle();
  }

  static void Click(int x, int y) { Drag({x, y}, {x, y}); }
  static void Tap(int virtual_key) { platform::TapKey(platform::KeyOf(virtual_key)); }

  template <typename Record>
  Record Describe(uint32_t style, RECT place) const {
    Record record = {};
    record.parent = panel;
    record.style = style;
    record.x = place.left;
    record.y = place.top;
    record.width = place.width();
    record.height = place.height();
    if constexpr (requires { record.font; }) record.font = kFontRegular;
    if constexpr (requires { record.notify = Notice<Record>; }) record.notify = Notice<Record>;
    return record;
  }

  HWND MakePanel(uint32_t style, RECT place, HWND owner = nullptr) const {
    auto record = Describe<KOVBACKGROUND>(style, place);
    record.owner = owner;
    return VOCT_CreatePanel(&record);
  }

  // A copy of a control's record, once all input has been dealt with.
  template <typename Record>
  static Record RecordOf(HWND window) {
    Settle();
    const ScopedLock lock(FELOCK);
    return *reinterpret_cast<Record*>(GetWindowLongA(window, GWL_USERDATA));
  }

  static LRESULT Ask(HWND window, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
    Settle();
    return SendMessageA(window, message, wparam, lparam);
  }

  static std::string TextOf(HWND window) {
    char text[64] = "";
    Ask(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
  }

  HWND panel = nullptr;
};
