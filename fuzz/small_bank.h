// A small body clip bank in the layout that game/animation/clip_bank.h gives, for the targets that
// play clips.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "game/animation/clip_bank.h"
#include "game/animation/clip_numbers.h"

namespace fuzzbank {

template <typename T>
inline void Put(std::vector<uint8_t>& bytes, T value) {
  const size_t at = bytes.size();
  bytes.resize(at + sizeof value);
  std::memcpy(bytes.data() + at, &value, sizeof value);
}

template <typename T>
inline void PutAt(std::vector<uint8_t>& bytes, size_t at, T value) {
  std::memcpy(bytes.data() + at, &value, sizeof value);
}

struct SeedClip {
  int16_t number;
  uint16_t frames, rate, flags;
  int32_t ahead;  // the root's travel a frame
};

// A bank of a few short clips, each frame a little further on and turned, with its feet marked.
inline std::vector<uint8_t> SmallBank() {
  static constexpr SeedClip kClips[] = {
      {clip::kStance, 4, 30, 0, 0},
      {clip::kRun, 6, 30, kClipLoops, 40},
      {clip::kRun + 1, 3, 15, kClipArmsOnly | kClipLeftArm, 0},
  };
  std::vector<uint8_t> bytes(clipbank::kBodyMagic, clipbank::kBodyMagic + 4);
  Put<uint16_t>(bytes, clipbank::kVersion);
  Put<uint16_t>(bytes, kBones);
  Put<uint16_t>(bytes, std::size(kClips));
  Put<uint16_t>(bytes, 0);
  const size_t directory = bytes.size();
  bytes.resize(directory + std::size(kClips) * clipbank::kEntrySize);
  for (size_t i = 0; i < std::size(kClips); ++i) {
    const SeedClip& clip = kClips[i];
    const size_t entry = directory + i * clipbank::kEntrySize;
    PutAt<uint16_t>(bytes, entry, static_cast<uint16_t>(clip.number));
    PutAt<uint16_t>(bytes, entry + 2, clip.frames);
    PutAt<uint16_t>(bytes, entry + 4, clip.rate);
    PutAt<uint16_t>(bytes, entry + 6, clip.flags);
    PutAt<uint16_t>(bytes, entry + 8, 2);
    PutAt<uint32_t>(bytes, entry + 12, static_cast<uint32_t>(bytes.size()));
    for (int frame = 0; frame < clip.frames; ++frame) {
      for (int bone = 0; bone < kBones; ++bone)
        Put<uint32_t>(bytes, CLIP_JointWord(0.01f * bone, 0.02f * frame, 0));
      for (int32_t axis : {0, 0, clip.ahead * frame}) Put<int32_t>(bytes, axis);
      Put<uint16_t>(bytes, static_cast<uint16_t>(frame * 512));
      Put<uint16_t>(bytes, 0);
    }
    PutAt<uint32_t>(bytes, entry + 16, static_cast<uint32_t>(bytes.size()));
    for (uint16_t kind : {kMarkLeftDown, kMarkRightDown}) {
      Put<uint16_t>(bytes, static_cast<uint16_t>(kind - 1));
      Put<uint16_t>(bytes, kind);
    }
  }
  return bytes;
}

}  // namespace fuzzbank

using fuzzbank::SmallBank;
