#include "mkdata/builders/backboard.h"

#include "mkdata/draw/canvas.h"
#include "mkdata/formats/archive.h"
#include "mkdata/formats/shape_file.h"

namespace mkdata {
namespace {

constexpr int kGlareSide = 128;

// Light streaks across black, which adds nothing: two soft bands on a slant, one broad and dim,
// one narrow and bright, as a bank of roof lights seen in the glass.
Canvas Glare() {
  Canvas glare(kGlareSide, kGlareSide);
  glare.Cover(kBlack);
  constexpr double s = kGlareSide;
  for (const auto& [from, width, brightness] :
       {std::tuple{0.18, 0.30, 0.35}, std::tuple{0.58, 0.12, 0.8}}) {
    glare
        .Polygon({{s * from, 0},
                  {s * (from + width), 0},
                  {s * (from + width) - s * 0.4, s},
                  {s * from - s * 0.4, s}})
        .Fill(kWhite.Alpha(brightness));
  }
  glare.Blur(6);
  return glare;
}

uint32_t Darker(uint32_t colour) {
  const auto half = [&](int shift) { return (colour >> shift & 0xFF) / 2 << shift; };
  return (colour & 0xFF000000u) | half(16) | half(8) | half(0);
}

}  // namespace

Bytes BackboardShapes(uint32_t home, uint32_t trim) {
  const uint8_t index[] = {0};
  const uint32_t colours[] = {home, Darker(home), 0xFFFFFFFF, trim, Darker(trim)};
  return Pack(ShapeFile()
                  .AddEncoded("!PAL", IndexedShape(1, 1, index, colours))
                  .Add("emap", Glare(), Format::kHighColour)
                  .Finish());
}

}  // namespace mkdata
