// SHAPE, the runtime's image: a header, its pixels, and a chain of attached records.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vaun/gfx/pixels/pixel_format.h"

// Stored as it stands in shape files, at any offset. Attached records begin with the same header.
struct [[gnu::packed]] SHAPE {
  uint8_t type;        // a ShapeType, with kShapePacked
  uint32_t next : 24;  // bytes from this header to the next attached record; 0 for none
  int16_t width;       // of a palette: its entries
  int16_t height;
  int16_t hotx;       // of a palette: how many entries setclut installs
  int16_t hoty;       // of a palette: the first index that setclut installs
  uint32_t position;  // x in bits 0-11, y in bits 16-27, flags between them

  uint8_t* pixels() { return reinterpret_cast<uint8_t*>(this) + sizeof(SHAPE); }
  const uint8_t* pixels() const { return reinterpret_cast<const uint8_t*>(this) + sizeof(SHAPE); }

  int x() const { return static_cast<int32_t>(position << 20) >> 20; }
  int y() const { return static_cast<int32_t>(position << 4) >> 20; }
  void set_position(int x, int y) {
    position = (position & 0xF000F000) | (x & 0xFFF) | (y & 0xFFF) << 16;
  }
};
static_assert(sizeof(SHAPE) == 16 && offsetof(SHAPE, width) == 4);
static_assert(offsetof(SHAPE, position) == 12);

// The limits of shapes and windows alike.
constexpr int kMaxShapeWidth = 16384;
constexpr int kMaxShapeHeight = 8192;

constexpr bool SHAPE_isvalidsize(int width, int height) {
  return width >= 0 && width <= kMaxShapeWidth && height >= 0 && height <= kMaxShapeHeight;
}

// A header without attachment, hotspot or position.
constexpr SHAPE SHAPE_header(int type, int width, int height) {
  return {static_cast<uint8_t>(type), 0, static_cast<int16_t>(width), static_cast<int16_t>(height)};
}

// A data record has a header of its own: type and next, then the length of the data.
constexpr int kDataRecordHeaderSize = 8;

constexpr bool SHAPE_isdatarecord(int type) {
  return type == kAttachment6F || type == kAttachment7C;
}

// A shape whose pixels are not cleared, to be freed with MEM_free. Depth 0 is the display's.
// Null on failure, reported while the report switch is on.
SHAPE* SHAPE_create(int width, int height, int depth, int memflags);

int SHAPE_bpp(const SHAPE* shape);
int SHAPE_rowbytes(const SHAPE* shape);

// The driver's TextureFormat for the shape, with kPixelFormatFlag; 0 when there is none.
uint32_t SHAPE_driverformat(const SHAPE* shape);

// The record after this one in its chain, or null.
SHAPE* SHAPE_next(const SHAPE* record);

// Bytes of a record with its header, as its own fields state them; of a packed shape, unpacked.
size_t SHAPE_recordsize(const SHAPE* record);

// The first palette record of the chain, or null.
SHAPE* SHAPE_clut(const SHAPE* shape);

// The data of the first record of that kind in the chain, or null.
uint8_t* SHAPE_attach7C(const SHAPE* shape);
uint8_t* SHAPE_attach6F(const SHAPE* shape);

// The shape itself when it is not packed. Otherwise a new block, for the caller to free, with the
// unpacked pixels and a copy of the attached records; null when that cannot be made.
SHAPE* SHAPE_unpack(const SHAPE* shape);
