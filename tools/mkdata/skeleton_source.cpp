#include "mkdata/skeleton_source.h"

#include "mkdata/mesh/fields.h"
#include "mkdata/source.h"

namespace mkdata {

int Skeleton::Find(std::string_view name) const {
  if (name == kRootBone) return -1;
  for (size_t bone = 0; bone < bones.size(); ++bone)
    if (bones[bone].name == name) return static_cast<int>(bone);
  return -2;
}

Skeleton ReadSkeleton(const std::string& path) {
  Skeleton skeleton;
  const std::vector<Row> rows = ReadRows(path, Split::kBlanksToComment);
  for (const Row& row : rows) {
    if (row[0] != "bone") row.Fail("'" + row[0] + "' is no line of a skeleton");
    row.ExpectSize(6);
    Bone bone{row[1], skeleton.Find(row[2]), Point(row, 3)};
    if (skeleton.Find(bone.name) != -2) row.Fail("bone '" + bone.name + "' is named twice");
    if (bone.parent == -2) row.Fail("the parent '" + row[2] + "' is no bone above this one");
    skeleton.bones.push_back(std::move(bone));
  }
  if (skeleton.bones.empty()) throw Error(SourceFile(path) + ": error: a skeleton needs a bone");
  return skeleton;
}

}  // namespace mkdata
