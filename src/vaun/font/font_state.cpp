// The settings of a font.
#include <algorithm>
#include <cmath>
#include <utility>

#include "vaun/font/font_record.h"

using namespace font;

namespace {

constexpr float kFixedOne = 65536;

int Rounded(float value) { return static_cast<int>(std::llrint(value)); }

float FONT::*FloatField(int state) {
  switch (state) {
    case kSlant: return &FONT::slant;
    case kScaleX: return &FONT::scalex;
    case kScaleY: return &FONT::scaley;
    case kOffsetU: return &FONT::offsetu;
    case kOffsetV: return &FONT::offsetv;
    case kOffsetX: return &FONT::offsetx;
    case kOffsetY: return &FONT::offsety;
    case kDepth: return &FONT::z;
    case kRhw: return &FONT::rhw;
    default: return nullptr;
  }
}

bool FONT::*SwitchField(int state) {
  switch (state) {
    case kSpareSwitch: return &FONT::spare_switch;
    case kClipping: return &FONT::clipping;
    case kKerning: return &FONT::kerning_on;
    default: return nullptr;
  }
}

bool IsFixedPoint(int state) { return state >= kSlant && state <= kLineSpacing; }
bool IsGlyphColour(int state) { return state >= kForeground && state <= kMiddleTone; }
bool IsCornerTint(int state) { return state >= kTintTopLeft && state <= kTintBottomLeft; }

int ColourCount(const FONTDESC& description) {
  if (description.flags & kFontOutlined) return 3;
  return description.flags & kFontTwoTone ? 4 : 2;
}

}  // namespace

void FONT_setstate(FONT* font, int state, int value) {
  const uint32_t bits = value;
  if (state == kResetTransform) {
    font->slant = 0;
    font->scalex = font->scaley = 1;
  } else if (IsFixedPoint(state)) {
    FONT_setstatef(font, state, bits / kFixedOne);  // unsigned: a backward slant needs the float
  } else if (const auto field = SwitchField(state)) {
    font->*field = value == 1;
  } else if (IsGlyphColour(state)) {
    if (std::exchange(font->colours[state - kForeground], bits) != bits) font->dirty = true;
  } else if (state == kTint) {
    font->tints.fill(bits);
  } else if (IsCornerTint(state)) {
    font->tints[state - kTintTopLeft] = bits;
  } else {
    ERROR_report("FONT_setstate - Invalid state %d\n", state);
  }
}

int FONT_getstate(const FONT* font, int state) {
  if (state == kResetTransform) return 0;
  if (IsFixedPoint(state)) return Rounded(FONT_getstatef(font, state) * kFixedOne);
  if (const auto field = SwitchField(state)) return font->*field;
  if (IsGlyphColour(state)) return font->colours[state - kForeground];
  if (state == kTint) return font->tints[0];
  if (IsCornerTint(state)) return font->tints[state - kTintTopLeft];
  if (state == kColourCount) return ColourCount(*font->description);
  if (state == kCodeKind) return FONTDESC_codekind(font->description);
  ERROR_report("FONT_getstate - Invalid state %d\n", state);
  return 0;
}

void FONT_setstatef(FONT* font, int state, float value) {
  if (const auto field = FloatField(state)) {
    font->*field = value;
  } else if (state == kLineSpacing) {
    font->lineheight = Rounded(value / font->scaley);
  } else {
    ERROR_report("FONT_setstatef - Invalid state %d\n", state);
  }
}

float FONT_getstatef(const FONT* font, int state) {
  if (const auto field = FloatField(state)) return font->*field;
  if (state == kLineSpacing) return font->lineheight * font->scaley;
  ERROR_report("FONT_getstatef - Invalid state %d\n", state);
  return 0;
}

void FONT_setclip(FONT* font, float x, float y, float width, float height) {
  font->clip = {x, y, x + width, y + height};
  font->clipping = true;
}

void FONT_getclip(const FONT* font, float* x, float* y, float* width, float* height) {
  StoreIfAsked(x, font->clip.left);
  StoreIfAsked(y, font->clip.top);
  StoreIfAsked(width, font->clip.right - font->clip.left);
  StoreIfAsked(height, font->clip.bottom - font->clip.top);
}

void FONT_settabs(FONT* font, int count, const int* stops) {
  font->tabs = {stops, static_cast<size_t>(stops ? std::max(count, 0) : 0)};
}

void FONT_gettabs(const FONT* font, int* count, const int** stops) {
  StoreIfAsked<int>(count, font->tabs.size());
  StoreIfAsked(stops, font->tabs.data());
}

void FONT_setkerning(FONT* font, const FONTKERNPAIR* table, int bytes) {
  font->kerning = {table, table ? std::max(bytes, 0) / sizeof *table : 0};
  if (!std::ranges::is_sorted(font->kerning, {}, KerningOrder)) {
    font->sorted_kerning.assign(font->kerning.begin(), font->kerning.end());
    std::ranges::sort(font->sorted_kerning, {}, KerningOrder);
    font->kerning = font->sorted_kerning;
  }
  font->kerning_on = true;
}

void FONT_getkerning(const FONT* font, const FONTKERNPAIR** table, int* bytes) {
  StoreIfAsked(table, font->kerning.data());
  StoreIfAsked<int>(bytes, font->kerning.size_bytes());
}
