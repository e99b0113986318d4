// A picture to draw on. Build a path, then fill, stroke or clip with it:
//
//   canvas.RoundRect(0, 0, 105, 24, 3).Fill(Vertical(0, 24, {light, dark}));
//   canvas.Text("TIP-OFF", 52, 17, {.size = 14, .align = kCentre}).Fill(ink);
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "mkdata/draw/colour.h"

struct _cairo;

namespace mkdata {

struct Point {
  double x = 0;
  double y = 0;
};

// A flat colour, or a gradient through evenly spaced colours.
struct Paint {
  Paint(Colour colour) : colours{colour} {}
  Paint(Point start, Point end, double reach, std::vector<Colour> stops)
      : colours(std::move(stops)), from(start), to(end), radius(reach) {}

  std::vector<Colour> colours;
  Point from;
  Point to;
  double radius = 0;  // above 0 for a gradient that spreads from a point
};

Paint Linear(Point from, Point to, std::vector<Colour> colours);
Paint Vertical(double top, double bottom, std::vector<Colour> colours);
Paint Horizontal(double left, double right, std::vector<Colour> colours);
Paint Radial(Point centre, double radius, std::vector<Colour> colours);

// The share of a text's width that lies left of its x.
inline constexpr double kLeft = 0;
inline constexpr double kCentre = 0.5;
inline constexpr double kRight = 1;

struct TextStyle {
  std::string face = "bold";  // a face of the theme
  double size = 16;           // pixels to the em
  double align = kLeft;
  double tracking = 0;  // extra pixels between letters
};

double TextWidth(std::string_view utf8, const TextStyle& style);

class Canvas {
 public:
  // Transparent at first.
  Canvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  // Rows from the top, 0xAARRGGBB with the colour premultiplied.
  std::span<uint32_t> pixels() { return pixels_; }
  std::span<const uint32_t> pixels() const { return pixels_; }

  // Paths. Angles are in turns, clockwise from three o'clock.
  Canvas& MoveTo(double x, double y);
  Canvas& LineTo(double x, double y);
  Canvas& CurveTo(Point first_handle, Point second_handle, Point end);
  Canvas& Close();
  Canvas& Line(const std::vector<Point>& points);
  Canvas& Polygon(const std::vector<Point>& points);
  Canvas& Rect(double x, double y, double width, double height);
  Canvas& RoundRect(double x, double y, double width, double height, double radius);
  Canvas& Arc(double x, double y, double radius, double from, double to);
  Canvas& Circle(double x, double y, double radius);
  Canvas& Ellipse(double x, double y, double x_radius, double y_radius);
  Canvas& Text(std::string_view utf8, double x, double baseline, const TextStyle& style);

  // Each of these uses the path up. Strokes have round ends and corners.
  Canvas& Fill(const Paint& paint);
  Canvas& Stroke(const Paint& paint, double line_width);
  // The stroke lies under the fill, so it shows only outside the shape.
  Canvas& FillOutlined(const Paint& fill, const Paint& outline, double outline_width);
  Canvas& Clip();

  // Paints everything inside the clip.
  Canvas& Cover(const Paint& paint);
  Canvas& Draw(const Canvas& picture, double x, double y, double opacity = 1);
  // Softens the whole canvas, whatever the clip.
  Canvas& Blur(int radius);

  // Restore undoes the clips and transforms made since the matching Save.
  Canvas& Save();
  Canvas& Restore();
  Canvas& Translate(double x, double y);
  Canvas& Scale(double x, double y);
  Canvas& Rotate(double turns);

  // For looking at work in progress; the game loads no PNG.
  void SavePng(const std::string& host_path) const;

 private:
  _cairo* cairo() const { return context_.get(); }

  int width_;
  int height_;
  std::vector<uint32_t> pixels_;
  std::unique_ptr<_cairo, void (*)(_cairo*)> context_;
};

}  // namespace mkdata
