// Kerning tables, as a font takes them and spaces its texts by them.

#include <cstring>
#include <vector>

#include "fuzz/fuzz.h"
#include "vaun/font/font.h"
#include "vaun/font/font_desc.h"

void FUZZ_Input(FuzzBytes input) {
  static const bool started = (FONT_startup(), true);
  (void)started;
  FONT* font = FONT_create(FONTDESC_builtin());
  // The font keeps the table, which must be aligned as the game's loaded blocks are.
  std::vector<FONTKERNPAIR> table(input.size() / sizeof(FONTKERNPAIR) + 1);
  std::memcpy(table.data(), input.data(), input.size());
  FONT_setkerning(font, table.data(), input.size());
  float left, top, width, height;
  FONT_extent(font, "AVATAR To Wa LT yo", &left, &top, &width, &height);
  if (FONTMESH* mesh = FONT_makemesh(font, 0, 0, "Kov Zuno 2000")) FONT_freemesh(mesh);
  FONT_destroy(font);
}
