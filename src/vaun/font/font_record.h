// The record behind a FONT, and the layout of text; private to the font's files.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "vaun/core/colour/ramp.h"
#include "vaun/core/text/text_reader.h"
#include "vaun/font/font.h"

struct FONT {
  const FONTDESC* description;
  TextReader read;
  int baseline;  // from the top of the line
  int lineheight;

  std::span<const FONTKERNPAIR> kerning;
  std::vector<FONTKERNPAIR> sorted_kerning;  // of a table that came out of order
  std::span<const int> tabs;

  const FONTOPS* ops = nullptr;  // the driver that made the texture
  void* texture = nullptr;
  bool dirty = true;                   // the texture does not have the present colours
  std::vector<uint8_t> widened_sheet;  // of a 1-bit font, since drivers take four bits

  std::array<uint32_t, 4> colours = {0xFFFFFFFF, 0x00FFFFFF, 0xFF000000, 0xFF000000};
  std::array<uint32_t, 4> tints = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
  ColourRamp ramp = {};

  float slant = 0, scalex = 1, scaley = 1;
  float offsetu = 0, offsetv = 0, offsetx = 0, offsety = 0;
  float z = 0, rhw = 1;

  bool spare_switch = false;
  bool clipping = false;
  bool kerning_on = false;
  struct {
    float left, top, right, bottom;
  } clip = {};
};

inline uint32_t KerningOrder(const FONTKERNPAIR& pair) {
  return uint32_t{pair.second} << 16 | pair.first;
}

struct TextLayout {
  std::vector<GLYPHQUAD> quads;
  float endx;
  float leftx;
};

TextLayout FONT_layout(const FONT& font, float x, float y, const char* text, bool clipping);

// The driver that FONT_setops chose.
const FONTOPS& FONT_currentops();

// Draws quads that the driver is free to change.
int FONT_drawquads(FONT* font, std::span<GLYPHQUAD> quads);

template <typename T>
void StoreIfAsked(T* result, T value) {
  if (result) *result = value;
}
