#include <gtest/gtest.h>

#include <cmath>

#include "game/render/camera.h"
#include "game/render/view.h"
#include "game/state/camera.h"
#include "game/state/felock.h"
#include "platform/player_input.h"
#include "support/main_window.h"
#include "vaun/core/threads/critsect.h"
#include "vaun/input/keyboard.h"

namespace {

// Heading 0 looks along the court's +y, a quarter turn along +x, and a negative pitch looks down:
// a point straight ahead of the pose lies on the eye's axis, in front of it, with the ground below.
TEST(CameraView, TheExportedViewLooksWhereThePoseHeads) {
  struct Case {
    double heading, pitch;  // turns
  };
  for (const Case& c :
       {Case{0, 0}, Case{0.25, -0.05}, Case{0.5, -0.2}, Case{0.8, 0.03}, Case{0.125, -0.24}}) {
    CAMREC camera{};
    camera.pose = {120 << 16,
                   -300 << 16,
                   90 << 16,
                   static_cast<int32_t>(static_cast<uint32_t>(c.heading * 65536) << 16),
                   static_cast<int32_t>(c.pitch * 65536) << 16,
                   1 << 16};
    CAM_ExportView(&camera);
    const double h = c.heading * 2 * M_PI, p = c.pitch * 2 * M_PI;
    const double ahead[3] = {120 + 100 * std::sin(h) * std::cos(p),
                             -300 + 100 * std::cos(h) * std::cos(p), 90 + 100 * std::sin(p)};
    // Court units to the renderer's: its axes are -y, height and x, eight to a court unit.
    const auto eye_space = [](double x, double y, double z) {
      const VECTOR3 world{static_cast<float>(-y * 8), static_cast<float>(z * 8),
                          static_cast<float>(x * 8)};
      return world * View_Current().matrix + View_Current().translation;
    };
    const VECTOR3 seen = eye_space(ahead[0], ahead[1], ahead[2]);
    EXPECT_NEAR(seen.x, 0, 0.5) << c.heading << " " << c.pitch;
    EXPECT_NEAR(seen.y, 0, 0.5) << c.heading << " " << c.pitch;
    EXPECT_NEAR(seen.z, 800, 0.5) << c.heading << " " << c.pitch;
    const VECTOR3 below = eye_space(ahead[0], ahead[1], ahead[2] - 10);
    EXPECT_LT(below.y, seen.y - 1) << c.heading << " " << c.pitch;
    EXPECT_EQ(g_cameraView.heading, camera.pose.heading);
    EXPECT_NEAR(g_cameraView.eye.z, 120 * 8, 1e-3);
    EXPECT_NEAR(g_cameraView.eye.x, 300 * 8, 1e-3);
  }
}

// The camera held under the keypad, in the match: Page Down narrows the view by a step but no
// further than its narrowest, Page Up widens it, and letting it go hands the camera back to its
// own updates.
class CameraHold : public MainWindowTest {
 protected:
  static constexpr int kPageUp = 0x49 | platform::kExtendedKey;
  static constexpr int kPageDown = 0x51 | platform::kExtendedKey;

  CameraHold() {
    EXPECT_TRUE(KEY_init());
    if (!FELOCK) FELOCK = CRITSECT_create();
    g_cameras[0] = {};
    g_currentCamera = &g_cameras[0];
  }

  // The zoom that the held camera takes with a key down.
  static int32_t ZoomWith(int key) {
    platform::PressKey(key);
    Settle();
    RENDER_ApplyCameraHold(kMatchHoldZoom);
    platform::ReleaseKey(key);
    Settle();
    return g_currentCamera->pose.zoom;
  }
};

TEST_F(CameraHold, ThePageKeysZoomTheHeldCameraNoNarrowerThanItsLimit) {
  g_currentCamera->pose.zoom = 2500;
  RENDER_ToggleCameraHold();
  ASSERT_TRUE(RENDER_CameraIsHeld());
  EXPECT_EQ(ZoomWith(kPageDown), 2000) << "not 1190";
  EXPECT_EQ(ZoomWith(kPageUp), 3310);
  RENDER_ToggleCameraHold();
  EXPECT_FALSE(RENDER_CameraIsHeld());
  EXPECT_TRUE(g_currentCamera->update);
}

}  // namespace
