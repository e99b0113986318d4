#include "mkdata/mesh/mesh.h"

#include <algorithm>

namespace mkdata {

bool Piece::HasTag(std::string_view tag) const {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

const Piece* Mesh::Find(std::string_view name) const {
  for (const Piece& piece : pieces)
    if (piece.name == name) return &piece;
  return nullptr;
}

}  // namespace mkdata
