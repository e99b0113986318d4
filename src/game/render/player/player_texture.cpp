#include "game/render/player/player_texture.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/render/effects/shape_texels.h"
#include "game/render/player/player_looks.h"
#include "game/render/renderer.h"
#include "game/render/textures/texture_table.h"
#include "game/state/game_setup.h"
#include "game/state/match_setup.h"
#include "game/state/player.h"
#include "vaun/core/memory/memory.h"
#include "vaun/gfx/pixels/pixel_format.h"
#include "vaun/gfx/shapes/shape_file.h"
#include "vaun/texture/dtex.h"
#include "vaun/texture/render_state.h"

using namespace plrtex;

namespace {

// The team whose socks of an even number come in the next odd one, and whose digits sit close.
constexpr char kOddSocksTeam[] = "HFA";
constexpr char kTightDigitsTeam[] = "RT";

constexpr int kNameLimit[2] = {94, 47};
constexpr int kArcRadius[2] = {90, 45};
constexpr int kNameRise = 15;
constexpr int kSmallPortrait = 20;
constexpr char kPointsTag[] = "PNTS";

// The atlases' level names.
constexpr const char* kLevelNames[2][kLevels] = {{"mip0", "mip1", "mip2", "mip3"},
                                                 {"m2p0", "m2p1", "m2p2", "m2p3"}};

bool IsSixteenBit(const SHAPE* shape) {
  const int type = shape->type & 0x7F;
  return type == kShape565 || type == kShape1555;
}

// Source pixels are premultiplied, as the data tools write them.
uint32_t Over(uint32_t top, uint32_t bottom) {
  const uint32_t alpha = top >> 24;
  if (alpha == 0xFF) return top;
  if (alpha == 0 && (top & 0xFFFFFF) == 0) return bottom;
  const uint32_t keep = 255 - alpha;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t value = (top >> shift & 0xFF) + ((bottom >> shift & 0xFF) * keep + 127) / 255;
    out |= std::min<uint32_t>(value, 255) << shift;
  }
  return out;
}

enum class Blend { kOver, kKeepAlpha };

// Every texel of a shape as 0xAARRGGBB, an 8-bit shape's through its palette, found once.
std::vector<uint32_t> Texels(const SHAPE* shape) {
  std::vector<uint32_t> texels(size_t(shape->width) * size_t(shape->height));
  const SHAPE* clut = (shape->type & 0x7F) == kShape8Bit ? SHAPE_clut(shape) : nullptr;
  if (clut && (clut->type & 0x7F) == kClutArgb) {
    uint32_t palette[256] = {};
    std::memcpy(palette, clut->pixels(), size_t(std::clamp<int>(clut->width, 0, 256)) * 4);
    const int rowbytes = SHAPE_rowbytes(shape);
    for (int y = 0; y < shape->height; ++y)
      for (int x = 0; x < shape->width; ++x)
        texels[size_t(y) * size_t(shape->width) + size_t(x)] =
            palette[shape->pixels()[ptrdiff_t(y) * rowbytes + x]];
    return texels;
  }
  if ((shape->type & 0x7F) == kShape565) {
    const int rowbytes = SHAPE_rowbytes(shape);
    for (int y = 0; y < shape->height; ++y) {
      const uint8_t* row = shape->pixels() + ptrdiff_t(y) * rowbytes;
      for (int x = 0; x < shape->width; ++x) {
        uint16_t t;
        std::memcpy(&t, row + 2 * x, 2);
        texels[size_t(y) * size_t(shape->width) + size_t(x)] =
            t ? 0xFF000000u | (t & 0xF800u) << 8 | (t & 0x07E0u) << 5 | (t & 0x001Fu) << 3 : 0;
      }
    }
    return texels;
  }
  for (int y = 0; y < shape->height; ++y)
    for (int x = 0; x < shape->width; ++x)
      texels[size_t(y) * size_t(shape->width) + size_t(x)] = SHAPE_Texel(shape, x, y);
  return texels;
}

// The shape drawn at (x, y) sized w x h: as it is when it has that size, else stretched.
void Draw(PLRTEXIMAGE* image, const SHAPE* shape, int x, int y, int w, int h,
          Blend blend = Blend::kOver) {
  if (!shape || !image || w <= 0 || h <= 0 || shape->width <= 0 || shape->height <= 0) return;
  const bool native = w == shape->width && h == shape->height;
  const std::vector<uint32_t> texels = Texels(shape);
  for (int j = std::max(0, -y); j < h && y + j < image->height; ++j) {
    const int sy = native ? j : static_cast<int>(int64_t(j) * shape->height / h);
    for (int i = std::max(0, -x); i < w && x + i < image->width; ++i) {
      const int sx = native ? i : static_cast<int>(int64_t(i) * shape->width / w);
      const uint32_t texel = texels[size_t(sy) * size_t(shape->width) + size_t(sx)];
      uint32_t* to = image->at(x + i, y + j);
      const uint32_t out = Over(texel, *to);
      *to = blend == Blend::kKeepAlpha ? (out & 0xFFFFFF) | (*to & 0xFF000000) : out;
    }
  }
}

void DrawImage(PLRTEXIMAGE* image, const PLRTEXIMAGE& source, int x, int y) {
  for (int j = std::max(0, -y); j < source.height && y + j < image->height; ++j)
    for (int i = std::max(0, -x); i < source.width && x + i < image->width; ++i)
      *image->at(x + i, y + j) = Over(source.pixels[size_t(j) * size_t(source.width) + size_t(i)],
                                      *image->at(x + i, y + j));
}

PLRTEXIMAGE Blank(int width, int height) {
  PLRTEXIMAGE image;
  image.width = std::max(width, 0);
  image.height = std::max(height, 0);
  image.pixels.assign(size_t(image.width) * size_t(image.height), 0);
  return image;
}

PLRTEXIMAGE Decode(const SHAPE* shape) {
  PLRTEXIMAGE image = Blank(shape->width, shape->height);
  image.pixels = Texels(shape);
  for (uint32_t& texel : image.pixels) texel |= 0xFF000000;
  return image;
}

uint16_t Encode(uint32_t argb, int type) {
  if (type == kShape1555)
    return static_cast<uint16_t>(0x8000 | (argb >> 9 & 0x7C00) | (argb >> 6 & 0x03E0) |
                                 (argb >> 3 & 0x001F));
  return static_cast<uint16_t>((argb >> 8 & 0xF800) | (argb >> 5 & 0x07E0) | (argb >> 3 & 0x001F));
}

// Into a 16-bit shape of the image's size, or stretched when the sizes differ.
void Store(const PLRTEXIMAGE& image, SHAPE* shape) {
  if (!shape || !IsSixteenBit(shape) || image.width <= 0 || image.height <= 0) return;
  const int type = shape->type & 0x7F;
  const int rowbytes = SHAPE_rowbytes(shape);
  const bool same = image.width == shape->width && image.height == shape->height;
  for (int y = 0; y < shape->height; ++y) {
    const int sy = same ? y : static_cast<int>(int64_t(y) * image.height / shape->height);
    uint8_t* row = shape->pixels() + ptrdiff_t(y) * rowbytes;
    for (int x = 0; x < shape->width; ++x) {
      const int sx = same ? x : static_cast<int>(int64_t(x) * image.width / shape->width);
      const uint16_t texel =
          Encode(image.pixels[size_t(sy) * size_t(image.width) + size_t(sx)], type);
      std::memcpy(row + 2 * x, &texel, 2);
    }
  }
}

// The next level: each texel the mean of four.
PLRTEXIMAGE Halve(const PLRTEXIMAGE& image) {
  PLRTEXIMAGE half = Blank(std::max(image.width / 2, 1), std::max(image.height / 2, 1));
  for (int y = 0; y < half.height; ++y)
    for (int x = 0; x < half.width; ++x) {
      uint32_t out = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        uint32_t sum = 0;
        for (int k = 0; k < 4; ++k) {
          const int sx = std::min(2 * x + (k & 1), image.width - 1);
          const int sy = std::min(2 * y + (k >> 1), image.height - 1);
          sum += image.pixels[size_t(sy) * size_t(image.width) + size_t(sx)] >> shift & 0xFF;
        }
        out |= (sum + 2) / 4 << shift;
      }
      *half.at(x, y) = out;
    }
  return half;
}

SHAPE* LevelShape(const SHAPEFILE* atlas, int which, int level) {
  return atlas ? PLRTEX_Find(atlas, kLevelNames[which][level]) : nullptr;
}

const PLRTEXENTRY& EntryOf(const PLRTEXCONTEXT& context, int item) {
  return (*context.layout)[size_t(item)][size_t(context.level)];
}

// The picture an item paints into: the face and mouth of layout B go to the second atlas.
PLRTEXIMAGE* TargetOf(PLRTEXCONTEXT* context, int item) {
  if (!context->atlas) return &context->window;
  const bool second = context->second && (item == kFace || item == kMouth);
  return &context->top[second ? 1 : 0];
}

void PaintItem(PLRTEXCONTEXT* context, int item, const SHAPE* shape) {
  const PLRTEXENTRY& entry = EntryOf(*context, item);
  Draw(TargetOf(context, item), shape, entry.x, entry.y, entry.width, entry.height);
}

SHAPE* Named(const SHAPEFILE* file, const char* format, const char* name, int value) {
  if (!file) return nullptr;
  char text[16];
  std::snprintf(text, sizeof text, format, name, value);
  return PLRTEX_Find(file, text);
}

int Scale(const PLRTEXCONTEXT& context) { return context.level == 0 ? 2 : 1; }

bool SpecialTeam(const PLRTEXCONTEXT& context) {
  const char* code = context.team + 1;
  return strncasecmp(code, "XX", 2) == 0 ||
         std::toupper(static_cast<unsigned char>(code[0])) == 'Y';
}

// An accessory at the limb rectangle's origin plus its hotspot, half size at atlas level 1.
void DrawAccessory(PLRTEXCONTEXT* context, int limbitem, const SHAPE* shape) {
  if (!shape) return;
  const PLRTEXENTRY& limb = EntryOf(*context, limbitem);
  const float scale = context->level == 0 ? 1.0f : 0.5f;
  const int w = static_cast<int>(shape->width * scale), h = static_cast<int>(shape->height * scale);
  Draw(TargetOf(context, limbitem), shape, limb.x + static_cast<int>(shape->hotx * scale),
       limb.y + static_cast<int>(shape->hoty * scale), w, h);
}

void DrawLimb(PLRTEXCONTEXT* context, int item, int side) {
  const PLRTEXENTRY& entry = EntryOf(*context, item);
  const SEPLAYER& player = *context->player;
  PaintItem(context, item, Named(context->armslegs, "%s%d", entry.name, player.COLOR));
  for (const char* overlay : {"%sx", side ? "%sr" : "%sl"})
    PaintItem(context, item, Named(context->face, overlay, entry.name, 0));
  const bool arm = item == kLeftArm || item == kRightArm;
  const auto pad = [&](int accessory, int value) {
    if (value > 0)
      DrawAccessory(context, item,
                    Named(context->armslegs, "%s%d", EntryOf(*context, accessory).name, value - 1));
  };
  if (arm) {
    pad(kElbowPads, side ? player.RELBOWPADS : player.LELBOWPADS);
    pad(kWristBands, side ? player.RWRISTBAND : player.LWRISTBAND);
    return;
  }
  int socks = player.SOCKS == 0xFF ? -1 : player.SOCKS;
  if (socks >= 0 && socks % 2 == 0 && strncasecmp(context->team, kOddSocksTeam, 3) == 0) ++socks;
  if (socks != -1)
    DrawAccessory(context, item,
                  Named(context->armslegs, "%s%d", EntryOf(*context, kSocks).name, socks));
  pad(kKneePads, side ? player.RKNEEPADS : player.LKNEEPADS);
}

// Digits of `text` from the shapes of `name` and the digit, in a row `gap` apart.
struct Row {
  std::vector<const SHAPE*> shapes;
  int width = 0, height = 0;
};
Row DigitRow(const SHAPEFILE* uniform, const char* name, const char* text, int gap) {
  Row row;
  for (const char* c = text; *c; ++c) {
    char entry[8];
    std::snprintf(entry, sizeof entry, "%s%c", name, *c);
    const SHAPE* shape = PLRTEX_Find(uniform, entry);
    if (!shape) continue;
    if (!row.shapes.empty()) row.width += gap;
    row.shapes.push_back(shape);
    row.width += shape->width;
    row.height = std::max<int>(row.height, shape->height);
  }
  return row;
}

void DrawRow(PLRTEXIMAGE* image, const Row& row, int x, int top, int gap) {
  for (const SHAPE* shape : row.shapes) {
    Draw(image, shape, x, top + (row.height - shape->height), shape->width, shape->height);
    x += shape->width + gap;
  }
}

const SHAPE* Glyph(const SHAPEFILE* font, uint8_t letter) {
  char name[8];
  std::snprintf(name, sizeof name, "%04x", letter);
  if (const SHAPE* shape = PLRTEX_Find(font, name)) return shape;
  std::snprintf(name, sizeof name, "%04x", 'L');
  return PLRTEX_Find(font, name);
}

int TextWidth(const SHAPEFILE* font, const std::vector<uint8_t>& text, int spacing) {
  int width = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const SHAPE* glyph = Glyph(font, text[i]);
    width += (glyph ? glyph->width : 0) + (i ? spacing : 0);
  }
  return width;
}

// A glyph's indices 0-15 on a ramp from black to `colour` with alpha 0-255.
void DrawGlyph(PLRTEXIMAGE* image, const SHAPE* glyph, int x, int y, uint32_t colour) {
  if ((glyph->type & 0x7F) != kShape8Bit) {
    Draw(image, glyph, x, y, glyph->width, glyph->height);
    return;
  }
  const int rowbytes = SHAPE_rowbytes(glyph);
  for (int j = 0; j < glyph->height; ++j)
    for (int i = 0; i < glyph->width; ++i) {
      if (x + i < 0 || y + j < 0 || x + i >= image->width || y + j >= image->height) continue;
      const uint32_t step = std::min<uint32_t>(glyph->pixels()[j * rowbytes + i], 15);
      if (step == 0) continue;
      uint32_t texel = step * 17 << 24;
      for (int shift = 0; shift < 24; shift += 8)
        texel |= ((colour >> shift & 0xFF) * step / 15) << shift;
      *image->at(x + i, y + j) = Over(texel, *image->at(x + i, y + j));
    }
}

void DrawName(PLRTEXCONTEXT* context, PLRTEXIMAGE* layer, int centre, int digitstop, int width) {
  const int s = Scale(*context);
  const std::vector<uint8_t> text = PLRTEX_Lettering(context->player->NAME);
  if (text.empty()) return;
  const SHAPEFILE* large = context->fonts[context->level * 2];
  const SHAPEFILE* small = context->fonts[context->level * 2 + 1];
  const int limit = kNameLimit[context->level];
  const SHAPEFILE* font = large;
  int spacing = s;
  if (!font || TextWidth(font, text, spacing) > limit) font = small;
  if (font && TextWidth(font, text, spacing) > limit) spacing = 0;
  if (!font || TextWidth(font, text, spacing) > limit) return;
  const SHAPE* ink = PLRTEX_Find(context->uniform, "!FNT");
  const uint32_t colour = ink ? SHAPE_Texel(ink, 0, 0) & 0xFFFFFF : 0xFFFFFF;
  const int total = TextWidth(font, text, spacing);
  const int radius = kArcRadius[context->level];
  const int top = digitstop - kNameRise * s;
  for (const int start : {centre - total / 2 - s, centre - total / 2 - s - width}) {
    int x = start;
    for (uint8_t letter : text) {
      const SHAPE* glyph = Glyph(font, letter);
      if (!glyph) continue;
      const int middle = x + glyph->width / 2 - (start + total / 2);
      const int along = std::min(std::abs(middle), radius);
      const int drop =
          radius -
          static_cast<int>(std::lround(std::sqrt(double(radius * radius - along * along))));
      DrawGlyph(layer, glyph, x, top + drop, colour);
      x += glyph->width + spacing;
    }
  }
}

// Halves the brightness of a level, for the software driver's night court.
void Darken(PLRTEXIMAGE* image) {
  for (uint32_t& texel : image->pixels) texel = (texel & 0xFF000000) | (texel >> 1 & 0x7F7F7F);
}

bool NightCourt() {
  return g_bSoftDriver && GAMESETUP.courtflag && strncasecmp(MATCHSETUP.court_code, "nt", 2) == 0;
}

// Decodes the top levels that the painters work on.
bool Begin(PLRTEXCONTEXT* context) {
  context->second = LevelShape(context->atlas, 1, 1) != nullptr;
  context->layout = &PLRTEX_Layout(context->second);
  if (!context->atlas) {
    context->level = 1;
    return false;
  }
  context->level = LevelShape(context->atlas, 0, 0) ? 0 : 1;
  for (int which = 0; which < 2; ++which) {
    const SHAPE* shape = LevelShape(context->atlas, which, context->level);
    context->top[which] = shape ? Decode(shape) : PLRTEXIMAGE{};
  }
  return true;
}

// The painted level into its shape and filtered down into the smaller ones.
void Chain(PLRTEXCONTEXT* context, int which) {
  PLRTEXIMAGE image = context->top[which];
  if (image.pixels.empty()) return;
  if (which == 0 && NightCourt()) Darken(&image);
  for (int level = context->level; level < kLevels; ++level) {
    if (level > context->level) image = Halve(image);
    Store(image, LevelShape(context->atlas, which, level));
  }
}

void Relabel(SHAPEFILE* atlas) {
  for (int i = 0; i < SHAPE_count(atlas); ++i) {
    SHAPE* shape = SHAPE_entry(atlas, i);
    if (shape && (shape->type & 0x7F) == kShape565)
      shape->type = static_cast<uint8_t>((shape->type & kShapePacked) | kShape1555);
  }
}

}  // namespace

SHAPE* PLRTEX_Find(const SHAPEFILE* file, const char* name) {
  if (!file || !name) return nullptr;
  char padded[4] = {' ', ' ', ' ', ' '};
  std::memcpy(padded, name, std::min<size_t>(std::strlen(name), 4));
  return SHAPE_findentry2(file, padded);
}

std::vector<PLRTEXPOINT> PLRTEX_Points(const SHAPE* jersey) {
  std::vector<PLRTEXPOINT> points;
  const uint8_t* data = jersey ? SHAPE_attach7C(jersey) : nullptr;
  if (!data) return points;
  uint32_t length;
  std::memcpy(&length, data - 4, 4);
  if (length < 6 || std::memcmp(data, kPointsTag, 4) != 0) return points;
  uint16_t count;
  std::memcpy(&count, data + 4, 2);
  count = static_cast<uint16_t>(std::min<uint32_t>(count, (length - 6) / 4));
  for (int i = 0; i < count; ++i) {
    int16_t xy[2];
    std::memcpy(xy, data + 6 + 4 * i, 4);
    points.push_back({xy[0], xy[1]});
  }
  return points;
}

void PLRTEX_NumberText(int number, char out[4]) {
  if (number < 0) {
    std::strcpy(out, "00");
    return;
  }
  std::snprintf(out, 4, "%d", std::min(number, 99));
}

std::vector<uint8_t> PLRTEX_Lettering(const char* name) {
  // Latin-1 0xC0-0xFF as their base letters; 0 for none.
  static constexpr char kBase[] =
      "AAAAAAACEEEEIIII"
      "\0NOOOOO"
      "\0"
      "OUUUU\0\0\0"
      "AAAAAAACEEEEIIII"
      "\0NOOOOO"
      "\0"
      "OUUUU\0\0\0";
  std::vector<uint8_t> text;
  for (const char* c = name; *c; ++c) {
    auto letter = static_cast<uint8_t>(*c);
    if (std::isdigit(letter)) continue;
    if (letter >= 0xC0 && kBase[letter - 0xC0]) letter = static_cast<uint8_t>(kBase[letter - 0xC0]);
    if (letter < 0x80) letter = static_cast<uint8_t>(std::toupper(letter));
    text.push_back(letter);
  }
  return text;
}

uint32_t PLRTEX_TeamColour(int red, int green, int blue) {
  const auto channel = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
  return 0xFF000000u | channel(red) << 16 | channel(green) << 8 | channel(blue);
}

void SHAPE_Recolour(SHAPEFILE* file, uint32_t first, uint32_t second) {
  if (!file) return;
  const auto mix = [](uint32_t a, uint32_t b, double h, double l, int shift) {
    const double value = (a >> shift & 0xFF) * h + (b >> shift & 0xFF) * l;
    return static_cast<uint8_t>(std::min(255.0, std::floor(value + 0.5)));
  };
  for (int i = 0; i < SHAPE_count(file); ++i) {
    for (SHAPE* record = SHAPE_entry(file, i); record; record = SHAPE_next(record)) {
      if ((record->type & 0x7F) != kClutArgb) continue;
      uint8_t* entry = record->pixels();
      for (int k = 0; k < std::min<int>(record->width, 256); ++k, entry += 4) {
        const uint8_t blue = entry[0], green = entry[1], red = entry[2];
        if (!(blue == 0 || (blue < 5 && (green > 5 || red > 5)))) continue;
        const double h = red / 255.0, l = green / 255.0;
        entry[2] = mix(first, second, h, l, 16);
        entry[1] = mix(first, second, h, l, 8);
        entry[0] = mix(first, second, h, l, 0);
      }
    }
  }
}

void PLRTEX_DrawShoes(PLRTEXCONTEXT* context) {
  const char* name = EntryOf(*context, kShoes).name;
  const SHAPE* own = PLRTEX_Find(context->face, name);
  PaintItem(context, kShoes, own ? own : PLRTEX_Find(context->uniform, name));
}

void PLRTEX_DrawArm(PLRTEXCONTEXT* context, int side) {
  DrawLimb(context, side ? kRightArm : kLeftArm, side);
}

void PLRTEX_DrawLeg(PLRTEXCONTEXT* context, int side) {
  DrawLimb(context, side ? kRightLeg : kLeftLeg, side);
}

void PLRTEX_DrawArmsAndLegs(PLRTEXCONTEXT* context) {
  PLRTEX_DrawArm(context, 0);
  PLRTEX_DrawArm(context, 1);
  PLRTEX_DrawLeg(context, 0);
  PLRTEX_DrawLeg(context, 1);
}

void PLRTEX_DrawFace(PLRTEXCONTEXT* context) {
  const PLRTEXENTRY& entry = EntryOf(*context, kFace);
  const MemPtr<SHAPE> composed(PLRFACE_ForPlayer(*context->player, entry, context->face));
  const SHAPE* face = composed ? composed.get() : PLRTEX_Find(context->face, entry.name);
  PaintItem(context, kFace, face ? face : PLRTEX_Find(context->face, "fac3"));
}

void PLRTEX_DrawMouth(PLRTEXCONTEXT* context) {
  const char* name = EntryOf(*context, kMouth).name;
  const SHAPE* own = PLRTEX_Find(context->face, name);
  PaintItem(context, kMouth, own ? own : PLRTEX_Find(context->mouth, name));
}

void PLRTEX_DrawJersey(PLRTEXCONTEXT* context) {
  const PLRTEXENTRY& entry = EntryOf(*context, kJersey);
  const int s = Scale(*context);
  const SEPLAYER& player = *context->player;
  const SHAPE* own = PLRTEX_Find(context->face, entry.name);
  const SHAPE* jersey = own ? own : PLRTEX_Find(context->uniform, entry.name);
  PLRTEXIMAGE work = Blank(entry.width, entry.height);
  Draw(&work, Named(context->build, "%s%d", EntryOf(*context, kCollarSkin).name, player.COLOR), 0,
       0, entry.width, entry.height);
  Draw(&work, jersey, 0, 0, entry.width, entry.height);
  if (!context->atlas) {
    DrawImage(&context->window, work, entry.x, entry.y);
    return;
  }
  const bool special = SpecialTeam(*context);
  PLRTEXIMAGE layer = Blank(entry.width, entry.height);
  PLRTEXIMAGE* lettering = special ? &work : &layer;
  std::vector<PLRTEXPOINT> points =
      own ? std::vector<PLRTEXPOINT>{} : PLRTEX_Points(PLRTEX_Find(context->uniform, "jers"));
  for (PLRTEXPOINT& point : points) point = {point.x * s, point.y * s};
  if (points.size() >= 2) {
    char number[4];
    PLRTEX_NumberText(player.NUMBER, number);
    const bool tight = strncasecmp(context->team + 1, kTightDigitsTeam, 2) == 0;
    const int frontgap = tight ? 0 : 2 * s;
    const Row front =
        DigitRow(context->uniform, EntryOf(*context, kFrontDigits).name, number, frontgap);
    DrawRow(lettering, front, points[0].x - front.width / 2, points[0].y - front.height / 2,
            frontgap);
    const int backgap = tight ? -3 * s : 2 * s;
    const Row back =
        DigitRow(context->uniform, EntryOf(*context, kBackDigits).name, number, backgap);
    const int start = points[1].x - (back.width + s) / 2;
    const int top = points[1].y - back.height / 2;
    // Drawn twice, a whole width apart, since the jersey wraps round the body.
    for (const int x : {start - s, start - s - entry.width})
      DrawRow(lettering, back, x, top, backgap);
    DrawName(context, lettering, points[1].x, top, entry.width);
    const PLRTEXENTRY& logoentry = EntryOf(*context, kLogo);
    if (points.size() > 2 && context->logo) {
      const SHAPE* logo = PLRTEX_Find(context->logo, logoentry.name);
      if (!logo) logo = SHAPE_entry(context->logo, 0);
      Draw(lettering, logo, points[2].x - logoentry.width / 2, points[2].y - logoentry.height / 2,
           logoentry.width, logoentry.height);
    }
  }
  const SHAPE* shading = PLRTEX_Find(context->build, EntryOf(*context, kJerseyShading).name);
  Draw(&work, shading, 0, 0, entry.width, entry.height, Blend::kKeepAlpha);
  if (!special) DrawImage(&work, layer, 0, 0);
  DrawImage(TargetOf(context, kJersey), work, entry.x, entry.y);
}

void PLRTEX_DrawShorts(PLRTEXCONTEXT* context) {
  const PLRTEXENTRY& entry = EntryOf(*context, kShorts);
  const SHAPE* own = PLRTEX_Find(context->face, entry.name);
  const SHAPE* shorts = own ? own : PLRTEX_Find(context->uniform, entry.name);
  const SHAPE* shading = PLRTEX_Find(context->build, EntryOf(*context, kShortsShading).name);
  if (!shading || !SpecialTeam(*context)) {
    PaintItem(context, kShorts, shorts);
    return;
  }
  PLRTEXIMAGE work = Blank(entry.width, entry.height);
  Draw(&work, shorts, 0, 0, entry.width, entry.height);
  Draw(&work, shading, 0, 0, entry.width, entry.height, Blend::kKeepAlpha);
  DrawImage(TargetOf(context, kShorts), work, entry.x, entry.y);
}

void PLRTEX_SetPortrait(PLRTEXCONTEXT* context) {
  SHAPEFILE* atlas = context->atlas;
  if (!atlas) return;
  SHAPE* port = PLRTEX_Find(atlas, "port");
  const SHAPE* picture = PLRTEX_Find(context->portrait, "0000");
  if (!port) return;
  if (!picture) {
    // Renaming the entry hides it: the overlay then finds no portrait.
    for (int i = 0; i < SHAPE_count(atlas); ++i)
      if (SHAPE_entry(atlas, i) == port) {
        auto* directory = reinterpret_cast<SHAPEENTRY*>(atlas + 1);
        directory[i].name[3] = 'k';
      }
    return;
  }
  if (picture->height > kSmallPortrait) {
    PLRTEXIMAGE image = Blank(port->width, port->height);
    Draw(&image, picture, 0, 0, port->width, port->height);
    Store(image, port);
  } else if (SHAPE_recordsize(picture) <= SHAPE_recordsize(port)) {
    // A small picture stands for the portrait as it is; its header only, kept within the room.
    std::memcpy(port, picture, sizeof(SHAPE));
    port->next = 0;
  }
}

void PLRTEX_Build(PLRTEXCONTEXT* context) {
  if (!context || !context->player) return;
  // The single-level textures of a hardware driver at texture detail 0 are 1-5-5-5, and the
  // front end's figures are painted all at once like a match's players.
  if (!g_bSoftDriver && g_TextureLevel == 0 && context->atlas) Relabel(context->atlas);
  const bool atlas = Begin(context);
  PLRTEX_SetPortrait(context);
  PLRTEX_DrawArmsAndLegs(context);
  PLRTEX_DrawShoes(context);
  PLRTEX_DrawFace(context);
  PLRTEX_DrawMouth(context);
  PLRTEX_DrawJersey(context);
  PLRTEX_DrawShorts(context);
  if (!atlas) return;
  Chain(context, 0);
  if (context->second) Chain(context, 1);
  context->top[0] = context->top[1] = {};
}

int PLRTEX_RebuildAll(PLRTEXCONTEXT* context, int restart, bool allatonce, int viewer) {
  (void)viewer;
  if (restart <= 0) context->stage = 0;
  do {
    switch (context->stage) {
      case 0:
        if (!g_bSoftDriver && g_TextureLevel == 0 && context->atlas) Relabel(context->atlas);
        if (!Begin(context) && !context->window.width) context->window = Blank(256, 256);
        break;
      case 1: PLRTEX_DrawArmsAndLegs(context); break;
      case 2: PLRTEX_DrawShoes(context); break;
      case 3: PLRTEX_DrawFace(context); break;
      case 4: PLRTEX_DrawMouth(context); break;
      case 5: PLRTEX_DrawJersey(context); break;
      case 6: PLRTEX_DrawShorts(context); break;
      case 7:
        if (context->atlas) Chain(context, 0);
        break;
      case 8:
        if (context->atlas && context->second) Chain(context, 1);
        break;
    }
    if (++context->stage >= kStages) {
      context->stage = 0;
      return -1;
    }
  } while (allatonce);
  return context->stage;
}

namespace {

int KeyFlag() { return g_textureUnits.two ? 0x10000 : 0; }

// The levels of a chain from its first: 16-bit texels one level after another.
std::vector<uint16_t> ChainTexels(const SHAPEFILE* atlas, int which, int first) {
  std::vector<uint16_t> texels;
  for (int level = first; level < kLevels; ++level) {
    const SHAPE* shape = LevelShape(atlas, which, level);
    if (!shape || !IsSixteenBit(shape)) break;
    const size_t start = texels.size();
    texels.resize(start + size_t(shape->width) * size_t(shape->height));
    for (int y = 0; y < shape->height; ++y)
      std::memcpy(&texels[start + size_t(y) * size_t(shape->width)],
                  shape->pixels() + ptrdiff_t(y) * SHAPE_rowbytes(shape), size_t(shape->width) * 2);
  }
  return texels;
}

bool Chained(const SHAPEFILE* atlas) {
  return (!g_bSoftDriver && g_TextureLevel >= 1) || LevelShape(atlas, 1, 1);
}

}  // namespace

void PLRTEX_CreateTextures(const SHAPEFILE* atlas, DTEX_Texture* set[3]) {
  set[0] = set[1] = set[2] = nullptr;
  if (!atlas) return;
  if (Chained(atlas)) {
    for (int which = 0; which < 2; ++which) {
      const SHAPE* top = LevelShape(atlas, which, 0);
      const int extra = top ? 3 : 2;
      if (!top) top = LevelShape(atlas, which, 1);
      if (!top) continue;
      set[which] = DTEX_create(top->width, top->height, TEXTURE_RGB_565, PALETTE_NONE,
                               extra | KeyFlag(), "plr");
    }
    return;
  }
  const int format = g_bSoftDriver ? TEXTURE_RGB_565 : TEXTURE_ARGB_1555;
  for (int level = 1; level < kLevels; ++level)
    if (const SHAPE* shape = LevelShape(atlas, 0, level))
      set[level - 1] =
          DTEX_create(shape->width, shape->height, format, PALETTE_NONE, KeyFlag(), "plr");
}

void PLRTEX_Upload(const SHAPEFILE* atlas, DTEX_Texture* const set[3]) {
  if (!atlas) return;
  if (!set[2]) {
    for (int which = 0; which < 2; ++which) {
      if (!set[which]) continue;
      const int first = LevelShape(atlas, which, 0) ? 0 : 1;
      const std::vector<uint16_t> texels = ChainTexels(atlas, which, first);
      if (texels.empty()) continue;
      DTEX_update(set[which], texels.data(), nullptr);
      if (!RENDER_IsFrontEnd()) TexTable_Set(LevelShape(atlas, which, first), set[which]);
    }
    return;
  }
  for (int level = 1; level < kLevels; ++level) {
    const SHAPE* shape = LevelShape(atlas, 0, level);
    if (!shape || !set[level - 1]) continue;
    const std::vector<uint16_t> texels = ChainTexels(atlas, 0, level);
    DTEX_update(set[level - 1], texels.data(), nullptr);
    TexTable_Set(shape, set[level - 1]);
  }
}

void PLRTEX_FreeTextures(DTEX_Texture* set[3]) {
  for (int i = 0; i < 3; ++i) {
    if (set[i]) DTEX_destroy(set[i]);
    set[i] = nullptr;
  }
}
