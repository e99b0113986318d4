#include "mkdata/draw/arena.h"

#include <cmath>
#include <random>

#include "mkdata/draw/brand.h"
#include "mkdata/theme.h"

namespace mkdata {
namespace {

constexpr double kHorizon = 240;
constexpr double kFloorTop = 300;
constexpr double kSpotY = 372;

// The engine's numbers are the same everywhere, which the standard distributions' are not.
double Uniform(std::minstd_rand& random) { return random() % 10000 / 10000.0; }

// A soft pool of light or shade.
void Pool(Canvas& canvas, Point centre, double x_radius, double y_radius, Colour colour) {
  canvas.Save().Translate(centre.x, centre.y).Scale(x_radius, y_radius).Circle(0, 0, 1);
  canvas.Fill(Radial({}, 1,
                     {colour, colour.Alpha(colour.alpha * 0.62), colour.Alpha(colour.alpha * 0.2),
                      colour.Alpha(0)}));
  canvas.Restore();
}

// The crowd is far out of focus: rows of dim spots, and here and there a camera's flash.
void DrawStands(Canvas& arena) {
  const Colour tints[] = {Themed("slate"), Themed("royal"), Themed("royal"), Themed("mist"),
                          Themed("amber")};
  std::minstd_rand random(2000);
  arena.Cover(Vertical(0, kFloorTop, {Themed("night"), Themed("navy"), Themed("dusk")}));
  for (double y = 110; y < kFloorTop - 16; y += 9) {
    const double nearness = (y - 100) / (kFloorTop - 100);
    for (double x = 0; x < kScreenWidth; x += 5 + 6 * Uniform(random)) {
      const double bowl = std::pow(x / kScreenWidth - 0.5, 2) * 190 * (1 - nearness);
      const Colour tint = tints[random() % std::size(tints)];
      const double strength = Uniform(random);
      arena.Circle(x, y - bowl + 4 * Uniform(random), 2 + 1.4 * nearness)
          .Fill(tint.Alpha(0.5 * nearness * strength * strength));
    }
  }
  arena.Blur(1);
  for (int flash = 0; flash < 22; ++flash) {
    const Point at = {kScreenWidth * Uniform(random), 150 + 125 * Uniform(random)};
    const double size = 3 + 7 * std::pow(Uniform(random), 3);
    Pool(arena, at, 2.5 * size, 2.5 * size, Themed("sky").Alpha(0.16));
    Pool(arena, at, size / 2, size / 2, kWhite.Alpha(0.95));
  }
  arena.Rect(0, kFloorTop - 14, kScreenWidth, 14).Fill(Themed("night").Alpha(0.85));
  arena.Rect(0, kFloorTop - 14, kScreenWidth, 1.5).Fill(Themed("amber").Alpha(0.7));
}

void DrawFloor(Canvas& arena, double spot_x) {
  const Colour maple = Themed("maple");
  const Colour night = Themed("night");
  // Boards run towards a point on the horizon; `across` counts them from the middle.
  const auto place = [=](double across, double y) {
    return Point{spot_x + across * (y - kHorizon) / 9, y};
  };
  std::minstd_rand random(94);
  arena.Save().Rect(0, kFloorTop, kScreenWidth, kScreenHeight).Clip().Cover(maple);
  for (int board = -80; board < 80; ++board) {
    for (double depth = 0.8 - 0.6 * Uniform(random); depth < 4.2; depth += 0.7) {
      const double near = kHorizon + 240 / depth;
      const double far = kHorizon + 240 / (depth + 0.7);
      arena
          .Polygon({place(board, near), place(board + 0.97, near), place(board + 0.97, far),
                    place(board, far)})
          .Fill(maple.Darker(0.22).Mix(maple.Lighter(0.22), Uniform(random)));
    }
  }
  arena.Ellipse(spot_x, kSpotY + 12, 216, 46).Fill(Themed("paper").Alpha(0.9));
  arena.Ellipse(spot_x, kSpotY + 11.5, 208, 43.5).Fill(Themed("dusk").Mix(Themed("royal"), 0.5));
  arena.Ellipse(spot_x, kSpotY + 3, 120, 23).Stroke(Themed("amber").Alpha(0.9), 2.5);
  Pool(arena, {spot_x, kSpotY}, 230, 60, Themed("gold").Lighter(0.6).Alpha(0.3));

  arena.Translate(spot_x, kSpotY - 6).Scale(1, 0.27);
  arena.Cover(Radial(
      {}, 430,
      {night.Alpha(0), night.Alpha(0.05), night.Alpha(0.45), night.Alpha(0.8), night.Alpha(0.93)}));
  arena.Restore();
}

void DrawBeams(Canvas& arena, double spot_x) {
  const Colour light = Themed("sky").Lighter(0.4);
  // Drawn small and enlarged, which softens them for a sixteenth of the work.
  Canvas beams(kScreenWidth / 4, kScreenHeight / 4);
  beams.Scale(0.25, 0.25);
  for (double lamp : {-30, 150, 490, 670})
    beams
        .Polygon({{lamp - 8, -10}, {lamp + 8, -10}, {spot_x + 130, kSpotY}, {spot_x - 130, kSpotY}})
        .Fill(Vertical(0, kSpotY, {light.Alpha(0.3), light.Alpha(0.09), light.Alpha(0.01)}));
  arena.Save().Scale(4, 4).Draw(beams.Blur(1), 0, 0).Restore();
  for (double lamp : {150, 490}) Pool(arena, {lamp, -4}, 60, 34, kWhite.Alpha(0.7));
}

}  // namespace

Canvas Arena(double spot_x) {
  Canvas arena(kScreenWidth, kScreenHeight);
  DrawStands(arena);
  DrawFloor(arena, spot_x);
  DrawBeams(arena, spot_x);
  return arena;
}

void PlaceBall(Canvas& arena, double spot_x, int diameter) {
  const Canvas ball = Basketball(diameter);
  const double radius = diameter / 2.0;
  const double left = std::round(spot_x - radius);
  constexpr int kReflectionDepth = 44;
  for (int row = 0; row < kReflectionDepth; ++row) {
    arena.Save()
        .Rect(0, kSpotY + row, kScreenWidth, 1)
        .Clip()
        .Translate(left, kSpotY + diameter)
        .Scale(1, -1);
    arena.Draw(ball, 0, 0, 0.5 * (kReflectionDepth - row) / kReflectionDepth).Restore();
  }
  Pool(arena, {spot_x + 6, kSpotY}, 1.15 * radius, 0.2 * radius, Themed("night").Alpha(0.95));
  Pool(arena, {spot_x, kSpotY - radius}, 1.9 * radius, 1.6 * radius, Themed("amber").Alpha(0.3));
  arena.Draw(ball, left, kSpotY + 3 - diameter);
}

Canvas& CourtLines(Canvas& canvas) {
  canvas.Rect(-47, -25, 94, 50).Line({{0, -25}, {0, 25}}).Circle(0, 0, 6);
  for (double side : {-1, 1}) {
    canvas.Save().Scale(side, 1);
    canvas.Rect(28, -8, 19, 16).Circle(28, 0, 6).Circle(41.75, 0, 0.9).Line({{43, -3}, {43, 3}});
    canvas.Line({{47, 22}, {32.8, 22}}).Arc(41.75, 0, 23.75, 0.3115, 0.6885).LineTo(47, -22);
    canvas.Restore();
  }
  return canvas;
}

Canvas Backdrop() {
  Canvas ground(kScreenWidth, kScreenHeight);
  ground.Cover(
      Radial({320, 150}, 480, {Themed("dusk").Darker(0.12), Themed("navy"), Themed("night")}));
  ground.Save().Translate(130, 330).Rotate(-0.05).Scale(11, 11);
  CourtLines(ground).Stroke(Themed("sky").Alpha(0.055), 0.3).Restore();
  return ground;
}

void DrawRaised(Canvas& canvas, const Canvas& picture, double x, double y) {
  constexpr int kMargin = 12;
  Canvas shadow(picture.width() + 2 * kMargin, picture.height() + 2 * kMargin);
  shadow.Draw(picture, kMargin, kMargin);
  for (uint32_t& pixel : shadow.pixels()) pixel &= 0xFF000000;
  canvas.Draw(shadow.Blur(4), x - kMargin, y - kMargin + 5, 0.85).Draw(picture, x, y);
}

}  // namespace mkdata
