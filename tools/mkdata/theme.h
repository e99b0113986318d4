// data/theme.txt: the colours and typefaces that all the art shares.
#pragma once

#include <string>
#include <vector>

#include "mkdata/draw/colour.h"
#include "mkdata/source.h"

namespace mkdata {

// A colour of the theme, for art that is drawn in code.
Colour Themed(const std::string& name);

// A field of a source that holds a colour: a name of the theme, or RRGGBB.
Colour ColourField(const Row& row, size_t index);

// The theme's rows that begin with `kind`, such as "game" for the colours of colours.h.
std::vector<Row> ThemeRows(const std::string& kind);

}  // namespace mkdata
