// The game's own marks, for every picture that carries them.
#pragma once

#include "mkdata/draw/canvas.h"

namespace mkdata {

// A lit basketball that fills a square canvas, turned `spin` turns about its tilted axis.
Canvas Basketball(int diameter, double spin = 0.06);

// The same ball as a flat emblem: a disc with its seams cut in.
void DrawEmblem(Canvas& canvas, Point centre, double radius, const Paint& disc, const Paint& seams);

// "KOV ZUNO 2000" on one line; `align` as for text.
void DrawWordmark(Canvas& canvas, double x, double baseline, double size, double align = kLeft);

// Adds to the path a bar that leans like the wordmark's letters; x is its bottom left corner.
Canvas& Slant(Canvas& canvas, double x, double top, double width, double height);

}  // namespace mkdata
