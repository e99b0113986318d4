// Pictures of input devices. Each fills 64 by 40 from the origin; scale the canvas for other sizes.
#pragma once

#include "mkdata/draw/canvas.h"

namespace mkdata {

inline constexpr int kDeviceWidth = 64;
inline constexpr int kDeviceHeight = 40;

void DrawGamepad(Canvas& canvas, Colour body, Colour outline);
void DrawKeyboard(Canvas& canvas, Colour body, Colour outline);

}  // namespace mkdata
