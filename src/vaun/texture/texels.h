// Walking the texels of a picture or the entries of a palette; private to this folder.
#pragma once

#include "vaun/gfx/shapes/shape.h"

// Replaces each of `count` values of kBytes, in order, by what `change` makes of it.
template <int kBytes>
void ChangeValues(uint8_t* values, int count, auto change) {
  for (int i = 0; i < count; ++i, values += kBytes) {
    StorePixel<kBytes>(values, change(LoadPixel<kBytes>(values)));
  }
}

template <int kBytes>
void ChangeTexels(SHAPE* shape, auto change) {
  ChangeValues<kBytes>(shape->pixels(), shape->width * shape->height, change);
}
