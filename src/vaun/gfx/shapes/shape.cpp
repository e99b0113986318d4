#include "vaun/gfx/shapes/shape.h"

#include <algorithm>
#include <cstdio>

#include "braxd/driver.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/memory/memory.h"
#include "vaun/file/packing/pack.h"
#include "vaun/gfx/shapes/image_block.h"
#include "vaun/gfx/windows/window.h"

namespace {

constexpr uint32_t kPositionFormatFlag = 1 << 13;
constexpr size_t kLargestRecordDistance = 0xFFFFFF;

bool IsClut(int type) {
  constexpr uint8_t kClutTypes[] = {kClutVga,  kClutSwapped15, kClutRgb,  kClut565,
                                    kClutArgb, kClut565Alpha,  kClut1555, kClut1555Alpha};
  return std::ranges::count(kClutTypes, type) != 0;
}

const uint8_t* BytesOf(const SHAPE* record) { return reinterpret_cast<const uint8_t*>(record); }

uint8_t* AttachedData(const SHAPE* record, int kind) {
  while (record && record->type != kind) record = SHAPE_next(record);
  return record ? const_cast<uint8_t*>(BytesOf(record)) + kDataRecordHeaderSize : nullptr;
}

int FormatOf(const SHAPE* shape) {
  constexpr struct {
    TextureFormat format;
    uint8_t types[5];
  } kFormats[] = {
      {TEXTURE_INDEX_4, {kShape4Bit, 0x40, 0x20, 0x21, kClut1555}},
      {TEXTURE_INDEX_8, {kShape8Bit, 0x41, kClutSwapped15, kClut565}},
      {TEXTURE_ARGB_1555, {kShape1555, kShapeSwapped15, 0x03, kClutRgb}},
      {TEXTURE_RGB_565, {kShape565, kClutArgb}},
      {TEXTURE_RGB_888, {kShape24Bit, 0x43, 0x04}},
      {TEXTURE_ARGB_8888, {kShape32Bit, 0x05}},
      {TEXTURE_ARGB_4444, {kShape4444}},
  };
  constexpr uint8_t kColourBlockHeader[] = {0x18, 0xFB};

  if (shape->type == 0) return TEXTURE_NA;
  if (shape->type == (kShape565 | kShapePacked)) {
    const bool in_blocks = std::memcmp(shape->pixels(), kColourBlockHeader, 2) == 0;
    return in_blocks ? TEXTURE_TEX_565 : TEXTURE_NA;
  }
  for (const auto& [format, types] : kFormats) {
    if (std::ranges::count(types, shape->type) != 0) return format;
  }
  return TEXTURE_NA;
}

// From the first attached record to the end of the last.
std::span<const uint8_t> Attachments(const SHAPE* shape) {
  const SHAPE* first = SHAPE_next(shape);
  if (!first) return {};
  const SHAPE* last = first;
  while (last->next != 0) last = SHAPE_next(last);
  return {BytesOf(first), BytesOf(last) + SHAPE_recordsize(last)};
}

// Without a record behind it a packed stream has no stated length. It ends by itself, within its
// file, as SHAPE_parsefile has made sure.
std::span<const uint8_t> PackedPixels(const SHAPE* shape) {
  const size_t end = shape->next != 0 ? shape->next : 2 * kPackLargestSource;
  return {shape->pixels(), end - sizeof(SHAPE)};
}

}  // namespace

SHAPE* SHAPE_create(int width, int height, int depth, int memflags) {
  const int type = SHAPE_typefordepth(depth != 0 ? depth : GRAPH_defaultdepth());
  const int bits = SHAPE_bitsfortype(type);
  constexpr ImageMaker kShapeMaker = {"createshape", "SHAPE", "SHAPE_create", "SHP"};
  auto* shape =
      static_cast<SHAPE*>(IMAGE_allocate(kShapeMaker, {width, height, bits, bits}, sizeof(SHAPE),
                                         true, memflags, ERRORHOOK.report_switch));
  if (!shape) return nullptr;
  *shape = SHAPE_header(type, width, height);
  return shape;
}

int SHAPE_bpp(const SHAPE* shape) { return SHAPE_bitsfortype(shape->type); }

int SHAPE_rowbytes(const SHAPE* shape) { return GRAPH_rowbytes(shape->width, SHAPE_bpp(shape)); }

uint32_t SHAPE_driverformat(const SHAPE* shape) {
  const uint32_t format = shape ? FormatOf(shape) : TEXTURE_NA;
  const bool flagged = format != TEXTURE_NA && (shape->position & kPositionFormatFlag);
  return flagged ? format | kPixelFormatFlag : format;
}

SHAPE* SHAPE_next(const SHAPE* record) {
  if (record->next == 0) return nullptr;
  return reinterpret_cast<SHAPE*>(const_cast<uint8_t*>(BytesOf(record)) + record->next);
}

size_t SHAPE_recordsize(const SHAPE* record) {
  if (SHAPE_isdatarecord(record->type)) {
    return size_t{kDataRecordHeaderSize} + LoadPixel<4>(BytesOf(record) + 4);
  }
  const int bits = record->type == kClutSwapped15 ? 16 : SHAPE_bpp(record);
  const size_t rows = IsClut(record->type) ? 1 : std::max<int>(record->height, 0);
  return sizeof(SHAPE) + rows * GRAPH_rowbytes(std::max<int>(record->width, 0), bits);
}

SHAPE* SHAPE_clut(const SHAPE* shape) {
  if (SHAPE_bpp(shape) == 0 && !IsClut(shape->type)) {
    ERROR_report("SHAPE_clut - INVALID SHAPE TYPE ($%02x)\n", shape->type);
  }
  while (shape && !IsClut(shape->type)) shape = SHAPE_next(shape);
  return const_cast<SHAPE*>(shape);
}

uint8_t* SHAPE_attach7C(const SHAPE* shape) { return AttachedData(shape, kAttachment7C); }

uint8_t* SHAPE_attach6F(const SHAPE* shape) { return AttachedData(shape, kAttachment6F); }

SHAPE* SHAPE_unpack(const SHAPE* shape) {
  if (!(shape->type & kShapePacked)) return const_cast<SHAPE*>(shape);

  const auto packed = PackedPixels(shape);
  const auto attachments = Attachments(shape);
  const size_t pixel_bytes = FILE_unpackedsize(packed);
  const size_t end = sizeof(SHAPE) + pixel_bytes;
  if (end < SHAPE_recordsize(shape)) return nullptr;

  const size_t distance = attachments.empty() ? 0 : (end + 7) & ~size_t{7};
  if (distance > kLargestRecordDistance) return nullptr;
  const size_t size = std::max(end, distance + attachments.size());
  MemPtr<SHAPE> unpacked(static_cast<SHAPE*>(MEM_alloc("unshp", size, 0)));
  if (!unpacked || FILE_unpack(packed, {unpacked->pixels(), pixel_bytes}) == 0) return nullptr;

  *unpacked = *shape;
  unpacked->type &= ~kShapePacked;
  unpacked->next = distance;
  std::ranges::copy(attachments, reinterpret_cast<uint8_t*>(unpacked.get()) + distance);
  return unpacked.release();
}
