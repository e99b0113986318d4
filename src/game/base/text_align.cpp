#include "game/base/text_align.h"

#include <cstring>
#include <string>

#include "vaun/core/text/bounded_text.h"
#include "vaun/font/game_font.h"
#include "vaun/font/text_out.h"

namespace {

constexpr int kFormattedSize = 256;

// How far to the left of its anchor the text starts.
int Lead(int align, const char* text, int (*width)(const char* text)) {
  const auto width_before = [&](const char* mark) {
    return width(std::string(text, std::strcspn(text, mark)).c_str());
  };
  switch (align) {
    case kAlignCentre: return width(text) >> 1;
    case kAlignRight: return width(text);
    case kAlignPoint: return width_before(".");
    case kAlignSlash:
      return std::strchr(text, '/') ? width_before("/") + (width("/") >> 1) : width(text) >> 1;
    default: return 0;
  }
}

}  // namespace

int TEXTALIGN_Width(const char* text) { return FONT_TextWidth(kFontCurrent, text); }

int TEXTALIGN_Draw(int x, int y, int align, const char* text) {
  return FONT_PrintAt(x - Lead(align, text, TEXTALIGN_Width), y, text);
}

int TEXTALIGN_Drawf(int x, int y, int align, const char* format, ...) {
  VAUN_FORMAT_TEXT(text, kFormattedSize, format);
  return TEXTALIGN_Draw(x, y, align, text);
}

void TEXTALIGN_DrawShape(int x, int y, int align, const char* text) {
  TEXT_drawat(text, x - Lead(align, text, TEXT_stringwidth), y);
}

void TEXTALIGN_DrawShapef(int x, int y, int align, const char* format, ...) {
  VAUN_FORMAT_TEXT(text, kFormattedSize, format);
  TEXTALIGN_DrawShape(x, y, align, text);
}
