#include "game/animation/clip_bank.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/animation/file_bytes.h"

namespace {

template <typename T>
T Read(std::span<const uint8_t> bytes, size_t at) {
  return FILEBYTES_Read<T>(bytes, at);
}

bool Fits(std::span<const uint8_t> bytes, size_t at, size_t size) {
  return at <= bytes.size() && size <= bytes.size() - at;
}

CLIPFRAME ReadFrame(std::span<const uint8_t> bytes, size_t at) {
  CLIPFRAME frame{};
  for (int bone = 0; bone < kBones; ++bone)
    frame.joint[bone] = Read<uint32_t>(bytes, at + bone * 4);
  at += kBones * 4;
  for (int axis = 0; axis < 3; ++axis) frame.root[axis] = Read<int32_t>(bytes, at + axis * 4);
  frame.turn = Read<uint16_t>(bytes, at + 12);
  return frame;
}

// One clip of the directory, or the rule that it breaks.
bool ReadClip(std::span<const uint8_t> bytes, size_t entry, CLIP& clip, std::string& error) {
  clip.number = static_cast<int16_t>(Read<uint16_t>(bytes, entry));
  const uint16_t frames = Read<uint16_t>(bytes, entry + 2);
  clip.rate = Read<uint16_t>(bytes, entry + 4);
  clip.flags = Read<uint16_t>(bytes, entry + 6);
  const uint16_t marks = Read<uint16_t>(bytes, entry + 8);
  const uint32_t frame_at = Read<uint32_t>(bytes, entry + 12);
  const uint32_t mark_at = Read<uint32_t>(bytes, entry + 16);
  const std::string name = "clip " + std::to_string(clip.number);
  if (frames == 0 || clip.rate == 0 || clip.rate > 240)
    return error = name + " has no frames or rate", false;
  if (!Fits(bytes, frame_at, size_t{frames} * clipbank::kFrameSize))
    return error = name + " runs past the end", false;
  if (!Fits(bytes, mark_at, size_t{marks} * clipbank::kMarkSize))
    return error = name + "'s marks run past the end", false;
  for (uint16_t i = 0; i < frames; ++i) {
    clip.frames.push_back(ReadFrame(bytes, frame_at + i * clipbank::kFrameSize));
    const auto within = [](int32_t at) { return std::abs(at) <= clipbank::kRootReach; };
    if (!std::ranges::all_of(clip.frames.back().root, within))
      return error = name + "'s root runs off the court", false;
  }
  for (uint16_t i = 0; i < marks; ++i) {
    const CLIPMARK mark{Read<uint16_t>(bytes, mark_at + i * 4),
                        Read<uint16_t>(bytes, mark_at + i * 4 + 2)};
    if (mark.frame >= frames || mark.kind == 0 || mark.kind >= kMarkKinds)
      return error = name + " has a mark out of range", false;
    clip.marks.push_back(mark);
  }
  return true;
}

}  // namespace

std::vector<CLIP> CLIPBANK_ParseBody(std::span<const uint8_t> bytes, std::string& error) {
  std::vector<CLIP> clips;
  if (bytes.size() < clipbank::kHeaderSize || std::memcmp(bytes.data(), clipbank::kBodyMagic, 4))
    return error = "not a clip bank", clips;
  if (Read<uint16_t>(bytes, 4) != clipbank::kVersion || Read<uint16_t>(bytes, 6) != kBones)
    return error = "a clip bank of another version or skeleton", clips;
  const uint16_t count = Read<uint16_t>(bytes, 8);
  if (!Fits(bytes, clipbank::kHeaderSize, size_t{count} * clipbank::kEntrySize))
    return error = "the clip list runs past the end", clips;
  for (uint16_t i = 0; i < count; ++i) {
    CLIP clip{};
    if (!ReadClip(bytes, clipbank::kHeaderSize + i * clipbank::kEntrySize, clip, error)) return {};
    if (!clips.empty() && clip.number <= clips.back().number)
      return error = "clip " + std::to_string(clip.number) + " is out of order",
             std::vector<CLIP>{};
    clips.push_back(std::move(clip));
  }
  return clips;
}

std::vector<FACECLIP> CLIPBANK_ParseFace(std::span<const uint8_t> bytes, std::string& error) {
  std::vector<FACECLIP> clips;
  if (bytes.size() < 8 || std::memcmp(bytes.data(), clipbank::kFaceMagic, 4))
    return error = "not a face clip bank", clips;
  const uint16_t count = Read<uint16_t>(bytes, 4);
  if (!Fits(bytes, 8, size_t{count} * 4))
    return error = "the face clip list runs past the end", clips;
  for (uint16_t i = 0; i < count; ++i) {
    size_t at = Read<uint32_t>(bytes, 8 + i * 4);
    FACECLIP clip;
    if (!Fits(bytes, at, 1))
      return error = "face clip " + std::to_string(i) + " runs past the end",
             std::vector<FACECLIP>{};
    const uint8_t frames = bytes[at++];
    for (uint8_t f = 0; f < frames; ++f) {
      if (!Fits(bytes, at, 1) || !Fits(bytes, at + 1, size_t{bytes[at]} * 4))
        return error = "face clip " + std::to_string(i) + " runs past the end",
               std::vector<FACECLIP>{};
      std::vector<FACEENTRY> frame(bytes[at++]);
      for (FACEENTRY& entry : frame) {
        entry = {bytes[at],
                 {static_cast<int8_t>(bytes[at + 1]), static_cast<int8_t>(bytes[at + 2]),
                  static_cast<int8_t>(bytes[at + 3])}};
        at += 4;
        if (entry.point >= clipbank::kFacePoints ||
            (&entry != frame.data() && entry.point <= (&entry - 1)->point))
          return error = "face clip " + std::to_string(i) + " has its points out of order",
                 std::vector<FACECLIP>{};
      }
      clip.frames.push_back(std::move(frame));
    }
    if (clip.frames.empty())
      return error = "face clip " + std::to_string(i) + " has no frames", std::vector<FACECLIP>{};
    clips.push_back(std::move(clip));
  }
  return clips;
}
