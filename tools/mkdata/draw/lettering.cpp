// Text on a canvas, as outlines: they fill, stroke and transform like any other path.

#include "mkdata/draw/canvas.h"
#include "mkdata/draw/typeface.h"
#include "mkdata/encoding.h"
#include "mkdata/source.h"
#include FT_OUTLINE_H

namespace mkdata {
namespace {

// Carries one glyph's outline from font units onto the canvas.
struct Pen {
  Canvas& canvas;
  Point origin;
  double scale;
  Point at;

  Point Place(const FT_Vector* point) const {
    return {origin.x + point->x * scale, origin.y - point->y * scale};
  }
};

Point TwoThirds(Point from, Point to) { return {(from.x + 2 * to.x) / 3, (from.y + 2 * to.y) / 3}; }

int OnMove(const FT_Vector* to, void* user) {
  Pen& pen = *static_cast<Pen*>(user);
  pen.at = pen.Place(to);
  pen.canvas.MoveTo(pen.at.x, pen.at.y);
  return 0;
}

int OnCubic(const FT_Vector* first, const FT_Vector* second, const FT_Vector* to, void* user) {
  Pen& pen = *static_cast<Pen*>(user);
  pen.at = pen.Place(to);
  pen.canvas.CurveTo(pen.Place(first), pen.Place(second), pen.at);
  return 0;
}

int OnConic(const FT_Vector* control, const FT_Vector* to, void* user) {
  Pen& pen = *static_cast<Pen*>(user);
  const Point handle = pen.Place(control);
  const Point end = pen.Place(to);
  pen.canvas.CurveTo(TwoThirds(pen.at, handle), TwoThirds(end, handle), end);
  pen.at = end;
  return 0;
}

int OnLine(const FT_Vector* to, void* user) { return OnConic(to, to, user); }

// Walks a text and returns its width; with a canvas, adds its outlines there too.
double SetText(std::string_view text, Point start, const TextStyle& style, Canvas* canvas) {
  static constexpr FT_Outline_Funcs kOutlineSteps = {OnMove, OnLine, OnConic, OnCubic};
  const FT_Face face = Typeface(style.face);
  const double scale = style.size / face->units_per_EM;
  double width = 0;
  char32_t previous = 0;
  for (char32_t character : DecodeUtf8(text)) {
    if (FT_Load_Char(face, character, FT_LOAD_NO_SCALE) != 0)
      throw Error("error: cannot set the text '" + std::string(text) + "'");
    if (previous) width += style.tracking;
    if (const auto pair = KerningPairs().find({previous, character}); pair != KerningPairs().end())
      width += pair->second * style.size;
    if (canvas) {
      Pen pen{*canvas, {start.x + width, start.y}, scale};
      FT_Outline_Decompose(&face->glyph->outline, &kOutlineSteps, &pen);
    }
    width += face->glyph->advance.x * scale;
    previous = character;
  }
  return width;
}

}  // namespace

double TextWidth(std::string_view utf8, const TextStyle& style) {
  return SetText(utf8, {}, style, nullptr);
}

Canvas& Canvas::Text(std::string_view utf8, double x, double baseline, const TextStyle& style) {
  SetText(utf8, {x - style.align * TextWidth(utf8, style), baseline}, style, this);
  return *this;
}

}  // namespace mkdata
