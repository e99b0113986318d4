#include "mkdata/draw/canvas.h"

#include <cairo.h>

#include <numbers>

#include "mkdata/source.h"

namespace mkdata {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;

void SetPaint(cairo_t* cairo, const Paint& paint) {
  const auto& [colours, from, to, radius] = paint;
  if (colours.size() == 1) {
    const Colour& flat = colours[0];
    cairo_set_source_rgba(cairo, flat.red, flat.green, flat.blue, flat.alpha);
    return;
  }
  cairo_pattern_t* gradient =
      radius > 0 ? cairo_pattern_create_radial(from.x, from.y, 0, to.x, to.y, radius)
                 : cairo_pattern_create_linear(from.x, from.y, to.x, to.y);
  for (size_t stop = 0; stop < colours.size(); ++stop) {
    const auto& [red, green, blue, alpha] = colours[stop];
    cairo_pattern_add_color_stop_rgba(gradient, stop / (colours.size() - 1.0), red, green, blue,
                                      alpha);
  }
  cairo_set_source(cairo, gradient);
  cairo_pattern_destroy(gradient);
}

// Averages each pixel with its neighbours in the row, and hands the picture back transposed.
std::vector<uint32_t> BlurRowsAndTranspose(const std::vector<uint32_t>& pixels, int width,
                                           int height, int radius) {
  // The four channels are summed side by side, sixteen bits each.
  const auto spread = [](uint64_t pixel) { return (pixel | pixel << 24) & 0x00FF00FF00FF00FF; };
  const unsigned count = 2 * radius + 1;
  std::vector<uint32_t> result(pixels.size());
  uint32_t* const out = result.data();
  for (int y = 0; y < height; ++y) {
    const uint32_t* const row = pixels.data() + y * width;
    uint64_t sums = 0;
    for (int x = -radius; x <= radius; ++x) sums += spread(row[std::clamp(x, 0, width - 1)]);
    for (int x = 0; x < width; ++x) {
      const auto mean = [=](int lane) { return (uint16_t(sums >> lane) + radius) / count; };
      out[x * height + y] = mean(48) << 24 | mean(16) << 16 | mean(32) << 8 | mean(0);
      sums += spread(row[x + radius + 1 < width ? x + radius + 1 : width - 1]);
      sums -= spread(row[x > radius ? x - radius : 0]);
    }
  }
  return result;
}

}  // namespace

Paint Linear(Point from, Point to, std::vector<Colour> colours) {
  return {from, to, 0, std::move(colours)};
}

Paint Vertical(double top, double bottom, std::vector<Colour> colours) {
  return Linear({0, top}, {0, bottom}, std::move(colours));
}

Paint Horizontal(double left, double right, std::vector<Colour> colours) {
  return Linear({left, 0}, {right, 0}, std::move(colours));
}

Paint Radial(Point centre, double radius, std::vector<Colour> colours) {
  return {centre, centre, radius, std::move(colours)};
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(width * height), context_(nullptr, cairo_destroy) {
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<uint8_t*>(pixels_.data()), CAIRO_FORMAT_ARGB32, width, height, width * 4);
  context_.reset(cairo_create(surface));
  cairo_surface_destroy(surface);
  cairo_set_line_cap(cairo(), CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cairo(), CAIRO_LINE_JOIN_ROUND);
}

Canvas& Canvas::MoveTo(double x, double y) {
  cairo_move_to(cairo(), x, y);
  return *this;
}

Canvas& Canvas::LineTo(double x, double y) {
  cairo_line_to(cairo(), x, y);
  return *this;
}

Canvas& Canvas::CurveTo(Point first_handle, Point second_handle, Point end) {
  cairo_curve_to(cairo(), first_handle.x, first_handle.y, second_handle.x, second_handle.y, end.x,
                 end.y);
  return *this;
}

Canvas& Canvas::Close() {
  cairo_close_path(cairo());
  return *this;
}

Canvas& Canvas::Line(const std::vector<Point>& points) {
  cairo_new_sub_path(cairo());
  for (Point point : points) LineTo(point.x, point.y);
  return *this;
}

Canvas& Canvas::Polygon(const std::vector<Point>& points) { return Line(points).Close(); }

Canvas& Canvas::Rect(double x, double y, double width, double height) {
  cairo_rectangle(cairo(), x, y, width, height);
  return *this;
}

Canvas& Canvas::RoundRect(double x, double y, double width, double height, double radius) {
  const double left = x + radius;
  const double right = x + width - radius;
  const double top = y + radius;
  const double bottom = y + height - radius;
  cairo_new_sub_path(cairo());
  double angle = 0;
  for (Point corner : {Point{right, bottom}, {left, bottom}, {left, top}, {right, top}}) {
    cairo_arc(cairo(), corner.x, corner.y, radius, angle, angle + kTurn / 4);
    angle += kTurn / 4;
  }
  return Close();
}

Canvas& Canvas::Arc(double x, double y, double radius, double from, double to) {
  cairo_new_sub_path(cairo());
  cairo_arc(cairo(), x, y, radius, from * kTurn, to * kTurn);
  return *this;
}

Canvas& Canvas::Circle(double x, double y, double radius) {
  return Arc(x, y, radius, 0, 1).Close();
}

Canvas& Canvas::Ellipse(double x, double y, double x_radius, double y_radius) {
  return Save().Translate(x, y).Scale(x_radius, y_radius).Circle(0, 0, 1).Restore();
}

Canvas& Canvas::Fill(const Paint& paint) {
  SetPaint(cairo(), paint);
  cairo_fill(cairo());
  return *this;
}

Canvas& Canvas::Stroke(const Paint& paint, double line_width) {
  SetPaint(cairo(), paint);
  cairo_set_line_width(cairo(), line_width);
  cairo_stroke(cairo());
  return *this;
}

Canvas& Canvas::FillOutlined(const Paint& fill, const Paint& outline, double outline_width) {
  SetPaint(cairo(), outline);
  cairo_set_line_width(cairo(), 2 * outline_width);
  cairo_stroke_preserve(cairo());
  return Fill(fill);
}

Canvas& Canvas::Clip() {
  cairo_clip(cairo());
  return *this;
}

Canvas& Canvas::Cover(const Paint& paint) {
  SetPaint(cairo(), paint);
  cairo_paint(cairo());
  return *this;
}

Canvas& Canvas::Draw(const Canvas& picture, double x, double y, double opacity) {
  cairo_set_source_surface(cairo(), cairo_get_target(picture.cairo()), x, y);
  cairo_paint_with_alpha(cairo(), opacity);
  SetPaint(cairo(), kBlack);  // lets go of the picture, which may not outlive this canvas
  return *this;
}

Canvas& Canvas::Blur(int radius) {
  constexpr int kLargestRadius = 127;  // more would overflow the sums
  radius = std::min(radius, kLargestRadius);
  // Two box blurs make a tent, which is as good as a bell to the eye.
  std::vector<uint32_t> blurred = pixels_;
  for (int pass = 0; pass < 2; ++pass) {
    blurred = BlurRowsAndTranspose(blurred, width_, height_, radius);
    blurred = BlurRowsAndTranspose(blurred, height_, width_, radius);
  }
  std::copy(blurred.begin(), blurred.end(), pixels_.begin());
  return *this;
}

Canvas& Canvas::Save() {
  cairo_save(cairo());
  return *this;
}

Canvas& Canvas::Restore() {
  cairo_restore(cairo());
  return *this;
}

Canvas& Canvas::Translate(double x, double y) {
  cairo_translate(cairo(), x, y);
  return *this;
}

Canvas& Canvas::Scale(double x, double y) {
  cairo_scale(cairo(), x, y);
  return *this;
}

Canvas& Canvas::Rotate(double turns) {
  cairo_rotate(cairo(), turns * kTurn);
  return *this;
}

void Canvas::SavePng(const std::string& host_path) const {
  if (cairo_surface_write_to_png(cairo_get_target(cairo()), host_path.c_str()))
    throw Error(host_path + ": error: cannot be written");
}

}  // namespace mkdata
