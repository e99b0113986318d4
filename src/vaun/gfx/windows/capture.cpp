#include "vaun/gfx/windows/capture.h"

#include <algorithm>

#include "vaun/core/memory/memory.h"
#include "vaun/file/loading/whole_file.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/pixels/colour.h"
#include "vaun/gfx/pixels/palette.h"
#include "vaun/gfx/windows/canvas.h"

namespace {

struct [[gnu::packed]] TgaHeader {
  uint8_t id_length;
  uint8_t has_map;
  uint8_t image_type;
  uint16_t first_entry;
  uint16_t entries;
  uint8_t entry_bits;
  uint16_t x, y;  // of the bottom-left corner, counted upwards
  uint16_t width, height;
  uint8_t pixel_bits;
  uint8_t descriptor;
};
static_assert(sizeof(TgaHeader) == 18);

constexpr uint8_t kColourMapped = 1;
constexpr uint8_t kTrueColour = 2;
constexpr uint8_t kRowsFromTheTop = 0x20;

TgaHeader HeaderFor(const Canvas& canvas) {
  TgaHeader header = {.image_type = kTrueColour, .descriptor = kRowsFromTheTop};
  header.x = canvas->clipx0;
  header.y = canvas->height - canvas->clipy1;
  header.width = std::max(canvas->clipx1 - canvas->clipx0, 0);
  header.height = std::max(canvas->clipy1 - canvas->clipy0, 0);
  header.pixel_bits = (canvas->depth + 7) & ~7;
  if (header.pixel_bits == 8) {
    header.has_map = 1;
    header.image_type = kColourMapped;
    header.entries = kPaletteSize;
    header.entry_bits = 24;
  }
  return header;
}

MemPtr<uint8_t> BuildInNewBlock() {
  MemPtr<uint8_t> image(static_cast<uint8_t*>(MEM_stdalloc(TGA_size())));
  if (image) TGA_build(image.get());
  return image;
}

}  // namespace

int TGA_size() {
  const TgaHeader header = HeaderFor(Canvas());
  return sizeof header + header.entries * 3 +
         header.width * header.height * (header.pixel_bits / 8);
}

void TGA_build(uint8_t* image) {
  const Canvas canvas;
  const TgaHeader header = HeaderFor(canvas);
  const auto append = [&image](const void* bytes, size_t count) {
    std::memcpy(image, bytes, count);
    image += count;
  };
  append(&header, sizeof header);
  for (uint32_t colour : PALETTE_system().first(header.entries)) append(&colour, 3);
  for (int y = canvas->clipy0; y < canvas->clipy1; ++y) {
    for (int x = canvas->clipx0; x < canvas->clipx1; ++x) {
      uint32_t pixel = GRAPH_getpixel(x, y);
      // The only 16-bit pixels that the format knows are 1555.
      if (canvas->depth == 16) pixel = COLOUR_to1555(COLOUR_unpack(pixel));
      append(&pixel, header.pixel_bits / 8);
    }
  }
}

bool TGA_save(const char* name) {
  const size_t size = TGA_size();
  const MemPtr<uint8_t> image = BuildInNewBlock();
  if (!image) return false;

  // A display page must not stay locked while the file is written.
  DRAWSTATE state;
  GRAPH_savestate(&state);
  WINDOW_release();
  const bool saved = FILE_fsave(name, {image.get(), size});
  GRAPH_restorestate(&state);
  return saved;
}

bool TGA_capture(int flags, const char* name, uint8_t** image) {
  if (flags & kCaptureToFile) return TGA_save(name);
  if (!(flags & kCaptureToMemory)) return false;
  MemPtr<uint8_t> built = BuildInNewBlock();
  if (!built) return false;
  if (image) *image = built.release();
  return true;
}
