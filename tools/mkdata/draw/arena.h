// The arena at night, behind the full-screen pictures.
#pragma once

#include "mkdata/draw/canvas.h"

namespace mkdata {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

// Stands, lights and the floor, with the centre circle lit at `spot_x`.
Canvas Arena(double spot_x);

// Rests a ball on that centre circle, with its shadow and its reflection.
void PlaceBall(Canvas& arena, double spot_x, int diameter);

// A quiet ground for text: navy, with the lines of a court just showing.
Canvas Backdrop();

// Adds the lines of a court to the path, in feet from its centre; it is 94 by 50.
Canvas& CourtLines(Canvas& canvas);

// Draws a picture over a soft shadow of itself.
void DrawRaised(Canvas& canvas, const Canvas& picture, double x, double y);

}  // namespace mkdata
