// The body of the span fillers. It is included once for each instruction set, inside that set's
// namespace, after lanes.h and that set's Any(), All(), AnyBits(), Weights(), Narrow(), Widen(),
// MulHigh(), MulHighUnsigned(), GatherPairs(), GatherShortPairs() and GatherShorts().
#pragma once

// Eight colours. A channel fills half a word, which leaves room for an 8-bit multiply, and one
// 16-bit operation serves two channels.
struct Colours {
  Halves red_blue;
  Halves alpha_green;

  static Colours FromArgb(Words argb) { return {Halves(argb & 0x00FF00FF), Halves(argb) >> 8}; }
  Words Alpha() const { return Words(alpha_green) >> 16; }
};

inline Halves InBothHalves(Words value) { return Halves(value | value << 16); }

// `weight` runs from 0, all of a, to 256, all of b. The difference may wrap; the sum cannot.
inline Colours Mix(Colours a, Colours b, Halves weight) {
  return {((a.red_blue << 8) + (b.red_blue - a.red_blue) * weight) >> 8,
          ((a.alpha_green << 8) + (b.alpha_green - a.alpha_green) * weight) >> 8};
}

// The same as Mix for a weight below 256, given as 128 times the weight, in fewer operations: the
// high half of the signed product of twice the difference and that is the difference times the
// weight over 256, rounded down, which a adds to exactly as it adds in Mix.
inline Colours MixByFraction(Colours a, Colours b, Halves weight_times_128) {
  const auto towards = [weight_times_128](Halves from, Halves to) {
    return from + MulHigh((to - from) << 1, weight_times_128);
  };
  return {towards(a.red_blue, b.red_blue), towards(a.alpha_green, b.alpha_green)};
}

// White leaves the other factor exactly as it is.
inline Colours Modulate(Colours a, Colours b) {
  return {a.red_blue * (b.red_blue + 1) >> 8, a.alpha_green * (b.alpha_green + 1) >> 8};
}

// Written as the compiler knows an unsigned minimum.
inline Halves AddScaled(Halves under, Halves over, Halves weight) {
  const Halves sum = under + (over * weight >> 8), full = Halves{} + 255;
  return full < sum ? full : sum;
}

inline Colours FromPixels(Words pixels, bool is555) {
  if (is555) pixels = (pixels & 0x7FE0) << 1 | (pixels >> 4 & 0x20) | (pixels & 0x1F);
  const Halves red_blue = Halves((pixels << 5 | pixels) & 0x001F001F);
  const Halves green = Halves(pixels >> 5 & 0x3F);
  return {red_blue << 3 | red_blue >> 2, green << 2 | green >> 4};
}

inline Words ToPixels(Colours colours, bool is555) {
  const Words red_blue = Words(colours.red_blue), green = Words(colours.alpha_green);
  const Words blue = red_blue >> 3 & 0x1F;
  if (is555) return (red_blue >> 9 & 0x7C00) | (green << 2 & 0x03E0) | blue;
  return (red_blue >> 8 & 0xF800) | (green << 3 & 0x07E0) | blue;
}

// A plane's value along one row, as it was at the origin's column: at_origin + per_y * y.
struct RowPlane {
  float at_row, per_x;
};

// The planes of a shading along the row of a span, worked out once for all its pixels.
struct RowPlanes {
  RowPlane w, z, u, v, alpha, red, green, blue;

  RowPlanes(const Shading& shading, float y) {
    const auto along = [y](const Plane& plane) {
      return RowPlane{plane.at_origin + plane.per_y * y, plane.per_x};
    };
    w = along(shading.w), z = along(shading.z), u = along(shading.u), v = along(shading.v);
    alpha = along(shading.alpha), red = along(shading.red), green = along(shading.green);
    blue = along(shading.blue);
  }
};

// Eight adjacent pixels of a row, which are read and written together.
struct Place {
  int column, row;  // of the first
  Floats x;         // from the shading's origin

  Floats On(const RowPlane& plane) const { return plane.at_row + plane.per_x * x; }

  // The ordered dither's eighths of a level for each pixel, in both halves of its lane.
  Halves Eighths() const {
    static constexpr uint32_t kEighths[4][kLanes + 3] = {{0, 4, 1, 5, 0, 4, 1, 5, 0, 4, 1},
                                                         {6, 2, 7, 3, 6, 2, 7, 3, 6, 2, 7},
                                                         {1, 5, 0, 4, 1, 5, 0, 4, 1, 5, 0},
                                                         {7, 3, 6, 2, 7, 3, 6, 2, 7, 3, 6}};
    return InBothHalves(Load<Words>(&kEighths[row & 3][column & 3]));
  }

  Words Pixels(const std::byte* pixels) const { return Widen(Load<Shorts>(pixels)); }
  void PutPixels(std::byte* pixels, Shorts values) const { Store(pixels, values); }
  Floats Depths(const float* depths) const { return Load<Floats>(depths); }
  void PutDepths(float* depths, Floats values) const { Store(depths, values); }
};

// Ordered dither, which keeps a slow gradient from breaking into bands. A colour that the page can
// hold exactly stays as it is.
inline Colours Dither(Colours colours, Halves eighths, bool is555) {
  const int extra_green_bit = !is555;
  return {colours.red_blue - (colours.red_blue >> 5) + eighths,
          colours.alpha_green - (colours.alpha_green >> (5 + extra_green_bit)) +
              (eighths >> extra_green_bit)};
}

// Replacing pixels never reads the vertices' alpha, so `kWithAlpha` false leaves it 0.
template <bool kGouraud, bool kWithAlpha = true, typename Planes, typename Where>
inline Colours VertexColours(const Shading& shading, const Planes& planes, Where place) {
  if (!kGouraud) return Colours::FromArgb(Words{} + shading.colour);
  const auto channel = [&](const auto& plane) {
    Ints value = Truncate(place.On(plane));
    // Written as the compiler knows a maximum and a minimum.
    const Ints full = Ints{} + 255;
    value = value > 0 ? value : 0;
    return Words(full < value ? full : value);
  };
  // Corners of full alpha give it to every pixel: the plane's value is 255.5 all over.
  const Words alpha = !kWithAlpha      ? Words{}
                      : shading.opaque ? Words{} + (255u << 16)
                                       : channel(planes.alpha) << 16;
  return {Halves(channel(planes.red) << 16 | channel(planes.blue)),
          Halves(alpha | channel(planes.green))};
}

// The level on which a pixel at `eye_depth` covers the nearest to one texel, where the shading
// does not give one for all its pixels.
inline size_t MipLevelAt(const Shading& shading, float eye_depth) {
  if (shading.level != kLevelOfEachPixel) return shading.level;
  return MipLevelOf(shading.texels_per_pixel * eye_depth * eye_depth * eye_depth,
                    shading.levels.size());
}

// The texels that `u` and `v` fall in on `level`, with their fractions dropped.
inline Words TexelIndex(const MipLevel& level, size_t down, Words u, Words v) {
  // A point sample needs no fraction, so one shift takes it to the level and to whole texels.
  const size_t shift = down + kTexelFractionBits;
  const Words column = u >> shift & level.column_mask;
  const Words row = v >> shift & level.row_mask;
  return row * level.pitch + column;
}

// A picture drawn one texel to a pixel reads eight texels side by side: one load takes them.
inline bool SideBySide(Words index, bool likely) {
  return likely && All(Ints(index - (Words{} + index[0])) == kLaneNumbers);
}

// `u` and `v` are in fractions of a texel of the top level, which lies `down` levels above `level`.
// Masking wraps them, so no value of them, however wild, reads outside the texture. `side_by_side`
// says whether the eight texels are likely to lie next to each other in a row.
inline Colours PointSample(const MipLevel& level, size_t down, Words u, Words v,
                           bool side_by_side) {
  const Words index = TexelIndex(level, down, u, v);
  if (SideBySide(index, side_by_side))
    return Colours::FromArgb(Load<Words>(level.texels.data() + index[0]));
  return Colours::FromArgb(GatherPairs(level.texels.data(), index).left);
}

// The four texels nearest to each of eight filtered samples, and how far each sample lies from the
// upper left one towards the others, in 256ths of a texel times 128.
struct Footprint {
  Pairs upper, lower;
  Halves across, down;
};

// What a filtered sample reads of a level: kept for all the pixels of a shading that takes one
// level for all, where the compiler can see that no store to a pixel changes it.
struct FilteredLevel {
  const uint32_t* texels;
  // A level's 1555 texels as they were stored, where it keeps them: half the bytes to read.
  const uint16_t* stored;
  uint32_t down;  // levels below the top
  Words column_mask, row_mask, pitch;

  // Every level of a texture keeps them, or none.
  static bool Stored(const MipLevel& level) {
    return level.stored_has_alpha && !level.stored.empty();
  }

  FilteredLevel(const MipLevel& level, size_t below_top)
      : texels(level.texels.data()),
        stored(Stored(level) ? level.stored.data() : nullptr),
        down(static_cast<uint32_t>(below_top)),
        column_mask(Words{} + level.column_mask),
        row_mask(Words{} + level.row_mask),
        pitch(Words{} + level.pitch) {}
};

// Where the upper left texels of eight filtered samples lie, and the samples' weights.
template <typename Gathered, typename Gather>
inline Gathered GatherAround(const FilteredLevel& level, Words u, Words v, Gather gather) {
  constexpr uint32_t kHalfTexel = 1 << (kTexelFractionBits - 1);
  u = (u >> level.down) - kHalfTexel;
  v = (v >> level.down) - kHalfTexel;
  const Words column = u >> kTexelFractionBits & level.column_mask;
  const Words row = v >> kTexelFractionBits & level.row_mask;
  const Words index = row * level.pitch + column;
  return {gather(index, 0), gather(index, level.pitch[0]), Weights(u), Weights(v)};
}

inline Footprint GatherFootprint(const FilteredLevel& level, Words u, Words v) {
  return GatherAround<Footprint>(level, u, v, [&](Words index, uint32_t row) {
    return GatherPairs(level.texels + row, index);
  });
}

// The same four texels of each sample as stored 1555 texels: each lane holds its upper left one,
// or lower left, in its low half and the one to the right in its high half.
struct StoredFootprint {
  Words upper, lower;
  Halves across, down;
};

inline StoredFootprint GatherStoredFootprint(const FilteredLevel& level, Words u, Words v) {
  return GatherAround<StoredFootprint>(level, u, v, [&](Words index, uint32_t row) {
    return GatherShortPairs(level.stored + row, index);
  });
}

// Whether any of the `covered` samples has a texel that is not wholly clear. A sample whose four
// texels are all wholly clear is clear after any weighting of them, and so is any colour it is
// modulated with.
inline bool AnyVisible(const Footprint& texels, Ints covered) {
  const Words alphas =
      texels.upper.left | texels.upper.right | texels.lower.left | texels.lower.right;
  return AnyBits(alphas & Words(covered), Words{} + 0xFF000000);
}

inline bool AnyVisible(const StoredFootprint& texels, Ints covered) {
  return AnyBits((texels.upper | texels.lower) & Words(covered), Words{} + 0x80008000);
}

inline Colours Filter(const Footprint& texels) {
  const auto mix_row = [&](Pairs pairs) {
    return MixByFraction(Colours::FromArgb(pairs.left), Colours::FromArgb(pairs.right),
                         texels.across);
  };
  return MixByFraction(mix_row(texels.upper), mix_row(texels.lower), texels.down);
}

// The colours of the 1555 texels in the low halves of `pairs` (kFirst 0) or in their high halves
// (kFirst 2), widened as the texture widens them to 8888: a 5-bit field x becomes x << 3 | x >> 2,
// which is x * 33 / 4 rounded down, and the alpha bit 0 or 255. A byte shuffle puts each field
// where the high half of one unsigned product of its half with a constant is that: blue and green
// and red at bits 8, 5 and 10 times 2112, 16896 and 528, alpha at bit 15 times 510.
template <int kFirst, int... kByte>
inline Colours FromStored1555(Words pairs, std::integer_sequence<int, kByte...>) {
  using Bytes = uint8_t __attribute__((vector_size(32)));
  const Bytes bytes = Bytes(pairs);
  // Blue's byte under the high byte of the low half, and the texel whole in the high half.
  const Halves red_blue =
      Halves(__builtin_shufflevector(bytes, bytes, ((kByte & ~3) + kFirst + (kByte % 4 == 3))...));
  const Halves alpha_green =
      Halves(__builtin_shufflevector(bytes, bytes, ((kByte & ~3) + kFirst + (kByte % 2))...));
  const auto both = [](uint32_t low, uint32_t high) {
    return Halves(Words{} + (low | high << 16));
  };
  return {MulHighUnsigned(red_blue & both(0x1F00, 0x7C00), both(2112, 528)),
          MulHighUnsigned(alpha_green & both(0x03E0, 0x8000), both(16896, 510))};
}

inline Colours Filter(const StoredFootprint& texels) {
  const auto mix_row = [&](Words pairs) {
    constexpr auto kBytes = std::make_integer_sequence<int, 32>{};
    return MixByFraction(FromStored1555<0>(pairs, kBytes), FromStored1555<2>(pairs, kBytes),
                         texels.across);
  };
  return MixByFraction(mix_row(texels.upper), mix_row(texels.lower), texels.down);
}

// Eight point-sampled texels as they were stored.
inline Words StoredTexels(const MipLevel& level, size_t down, Words u, Words v, bool side_by_side) {
  const Words index = TexelIndex(level, down, u, v);
  const uint16_t* const stored = level.stored.data();
  if (SideBySide(index, side_by_side)) return Widen(Load<Shorts>(stored + index[0]));
  return GatherShorts(stored, index);
}

// Which of them are solid.
inline Ints Solid(Words texels) { return Ints(texels << 16) < 0; }

// The page's pixels for them. The widening of 5 or 6 bits to 8 and the narrowing back to the page
// keep the top bits, so a 565 texel is its own pixel, and a 1555 texel's green gains its top bit
// again below.
inline Words StoredPixels(Words texels, bool has_alpha, bool is555) {
  if (!has_alpha) return is555 ? (texels >> 1 & 0x7FE0) | (texels & 0x1F) : texels;
  return is555 ? texels & 0x7FFF : (texels & 0x7FE0) << 1 | (texels >> 4 & 0x20) | (texels & 0x1F);
}

template <Combining kCombining>
inline Colours Combine(Colours over, Words pixels, bool is555) {
  if constexpr (kCombining == Combining::kReplace) return over;
  const Colours under = FromPixels(pixels, is555);
  const Halves weight = InBothHalves(over.Alpha() + (over.Alpha() >> 7));
  if constexpr (kCombining == Combining::kAlpha) return Mix(under, over, weight);
  return {AddScaled(under.red_blue, over.red_blue, weight),
          AddScaled(under.alpha_green, over.alpha_green, weight)};
}

// Pictures blended flat, such as the people in the stands, are mostly clear, and a group of
// filtered samples that is wholly clear is left before it is filtered. Gouraud-shaded and added
// pictures seldom have a clear group, and the test would cost them more than it saves. Those that
// are tested read stored 1555 texels where a texture keeps them: a clear group then costs only
// their loads, which take half the bytes and so miss the cache less often, and a drawn one widens
// them in the lanes. The others, which draw most of their groups, read the texels widened already.
template <Combining kCombining, bool kGouraud>
constexpr bool kClearTestOf = kCombining == Combining::kAlpha && !kGouraud;

// Shades eight pixels, of which the `covered` belong to the primitive: adjacent ones of a row, a
// Place with the RowPlanes of its row, or any, a Packed with the shading's own planes; `pixels` and
// `depths` are where the place finds theirs. `kDepth` and
// `kGouraud` say whether the shading reads or writes depth and whether it is Gouraud shaded;
// `kStored`, whether it puts a texture's stored texels on the page as they are (StoredPixels);
// `kCommon`, whether the shading is known to be drawn as Common says, with stored texels as
// CommonlyStored says, and without depth as CommonWithoutDepth says; `one_to_one`, whether it is
// drawn flat with a texel to a pixel along the row; `kOneLevel`, whether a filtered shading takes
// `one_level` for all its pixels, and `kHalf`, whether it reads stored texels, of that level or of
// the level of each group's first pixel.
template <Sampling kSampling, Combining kCombining, bool kDepth, bool kGouraud, bool kIs555,
          bool kStored, bool kCommon, bool kOneLevel = false, bool kHalf = false, typename Planes,
          typename Where>
inline void ShadeEight(const Shading& shading, const Planes& planes, Where place, Ints covered,
                       bool one_to_one, std::byte* pixels, float* depths,
                       const FilteredLevel* one_level = nullptr) {
  // A common shading's answers are known when this is compiled, so no group of eight asks them.
  constexpr bool kCommonWithoutDepth = kCommon && !kDepth;
  const bool perspective = kCommon || shading.perspective;
  const bool mipmapped = !kCommonWithoutDepth && (kCommon || shading.levels.size() > 1);
  const bool keyed = (kCommon && kStored) || shading.least_alpha > 0;
  const bool test = kCommon || shading.test_depth;
  const bool nearer_only = !kCommon && shading.pass_nearer_only;
  const bool write = kCommon || shading.write_depth;

  const Floats eye_depth = perspective ? 1.0f / place.On(planes.w) : Floats{} + 1.0f;

  Floats z{}, old_z{};
  const auto test_depth = [&] {
    z = place.On(planes.z) * eye_depth;
    old_z = place.Depths(depths);
    if (test) covered &= nearer_only ? z < old_z : z <= old_z;
  };
  // Both tests only take pixels away, so their order changes nothing drawn. Blended stored texels
  // are tested first: many groups of them are wholly clear, and those then read no depth.
  constexpr bool kTexelsFirst = kStored && kCombining == Combining::kAlpha;
  constexpr bool kClearTest = kClearTestOf<kCombining, kGouraud>;
  if constexpr (kDepth && !kTexelsFirst) {
    test_depth();
    if (!Any(covered)) return;
  }

  // The level, and where the texels lie on the top one.
  const std::span<const MipLevel> levels = shading.levels;
  size_t level = 0;
  Words u{}, v{};
  if constexpr (kSampling != Sampling::kNone) {
    level = !kOneLevel && mipmapped ? MipLevelAt(shading, eye_depth[0]) : 0;
    u = Words(Truncate(place.On(planes.u) * eye_depth + 0.5f));
    v = Words(Truncate(place.On(planes.v) * eye_depth + 0.5f));
  }

  Words new_pixels, old_pixels{};
  bool whole;
  if constexpr (kStored) {
    const MipLevel& at = levels[level];
    const Words texels = StoredTexels(at, level, u, v, one_to_one);
    // A common shading's texels are 1555 with depth (CommonlyStored) and keyed without it
    // (CommonlyKeyed).
    const bool keyed_by_value = kCommon ? !kDepth : at.stored_keyed;
    if (keyed) {
      covered &= keyed_by_value ? Ints(texels != (Words{} + at.stored_clear)) : Solid(texels);
    }
    if (!Any(covered)) return;
    if constexpr (kDepth && kTexelsFirst) {
      test_depth();
      if (!Any(covered)) return;
    }
    new_pixels = StoredPixels(texels, kCommon ? kDepth : at.stored_has_alpha, kIs555);
    whole = All(covered);
    if (!whole) old_pixels = place.Pixels(pixels);
  } else {
    Colours texels;
    if constexpr (kSampling == Sampling::kPoint) {
      texels = PointSample(levels[level], level, u, v, one_to_one);
    } else if constexpr (kSampling == Sampling::kBilinear) {
      std::conditional_t<kHalf, StoredFootprint, Footprint> footprint;
      if constexpr (kHalf && kOneLevel) {
        footprint = GatherStoredFootprint(*one_level, u, v);
      } else if constexpr (kHalf) {
        footprint = GatherStoredFootprint(FilteredLevel(levels[level], level), u, v);
      } else if constexpr (kOneLevel) {
        footprint = GatherFootprint(*one_level, u, v);
      } else {
        footprint = GatherFootprint(FilteredLevel(levels[level], level), u, v);
      }
      if constexpr (kClearTest) {
        // Pixels with less alpha than the least are left out, and a clear sample has none: the
        // test of the least alpha below leaves out each clear one of a group that is drawn.
        if (keyed && !AnyVisible(footprint, covered)) return;
      }
      texels = Filter(footprint);
    }
    Colours colours =
        VertexColours<kGouraud, kCombining != Combining::kReplace>(shading, planes, place);
    Words alpha = Words{} + 255;
    if constexpr (kSampling != Sampling::kNone) {
      const bool white = !kGouraud && (kCommonWithoutDepth || shading.colour == 0xFFFFFFFF);
      colours = white ? texels : Modulate(texels, colours);
      alpha = texels.Alpha();
    }
    if constexpr (kCombining != Combining::kReplace) alpha = colours.Alpha();
    covered &= Ints(alpha) >= static_cast<int>(shading.least_alpha);
    if (!Any(covered)) return;

    // Full alpha gives the colour itself, and eight such pixels need nothing of those beneath.
    const bool opaque = kCombining == Combining::kReplace ||
                        (kCombining == Combining::kAlpha && !Any(covered & (Ints(alpha) != 255)));
    whole = All(covered);
    if (!whole || !opaque) old_pixels = place.Pixels(pixels);
    if (!opaque) colours = Combine<kCombining>(colours, old_pixels, kIs555);
    if constexpr (kGouraud) colours = Dither(colours, place.Eighths(), kIs555);
    new_pixels = ToPixels(colours, kIs555);
  }
  place.PutPixels(pixels, Narrow(whole ? new_pixels : Select(covered, new_pixels, old_pixels)));
  if (kDepth && write) place.PutDepths(depths, Floats(Select(covered, Words(z), Words(old_z))));
}

using Floats4 = float __attribute__((vector_size(16)));
using Ints4 = int32_t __attribute__((vector_size(16)));

// Whether every texel that the samples of a span may read is wholly clear, which leaves every
// pixel of it out wherever clear samples are left out. Along a row u and v change one way only,
// even in perspective, so the samples at the span's ends bound those between; a few 256ths of a
// texel of room on each side take in the rounding of the ones between. It is worked out for the
// four values at once: u at the left end and the right, and v at both.
class ClearSpans {
 public:
  // Spans on a level that changes along them, or whose samples reach too far to say in one load
  // a row, are always drawn.
  ClearSpans(const Shading& shading, bool perspective, bool mipmapped, bool filtered)
      : perspective_(perspective),
        half_(filtered ? 1 << (kTexelFractionBits - 1) : 0),
        origin_{shading.origin_x, shading.origin_x + 1, shading.origin_x, shading.origin_x + 1},
        w_{Floats4{} + shading.w.at_origin, Floats4{} + shading.w.per_x,
           Floats4{} + shading.w.per_y},
        uv_{Floats4{shading.u.at_origin, shading.u.at_origin, shading.v.at_origin,
                    shading.v.at_origin},
            Floats4{shading.u.per_x, shading.u.per_x, shading.v.per_x, shading.v.per_x},
            Floats4{shading.u.per_y, shading.u.per_y, shading.v.per_y, shading.v.per_y}} {
    const size_t level = mipmapped ? shading.level : 0;
    if (level == kLevelOfEachPixel) return;
    down_ = static_cast<int>(level);
    const MipLevel& on = shading.levels[level];
    masks_ = filtered ? on.reaches_visible.data() : on.visible.data();
    pitch_ = on.mask_pitch;
    column_mask_ = on.column_mask;
    row_mask_ = on.row_mask;
  }

  bool Clear(Span span, float row) const {
    if (!masks_) return false;
    const Ints4 ends = Ints4{span.left, span.right, span.left, span.right} - origin_;
    const Floats4 x = __builtin_convertvector(ends, Floats4);
    const auto along = [&](const Planes4& planes) {
      return (planes.at_origin + planes.per_y * row) + planes.per_x * x;
    };
    const Floats4 eye_depth = perspective_ ? 1.0f / along(w_) : Floats4{} + 1.0f;
    const Floats4 fixed = along(uv_) * eye_depth + 0.5f;
    // Far beyond a texture's repeats a float's steps grow too coarse for the room; NaN fails too.
    constexpr float kFar = 0x1p22f;
    const Ints4 near = (fixed < kFar) & (fixed > -kFar);
    const Ints4 values = __builtin_convertvector(near ? fixed : 0, Ints4);
    const Ints4 swapped = __builtin_shufflevector(values, values, 1, 0, 3, 2);
    const Ints4 least = values < swapped ? values : swapped;
    const Ints4 most = values < swapped ? swapped : values;
    // The first and last texels, columns then rows: a filtered sample's upper left one lies half
    // a texel back. Shifting rounds down, as masking the bits of the kernel's unsigned ones does.
    const Ints4 bounds = __builtin_shufflevector(least, most, 0, 5, 2, 7) + Ints4{-4, 4, -4, 4};
    const Ints4 texels = ((bounds >> down_) - half_) >> kTexelFractionBits;
    const Ints4 reach = texels - __builtin_shufflevector(texels, texels, 0, 0, 2, 2);
    constexpr int kMostRows = 4;
    const Ints4 beyond = ~near | (reach > Ints4{0, 56, 0, kMostRows - 1});
    if (Any(__builtin_shufflevector(beyond, beyond, 0, 1, 2, 3, 0, 1, 2, 3))) return false;

    // As many rows are read whatever the span reads, the last of its own again in place of those
    // beyond it: the count is hard to guess, and a loop that stops at it is guessed wrong.
    const uint32_t column = texels[0] & column_mask_;
    const uint64_t columns = ~uint64_t{} >> (63 - reach[1]);
    const std::byte* const first = reinterpret_cast<const std::byte*>(masks_) + column / 8;
    uint64_t seen = 0;
    for (int row = 0; row < kMostRows; ++row) {
      const uint32_t at = (texels[2] + std::min(row, reach[3])) & row_mask_;
      seen |= Load<uint64_t>(first + at * pitch_ * sizeof(uint64_t));
    }
    return !(seen >> column % 8 & columns);
  }

 private:
  struct Planes4 {
    Floats4 at_origin, per_x, per_y;
  };
  bool perspective_;
  int half_;
  Ints4 origin_;  // the right end is the last pixel, one before the span's right
  Planes4 w_, uv_;
  int down_ = 0;
  const uint64_t* masks_ = nullptr;
  uint32_t pitch_ = 0, column_mask_ = 0, row_mask_ = 0;
};

// A colour that replaces the page, shaded flat, needs nothing of the planes or of the pixels
// beneath: each span is a run of one pixel. Every pixel of the run gets the same value, so the
// last store of a run may overlap the one before it, and a short run takes two stores that
// overlap, where copying the few pixels left over would cost a call for each run.
template <bool kIs555>
void FillFlat(const Surface& surface, const Shading& shading, std::span<const Span> spans) {
  using Sixteen = uint16_t __attribute__((vector_size(32)));
  const Shorts eight = Narrow(ToPixels(Colours::FromArgb(Words{} + shading.colour), kIs555));
  const Sixteen sixteen =
      __builtin_shufflevector(eight, eight, 0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7);
  const uint64_t four = Load<uint64_t>(&eight);
  const uint32_t two = static_cast<uint32_t>(four);
  const uint16_t one = static_cast<uint16_t>(four);
  for (const Span span : spans) {
    std::byte* const row = surface.pixels + span.y * surface.pitch;
    std::byte* run = row + span.left * sizeof(uint16_t);
    std::byte* const end = row + span.right * sizeof(uint16_t);
    const int count = span.right - span.left;
    if (count >= 16) {
      for (; end - run > static_cast<ptrdiff_t>(sizeof sixteen); run += sizeof sixteen)
        Store(run, sixteen);
      Store(end - sizeof sixteen, sixteen);
    } else if (count >= 8) {
      Store(run, eight);
      Store(end - sizeof eight, eight);
    } else if (count >= 4) {
      Store(run, four);
      Store(end - sizeof four, four);
    } else if (count >= 2) {
      Store(run, two);
      Store(end - sizeof two, two);
    } else {
      Store(run, one);
    }
  }
}

// Fewer than eight pixels, one by one: a call to copy them would make the compiler keep the
// fillers' vectors on the stack around it, and so in every group.
inline void CopyPixels(std::byte* to, const std::byte* from, int count) {
  for (int pixel = 0; pixel < count; ++pixel)
    std::memcpy(to + pixel * sizeof(uint16_t), from + pixel * sizeof(uint16_t), sizeof(uint16_t));
}

// A Gouraud-shaded colour that replaces the page needs nothing of the pixels beneath but at the
// ends of a run shorter than eight. A pixel's colour depends on its own column and row alone, so
// a run of eight or more ends with a group that overlaps the one before it and stores the same
// values again, and every other group is whole: none asks which of its pixels are covered. The
// dither's eighths repeat every four columns, so one row's groups share theirs.
template <bool kIs555>
void FillGouraud(const Surface& surface, const Shading& shading, std::span<const Span> spans) {
  // The vertices' alpha is not read, and counts as full against the least.
  if (255 < static_cast<int>(shading.least_alpha)) return;
  const auto shade = [&](const RowPlanes& planes, const Place& place, Halves eighths) {
    const Colours colours = VertexColours<true, false>(shading, planes, place);
    return ToPixels(Dither(colours, eighths, kIs555), kIs555);
  };
  std::byte edge[sizeof(Shorts)] = {};
  for (const Span span : spans) {
    const RowPlanes planes(shading, static_cast<float>(span.y - shading.origin_y));
    std::byte* const row = surface.pixels + span.y * surface.pitch;
    const auto at = [&](int column) {
      return Place{column, span.y, kLaneOffsets + static_cast<float>(column - shading.origin_x)};
    };
    const int last = span.right - kLanes;
    if (last >= span.left) {
      const Place first = at(span.left);
      const Halves eighths = first.Eighths();
      Floats columns = first.x;
      for (int x = span.left; x < last; x += kLanes, columns += kLanes)
        Store(row + x * sizeof(uint16_t),
              Narrow(shade(planes, Place{x, span.y, columns}, eighths)));
      const Place end = at(last);
      Store(row + last * sizeof(uint16_t), Narrow(shade(planes, end, end.Eighths())));
      continue;
    }
    // Fewer than eight pixels: a group that ends with the run where it can, and at the row's
    // start where it cannot, and a copy for a page narrower than a group.
    const int start = std::max(last, 0);
    const Place place = at(start);
    const int room = surface.width - start;
    std::byte* const pixels = room < kLanes ? edge : row + start * sizeof(uint16_t);
    if (room < kLanes) [[unlikely]]
      CopyPixels(edge, row + start * sizeof(uint16_t), room);
    const Ints covered = (kLaneNumbers >= span.left - start) & (kLaneNumbers < span.right - start);
    const Words shaded = shade(planes, place, place.Eighths());
    Store(pixels, Narrow(Select(covered, shaded, place.Pixels(pixels))));
    if (room < kLanes) [[unlikely]]
      CopyPixels(row + start * sizeof(uint16_t), edge, room);
  }
}

// A colour blended flat with depth, as the players' shadows are drawn: its weight, and whether it
// passes the least alpha, are the same for every pixel, so that a group of eight asks only which
// of its pixels pass the depth test, and most groups of a shadow lie behind its triangles drawn
// before them. Every pixel takes the steps that ShadeEight takes for it, and the spans of a small
// primitive are drawn along their rows, which gives what packing them gives. `kShadow` says that
// the shading is known to be in perspective, to pass nearer depths only and to write them, as a
// shadow's is.
template <bool kIs555, bool kShadow>
void BlendFlatWithDepth(const Surface& surface, const Shading& shading,
                        std::span<const Span> spans) {
  if (shading.colour >> 24 < shading.least_alpha) return;
  const bool perspective = kShadow || shading.perspective, test = kShadow || shading.test_depth;
  const bool nearer_only = kShadow || shading.pass_nearer_only;
  const bool write = kShadow || shading.write_depth;
  // Kept apart from what the stores could change, as far as the compiler can tell.
  const Plane w = shading.w, z_plane = shading.z;
  const int origin_x = shading.origin_x, origin_y = shading.origin_y;
  const uint32_t colour = shading.colour;
  std::byte edge[sizeof(Shorts)] = {};
  for (const Span span : spans) {
    // As RowPlanes and Place::On give them.
    const float y = static_cast<float>(span.y - origin_y);
    const float w_row = w.at_origin + w.per_y * y, z_row = z_plane.at_origin + z_plane.per_y * y;
    std::byte* const row = surface.pixels + span.y * surface.pitch;
    float* const depth_row = surface.depth + span.y * surface.width;
    Floats columns = kLaneOffsets + static_cast<float>(span.left - origin_x);
    int x = span.left;
    do {
      float* const depths = depth_row + x;
      const Floats eye_depth = perspective ? 1.0f / (w_row + w.per_x * columns) : Floats{} + 1.0f;
      const Floats z = (z_row + z_plane.per_x * columns) * eye_depth;
      const Floats old_z = Load<Floats>(depths);
      Ints covered = kLaneNumbers < span.right - x;
      if (test) covered &= nearer_only ? z < old_z : z <= old_z;
      if (Any(covered)) {
        std::byte* const pixels = row + x * sizeof(uint16_t);
        const int room = surface.width - x;
        if (room < kLanes) [[unlikely]]
          CopyPixels(edge, pixels, room);
        std::byte* const at = room < kLanes ? edge : pixels;
        const Words old_pixels = Widen(Load<Shorts>(at));
        const Colours over = Colours::FromArgb(Words{} + colour);
        const Colours colours =
            colour >> 24 == 255 ? over : Combine<Combining::kAlpha>(over, old_pixels, kIs555);
        Store(at, Narrow(Select(covered, ToPixels(colours, kIs555), old_pixels)));
        if (room < kLanes) [[unlikely]]
          CopyPixels(pixels, edge, room);
        if (write) Store(depths, Floats(Select(covered, Words(z), Words(old_z))));
      }
      columns += kLanes;
    } while ((x += kLanes) < span.right);
  }
}

template <bool kIs555>
void FillFlatWithDepth(const Surface& surface, const Shading& shading,
                       std::span<const Span> spans) {
  if (shading.perspective && shading.test_depth && shading.pass_nearer_only && shading.write_depth)
    return BlendFlatWithDepth<kIs555, true>(surface, shading, spans);
  BlendFlatWithDepth<kIs555, false>(surface, shading, spans);
}

// How most blended textures are drawn with depth: in perspective, on one of several levels, nearer
// or equal depths passing, and depth written.
inline bool Common(const Shading& shading) {
  return shading.perspective && shading.levels.size() > 1 && shading.test_depth &&
         !shading.pass_nearer_only && shading.write_depth;
}

// And so are most stored texels, as the people in the stands are, with clear ones left out.
inline bool CommonlyStored(const Shading& shading) {
  return Common(shading) && shading.least_alpha > 0 && shading.levels.front().stored_has_alpha;
}

// And how most blended textures are drawn without depth, as the software driver draws the people
// in the stands from their pictures of one level: in perspective, in plain white, on that level.
inline bool CommonWithoutDepth(const Shading& shading) {
  return shading.perspective && shading.levels.size() == 1 && shading.colour == 0xFFFFFFFF;
}

// And so are their stored texels, which are an indexed picture's pixels and its clear value.
inline bool CommonlyKeyed(const Shading& shading) {
  return CommonWithoutDepth(shading) && shading.levels.front().stored_keyed;
}

// Pictures blended flat are mostly clear, such as the people in the stands, and so are the
// first spans of most of their primitives, above the heads.
template <Sampling kSampling, Combining kCombining, bool kGouraud>
constexpr bool kSpanClearTestOf =
    (kSampling != Sampling::kNone) && kClearTestOf<kCombining, kGouraud>;

// What a fill reads of the shading as it draws: a copy, which no store to a pixel can change
// behind the compiler's back; nor can any change the shading, which is only read. Packed pixels
// are few, and read it where it lies rather than pay for a copy, but for the stands', which are
// read faster so; a textured fill along rows keeps a copy (FillRows).
template <Sampling kSampling, Combining kCombining, bool kGouraud>
using ShadingOfFill = std::conditional_t<kSpanClearTestOf<kSampling, kCombining, kGouraud>,
                                         const Shading, const Shading&>;

// The spans along their rows, eight pixels at a time. A filtered shading that takes one level for
// all its pixels (kOneLevel) takes `level`, and reads what it needs of it once, not for every group
// of eight. Each fill of rows and of packed pixels below is built once, and called by each filler
// that may choose it, where inlining them all into each of those fillers would multiply the code
// to build several times over for a call saved once for each primitive.
template <Sampling kSampling, Combining kCombining, bool kDepth, bool kGouraud, bool kIs555,
          bool kStored, bool kCommon, bool kOneLevel, bool kHalf>
[[gnu::flatten, gnu::noinline]] void FillRows(const Surface& target,
                                              const Shading& __restrict__ shared,
                                              std::span<const Span> spans, size_t level) {
  const Surface surface = target;
  // The rows of a texture take long enough to repay a copy of the shading, as the stands' do.
  const std::conditional_t<kSampling != Sampling::kNone, const Shading, const Shading&> shading =
      shared;
  // Whole vectors are read and written back, so at the surface's edge a copy stands in. The depth
  // buffer is ours and has room to spare.
  std::byte edge[sizeof(Shorts)] = {};
  // Only a picture drawn flat with a texel to a pixel along its rows is worth asking whether eight
  // texels lie side by side. Elsewhere they seldom do, and a wrong guess at the answer costs more
  // than the one load saves.
  const bool one_to_one = !kCommon && !shading.perspective &&
                          shading.u.per_x == 1 << kTexelFractionBits && shading.v.per_x == 0;
  const auto rows = [&](const FilteredLevel* one_level) {
    for (const Span span : spans) {
      const RowPlanes planes(shading, static_cast<float>(span.y - shading.origin_y));
      // Whole numbers well below 2^24, which stay exact as they step on.
      Floats columns = kLaneOffsets + static_cast<float>(span.left - shading.origin_x);
      // No span is empty, so the loop runs at least once, and what it shares with the other spans
      // is worked out once for all of them.
      int x = span.left;
      do {
        const Place place{x, span.y, columns};
        std::byte* const pixels = surface.pixels + span.y * surface.pitch + x * sizeof(uint16_t);
        float* const depths = surface.depth + span.y * surface.width + x;
        const int room = surface.width - x;
        if (room < kLanes) [[unlikely]]
          CopyPixels(edge, pixels, room);
        ShadeEight<kSampling, kCombining, kDepth, kGouraud, kIs555, kStored, kCommon, kOneLevel,
                   kHalf>(shading, planes, place, kLaneNumbers < span.right - x, one_to_one,
                          room < kLanes ? edge : pixels, depths, one_level);
        if (room < kLanes) [[unlikely]]
          CopyPixels(pixels, edge, room);
        columns += kLanes;
      } while ((x += kLanes) < span.right);
    }
  };
  if constexpr (kOneLevel) {
    const FilteredLevel one_level(shading.levels[level], level);
    rows(&one_level);
  } else {
    rows(nullptr);
  }
}

// Whether the spans take fewer groups of eight packed than along their rows: a group takes the
// level of its first pixel, so a shading whose level changes from pixel to pixel is left to the
// rows, as are spans of more than kMostPacked pixels. It is asked before the packing, which costs
// more than the count.
template <Sampling kSampling, bool kOneLevel>
inline bool Packs(const Shading& shading, std::span<const Span> spans) {
  if (!kOneLevel && kSampling != Sampling::kNone && shading.levels.size() > 1 &&
      shading.level == kLevelOfEachPixel)
    return false;
  int count = 0, groups_along_rows = 0;
  for (const Span span : spans) {
    const int width = span.right - span.left;
    if ((count += width) > kMostPacked) return false;
    groups_along_rows += (width + kLanes - 1) / kLanes;
  }
  return (count + kLanes - 1) / kLanes < groups_along_rows;
}

template <Sampling kSampling, Combining kCombining, bool kDepth, bool kGouraud, bool kIs555,
          bool kStored, bool kCommon, bool kOneLevel, bool kHalf>
[[gnu::flatten, gnu::noinline]] void FillPacked(const Surface& target,
                                                const Shading& __restrict__ shared,
                                                std::span<const Span> spans, size_t level);

// `kPacked` says whether spans that take fewer groups of eight packed than along their rows are
// drawn so (FillPacked). The span fillers call those with neither kStored nor kCommon, which are
// built by the parts (span_parts.h); the runs that those choose for the shadings that they know
// more of are called too, as the fills of rows are, and not inlined.
template <Sampling kSampling, Combining kCombining, bool kDepth, bool kGouraud, bool kIs555,
          bool kStored, bool kCommon, bool kPacked>
[[gnu::flatten, gnu::noinline]] void FillRuns(const Surface& target,
                                              const Shading& __restrict__ shared,
                                              std::span<const Span> spans) {
  if constexpr (kSampling == Sampling::kNone && kCombining == Combining::kReplace && !kDepth &&
                !kGouraud) {
    return FillFlat<kIs555>(target, shared, spans);
  }
  // A Gouraud colour that replaces the page: packed where that takes fewer groups, and otherwise
  // along rows, whose groups it stores whole.
  if constexpr (kSampling == Sampling::kNone && kCombining == Combining::kReplace && !kDepth &&
                kGouraud) {
    if (kPacked && Packs<kSampling, false>(shared, spans)) {
      return FillPacked<kSampling, kCombining, kDepth, kGouraud, kIs555, false, false, false,
                        false>(target, shared, spans, 0);
    }
    return FillGouraud<kIs555>(target, shared, spans);
  }
  if constexpr (kSampling == Sampling::kNone && kCombining == Combining::kAlpha && kDepth &&
                !kGouraud) {
    return FillFlatWithDepth<kIs555>(target, shared, spans);
  }
  // Plain white leaves a texel as it is; a solid one then replaces the page even when it blends.
  if constexpr (kSampling == Sampling::kPoint && kCombining != Combining::kAdd && !kGouraud &&
                !kStored && !kCommon) {
    if (shared.colour == 0xFFFFFFFF && !shared.levels.front().stored.empty()) {
      if (kDepth && kCombining == Combining::kAlpha && CommonlyStored(shared))
        return FillRuns<kSampling, kCombining, kDepth, kGouraud, kIs555, true, true, kPacked>(
            target, shared, spans);
      if (!kDepth && kCombining == Combining::kAlpha && CommonlyKeyed(shared))
        return FillRuns<kSampling, kCombining, kDepth, kGouraud, kIs555, true, true, kPacked>(
            target, shared, spans);
      return FillRuns<kSampling, kCombining, kDepth, kGouraud, kIs555, true, false, kPacked>(
          target, shared, spans);
    }
    if (!kDepth && kCombining == Combining::kAlpha && CommonWithoutDepth(shared))
      return FillRuns<kSampling, kCombining, kDepth, kGouraud, kIs555, false, true, kPacked>(
          target, shared, spans);
  }
  if constexpr (kSampling != Sampling::kNone && kCombining != Combining::kAdd && kDepth &&
                !kGouraud && !kStored && !kCommon) {
    if (Common(shared))
      return FillRuns<kSampling, kCombining, kDepth, kGouraud, kIs555, false, true, kPacked>(
          target, shared, spans);
  }
  // Stored texels that came without alpha are all solid, and have no bit that says so.
  if constexpr (kStored) {
    if (shared.least_alpha > 0 && !shared.levels.front().stored_has_alpha &&
        !shared.levels.front().stored_keyed) {
      Shading solid = shared;
      solid.least_alpha = 0;
      return FillRuns<kSampling, kCombining, kDepth, kGouraud, kIs555, kStored, kCommon, kPacked>(
          target, solid, spans);
    }
  }
  // The clear spans at the top of a primitive blended flat are left out until one is not; few
  // after it are clear.
  if (kSpanClearTestOf<kSampling, kCombining, kGouraud> && shared.least_alpha > 0) {
    const ClearSpans clear(shared, kCommon || shared.perspective,
                           !(kCommon && !kDepth) && (kCommon || shared.levels.size() > 1),
                           kSampling == Sampling::kBilinear);
    size_t first = 0;
    while (first < spans.size() &&
           clear.Clear(spans[first], static_cast<float>(spans[first].y - shared.origin_y)))
      ++first;
    if (first == spans.size()) return;
    spans = spans.subspan(first);
  }

  const auto draw = [&]<bool kOneLevel, bool kHalf>(size_t level) {
    // A level that changes from pixel to pixel is never packed.
    if constexpr (kPacked && !(kHalf && !kOneLevel)) {
      if (Packs<kSampling, kOneLevel>(shared, spans)) {
        return FillPacked<kSampling, kCombining, kDepth, kGouraud, kIs555, kStored, kCommon,
                          kOneLevel, kHalf>(target, shared, spans, level);
      }
    }
    FillRows<kSampling, kCombining, kDepth, kGouraud, kIs555, kStored, kCommon, kOneLevel, kHalf>(
        target, shared, spans, level);
  };
  // A filtered shading that takes one level for all its pixels reads its stored texels where it
  // keeps them.
  if constexpr (kSampling == Sampling::kBilinear) {
    const bool mipmapped = !(kCommon && !kDepth) && (kCommon || shared.levels.size() > 1);
    const bool half = kClearTestOf<kCombining, kGouraud> && FilteredLevel::Stored(shared.levels[0]);
    if (!mipmapped || shared.level != kLevelOfEachPixel) {
      const size_t level = mipmapped ? shared.level : 0;
      if (half) return draw.template operator()<true, true>(level);
      return draw.template operator()<true, false>(level);
    }
    // The people in the stands whose level changes along their quads read their stored texels
    // too, each group from the level of its first pixel.
    if constexpr (kCommon) {
      if (half) return draw.template operator()<false, true>(0);
    }
  }
  draw.template operator()<false, false>(0);
}

// Pixels of any rows, eight to a group, each read and written by itself: a gather would cost more
// than the loads. The lanes past a primitive's last pixel repeat the first of their group, and are
// written before it, so that it ends as its own lane leaves it. Such a lane has that pixel's
// column, row, depth and pixel beneath, so it is shaded, tested and stored as that pixel is: it
// counts as covered, and a last group whose own pixels all pass needs nothing of those beneath.
struct Packed {
  Ints column, row;
  Floats x, y;              // from the shading's origin
  const int32_t* pixel_at;  // of each lane, in bytes from the page's first pixel
  const int32_t* depth_at;  // and in depths from the first

  // In the order and the precision of a row's planes along it (RowPlanes, Place::On), so that
  // each pixel has the values that its row gives it.
  Floats On(const Plane& plane) const {
    return plane.at_origin + plane.per_y * y + plane.per_x * x;
  }

  // Place::Eighths's table for each pixel's own column and row: the odd rows are the even ones with
  // 6 flipped, and the last two rows the first two with 1 flipped.
  Halves Eighths() const {
    const Words c = Words(column), r = Words(row);
    return InBothHalves(((c & 1) << 2 | (c >> 1 & 1)) ^ (r << 1 & 2) ^ (r << 2 & 4) ^ (r >> 1 & 1));
  }

  Words Pixels(const std::byte* pixels) const {
    Shorts values;
    for (int lane = 0; lane < kLanes; ++lane)
      values[lane] = Load<uint16_t>(pixels + pixel_at[lane]);
    return Widen(values);
  }
  void PutPixels(std::byte* pixels, Shorts values) const {
    for (int lane = kLanes - 1; lane >= 0; --lane)
      Store(pixels + pixel_at[lane], static_cast<uint16_t>(values[lane]));
  }
  Floats Depths(const float* depths) const {
    Floats values;
    for (int lane = 0; lane < kLanes; ++lane) values[lane] = depths[depth_at[lane]];
    return values;
  }
  void PutDepths(float* depths, Floats values) const {
    for (int lane = kLanes - 1; lane >= 0; --lane) depths[depth_at[lane]] = values[lane];
  }
};

// Packs the pixels of spans that Packs() takes, and draws them: the same pixels, each shaded as
// the group of its row would shade it.
template <Sampling kSampling, Combining kCombining, bool kDepth, bool kGouraud, bool kIs555,
          bool kStored, bool kCommon, bool kOneLevel, bool kHalf>
void FillPacked(const Surface& target, const Shading& __restrict__ shared,
                std::span<const Span> spans, size_t level) {
  // Each pixel's column and row, and where its pixel and depth lie, and room after the last for
  // the spare lanes of its group.
  constexpr int kRoom = kMostPacked + kLanes;
  struct {
    alignas(sizeof(Ints)) int32_t column[kRoom], row[kRoom], pixel_at[kRoom], depth_at[kRoom];
  } lanes;
  const Surface surface = target;
  const ShadingOfFill<kSampling, kCombining, kGouraud> shading = shared;
  int count = 0;
  for (const Span span : spans) {
    const int32_t pixel_row = static_cast<int32_t>(span.y * surface.pitch);
    const int32_t depth_row = span.y * surface.width;
    for (int left = span.left; left < span.right; left += kLanes) {
      const Ints columns = kLaneNumbers + left;
      Store(lanes.column + count, columns);
      Store(lanes.row + count, Ints{} + span.y);
      Store(lanes.pixel_at + count, pixel_row + columns * static_cast<int>(sizeof(uint16_t)));
      Store(lanes.depth_at + count, depth_row + columns);
      count += std::min(span.right - left, kLanes);
    }
  }
  const int last_group = (count - 1) & -kLanes;
  for (int32_t* lane : {lanes.column, lanes.row, lanes.pixel_at, lanes.depth_at})
    Store(lane + count, Ints{} + lane[last_group]);

  const auto groups = [&](const FilteredLevel* one_level) {
    for (int first = 0; first < count; first += kLanes) {
      const Ints column = Load<Ints>(lanes.column + first), row = Load<Ints>(lanes.row + first);
      const Packed place{column,
                         row,
                         __builtin_convertvector(column - shading.origin_x, Floats),
                         __builtin_convertvector(row - shading.origin_y, Floats),
                         lanes.pixel_at + first,
                         lanes.depth_at + first};
      ShadeEight<kSampling, kCombining, kDepth, kGouraud, kIs555, kStored, kCommon, kOneLevel,
                 kHalf>(shading, shading, place, Ints{} - 1, false, surface.pixels, surface.depth,
                        one_level);
    }
  };
  if constexpr (kOneLevel) {
    const FilteredLevel one_level(shading.levels[level], level);
    groups(&one_level);
  } else {
    groups(nullptr);
  }
}
