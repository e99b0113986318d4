// A running front end without any screen, once for each driver.
#pragma once

#include <functional>

#include "game/base/vpath.h"
#include "game/frontend/background.h"
#include "game/frontend/controls/framework.h"
#include "game/frontend/cursor.h"
#include "game/frontend/display_mode.h"
#include "game/frontend/drawing/draw_list.h"
#include "game/frontend/frame.h"
#include "game/frontend/scene_info.h"
#include "game/state/details.h"
#include "game/state/felock.h"
#include "game/state/match_setup.h"
#include "platform/clock.h"
#include "platform/player_input.h"
#include "platform/text.h"
#include "support/driver_test.h"
#include "vaun/file/devices/file_system.h"
#include "vaun/gfx/pixels/colour.h"
#include "vaun/gfx/shapes/shape.h"

constexpr uint16_t kRed = 0xF800;
constexpr uint16_t kBlue = 0x001F;

class FrontEndTest : public DriverTest {
 protected:
  void SetUp() override {
    CopyFromStage();
    DriverTest::SetUp();
    platform::SetClockSpeed(4);
    TIMER_init(120);
    FILESYS_init(0, 0, 128);
    FELOCK = CRITSECT_create();
    INSTALL_Load();
    DETAILSVARS.resolution = 2;
    DETAILSVARS.gamma = 1;
    FE_UpdateScale();
    MATCHSETUP.screentransitions = 1;
    FEBG_LoadInfo();
    VOCT_InitControls();
    FE_Start();
    FE_Init();
    ASSERT_TRUE(Eventually(VOCT_IsAppActive));
  }

  void TearDown() override {
    FE_Shutdown();
    MOUSE_Free();
    FE_Stop();
    VOCT_ReleaseControls();
    FEBG_FreeInfo();
    INSTALL_Free();
    DriverTest::TearDown();
    FILESYS_shutdown();
    TIMER_shutdown();
  }

  // One frame, in which `submit` stands in for the controls. KOV_SHOTS keeps a named one.
  static platform::Frame Render(const std::function<void()>& submit, const std::string& name = "") {
    while (!FE_StepScene(true)) {
    }
    FE_RestoreBackgroundRect(0, 0, kFrontEndWidth, kFrontEndHeight);
    submit();
    MOUSE_UpdatePos();
    FE_Render(true);
    platform::Frame frame = platform::ShownFrame();
    if (const char* folder = std::getenv("KOV_SHOTS"); folder && !name.empty()) {
      SavePng565(std::string(folder) + "/" + name + "_" + GetParam() + ".png", frame.pixels.data(),
                 frame.width, frame.height);
    }
    return frame;
  }

  static void Paint(SHAPE* shape, const std::function<uint16_t(int x, int y)>& colour) {
    for (int i = 0; i < shape->width * shape->height; ++i)
      StorePixel<2>(shape->pixels() + 2 * i, colour(i % shape->width, i / shape->width));
  }

  static MemPtr<SHAPE> Plain(int width, int height, uint16_t colour) {
    MemPtr<SHAPE> shape(SHAPE_create(width, height, 16, 0));
    Paint(shape.get(), [=](int, int) { return colour; });
    return shape;
  }
};
