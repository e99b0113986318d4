// The chain of steps that takes a row of pixels from one kind to another.
#pragma once

#include <array>

#include "vaun/gfx/pixels/convert.h"

enum class Keying {
  kPlain,
  kKeyed,  // what is transparent by its value or its palette stays so
  kDrawn,  // and the transparent index is transparent whatever the palette says
};

// An indexed source is looked up in tables that belong to the thread, so each thread can have one
// such conversion in use at a time.
class RowConversion {
 public:
  // Both kinds are real ones. For an indexed source, follow with UsePalette.
  RowConversion(PixelKind from, PixelKind to, Keying keying);

  // From the shape's kind, through its palette or, with remap, the remapped system palette.
  RowConversion(const SHAPE* shape, PixelKind to, Keying keying, bool remap = false);

  // Whether there is a conversion between the two types; reports it when there is none.
  static bool Exists(int from_type, int to_type);

  // Takes as many entries, of any direct kind, as the source has indices.
  void UsePalette(const void* entries, PixelKind entry_kind) const;

  // The routine that does it all, or null when it takes several.
  SpanRoutine single_step() const { return count_ == 1 ? steps_[0] : nullptr; }

  void operator()(uint8_t* destination, const uint8_t* source, int count) const;

 private:
  PixelKind from_;
  PixelKind to_;
  Keying keying_;
  PixelKind looked_up_ = kKindNone;  // the kind that a step expands indices to
  std::array<SpanRoutine, 4> steps_{};
  int count_ = 0;
};

// Bytes that count pixels of a kind take.
size_t PixelBytes(PixelKind kind, size_t count);

// SHAPE_converttype, with every way of keying.
SHAPE* ConvertShape(const SHAPE* shape, int type, Keying keying, bool remap = false);
