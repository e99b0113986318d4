// The theme's typefaces. They are opened by file, so the machine's font settings change nothing.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <string>

namespace mkdata {

// The face of that name in the theme; it stays open until the program ends.
FT_Face Typeface(const std::string& name);

// The theme's kerning: for a pair of characters, how far the second moves, in ems.
const std::map<std::pair<char32_t, char32_t>, double>& KerningPairs();

}  // namespace mkdata
