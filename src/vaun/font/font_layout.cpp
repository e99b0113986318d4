// Lays text out into glyph quads, and measures it by them.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "vaun/font/font_record.h"

namespace {

enum Corner { kTopLeft, kTopRight, kBottomRight, kBottomLeft };

// TextLayout::leftx starts this far to the right of the text.
constexpr float kFarRight = 1000;

// The letter of the other case in Latin-1, or 0.
int OtherCase(int code) {
  constexpr int kCaseBit = 0x20;
  constexpr int kMultiplicationSign = 0xD7;
  const int capital = code & ~kCaseBit;
  const bool plain = capital >= 'A' && capital <= 'Z';
  const bool accented = capital >= 0xC0 && capital <= 0xDE && capital != kMultiplicationSign;
  return plain || accented ? code ^ kCaseBit : 0;
}

int Kerning(const FONT& font, int first, int second) {
  if (!font.kerning_on) return 0;
  const uint32_t key = KerningOrder({static_cast<uint16_t>(first), static_cast<uint16_t>(second)});
  const auto pair = std::ranges::lower_bound(font.kerning, key, {}, KerningOrder);
  return pair != font.kerning.end() && KerningOrder(*pair) == key ? pair->adjustment : 0;
}

float NextTabStop(const FONT& font, float x) {
  const auto stop = std::ranges::find_if(font.tabs, [x](int at) { return at > x; });
  return stop != font.tabs.end() ? *stop : x;
}

GLYPHQUAD QuadFor(const FONT& font, const FONTGLYPH& glyph, float penx, float peny) {
  const float width = glyph.width * font.scalex;
  const float height = glyph.height * font.scaley;
  const float rise =
      (font.baseline - glyph.yoffset) * font.scaley;  // of the top, over the baseline
  const float upright_left = penx + font.offsetx + glyph.xoffset * font.scalex;
  const float top = peny + font.offsety + glyph.yoffset * font.scaley;

  GLYPHQUAD quad;
  for (Corner corner : {kTopLeft, kTopRight, kBottomRight, kBottomLeft}) {
    const bool right = corner == kTopRight || corner == kBottomRight;
    const bool bottom = corner == kBottomRight || corner == kBottomLeft;
    const float down = bottom ? height : 0;
    quad.corner[corner] = {
        .x = upright_left + font.slant * (rise - down) + (right ? width : 0),
        .y = top + down,
        .z = font.z,
        .rhw = font.rhw,
        .colour = font.tints[corner],
        .u = glyph.x + (right ? glyph.width : 0) + font.offsetu,
        .v = glyph.y + (bottom ? glyph.height : 0) + font.offsetv,
    };
  }
  return quad;
}

// Brings the ends of an edge within two limits, and their texture coordinates with them. False when
// the edge lies wholly outside.
bool ClipEdge(BRAXELVERTEX& start, BRAXELVERTEX& end, float BRAXELVERTEX::*place,
              float BRAXELVERTEX::*texel, float low, float high) {
  if (end.*place <= low || start.*place >= high) return false;
  const float texels_per_pixel = (end.*texel - start.*texel) / (end.*place - start.*place);
  const auto move = [&](BRAXELVERTEX& vertex, float to) {
    vertex.*texel += (to - vertex.*place) * texels_per_pixel;
    vertex.*place = to;
  };
  if (start.*place < low) move(start, low);
  if (end.*place > high) move(end, high);
  return true;
}

bool ClipQuad(const FONT& font, GLYPHQUAD& quad) {
  const auto across = [&](Corner left, Corner right) {
    return ClipEdge(quad.corner[left], quad.corner[right], &BRAXELVERTEX::x, &BRAXELVERTEX::u,
                    font.clip.left, font.clip.right);
  };
  const auto down = [&](Corner top, Corner bottom) {
    return ClipEdge(quad.corner[top], quad.corner[bottom], &BRAXELVERTEX::y, &BRAXELVERTEX::v,
                    font.clip.top, font.clip.bottom);
  };
  return across(kTopLeft, kTopRight) && across(kBottomLeft, kBottomRight) &&
         down(kTopLeft, kBottomLeft) && down(kTopRight, kBottomRight);
}

// Where the pen puts its quads: kept in a list to be drawn, or only measured.
struct QuadList {
  std::vector<GLYPHQUAD> quads;
  void Add(const GLYPHQUAD& quad) { quads.push_back(quad); }
};

struct Box {
  float left, top, right, bottom;
};

// The box of the quads' corners, gathered as they come; the pen's ends join it at the close.
struct Bounds {
  bool any = false;
  Box box{};
  void Add(const GLYPHQUAD& quad) {
    if (!any) {
      const float first_y = quad.corner[kTopLeft].y;
      box = {quad.corner[kTopLeft].x, first_y, quad.corner[kTopLeft].x, first_y};
      any = true;
    }
    for (const BRAXELVERTEX& corner : quad.corner) {
      box = {std::min(box.left, corner.x), std::min(box.top, corner.y),
             std::max(box.right, corner.x), std::max(box.bottom, corner.y)};
    }
  }
};

template <typename Sink>
class Pen {
 public:
  Pen(const FONT& font, float x, float y, bool clipping, Sink& sink)
      : font_(font),
        clipping_(clipping),
        line_start_(std::rint(x)),
        x_(x + font.description->leftmargin * font.scalex),
        y_(y + font.description->topmargin * font.scaley),
        leftx_(x + kFarRight),
        sink_(sink) {}

  void Write(int code) {
    if (code <= ' ') {
      Move(code);
    } else {
      const FONTGLYPH* glyph = FONT_findglyph(&font_, code);
      if (!glyph && (code = OtherCase(code))) glyph = FONT_findglyph(&font_, code);
      if (glyph) Place(code, *glyph);
    }
    previous_ = code;
  }

  float x() const { return x_; }
  float leftx() const { return leftx_; }

 private:
  void Move(int code) {
    leftx_ = std::min(leftx_, x_);
    if (code == '\n') {
      x_ = line_start_;  // only the first line has the left margin
      y_ += font_.lineheight * font_.scaley;
    } else if (code == '\t' && !font_.tabs.empty()) {
      x_ = NextTabStop(font_, x_);
    } else if (const FONTGLYPH* space = FONT_findglyph(&font_, ' ')) {
      x_ += space->advance * font_.scalex;
    }
  }

  void Place(int code, const FONTGLYPH& glyph) {
    x_ += Kerning(font_, previous_, code) * font_.scalex;
    GLYPHQUAD quad = QuadFor(font_, glyph, x_, y_);
    if (!clipping_ || ClipQuad(font_, quad)) sink_.Add(quad);
    x_ += glyph.advance * font_.scalex;
  }

  const FONT& font_;
  const bool clipping_;
  const float line_start_;
  float x_, y_;
  float leftx_;
  int previous_ = 0;
  Sink& sink_;
};

template <typename Sink>
Pen<Sink> Write(const FONT& font, float x, float y, const char* text, bool clipping, Sink& sink) {
  Pen<Sink> pen(font, x, y, clipping, sink);
  while (const int code = font.read(&text)) pen.Write(code);
  return pen;
}

// Min and max take the corners in any order, so the box is the same as one taken over the list.
Box Measure(const FONT& font, const char* text) {
  Bounds bounds;
  const Pen pen = Write(font, 0, 0, text, false, bounds);
  const float endx = pen.x(), leftx = pen.leftx();
  if (!bounds.any) return {std::min(leftx, endx), 0, endx, 0};
  const Box& box = bounds.box;
  return {std::min(leftx, box.left), box.top, std::max(endx, box.right), box.bottom};
}

bool IsEmpty(const FONT& font, const char* text) { return font.read(&text) == 0; }

}  // namespace

TextLayout FONT_layout(const FONT& font, float x, float y, const char* text, bool clipping) {
  QuadList list;
  // A glyph takes a byte of the text at the least.
  list.quads.reserve(std::strlen(text));
  const Pen pen = Write(font, x, y, text, clipping, list);
  return {std::move(list.quads), pen.x(), pen.leftx()};
}

void FONT_extent(const FONT* font, const char* text, float* left, float* top, float* width,
                 float* height) {
  const Box box = IsEmpty(*font, text) ? Box{} : Measure(*font, text);
  StoreIfAsked(left, box.left);
  StoreIfAsked(top, box.top);
  StoreIfAsked(width, box.right - box.left);
  StoreIfAsked(height, box.bottom - box.top);
}
