// Shapes written as text: a letter and its numbers, all between blanks.
//
//   M x y        begins a line          L x y ...    straight lines
//   Q 2 points   a curve by one handle  C 3 points   a curve by two
//   O x y r      a circle               E x y rx ry  an ellipse
//   Z            closes the line
#pragma once

#include <string_view>
#include <vector>

#include "mkdata/draw/canvas.h"
#include "mkdata/source.h"

namespace mkdata {

class Outline {
 public:
  // From a row's fields, from `first` on.
  Outline(const Row& row, size_t first);
  Outline(const char* text);

  // With its mirror image about x = 0.
  Outline Pair() const;
  // Completes a right half that begins and ends at x = 0.
  Outline Whole() const;

  // Adds it to the canvas's path.
  Canvas& On(Canvas& canvas) const;

 private:
  struct Curve {
    Point first_handle, second_handle, end;
  };
  struct Contour {
    Point start;
    std::vector<Curve> curves;
    bool closed = false;

    Point End() const { return curves.empty() ? start : curves.back().end; }
    // It runs backward, so that it winds as this one does.
    Contour Mirrored() const;
  };

  void AddEllipse(Point centre, double x_radius, double y_radius);

  std::vector<Contour> contours_;
};

}  // namespace mkdata
