#include "mkdata/formats/palette.h"

#include <algorithm>
#include <unordered_map>

namespace mkdata {
namespace {

struct Swatch {
  uint32_t colour;
  int uses;
};

// Colours that will share one palette entry.
struct Box {
  std::span<Swatch> swatches;
  uint32_t mean = 0;
  int widest_channel = 0;  // as a shift
  double error = 0;        // along that channel
};

int Channel(uint32_t colour, int shift) { return colour >> shift & 0xFF; }

Box Measure(std::span<Swatch> swatches) {
  Box box{swatches};
  for (int shift = 0; shift < 32; shift += 8) {
    double uses = 0;
    double sum = 0;
    double squares = 0;
    for (const Swatch& swatch : swatches) {
      const double value = Channel(swatch.colour, shift);
      uses += swatch.uses;
      sum += swatch.uses * value;
      squares += swatch.uses * value * value;
    }
    box.mean |= static_cast<uint32_t>(sum / uses + 0.5) << shift;
    const double error = squares - sum * (sum / uses);
    if (error > box.error) {
      box.error = error;
      box.widest_channel = shift;
    }
  }
  return box;
}

// Parts a box at the mean of its widest channel, and returns the upper part.
Box CutOff(Box& box) {
  const int shift = box.widest_channel;
  int highest = 0;
  for (const Swatch& swatch : box.swatches)
    highest = std::max(highest, Channel(swatch.colour, shift));
  const int limit = std::min(Channel(box.mean, shift), highest - 1);
  const auto middle = std::partition(box.swatches.begin(), box.swatches.end(), [=](Swatch swatch) {
    return Channel(swatch.colour, shift) <= limit;
  });
  const Box upper = Measure({middle, box.swatches.end()});
  box = Measure({box.swatches.begin(), middle});
  return upper;
}

std::vector<Box> CutIntoBoxes(std::span<Swatch> swatches) {
  if (swatches.empty()) return {};
  std::vector<Box> boxes = {Measure(swatches)};
  while (boxes.size() < kTransparentIndex) {
    Box& worst = *std::ranges::max_element(boxes, {}, &Box::error);
    if (worst.error == 0) break;
    boxes.push_back(CutOff(worst));
  }
  return boxes;
}

}  // namespace

IndexedPixels Quantise(std::span<const uint32_t> pixels) {
  // Swatches are kept in the order of first use, so the hash table's own order never shows.
  std::vector<Swatch> swatches;
  std::unordered_map<uint32_t, size_t> place;
  for (uint32_t pixel : pixels) {
    if (pixel >> 24 == 0) continue;
    const auto [entry, is_new] = place.try_emplace(pixel, swatches.size());
    if (is_new) swatches.push_back({pixel, 0});
    ++swatches[entry->second].uses;
  }

  IndexedPixels result;
  for (const Box& box : CutIntoBoxes(swatches)) {
    for (const Swatch& swatch : box.swatches) place[swatch.colour] = result.palette.size();
    result.palette.push_back(box.mean);
  }
  result.palette.resize(kPaletteSize);
  for (uint32_t pixel : pixels)
    result.indices.push_back(pixel >> 24 == 0 ? kTransparentIndex : place[pixel]);
  return result;
}

}  // namespace mkdata
