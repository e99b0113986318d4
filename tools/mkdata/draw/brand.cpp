#include "mkdata/draw/brand.h"

#include <cmath>
#include <numbers>

#include "mkdata/theme.h"

namespace mkdata {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;

struct Vector {
  double x;
  double y;
  double z;
};

double Dot(Vector first, Vector second) {
  return first.x * second.x + first.y * second.y + first.z * second.z;
}

double Saturate(double value) { return value < 0 ? 0 : value > 1 ? 1 : value; }

void Turn(double& first, double& second, double turns) {
  const double cosine = std::cos(turns * kTurn);
  const double sine = std::sin(turns * kTurn);
  const double turned = first * cosine - second * sine;
  second = first * sine + second * cosine;
  first = turned;
}

// From the viewer's axes to the ball's own.
Vector OnBall(Vector point, double spin) {
  Turn(point.x, point.y, -0.055);
  Turn(point.y, point.z, 0.04);
  Turn(point.x, point.z, spin);
  return point;
}

// Two great circles, and the two curves that bow in towards them.
double DistanceToSeam(Vector point) {
  const double across = std::abs(point.x);
  const double gap = across - (0.80 - 0.36 * point.z * point.z);
  // Dividing by how fast the gap grows along the surface keeps the seam's width even.
  const Vector growth = {1, 0, 0.72 * point.z};
  const double outward = Dot(growth, {across, point.y, point.z});
  const double rate = std::sqrt(std::max(0.01, Dot(growth, growth) - outward * outward));
  return std::min({across, std::abs(point.y), std::abs(gap) / rate});
}

// The grain of the leather, from -1 to 1.
double Pebbles(Vector point) {
  constexpr double kDensity = 150;
  return (std::sin(kDensity * Dot(point, {0.83, 0.53, 0.17})) +
          std::sin(kDensity * Dot(point, {-0.80, 0.50, 0.33})) +
          std::sin(kDensity * Dot(point, {0.05, -0.91, 0.41})) +
          std::sin(kDensity * Dot(point, {0.12, 0.22, -0.97}))) /
         4;
}

}  // namespace

Canvas Basketball(int diameter, double spin) {
  constexpr Vector kKeyLight = {-0.45, -0.62, 0.64};
  constexpr Vector kRimLight = {0.80, 0.25, -0.55};
  const Colour leather = Themed("ember");
  const Colour shadow = leather.Mix(Themed("night"), 0.86);
  const Colour shine = Themed("gold");
  const Colour rim = Themed("sky");
  const Colour rubber = Themed("ink");
  const double radius = diameter / 2.0;
  const double seam_width = std::max(0.022, 0.6 / radius);
  const double grain = radius > 60 ? 0.075 : 0;

  Canvas ball(diameter, diameter);
  for (int at = 0; at < diameter * diameter; ++at) {
    const double x = (at % diameter + 0.5) / radius - 1;
    const double y = (at / diameter + 0.5) / radius - 1;
    const double cover = Saturate((1 - std::hypot(x, y)) * radius + 0.5);
    if (cover == 0) continue;
    const Vector normal = {x, y, std::sqrt(Saturate(1 - x * x - y * y))};
    const Vector point = OnBall(normal, spin);
    const double seam = DistanceToSeam(point) - seam_width;
    const double groove = 0.14 * Saturate(1 - seam / 0.04);
    const double light = Dot(normal, kKeyLight) + Pebbles(point) * grain * normal.z - groove;
    const Colour colour = shadow.Mix(leather, Saturate(0.32 + 0.85 * light))
                              .Mix(shine, 0.55 * std::pow(Saturate(light), 9))
                              .Mix(rubber, 0.94 * Saturate(0.5 - seam * radius))
                              .Mix(rim, 0.9 * std::pow(Saturate(Dot(normal, kRimLight)), 2));
    ball.pixels()[at] = kBlack.Alpha(0).Mix(colour, cover).Argb();
  }
  return ball;
}

void DrawEmblem(Canvas& canvas, Point centre, double radius, const Paint& disc,
                const Paint& seams) {
  canvas.Save().Circle(centre.x, centre.y, radius).Fill(disc);
  canvas.Circle(centre.x, centre.y, radius + 0.5).Clip();
  canvas.Save().Translate(centre.x, centre.y).Rotate(0.055).Scale(radius, radius);
  canvas.Line({{-2, 0}, {2, 0}})
      .Line({{0, -2}, {0, 2}})
      .Circle(-1.42, 0, 0.95)
      .Circle(1.42, 0, 0.95);
  canvas.Restore().Stroke(seams, radius / 10).Restore();
}

void DrawWordmark(Canvas& canvas, double x, double baseline, double size, double align) {
  const TextStyle style = {.face = "display", .size = size, .tracking = size / 60};
  const double top = baseline - 0.72 * size;
  x -= align * TextWidth("KOV ZUNO 2000", style);
  canvas.Text("KOV ZUNO", x, baseline, style)
      .Fill(Vertical(top, baseline, {kWhite, Themed("paper"), Themed("mist")}));
  canvas.Text("2000", x + TextWidth("KOV ZUNO ", style), baseline, style)
      .Fill(Vertical(top, baseline, {Themed("gold"), Themed("amber"), Themed("ember")}));
}

Canvas& Slant(Canvas& canvas, double x, double top, double width, double height) {
  const double lean = 0.21 * height;
  const double bottom = top + height;
  return canvas.Polygon(
      {{x, bottom}, {x + lean, top}, {x + lean + width, top}, {x + width, bottom}});
}

}  // namespace mkdata
