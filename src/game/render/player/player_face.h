// A player's own head in the shared body: copied over the head part with the neck's seam pulled to
// its joint points, and, for a body with face control points, his face moved by its clips and his
// upper eyelids closed by the blink. Game thread.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "game/render/player/player_model.h"

struct ACTOR;

namespace plrface {

constexpr int kPoints = 48;
constexpr int kEndOfKeys = -1;
constexpr int kUpperEyelid[2] = {46, 47};
constexpr int kEyelidReference[2] = {1, 2};
constexpr float kUnitsAByte = 0.07874016f;  // a displacement byte of a face clip: 1/12.7

}  // namespace plrface

// A displaced face point; a list of them runs in increasing index and ends at kEndOfKeys.
struct FACEKEY {
  int32_t index;
  float d[3];
};
// An entry of a face clip's frame: the point and its displacement in bytes.
struct FACEPOINTENTRY {
  uint8_t point;
  int8_t d[3];
};
using FaceFrame = std::span<const FACEPOINTENTRY>;

// The face clips as the head build reads them: the frames of a clip, none for an unknown one. The
// clip banks fill it when they load.
struct FACECLIPTABLE {
  int (*framecount)(int clip);
  FaceFrame (*frame)(int clip, int frame);
};
inline FACECLIPTABLE g_faceClipTable{};

void PLRFACE_CopyHead(const HEADMODEL& head, PLAYERMODEL* model, const std::vector<int32_t>* neck);
void PLRFACE_Build(const HEADMODEL& head, PLAYERMODEL* model, const ACTOR& actor,
                   const std::vector<int32_t>* neck);

// Blends two key lists, or two clip frames with `frames`, by w/256 of the second; with `eyelids`
// the eyelid points and their references are present, at rest where neither input has them.
std::vector<FACEKEY> PLRFACE_BlendKeys(std::span<const FACEKEY> a, std::span<const FACEKEY> b,
                                       int weight, bool eyelids);
std::vector<FACEKEY> PLRFACE_FrameKeys(FaceFrame frame, bool eyelids);
// Closes the upper eyelids by the blink value; false when the list has no upper eyelid point.
bool PLRFACE_Blink(std::vector<FACEKEY>* keys, int blink);
