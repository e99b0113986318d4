// The real window, on an X server of the test's own, worked by a program that stands for the
// player.

#include <gmock/gmock.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <thread>

#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/message_queue.h"
#include "platform/process.h"
#include "platform/window.h"

// Last, since their macros take common words.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// The desktop bus library, which SDL loads, keeps a buffer for good.
KOV_EXPORT const char* __lsan_default_suppressions() { return "leak:libdbus"; }

namespace {

// The server ends with this process, which is after the real window has closed.
bool StartServer() {
  int channel[2];
  if (pipe(channel) != 0) return false;
  const std::string descriptor = std::to_string(channel[1]);
  if (fork() == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    close(STDOUT_FILENO);
    close(STDERR_FILENO);
    execlp("Xvfb", "Xvfb", "-displayfd", descriptor.c_str(), "-screen", "0", "1280x720x24",
           "-noreset", "-nolisten", "tcp", "-extension", "GLX", nullptr);
    _exit(1);
  }
  close(channel[1]);
  std::string name = ":";
  for (char digit; read(channel[0], &digit, 1) == 1 && digit != '\n';) name += digit;

  unsetenv("KOV_HEADLESS");
  setenv("DISPLAY", name.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
  return name.size() > 1;
}

std::string Player(const std::string& actions) {
  FILE* output = popen(("xdotool " + actions).c_str(), "r");
  char line[64] = "";
  const std::string answer = fgets(line, sizeof line, output) ? line : "";
  pclose(output);
  return answer.substr(0, answer.find('\n'));
}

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
  for (;; std::this_thread::sleep_for(std::chrono::milliseconds(5))) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    const unsigned long shown = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    if (shown == rgb) return;
  }
}

void CoverTheScreen(Display* display, unsigned long rgb) {
  XMapRaised(display,
             XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1280, 720, 0, 0, rgb));
  AwaitColour(display, 640, 360, rgb);
}

// What a window manager does for the close box.
void AskToClose(Display* display, Window window) {
  XEvent event = {};
  event.xclient = {.type = ClientMessage,
                   .window = window,
                   .message_type = XInternAtom(display, "WM_PROTOCOLS", False),
                   .format = 32};
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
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

// In a process of its own, since a process opens its display only once.
TEST(RealWindow, ShowsFramesHearsThePlayerAndEndsCleanly) {
  EXPECT_EXIT(Play(), testing::ExitedWithCode(0), "");
}

}  // namespace
