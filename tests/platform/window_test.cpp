#include "platform/window.h"

#include <gmock/gmock.h>

#include <functional>
#include <future>
#include <map>
#include <thread>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/message_queue.h"
#include "platform/mouse.h"
#include "platform/player_input.h"

using namespace platform;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

namespace {

struct Heard {
  HWND window;
  UINT message;
  WPARAM wparam = 0;
  LPARAM lparam = 0;

  bool operator==(const Heard&) const = default;
};

void PrintTo(const Heard& heard, std::ostream* out) {
  *out << heard.window << ' ' << heard.message << std::hex << " 0x" << heard.wparam << " 0x"
       << heard.lparam << std::dec;
}

// The test's own thread is the window thread.
class Windows : public testing::Test {
 protected:
  Windows() {
    SetClockSpeed(0);
    const WNDCLASSA plain = {0, Procedure, nullptr, "Plain"};
    const WNDCLASSA double_clicks = {CS_DBLCLKS, Procedure, nullptr, "Double"};
    RegisterClassA(&plain);
    RegisterClassA(&double_clicks);
    main = CreateWindowExA(0, "PLAIN", "Main", WS_VISIBLE, 100, 50, 640, 480, nullptr, nullptr,
                           nullptr, nullptr);
    Pump();
  }

  ~Windows() override {
    answers.clear();
    DestroyWindow(main);
    SetClockSpeed(1);
  }

  static LRESULT Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    Heard entry = {window, message, wparam, lparam};
    if (message == WM_CREATE) entry.lparam = 0;
    if (message == WM_PAINT) {
      PAINTSTRUCT paint;
      BeginPaint(window, &paint);
      entry = Painted(window, paint.rcPaint);
    }
    heard.push_back(entry);
    if (answers.contains(message)) return answers[message](window);
    return DefWindowProcA(window, message, wparam, lparam);
  }

  static Heard Painted(HWND window, RECT area) {
    return {window, WM_PAINT, MAKEWPARAM(area.left, area.top), MAKELPARAM(area.right, area.bottom)};
  }

  static HWND Child(HWND parent, RECT place, DWORD style = 0, const char* kind = "Plain") {
    return CreateWindowExA(0, kind, "", WS_CHILD | WS_VISIBLE | style, place.left, place.top,
                           place.width(), place.height(), parent, nullptr, nullptr, nullptr);
  }

  // Those of the messages heard since the last call that lie in a range.
  static std::vector<Heard> Take(UINT first, UINT last) {
    std::vector<Heard> taken = std::exchange(heard, {});
    std::erase_if(taken,
                  [=](const Heard& one) { return one.message < first || one.message > last; });
    return taken;
  }

  // Runs the message loop until it is idle: a timer that falls due now is the last to be served.
  std::vector<Heard> Pump(UINT first = 0, UINT last = 0xFFFF) {
    constexpr uintptr_t kIdleTimer = 999;
    SetTimer(main, kIdleTimer, 1, nullptr);
    StepClock(1);
    for (MSG message; GetMessageA(&message);) {
      if (message.message == WM_TIMER && message.wParam == kIdleTimer) break;
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    KillTimer(main, kIdleTimer);
    return Take(first, last);
  }

  std::vector<Heard> PumpButtons() { return Pump(WM_LBUTTONDOWN, WM_MBUTTONDBLCLK); }
  std::vector<Heard> PumpPaints() { return Pump(WM_PAINT, WM_PAINT); }

  static inline std::vector<Heard> heard;
  static inline std::map<UINT, std::function<LRESULT(HWND)>> answers;
  HWND main;
};

TEST_F(Windows, AreToldOfTheirBirthAndDieWithTheirParent) {
  const HWND panel = Child(main, {10, 20, 110, 70});
  EXPECT_THAT(
      Take(0, 0xFFFF),
      ElementsAre(Heard{panel, WM_CREATE}, Heard{panel, WM_SIZE, 0, MAKELPARAM(100, 50)},
                  Heard{panel, WM_MOVE, 0, MAKELPARAM(10, 20)}, Heard{panel, WM_SHOWWINDOW, TRUE}));

  const HWND button = Child(panel, {0, 0, 9, 9});
  SetWindowLongA(panel, GWL_USERDATA, 0x123456789A);
  SetFocus(button);
  SetCapture(button);
  SetTimer(button, 1, 1, nullptr);
  PostMessageA(button, WM_USER, 0, 0);
  answers[WM_DESTROY] = [&](HWND) {
    EXPECT_EQ(GetWindowLongA(panel, GWL_USERDATA), 0x123456789A);
    return DestroyWindow(panel);  // again, from inside
  };
  EXPECT_FALSE(UnregisterClassA("Plain", nullptr));
  DestroyWindow(panel);

  EXPECT_THAT(Take(WM_DESTROY, WM_DESTROY),
              ElementsAre(Heard{panel, WM_DESTROY}, Heard{button, WM_DESTROY}));
  EXPECT_FALSE(IsWindow(button));
  EXPECT_FALSE(PostMessageA(button, WM_USER, 0, 0));
  EXPECT_EQ(GetFocus(), main);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_THAT(Pump(), ElementsAre(Painted(main, {10, 20, 110, 70})));

  answers[WM_CREATE] = [](HWND) { return -1; };
  EXPECT_EQ(Child(main, {0, 0, 9, 9}), nullptr);
  EXPECT_EQ(GetWindow(main, GW_CHILD), nullptr);
}

TEST_F(Windows, HearSentThenPostedThenPaintThenOneTimer) {
  SetTimer(main, 7, 10, nullptr);
  StepClock(55);
  const RECT first = {0, 0, 5, 5};
  const RECT second = {20, 20, 900, 30};
  InvalidateRect(main, &first, FALSE);
  InvalidateRect(main, &second, FALSE);
  PostMessageA(main, WM_USER + 1, 0, 0);
  PostMessageA(main, WM_USER + 2, 0, 0);
  std::thread([&] { SendNotifyMessageA(main, WM_USER, 0, 0); }).join();

  EXPECT_THAT(Pump(),
              ElementsAre(Heard{main, WM_USER}, Heard{main, WM_USER + 1}, Heard{main, WM_USER + 2},
                          Painted(main, {0, 0, 640, 30}), Heard{main, WM_TIMER, 7}));
  EXPECT_THAT(Pump(), IsEmpty());
  StepClock(3);
  EXPECT_THAT(Pump(), ElementsAre(Heard{main, WM_TIMER, 7}));
  KillTimer(main, 7);
  StepClock(100);
  EXPECT_THAT(Pump(), IsEmpty());
}

TEST_F(Windows, ASendRunsOnTheWindowsThreadAndEndsWithIt) {
  std::thread::id ran_on;
  answers[WM_USER] = [&](HWND) {
    ran_on = std::this_thread::get_id();
    PostQuitMessage(0);
    return 42;
  };
  auto answer = std::async(std::launch::async, SendMessageA, main, WM_USER, 0, 0);
  for (MSG message; GetMessageA(&message);) DispatchMessageA(&message);
  EXPECT_EQ(answer.get(), 42);
  EXPECT_EQ(ran_on, std::this_thread::get_id());

  std::promise<HWND> made;
  std::jthread owner([&] { made.set_value(Child(main, {0, 0, 1, 1})); });
  const HWND orphan = made.get_future().get();
  EXPECT_EQ(SendMessageA(orphan, WM_USER, 0, 0), 0);
  EXPECT_FALSE(IsWindow(orphan));
}

TEST_F(Windows, TheMouseFindsTheTopmostWindowThatTakesIt) {
  const HWND panel = Child(main, {100, 100, 300, 300});
  const HWND upper = Child(panel, {10, 10, 60, 60});
  const HWND lower = Child(panel, {20, 20, 70, 70});
  const auto expect_click = [&](HWND window, int x, int y) {
    ClickMouse(130, 140);
    EXPECT_THAT(PumpButtons(),
                ElementsAre(Heard{window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)},
                            Heard{window, WM_LBUTTONUP, 0, MAKELPARAM(x, y)}));
  };
  expect_click(upper, 20, 30);
  BringWindowToTop(lower);
  expect_click(lower, 10, 20);
  ShowWindow(lower, SW_HIDE);
  expect_click(upper, 20, 30);
  answers[WM_NCHITTEST] = [&](HWND window) { return window == upper ? HTNOWHERE : HTCLIENT; };
  expect_click(panel, 30, 40);
  answers.clear();
  EnableWindow(panel, FALSE);
  expect_click(main, 130, 140);

  SetParent(upper, main);
  MoveWindow(upper, 200, 200, 5, 5, TRUE);
  SetCapture(upper);
  expect_click(upper, -70, -60);
}

TEST_F(Windows, OnlyAQuickSecondClickOnAWillingClassIsDouble) {
  Child(main, {0, 0, 50, 50}, 0, "Double");
  const auto second_press = [&](int x, DWORD pause) {
    StepClock(1000);
    ClickMouse(x, 5);
    StepClock(pause);
    ClickMouse(x, 5);
    return PumpButtons().at(2).message;
  };
  EXPECT_EQ(second_press(5, 400), WM_LBUTTONDBLCLK);
  EXPECT_EQ(second_press(5, 600), WM_LBUTTONDOWN);
  EXPECT_EQ(second_press(90, 400), WM_LBUTTONDOWN);
}

TEST_F(Windows, PaintFollowsVisibilityAndClipping) {
  const HWND panel = Child(main, {100, 100, 300, 300}, WS_CLIPCHILDREN);
  const HWND button = Child(panel, {10, 10, 60, 60});
  const Heard whole_panel = Painted(panel, {0, 0, 200, 200});
  const Heard whole_button = Painted(button, {0, 0, 50, 50});
  EXPECT_THAT(PumpPaints(), ElementsAre(whole_panel, whole_button));

  InvalidateRgn(panel, nullptr, FALSE);
  EXPECT_THAT(PumpPaints(), ElementsAre(whole_panel));
  RedrawWindow(panel, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  EXPECT_THAT(Take(WM_PAINT, WM_PAINT), ElementsAre(whole_panel, whole_button));

  ShowWindow(panel, SW_HIDE);
  InvalidateRgn(button, nullptr, FALSE);
  EXPECT_FALSE(IsWindowVisible(button));
  EXPECT_THAT(PumpPaints(), ElementsAre(Painted(main, {100, 100, 300, 300})));
}

TEST_F(Windows, KeysCarryTheirScanCodeRepeatAndCharacter) {
  const HWND field = Child(main, {0, 0, 9, 9});
  SetFocus(field);
  PressKey(KeyOf('A'));
  PressKey(KeyOf('A'));
  ReleaseKey(KeyOf('A'));
  PressKey(KeyOf(VK_LEFT));
  PressKey(KeyOf(VK_MENU));
  PressKey(KeyOf('X'));
  const Heard expected[] = {
      {field, WM_KEYDOWN, 'A', 0x001E0001},        {field, WM_CHAR, 'a', 0x001E0001},
      {field, WM_KEYDOWN, 'A', 0x401E0001},        {field, WM_CHAR, 'a', 0x401E0001},
      {field, WM_KEYUP, 'A', 0xC01E0001},          {field, WM_KEYDOWN, VK_LEFT, 0x014B0001},
      {field, WM_SYSKEYDOWN, VK_MENU, 0x20380001}, {field, WM_SYSKEYDOWN, 'X', 0x202D0001},
      {field, WM_SYSCHAR, 'x', 0x202D0001}};
  EXPECT_THAT(Pump(WM_KEYDOWN, WM_SYSCHAR), ElementsAreArray(expected));

  // Leaving the program lets go of Alt, and the field has the focus again on return.
  FocusMainWindow(false);
  FocusMainWindow(true);
  TypeText("Z\xFC!\r");
  std::string typed;
  for (const Heard& one : Pump(WM_CHAR, WM_CHAR))
    if (one.window == field) typed += static_cast<char>(one.wparam);
  EXPECT_EQ(typed, "Z\xFC!\r");
}

TEST_F(Windows, HooksSeeQueuedMessagesAndMaySwallowTheMouse) {
  static std::vector<UINT> seen;
  const HOOKPROC watch = [](int, WPARAM, LPARAM lparam) -> LRESULT {
    seen.push_back(reinterpret_cast<MSG*>(lparam)->message);
    return 0;
  };
  const HOOKPROC swallow_presses = [](int, WPARAM message, LPARAM lparam) -> LRESULT {
    EXPECT_EQ(reinterpret_cast<MOUSEHOOKSTRUCT*>(lparam)->pt, (POINT{101, 52}));
    return message == WM_LBUTTONDOWN;
  };
  const HOOKPROC pass_on = [](int code, WPARAM wparam, LPARAM lparam) {
    return CallNextHookEx(nullptr, code, wparam, lparam);
  };
  const HHOOK hooks[] = {SetWindowsHookExA(WH_GETMESSAGE, watch, nullptr, 0),
                         SetWindowsHookExA(WH_MOUSE, swallow_presses, nullptr, 0),
                         SetWindowsHookExA(WH_MOUSE, pass_on, nullptr, 0)};
  SendMessageA(main, WM_USER, 0, 0);
  PostMessageA(main, WM_USER + 1, 0, 0);
  MoveMouse(300, 300);
  ClickMouse(1, 2);
  EXPECT_THAT(PumpButtons(), ElementsAre(Heard{main, WM_LBUTTONUP, 0, MAKELPARAM(1, 2)}));
  EXPECT_THAT(seen, ElementsAre(WM_USER + 1, WM_MOUSEMOVE, WM_LBUTTONUP, WM_TIMER));
  for (HHOOK hook : hooks) EXPECT_TRUE(UnhookWindowsHookEx(hook));
}

TEST_F(Windows, TheWheelsDriverAnswersAndPostsItsMessage) {
  const UINT roll = RegisterWindowMessageA("MSWHEEL_ROLLMSG");
  const HWND driver = FindWindowA("MouseZ", "Magellan MSWHEEL");
  EXPECT_EQ(SendMessageA(driver, RegisterWindowMessageA("MSH_SCROLL_LINES_MSG"), 0, 0), 3);
  MoveMouse(1, 2);
  TurnMouseWheel(-2);
  EXPECT_THAT(Pump(roll, roll), ElementsAre(Heard{main, roll, WPARAM(-240), MAKELPARAM(101, 52)}));
}

TEST_F(Windows, AModeSizesTheWindowAndFramesAreCopiedOrLent) {
  EXPECT_FALSE(SetDisplayMode(0, 480));
  ASSERT_TRUE(SetDisplayMode(2, 2));
  RECT client;
  GetClientRect(main, &client);
  EXPECT_EQ(client, (RECT{0, 0, 2, 2}));

  uint16_t padded[] = {1, 2, 99, 3, 4, 99};
  PresentFrame(padded, 2, 2, 6);
  padded[0] = 0;
  EXPECT_THAT(ShownFrame().pixels, ElementsAre(1, 2, 3, 4));

  // A page shown where it lies is read when it is asked for, until it is copied.
  uint16_t page[] = {5, 6, 7, 8};
  PresentPage(page, 2, 2);
  page[0] = 9;
  KeepPresentedPage(padded);
  EXPECT_THAT(ShownFrame().pixels, ElementsAre(9, 6, 7, 8));
  KeepPresentedPage(page);
  page[1] = 0;
  EXPECT_THAT(ShownFrame().pixels, ElementsAre(9, 6, 7, 8));
  PresentPage(page, 2, 2);
  ASSERT_TRUE(SetDisplayMode(2, 2));
  page[2] = 0;
  EXPECT_THAT(ShownFrame().pixels, ElementsAre(0, 0, 0, 0));
}

}  // namespace
