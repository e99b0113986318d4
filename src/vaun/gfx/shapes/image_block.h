// The one check and allocation behind new shapes and windows, which share their limits and reports.
#pragma once

#include <cstddef>

// Who asks, as the reports and the block's name give it.
struct ImageMaker {
  const char* checker;     // of a bad size or depth: "createshape"
  const char* kind;        // as in "INVALID SHAPE DIMENSIONS"
  const char* allocator;   // of a lack of memory: "SHAPE_create"
  const char* block_name;  // before the size in the block's name: "SHP"
};

// `bits` decides; `depth` is what the reports and the block's name show.
struct ImageSize {
  int width;
  int height;
  int bits;
  int depth;
};

// A block of `header_bytes`, followed by the image's pixels when `with_pixels` is set. Null when
// the size is outside the limits of shape.h, the bits are no depth, or memory is short; each is
// reported while `report` is set, and a lack of memory counts as a memory failure.
void* IMAGE_allocate(const ImageMaker& maker, const ImageSize& size, size_t header_bytes,
                     bool with_pixels, int memflags, bool report);
