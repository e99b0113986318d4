#include "mkdata/formats/model_file.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <stdexcept>
#include <tuple>

namespace mkdata {
namespace {

using namespace model;

// Each piece's header and parts hold offsets of what follows them, filled in once it is written.
class PieceWriter {
 public:
  PieceWriter(Bytes& out, const MODELPIECE& piece) : out_(out), piece_(piece), at_(out.size()) {}

  void Write(bool last) {
    Header();
    for (const MODELPART& part : piece_.parts) Part(part);
    Arrays();
    for (size_t i = 0; i < piece_.parts.size(); ++i) PartLists(piece_.parts[i], PartAt(i));
    if (!last) Set(at_ + 16, out_.size());
  }

 private:
  size_t PartAt(size_t part) const { return at_ + kPieceHeaderBytes + part * kPartBytes; }

  void Set(size_t field, size_t offset) {
    if (offset > UINT32_MAX) throw std::runtime_error("a model file over 4 GB");
    PutAt<uint32_t>(out_, field, static_cast<uint32_t>(offset));
  }

  template <typename T>
  void Array(size_t field, const std::vector<T>& values) {
    if (values.empty()) return;
    Align(out_, 4);
    Set(field, out_.size());
    for (const T& value : values) Put<T>(out_, value);
  }

  void Header() {
    out_.insert(out_.end(), piece_.name, piece_.name + kNameBytes);
    Put<uint32_t>(out_, 0);  // next
    for (const VECTOR3& corner : piece_.box) Put<VECTOR3>(out_, corner);
    Put<VECTOR3>(out_, piece_.centre);
    Put<uint32_t>(out_, piece_.flags & ~(kNeedsClip | kFaded));
    Put<uint32_t>(out_, piece_.vertexcount);
    Put<uint32_t>(out_, piece_.duplicatecount);
    for (int field = 0; field < 6; ++field) Put<uint32_t>(out_, 0);  // offsets, filled in later
    Put<uint32_t>(out_, 0);                                          // classification
    Put<uint32_t>(out_, piece_.vertexsets);
    Put<uint32_t>(out_, static_cast<uint32_t>(piece_.parts.size()));
  }

  void Part(const MODELPART& part) {
    out_.insert(out_.end(), part.tag, part.tag + kTagBytes);
    Put<uint32_t>(out_, 0);  // texture
    Put<uint32_t>(out_, part.flags);
    Put<uint32_t>(out_, part.TriangleCount());
    Put<uint32_t>(out_, part.QuadCount());
    Put<uint32_t>(out_, 0);
    Put<uint32_t>(out_, 0);
    Put<uint32_t>(out_, static_cast<uint32_t>(part.subentries.size()));
    Put<uint32_t>(out_, 0);
  }

  void Arrays() {
    if (piece_.flags & kGlowPiece) return Array(at_ + 144, piece_.glows);
    Array(at_ + 140, piece_.duplicates);
    Array(at_ + 144, piece_.positions);
    Array(at_ + 148, piece_.vertices);
    Array(at_ + 152, piece_.normals);
    Array(at_ + 156, piece_.basecolours);
    Align(out_, 4);
    Set(at_ + 160, out_.size());
    out_.resize(out_.size() + (piece_.VertexTotal() + 3) / 4 * 4);
  }

  void PartLists(const MODELPART& part, size_t at) {
    Array(at + 20, part.triangles);
    Array(at + 24, part.quads);
    if (part.subentries.empty()) return;
    const size_t table = out_.size();
    Set(at + 32, table);
    for (const MODELSUBENTRY& entry : part.subentries) {
      Bytes head(entry.head, entry.head + sizeof(entry.head));
      PutAt<uint32_t>(head, 8, static_cast<uint32_t>(entry.first.size()));
      PutAt<uint32_t>(head, 12, static_cast<uint32_t>(entry.second.size()));
      Append(out_, head);
      Put<uint32_t>(out_, 0);
      Put<uint32_t>(out_, 0);
    }
    for (size_t i = 0; i < part.subentries.size(); ++i) {
      Array(table + i * kSubEntryBytes + 16, part.subentries[i].first);
      Array(table + i * kSubEntryBytes + 20, part.subentries[i].second);
    }
  }

  Bytes& out_;
  const MODELPIECE& piece_;
  size_t at_;
};

struct FlagWord {
  const char* tag;
  uint32_t flag;
};
constexpr FlagWord kFlagWords[] = {
    {"sorted", kDeferred},  {"deferred", kDeferred},           {"light", kLightPiece},
    {"fade", kDepthFade},   {"bothsides", kNoDepthTest},       {"antialias", kAntialias},
    {"hidden", kHidden},    {"playground", kPlaygroundPiece},  {"singlequad", kSingleQuad},
    {"shaded", kSoftShade}, {"perspective", kPerspectiveHint}, {"exact", kExactDepth},
};

uint32_t FlagsOf(const std::vector<std::string>& tags) {
  uint32_t flags = 0;
  for (const std::string& tag : tags) {
    const auto word = std::find_if(std::begin(kFlagWords), std::end(kFlagWords),
                                   [&](const FlagWord& w) { return tag == w.tag; });
    if (word == std::end(kFlagWords)) throw std::runtime_error("unknown model tag: " + tag);
    flags |= word->flag;
  }
  return flags;
}

std::vector<std::string> Without(std::vector<std::string> tags, const char* tag) {
  std::erase(tags, tag);
  return tags;
}

// The corners of model.h: x low and high round the bottom at low z, then the top's.
void SetBox(MODELPIECE* piece) {
  if (piece->positions.empty()) return;
  VECTOR3 low = piece->positions[0], high = low;
  for (const VECTOR3& p : piece->positions) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
  const VECTOR3 corners[8] = {{low.x, low.y, low.z},   {high.x, low.y, low.z},
                              {high.x, high.y, low.z}, {low.x, high.y, low.z},
                              {low.x, low.y, high.z},  {high.x, low.y, high.z},
                              {low.x, high.y, high.z}, {high.x, high.y, high.z}};
  std::copy(std::begin(corners), std::end(corners), piece->box);
  piece->centre = (low + high) * 0.5f;
}

BRAXELVERTEX ScreenVertex(const Vertex& vertex) {
  return {0, 0, 0, 0, vertex.colour, 0, vertex.u, vertex.v};
}

MODELPIECE PieceFromMesh(const Piece& source) {
  MODELPIECE piece{};
  if (source.name.empty()) throw std::runtime_error("a model piece without a name");
  std::memcpy(piece.name, source.name.data(), std::min<size_t>(source.name.size(), kNameBytes));
  const bool lit = source.HasTag("lit");
  piece.flags = FlagsOf(Without(source.tags, "lit"));
  const std::vector<Vertex>& vertices = source.vertices;
  if (!source.second.empty() && source.second.size() != vertices.size())
    throw std::runtime_error("piece " + source.name + ": its second look has other vertices");

  // The first vertex at each place is the primary; the others follow all primaries, by primary.
  std::map<std::tuple<float, float, float>, int> primaries;
  std::vector<std::vector<int>> copies;
  std::vector<int> first;
  for (size_t i = 0; i < vertices.size(); ++i) {
    const VECTOR3& p = vertices[i].position;
    const auto [at, fresh] =
        primaries.try_emplace({p.x, p.y, p.z}, static_cast<int>(copies.size()));
    if (fresh) {
      copies.emplace_back();
      first.push_back(static_cast<int>(i));
    }
    if (!fresh) copies[at->second].push_back(static_cast<int>(i));
  }
  std::vector<int> order;  // mesh vertex of each model vertex
  for (int primary : first) order.push_back(primary);
  for (const std::vector<int>& list : copies) order.insert(order.end(), list.begin(), list.end());
  std::vector<int32_t> index(vertices.size());
  for (size_t i = 0; i < order.size(); ++i) index[order[i]] = static_cast<int32_t>(i);

  piece.vertexcount = static_cast<int>(copies.size());
  piece.duplicatecount = static_cast<int>(vertices.size() - copies.size());
  piece.vertexsets = source.second.empty() ? 1 : 2;
  for (size_t i = 0; i < copies.size(); ++i) {
    piece.duplicates.push_back(static_cast<int32_t>(copies[i].size()));
    piece.positions.push_back(vertices[first[i]].position);
  }
  for (const std::vector<Vertex>* set : {&vertices, &source.second})
    for (int i : order)
      if (!set->empty()) piece.vertices.push_back(ScreenVertex((*set)[i]));
  if (lit) {
    for (int i : order) {
      piece.normals.push_back(vertices[i].normal);
      piece.basecolours.push_back(vertices[i].colour);
    }
  }
  piece.clipflags.assign(vertices.size(), 0);
  SetBox(&piece);
  for (const Part& source_part : source.parts) {
    MODELPART& part = piece.parts.emplace_back();
    if (source_part.material.size() != kTagBytes)
      throw std::runtime_error("piece " + source.name + ": material " + source_part.material +
                               " is not four letters");
    std::memcpy(part.tag, source_part.material.data(), kTagBytes);
    part.flags = FlagsOf(source_part.tags);
    for (const Triangle& t : source_part.triangles)
      for (int v : t) part.triangles.push_back(index.at(v));
    for (const Quad& q : source_part.quads)
      for (int v : q) part.quads.push_back(index.at(v));
  }
  return piece;
}

}  // namespace

MODEL ModelFromMesh(const Mesh& mesh) {
  MODEL model;
  for (const Piece& piece : mesh.pieces) model.pieces.push_back(PieceFromMesh(piece));
  for (size_t i = 0; i + 1 < model.pieces.size(); ++i) model.pieces[i].next = &model.pieces[i + 1];
  return model;
}

Bytes WriteModel(const MODEL& model) {
  Bytes out;
  for (size_t i = 0; i < model.pieces.size(); ++i) {
    Align(out, 4);
    PieceWriter(out, model.pieces[i]).Write(i + 1 == model.pieces.size());
  }
  return out;
}

}  // namespace mkdata
