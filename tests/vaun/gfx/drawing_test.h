// A fixture that makes shapes and windows from lists of pixels, and reads the window back as one.
#pragma once

#include <gmock/gmock.h>

#include <vector>

#include "support/runtime.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/windows/window.h"

using Pixels = std::vector<uint32_t>;
using Bytes = std::vector<uint8_t>;
using testing::ElementsAre;
using testing::StartsWith;

inline void Append(Bytes& bytes, const void* data, size_t size) {
  bytes.insert(bytes.end(), static_cast<const uint8_t*>(data),
               static_cast<const uint8_t*>(data) + size);
}

// A shape or a palette record. Pixels of under a byte are given as whole bytes.
inline Bytes Record(int type, int width, int height, const Pixels& pixels) {
  const SHAPE header = SHAPE_header(type, width, height);
  const int bits = type == kClutSwapped15 ? 16 : SHAPE_bpp(&header);
  Bytes bytes;
  Append(bytes, &header, sizeof header);
  for (uint32_t pixel : pixels) Append(bytes, &pixel, (bits + 7) / 8);
  return bytes;
}

inline Bytes Chain(Bytes first, const Bytes& second) {
  StorePixel<3>(&first[1], first.size());
  Append(first, second.data(), second.size());
  return first;
}

inline Pixels PixelsOf(const SHAPE* shape) {
  const int size = (SHAPE_bpp(shape) + 7) / 8;
  Pixels pixels(SHAPE_rowbytes(shape) * shape->height / size);
  for (size_t i = 0; i < pixels.size(); ++i) {
    std::memcpy(&pixels[i], shape->pixels() + i * size, size);
  }
  return pixels;
}

class DrawingTest : public RuntimeTest {
 protected:
  ~DrawingTest() override {
    WINDOW_release();
    WINDOW_destroy(window_);
  }

  // Each lies in a block of its exact size, so that reading past it is caught.
  SHAPE* Keep(const Bytes& bytes) {
    return reinterpret_cast<SHAPE*>(kept_.emplace_back(bytes).data());
  }

  SHAPE* Shape(int type, int width, const Pixels& pixels) {
    return Keep(Record(type, width, pixels.size() / width, pixels));
  }

  // One row of indices, with its own palette.
  SHAPE* Indexed(const Pixels& indices, const Pixels& colours, int clut_type = kClutArgb) {
    return Keep(Chain(Record(kShape8Bit, indices.size(), 1, indices),
                      Record(clut_type, colours.size(), 1, colours)));
  }

  void Open(int width, int height, int depth, uint32_t background = 0) {
    WINDOW_destroy(window_);
    window_ = WINDOW_new(width, height, depth, 0);
    WINDOW_set(window_);
    WINDOW_clear(background);
  }

  Pixels Drawn() const { return PixelsOf(window_->shape); }

  WINDOW* window_ = nullptr;

 private:
  std::vector<Bytes> kept_;
};
