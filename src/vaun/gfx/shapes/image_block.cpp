#include "vaun/gfx/shapes/image_block.h"

#include <cstdio>

#include "vaun/core/diagnostics/error.h"
#include "vaun/core/memory/memory.h"
#include "vaun/gfx/pixels/pixel_format.h"
#include "vaun/gfx/shapes/shape.h"

void* IMAGE_allocate(const ImageMaker& maker, const ImageSize& size, size_t header_bytes,
                     bool with_pixels, int memflags, bool report) {
  const auto [width, height, bits, depth] = size;
  if (!SHAPE_isvalidsize(width, height)) {
    if (report) {
      ERROR_report("%s - INVALID %s DIMENSIONS\nrequested: %dx%dx%d maximum: %dx%d\n",
                   maker.checker, maker.kind, width, height, depth, kMaxShapeWidth,
                   kMaxShapeHeight);
    }
    return nullptr;
  }
  if (bits == 0) {
    if (report) {
      ERROR_report("%s - INVALID DEPTH\nrequested: %dx%dx%d BPP MUST BE 1,4,8,15,16,24,OR 32\n",
                   maker.checker, width, height, depth);
    }
    return nullptr;
  }

  char name[48];
  std::snprintf(name, sizeof name, "%s%dx%dx%d", maker.block_name, width, height, depth);
  const int bytes =
      static_cast<int>(header_bytes) + (with_pixels ? height * GRAPH_rowbytes(width, bits) : 0);
  if (void* block = MEM_alloc(name, bytes, memflags)) return block;
  ++ERRORHOOK.error_count;
  if (report) {
    ERROR_report("%s - OUT OF MEMORY\nrequested: %dx%dx%d bytes: %d available: %d\n",
                 maker.allocator, width, height, depth, bytes, MEM_totalfree());
  }
  return nullptr;
}
