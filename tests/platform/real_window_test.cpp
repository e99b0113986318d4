// The real window, on an X server of the test's own, worked by a program that stands for the
// player.

#include <gmock/gmock.h>
#include <unistd.h>

#include <thread>

#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/message_queue.h"
#include "platform/process.h"
#include "platform/window.h"
#include "support/x_server.h"

// The desktop bus library, which SDL loads, keeps a buffer for good.
KOV_EXPORT const char* __lsan_default_suppressions() { return "leak:libdbus"; }

namespace {

void Require(bool condition, const char* what) {
  if (condition) return;
  fprintf(stderr, "Expected %s\n", what);
  _exit(1);
}

MSG Await(UINT id) {
  MSG message;
  do {
    GetMessageA(&message);
    TranslateMessage(&message);
    DispatchMessageA(&message);
  } while (message.message != id);
  return message;
}

void AwaitColour(Display* display, int x, int y, unsigned long rgb) {
  while (ColourAt(display, x, y) != rgb) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void CoverTheScreen(Display* display, unsigned long rgb) {
  XMapRaised(display,
             XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1280, 720, 0, 0, rgb));
  AwaitColour(display, 640, 360, rgb);
}

[[noreturn]] void Play() {
  alarm(120);
  Require(StartServer(), "Xvfb to start");
  const WNDCLASSA window_class = {0, DefWindowProcA, nullptr, "Game"};
  RegisterClassA(&window_class);
  const HWND window = CreateWindowExA(0, "Game", "Court", WS_VISIBLE | WS_CAPTION, 7, 9, 640, 480,
                                      nullptr, nullptr, nullptr, nullptr);
  Require(platform::DesktopMode().height == 720, "the server's desktop");
  const std::vector<uint16_t> red(640 * 480, 0xF800);
  platform::PresentFrame(red.data(), 640, 480, 640 * 2);
  Display* display = XOpenDisplay(nullptr);
  AwaitColour(display, 640, 360, 0xFF0000);

  // One and a half times the size, between black bars 160 wide.
  const std::string id = Player("search --sync --onlyvisible --name Court");
  Player("windowmove " + id + " 0 0 windowsize " + id + " 1280 720 windowfocus " + id);
  AwaitColour(display, 162, 718, 0xFF0000);
  AwaitColour(display, 1117, 1, 0xFF0000);
  AwaitColour(display, 157, 360, 0);

  Player("mousemove 310 300 click 3");
  Require(UnpackPoint(Await(WM_RBUTTONDOWN).lParam) == POINT{100, 200},
          "the picture's coordinates");
  Player("click 4");
  Require(HIWORD(Await(WM_MOUSEWHEEL).wParam) == WHEEL_DELTA, "one notch up");

  Player("key Left shift+q Return");
  const MSG left = Await(WM_KEYDOWN);
  Require(left.wParam == VK_LEFT && left.lParam == 0x014B0001, "the grey left arrow");
  const MSG letter = Await(WM_CHAR);
  Require(letter.wParam == 'Q' && KeyScanCode(letter.lParam) == 0x10, "a capital Q");
  Require(Await(WM_CHAR).wParam == '\r', "a carriage return");

  Require(platform::ClaimInstallFolder(), "the folder to be free");
  CoverTheScreen(display, 0x0000FF);
  platform::RaiseRunningCopy();
  Require(Await(WM_SYSCOMMAND).wParam == SC_RESTORE, "the window to be restored");
  AwaitColour(display, 640, 360, 0xFF0000);

  AskToClose(display, std::stoul(id));
  Await(WM_SYSCOMMAND);
  Require(!IsWindow(window), "the window to be closed");
  XCloseDisplay(display);
  exit(0);
}

POINT SizeOf(Display* display, Window window) {
  Window root;
  int x, y;
  unsigned width, height, border, depth;
  XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth);
  return {static_cast<int>(width), static_cast<int>(height)};
}

void ShowMode(int width, int height) {
  platform::SetDisplayMode(width, height);
  const std::vector<uint16_t> grey(width * height, 0x8410);
  platform::PresentFrame(grey.data(), width, height, width * 2);
}

void AwaitSize(Display* display, Window window, POINT size) {
  while (SizeOf(display, window) != size) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// A mode that is tried and taken back leaves the window as it was, unless the player sized it.
[[noreturn]] void ChangeModes() {
  alarm(120);
  Require(StartServer(), "Xvfb to start");
  const WNDCLASSA window_class = {0, DefWindowProcA, nullptr, "Game"};
  RegisterClassA(&window_class);
  CreateWindowExA(0, "Game", "Court", WS_VISIBLE | WS_CAPTION, 0, 0, 640, 480, nullptr, nullptr,
                  nullptr, nullptr);
  ShowMode(640, 480);
  Display* display = XOpenDisplay(nullptr);
  const Window id = std::stoul(Player("search --sync --onlyvisible --name Court"));
  AwaitSize(display, id, {640, 480});

  ShowMode(800, 600);
  AwaitSize(display, id, {800, 600});
  ShowMode(640, 480);
  AwaitSize(display, id, {640, 480});

  Player("windowsize " + std::to_string(id) + " 1000 700");
  AwaitSize(display, id, {1000, 700});
  ShowMode(800, 600);
  ShowMode(640, 480);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Require(SizeOf(display, id) == POINT{1000, 700}, "the player's size to stay");
  XCloseDisplay(display);
  exit(0);
}

// In a process of its own, since a process opens its display only once.
TEST(RealWindow, ShowsFramesHearsThePlayerAndEndsCleanly) {
  EXPECT_EXIT(Play(), testing::ExitedWithCode(0), "");
}

TEST(RealWindow, FollowsAModeBackDownUnlessThePlayerSizedIt) {
  EXPECT_EXIT(ChangeModes(), testing::ExitedWithCode(0), "");
}

}  // namespace
