#include "game/frontend/wipes.h"

#include <algorithm>
#include <cmath>

#include "game/frontend/frame.h"
#include "vaun/geom/maths.h"
#include "vaun/gfx/pixels/colour.h"

namespace {

// Angles are in turns.
constexpr float kQuarterTurn = 0.25f;
constexpr float kHalfFieldOfView = 0.0625f;

// A slide is 79 of these steps long, one short of the screen.
constexpr int kSlideSteps = 79;
constexpr int kStepX = 8;
constexpr int kStepY = 6;

// From 0 to 1, slowly at first.
float Ease(float share) {
  const float sine = MATH_sinf(share * kQuarterTurn);
  return sine * sine * sine * sine;
}

uint32_t AlphaLimit(float opacity) {
  return static_cast<uint32_t>(std::lrint(255 * opacity)) << 24;
}

// The wipes below start from a screen that lies flat and fills the view.
struct Flight {
  float away;     // 1 out of sight, 0 in place
  float arrived;  // the reverse, eased
  float width, height;
  float distance;  // twice that at which the screen fills the view
};

void Zoom(const Flight& flight, TRANSITION3D* wipe) {
  wipe->alphalimit = AlphaLimit(flight.arrived);
  wipe->translation.z += 2 * flight.distance * flight.away;
}

void Swing(const Flight& flight, TRANSITION3D* wipe) {
  constexpr float kEdgeOn = 0.9916667f;
  if (flight.away > kEdgeOn) wipe->alphalimit = 0;
  const float diagonal = MATH_atan2f(flight.height, flight.width);
  MATRIX3& turn = wipe->rotation;
  MATRIX_setrotatez(&turn, -diagonal);
  MATRIX_rotatex(turn, -kQuarterTurn * (1 - flight.arrived), &turn);
  MATRIX_rotatez(turn, diagonal, &turn);
}

void Spin(const Flight& flight, TRANSITION3D* wipe) {
  constexpr float kTilt = 0.16f;  // both the angle and the share of the time that it takes
  MATRIX_setrotatex(&wipe->rotation, -std::min(flight.away, kTilt));
  if (flight.away < kTilt) return;
  const float spun = std::min((flight.away - kTilt) / (1 - kTilt), 1.0f);
  wipe->alphalimit = AlphaLimit(1 - spun);
  MATRIX_rotatez(wipe->rotation, spun, &wipe->rotation);
  wipe->translation.y = flight.height * spun;
  wipe->translation.z += flight.distance * spun;
}

void Roll(const Flight& flight, TRANSITION3D* wipe) {
  wipe->alphalimit = AlphaLimit(flight.arrived);
  MATRIX_setrotatex(&wipe->rotation, flight.arrived);
  const float arc = MATH_sinf(flight.away * 0.375f + 0.125f);
  wipe->translation.y = (arc * arc - 0.5f) * flight.height;
  wipe->translation.z += flight.distance * flight.away;
}

constexpr void (*kWipes[])(const Flight&, TRANSITION3D*) = {Zoom, Swing, Spin, Roll};

}  // namespace

POINT WIPE_Slide(int type, int ticks_left) {
  const float share = static_cast<float>(std::min(ticks_left, kSlideTicks)) / kSlideTicks;
  const int steps = std::lrint(kSlideSteps * Ease(share));
  const int x = kStepX * steps;
  const int y = kStepY * steps;
  switch (type) {
    case kWipeInFromLeft: return {-x, 0};
    case kWipeInFromRight: return {x, 0};
    case kWipeInFromTop: return {0, -y};
    case kWipeInFromBottom: return {0, y};
    case kWipeOutToLeft:
    case kWipePushLeft: return {x - kFrontEndWidth, 0};
    case kWipeOutToRight:
    case kWipePushRight: return {kFrontEndWidth - x, 0};
    case kWipeOutToTop: return {0, y - kFrontEndHeight};
    case kWipeOutToBottom: return {0, kFrontEndHeight - y};
    default: return {0, 0};
  }
}

TRANSITION3D WIPE_Transform(int type, int ticks_left, float width, float height) {
  const bool leaving = type >= kWipeOutZoom;
  const float share = static_cast<float>(std::min(ticks_left, kWipe3DTicks)) / kWipe3DTicks;
  const float away = leaving ? 1 - share : share;
  const Flight flight = {away, Ease(1 - away), width, height, width / MATH_tanf(kHalfFieldOfView)};
  TRANSITION3D wipe = {.rotation = kIdentityMatrix,
                       .offsetx = -width / 2,
                       .offsety = -height / 2,
                       .translation = {0, 0, flight.distance / 2},
                       .alphalimit = kOpaqueAlpha,
                       .active = true};
  kWipes[type - (leaving ? kWipeOutZoom : kWipeInZoom)](flight, &wipe);

  // The screen's y grows downwards, and the eye's upwards.
  for (VECTOR3& row : wipe.rotation.row) row.y = -row.y;
  return wipe;
}
