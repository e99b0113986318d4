#include "mkdata/formats/shape_file.h"

#include "mkdata/formats/palette.h"
#include "mkdata/theme.h"
#include "vaun/gfx/shapes/shape_file.h"

namespace mkdata {
namespace {

constexpr size_t kRecordAlignment = 8;
constexpr size_t kNameLength = 4;

// The darkest blue that is not 0 in any 16-bit format.
constexpr uint32_t kLeastBlue = 8;

std::vector<uint32_t> Keyed(std::span<const uint32_t> pixels) {
  const uint32_t matte = Themed("matte").Argb();
  std::vector<uint32_t> keyed(pixels.begin(), pixels.end());
  for (uint32_t& pixel : keyed) {
    const uint32_t gap = 255 - (pixel >> 24);
    if (gap > 160) {
      pixel = 0;
      continue;
    }
    if (gap > 0)
      for (int shift = 0; shift < 32; shift += 8)
        pixel += (matte >> shift & 0xFF) * gap / 255 << shift;
    if ((pixel & 0xFF) < kLeastBlue) pixel = (pixel & ~0xFFu) | kLeastBlue;
  }
  return keyed;
}

// `bias`, from 0 to 7, is added before the low bits are dropped.
uint16_t To565(uint32_t pixel, unsigned bias) {
  const auto channel = [=](int shift, int dropped) {
    const unsigned value = (pixel >> shift & 0xFF) + (bias >> (3 - dropped));
    return (value < 255 ? value : 255) >> dropped;
  };
  return channel(16, 3) << 11 | channel(8, 2) << 5 | channel(0, 3);
}

void PutDithered(Bytes& shape, const Canvas& picture) {
  static constexpr uint8_t kBayer[4][4] = {{0, 4, 1, 5}, {6, 2, 7, 3}, {1, 5, 0, 4}, {7, 3, 6, 2}};
  const std::vector<uint32_t> pixels = Keyed(picture.pixels());
  const size_t width = picture.width();
  const size_t start = shape.size();
  shape.resize(start + 2 * pixels.size());
  for (size_t at = 0; at < pixels.size(); ++at) {
    const unsigned bias = kBayer[at / width % 4][at % width % 4];
    PutAt<uint16_t>(shape, start + 2 * at, pixels[at] ? To565(pixels[at], bias) : 0);
  }
}

Bytes PaletteRecord(std::span<const uint32_t> palette, Format format) {
  const ShapeType type = format == Format::kIndexed16   ? kClut565
                         : format == Format::kIndexed24 ? kClutRgb
                                                        : kClutArgb;
  Bytes record = ShapeHeader(type, kPaletteSize, 1, kPaletteSize, 0);
  for (uint32_t colour : palette) {
    if (type == kClut565)
      Put<uint16_t>(record, To565(colour, 0));
    else if (type == kClutArgb)
      Put<uint32_t>(record, colour);
    else
      for (int shift : {16, 8, 0}) record.push_back(colour >> shift);
  }
  return record;
}

void PutIndexed(Bytes& shape, const Canvas& picture, Format format) {
  const IndexedPixels indexed = format == Format::kIndexedBlended
                                    ? Quantise(picture.pixels())
                                    : Quantise(Keyed(picture.pixels()));
  Append(shape, indexed.indices);
  Align(shape, kRecordAlignment);
  // The three bytes behind the type lead to the palette.
  PutAt<uint32_t>(shape, 0, kShape8Bit | shape.size() << 8);
  Append(shape, PaletteRecord(indexed.palette, format));
}

Bytes EncodeShape(const Canvas& picture, Format format, Point hotspot) {
  const ShapeType type = format == Format::kHighColour   ? kShape565
                         : format == Format::kTrueColour ? kShape32Bit
                                                         : kShape8Bit;
  Bytes shape = ShapeHeader(type, picture.width(), picture.height(), hotspot.x, hotspot.y);
  if (type == kShape565)
    PutDithered(shape, picture);
  else if (type == kShape8Bit)
    PutIndexed(shape, picture, format);
  else
    for (uint32_t pixel : picture.pixels()) Put<uint32_t>(shape, pixel);
  Align(shape, kRecordAlignment);
  return shape;
}

}  // namespace

Bytes ShapeHeader(uint8_t type, int width, int height, int hotspot_x, int hotspot_y) {
  Bytes header;
  Put<uint32_t>(header, type);
  for (int value : {width, height, hotspot_x, hotspot_y}) Put<int16_t>(header, value);
  Put<uint32_t>(header, 0);  // position
  return header;
}

ShapeFile& ShapeFile::Add(std::string_view name, const Canvas& picture, Format format,
                          Point hotspot) {
  std::string padded(name);
  if (name.size() > kNameLength) throw Error("error: the shape name '" + padded + "' is too long");
  padded.resize(kNameLength, ' ');
  entries_.push_back({padded, EncodeShape(picture, format, hotspot)});
  return *this;
}

ShapeFile& ShapeFile::AddEncoded(std::string_view name, Bytes shape) {
  std::string padded(name);
  if (name.size() > kNameLength) throw Error("error: the shape name '" + padded + "' is too long");
  padded.resize(kNameLength, ' ');
  entries_.push_back({padded, std::move(shape)});
  return *this;
}

Bytes IndexedShape(int width, int height, std::span<const uint8_t> indices,
                   std::span<const uint32_t> palette, Point hotspot, const Bytes& data) {
  Bytes shape = ShapeHeader(kShape8Bit, width, height, static_cast<int>(hotspot.x),
                            static_cast<int>(hotspot.y));
  const size_t rowbytes = static_cast<size_t>(width);
  for (int y = 0; y < height; ++y) {
    const size_t start = shape.size();
    shape.resize(start + rowbytes, 0);
    for (int x = 0; x < width; ++x) shape[start + x] = indices[size_t(y) * size_t(width) + x];
  }
  Align(shape, kRecordAlignment);
  PutAt<uint32_t>(shape, 0, kShape8Bit | shape.size() << 8);
  std::vector<uint32_t> entries(palette.begin(), palette.end());
  entries.resize(kPaletteSize, 0);
  Bytes clut = PaletteRecord(entries, Format::kIndexed);
  if (!data.empty()) PutAt<uint32_t>(clut, 0, kClutArgb | clut.size() << 8);
  Append(shape, clut);
  if (!data.empty()) {
    Bytes record;
    Put<uint32_t>(record, kAttachment7C);
    Put<uint32_t>(record, static_cast<uint32_t>(data.size()));
    Append(record, data);
    Align(record, kRecordAlignment);
    Append(shape, record);
  }
  return shape;
}

Bytes ShapeFile::Finish() const {
  Bytes directory;
  size_t end = sizeof(SHAPEFILE) + sizeof(SHAPEENTRY) * entries_.size();
  for (const Entry& entry : entries_) {
    Append(directory, ToBytes(entry.name));
    Put<uint32_t>(directory, end);
    end += entry.shape.size();
  }

  Bytes file = ToBytes("SHPI");
  Put<uint32_t>(file, end);
  Put<uint32_t>(file, entries_.size());
  Append(file, ToBytes("GIMX"));
  Append(file, directory);
  for (const Entry& entry : entries_) Append(file, entry.shape);
  return file;
}

Bytes PictureFile(const Canvas& picture, Format format) {
  return ShapeFile().Add("0000", picture, format).Finish();
}

}  // namespace mkdata
