// A fixture that runs a test once for each 3D driver, opened as the game opens it.
#pragma once

#include <cstdlib>
#include <string>

#include "platform/display.h"
#include "support/png.h"
#include "support/runtime.h"
#include "support/scratch_drive.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/geom/braxel.h"
#include "vaun/gfx/windows/window.h"
#include "vaun/texture/dtex.h"
#include "vaun/texture/render_state.h"

// The back page of a 640 x 480 display is selected.
class DriverTest : public RuntimeTest, public testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    CopyFromStage("braxd");
    ASSERT_TRUE(BRAXEL_setdriver(("braxd\\" + GetParam() + ".dll").c_str()));
    ASSERT_TRUE(BRAXEL_openwindow(1));
    ASSERT_TRUE(g_braxel.setvideomode(1, 2, 1));
    ASSERT_TRUE(g_braxel.window(braxel::kBackPage));
    // A test before may have left another mode's size behind.
    const BRAXELMODE& mode = g_braxel.about()->modes[1];
    DISPLAYINFO.screen_width = mode.width;
    DISPLAYINFO.screen_height = mode.height;
    DISPLAYINFO.depth = 16;
    g_bSoftDriver = GetParam() == "rastsz";
    DTEX_setmode(g_bSoftDriver);
    RENDER_ResetStateCache();
  }

  void TearDown() override {
    WINDOW_release();
    DTEX_reset();
    RENDER_SetZ(0);
    BRAXEL_closewindow(1);
    BRAXEL_setdriver(nullptr);
  }

  // Flips the pages and returns what the player sees. KOV_SHOTS names a folder to keep it in.
  static platform::Frame Show(const std::string& name) {
    g_braxel.flushwindow();
    g_braxel.pageflip();
    return Shown(name);
  }

  // What the player sees after a flip of the code under test, kept as Show keeps it.
  static platform::Frame Shown(const std::string& name) {
    platform::Frame frame = platform::ShownFrame();
    if (const char* folder = std::getenv("KOV_SHOTS")) {
      SavePng565(std::string(folder) + "/" + name + "_" + GetParam() + ".png", frame.pixels.data(),
                 frame.width, frame.height);
    }
    return frame;
  }
};

#define RUN_WITH_EACH_DRIVER(fixture)                                           \
  INSTANTIATE_TEST_SUITE_P(Each, fixture, testing::Values("rastsz", "rastd6z"), \
                           [](const auto& test) { return test.param; })
