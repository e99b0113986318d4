// Shapes and shape files (.fsh).
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "mkdata/bytes.h"
#include "mkdata/draw/canvas.h"

namespace mkdata {

// In the keyed formats a pixel is either there or not. Soft edges are blended with the theme's
// "matte" colour, and black is lifted a little, since the game takes it for transparent.
enum class Format {
  kIndexed,         // 8 bits, 32-bit palette; keyed
  kIndexed16,       // 8 bits, 565 palette; keyed
  kIndexed24,       // 8 bits, 24-bit palette; keyed
  kIndexedBlended,  // 8 bits, 32-bit palette with premultiplied alpha
  kHighColour,      // 565, dithered; keyed
  kTrueColour,      // 32 bits with premultiplied alpha
};

// The 16 bytes that begin a shape, and each record attached to one.
Bytes ShapeHeader(uint8_t type, int width, int height, int hotspot_x = 0, int hotspot_y = 0);

class ShapeFile {
 public:
  // Names have up to four characters and are padded with blanks.
  ShapeFile& Add(std::string_view name, const Canvas& picture, Format format = Format::kIndexed,
                 Point hotspot = {});
  // A shape already encoded, with whatever records it carries.
  ShapeFile& AddEncoded(std::string_view name, Bytes shape);
  Bytes Finish() const;

 private:
  struct Entry {
    std::string name;
    Bytes shape;
  };
  std::vector<Entry> entries_;
};

// An 8-bit shape of the given indices with a 32-bit palette (at most 256 entries) and, after it,
// the data record `data` when that is not empty.
Bytes IndexedShape(int width, int height, std::span<const uint8_t> indices,
                   std::span<const uint32_t> palette, Point hotspot = {}, const Bytes& data = {});

// A shape file of one picture, named "0000".
Bytes PictureFile(const Canvas& picture, Format format);

}  // namespace mkdata
