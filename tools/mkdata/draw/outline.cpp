#include "mkdata/draw/outline.h"

#include <cctype>
#include <sstream>

namespace mkdata {
namespace {

// How far the handles of a quarter circle reach, in radii.
constexpr double kArcHandle = 0.5523;

Point Flip(Point point) { return {-point.x, point.y}; }

Point Towards(Point from, Point to, double share) {
  return {from.x + (to.x - from.x) * share, from.y + (to.y - from.y) * share};
}

Row AsRow(const char* text) {
  Row row{text, 1, {}};
  std::istringstream words(text);
  for (std::string word; words >> word;) row.fields.push_back(word);
  return row;
}

}  // namespace

Outline::Outline(const char* text) : Outline(AsRow(text), 0) {}

Outline::Outline(const Row& row, size_t at) {
  const auto number = [&] { return row.Real(at++); };
  const auto point = [&] { return Point{number(), number()}; };
  std::string command;
  while (at < row.size()) {
    if (command != "L" || std::isalpha(row[at][0])) command = row[at++];
    if (command == "M") {
      contours_.push_back({point(), {}});
    } else if (command == "O" || command == "E") {
      const Point centre = point();
      const double radius = number();
      AddEllipse(centre, radius, command == "O" ? radius : number());
    } else if (contours_.empty()) {
      row.Fail("an outline begins with M, O or E, not '" + command + "'");
    } else if (Contour& contour = contours_.back(); command == "Z") {
      contour.closed = true;
    } else if (command == "L") {
      const Point end = point();
      contour.curves.push_back({contour.End(), end, end});
    } else if (command == "Q") {
      const Point handle = point();
      const Point end = point();
      contour.curves.push_back(
          {Towards(contour.End(), handle, 2.0 / 3), Towards(end, handle, 2.0 / 3), end});
    } else if (command == "C") {
      contour.curves.push_back({point(), point(), point()});
    } else {
      row.Fail("'" + command + "' has no meaning in an outline");
    }
  }
}

void Outline::AddEllipse(Point centre, double x_radius, double y_radius) {
  const auto at = [&](double x, double y) {
    return Point{centre.x + x * x_radius, centre.y + y * y_radius};
  };
  Contour ellipse{at(1, 0), {}, true};
  for (const auto [x, y] : {Point{1, 0}, {0, 1}, {-1, 0}, {0, -1}})
    ellipse.curves.push_back({at(x - kArcHandle * y, y + kArcHandle * x),
                              at(kArcHandle * x - y, kArcHandle * y + x), at(-y, x)});
  contours_.push_back(ellipse);
}

Outline::Contour Outline::Contour::Mirrored() const {
  Contour image{Flip(End()), {}, closed};
  for (size_t index = curves.size(); index-- > 0;)
    image.curves.push_back({Flip(curves[index].second_handle), Flip(curves[index].first_handle),
                            Flip(index > 0 ? curves[index - 1].end : start)});
  return image;
}

Outline Outline::Pair() const {
  Outline pair = *this;
  for (const Contour& contour : contours_) pair.contours_.push_back(contour.Mirrored());
  return pair;
}

Outline Outline::Whole() const {
  Outline whole = *this;
  for (Contour& contour : whole.contours_) {
    const Contour left = contour.Mirrored();
    contour.curves.insert(contour.curves.end(), left.curves.begin(), left.curves.end());
    contour.closed = true;
  }
  return whole;
}

Canvas& Outline::On(Canvas& canvas) const {
  for (const Contour& contour : contours_) {
    canvas.MoveTo(contour.start.x, contour.start.y);
    for (const auto& [first, second, end] : contour.curves) canvas.CurveTo(first, second, end);
    if (contour.closed) canvas.Close();
  }
  return canvas;
}

}  // namespace mkdata
