// The clip banks: the body clips of the front end or of a match, and the face clips.
//
// A body clip bank, little-endian:
//   0   "KZCB"
//   4   u16 version (1), u16 bones (22), u16 clips N, u16 0
//   12  N entries of 20 bytes: u16 number, u16 frames, u16 frames a second, u16 flags (kClipLoops,
//       kClipArmsOnly, kClipLeftArm, kClipRightArm), u16 marks, u16 0, u32 offset of the frames,
//       u32 offset of the marks
//   a frame, 104 bytes: 22 u32 joint words (z, y, x in 11, 11 and 10 bits, as ACTOR::joint), then
//       where the root lies from its rest as three i32 in actor units (1/32 of a renderer unit): to
//       his right, up, and ahead; then u16 his turn in 65536ths of a turn, to his left; u16 0
//   a mark, 4 bytes: u16 frame, u16 ClipMark
// Numbers rise, every offset and count lies inside the file, the frames of a clip are whole, and
// their roots lie within kRootReach.
//
// The face clip bank, "fanimnul.bin":
//   0   "KZFB", u16 clips (69), u16 0, then a u32 offset of each clip
//   a clip: u8 frames, then each frame: u8 entries, and the entries of 4 bytes: the face point
//       (0-47, rising), and its displacement x, y, z as signed bytes of 1/12.7 of a unit
//
// A bank that breaks a rule is refused whole, by its name; the bank loaded before stays.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/render/player/player_face.h"
#include "game/render/player/player_model.h"
#include "game/state/actor.h"

namespace clipbank {

inline constexpr char kBodyMagic[4] = {'K', 'Z', 'C', 'B'};
inline constexpr char kFaceMagic[4] = {'K', 'Z', 'F', 'B'};
inline constexpr uint16_t kVersion = 1;
inline constexpr size_t kHeaderSize = 12;
inline constexpr size_t kEntrySize = 20;
inline constexpr size_t kFrameSize = kBones * 4 + 3 * 4 + 4;
inline constexpr size_t kMarkSize = 4;
inline constexpr int kFacePoints = 48;
inline constexpr float kFaceUnitsAByte = 1 / 12.7f;

// The root's height over the floor at rest, in renderer units: the skeleton's pelvis, where the
// renderer stands him.
inline constexpr int kRootRestHeight = plrmodel::kRootRestHeight;
// Actor units in a renderer unit.
inline constexpr int kActorUnits = 32;
// How far a frame's root may lie from its rest on each axis: a hundred feet, more than the court
// is wide and than any move travels. Nearer roots keep every sum of the travel within its words.
inline constexpr int32_t kRootReach = 100 * 64 * kActorUnits;

}  // namespace clipbank

enum ClipFlag : uint16_t {
  kClipLoops = 1,     // a cycle: its last frame leads back into its first
  kClipArmsOnly = 2,  // moves the arms over whatever the legs do: a layer of the upper body
  kClipLeftArm = 4,   // with kClipArmsOnly: only the left arm
  kClipRightArm = 8,  // with kClipArmsOnly: only the right arm
};

// Moments of a clip that the game waits for.
enum ClipMark : uint16_t {
  kMarkLeftDown = 1,  // the left foot is planted from here
  kMarkRightDown = 2,
  kMarkLeftUp = 3,  // and lifts here
  kMarkRightUp = 4,
  kMarkRelease = 5,  // the ball leaves the hands
  kMarkCatch = 6,
  kMarkContact = 7,  // a hand meets the ball, the rim or another player
  kMarkBounce = 8,   // a dribbled ball meets the floor
  kMarkKinds = 9,
};

struct CLIPFRAME {
  std::array<uint32_t, kBones> joint;
  std::array<int32_t, 3> root;  // right, up, ahead
  uint16_t turn;                // 65536ths of a turn, to his left
};

struct CLIPMARK {
  uint16_t frame;
  uint16_t kind;
};

struct CLIP {
  int16_t number;
  uint16_t rate;  // frames a second
  uint16_t flags;
  std::vector<CLIPFRAME> frames;
  std::vector<CLIPMARK> marks;
};

// A face point and its displacement in bytes, as the renderer's head build reads it.
using FACEENTRY = FACEPOINTENTRY;

struct FACECLIP {
  std::vector<std::vector<FACEENTRY>> frames;
};

// Parses a bank. Empty, with the reason in `error`, when the bytes break a rule.
std::vector<CLIP> CLIPBANK_ParseBody(std::span<const uint8_t> bytes, std::string& error);
std::vector<FACECLIP> CLIPBANK_ParseFace(std::span<const uint8_t> bytes, std::string& error);

// The joint word of three angles in turns, and back: z and y in 2048ths, x in 1024ths.
inline uint32_t CLIP_JointWord(float x, float y, float z) {
  const auto part = [](float turns, int steps) {
    return static_cast<uint32_t>(static_cast<int32_t>(std::lrint(turns * steps)) & (steps - 1));
  };
  return part(z, 2048) << 21 | part(y, 2048) << 10 | part(x, 1024);
}

inline void CLIP_JointAngles(uint32_t word, float& x, float& y, float& z) {
  z = static_cast<float>(word >> 21) / 2048;
  y = static_cast<float>((word >> 10) & 0x7FF) / 2048;
  x = static_cast<float>(word & 0x3FF) / 1024;
}
