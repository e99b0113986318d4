// PVL, the movie format: a chunked stream of video frames and, between them, sound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "vaun/file/streams/stream.h"

constexpr uint32_t kPvlKeyFrame = STREAM_tag("PVLk");
constexpr uint32_t kPvlDeltaFrame = STREAM_tag("PVLm");
// A delta frame that no other refers to, so a player may drop it.
constexpr uint32_t kPvlExtraFrame = STREAM_tag("PVLe");

// Sound chunks are those whose tag starts with "SC".
constexpr uint32_t kPvlSoundMask = 0xFFFF;
constexpr uint32_t kPvlSoundTag = STREAM_tag("SC\0\0");

constexpr bool PVL_IsFrameTag(uint32_t tag) {
  return tag == kPvlKeyFrame || tag == kPvlDeltaFrame || tag == kPvlExtraFrame;
}

// The start of a video chunk, little-endian. The frame's bits follow in little-endian 16-bit words,
// each read from its top bit down.
struct PVLHEADER {
  uint32_t tag;
  uint32_t chunk_size;
  uint32_t unused1;
  uint32_t duration;  // milliseconds, 16.16
  int16_t width;
  int16_t height;
  uint8_t unused2;
  int8_t quality;  // the quantiser's scale: larger is coarser
  uint16_t unused3;
};
static_assert(sizeof(PVLHEADER) == 24 && offsetof(PVLHEADER, quality) == 21);

// No frame of a movie is meant to last longer than a second. One that states more is damaged, and
// the movie ends before it rather than stand still for minutes.
constexpr uint32_t kPvlLongestDuration = 1000u << 16;

// Pictures are a whole number of macroblocks wide and high.
constexpr int kPvlMacroblockSide = 16;
constexpr int kPvlLargestSide = 2048;

// Two neighbouring pixels of a decoded picture. Samples have 7 bits; chroma is neutral at 63.5.
struct PVLPAIR {
  uint8_t cr;
  uint8_t cb;
  uint8_t right;
  uint8_t left;

  bool operator==(const PVLPAIR&) const = default;
};
static_assert(sizeof(PVLPAIR) == 4);

constexpr size_t PVL_PictureBytes(int width, int height) {
  return static_cast<size_t>(width) * height * sizeof(PVLPAIR) / 2;
}
