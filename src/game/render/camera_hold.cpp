// The camera under the keypad's control.
#include <algorithm>
#include <optional>
#include <utility>

#include "game/render/camera.h"
#include "game/render/view.h"
#include "game/state/felock.h"
#include "vaun/core/timing/timer.h"
#include "vaun/geom/maths.h"
#include "vaun/input/keyboard.h"
#include "vaun/input/scan_codes.h"

namespace {

constexpr int kScanPad8 = 0x48;
constexpr int kScanPad4 = 0x4B;
constexpr int kScanPad6 = 0x4D;
constexpr int kScanPad2 = 0x50;
constexpr int kScanPageUp = 0xC9;
constexpr int kScanPageDown = 0xD1;

constexpr int kLongestMove = 20;  // ticks
constexpr int kAnglePerTick = 16;
constexpr int kZoomStep = 1310;
constexpr int kFineZoomStep = 163;

std::optional<CAMPOSE> g_held;
uint32_t g_lastMove;

class Keys {
 public:
  bool Down(int scan_code) const { return state_ && state_->keys[scan_code]; }
  int Axis(int more, int less) const { return Down(more) - Down(less); }

  bool shift() const { return Down(kScanLeftShift) || Down(kScanRightShift); }
  bool control() const { return Down(kScanControl) || Down(kScanRightControl); }
  bool alt() const { return Down(kScanAlt) || Down(kScanRightAlt); }

 private:
  const KEYSTATE* state_ = static_cast<const KEYSTATE*>(KEY_getstate(KEY_STATE));
};

// Angles wrap round, and so does a camera that is driven off the edge of the world.
void Add(int32_t* value, int32_t amount) { *value = static_cast<uint32_t>(*value) + amount; }

}  // namespace

void RENDER_ToggleCameraHold() {
  ScopedLock lock(FELOCK);
  if (g_held) {
    g_held.reset();
    g_currentCamera->update = true;
  } else {
    g_held = g_currentCamera->pose;
  }
}

bool RENDER_CameraIsHeld() { return g_held.has_value(); }

void RENDER_ApplyCameraHold(const CAMERAHOLDZOOM& zoom) {
  if (!g_held) return;
  RENDER_CameraKeys(&*g_held);
  const Keys keys;
  const int step = zoom.finesteps && keys.control() ? kFineZoomStep : kZoomStep;
  Add(&g_held->zoom, step * keys.Axis(kScanPageUp, kScanPageDown));
  g_held->zoom = std::max(g_held->zoom, zoom.narrowest);
  g_currentCamera->pose = *g_held;
  if (zoom.setviewport) View_SetFullScreen(CAM_FieldOfView(*g_held));
}

int RENDER_CameraMoveKeys(int32_t heading, int32_t offset[2]) {
  const uint32_t now = TIMER_ticks();
  const int ticks = std::min<uint32_t>(now - std::exchange(g_lastMove, now), kLongestMove);
  offset[0] = offset[1] = 0;
  const Keys keys;
  if (!keys.shift()) return ticks;
  const int distance = keys.control() ? 1 : ticks;
  const int forward = keys.Axis(kScanPad8, kScanPad2) * distance;
  const int sideways = keys.Axis(kScanPad6, kScanPad4) * distance;
  int sin, cos;
  MATH_finesincos(heading >> 16, &sin, &cos);
  offset[0] = forward * sin + sideways * cos;
  offset[1] = forward * cos - sideways * sin;
  return ticks;
}

bool RENDER_CameraKeys(CAMPOSE* pose) {
  int32_t offset[2];
  const int ticks = RENDER_CameraMoveKeys(pose->heading, offset);
  const Keys keys;
  const int up = keys.Axis(kScanPad8, kScanPad2);
  const int right = keys.Axis(kScanPad6, kScanPad4);
  const int distance = keys.control() ? 1 : ticks;
  const int angle = keys.control() ? 1 : ticks * kAnglePerTick;

  const CAMPOSE before = *pose;
  Add(&pose->x, offset[0]);
  Add(&pose->y, offset[1]);
  if (keys.alt()) Add(&pose->height, up * distance << 16);
  if (!keys.shift() && !keys.alt()) {
    Add(&pose->pitch, 2 * up * angle << 16);
    Add(&pose->heading, right * angle << 16);
  }
  return *pose != before;
}
