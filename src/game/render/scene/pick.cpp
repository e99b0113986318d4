#include "game/render/scene/pick.h"

#include <algorithm>
#include <cmath>

#include "game/render/arena/ball.h"
#include "game/render/camera.h"
#include "game/render/player/player_draw.h"
#include "game/render/scene/projection.h"
#include "game/render/scene/scene_draw.h"
#include "game/render/scene/scene_tree.h"
#include "game/render/target.h"
#include "game/render/view.h"
#include "game/state/details.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/core/threads/critsect.h"
#include "vaun/geom/braxel.h"
#include "vaun/geom/clip.h"
#include "vaun/texture/render_state.h"

namespace {

constexpr int kStep = 127;
// A digit reads 2 above the upper threshold and 1 above the lower one, which 16-bit pixels keep.
constexpr int kUpperDigit = 192;
constexpr int kLowerDigit = 64;
constexpr int kShootoutItems = 43;
constexpr int kMatchItems = 33;

int Digit(int component) {
  if (component > kUpperDigit) return 2;
  return component > kLowerDigit ? 1 : 0;
}

void FillColours(bool on) {
  for (int object = 0; object < kPickableObjects; ++object)
    g_pickColours[object] = on ? PICK_ColourFor(object) : 0;
}

// The players and the referee by their draw slots, the balls by their own draw, each in its
// flat colour.
void WalkDrawList() {
  const int count = GAMESETUP.threepoint ? kShootoutItems : kMatchItems;
  for (int i = 0; i < count && i < kSceneItems; ++i) {
    const int item = g_drawOrder[i];
    if (item >= 0 && item < kActorItems) {
      if (const int slot = RENDER_ObjectSlot(item); slot >= 0) {
        draw3dplayerbraxd(slot);
      } else if (RENDER_ItemToBallSlot(item) >= 0) {
        RENDER_DrawBallItem(item, false);
      }
    }
    g_drawOrder[i] = kNoItem;
  }
}

uint16_t ReadPixel(int x, int y) {
  uint16_t pixel = 0;
  g_braxel.flushwindow();
  g_braxel.sync(0);
  RENDER_SelectWindow(braxel::kBackPage);
  if (!g_braxel.readrect(x, y, 1, 1, &pixel)) return 0;
  return pixel;
}

}  // namespace

uint32_t PICK_ColourFor(int object) {
  int code = object + 1;
  uint32_t colour = 0xFF000000;
  for (int shift : {16, 8, 0}) {
    colour |= static_cast<uint32_t>(code % 3 * kStep) << shift;
    code /= 3;
  }
  return colour;
}

int PICK_DecodePixel(uint16_t pixel) {
  if (pixel == 0) return -1;
  const bool six_five_five = DETAILSVARS.format565 != 0;
  const int red = six_five_five ? (pixel >> 8) & 0xF8 : (pixel >> 7) & 0xF8;
  const int green = six_five_five ? (pixel >> 3) & 0xFC : (pixel >> 2) & 0xF8;
  const int blue = (pixel & 0x1F) << 3;
  const int object = Digit(red) + 3 * Digit(green) + 9 * Digit(blue) - 1;
  return object >= 0 && object < kPickableObjects ? object : -1;
}

int PICK_ObjectAt(int x, int y) {
  const int width = DISPLAYINFO.screen_width, height = DISPLAYINFO.screen_height;
  const int px = static_cast<int>(std::lround(x * (width / 640.0)));
  const int py = static_cast<int>(std::lround(y * (height / 480.0)));
  FillColours(true);
  int object = -1;
  {
    ScopedLock lock(FELOCK);
    const uint8_t resolution = DETAILSVARS.resolution;
    if (resolution == kResolutionInterlaced) DETAILSVARS.resolution = kResolutionDoubled;
    RENDER_SelectWindow(braxel::kBackPage);
    g_braxel.clearwindow();
    View_SetRect(0, 0, width, height);
    View_SetViewportRect(0, 0, width, height, CAM_FieldOfView(g_currentCamera->pose));
    CLIP_setmode(clip::kFlat);
    RENDER_PrepareCourt();
    SceneTree_Order();
    WalkDrawList();
    FillColours(false);
    object = PICK_DecodePixel(ReadPixel(px, py));
    DETAILSVARS.resolution = resolution;
    View_SetRect(0, 0, width, height);
    View_SetFullScreen(CAM_FieldOfView(g_currentCamera->pose));
  }
  if (object >= 0 && g_pickSelect) g_pickSelect(object);
  RENDER_SetZ(1);
  return 1;
}
