#include "vaun/gfx/pixels/pixel_format.h"

#include <array>

#include "braxd/driver.h"

namespace {

struct TypeFacts {
  uint8_t bits = 0;
  PixelKind kind = kKindNone;
};

// The unnamed codes come from older tools. They are read, and never written.
constexpr auto kTypes = [] {
  std::array<TypeFacts, 128> types{};
  types[kShape1Bit] = types[0x44] = {1};
  types[kShape4Bit] = types[0x40] = types[0x01] = {4, kKind4Bit};
  types[kShape8Bit] = types[0x41] = types[0x02] = {8, kKind8Bit};
  types[kShape1555] = types[0x03] = {15, kKind1555};
  types[kShapeSwapped15] = {15, kKindSwapped15};
  types[kShape565] = {16, kKind565};
  types[kShape4444] = {16, kKind4444};
  types[kShape24Bit] = types[0x43] = {24, kKind24Bit};
  types[kShape32Bit] = {32, kKind32Bit};
  types[0x04] = {24, kKind565};
  types[0x05] = {32, kKind24Bit};
  types[kClut1555] = types[0x10] = {15};
  types[kClut565] = {16};
  types[kClutVga] = types[kClutRgb] = {24};
  types[kClutArgb] = types[kClut565Alpha] = types[kClut1555Alpha] = types[0x11] = {32};
  return types;
}();

}  // namespace

int SHAPE_bitsfortype(int type) { return kTypes[type & 0x7F].bits; }

PixelKind SHAPE_kind(int type) {
  return static_cast<size_t>(type) < kTypes.size() ? kTypes[type].kind : kKindNone;
}

int SHAPE_typefordepth(int depth) {
  switch (depth) {
    case 1: return kShape1Bit;
    case 4: return kShape4Bit;
    case 8: return kShape8Bit;
    case 15:
    case 555:
    case 1555: return kShape1555;
    case 16:
    case 565: return kShape565;
    case 24:
    case 888:
    case 8888: return kShape24Bit;
    case 32: return kShape32Bit;
    case 4444: return kShape4444;
    default: return 0;
  }
}

int GRAPH_typeforformat(uint32_t format) {
  switch (format & ~kPixelFormatFlag) {
    case TEXTURE_INDEX_4: return kShape4Bit;
    case TEXTURE_INDEX_8: return kShape8Bit;
    case TEXTURE_ARGB_1555:
    case TEXTURE_RGB_555: return kShape1555;
    case TEXTURE_RGB_565: return kShape565;
    case TEXTURE_RGB_888: return kShape24Bit;
    case TEXTURE_ARGB_8888: return kShape32Bit;
    case TEXTURE_ARGB_4444: return kShape4444;
    default: return 0;
  }
}

int GRAPH_depthindex(int depth) {
  switch (depth) {
    case 8: return 1;
    case 15: return 2;
    case 16: return 3;
    case 24: return 4;
    case 32: return 5;
    default: return 0;
  }
}
