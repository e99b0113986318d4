#include "mkdata/formats/model_file.h"

#include <stdexcept>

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

}  // namespace

Bytes WriteModel(const MODEL& model) {
  Bytes out;
  for (size_t i = 0; i < model.pieces.size(); ++i) {
    Align(out, 4);
    PieceWriter(out, model.pieces[i]).Write(i + 1 == model.pieces.size());
  }
  return out;
}

}  // namespace mkdata
