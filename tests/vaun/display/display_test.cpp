#include <gmock/gmock.h>

#include "platform/display.h"
#include "platform/message_queue.h"
#include "platform/window.h"
#include "support/main_window.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/core/timing/sync_task.h"
#include "vaun/display/direct_draw.h"
#include "vaun/display/message_table.h"
#include "vaun/gfx/windows/window.h"

using namespace platform;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

namespace {

bool AnswerDifference(DISPLAY*, HWND, UINT, WPARAM wparam, LPARAM lparam, LRESULT* result) {
  *result = lparam - static_cast<LPARAM>(wparam);
  return true;
}

bool ScreenSaverIsOn() {
  BOOL on;
  SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &on, 0);
  return on;
}

using MainWindow = MainWindowTest;

TEST_F(MainWindow, HandlersAnswerUntilRemovedAndTheTableFills) {
  UINT last = 5000;
  while (WINMSG_sethandler(last, AnswerDifference)) --last;
  int count = 0;
  for (UINT message = 0; message <= 5000; ++message) count += WINMSG_gethandler(message) != nullptr;
  EXPECT_EQ(count, 128);
  EXPECT_TRUE(WINMSG_sethandler(4990, AnswerDifference));
  EXPECT_EQ(SendMessageA(GRAPH_gethwnd(), 4990, 2, 9), 7);

  while (++last <= 5000) EXPECT_TRUE(WINMSG_sethandler(last, nullptr));
  EXPECT_FALSE(WINMSG_sethandler(4990, nullptr));
  EXPECT_EQ(SendMessageA(GRAPH_gethwnd(), 4990, 2, 9), 0);
  EXPECT_EQ(SendMessageA(GRAPH_gethwnd(), WM_POWERBROADCAST, 0, 0), BROADCAST_QUERY_DENY);
}

TEST_F(MainWindow, PostTakesLparamFirst) {
  static LRESULT difference;
  WINMSG_sethandler(WM_USER, [](DISPLAY*, HWND, UINT, WPARAM wparam, LPARAM lparam, LRESULT*) {
    return AnswerDifference(nullptr, nullptr, 0, wparam, lparam, &difference);
  });
  WINMSG_post(WM_USER, 9, 2, false);
  Settle();
  EXPECT_EQ(difference, 7);
  WINMSG_sethandler(WM_USER, nullptr);
}

TEST_F(MainWindow, IsCentredReplacedAndClosed) {
  const DISPLAY& display = *DDRAW_display();
  EXPECT_EQ((POINT{display.origin_x, display.origin_y}), (POINT{320, 272}));
  const HWND first = GRAPH_gethwnd();
  EXPECT_EQ(GRAPH_initwindow(800, 600, true), first);
  EXPECT_FALSE(display.full_screen);
  EXPECT_EQ(display.origin_x, 240);

  const HWND second = GRAPH_initwindow(320, 240, false);
  EXPECT_FALSE(IsWindow(first));
  EXPECT_TRUE(GRAPH_isactive());
  EXPECT_EQ(GetFocus(), second);
  GRAPH_placewindow(30, 40, 0, 0);
  RECT place;
  GetWindowRect(second, &place);
  EXPECT_EQ(place, (RECT{30, 40, 350, 280}));

  GRAPH_closewindow();
  EXPECT_FALSE(IsWindow(second));
  EXPECT_FALSE(GRAPH_isactive());
  EXPECT_FALSE(WINMSG_post(WM_USER, 0, 0, false));
}

TEST_F(MainWindow, FollowsThePlayersAttention) {
  for (const auto leave : {+[](bool away) { FocusMainWindow(!away); }, MinimiseMainWindow}) {
    for (bool away : {true, false}) {
      leave(away);
      Settle();
      EXPECT_EQ(GRAPH_isactive(), !away);
    }
  }
}

TEST_F(MainWindow, TheCloseBoxEndsTheProgramWithZero) {
  const auto close_and_poll = [] {
    std::atexit(GRAPH_closewindow);
    CloseMainWindow();
    return Eventually([] { return SYNCTASK_poll(0) < 0; });
  };
  EXPECT_EXIT(close_and_poll(), testing::ExitedWithCode(0), "");

  static bool asked;
  GRAPH_setquitcallback([] { asked = true; });
  CloseMainWindow();
  Settle();
  EXPECT_TRUE(asked);
  GRAPH_setquitcallback(nullptr);
}

class Surfaces : public MainWindowTest {
 protected:
  explicit Surfaces(bool full_screen = false) : MainWindowTest(full_screen) {
    display.buffer_count = 2;
    display.force_software = false;
    EXPECT_TRUE(DDRAW_open(nullptr) && DDRAW_listmodes(nullptr));
  }

  void Configure(int mode) {
    EXPECT_EQ(DDRAW_setmode(nullptr, mode), 1);
    EXPECT_TRUE(DDRAW_configure(nullptr));
  }

  DirectDrawSurface* Picture(int width, int height, const std::vector<uint16_t>& pixels) {
    DirectDrawSurface* surface = makesurface(nullptr, width, height, 16, 0, 0, 0, nullptr);
    EXPECT_TRUE(DDRAW_lock(nullptr, surface));
    std::ranges::copy(pixels, static_cast<uint16_t*>(display.lock_address));
    DDRAW_unlock(nullptr);
    return surface;
  }

  DISPLAY& display = *DDRAW_display();
};

class FullScreen : public Surfaces {
 protected:
  FullScreen() : Surfaces(true) {}
};

TEST_F(Surfaces, BlitsTurnMirrorStretchAndKey) {
  Configure(0);
  EXPECT_EQ(display.buffer_count, 1);  // a window cannot flip
  DirectDrawSurface* source = Picture(3, 2, {1, 2, 3, 4, 5, 0});
  const struct {
    int flags, width, height;
    std::vector<uint16_t> shown;
  } cases[] = {{0, 3, 2, {1, 2, 3, 4, 5, 0}},
               {DDRAW_ROTATE90, 2, 3, {4, 1, 5, 2, 0, 3}},
               {DDRAW_ROTATE180, 3, 2, {0, 5, 4, 3, 2, 1}},
               {DDRAW_ROTATE270, 2, 3, {3, 0, 2, 5, 1, 4}},
               {DDRAW_MIRRORLEFTRIGHT, 3, 2, {3, 2, 1, 0, 5, 4}},
               {DDRAW_MIRRORUPDOWN, 3, 2, {4, 5, 0, 1, 2, 3}},
               {DDRAW_SOURCEKEY, 3, 2, {1, 2, 3, 4, 5, 9}},
               {0, 6, 1, {1, 1, 2, 2, 3, 3}}};
  for (const auto& [flags, width, height, expected] : cases) {
    EXPECT_TRUE(DDRAW_fill(display.primary, -5, -5, 30, 30, 9));
    EXPECT_TRUE(DDRAW_blt(source, 0, 0, 3, 2, display.primary, 10, 20, width, height, flags));
    const Frame frame = ShownFrame();
    std::vector<uint16_t> shown;
    for (int i = 0; i < width * height; ++i)
      shown.push_back(frame.at(10 + i % width, 20 + i / width));
    EXPECT_THAT(shown, ElementsAreArray(expected)) << flags;
  }
  EXPECT_FALSE(DDRAW_blt(source, 1, 0, 3, 2, display.back, 0, 0, 3, 2, 0));
  DDRAW_freesurface(nullptr, source);
}

TEST_F(Surfaces, ForcedSoftwareDrawsIntoTheScreenWindow) {
  display.force_software = true;
  Configure(0);
  EXPECT_EQ(display.back, nullptr);
  EXPECT_EQ(WINDOW_screen()->width, 640);
  ASSERT_TRUE(DDRAW_lock(nullptr, display.primary));
  EXPECT_TRUE(DDRAW_configure(nullptr));
  EXPECT_THAT(errors.Take(), ElementsAre(HasSubstr("CONFIG DISPLAY WHILE SURFACE LOCKED")));

  GRAPH_closewindow();
  EXPECT_EQ(DDRAW_object(), nullptr);
  EXPECT_EQ(WINDOW_screen()->pixels, nullptr);
  DDRAW_close(nullptr);
}

TEST_F(FullScreen, FlipsPagesAndRecoversLostOnes) {
  EXPECT_FALSE(ScreenSaverIsOn());
  Configure(-1);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
  DDRAW_fill(display.back, 0, 0, 640, 480, 0x1234);
  EXPECT_EQ(ShownFrame().at(639, 479), 0);
  EXPECT_TRUE(DDRAW_flip(nullptr, true));
  EXPECT_EQ(ShownFrame().at(639, 479), 0x1234);

  DDRAW_setmode(nullptr, -1);
  EXPECT_FALSE(DDRAW_flip(nullptr, false));
  EXPECT_TRUE(DDRAW_lock(nullptr, display.back));
  EXPECT_TRUE(DDRAW_relock(nullptr));
  EXPECT_TRUE(DDRAW_flip(nullptr, false));

  FocusMainWindow(false);
  Settle();
  EXPECT_FALSE(DDRAW_lock(nullptr, display.back));
  EXPECT_TRUE(DISPLAYINFO.lock_failure);
  GRAPH_closewindow();
  EXPECT_TRUE(ScreenSaverIsOn());
}

TEST_F(FullScreen, UploadsOnlyTheDirtyColoursAndMarksBadModes) {
  display.modes[1].width = 123;
  EXPECT_EQ(DDRAW_setmode(nullptr, 1), 0);
  EXPECT_TRUE(display.modes[1].flags & DDRAWMODE::kFailed);

  Configure(999);
  ASSERT_EQ(display.depth, 8);
  DDRAW_fill(display.primary, 0, 0, 1, 1, 12);
  display.palette_entries.fill({255, 0, 0, 0});
  display.dirty_first = 10;
  display.dirty_last = 12;
  setwinpalette(nullptr);
  setwinpalette(nullptr);

  uint32_t colours[256];
  DDRAW_getpalette(nullptr, colours);
  EXPECT_EQ(std::ranges::count(colours, 0xFFFF0000), 3);
  EXPECT_EQ(colours[10], 0xFFFF0000);
  EXPECT_EQ(ShownFrame().at(0, 0), 0xF800);
}

}  // namespace
