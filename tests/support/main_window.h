// A fixture with the runtime started and its main window open.
#pragma once

#include "platform/player_input.h"
#include "support/runtime.h"
#include "vaun/display/main_window.h"

class MainWindowTest : public TimedRuntimeTest {
 protected:
  explicit MainWindowTest(bool full_screen = false) {
    EXPECT_NE(GRAPH_initwindow(640, 480, full_screen), nullptr);
    Settle();
  }

  ~MainWindowTest() override { GRAPH_closewindow(); }

  // Waits until the window thread has dealt with everything so far.
  static void Settle() { EXPECT_TRUE(platform::WaitUntilMessagesHandled()); }
};
