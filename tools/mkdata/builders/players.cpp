// The players' models: skeleton.bin from data/skeletons/player.txt, whose bones must hang as the
// game's joints do.

#include <algorithm>
#include <cmath>

#include "game/render/player/player_model.h"
#include "game/state/game_files.h"
#include "mkdata/formats/player_model_file.h"
#include "mkdata/output.h"
#include "mkdata/skeleton_source.h"
#include "mkdata/source.h"

namespace mkdata {
namespace {

constexpr char kSkeletonSource[] = "skeletons/player.txt";

int16_t Whole(float value, const Bone& bone) {
  const float rounded = std::round(value);
  if (rounded != value || std::fabs(rounded) > 32767)
    throw Error(std::string(kSkeletonSource) + ": bone " + bone.name +
                " needs a whole offset of at most 32767");
  return static_cast<int16_t>(rounded);
}

// The skeleton at rest: every rotation the identity, each bone where its offsets put it.
SKELETON RestSkeleton(const Skeleton& source) {
  if (source.bones.size() != size_t{plrmodel::kParts})
    throw Error(std::string(kSkeletonSource) + " must have " + std::to_string(plrmodel::kParts) +
                " bones");
  SKELETON skeleton{};
  constexpr float kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::copy(std::begin(kIdentity), std::end(kIdentity), skeleton.rotation);
  for (int b = 0; b < plrmodel::kParts; ++b) {
    const Bone& bone = source.bones[b];
    if (bone.parent != plrmodel::kBoneParents[b])
      throw Error(std::string(kSkeletonSource) + ": bone " + bone.name +
                  " does not hang from the joint the game gives it");
    PLAYERBONE& out = skeleton.bones[b];
    std::copy(std::begin(kIdentity), std::end(kIdentity), out.rotation);
    const VECTOR3 from =
        bone.parent == plrmodel::kRoot ? skeleton.position : skeleton.bones[bone.parent].position;
    out.position = {from.x + bone.offset.x, from.y + bone.offset.y, from.z + bone.offset.z};
    out.parent = bone.parent;
    out.offset[0] = Whole(bone.offset.x, bone);
    out.offset[1] = Whole(bone.offset.y, bone);
    out.offset[2] = Whole(bone.offset.z, bone);
  }
  return skeleton;
}

}  // namespace

void BuildPlayers() {
  WriteData(gamefile::kSkeleton, WriteSkeleton(RestSkeleton(ReadSkeleton(kSkeletonSource))));
}

}  // namespace mkdata
