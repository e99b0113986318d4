// The words on the full-screen pictures, from data/pictures.txt.
#pragma once

#include <string>

#include "mkdata/draw/canvas.h"

namespace mkdata {

// Sets the lines of a picture downwards from `top`, each in the style that its row names. Fails on
// a line wider than `width`.
void DrawCopy(Canvas& canvas, const std::string& picture, double x, double top, double width,
              double align);

}  // namespace mkdata
