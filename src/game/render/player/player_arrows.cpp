#include "game/render/player/player_arrows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "game/base/network_game.h"
#include "game/base/text_table.h"
#include "game/render/player/player_marks.h"
#include "game/render/renderer.h"
#include "game/render/scene/scene_draw.h"
#include "game/render/startup/overlay_textures.h"
#include "game/render/startup/resources.h"
#include "game/render/target.h"
#include "game/render/view.h"
#include "game/state/actor.h"
#include "game/state/ball.h"
#include "game/state/camera.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/replay.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/core/memory/memory.h"
#include "vaun/core/timing/timer.h"
#include "vaun/font/game_font.h"
#include "vaun/geom/clip.h"
#include "vaun/geom/geom.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/shapes/shape.h"
#include "vaun/gfx/shapes/shape_file.h"
#include "vaun/gfx/windows/window.h"
#include "vaun/texture/dtex.h"
#include "vaun/texture/render_state.h"

using namespace plrarrow;

namespace {

constexpr int32_t kPitchStep = 910;        // 5 degrees, of 65536 a turn
constexpr int32_t kLowestPitch = -16384;   // straight down
constexpr int kCaptionFont = kFontGame80;  // font 100
constexpr uint32_t kCaptionColour = 0xFFFFFFFF;
constexpr int kCaptionTop = 8;
constexpr int kBlinkBit = 0x80;  // the demo caption shows every other 128 ticks
constexpr int kDiscSide = 64;
constexpr int kTargetSize = 28;
constexpr int kScreenMargin = 15;

// The shape of each direction in the arrows' atlas and whether it is mirrored across and down.
struct ArrowLook {
  int cell;  // 0 "adn2", 1 "adl2", 2 "alt2"
  bool across, down;
};
constexpr ArrowLook kArrows[8] = {
    {0, false, false}, {1, true, false}, {2, true, false},  {1, true, true},
    {0, false, true},  {1, false, true}, {2, false, false}, {1, false, false},
};
constexpr const char* kArrowShapes[3] = {"adn2", "adl2", "alt2"};

constexpr const char* kPositionKeys[5] = {"GLOBALTXT_C", "GLOBALTXT_PF", "GLOBALTXT_SF",
                                          "GLOBALTXT_SG", "GLOBALTXT_PG"};
constexpr const char* kPositionNumberKeys[5] = {"GLOBALTXT_POSNUM_C", "GLOBALTXT_POSNUM_PF",
                                                "GLOBALTXT_POSNUM_SF", "GLOBALTXT_POSNUM_SG",
                                                "GLOBALTXT_POSNUM_PG"};

float ScaleX() {
  return DISPLAYINFO.screen_width > 0 ? float(DISPLAYINFO.screen_width) / 640 : 1.0f;
}
float ScaleY() {
  return DISPLAYINFO.screen_height > 0 ? float(DISPLAYINFO.screen_height) / 480 : 1.0f;
}

const SHAPEFILE* CommonShapes() {
  void* block = RENDINIT_Block(kSlotCommonShapes);
  return block ? SHAPE_parsefile(
                     {static_cast<uint8_t*>(block), static_cast<size_t>(MEM_blocksize(block))})
               : nullptr;
}

VECTOR3 ToView(const VECTOR3& world) {
  const VIEW& view = View_Current();
  return world * view.matrix + view.translation;
}

// A court position with 8 fraction bits as a point on the floor, in the renderer's space.
VECTOR3 FloorPoint(const int32_t position[2]) {
  return {-float(position[1]) / 32, 0, float(position[0]) / 32};
}

// A user's player is marked when he has a user, and (in a network game) the user is this
// machine's.
bool HasUser(const ACTOR& actor) {
  if (actor.user <= 0) return false;
  return PLRMARK_IsLocalUser(actor.user - 1);
}

// Where the player's floor point falls on the screen, even behind the camera: then the camera is
// tipped down five degrees at a time until he comes in front, and only x is taken from it.
bool ScreenPoint(const ACTOR& actor, float* x, float* y) {
  CAMREC& camera = *g_currentCamera;
  const double fov = double(camera.fov) * 45 / 65536;
  const double depth =
      (double(DISPLAYINFO.screen_width) / 2) / std::atan(fov * std::numbers::pi / 360) * 1.5;
  const VECTOR3 floor = FloorPoint(actor.renderpos);
  VECTOR3 eye = ToView(floor);
  if (eye.z >= depth) {
    GEOM_projectpoint(eye, x, y, nullptr, nullptr, nullptr);
    return true;
  }
  *y = float(camera.top + camera.height);
  const int32_t pitch = camera.pose.pitch;
  bool found = false;
  while ((camera.pose.pitch >> 16) > kLowestPitch) {
    camera.pose.pitch -= kPitchStep << 16;
    CAM_ExportView(&camera);
    eye = ToView(floor);
    if (eye.z >= depth) {
      float py;
      GEOM_projectpoint(eye, x, &py, nullptr, nullptr, nullptr);
      found = true;
      break;
    }
  }
  camera.pose.pitch = pitch;
  CAM_ExportView(&camera);
  return found;
}

}  // namespace

int Marker_EdgeDirection(float* x, float* y, int left, int top, int right, int bottom) {
  const float l = float(left + kMargin), t = float(top + kMargin);
  const float r = float(right - kMargin), b = float(bottom - kMargin);
  const bool above = *y<t, below = *y> b;
  *y = std::clamp(*y, t, b);
  if (*x < l) {
    *x = l;
    return above ? kUpLeft : below ? kDownLeft : kLeft;
  }
  if (*x > r) {
    *x = r;
    return above ? kUpRight : below ? kDownRight : kRight;
  }
  if (above) return kUp;
  if (below) return kDown;
  return -1;
}

void Marker_DrawEdgeArrows() {
  const CAMREC& camera = *g_currentCamera;
  if (GAMESETUP.threepoint || camera.id == kCameraPause || camera.hide) return;
  if (RENDER_SceneRunning() || REPLAYDATA.overlay) return;
  for (int i = 0; i < kPlayersOnCourt; ++i) {
    const ACTOR* actor = ACTOR_Object(i);
    if (!actor || actor->state >= kOffCourtState || !HasUser(*actor)) continue;
    if (camera.id == kCameraBehind && camera.focus == i) continue;
    float x = 0, y = 0;
    ScreenPoint(*actor, &x, &y);
    const int direction = Marker_EdgeDirection(
        &x, &y, camera.left, camera.top, camera.left + camera.width, camera.top + camera.height);
    if (direction >= 0) Marker_DrawArrow(direction, actor->user - 1, x, y);
  }
}

void Marker_DrawArrow(int direction, int user, float x, float y) {
  if (direction < 0 || direction > 7) return;
  const ArrowLook& look = kArrows[direction];
  const int colour = user > 3 ? user - 4 : user;
  if (colour < 0 || colour > 3) return;
  const SHAPEFILE* common = CommonShapes();
  const SHAPE* shape = common ? SHAPE_findentry(common, kArrowShapes[look.cell]) : nullptr;
  float hotx = shape ? float(shape->hotx) : 0, hoty = shape ? float(shape->hoty) : 0;
  if (look.across) hotx = kArrowSize - hotx;
  if (look.down) hoty = kArrowSize - hoty;
  const float width = look.across ? -kArrowSize : kArrowSize;
  const float height = look.down ? -kArrowSize : kArrowSize;
  Marker_DrawScreenQuad(RENDINIT_OverlayTextures().arrows, x - hotx * ScaleX(), y - hoty * ScaleY(),
                        width, height, 0xFF000000u | kColours[colour], look.cell);
}

void Marker_DrawScreenQuad(DTEX_Texture* texture, float x, float y, float width, float height,
                           uint32_t colour, int cell) {
  if (!texture) return;
  const float w = std::round(std::abs(width) * ScaleX());
  const float h = std::round(std::abs(height) * ScaleY());
  const float u0 = (cell & 1) ? 0.5f : 0, v0 = (cell & 2) ? 0.5f : 0;
  // A mirrored axis runs its texture coordinates the other way within the quarter.
  const float ua = width < 0 ? u0 + 0.5f : u0, ub = width < 0 ? u0 : u0 + 0.5f;
  const float va = height < 0 ? v0 + 0.5f : v0, vb = height < 0 ? v0 : v0 + 0.5f;
  BRAXELVERTEX quad[4] = {
      RENDER_FlatVertex(x, y, colour, ua, va), RENDER_FlatVertex(x + w, y, colour, ub, va),
      RENDER_FlatVertex(x + w, y + h, colour, ub, vb), RENDER_FlatVertex(x, y + h, colour, ua, vb)};
  if (g_bSoftDriver) RENDER_SetState(braxel::kSoftSprite, 1);
  RENDER_BindTexture(texture);
  CLIP_drawquadptrs(&quad[0], &quad[1], &quad[2], &quad[3]);
  if (g_bSoftDriver) RENDER_SetState(braxel::kSoftSprite, 0);
}

void Marker_DrawGroundDisc(const int32_t point[2], uint32_t colour, int size) {
  const VECTOR3 centre = FloorPoint(point);
  if (ToView(centre).z <= 2.0f) return;
  DTEX_Texture* tile = RENDINIT_OverlayTextures().tiles[0];
  const SHAPEFILE* common = CommonShapes();
  const SHAPE* disc = common ? SHAPE_findentry(common, "brce") : nullptr;
  if (!tile || !disc) return;
  WINDOW* window = WINDOW_new(kDiscSide, kDiscSide, 15, MEM_defaultflags);
  if (!window) return;
  WINDOW_set(window);
  WINDOW_clear(0);
  SHAPE_draw(disc, 0, 0);
  WINDOW_release();
  DTEX_update(tile, window->pixels, nullptr);
  WINDOW_destroy(window);
  const float half = float(size) * 8 / 2;
  const VECTOR3 corners[4] = {centre + VECTOR3{-half, 0, -half}, centre + VECTOR3{half, 0, -half},
                              centre + VECTOR3{half, 0, half}, centre + VECTOR3{-half, 0, half}};
  BRAXELVERTEX quad[4];
  for (int c = 0; c < 4; ++c) {
    float x, y, z, rhw;
    GEOM_projectpoint(ToView(corners[c]), &x, &y, &z, &rhw, nullptr);
    quad[c] = RENDER_FlatVertex(x, y, colour);
    quad[c].z = z;
    quad[c].rhw = rhw;
  }
  RENDER_DrawColourQuad(tile, quad, colour);
}

void Marker_DrawTarget() {
  if (!(REPLAYDATA.transport & kReplaySteerTarget)) return;
  const int32_t point[2] = {MATCHGLOBALS.targetpoint[0], MATCHGLOBALS.targetpoint[1]};
  Marker_DrawGroundDisc(point, REPLAYDATA.focus == -1 ? kTargetFree : kTargetFocused, kTargetSize);
}

namespace {

int CopyText(char* buffer, int position, const char* const (&keys)[5]) {
  buffer[0] = '\0';
  if (position < 0 || position > 4) return 0;
  std::strcpy(buffer, TEXT_Get(keys[position]));
  return 1;
}

void Caption(const char* text) {
  FONT_Select(kCaptionFont);
  FONT_SetColour(kCaptionColour);
  int width = 0;
  FONT_MeasureText(text, nullptr, nullptr, &width, nullptr);
  FONT_PrintAt(DISPLAYINFO.screen_width / 2 - width / 2, kCaptionTop, text);
}

}  // namespace

int Marker_PositionName(char* buffer, int position) {
  return CopyText(buffer, position, kPositionKeys);
}

int Marker_PositionNumberName(char* buffer, int position) {
  return CopyText(buffer, position, kPositionNumberKeys);
}

void RENDER_DrawCaptions() {
  const bool frontend = g_captionsFrontEndActive && g_captionsFrontEndActive();
  if (GAMESETUP.attractstate && frontend && (TIMER_ticks() & kBlinkBit))
    Caption(TEXT_Get("GLOBALTXT_DEMOMODE"));
  // The playground's caption stands centred at the top, as the demo's does.
  if (GAMESETUP.playground && RENDER_IsFrontEnd()) Caption("PLAYGROUND");
}

bool RECT_Overlap(int aleft, int atop, int aright, int abottom, int bleft, int btop, int bright,
                  int bbottom) {
  return aleft < bright && bleft < aright && atop < bbottom && btop < abottom;
}

namespace {

bool SpriteOverlaps(const SHAPE* sprite, int x, int y, int margin) {
  if (!sprite) return false;
  const int left = x - sprite->hotx, top = y - sprite->hoty;
  return RECT_Overlap(left, top, left + sprite->width, top + sprite->height, margin, margin,
                      DISPLAYINFO.screen_width - margin, DISPLAYINFO.screen_height - margin);
}

}  // namespace

bool RECT_OnScreen(const SHAPE* sprite, int x, int y) { return SpriteOverlaps(sprite, x, y, 0); }

bool RECT_InsideMargin(const SHAPE* sprite, int x, int y) {
  return SpriteOverlaps(sprite, x, y, kScreenMargin);
}

int CAM_CourtAxis(int x, int y) {
  const int a = x, b = y;
  const int code = (((g_currentCamera->pose.heading >> 16) + 4096) >> 13) & 7;
  switch (code) {
    case 0: return b - std::abs(a);
    case 1: return a + b;
    case 2: return a - std::abs(b);
    case 3: return a - b;
    case 4: return -b - std::abs(a);
    case 5: return -a - b;
    case 6: return -a - std::abs(b);
    default: return b - a;
  }
}

int Marker_BallZone() {
  const BALLREC& ball = *CURRENTBALL;
  if (ball.actor) {
    constexpr float kBasketLine = 334, kNear = 9, kLow = 10, kHigh = 83;
    const float x = float(ball.actor->pos[0]) / 256, y = float(ball.actor->pos[1]) / 256;
    const float height = float(ball.actor->pos[2]) / 256;
    for (float end : {kBasketLine, -kBasketLine})
      if (std::hypot(x - end, y) < kNear && height > kLow && height < kHigh) return 2;
  }
  return ball.holder >= 0 ? 1 : 0;
}

const void* Draw_SoftWindowEnd(const WINDOW* window) {
  if (!window || window->width <= 0 || window->height <= 0 || !window->pixels) return nullptr;
  return static_cast<const uint8_t*>(window->pixels) +
         size_t(window->pitch) * size_t(window->height);
}
