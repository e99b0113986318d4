// One line of text: a label, a value, or an edit field with its caret.

#include <algorithm>
#include <cstring>

#include "controls/common.h"
#include "controls/library.h"
#include "vaun/font/game_font.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/pixels/colour.h"
#include "vaun/gfx/windows/window.h"

using namespace controls;

namespace {

constexpr int kMargin = 6;
constexpr int kCaretWidth = 2;
constexpr int kCaretInset = 2;
constexpr uint32_t kLightGreyText = 0xFFAAAAAA;

constexpr uint32_t kFieldFloor = 0xFF839494;
constexpr uint32_t kFieldShadedEdge = 0xFF202920;
constexpr uint32_t kFieldLitEdge = 0xFFCDD5CD;
constexpr uint32_t kFieldCorner = 0xFFA4ACAC;

// A stretch of one axis of the control, and where on that axis the picture is drawn for it.
struct Slice {
  int from, to;
  int origin;
};

Slice SliceOf(bool split, bool far_half, int length, int picture_length) {
  if (!far_half) return {0, split ? length / 2 : length, 0};
  return split ? Slice{length / 2, length, length - picture_length} : Slice{};
}

void DrawPicture(const KOVTEXTCONTROL& text, const SHAPE& picture) {
  for (bool right : {false, true}) {
    for (bool bottom : {false, true}) {
      const Slice x =
          SliceOf(text.style & VOTEXTSTYLE_SPLITACROSS, right, text.width, picture.width);
      const Slice y =
          SliceOf(text.style & VOTEXTSTYLE_SPLITDOWN, bottom, text.height, picture.height);
      GRAPH_setclip(x.from, y.from, x.to, y.to);
      Draw(&picture, x.origin, y.origin);
    }
  }
  GRAPH_resetclip();
}

void DrawSunkenField(int width, int height) {
  WINDOW_fillrect(0, 0, width, height, COLOUR_pack(kFieldFloor));
  GRAPH_line(0, 0, 0, height, COLOUR_pack(kFieldShadedEdge));
  GRAPH_line(width - 1, 0, width - 1, height, COLOUR_pack(kFieldLitEdge));
  GRAPH_line(0, 0, width, 0, COLOUR_pack(kFieldShadedEdge));
  GRAPH_line(0, height - 1, width, height - 1, COLOUR_pack(kFieldLitEdge));
  GRAPH_plot(width - 1, height - 1, COLOUR_pack(kFieldLitEdge));
  GRAPH_plot(0, height - 1, COLOUR_pack(kFieldCorner));
  GRAPH_plot(width - 1, 0, COLOUR_pack(kFieldCorner));
}

void DrawBorder(const KOVTEXTCONTROL& text) {
  const auto edge = [&](uint32_t style, int x, int y, int width, int height) {
    if (text.style & (style | VOTEXTSTYLE_BORDER))
      WINDOW_fillrect(x, y, width, height, COLOUR_pack(text.border_colour));
  };
  edge(VOTEXTSTYLE_TOPLINE, 0, 0, text.width, 1);
  edge(VOTEXTSTYLE_BOTTOMLINE, 0, text.height - 1, text.width, 1);
  edge(VOTEXTSTYLE_LEFTLINE, 0, 0, 1, text.height);
  edge(VOTEXTSTYLE_RIGHTLINE, text.width - 1, 0, 1, text.height);
}

void DrawBackground(const KOVTEXTCONTROL& text) {
  if (text.style & VOTEXTSTYLE_FILLED)
    WINDOW_fillrect(0, 0, text.width, text.height, COLOUR_pack(text.fill_colour));
  if ((text.style & VOTEXTSTYLE_PICTURE) && text.background.shape)
    DrawPicture(text, *text.background.shape);
  if (text.style & VOTEXTSTYLE_EDIT) {
    DrawSunkenField(text.width, text.height);
  } else {
    DrawBorder(text);
  }
}

int AlignedX(const KOVTEXTCONTROL& text, const TextBox& box) {
  if (text.style & VOTEXTSTYLE_CENTRE) return box.CentredIn(text.width);
  if (text.style & VOTEXTSTYLE_RIGHT) return text.width - box.width;
  const bool inset = text.style & (VOTEXTSTYLE_FILLED | VOTEXTSTYLE_MARGIN);
  return inset && (text.style & VOTEXTSTYLE_LEFT) ? kMargin : 0;
}

// From the first visible character, which must not lie after the caret.
int CaretOffset(const KOVTEXTCONTROL& text) {
  const int count = text.caret - text.first_visible;
  if (count == 0) return 0;
  int left, top, width, height;
  FONT_MeasureTextN(text.text + text.first_visible, count, &left, &top, &width, &height);
  return width;
}

void ScrollToCaret(KOVTEXTCONTROL& text, int length) {
  if (text.style & VOTEXTSTYLE_SHOWEND) {
    text.first_visible = 0;
    text.caret = length;
  }
  text.caret = std::clamp(text.caret, 0, length);
  text.first_visible = std::min(text.first_visible, text.caret);
  while (text.first_visible < text.caret && CaretOffset(text) > text.width - kMargin)
    ++text.first_visible;
}

uint32_t TextColour(const KOVTEXTCONTROL& text) {
  if (!(text.state & VOTEXTSTATE_ENABLED))
    return text.style & VOTEXTSTYLE_LIGHTDISABLED ? kLightGreyText : kGreyCaptionColour;
  const bool hot = (text.style & VOTEXTSTYLE_HOVERCOLOUR) && (text.state & VOTEXTSTATE_HOT);
  return hot ? text.hilite_colour : text.colour;
}

bool ShowsCaret(const KOVTEXTCONTROL& text) {
  constexpr uint32_t kLit = VOTEXTSTATE_FOCUS | VOTEXTSTATE_BLINK;
  return (text.style & VOTEXTSTYLE_EDIT) && (text.state & kLit) == kLit;
}

}  // namespace

int RenderTextControl(KOVTEXTCONTROL* text) {
  if (!BeginRender(*text, VOTEXTSTATE_VISIBLE)) return 0;
  DrawBackground(*text);
  if (!text->text) return 0;

  FONT_Select(text->font);
  const TextBox box(text->text);
  const int length = static_cast<int>(std::strlen(text->text));
  int x = AlignedX(*text, box);
  // The text may have been replaced by a shorter one since it was scrolled.
  text->first_visible = std::clamp(text->first_visible, 0, length);
  if (text->style & (VOTEXTSTYLE_EDIT | VOTEXTSTYLE_SHOWEND)) {
    x += kMargin;
    ScrollToCaret(*text, length);
  }
  Print(x, box.MiddleOf(text->height), TextColour(*text), text->text + text->first_visible);
  if (ShowsCaret(*text)) {
    WINDOW_fillrect(x + CaretOffset(*text), kCaretInset, kCaretWidth,
                    text->height - 2 * kCaretInset, COLOUR_pack(text->colour));
  }
  return 0;
}

void GetTextControlDimensions(const KOVTEXTCONTROL* text, int* width, int* height, int start,
                              int count) {
  const char* whole = text->text ? text->text : "";
  const int length = static_cast<int>(std::strlen(whole));
  start = std::clamp(start, 0, length);
  if (count <= 0 || count > length - start) count = length - start;
  int left, top;
  FONT_Select(text->font);
  FONT_MeasureTextN(whole + start, count, &left, &top, width, height);
}
