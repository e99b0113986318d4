#include "mkdata/draw/spectators.h"

#include <cmath>
#include <numbers>

namespace mkdata {
namespace {

constexpr uint32_t kSkins[] = {0xF1C9A5, 0xE0AC83, 0xC68642, 0x8D5524, 0x5C3A1E, 0xF5D7C0};
constexpr uint32_t kShirts[] = {0xC8102E, 0x1D428A, 0xF2F2F2, 0x202020, 0xFDB927, 0x00843D,
                                0x6F263D, 0xF58426, 0x5A2D81, 0x8AB8E6, 0xB4975A, 0xE0457B,
                                0x3A3A3A, 0x00788C, 0xE03A3E, 0xD9D9D9};
constexpr uint32_t kHair[] = {0x1B1B1B, 0x3B2414, 0x6A4E23, 0xB88A4A, 0x8C8C8C, 0x7A1F0F};
constexpr uint32_t kSeat = 0x24305A;

// A person's look, mixed from their number so that neighbours differ.
struct Look {
  Colour skin, shirt, hair;
  bool longhair, cap;
  double build;  // shoulders' half width
};

Look LookOf(int who) {
  const unsigned n = static_cast<unsigned>(who) * 2654435761u;
  return {Rgb(kSkins[(n >> 3) % std::size(kSkins)]),
          Rgb(kShirts[(n >> 7) % std::size(kShirts)]),
          Rgb(kHair[(n >> 11) % std::size(kHair)]),
          ((n >> 15) & 3) == 0,
          ((n >> 17) % 5) == 0,
          7.0 + ((n >> 19) % 3)};
}

double Wave(int frame, double cycles) {
  return std::sin(2 * std::numbers::pi * cycles * frame / kSpectatorFrames);
}

void Arm(Canvas& canvas, Point shoulder, Point hand, const Look& look) {
  canvas.Line({shoulder, hand}).Stroke(look.shirt.Darker(0.15), 3.2);
  canvas.Circle(hand.x, hand.y, 1.6).Fill(look.skin);
}

}  // namespace

void DrawSeat(Canvas& canvas, double x, double y) {
  const Colour seat = Rgb(kSeat);
  canvas.RoundRect(x + 3, y + 40, kCellWidth - 6, 22, 3)
      .Fill(Vertical(y + 40, y + 62, {seat.Lighter(0.2), seat.Darker(0.3)}));
}

void DrawSpectator(Canvas& canvas, double x, double y, int who, int state, int frame, bool floor) {
  const Look look = LookOf(who);
  const double cx = x + kCellWidth / 2.0;
  // How high the shoulders are: seated, leaning in to clap, or up on their feet and bouncing.
  double shoulders = floor ? 24 : 34;
  double sway = Wave(frame + who % 5, 1) * 0.8;
  if (state == 1) shoulders -= 2 + std::fabs(Wave(frame, 2)) * 1.5;
  if (state == 2) {
    shoulders = (floor ? 14 : 20) - std::fabs(Wave(frame, 2)) * 3;
    sway = Wave(frame + who % 7, 1) * 1.8;
  }
  const double sy = y + shoulders;
  const double bx = cx + sway;
  const double w = look.build;
  // The body down to the bottom of the cell, the head above it.
  canvas.RoundRect(bx - w, sy, 2 * w, y + kCellHeight - sy, 3)
      .Fill(Vertical(sy, y + kCellHeight, {look.shirt.Lighter(0.12), look.shirt.Darker(0.35)}));
  const double head_y = sy - 6.5;
  canvas.Rect(bx - 1.8, sy - 3, 3.6, 3).Fill(look.skin.Darker(0.1));
  canvas.Ellipse(bx, head_y, 4.6, 5.4).Fill(look.skin);
  if (look.cap) {
    canvas.Ellipse(bx, head_y - 2.5, 5, 3).Fill(look.shirt.Darker(0.2));
    canvas.Rect(bx - 1, head_y - 2.5, 7, 1.6).Fill(look.shirt.Darker(0.3));
  } else {
    canvas.Ellipse(bx, head_y - 2.8, 4.8, 3).Fill(look.hair);
    if (look.longhair) canvas.Rect(bx - 4.8, head_y - 2, 9.6, 7).Fill(look.hair.Alpha(0.9));
    canvas.Ellipse(bx, head_y + 0.8, 4.0, 4.4).Fill(look.skin);
  }
  const Point left = {bx - w + 1.5, sy + 2}, right = {bx + w - 1.5, sy + 2};
  if (state == 0) {
    Arm(canvas, left, {bx - w + 2, sy + 16}, look);
    Arm(canvas, right, {bx + w - 2, sy + 16}, look);
  } else if (state == 1) {
    const double apart = 1 + std::fabs(Wave(frame, 3)) * 4;
    Arm(canvas, left, {bx - apart, sy + 8}, look);
    Arm(canvas, right, {bx + apart, sy + 8}, look);
  } else {
    // Arms up, waving out of step with each other.
    const double l = Wave(frame, 2), r = Wave(frame + 4, 2);
    Arm(canvas, left, {bx - w - 2 + l * 2, sy - 13 + std::fabs(l) * 2}, look);
    Arm(canvas, right, {bx + w + 2 + r * 2, sy - 13 + std::fabs(r) * 2}, look);
  }
}

}  // namespace mkdata
