// An X server of the test's own, and the means to stand for the player at it. Include this last:
// Xlib's macros take common words.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

// A desktop of 1280 by 720, for this process and those that it starts. It ends with this process.
inline bool StartServer() {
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

// Runs xdotool, and returns the first line of its answer.
inline std::string Player(const std::string& actions) {
  FILE* output = popen(("xdotool " + actions).c_str(), "r");
  char line[64] = "";
  const std::string answer = fgets(line, sizeof line, output) ? line : "";
  pclose(output);
  return answer.substr(0, answer.find('\n'));
}

inline unsigned long ColourAt(Display* display, int x, int y) {
  XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
  const unsigned long rgb = XGetPixel(image, 0, 0) & 0xFFFFFF;
  XDestroyImage(image);
  return rgb;
}

// What a window manager does for the close box.
inline void AskToClose(Display* display, Window window) {
  XEvent event = {};
  event.xclient = {.type = ClientMessage,
                   .window = window,
                   .message_type = XInternAtom(display, "WM_PROTOCOLS", False),
                   .format = 32};
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
}
