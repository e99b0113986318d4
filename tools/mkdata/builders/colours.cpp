// colours.h: the colours that layouts and screens ask for by name.

#include <cstdio>
#include <set>

#include "game/state/game_files.h"
#include "mkdata/output.h"
#include "mkdata/theme.h"

namespace mkdata {

void BuildColours() {
  constexpr size_t kMostColours = 255;
  std::set<std::string> names;
  std::string text;
  for (const Row& row : ThemeRows("game")) {
    row.ExpectSize(3);
    if (!row[1].starts_with("COLOUR_")) row.Fail("a game colour's name begins with COLOUR_");
    if (!names.insert(row[1]).second) row.Fail(row[1] + " is defined twice");
    if (names.size() > kMostColours) row.Fail("the game holds no more colours");
    char value[16];
    std::snprintf(value, sizeof value, "0x%08X", ColourField(row, 2).Argb());
    text += "#define " + row[1] + " " + value + "\r\n";
  }
  WriteData(gamefile::kColourTable, ToBytes(text));
}

}  // namespace mkdata
