// What the match draws over its picture besides the players' own marks: an arrow at the screen's
// edge pointing at each user's player who is out of the view, a translucent disc on the floor at
// the replay's target, the positions' names for the labels, and the demo and playground captions.
// A few screen-rectangle tests and a court-axis measure stand beside them. Game thread.
#pragma once

#include <cstdint>

struct SHAPE;
struct WINDOW;

namespace plrarrow {

// Which way an arrow points: 0 down (below the view), then round through right, up and left.
enum Direction : int {
  kDown,
  kDownRight,
  kRight,
  kUpRight,
  kUp,
  kUpLeft,
  kLeft,
  kDownLeft,
};
constexpr int kMargin = 10;  // pixels inside the viewport that still count as seen
constexpr int kArrowSize = 16;
constexpr uint32_t kTargetFree = 0xC0FFFFFF, kTargetFocused = 0xC0EF0000;

// The arrows' colours by user number (above 3 less 4), 0xRRGGBB.
constexpr uint32_t kColours[4] = {0xE30000, 0x1737D8, 0x108D00, 0x931ABE};

}  // namespace plrarrow

// Whether the front end runs over the match (the attract mode's demo caption); the front end,
// which stands above the renderer, fills it.
inline bool (*g_captionsFrontEndActive)() = nullptr;

void Marker_DrawEdgeArrows();
// The arrow's direction for a point on the screen, or -1 when the point lies within the viewport
// less the margin; the point is moved onto the margin's edge.
int Marker_EdgeDirection(float* x, float* y, int left, int top, int right, int bottom);
void Marker_DrawArrow(int direction, int user, float x, float y);
// `cell` is the quarter of the texture, 0-3; a negative size mirrors that axis.
void Marker_DrawScreenQuad(struct DTEX_Texture* texture, float x, float y, float width,
                           float height, uint32_t colour, int cell);
void Marker_DrawGroundDisc(const int32_t point[2], uint32_t colour, int size);
void Marker_DrawTarget();

// The position's name (or its number's name) for position 0-4: 1, or 0 with an empty text.
int Marker_PositionName(char* buffer, int position);
int Marker_PositionNumberName(char* buffer, int position);

void RENDER_DrawCaptions();

// Rectangle a overlaps rectangle b (left, top, right, bottom each).
bool RECT_Overlap(int aleft, int atop, int aright, int abottom, int bleft, int btop, int bright,
                  int bbottom);
// The sprite's rectangle, placed by its hot spot, overlaps the screen; or the screen less 15
// pixels on each side.
bool RECT_OnScreen(const SHAPE* sprite, int x, int y);
bool RECT_InsideMargin(const SHAPE* sprite, int x, int y);
// A coordinate along the current camera's orientation code 0-7.
int CAM_CourtAxis(int x, int y);
// 2 while the ball is about either basket, else 1 while a player holds it, else 0.
int Marker_BallZone();
// The address just past a window's last pixel; null for an empty one.
const void* Draw_SoftWindowEnd(const WINDOW* window);
