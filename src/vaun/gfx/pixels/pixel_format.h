// The pixel formats of the 2D library, and the codes that shapes and 3D drivers know them by.
#pragma once

#include <cstdint>
#include <cstring>

// The type byte of a shape, of a window, or of a record attached to a shape.
enum ShapeType : uint8_t {
  kShape1Bit = 0x79,
  kShape4Bit = 0x7A,  // even x in the low nibble
  kShape8Bit = 0x7B,
  kShape1555 = 0x7E,
  kShape565 = 0x78,
  kShape4444 = 0x6D,
  kShape24Bit = 0x7F,      // bytes blue, green, red
  kShape32Bit = 0x7D,      // 0xAARRGGBB
  kShapeSwapped15 = 0x42,  // red and blue exchanged

  kClutVga = 0x22,  // red, green, blue of six bits each
  kClutSwapped15 = 0x23,
  kClutRgb = 0x24,
  kClut565 = 0x29,
  kClutArgb = 0x2A,
  kClut565Alpha = 0x2C,  // 32 bits: the colour in the low half, alpha in the top byte
  kClut1555 = 0x2D,
  kClut1555Alpha = 0x2E,

  kAttachment6F = 0x6F,
  kAttachment7C = 0x7C,
};

// Set in a shape's type byte while its pixels are packed data.
constexpr uint8_t kShapePacked = 0x80;

// In a driver's format code, carries bit 13 of a shape's position word.
constexpr uint32_t kPixelFormatFlag = 0x80000000;

// The layouts that rows can be converted between. Several type codes share one.
enum PixelKind {
  kKindNone = -1,
  kKind4Bit,
  kKind8Bit,
  kKind1555,
  kKind565,
  kKind24Bit,
  kKind32Bit,
  kKind4444,
  kKindSwapped15,
  kKindCount,
};

// The index that keyed draws of 8-bit shapes leave out.
constexpr int kTransparentIndex = 255;

// Bits per pixel of a type, packed or not; 0 for a type that holds no pixels.
int SHAPE_bitsfortype(int type);

// The type for a depth of 1, 4, 8, 15, 555, 1555, 16, 565, 24, 888, 8888, 32 or 4444; else 0.
int SHAPE_typefordepth(int depth);

PixelKind SHAPE_kind(int type);

// The type for a driver's TextureFormat; 0 when there is none.
int GRAPH_typeforformat(uint32_t format);

// 1 to 5 for depths 8, 15, 16, 24 and 32; else 0.
int GRAPH_depthindex(int depth);

// Bits that a pixel of this depth takes in memory.
constexpr int GRAPH_storagebits(int depth) { return depth == 15 ? 16 : depth; }

// Rows are padded to a whole byte and no further.
constexpr int GRAPH_rowbytes(int width, int depth) {
  return (width * GRAPH_storagebits(depth) + 7) / 8;
}

// Pixels of one to four bytes, at any alignment.
template <int kBytes>
inline uint32_t LoadPixel(const uint8_t* pixel) {
  if constexpr (kBytes == 4) {
    uint32_t value;
    std::memcpy(&value, pixel, sizeof value);
    return value;
  } else if constexpr (kBytes == 3) {
    return LoadPixel<2>(pixel) | uint32_t{pixel[2]} << 16;
  } else if constexpr (kBytes == 2) {
    uint16_t value;
    std::memcpy(&value, pixel, sizeof value);
    return value;
  } else {
    return *pixel;
  }
}

template <int kBytes>
inline void StorePixel(uint8_t* pixel, uint32_t value) {
  std::memcpy(pixel, &value, kBytes);
}
