#include "vaun/gfx/pixels/convert.h"

#include <cstdio>

#include "braxd/driver.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/memory/memory.h"
#include "vaun/file/packing/pack.h"
#include "vaun/gfx/pixels/palette.h"
#include "vaun/gfx/pixels/row_conversion.h"
#include "vaun/gfx/windows/canvas.h"

namespace {

// Follows the pixels of a converted shape.
constexpr char kSentinel[] = {'C', 'S', 'H', 'P'};

constexpr uint8_t kTypeOfKind[kKindCount] = {kShape4Bit,  kShape8Bit,  kShape1555, kShape565,
                                             kShape24Bit, kShape32Bit, kShape4444, kShapeSwapped15};

Keying KeyingOf(bool keyed) { return keyed ? Keying::kKeyed : Keying::kPlain; }

// A shape of another type that has the size, hotspot and position of the source.
SHAPE* CreateLike(const SHAPE* source, int type) {
  SHAPE header = SHAPE_header(type, source->width, source->height);
  header.hotx = source->hotx;
  header.hoty = source->hoty;
  header.set_position(source->x(), source->y());

  char name[32];
  std::snprintf(name, sizeof name, "%dto%d", SHAPE_bpp(source), SHAPE_bpp(&header));
  const size_t size = SHAPE_recordsize(&header) + sizeof kSentinel;
  auto* shape = static_cast<SHAPE*>(MEM_alloc(name, size, MEM_defaultflags));
  if (shape) *shape = header;
  return shape;
}

PixelKind KindOfFormat(int format) { return SHAPE_kind(GRAPH_typeforformat(format)); }

PixelKind KindOfPalette(int type) {
  switch (type) {
    case PALETTE_RGB_555:
    case PALETTE_ARGB_1555: return kKind1555;
    case PALETTE_RGB_565: return kKind565;
    case PALETTE_RGB_888: return kKind24Bit;
    case PALETTE_ARGB_8888: return kKind32Bit;
    case PALETTE_ARGB_4444: return kKind4444;
    default: return kKindNone;
  }
}

// Null unless the packed stream holds count pixels of 565. Its own header says where it ends.
MemPtr<uint8_t> UnpackTexture(const void* source, int count) {
  const std::span packed(static_cast<const uint8_t*>(source), kPackLargestSource);
  const size_t size = FILE_unpackedsize(packed);
  if (size < PixelBytes(kKind565, count)) return nullptr;
  MemPtr<uint8_t> pixels(static_cast<uint8_t*>(MEM_alloc("TEXto565", size, MEM_defaultflags)));
  if (pixels && FILE_unpack(packed, {pixels.get(), size}) == 0) pixels.reset();
  return pixels;
}

}  // namespace

SHAPE* ConvertShape(const SHAPE* shape, int type, Keying keying, bool remap) {
  const UnpackedShape source(shape);
  if (!source.get() || !RowConversion::Exists(source->type, type)) return nullptr;
  const RowConversion convert(source.get(), SHAPE_kind(type), keying, remap);
  SHAPE* result = CreateLike(source.get(), kTypeOfKind[SHAPE_kind(type)]);
  if (!result) return nullptr;

  const size_t source_pitch = SHAPE_rowbytes(source.get());
  const size_t pitch = SHAPE_rowbytes(result);
  uint8_t* sentinel = reinterpret_cast<uint8_t*>(result) + SHAPE_recordsize(result);
  std::memcpy(sentinel, kSentinel, sizeof kSentinel);
  for (int y = 0; y < source->height; ++y) {
    convert(result->pixels() + y * pitch, source->pixels() + y * source_pitch, source->width);
  }
  if (std::memcmp(sentinel, kSentinel, sizeof kSentinel) != 0) {
    ERROR_report("convshp - SENTINAL CORRUPTED. %dx%dx%d->%dx%dx%d\n", source->width,
                 source->height, SHAPE_bpp(source.get()), result->width, result->height,
                 SHAPE_bpp(result));
  }
  return result;
}

SHAPE* SHAPE_converttype(const SHAPE* shape, int type, bool remap, bool keyed) {
  return ConvertShape(shape, type, KeyingOf(keyed), remap);
}

SHAPE* SHAPE_converttobpp(const SHAPE* shape, int depth) {
  return SHAPE_converttype(shape, SHAPE_typefordepth(depth));
}

SpanRoutine SHAPE_spanconverter(const SHAPE* shape, int type, bool keyed) {
  const PixelKind kind = SHAPE_kind(type);
  if (SHAPE_kind(shape->type) == kKindNone || kind == kKindNone) return nullptr;
  if (kTypeOfKind[kind] != type) return nullptr;
  return RowConversion(shape, kind, KeyingOf(keyed)).single_step();
}

bool TEXTURE_converttype(int source_format, int source_palette_type, int target_format,
                         int target_palette_type, const void* source, void* target,
                         const void* source_palette, void* target_palette, int count) {
  const bool packed = source_format == TEXTURE_TEX_565;
  const PixelKind from = packed ? kKind565 : KindOfFormat(source_format);
  const PixelKind to = KindOfFormat(target_format);
  if (from == kKindNone || to == kKindNone) {
    ERROR_report(
        "TEXTURE_converttype - UNABLE TO CONVERT TO TARGET TEXTURE TYPE.\n"
        "Initial texture type ($%02x). Target texture type ($%02x)\n",
        source_format, target_format);
    return false;
  }
  if (target_format == TEXTURE_RGB_555 || count < 0) return false;

  const MemPtr<uint8_t> unpacked = packed ? UnpackTexture(source, count) : nullptr;
  if (packed && !unpacked) return false;

  const RowConversion convert(from, to, Keying::kKeyed);
  const PixelKind from_entries = source_palette ? KindOfPalette(source_palette_type) : kKindNone;
  if (from_entries != kKindNone) {
    convert.UsePalette(source_palette, from_entries);
  } else {
    convert.UsePalette(PALETTE_system().data(), kKind32Bit);
  }
  convert(static_cast<uint8_t*>(target),
          packed ? unpacked.get() : static_cast<const uint8_t*>(source), count);

  const PixelKind to_entries = target_palette ? KindOfPalette(target_palette_type) : kKindNone;
  if (from <= kKind8Bit && to <= kKind8Bit && from_entries != kKindNone &&
      to_entries != kKindNone) {
    RowConversion(from_entries, to_entries, Keying::kKeyed)(
        static_cast<uint8_t*>(target_palette), static_cast<const uint8_t*>(source_palette),
        from == kKind4Bit ? 16 : kPaletteSize);
  }
  return true;
}
