// Layouts (.lay) and column files (.gcd), from sources of one line an object or column.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "mkdata/bytes.h"
#include "mkdata/source.h"

namespace mkdata {

// What a layout may refer to.
struct LayoutNames {
  std::set<std::string> colours;  // with their "COLOUR_"
  std::set<std::string> text_keys;
};

// The theme's game colours, and the keys of all text tables.
LayoutNames ReadLayoutNames();

struct Layout {
  std::string text;

  // The C++ header that names the objects, for the screens and their tests.
  std::string header;

  // A navy frame shows this file of "miscfe", which must be made at its size. Else it is empty.
  std::string ground_file;
  int width = 0;
  int height = 0;
};

// The first row is the frame; each object row is its index, its name, its kind and the rest. Fails
// on anything that the game would misread or not show, and on a name that is not unique.
Layout EncodeLayout(const std::string& name, std::vector<Row> rows, const LayoutNames& names);

Bytes EncodeColumns(std::vector<Row> rows);

}  // namespace mkdata
