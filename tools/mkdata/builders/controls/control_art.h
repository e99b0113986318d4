// The art that the control renderer carries: one shape file for each kind and colour set.
#pragma once

#include <array>
#include <map>

#include "mkdata/formats/shape_file.h"

namespace mkdata {

// By resource id.
using ControlArt = std::map<int, ShapeFile>;

void DrawPanelArt(ControlArt& art);
void DrawButtonArt(ControlArt& art);
void DrawSliderArt(ControlArt& art);

enum Look { kUp, kHot, kDown, kGrey };
inline constexpr std::array kLooks = {kUp, kHot, kDown, kGrey};

// "up", "hl", "dn" or "gr", as the names of the parts have it.
std::string LookName(Look look);

// The colour of a surface in a look.
Colour Shade(Colour resting, Look look);

// Fills a rectangle with an outline, a lit top row, a shaded bottom row and a flat face, which is
// all that the renderer can carry on when it stretches a control. A pressed one is lit from below.
// Sides that reach beyond the canvas are open.
void DrawBevel(Canvas& canvas, int x, int y, int width, int height, Colour face, Look look);

// Which way an arrow points, in quarter turns.
enum Heading { kEast, kSouth, kWest, kNorth };

// A dark key with an arrow on it; it lights up under the pointer.
Canvas ArrowKey(int width, int height, Heading heading, Look look);

}  // namespace mkdata
