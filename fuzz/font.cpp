// Font descriptions, and the texts that the game measures and lays out with them.

#include <initializer_list>

#include "fuzz/fuzz.h"
#include "vaun/font/font.h"
#include "vaun/font/font_desc.h"

namespace {

// Odd and even lengths, and bytes of both halves of the code page.
constexpr std::initializer_list<const char*> kTexts = {"", "A", "Kov Zuno 2000",
                                                       "Gr\xFC\xDF"
                                                       "e\t9",
                                                       "\x81\x40\x82"};

}  // namespace

void FUZZ_Input(FuzzBytes input) {
  static const bool started = (FONT_startup(), true);
  (void)started;
  const FONTDESC* description = FONTDESC_parse(input);
  if (!description) return;
  FONT* font = FONT_create(description);
  if (!font) return;
  for (const char* text : kTexts) {
    float left, top, width, height;
    FONT_extent(font, text, &left, &top, &width, &height);
    if (FONTMESH* mesh = FONT_makemesh(font, 0, 0, text)) FONT_freemesh(mesh);
  }
  FONT_destroy(font);
}
